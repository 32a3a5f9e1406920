/*
 * Overwrites a header's version tag, entity start and table entry sizes with those of release 10
 * or 12, working on the image in place.
 */
#include "viewengine/model/header_image.h"

namespace tarvos {
namespace {

// The tags have 6 characters and the array zeroes the rest, so copying all 12 bytes also clears
// the 6 bytes after the tag.
constexpr int kPaddedTagSize = 12;
constexpr char kRelease10Tag[kPaddedTagSize] = "KX1006";
constexpr char kRelease12Tag[kPaddedTagSize] = "KX1009";

constexpr std::uint8_t kRelease10Mark = 0xA0;
constexpr std::uint8_t kMarkWithoutVisRetain = 0xCC;
constexpr std::uint8_t kRelease12Mark = 0xCD;

}  // namespace

void HeaderImage::stampRelease10() {
    std::memcpy(bytes.data(), kRelease10Tag, kPaddedTagSize);
    set(place::kLayoutMark, kRelease10Mark);
    set(place::kEntityStart, kRelease10Size);
    for (const TableLayout& table : kTableLayouts) {
        // A short size of 0 means that release 10 has no such table, so its descriptor is left
        // alone.
        if (table.shortEntrySize != 0) set(table.sizePlace(), table.shortEntrySize);
    }
}

void HeaderImage::stampRelease12() {
    std::memcpy(bytes.data(), kRelease12Tag, kPaddedTagSize);
    if (get(place::kLayoutMark) == kMarkWithoutVisRetain) {
        std::memmove(&bytes[place::kVisRetain.offset], &bytes[place::kCrc.offset],
                     kSize - place::kCrc.offset);
        set(place::kVisRetain, 0);
        set(place::kLayoutMark, kRelease12Mark);
    }
    set(place::kEntityStart, kSize);
    for (const TableLayout& table : kTableLayouts) set(table.sizePlace(), table.entrySize);
}

}  // namespace tarvos
