#pragma once

// A release-12 drawing guards its header, each table entry and each entity with a check sum of its
// own, so that most damage is refused at once. Damage that is sealed again with a right check sum
// reaches the code that reads what the records hold.

#include <cstddef>
#include <string>
#include <vector>

namespace test {

/// The bytes of one record, its check sum in the last two.
struct SealedRecord {
    size_t start;
    size_t size;
};

/// The header, the table entries and the entities of the file and of its blocks. Empty for a file
/// that is not laid out so.
std::vector<SealedRecord> sealedRecordsOf(const std::string& file);

/// Writes the check sum of the record's bytes after them.
void reseal(std::string& file, const SealedRecord& record);

}  // namespace test
