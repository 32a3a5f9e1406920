#pragma once

// Damages a file as a bad disk, a cut download or a careless program would: it cuts the file
// short, flips bits, overwrites bytes and words, inserts, deletes and repeats runs of bytes, and
// in a text file puts huge, negative or meaningless values in place of numbers. The same seed
// always damages the same file alike.

#include <cstdint>
#include <random>
#include <string>

namespace test {

/// What a damage may know of a file.
enum class FileStyle {
    kBinary,
    kText,           ///< its numbers are also changed as numbers
    kGroups,         ///< text DXF: also its values, and whole groups and records
    kSealedRecords,  ///< a release-12 drawing: damaged records are also sealed again
};

class Damage {
public:
    Damage(uint64_t seed, FileStyle style) : m_random(seed), m_style(style) {}

    /// A damaged copy of `file`: mostly one change, at most four, and a cut now and then.
    std::string of(std::string file);

private:
    size_t anyPosition(const std::string& file);
    /// A run that starts in the file, of up to `longest` bytes.
    size_t runLength(const std::string& file, size_t from, size_t longest);
    void flipBits(std::string& file);
    void overwriteBytes(std::string& file);
    void overwriteWord(std::string& file);
    void insertRun(std::string& file);
    void deleteRun(std::string& file);
    void repeatRun(std::string& file);
    void replaceNumber(std::string& file);
    /// Puts a strange number in place of the value of a numeric group.
    void replaceGroupValue(std::string& file);
    /// Repeats a record, from one group of code 0 to the next, or deletes a group.
    void repeatRecord(std::string& file);
    void deleteGroup(std::string& file);
    void changeGroups(std::string& file);
    void cut(std::string& file);
    /// Changes bytes of one record in place, and gives it a right check sum.
    void changeSealedRecord(std::string& file);

    std::mt19937_64 m_random;
    FileStyle m_style;
};

/// The seed of a case: the same for a kind and a number on every machine.
uint64_t caseSeed(int kind, int64_t number);

}  // namespace test
