#include "database/include/handle.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>

#include "database/core/host_defaults.h"

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kHexadecimal = 16;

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
    if (std::from_chars(digits.data(), end, value, kHexadecimal).ptr == end) m_value = value;
}

std::string KxDbHandle::text() const {
    char buffer[kTextSize];
    getIntoAsciiBuffer(buffer);
    return buffer;
}

void KxDbHandle::getIntoAsciiBuffer(char* buffer) const {
    char* end = std::to_chars(buffer, buffer + kTextSize - 1, m_value, kHexadecimal).ptr;
    std::transform(buffer, end, buffer, [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
    *end = '\0';
}

void KxDbHandle::print() const {
    kxrxPrintf("%s", text().c_str());
}

void KxDbHandle::getValueBytes(uint8_t* count, uint8_t* bytes) const {
    *count = static_cast<uint8_t>((std::bit_width(m_value) + kBitsPerByte - 1) / kBitsPerByte);
    putBigEndian(m_value, *count, bytes);
}

void KxDbHandle::setValueBytes(uint8_t count, const uint8_t* bytes) {
    m_value = 0;
    if (count > kMaxBytes) return;
    for (int i = 0; i < count; ++i) m_value = (m_value << kBitsPerByte) | bytes[i];
}

void KxDbHandle::copyToOldType(uint8_t bytes[kMaxBytes]) const {
    putBigEndian(m_value, kMaxBytes, bytes);
}
