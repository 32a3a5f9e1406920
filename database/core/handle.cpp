/*
 * Turns handles into text and bytes and back. Two readers take the same hexadecimal text: the
 * constructor hands a terminated string to the standard parser, while kxdbHandleOfText steps
 * through a view with a digit table. Bytes go out with the most significant first, through one
 * shared helper.
 */
#include "database/core/handle_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>

#include "database/core/host_defaults.h"

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kHexadecimal = 16;

constexpr int kBitsPerDigit = 4;
constexpr int kFirstLetterDigit = 10;  ///< the value of the digit 'A'
/// What kDigitValues holds for a character that is no digit, and for the zero byte that ends a
/// C string.
constexpr int8_t kNotADigit = -1;
constexpr int8_t kEndOfText = -2;
constexpr std::size_t kByteValues = 256;

constexpr std::array<int8_t, kByteValues> digitValues() {
    std::array<int8_t, kByteValues> values{};
    values.fill(kNotADigit);
    // The zero byte has its own mark because it ends the text and keeps the value read so far,
    // where another non-digit voids the whole handle.
    values['\0'] = kEndOfText;
    for (int digit = 0; digit < kFirstLetterDigit; ++digit) values['0' + digit] = int8_t(digit);
    for (int letter = 0; letter < kHexadecimal - kFirstLetterDigit; ++letter) {
        values['A' + letter] = int8_t(kFirstLetterDigit + letter);
        values['a' + letter] = int8_t(kFirstLetterDigit + letter);
    }
    return values;
}

/// The value of each character as a hexadecimal digit.
constexpr std::array<int8_t, kByteValues> kDigitValues = digitValues();

void putBigEndian(uint64_t value, int count, uint8_t* bytes) {
    for (int i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (kBitsPerByte * (count - 1 - i)));
    }
}

}  // namespace

KxDbHandle::KxDbHandle(const char* text) {
    if (!text) return;
    const std::string_view digits(text + std::strspn(text, " "));
    if (digits.size() >= kTextSize) return;

    uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    // A parse that stops early, as at the x of 0x1F, leaves m_value alone; empty text counts as
    // fully parsed and gives 0.
    if (std::from_chars(digits.data(), end, value, kHexadecimal).ptr == end) m_value = value;
}

KxDbHandle kxdbHandleOfText(std::string_view text) {
    std::size_t place = 0;
    while (place < text.size() && text[place] == ' ') ++place;
    uint64_t value = 0;
    int digits = 0;
    for (; place < text.size(); ++place) {
        // Where char is signed, a character above 127 would be a negative index without the cast.
        const int digit = kDigitValues[static_cast<unsigned char>(text[place])];
        if (digit == kEndOfText) break;
        ++digits;
        if (digit == kNotADigit || digits >= KxDbHandle::kTextSize) return kNullHandle;
        value = value << kBitsPerDigit | static_cast<uint64_t>(digit);
    }
    return KxDbHandle(value);
}

std::string KxDbHandle::text() const {
    char buffer[kTextSize];
    getIntoAsciiBuffer(buffer);
    return buffer;
}

// The buffer must have room for kTextSize characters, the last of them for the terminator.
void KxDbHandle::getIntoAsciiBuffer(char* buffer) const {
    char* end = std::to_chars(buffer, buffer + kTextSize - 1, m_value, kHexadecimal).ptr;
    std::transform(buffer, end, buffer, [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
    *end = '\0';
}

void KxDbHandle::print() const {
    kxrxPrintf("%s", text().c_str());
}

// The count is the bit width rounded up to whole bytes: 0x1F3 has 9 bits, so (9 + 7) / 8 gives 2
// and the bytes are 01 F3. The null handle gives 0 and writes no bytes.
void KxDbHandle::getValueBytes(uint8_t* count, uint8_t* bytes) const {
    *count = static_cast<uint8_t>((std::bit_width(m_value) + kBitsPerByte - 1) / kBitsPerByte);
    putBigEndian(m_value, *count, bytes);
}

// The value is cleared first, so a count above kMaxBytes leaves the null handle, as does a count
// of 0.
void KxDbHandle::setValueBytes(uint8_t count, const uint8_t* bytes) {
    m_value = 0;
    if (count > kMaxBytes) return;
    for (int i = 0; i < count; ++i) m_value = (m_value << kBitsPerByte) | bytes[i];
}

void KxDbHandle::copyToOldType(uint8_t bytes[kMaxBytes]) const {
    putBigEndian(m_value, kMaxBytes, bytes);
}
