#include "platform/system/crc16.h"

#include <array>

namespace platform {

namespace {

constexpr std::uint16_t kPolynomial = 0xA001;
constexpr int kByteBits = 8;

constexpr auto kRemainders = [] {
    std::array<std::uint16_t, 1 << kByteBits> table = {};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        auto crc = static_cast<std::uint16_t>(byte);
        for (int bit = 0; bit < kByteBits; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kPolynomial : 0);
        table[byte] = crc;
    }
    return table;
}();

}  // namespace

std::uint16_t crc16(std::uint16_t crc, ByteView bytes) {
    for (const std::uint8_t byte : bytes) {
        crc = (crc >> kByteBits) ^ kRemainders[static_cast<std::uint8_t>(crc ^ byte)];
    }
    return crc;
}

}  // namespace platform
