#pragma once

// The checksum of drawing files: CRC-16 of the reflected polynomial 0xA001, with no final step.

#include <cstddef>
#include <cstdint>

struct KxAfFile;

inline constexpr uint16_t kCrc16Seed = 0xC0C1;

/// The checksum after folding these bytes into `crc`.
uint16_t kxdbCrc16(uint16_t crc, const void* bytes, size_t count);

// The one running checksum that the readers and writers of release 12 share.
void kxdbCrc16Init();
void kxdbCrc16Update(const void* bytes, size_t count);
uint16_t kxdbCrc16Value();

/// As afread, and folds what was read into the running checksum.
size_t kxdbCrc16Read(void* buffer, size_t itemSize, size_t count, KxAfFile* file);
