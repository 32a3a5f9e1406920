#pragma once

// The checksum of drawing files: CRC-16 of the reflected polynomial 0xA001, with no final step. The
// arithmetic is the platform's, which the view engine's release-12 files share.

#include <cstddef>
#include <cstdint>

#include "platform/system/crc16.h"

struct KxAfFile;

inline constexpr uint16_t kCrc16Seed = platform::kCrc16Seed;

/// The checksum after folding these bytes into `crc`.
uint16_t kxdbCrc16(uint16_t crc, const void* bytes, size_t count);

/// A checksum that runs over the bytes of one record as a reader or writer goes through them. Each
/// read or write keeps its own, so that no other read sees it.
struct KxDbRunningCrc {
    uint16_t value = kCrc16Seed;
};

/// Starts the checksum afresh.
void kxdbCrc16Init(KxDbRunningCrc& crc);
void kxdbCrc16Update(KxDbRunningCrc& crc, const void* bytes, size_t count);
uint16_t kxdbCrc16Value(const KxDbRunningCrc& crc);

/// As afread, and folds what was read into the running checksum.
size_t kxdbCrc16Read(KxDbRunningCrc& crc, void* buffer, size_t itemSize, size_t count,
                     KxAfFile* file);
