#pragma once

// The byte order of the stored correlation records. Each record is described by a short layout
// text: items of an optional decimal count and one code, `c` a byte, `s` a 16-bit value, `l` a
// 32-bit value, `d` a 64-bit value, and `(` ... `)` a group repeated as a whole. A record written
// on a machine of the other byte order is read by reversing every multi-byte field it describes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace palcorr {

/// The number of layouts: the trailer's, then one for each directory entry type below 20.
inline constexpr int32_t kLayoutCount = 21;
/// The layout of the overlay trailer is the first; entry type n has the one after n.
inline constexpr int32_t kTrailerLayoutSlot = 0;
inline constexpr int32_t kEntryTypeCount = kLayoutCount - 1;

/// The layout texts; an empty one describes no fields.
extern const std::string_view recordLayouts[kLayoutCount];

/// The bytes that a layout describes; 0 for an empty or malformed one.
std::size_t layoutSize(std::string_view layout);

/// Reverses every field of the buffer that the layout of the entry type describes. Types of 20 or
/// more, and buffers shorter than their layout, are left as they are. False when left.
bool swapRecord(std::span<uint8_t> buffer, int32_t entryType);

/// Reverses the fields of `layout`, `repeat` times from `position`, which advances past each field.
/// Answers the index in the layout where the interpretation stopped (at a group's `)`, or the
/// layout's end), or npos for a code it does not know or a field that passes the buffer's end.
std::size_t swapByLayout(std::string_view layout, int32_t repeat, std::span<uint8_t> buffer,
                         std::size_t& position);

/// Reverse `count` values of two, four or eight bytes in place.
void swapShorts(uint8_t* data, std::size_t count);
void swapLongs(uint8_t* data, std::size_t count);
void swapDoubles(uint8_t* data, std::size_t count);

}  // namespace palcorr
