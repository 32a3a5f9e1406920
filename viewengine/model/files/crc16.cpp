/*
 * Computes check sums with the platform's CRC-16 and stores them low byte first; a structure needs
 * at least two bytes.
 */
#include "viewengine/model/files/crc16.h"

#include "platform/system/bytes.h"
#include "platform/system/crc16.h"

std::uint16_t crc16(std::size_t length, const std::uint8_t* bytes) {
    return platform::crc16({bytes, length});
}

void tarvos::storeCrc(std::span<std::uint8_t> structure) {
    const std::size_t length = structure.size() - sizeof(std::uint16_t);
    platform::storeLittle(&structure[length], crc16(length, structure.data()));
}
