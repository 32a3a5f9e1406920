/*
 * Turns an intact file into a damaged one by a few random changes, all drawn from one seeded
 * generator. The entry point draws how many changes to make, picks each according to the style of
 * the file, and may cut the end off afterwards. Byte changes serve every style, while text, group
 * and sealed-record files also get changes that respect their structure, so that the damage
 * reaches past the first syntax or checksum test. Since the steps share the generator, one draw
 * added, removed or moved changes what the existing seeds produce.
 */
#include "tests/damaged/tests/damage.h"

#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "tests/damaged/tests/sealed_records.h"

namespace test {
namespace {

constexpr size_t kLongestRun = 64;
// Much longer than kLongestRun, so that a repeated stretch can take in whole records.
constexpr size_t kLongestRepeat = 2048;
constexpr int kMostChanges = 4;
/// Most files get a single change, so that the readers go deep into them.
constexpr double kFurtherChange = 0.35;
constexpr int kCutOneIn = 6;

/// Values that readers have to refuse or survive.
constexpr std::array<std::string_view, 16> kStrangeNumbers = {
    "1e308", "-1e308", "nan",        "inf",         "-inf",       "1e-320",
    "-1",    "0",      "2147483648", "-2147483649", "4294967296", "99999999999999999999",
    "65536", "32768",  "-32769",     "1.#QNAN"};

/// Little-endian words that are counts, sizes and offsets in binary files gone wrong.
constexpr std::array<uint32_t, 8> kStrangeWords = {0,          0xFFFFFFFF, 0x7FFFFFFF, 0x80000000,
                                                   0x0000FFFF, 0x00007FFF, 0x00008000, 0x01000000};

// The cast matters: std::isdigit is undefined for negative values, and damaged bytes above 127 are
// negative where char is signed. A lone '-' or '.' also counts as a start.
bool startsNumber(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// Goes by characters and not by grammar, so "1-2" is taken as a single number.
bool continuesNumber(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' ||
           c == '+' || c == '-';
}

}  // namespace

uint64_t caseSeed(int kind, int64_t number) {
    // Spread so that neighbouring cases and kinds share no stream.
    constexpr uint64_t kKindStride = 0x9E3779B97F4A7C15;
    // Unsigned arithmetic, so overflow wraps and is well defined. The + 1 gives kind 0 a stride of
    // its own; without it case 0 of kind 0 would have seed 0.
    return static_cast<uint64_t>(number) * 2654435761u +
           (static_cast<uint64_t>(kind) + 1) * kKindStride;
}

std::string Damage::of(std::string file) {
    using Change = void (Damage::*)(std::string&);
    static constexpr Change kBinaryChanges[] = {
        &Damage::flipBits,  &Damage::overwriteBytes, &Damage::overwriteWord,
        &Damage::insertRun, &Damage::deleteRun,      &Damage::repeatRun,
    };
    int changes = 1;
    // With 0.35 for each further change, about 65 files in 100 get one change, 23 get two, 8 get
    // three and 4 get four.
    while (changes < kMostChanges && std::bernoulli_distribution(kFurtherChange)(m_random)) {
        ++changes;
    }
    const bool isText = m_style == FileStyle::kText;
    const bool isSealed = m_style == FileStyle::kSealedRecords;
    const bool isGroups = m_style == FileStyle::kGroups;
    constexpr double kGroupChange = 0.6;
    // The emptiness is tested before each change because deleteRun can remove the last byte, and
    // anyPosition needs at least one.
    for (int i = 0; i < changes && !file.empty(); ++i) {
        // Six in ten changes to a group file go by its groups; the others fall through to the byte
        // changes below.
        if (isGroups && std::bernoulli_distribution(kGroupChange)(m_random)) {
            changeGroups(file);
            continue;
        }
        // Half the changes to text and sealed files suit their format. The short circuit means
        // that other styles draw nothing here.
        if ((isText || isSealed) && std::bernoulli_distribution(0.5)(m_random)) {
            if (isText) replaceNumber(file);
            if (isSealed) changeSealedRecord(file);
            continue;
        }
        const size_t which =
            std::uniform_int_distribution<size_t>(0, std::size(kBinaryChanges) - 1)(m_random);
        (this->*kBinaryChanges[which])(file);
    }
    // Comes after the changes, so the cut may also remove what they did.
    if (std::uniform_int_distribution(1, kCutOneIn)(m_random) == 1) cut(file);
    return file;
}

// The file must not be empty: size() - 1 would wrap round to a huge bound.
size_t Damage::anyPosition(const std::string& file) {
    return std::uniform_int_distribution<size_t>(0, file.size() - 1)(m_random);
}

size_t Damage::runLength(const std::string& file, size_t from, size_t longest) {
    // Keeps the run inside the file: from position 95 of 100 bytes with a longest of 64, it gets 1
    // to 5 bytes. The max below keeps the range of the distribution valid when nothing is left.
    const size_t most = std::min(longest, file.size() - from);
    return std::uniform_int_distribution<size_t>(1, std::max<size_t>(most, 1))(m_random);
}

void Damage::flipBits(std::string& file) {
    constexpr int kMostFlips = 8;
    const int flips = std::uniform_int_distribution(1, kMostFlips)(m_random);
    for (int i = 0; i < flips; ++i) {
        const int bit = std::uniform_int_distribution(0, 7)(m_random);
        // The same bit may be drawn twice and flip back, so a file can come out unchanged.
        file[anyPosition(file)] ^= static_cast<char>(1 << bit);
    }
}

void Damage::overwriteBytes(std::string& file) {
    const size_t from = anyPosition(file);
    const size_t length = runLength(file, from, kLongestRun);
    // Half the runs are filled with a single value, like a blanked stretch, and half with noise.
    const bool isOneValue = std::bernoulli_distribution(0.5)(m_random);
    const char value = static_cast<char>(std::uniform_int_distribution(0, 255)(m_random));
    for (size_t i = from; i < from + length; ++i) {
        file[i] =
            isOneValue ? value : static_cast<char>(std::uniform_int_distribution(0, 255)(m_random));
    }
}

void Damage::overwriteWord(std::string& file) {
    const size_t from = anyPosition(file);
    const uint32_t word =
        kStrangeWords[std::uniform_int_distribution<size_t>(0, kStrangeWords.size() - 1)(m_random)];
    const bool isShort = std::bernoulli_distribution(0.5)(m_random);
    const size_t bytes = std::min<size_t>(isShort ? 2 : 4, file.size() - from);
    // Writes the low byte first. A short write takes the low half of the word, so 0x7FFFFFFF
    // becomes 0xFFFF and 0x80000000 becomes 0. Near the end of the file fewer bytes are written,
    // and the size stays the same.
    for (size_t i = 0; i < bytes; ++i) file[from + i] = static_cast<char>(word >> (8 * i));
}

void Damage::insertRun(std::string& file) {
    // The range includes size() itself, which appends the run.
    const size_t at = std::uniform_int_distribution<size_t>(0, file.size())(m_random);
    const size_t length = std::uniform_int_distribution<size_t>(1, kLongestRun)(m_random);
    std::string run(length, '\0');
    for (char& c : run) c = static_cast<char>(std::uniform_int_distribution(0, 255)(m_random));
    file.insert(at, run);
}

void Damage::deleteRun(std::string& file) {
    const size_t from = anyPosition(file);
    file.erase(from, runLength(file, from, kLongestRun));
}

/// Repeats a stretch, as a section or a record written twice; in a text file, whole lines.
void Damage::repeatRun(std::string& file) {
    size_t from = anyPosition(file);
    size_t length = runLength(file, from, kLongestRepeat);
    if (m_style == FileStyle::kText || m_style == FileStyle::kGroups) {
        // Widens the stretch to whole lines. In "ab\ncd\nef\n" a start at 4 with length 1 moves
        // back to 3 and ends after the newline at 5, which gives "cd\n". A start on the final
        // newline gives an empty run, and nothing is repeated.
        from = file.rfind('\n', from);
        from = from == std::string::npos ? 0 : from + 1;
        const size_t end = file.find('\n', from + length);
        length = (end == std::string::npos ? file.size() : end + 1) - from;
    }
    const size_t at = std::uniform_int_distribution<size_t>(0, file.size())(m_random);
    const std::string run = file.substr(from, length);
    if (m_style != FileStyle::kText && m_style != FileStyle::kGroups) {
        file.insert(at, run);
        return;
    }
    // The copy also goes in at the start of a line, so no existing line is split.
    const size_t lineStart = file.rfind('\n', at);
    file.insert(lineStart == std::string::npos ? 0 : lineStart + 1, run);
}

void Damage::replaceNumber(std::string& file) {
    // Searches forward only and does not wrap, so a start after the last number leaves the file as
    // it is. A start inside a number replaces just its tail: "100.25" hit at index 1 becomes "1-1"
    // when the value is "-1".
    size_t start = anyPosition(file);
    while (start < file.size() && !startsNumber(file[start])) ++start;
    if (start == file.size()) return;
    size_t end = start + 1;
    while (end < file.size() && continuesNumber(file[end])) ++end;
    const std::string_view value = kStrangeNumbers[std::uniform_int_distribution<size_t>(
        0, kStrangeNumbers.size() - 1)(m_random)];
    file.replace(start, end - start, value);
}

namespace {

/// Where each line of a text starts.
std::vector<size_t> lineStarts(const std::string& file) {
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i < file.size(); ++i) {
        // A newline that ends the text starts no further line: "a\nb\n" gives 0 and 2. An empty
        // text still gives one line, at 0.
        if (file[i] == '\n' && i + 1 < file.size()) starts.push_back(i + 1);
    }
    return starts;
}

// The view points into the file and leaves out the line ending. It is valid only until the file is
// changed.
std::string_view lineAt(const std::string& file, const std::vector<size_t>& starts, size_t line) {
    const size_t end = line + 1 < starts.size() ? starts[line + 1] : file.size();
    std::string_view text(file.data() + starts[line], end - starts[line]);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Lets a padded group code such as "  0" compare equal to "0".
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

void Damage::changeGroups(std::string& file) {
    using Change = void (Damage::*)(std::string&);
    // replaceGroupValue stands twice so that it gets half the draws, and the other two a quarter
    // each.
    static constexpr Change kGroupChanges[] = {
        &Damage::replaceGroupValue,
        &Damage::replaceGroupValue,
        &Damage::repeatRecord,
        &Damage::deleteGroup,
    };
    const size_t which =
        std::uniform_int_distribution<size_t>(0, std::size(kGroupChanges) - 1)(m_random);
    (this->*kGroupChanges[which])(file);
}

void Damage::replaceGroupValue(std::string& file) {
    constexpr int kTries = 16;
    const std::vector<size_t> starts = lineStarts(file);
    // A group is two lines, code and then value, counted from the first line. Code lines therefore
    // have even indices, and an odd line at the end is left out.
    const size_t pairs = starts.size() / 2;
    if (pairs == 0) return;
    // Values that are not numbers, such as names, are passed over. After 16 draws without a number
    // the file stays unchanged.
    for (int i = 0; i < kTries; ++i) {
        const size_t valueLine =
            2 * std::uniform_int_distribution<size_t>(0, pairs - 1)(m_random) + 1;
        const std::string_view value = trimmed(lineAt(file, starts, valueLine));
        if (value.empty() || !startsNumber(value.front())) continue;
        const std::string_view strange = kStrangeNumbers[std::uniform_int_distribution<size_t>(
            0, kStrangeNumbers.size() - 1)(m_random)];
        // Replaces the line with its padding but without its ending, so the pairs after it keep
        // their places.
        file.replace(starts[valueLine], lineAt(file, starts, valueLine).size(), strange);
        return;
    }
}

void Damage::repeatRecord(std::string& file) {
    const std::vector<size_t> starts = lineStarts(file);
    std::vector<size_t> recordLines;
    for (size_t line = 0; line + 1 < starts.size(); line += 2) {
        if (trimmed(lineAt(file, starts, line)) == "0") recordLines.push_back(line);
    }
    // A record ends where the next one starts, so it takes two to have one that is complete. The
    // last is not repeated, but the copy may be inserted in front of it.
    if (recordLines.size() < 2) return;
    const size_t which = std::uniform_int_distribution<size_t>(0, recordLines.size() - 2)(m_random);
    const size_t from = starts[recordLines[which]];
    const size_t to = starts[recordLines[which + 1]];
    const size_t at = starts[recordLines[std::uniform_int_distribution<size_t>(
        0, recordLines.size() - 1)(m_random)]];
    // substr makes a copy first, so the insertion cannot disturb its own source. Going in before a
    // code line keeps codes and values in step.
    file.insert(at, file.substr(from, to - from));
}

void Damage::deleteGroup(std::string& file) {
    const std::vector<size_t> starts = lineStarts(file);
    const size_t pairs = starts.size() / 2;
    if (pairs == 0) return;
    const size_t codeLine = 2 * std::uniform_int_distribution<size_t>(0, pairs - 1)(m_random);
    const size_t end = codeLine + 2 < starts.size() ? starts[codeLine + 2] : file.size();
    // Removes code and value together; with one line gone, all later codes would be read as
    // values.
    file.erase(starts[codeLine], end - starts[codeLine]);
}

void Damage::changeSealedRecord(std::string& file) {
    using Change = void (Damage::*)(std::string&);
    // Only changes that keep the length, since the record has to fit back into the same bytes.
    static constexpr Change kInPlaceChanges[] = {
        &Damage::flipBits,
        &Damage::overwriteBytes,
        &Damage::overwriteWord,
    };
    constexpr size_t kChecksumSize = 2;
    const std::vector<SealedRecord> records = sealedRecordsOf(file);
    // Without any record to seal, a plain overwrite still damages the file.
    if (records.empty()) {
        overwriteBytes(file);
        return;
    }
    const SealedRecord record =
        records[std::uniform_int_distribution<size_t>(0, records.size() - 1)(m_random)];
    // Leaves out the check sum in the last two bytes, so that the damage falls on the content
    // alone.
    std::string inside = file.substr(record.start, record.size - kChecksumSize);
    const size_t which =
        std::uniform_int_distribution<size_t>(0, std::size(kInPlaceChanges) - 1)(m_random);
    (this->*kInPlaceChanges[which])(inside);
    file.replace(record.start, inside.size(), inside);
    // Must come after the content is back in the file. With a stale check sum a reader could
    // refuse the record without looking at the damaged values.
    reseal(file, record);
}

void Damage::cut(std::string& file) {
    // The new size is below the old one, so at least one byte goes; a position of 0 leaves an
    // empty file.
    if (!file.empty()) file.resize(anyPosition(file));
}

}  // namespace test
