#pragma once

// An element is an entity as it is stored, on file and in memory alike: a header, the common
// fields, the fields of its type and, from release 11 on, a CRC.

#include <cstdint>
#include <cstring>
#include <span>

#include "platform/system/bytes.h"
#include "viewengine/include/entity_record.h"

namespace tarvos {

enum ElementFlag : std::uint8_t {
    kHasColour = 0x01,
    kHasLinetype = 0x02,
    kHasElevation = 0x04,  ///< for lines, points and faces from release 10 on: they are flat
    kHasThickness = 0x08,
    kHasHandle = 0x20,
    kHasExtraByte = 0x40,
    kSequenceFollows = 0x80,
};

enum ExtraFlag : std::uint8_t { kHasEed = 0x02, kInPaperSpace = 0x04 };

inline constexpr std::uint8_t kErasedBit = 0x80;
inline constexpr std::size_t kMaxElementSize = 0xFFFF;
inline constexpr std::size_t kCrcSize = 2;

struct DwgEntElementHeader {
    static constexpr std::size_t kSize = 8;

    std::uint8_t type;
    std::uint8_t flags;
    std::uint16_t size;  ///< of the whole element
    std::uint16_t layer;
    std::uint16_t options;

    static DwgEntElementHeader at(const std::uint8_t* bytes) {
        DwgEntElementHeader head;
        std::memcpy(&head, bytes, kSize);
        return head;
    }

    static DwgEntElementHeader jumpTo(std::uint32_t target) {
        return {DWG_ENT_JUMP, 0, kSize, std::uint16_t(target), std::uint16_t(target >> 16)};
    }

    void storeAt(std::uint8_t* bytes) const { std::memcpy(bytes, this, kSize); }

    int code() const { return type & ~kErasedBit; }
    bool isErased() const { return type & kErasedBit; }
    bool isJump() const { return type == DWG_ENT_JUMP; }
    std::uint32_t jumpTarget() const { return layer | std::uint32_t{options} << 16; }

    bool startsSequence() const {
        return code() == DWG_ENT_POLYLINE ||
               (code() == DWG_ENT_INSERT && (flags & kSequenceFollows));
    }
};

static_assert(sizeof(DwgEntElementHeader) == DwgEntElementHeader::kSize);

// An element on file is named by its offset, one in memory by its place in the store above this.
inline constexpr DwgEntId kFirstMemoryId = 0x40000000;

constexpr bool isMemoryId(DwgEntId id) {
    return id >= kFirstMemoryId;
}

/// Stands in for the one offset that reads as a status. It lies in the file's header.
inline constexpr DwgEntId kAliasOfReservedOffset = 4;

/// 0 for an offset at which no element can lie.
constexpr DwgEntId idAtFileOffset(std::uint64_t offset) {
    if (offset <= kAliasOfReservedOffset || offset >= kFirstMemoryId) return 0;
    return offset == DWG_ERR_EXISTS ? kAliasOfReservedOffset : static_cast<DwgEntId>(offset);
}

constexpr std::uint32_t fileOffsetOf(DwgEntId id) {
    return id == kAliasOfReservedOffset ? std::uint32_t{DWG_ERR_EXISTS} : id;
}

}  // namespace tarvos
