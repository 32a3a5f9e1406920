#pragma once

// The checksum of the release-12 drawing formats: CRC-16 of the reflected polynomial 0xA001,
// started at 0xC0C1, with no final step. Both the database and the view engine read and write it.

#include <cstdint>

#include "platform/system/bytes.h"

namespace platform {

inline constexpr std::uint16_t kCrc16Seed = 0xC0C1;

/// The checksum after folding these bytes into `crc`.
std::uint16_t crc16(std::uint16_t crc, ByteView bytes);

/// The checksum of these bytes alone.
inline std::uint16_t crc16(ByteView bytes) {
    return crc16(kCrc16Seed, bytes);
}

}  // namespace platform
