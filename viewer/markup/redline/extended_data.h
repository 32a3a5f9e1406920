#pragma once

// Extended data of markup entities. Each item is a code byte, the DXF group code less 1000, and its
// value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewengine/include/entity_record.h"

/// The applications whose data marks notes and links.
inline constexpr char kNoteApplication[] = "BRMKNOTE";
inline constexpr char kLinkApplication[] = "PE_URL";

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

namespace eed {

/// Offsets in a block of extended data.
enum : int { kApplicationIndexAt = 1, kFirstItemAt = 3, kFirstTextAt = 5 };

/// The bytes of an application's block, from its marker to the next application or the end.
struct Block {
    std::uint8_t* start = nullptr;
    int size = 0;

    explicit operator bool() const { return start != nullptr; }
    std::uint8_t* firstItem() const { return size > kFirstItemAt ? start + kFirstItemAt : nullptr; }
};

/// The index of an application in the drawing's table; made when `create` says so. -1 when there
/// is none.
int applicationIndex(DwgRecord* drawing, const char* name, bool create);

/// The block of an application in a record's data; empty when it has none.
Block findBlock(DwgRecord* drawing, const DwgEntRecord& record, const char* application);

/// The first string item of the block that `accept` takes by its `ItemText`, and the bytes left
/// from it on.
template <class Accept>
std::uint8_t* findItem(const Block& block, int& left, Accept accept) {
    std::uint8_t* item = block.firstItem();
    left = block.size - kFirstItemAt;
    while (item && left > 0) {
        if (accept(QvClassifyItemText(item, left))) return item;
        item = QvNextEedItem(item, left);
    }
    return nullptr;
}

/// The text of a string item, bounded by its length byte and by the block, less `skip` bytes.
std::string itemText(const std::uint8_t* item, int left, std::size_t skip);

/// A block of `size` bytes for an application, up to the code of its first string item.
std::vector<std::uint8_t> blockStart(int application, std::size_t size);

/// Gives a record extended data of its own. False without memory.
bool setEed(DwgEntRecord& record, const std::vector<std::uint8_t>& data);

/// The record's extended data with one application's block replaced by `block`.
bool replaceBlock(DwgEntRecord& record, const Block& old, const std::vector<std::uint8_t>& block);

}  // namespace eed
