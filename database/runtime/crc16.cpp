/*
 * Keeps a running CRC-16 over the bytes of a record, leaving the arithmetic to the platform's
 * function.
 */
#include "database/runtime/crc16.h"

#include "database/runtime/buffered_file.h"

uint16_t kxdbCrc16(uint16_t crc, const void* bytes, size_t count) {
    return platform::crc16(crc, {static_cast<const uint8_t*>(bytes), count});
}

void kxdbCrc16Init(KxDbRunningCrc& crc) {
    crc.value = kCrc16Seed;
}

void kxdbCrc16Update(KxDbRunningCrc& crc, const void* bytes, size_t count) {
    crc.value = kxdbCrc16(crc.value, bytes, count);
}

uint16_t kxdbCrc16Value(const KxDbRunningCrc& crc) {
    return crc.value;
}

size_t kxdbCrc16Read(KxDbRunningCrc& crc, void* buffer, size_t itemSize, size_t count,
                     KxAfFile* file) {
    const size_t itemsRead = afread(buffer, itemSize, count, file);
    // Counts the whole items that arrived: if 3 of 5 four-byte items were read, 12 bytes are
    // folded in, not 20.
    kxdbCrc16Update(crc, buffer, itemsRead * itemSize);
    return itemsRead;
}
