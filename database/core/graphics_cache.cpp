/*
 * Hands out records numbered from one shared counter, and derives their extents on request from
 * the library's defaults, through 16-bit packing and back for the packed form, since a record
 * stores none.
 */
#include "database/core/graphics_cache.h"

namespace {

constexpr int kAxes = 3;
constexpr int kDroppedBits = 16;
constexpr uint32_t kDroppedMask = (1u << kDroppedBits) - 1;

uint32_t nextSerial = 0;

/// The six 16-bit values that a packed record takes from the library's defaults.
std::array<uint16_t, 2 * kAxes> packedDefaults() {
    std::array<uint16_t, 2 * kAxes> packed{};
    for (size_t i = 0; i < packed.size(); ++i) {
        packed[i] = static_cast<uint16_t>(KxDbGraphicsCache::kDefaultExtents[i] >> kDroppedBits);
    }
    return packed;
}

/// Each packed value as the upper 16 bits of its extent, a maximum filled below.
KxDbGraphicsCache::Extents unpacked(const std::array<uint16_t, 2 * kAxes>& packed) {
    KxDbGraphicsCache::Extents extents;
    for (size_t i = 0; i < extents.size(); ++i) {
        // A packed maximum of 0xFFFF becomes 0xFFFFFFFF, which is -1 again, while a minimum of 0
        // stays 0.
        const uint32_t lowBits = i < kAxes ? 0 : kDroppedMask;
        extents[i] = static_cast<int32_t>(uint32_t{packed[i]} << kDroppedBits | lowBits);
    }
    return extents;
}

}  // namespace

// The first record holds 0x80000000, so serial number 0 still differs from the zero of an empty
// slot.
KxDbGraphicsCache::KxDbGraphicsCache() : m_serial(nextSerial++ | kAllocated) {}

std::optional<KxDbGraphicsCache> KxDbGraphicsCache::create(int mode) {
    switch (mode) {
        case kWithoutExtents:
        case kPackedExtents:
        case kFullExtents:
            return KxDbGraphicsCache();
        default:
            // No record is constructed here, so a refused mode uses up no serial number.
            return std::nullopt;
    }
}

KxDbGraphicsCache::Extents KxDbGraphicsCache::extents() const {
    switch (kLibraryForm) {
        case kPackedExtents:
            return unpacked(packedDefaults());
        case kWithoutExtents:
        case kFullExtents:
            break;
    }
    return kDefaultExtents;
}

void kxdbResetGraphicsCacheSerial() {
    nextSerial = 0;
}
