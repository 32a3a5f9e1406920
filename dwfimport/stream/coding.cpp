/*
 * Reads and writes the fields of an object's payload, the writer in the form that the reader
 * expects. Variable-length numbers take one byte for each seven bits; texts and point lists begin
 * with a count. The reader notes a failure and goes on with zeros, so a caller may read a whole
 * object and test failed once at the end. Each count is checked against the bytes that are left
 * before memory is reserved for it.
 */
#include "dwfimport/stream/coding.h"

namespace zt {
namespace {

constexpr int kBitsPerByte = 7;
constexpr uint8_t kMoreBit = 0x80;
constexpr uint8_t kValueBits = 0x7F;
constexpr int kLongestNumber = 10;  ///< bytes of a 64-bit number
/// The fewest bytes that a point after the first takes: one for each difference.
constexpr std::size_t kSmallestPoint = 2;
constexpr std::size_t kWideCharacterSize = 2;

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint64_t zigzag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

int64_t unzigzag(uint64_t value) {
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

bool isCoordinate(int64_t value) {
    return value >= 0 && value <= kZtLargestCoordinate;
}

bool isDifference(int64_t value) {
    return value >= -int64_t{kZtLargestCoordinate} && value <= kZtLargestCoordinate;
}

}  // namespace

uint64_t PayloadReader::unsignedNumber() {
    uint64_t value = 0;
    for (int i = 0; i < kLongestNumber; ++i) {
        const auto byte = m_bytes.read<uint8_t>();
        // The lowest seven bits come first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
        value |= static_cast<uint64_t>(byte & kValueBits) << (kBitsPerByte * i);
        if ((byte & kMoreBit) == 0) return failed() ? 0 : value;
    }
    invalid();
    return 0;
}

int64_t PayloadReader::signedNumber() {
    return unzigzag(unsignedNumber());
}

uint32_t PayloadReader::count(std::size_t itemSize) {
    const uint64_t value = unsignedNumber();
    // Dividing what is left, instead of multiplying the count, cannot overflow: 11 bytes left
    // allow 5 items of 2.
    if (value > remaining() / itemSize) {
        invalid();
        return 0;
    }
    return static_cast<uint32_t>(value);
}

std::string PayloadReader::text() {
    const platform::ByteView characters = bytes(count(1));
    return std::string(platform::asText(characters));
}

ZT_String PayloadReader::wideText() {
    const uint32_t length = count(kWideCharacterSize);
    std::u16string characters;
    characters.reserve(length);
    for (uint32_t i = 0; i < length; ++i) characters.push_back(fixed<char16_t>());
    return ZT_String(std::move(characters));
}

ZT_Logical_Point PayloadReader::point() {
    const uint64_t x = unsignedNumber();
    const uint64_t y = unsignedNumber();
    // The test comes before the narrowing to 32 bits, which could turn a huge number into a small
    // one.
    if (x > kZtLargestCoordinate || y > kZtLargestCoordinate) invalid();
    if (failed()) return {};
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

ZT_Logical_Points PayloadReader::points() {
    const uint32_t total = count(kSmallestPoint);
    ZT_Logical_Points result;
    if (total == 0 || failed()) return result;
    result.reserve(total);
    result.push_back(point());
    // The points (10, 10) and (13, 8) are stored as 2, 10, 10, 6, 3, where 6 and 3 are the folded
    // differences 3 and -2.
    for (uint32_t i = 1; i < total && !failed(); ++i) {
        const int64_t dx = signedNumber();
        const int64_t dy = signedNumber();
        // A difference larger than the space would overflow the sum, and leaves it anyway.
        if (!isDifference(dx) || !isDifference(dy)) {
            invalid();
            break;
        }
        const int64_t x = result.back().m_x + dx;
        const int64_t y = result.back().m_y + dy;
        if (!isCoordinate(x) || !isCoordinate(y)) invalid();
        result.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
    // A list that broke off is not handed out in part.
    if (failed()) result.clear();
    return result;
}

void appendNumber(platform::Bytes& target, uint64_t value) {
    while (value > kValueBits) {
        target.push_back(static_cast<uint8_t>((value & kValueBits) | kMoreBit));
        value >>= kBitsPerByte;
    }
    target.push_back(static_cast<uint8_t>(value));
}

void PayloadWriter::unsignedNumber(uint64_t value) {
    appendNumber(m_bytes, value);
}

void PayloadWriter::signedNumber(int64_t value) {
    appendNumber(m_bytes, zigzag(value));
}

void PayloadWriter::text(const std::string& text) {
    unsignedNumber(text.size());
    bytes(platform::asBytes(text));
}

void PayloadWriter::wideText(const ZT_String& text) {
    // The length is in 16-bit units, not bytes, as the reader's wideText counts them.
    unsignedNumber(text.characters().size());
    for (const char16_t character : text.characters()) fixed(character);
}

void PayloadWriter::point(const ZT_Logical_Point& point) {
    unsignedNumber(static_cast<uint32_t>(point.m_x));
    unsignedNumber(static_cast<uint32_t>(point.m_y));
}

void PayloadWriter::points(const ZT_Logical_Point* points, int count) {
    unsignedNumber(static_cast<uint32_t>(count));
    if (count <= 0) return;
    point(points[0]);
    for (int i = 1; i < count; ++i) {
        // Widened to 64 bits first, since the difference of two 32-bit numbers may not fit in 32.
        signedNumber(int64_t{points[i].m_x} - points[i - 1].m_x);
        signedNumber(int64_t{points[i].m_y} - points[i - 1].m_y);
    }
}

}  // namespace zt
