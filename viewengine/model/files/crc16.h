#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

/// The check sum of R12 headers, table entries, elements and trailers: the platform's CRC-16, which
/// the database's reader and writer use too.
std::uint16_t crc16(std::size_t length, const std::uint8_t* bytes);

namespace tarvos {

/// Fills the last two bytes of a structure with the CRC of those before them.
void storeCrc(std::span<std::uint8_t> structure);

}  // namespace tarvos
