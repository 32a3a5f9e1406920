#include "viewengine/model/files/crc16.h"

#include <array>

#include "platform/system/bytes.h"

namespace {

constexpr std::uint16_t kPolynomial = 0xA001;
constexpr std::uint16_t kStartValue = 0xC0C1;

constexpr auto kRemainders = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? kPolynomial : 0);
        table[byte] = static_cast<std::uint16_t>(crc);
    }
    return table;
}();

}  // namespace

std::uint16_t crc16(std::size_t length, const std::uint8_t* bytes) {
    std::uint16_t crc = kStartValue;
    for (const std::uint8_t byte : std::span(bytes, length))
        crc = (crc >> 8) ^ kRemainders[(crc ^ byte) & 0xFF];
    return crc;
}

void tarvos::storeCrc(std::span<std::uint8_t> structure) {
    const std::size_t length = structure.size() - sizeof(std::uint16_t);
    platform::storeLittle(&structure[length], crc16(length, structure.data()));
}
