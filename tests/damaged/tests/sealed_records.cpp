/*
 * Finds the check-summed records of a release-12 drawing by walking the file's own bytes, and
 * writes a fresh check sum after a record's contents. The header comes first, then the tables
 * named by ten descriptors in it, then two runs of entities whose bounds the header also gives.
 * Each walk stops at the first record that would pass the end of its range, so a damaged count or
 * length shortens the list instead of leading outside the file.
 */
#include "tests/damaged/tests/sealed_records.h"

#include "database/runtime/crc16.h"
#include "platform/system/bytes.h"

namespace test {
namespace {

// Where a drawing written by the engine keeps what the walk needs.
constexpr size_t kHeaderSize = 1725;
constexpr size_t kEntitiesStartAt = 20;
constexpr size_t kEntitiesEndAt = 24;
constexpr size_t kBlocksStartAt = 28;
constexpr size_t kExtraStartAt = 36;
constexpr uint32_t kAddressMask = 0x1FFFFFFF;
constexpr size_t kTableDescriptors[] = {44, 54, 64, 74, 84, 1007, 1280, 1298, 1314, 1695};
constexpr size_t kTableStartInDescriptor = 6;
constexpr size_t kSentinelSize = 16;
constexpr size_t kChecksumSize = 2;
constexpr size_t kLengthInEntity = 2;
constexpr size_t kSmallestEntity = 10;
/// A length word with this bit is continued elsewhere; the walk stops there.
constexpr uint16_t kLengthExtension = 0x8000;

// Keeps the low 29 bits, so a stored 0x40000700 gives 0x700. The caller must ensure that four
// bytes lie at the offset.
uint32_t addressAt(const std::string& file, size_t offset) {
    return platform::loadLittle<uint32_t>(reinterpret_cast<const uint8_t*>(&file[offset])) &
           kAddressMask;
}

uint16_t wordAt(const std::string& file, size_t offset) {
    return platform::loadLittle<uint16_t>(reinterpret_cast<const uint8_t*>(&file[offset]));
}

// Each entity tells where the next begins, so one unusable length ends the whole walk. The least
// length of 10 also keeps a zero length from looping forever.
void addEntities(const std::string& file, size_t from, size_t to,
                 std::vector<SealedRecord>& records) {
    to = std::min(to, file.size());
    while (from + kSmallestEntity <= to) {
        const uint16_t length = wordAt(file, from + kLengthInEntity);
        if (length & kLengthExtension || length < kSmallestEntity || from + length > to) return;
        records.push_back({from, length});
        from += length;
    }
}

void addTables(const std::string& file, std::vector<SealedRecord>& records) {
    for (const size_t descriptor : kTableDescriptors) {
        // For the descriptor at 44, the record size is read at 44, the count at 46 and the start
        // address at 50.
        const size_t recordSize = wordAt(file, descriptor);
        const size_t count = wordAt(file, descriptor + 2);
        const size_t start = addressAt(file, descriptor + kTableStartInDescriptor);
        // A record must hold more than its check sum, as `reseal` subtracts that size without a
        // test of its own.
        if (recordSize <= kChecksumSize) continue;
        for (size_t i = 0; i < count && start + (i + 1) * recordSize <= file.size(); ++i) {
            records.push_back({start + i * recordSize, recordSize});
        }
    }
}

}  // namespace

std::vector<SealedRecord> sealedRecordsOf(const std::string& file) {
    if (file.size() < kHeaderSize + kChecksumSize) return {};
    std::vector<SealedRecord> records = {{0, kHeaderSize + kChecksumSize}};
    addTables(file, records);
    addEntities(file, addressAt(file, kEntitiesStartAt), addressAt(file, kEntitiesEndAt), records);
    const size_t extraStart = addressAt(file, kExtraStartAt);
    if (extraStart > 2 * kSentinelSize) {
        // The blocks' run ends 32 bytes before the extra part, to leave out two sentinels; the
        // test above keeps this subtraction from wrapping.
        addEntities(file, addressAt(file, kBlocksStartAt), extraStart - 2 * kSentinelSize, records);
    }
    return records;
}

// For a record of 10 bytes at 100, the sum covers 100 to 107, its low byte goes to 108 and its
// high byte to 109.
void reseal(std::string& file, const SealedRecord& record) {
    const size_t covered = record.size - kChecksumSize;
    const uint16_t checksum = kxdbCrc16(kCrc16Seed, file.data() + record.start, covered);
    file[record.start + covered] = static_cast<char>(checksum & 0xFF);
    file[record.start + covered + 1] = static_cast<char>(checksum >> 8);
}

}  // namespace test
