#include "database/fileio/dxf/group_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "database/fileio/dxf/messages.h"
#include "database/runtime/angles.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/escape_conversion.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/plain_decimal.h"
#include "database/runtime/plain_text.h"

namespace {

constexpr std::string_view kBinaryMark = "Tessary Binary DXF";
constexpr int kLongCodeEscape = 255;
constexpr int kMaxChunkLength = 127;
constexpr int kCodesPerClass = 10;
constexpr int kHexadecimal = 16;
/// Of the range 480-489, only these two codes stand for handles.
constexpr int kLastSoftHandleCode = 481;
constexpr char kEscape = '^';
constexpr char kControlOffset = 64;
/// An object with more groups than this is parsed again after a look ahead.
constexpr size_t kMaxWindow = 1 << 16;
/// The codes below this, from 0 on, have their slot in a table.
constexpr int kCodesInSlotTable = 1080;
/// What a binary group's code and number take at most: the escape of a long code, the code and
/// a real.
constexpr size_t kLongestBinaryNumberGroup = 1 + sizeof(int16_t) + sizeof(double);
/// What a binary chunk takes at most behind its code: its length and its bytes.
constexpr size_t kLongestBinaryChunk = 1 + kMaxChunkLength;

bool isChunkCode(int code) {
    return code / kCodesPerClass == KxDb::kDxfBinary / kCodesPerClass ||
           code == KxDb::kDxfXDataBinary;
}

/// Where the number of a line starts: behind its blanks and a plus.
const char* numberStart(std::string_view line) {
    const char* first = line.data();
    const char* const last = first + line.size();
    while (first != last && (*first == ' ' || *first == '\t')) ++first;
    if (first != last && *first == '+') ++first;
    return first;
}

/// Reads the number with which a line starts. What follows it is ignored.
template <class Number>
bool parseNumber(std::string_view line, Number& value) {
    const char* const last = line.data() + line.size();
    return std::from_chars(numberStart(line), last, value).ec == std::errc();
}

/// A group code. Nearly every one is a few digits after blanks, which are taken here; any other
/// form is parsed as a number.
bool parseCode(std::string_view line, int32_t& code) {
    constexpr size_t kMostQuickDigits = 4;
    constexpr int kBase = 10;
    size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) return false;
    int32_t value = 0;
    size_t digits = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at, ++digits) {
        if (digits == kMostQuickDigits) return parseNumber(line, code);
        value = value * kBase + (line[at] - '0');
    }
    if (digits == 0) return parseNumber(line, code);
    code = value;
    return true;
}

bool parseInteger(std::string_view line, int32_t& value) {
    // Flags are sometimes written unsigned.
    int64_t wide = 0;
    if (!parseNumber(line, wide)) return false;
    value = static_cast<int32_t>(wide);
    return true;
}

bool parseReal(std::string_view line, double& value) {
    const char* const first = numberStart(line);
    const char* const last = line.data() + line.size();
    // Nearly every real of a file has the plain form, which is read the quicker way.
    if (kxReadPlainDecimal(first, last, value)) return true;
    const std::errc error = std::from_chars(first, last, value).ec;
    if (error == std::errc()) return std::isfinite(value);
    value = 0;
    // Only a number beyond a double's range is read again, wider, and is zero if it is too small
    // for a double. The wider reading of a line that is no number at all may look past the
    // line's end for a zero byte, beyond the buffer that the line lies in.
    if (error != std::errc::result_out_of_range) return false;
    long double wide = 0;
    return std::from_chars(first, last, wide).ec == std::errc() && std::abs(wide) < 1;
}

bool isLineEnd(char character) {
    return character == '\n' || character == '\r';
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

/// A byte that a text's reading keeps as it stands: no NUL, caret, backslash or byte past 127.
bool isPlainByte(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return byte != '\0' && byte <= INT8_MAX && byte != kEscape && byte != '\\';
}

/// The bytes of a word that are not plain, as `KxDxfReadStream::firstMarkedByte` marks them.
uint64_t notPlainBytes(uint64_t word) {
    constexpr uint64_t kHighBits = 0x8080808080808080;
    return (word & kHighBits) | KxDxfReadStream::bytesEqual(word, '\0') |
           KxDxfReadStream::bytesEqual(word, kEscape) | KxDxfReadStream::bytesEqual(word, '\\');
}

/// Whether no byte of the text is changed by its reading.
bool isPlainText(std::string_view text) {
    const auto isNotPlain = [](char byte) { return !isPlainByte(byte); };
    return KxDxfReadStream::firstMarkedByte(text.data(), text.size(), notPlainBytes, isNotPlain) ==
           text.size();
}

/// The bytes of a word below `limit`, which is at most 128, as `KxDxfReadStream::firstMarkedByte`
/// marks them: the first exactly, and perhaps bytes after it too.
uint64_t bytesBelow(uint64_t word, unsigned char limit) {
    constexpr uint64_t kLowBits = 0x0101010101010101;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    return (word - kLowBits * limit) & ~word & kHighBits;
}

/// Where the text line at `first` ends, as `KxDxfReadStream::lineLength` finds it, and whether its
/// bytes are all plain, found in the same look at each word for a plain line. A word's look marks
/// every control byte up to CR, which takes in the NUL and both line ends at once; a plain one
/// among them (a tab) sends the line to the look for its end alone, and is found plain there.
size_t textLineLength(const char* first, size_t room, bool& isPlain) {
    constexpr unsigned char kPastLineEnds = '\r' + 1;
    static_assert('\0' < kPastLineEnds && '\n' < kPastLineEnds);
    const auto endsOrNotPlain = [](uint64_t word) {
        constexpr uint64_t kHighBits = 0x8080808080808080;
        return bytesBelow(word, kPastLineEnds) | (word & kHighBits) |
               KxDxfReadStream::bytesEqual(word, kEscape) | KxDxfReadStream::bytesEqual(word, '\\');
    };
    const auto isEndOrNotPlain = [](char byte) { return isLineEnd(byte) || !isPlainByte(byte); };
    const size_t stop =
        KxDxfReadStream::firstMarkedByte(first, room, endsOrNotPlain, isEndOrNotPlain);
    isPlain = stop == room || isLineEnd(first[stop]);
    return isPlain ? stop : KxDxfReadStream::lineLength(first, room);
}

/// How many bytes the line that ends at `end` of `room` takes with its end, or 0 where that end
/// is no line end or lies too near the end of the room: as the stream takes a buffered line, the
/// end and the byte after it must lie within the room.
size_t takenByLine(std::string_view room, const char* end) {
    const auto length = static_cast<size_t>(end - room.data());
    if (length + 1 >= room.size() || !isLineEnd(*end)) return 0;
    return length + KxDxfReadStream::lineEndLength(end);
}

/// The value of a decimal digit, or a number above 9 for any other byte.
unsigned digitValue(char character) {
    return static_cast<unsigned char>(character) - unsigned{'0'};
}

/// The digits from `at` on, at most up to `end`, summed into `value`: where the digits stop.
template <class Value>
const char* sumDigits(const char* at, const char* end, Value& value) {
    constexpr unsigned kBase = 10;
    for (; at != end; ++at) {
        const unsigned digit = digitValue(*at);
        if (digit >= kBase) break;
        value = value * static_cast<Value>(kBase) + static_cast<Value>(digit);
    }
    return at;
}

/// A code line of the plainest form, blanks and at most four digits: the bytes that it takes
/// with its end, or 0 for any other line, which `parseCode` reads.
[[gnu::always_inline]] inline size_t takeQuickCode(std::string_view room, int32_t& code) {
    constexpr size_t kMostQuickDigits = 4;
    const char* at = room.data();
    const char* const last = at + room.size();
    while (at != last && *at == ' ') ++at;
    const char* const digits = at;
    // One digit past the most is enough to refuse the line, and more could overflow the value.
    const size_t digitRoom = std::min(static_cast<size_t>(last - digits), kMostQuickDigits + 1);
    int32_t value = 0;
    at = sumDigits(digits, digits + digitRoom, value);
    const auto digitCount = static_cast<size_t>(at - digits);
    if (digitCount == 0 || digitCount > kMostQuickDigits || at == last) return 0;
    code = value;
    return takenByLine(room, at);
}

/// A value line that holds a number alone, of the forms that `parseInteger` and `parseReal` read:
/// the bytes that it takes with its end, or 0 where something follows the number or the number
/// has another form.
size_t takeQuickIntegerOfAnyLength(std::string_view room, int32_t& value) {
    const char* const last = room.data() + room.size();
    int64_t wide = 0;
    const auto [end, error] = std::from_chars(numberStart(room), last, wide);
    if (error != std::errc() || end == last) return 0;
    const size_t taken = takenByLine(room, end);
    if (taken != 0) value = static_cast<int32_t>(wide);
    return taken;
}

/// The bytes of a word that are not zero: the high bit of each such byte is set, and no other.
uint64_t nonZeroBytes(uint64_t word) {
    constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7F;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    return (((word & kLowSevenBits) + kLowSevenBits) | word) & kHighBits;
}

/// Where the blanks and tabs at `first` end, at `last` at the latest. An integer's line is often
/// padded with blanks, which are looked at a word at a time where the room holds one.
const char* blanksEnd(const char* first, const char* last) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kLowBits = 0x0101010101010101;
        while (static_cast<size_t>(last - first) >= sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, first, sizeof word);
            const uint64_t others =
                nonZeroBytes(word ^ (kLowBits * ' ')) & nonZeroBytes(word ^ (kLowBits * '\t'));
            if (others != 0) return first + std::countr_zero(others) / CHAR_BIT;
            first += sizeof word;
        }
    }
    while (first != last && (*first == ' ' || *first == '\t')) ++first;
    return first;
}

/// Nearly every integer of a file is a minus and a few digits, which are summed here as they
/// come; more digits than an int32 holds whatever they are, or none, are read as any number is.
size_t takeQuickInteger(std::string_view room, int32_t& value) {
    constexpr size_t kMostQuickDigits = 9;
    const char* const last = room.data() + room.size();
    const char* at = blanksEnd(room.data(), last);
    if (at != last && *at == '+') ++at;
    const bool isNegative = at != last && *at == '-';
    if (isNegative) ++at;
    const char* const digits = at;
    const size_t digitRoom = std::min(static_cast<size_t>(last - digits), kMostQuickDigits);
    int32_t magnitude = 0;
    at = sumDigits(digits, digits + digitRoom, magnitude);
    const bool hasMoreDigits = at != last && isDigit(*at);
    if (at == digits || hasMoreDigits) return takeQuickIntegerOfAnyLength(room, value);
    if (at == last) return 0;
    const size_t taken = takenByLine(room, at);
    if (taken != 0) value = isNegative ? -magnitude : magnitude;
    return taken;
}

size_t takeQuickReal(std::string_view room, double& value) {
    const char* const last = room.data() + room.size();
    double read = 0;
    const char* const end = kxReadPlainDecimal(numberStart(room), last, read);
    if (!end || end == last) return 0;
    const size_t taken = takenByLine(room, end);
    if (taken != 0) value = read;
    return taken;
}

bool isLeadByteOfPage(unsigned char byte, unsigned codePage) {
    constexpr struct {
        unsigned codePage;
        unsigned char first;
        unsigned char last;
    } kRanges[] = {{932, 0x81, 0x9F}, {932, 0xE0, 0xFC}, {936, 0xA1, 0xFE},
                   {950, 0xA1, 0xFE}, {949, 0xA1, 0xFD}, {1361, 0x84, 0xD3}};
    return std::ranges::any_of(kRanges, [&](const auto& range) {
        return range.codePage == codePage && byte >= range.first && byte <= range.last;
    });
}

/// Two bytes, the low one first, as an unsigned number.
int littleEndianShortAt(const char* at) {
    const int low = static_cast<unsigned char>(at[0]);
    const int high = static_cast<unsigned char>(at[1]);
    return high << CHAR_BIT | low;
}

template <class Value>
bool readRaw(KxDxfReadStream& stream, Value& value) {
    return stream.read(&value, sizeof value) == sizeof value;
}

}  // namespace

bool kxdbDxfIsBinary(KxDxfReadStream& stream, bool& hasTwoByteCodes) {
    char mark[kBinaryMark.size()] = {};
    if (!readRaw(stream, mark) || std::string_view(mark, sizeof mark) != kBinaryMark) {
        stream.seek(0);
        return false;
    }
    stream.seek(kBinaryDxfSentinel.size());
    hasTwoByteCodes = stream.getShort() == 0;
    stream.seek(kBinaryDxfSentinel.size());
    return true;
}

namespace {

bool isSmallLetter(char character) {
    return character >= 'a' && character <= 'z';
}

}  // namespace

void kxdbAsciiUpper(std::string& text) {
    for (char& character : text) {
        if (isSmallLetter(character)) character += 'A' - 'a';
    }
}

void kxdbAsciiUpper(KxDbDxfGroupText& text) {
    if (std::ranges::any_of(text.view(), isSmallLetter)) kxdbAsciiUpper(text.kept());
}

KxDbDxfReaderOps::KxDbDxfReaderOps(KxDxfReadStream& stream)
    : codePage(currentCodePage()), m_stream(stream) {
    m_isBinary = kxdbDxfIsBinary(stream, m_hasTwoByteCodes);
    m_windowStart.offset = stream.tell();
}

constexpr KxDbDxfReaderOps::Slot KxDbDxfReaderOps::slotOfClass(int code) {
    switch (code / kCodesPerClass) {
        case 0:
        case 10:
        case 30 ... 36:
        case 100:
            return Slot::kText;
        case 1:
        case 21:
            return Slot::kX;
        case 2:
        case 22:
            return Slot::kY;
        case 3:
        case 4:
        case 14:
        case 23:
        case 101 ... 104:
            return Slot::kZ;
        case 5:
            return Slot::kAngle;
        case 6:
        case 7:
        case 17:
        case 27:
        case 28:
            return Slot::kShort;
        case 9:
            return Slot::kLong;
        case 107:
            return code == KxDb::kDxfXDataInt32 ? Slot::kLong : Slot::kShort;
        case 11 ... 13:
        case 16:
        case 29:
        case 37 ... 47:
        case 105:
        case 106:
            return Slot::kSkipped;
        case 48:
            return code <= kLastSoftHandleCode ? Slot::kSkipped : Slot::kRefused;
        default:
            return Slot::kRefused;
    }
}

// Every group passes through these, so they are inline, defined before their callers here.

inline KxDbDxfReaderOps::Slot KxDbDxfReaderOps::slotOf(int code) {
    // Every group of a file asks this, and nearly all codes are of the table's range.
    static constexpr auto kSlots = [] {
        std::array<Slot, kCodesInSlotTable> slots{};
        for (int code = 0; code < kCodesInSlotTable; ++code) slots[code] = slotOfClass(code);
        return slots;
    }();
    if (code >= 0 && code < kCodesInSlotTable) return kSlots[code];
    return slotOfClass(code);
}

KxDbDxfReaderOps::SkippedValue KxDbDxfReaderOps::skippedValueOf(int code) {
    switch (code / kCodesPerClass) {
        case 16:
            return SkippedValue::kInt64;
        case 29:
            return SkippedValue::kByte;
        case 37:
        case 38:
        case 40:
        case 106:
            return SkippedValue::kInt16;
        case 42:
        case 44:
        case 45:
            return SkippedValue::kInt32;
        case 39:
        case 41:
        case 43:
        case 47:
        case 48:
            return SkippedValue::kText;
        default:
            return SkippedValue::kReal;
    }
}

inline bool KxDbDxfReaderOps::parseToken(Token& token) {
    if (m_isBinary ? parseBufferedBinary(token) : parseBufferedText(token)) return true;
    while (m_isBinary ? parseBinary(token) : parseText(token)) {
        if (token.slot != Slot::kSkipped) return true;
        noteSkipped(token.code);
    }
    return false;
}

void KxDbDxfReaderOps::noteSkipped(int code) {
    if (isFirstOfKind("group " + std::to_string(code))) kxdbDxfReport(KxDxf::kGroupSkipped, code);
}

void KxDbDxfReaderOps::restartWindow(const Position& start) {
    m_windowStart = start;
    m_used = 0;
    m_next = 0;
    m_windowEndsObject = false;
}

void KxDbDxfReaderOps::ownWindowTexts() {
    group.text.keep();
    for (size_t at = 0; at < m_used; ++at) {
        Token& token = m_window[at];
        if (token.slot == Slot::kText && !token.isOwned) token.owned().assign(token.bufferedText);
    }
}

std::string& KxDbDxfReaderOps::textToWrite(Token& token) const {
    if (group.text.data() == token.ownText.data()) group.text.keep();
    return token.owned();
}

void KxDbDxfReaderOps::ownWindowTextsIfNearEnd(size_t count) {
    if (m_stream.bufferedCount() < count) ownWindowTexts();
}

inline void KxDbDxfReaderOps::deliver(const Token& token) {
    group.code = token.code;
    if (token.slot == Slot::kText) {
        group.text.view(token.text());
        return;
    }
    // Every other slot puts a real and an integer, each where the group keeps it or where nothing
    // reads it: a jump by the slot, which changes from one group to the next, would mostly be
    // mispredicted.
    struct Places {
        double KxDbDxfGroup::*real;
        double scale;
        int32_t KxDbDxfGroup::*integer;
    };
    static constexpr auto kPlaces = [] {
        std::array<Places, static_cast<size_t>(Slot::kSkipped) + 1> places{};
        places.fill({&KxDbDxfGroup::m_noReal, 1, &KxDbDxfGroup::m_noInteger});
        places[static_cast<size_t>(Slot::kX)].real = &KxDbDxfGroup::x;
        places[static_cast<size_t>(Slot::kY)].real = &KxDbDxfGroup::y;
        places[static_cast<size_t>(Slot::kZ)].real = &KxDbDxfGroup::z;
        places[static_cast<size_t>(Slot::kAngle)] = {
            &KxDbDxfGroup::angle, KxAngles::kRadiansPerDegree, &KxDbDxfGroup::m_noInteger};
        places[static_cast<size_t>(Slot::kShort)].integer = &KxDbDxfGroup::shortValue;
        places[static_cast<size_t>(Slot::kLong)].integer = &KxDbDxfGroup::longValue;
        return places;
    }();
    const Places& places = kPlaces[static_cast<size_t>(token.slot)];
    group.*places.real = token.real * places.scale;
    group.*places.integer = token.integer;
}

inline bool KxDbDxfReaderOps::parseNext() {
    if (m_hasFailed) return false;
    if (m_windowEndsObject || m_used == kMaxWindow) restartWindow(tell());
    if (m_used == m_window.size()) {
        // A longer window may move the tokens' texts, where the group's text may lie.
        group.text.keep();
        m_window.emplace_back();
    }

    Token& token = m_window[m_used];
    m_hasFailed = !parseToken(token);
    if (m_hasFailed) return false;
    token.end = {m_stream.tell(), m_counter};
    ++m_used;
    m_windowEndsObject = token.code == KxDb::kDxfObjectType;
    if (m_isBinary) parseBufferedObject();
    return true;
}

void KxDbDxfReaderOps::parseBufferedObject() {
    const std::string_view bytes = m_stream.bufferedBytes();
    const int64_t offset = m_stream.tell();
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    // The window is not grown here: its tokens' own texts would move, where the group's text may
    // lie. It stops where the next parse would start it again.
    const size_t room = std::min(m_window.size(), kMaxWindow);
    size_t used = m_used;
    int64_t counter = m_counter;
    while (used < room && m_window[used - 1].code != KxDb::kDxfObjectType) {
        Token& token = m_window[used];
        const char* const behind = takeBufferedBinary(at, static_cast<size_t>(end - at), token);
        if (!behind) break;
        at = behind;
        counter += 2;
        token.end = {offset + (at - bytes.data()), counter};
        ++used;
    }
    m_used = used;
    m_windowEndsObject = m_window[m_used - 1].code == KxDb::kDxfObjectType;
    m_counter = counter;
    m_stream.skipBuffered(static_cast<size_t>(at - bytes.data()));
}

bool KxDbDxfReaderOps::readGroup() {
    if (m_next == m_used) return readParsedGroup();
    m_lastReadFailed = false;
    deliver(m_window[m_next++]);
    return true;
}

bool KxDbDxfReaderOps::readParsedGroup() {
    m_lastReadFailed = !parseNext();
    if (m_lastReadFailed) return false;
    deliver(m_window[m_next++]);
    return true;
}

void KxDbDxfReaderOps::seek(const Position& position) {
    m_next = 0;
    m_lastReadFailed = false;
    if (position.offset == m_windowStart.offset) return;
    while (m_next < m_used) {
        if (m_window[m_next++].end.offset == position.offset) return;
    }
    // Where the stream moves, it fills its buffer again.
    group.text.keep();
    m_stream.seek(position.offset);
    m_counter = position.counter;
    m_hasFailed = false;
    restartWindow(position);
}

KxDbDxfReaderOps::PeekResult KxDbDxfReaderOps::peekGroupCode(int code) {
    const Position start = tell();
    PeekResult result = kPeekFailed;
    while (result == kPeekFailed && readGroup()) {
        if (group.code == code) {
            result = kPresent;
        } else if (group.code == KxDb::kDxfObjectType || group.code >= KxDb::kDxfComment) {
            result = kAbsent;
        }
    }
    seek(start);
    return result;
}

KxDbDxfReaderOps::Position KxDbDxfReaderOps::reportedPosition() const {
    return m_lastReadFailed ? Position{m_stream.tell(), m_counter} : tell();
}

void KxDbDxfReaderOps::reportPosition() const {
    const auto [offset, counter] = reportedPosition();
    kxdbDxfReport(m_isBinary ? KxDxf::kErrorAtOffset : KxDxf::kErrorAtLine,
                  static_cast<long long>(m_isBinary ? offset : counter));
}

void KxDbDxfReaderOps::reportWarningPosition() const {
    const auto [offset, counter] = reportedPosition();
    kxdbDxfReport(m_isBinary ? KxDxf::kWarningAtOffset : KxDxf::kWarningAtLine,
                  static_cast<long long>(m_isBinary ? offset : counter));
}

bool KxDbDxfReaderOps::chunkBytes(std::string& bytes) const {
    bytes.clear();
    if (m_isBinary) bytes = group.text.view();
    for (size_t at = 0; !m_isBinary && at < group.text.size(); at += 2) {
        const char digits[] = {group.text[at],
                               at + 1 < group.text.size() ? group.text[at + 1] : '0'};
        uint8_t byte = 0;
        const char* const end = std::end(digits);
        if (std::from_chars(digits, end, byte, kHexadecimal).ptr != end) return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

// Text files ------------------------------------------------------------------------------------

bool KxDbDxfReaderOps::readLine(std::string_view& line) {
    ++m_counter;
    if (m_stream.takeBufferedLine(line, kMaxTextLength)) return true;
    ownWindowTexts();
    if (!m_stream.getLine(m_line, sizeof m_line)) return false;
    line = m_line;
    if (line.ends_with('\n')) line.remove_suffix(1);
    return true;
}

/// Both lines of most groups lie in the stream's buffer, and their numbers have the plainest
/// forms: such a group is read where it lies, each number found with the end of its line. Any
/// other group is left for the line by line road, from its start: this one reads nothing then.
[[gnu::always_inline]] inline bool KxDbDxfReaderOps::parseBufferedText(Token& token) {
    // A line is taken from the buffer only where it is shorter than the longest.
    const std::string_view bytes = m_stream.bufferedBytes();
    const size_t codeTaken = takeQuickCode(bytes.substr(0, kMaxTextLength), token.code);
    if (codeTaken == 0) return false;
    token.slot = slotOf(token.code);
    const std::string_view room = bytes.substr(codeTaken, kMaxTextLength);
    size_t valueTaken = 0;
    switch (token.slot) {
        case Slot::kText: {
            bool isPlain = false;
            const size_t length = textLineLength(room.data(), room.size(), isPlain);
            valueTaken = takenByLine(room, room.data() + length);
            if (valueTaken == 0) break;
            const std::string_view line = room.substr(0, length);
            if (isPlain) {
                token.takeBuffered(line);
            } else if (!decodeText(line, true, token)) {
                return false;
            }
            break;
        }
        case Slot::kX:
        case Slot::kY:
        case Slot::kZ:
        case Slot::kAngle:
            valueTaken = takeQuickReal(room, token.real);
            break;
        case Slot::kShort:
        case Slot::kLong:
            valueTaken = takeQuickInteger(room, token.integer);
            break;
        default:
            // Refused codes, comments and skipped groups are rare.
            return false;
    }
    if (valueTaken == 0) return false;
    m_counter += 2;
    m_stream.skipBuffered(codeTaken + valueTaken);
    return true;
}

bool KxDbDxfReaderOps::parseText(Token& token) {
    if (parseBufferedText(token)) return true;
    std::string_view line;
    do {
        if (!readLine(line) || !parseCode(line, token.code)) return false;
        token.slot = slotOf(token.code);
        if (token.slot == Slot::kRefused && token.code != KxDb::kDxfComment) return false;
        if (!readLine(line)) return false;
    } while (token.code == KxDb::kDxfComment);

    switch (token.slot) {
        case Slot::kSkipped:
            return true;
        case Slot::kText:
            return decodeText(line, line.data() != m_line, token);
        case Slot::kShort:
        case Slot::kLong:
            return parseInteger(line, token.integer);
        default:
            return parseReal(line, token.real);
    }
}

/// A plain text that lies in the stream's buffer stays there; the line read the slow way is
/// overwritten by the next.
bool KxDbDxfReaderOps::decodeText(std::string_view line, bool isBuffered, Token& token) const {
    if (isPlainText(line)) {
        if (isBuffered) {
            token.takeBuffered(line);
        } else {
            textToWrite(token) = line;
        }
        return true;
    }
    // A line ends at a zero byte, wherever it lies, as the line that the stream copies out does.
    line = line.substr(0, line.find('\0'));

    std::string& text = textToWrite(token);
    text.clear();
    for (size_t at = 0; at < line.size(); ++at) {
        const bool isLast = at + 1 == line.size();
        const bool followsLeadByte =
            at > 0 && isLeadByteOfPage(line[at - 1], codePageNumber(codePage));
        if (!isLast && kxdbMbcsCharKind(static_cast<uint8_t>(line[at])) != kSingleByteChar) {
            text += line.substr(at++, 2);
        } else if (line[at] != kEscape || followsLeadByte) {
            text += line[at];
        } else if (isLast || line[++at] == '\0') {
            return false;
        } else {
            text += line[at] == ' ' ? kEscape : static_cast<char>(line[at] - kControlOffset);
        }
    }
    convertStringCodePage(currentCodePage(), text, codePage);
    return true;
}

// Binary files ----------------------------------------------------------------------------------

/// Nearly every group of a binary file lies whole in the stream's buffer: such a group of a text,
/// an integer or a finite real is read where it lies, with one look at what the buffer holds. Any
/// other group (a chunk, a skipped or refused code, a text that is cut or ends beyond the buffer,
/// a real that is no finite number) is left to the byte by byte road, from its start: this one
/// reads nothing then.
inline const char* KxDbDxfReaderOps::takeBufferedBinary(const char* first, size_t size,
                                                        Token& token) const {
    if (size < kLongestBinaryNumberGroup) return nullptr;
    const char* at = first;
    int32_t code = 0;
    if (m_hasTwoByteCodes) {
        code = littleEndianShortAt(at);
        at += sizeof(int16_t);
    } else {
        code = static_cast<unsigned char>(*at++);
        if (code == kLongCodeEscape) {
            code = littleEndianShortAt(at);
            at += sizeof(int16_t);
        }
    }
    const Slot slot = slotOf(code);
    switch (slot) {
        case Slot::kText: {
            if (isChunkCode(code)) return nullptr;
            // The text and its NUL within the longest, else it is cut, which the other road tells.
            const auto room =
                std::min(size - static_cast<size_t>(at - first), kMaxBinaryTextLength + 1);
            const size_t length = KxDxfReadStream::textLength(at, room);
            if (length == room) return nullptr;
            token.takeBuffered({at, length});
            at += length + 1;
            break;
        }
        case Slot::kShort:
            token.integer = littleEndianShortAt(at);
            at += sizeof(int16_t);
            break;
        case Slot::kLong:
            std::memcpy(&token.integer, at, sizeof token.integer);
            at += sizeof token.integer;
            break;
        case Slot::kX:
        case Slot::kY:
        case Slot::kZ:
        case Slot::kAngle: {
            double real = 0;
            std::memcpy(&real, at, sizeof real);
            if (!std::isfinite(real)) return nullptr;
            token.real = real;
            at += sizeof real;
            break;
        }
        default:
            // Refused and skipped codes are rare.
            return nullptr;
    }
    token.code = code;
    token.slot = slot;
    return at;
}

inline bool KxDbDxfReaderOps::parseBufferedBinary(Token& token) {
    const std::string_view bytes = m_stream.bufferedBytes();
    const char* const behind = takeBufferedBinary(bytes.data(), bytes.size(), token);
    if (!behind) return false;
    m_counter += 2;
    m_stream.skipBuffered(static_cast<size_t>(behind - bytes.data()));
    return true;
}

bool KxDbDxfReaderOps::parseBinary(Token& token) {
    if (parseBufferedBinary(token)) return true;
    ownWindowTextsIfNearEnd(kLongestBinaryNumberGroup);
    m_counter += 2;
    token.code = m_hasTwoByteCodes ? m_stream.getShort() : m_stream.getChar();
    if (!m_hasTwoByteCodes && token.code == kLongCodeEscape) token.code = m_stream.getShort();
    if (token.code == KxDxfReadStream::kEnd) return false;

    token.slot = slotOf(token.code);
    switch (token.slot) {
        case Slot::kRefused:
            return false;
        case Slot::kSkipped:
            return skipBinaryValue(token.code);
        case Slot::kText:
            return readBinaryText(token);
        case Slot::kShort:
            token.integer = m_stream.getShort();
            return token.integer != KxDxfReadStream::kEnd;
        case Slot::kLong:
            return readRaw(m_stream, token.integer);
        default:
            return readRaw(m_stream, token.real) && std::isfinite(token.real);
    }
}

bool KxDbDxfReaderOps::readBinaryText(Token& token) {
    if (isChunkCode(token.code)) {
        ownWindowTextsIfNearEnd(kLongestBinaryChunk);
        const int length = m_stream.getChar();
        if (length > kMaxChunkLength && kxdbMessagesWanted()) {
            kxdbDxfReport(KxDxf::kChunkTooLong, kMaxChunkLength);
        }
        if (length == KxDxfReadStream::kEnd || length > kMaxChunkLength) return false;
        std::string& bytes = textToWrite(token);
        bytes.resize(length);
        return m_stream.read(bytes.data(), length) == bytes.size();
    }

    bool isCut = false;
    if (std::string_view text; m_stream.takeBufferedText(text)) {
        isCut = text.size() > kMaxBinaryTextLength;
        token.takeBuffered(text.substr(0, kMaxBinaryTextLength));
    } else if (ownWindowTexts(); !readBinaryTextAcrossRefill(token.owned(), isCut)) {
        return false;
    }
    if (isCut && kxdbMessagesWanted())
        kxdbDxfReport(KxDxf::kTextTooLong, static_cast<int>(kMaxBinaryTextLength));
    return true;
}

/// A text that ends beyond the buffer, a byte at a time. What goes beyond the longest is skipped.
bool KxDbDxfReaderOps::readBinaryTextAcrossRefill(std::string& text, bool& isCut) {
    text.clear();
    for (int byte = m_stream.getChar(); byte != 0; byte = m_stream.getChar()) {
        if (byte == KxDxfReadStream::kEnd) return false;
        isCut = text.size() == kMaxBinaryTextLength;
        if (!isCut) text += static_cast<char>(byte);
    }
    return true;
}

bool KxDbDxfReaderOps::skipBinaryValue(int code) {
    Token ignored;
    int64_t wide = 0;
    switch (skippedValueOf(code)) {
        case SkippedValue::kText:
            return readBinaryText(ignored);
        case SkippedValue::kByte:
            return m_stream.getChar() != KxDxfReadStream::kEnd;
        case SkippedValue::kInt16:
            return m_stream.getShort() != KxDxfReadStream::kEnd;
        case SkippedValue::kInt32:
            return readRaw(m_stream, ignored.integer);
        case SkippedValue::kInt64:
            return readRaw(m_stream, wide);
        case SkippedValue::kReal:
            return readRaw(m_stream, ignored.real);
    }
    return false;
}
