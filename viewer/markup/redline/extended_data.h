#pragma once

// Extended data of markup entities. Each item is a code byte, the DXF group code less 1000, and its
// value.

#include <cstdint>
#include <string_view>

/// What begins the text of a note's item and of a link's.
inline constexpr std::string_view kNotePrefix = "NOTE=";
inline constexpr std::string_view kLinkPrefix = "LINK=";

/// How `QvClassifyItemText` sees a string item.
enum ItemText { kNoItem = -1, kOtherItem = 1, kNoteItem = 2, kLinkItem = 3 };

/// The item after `item`, or null at the end of the block; `bytesLeft` counts what is left from
/// `item` on, and drops by the distance walked. An application item at `item` is passed first.
std::uint8_t* QvNextEedItem(std::uint8_t* item, int& bytesLeft);
/// An `ItemText`. `size` bounds what may be read from `item`.
int QvClassifyItemText(const std::uint8_t* item, int size);
/// Writes a string item's text and length byte, cut to what the item holds. The code byte is the
/// caller's.
void QvSetItemText(std::uint8_t* item, std::string_view text, int length);
