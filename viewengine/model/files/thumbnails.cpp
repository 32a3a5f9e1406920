/*
 * Copies the table of preview entries out of a drawing file into an object that the caller owns
 * until d13ThumbNailFree. The copy lets the entries outlive the file window, and their number is
 * worked out from the byte size.
 */
#include <algorithm>

#include "viewengine/include/drawing_files.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/fixed_text.h"

using namespace tarvos;

struct DwgThumbNail {
    platform::Bytes entries;
};

namespace {

/// Where a file tells the offset of its preview section.
constexpr std::size_t kSectionPointer = 13;
/// The section's sentinel and size, which precede its number of entries.
constexpr std::size_t kSectionPreamble = 20;

platform::ByteView previewTable(FileWindow& file) {
    const uint64_t section =
        platform::ByteReader(file.bytesAt(kSectionPointer, sizeof(uint32_t))).read<uint32_t>();
    const uint64_t countOffset = section + kSectionPreamble;
    // One byte holds the count, so a table has at most 255 entries. With a section offset of 0
    // this byte means nothing, and an empty view is answered.
    const std::size_t count = platform::ByteReader(file.bytesAt(countOffset, 1)).read<uint8_t>();
    return section == 0 ? platform::ByteView()
                        : file.bytesAt(countOffset + 1, count * DWG_THUMBNAIL_ENTRY_SIZE);
}

}  // namespace

// Null means that the file did not open or memory ran out; a file without a preview section gives
// an object with no entries.
DwgThumbNail* d13ThumbNailLoad(const char* fileName) {
    return unlessOutOfMemory(nullptr, [&]() -> DwgThumbNail* {
        FileWindow file = openForReading(orEmpty(fileName));
        if (!file.isOpen()) return nullptr;
        const platform::ByteView table = previewTable(file);
        return new DwgThumbNail{{table.begin(), table.end()}};
    });
}

int d13ThumbNailFree(DwgThumbNail* thumb) {
    delete thumb;
    return DWG_OK;
}

int d13ThumbNailGetCount(const DwgThumbNail* thumb) {
    return thumb ? static_cast<int>(thumb->entries.size() / DWG_THUMBNAIL_ENTRY_SIZE) : 0;
}

int d13ThumbNailGetObjDesc(const DwgThumbNail* thumb, int index, uint8_t* entry) {
    // A null thumb counts 0 entries, so this refuses it before it is used.
    if (index < 0 || index >= d13ThumbNailGetCount(thumb)) return DWG_FAILED;
    std::copy_n(&thumb->entries[index * DWG_THUMBNAIL_ENTRY_SIZE], DWG_THUMBNAIL_ENTRY_SIZE, entry);
    return entry[DWG_THUMBNAIL_ENTRY_SIZE - 1];
}
