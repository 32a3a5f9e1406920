#include "platform/system/crc16.h"

#include <array>

namespace platform {

namespace {

constexpr std::uint16_t kPolynomial = 0xA001;
constexpr int kByteBits = 8;

constexpr int kSlices = 8;

using Remainders = std::array<std::uint16_t, 1 << kByteBits>;

/// The first table is the remainder of each byte; the table k is that of a byte followed by k zero
/// bytes, so that eight bytes fold in with one look-up each.
constexpr auto kRemainders = [] {
    std::array<Remainders, kSlices> tables = {};
    for (std::size_t byte = 0; byte < tables[0].size(); ++byte) {
        auto crc = static_cast<std::uint16_t>(byte);
        for (int bit = 0; bit < kByteBits; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kPolynomial : 0);
        tables[0][byte] = crc;
    }
    for (int slice = 1; slice < kSlices; ++slice) {
        for (std::size_t byte = 0; byte < tables[0].size(); ++byte) {
            const std::uint16_t before = tables[slice - 1][byte];
            tables[slice][byte] = (before >> kByteBits) ^ tables[0][before & 0xFF];
        }
    }
    return tables;
}();

std::uint16_t foldByte(std::uint16_t crc, std::uint8_t byte) {
    return (crc >> kByteBits) ^ kRemainders[0][static_cast<std::uint8_t>(crc ^ byte)];
}

/// Eight bytes at once; the checksum meets the first two.
std::uint16_t foldSlice(std::uint16_t crc, const std::uint8_t* bytes) {
    const auto first = static_cast<std::uint16_t>(crc ^ (bytes[0] | bytes[1] << kByteBits));
    std::uint16_t folded =
        kRemainders[kSlices - 1][first & 0xFF] ^ kRemainders[kSlices - 2][first >> kByteBits];
    for (int index = 2; index < kSlices; ++index) {
        folded ^= kRemainders[kSlices - 1 - index][bytes[index]];
    }
    return folded;
}

}  // namespace

std::uint16_t crc16(std::uint16_t crc, ByteView bytes) {
    const std::uint8_t* next = bytes.data();
    const std::uint8_t* const end = next + bytes.size();
    for (; end - next >= kSlices; next += kSlices) crc = foldSlice(crc, next);
    for (; next != end; ++next) crc = foldByte(crc, *next);
    return crc;
}

}  // namespace platform
