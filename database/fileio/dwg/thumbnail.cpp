/*
 * Holds the preview bitmap of a drawing and turns it into the image section of a file.
 * KxDbPreviewBitmap copies a packed bitmap whose size it works out from the bitmap's header;
 * KxDbThumbnailImage adds the flags that decide its fate at a save. The database methods at the
 * end reach the one image kept in the file state.
 */
#include "database/fileio/dwg/thumbnail.h"

#include <algorithm>

#include "database/fileio/dwg/file_state.h"
#include "database/fileio/dwg/sentinel.h"
#include "database/include/database.h"
#include "database/include/memory.h"
#include "database/runtime/preview_bitmap.h"

namespace {

constexpr KxDbSentinel kSentinel = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                    0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr uint8_t kHeaderDataEntry = 1;
constexpr uint8_t kBitmapEntry = 2;
// One byte of kind, four of start and four of size.
constexpr uint32_t kEntrySize = 9;
constexpr uint32_t kHeaderDataSize = 80;

/// In floating point, so that no header can make it overflow.
double packedSize(const uint8_t* dib) {
    enum Offset { kWidth = 4, kHeight = 8, kBitCount = 14, kImageSize = 20, kColorsUsed = 32 };
    constexpr int kMostIndexedBits = 8;
    constexpr double kColorSize = 4;

    KxPreviewBitmap shape;
    shape.width = platform::loadLittle<int32_t>(dib + kWidth);
    shape.height = platform::loadLittle<int32_t>(dib + kHeight);
    shape.bitCount = platform::loadLittle<uint16_t>(dib + kBitCount);
    const auto imageSize = platform::loadLittle<uint32_t>(dib + kImageSize);
    const auto colorsUsed = platform::loadLittle<uint32_t>(dib + kColorsUsed);
    // Bitmaps of up to 8 bits have a colour table, and a count of 0 there means a full one. With 8
    // bits, no count and an image size of 10000, the whole is 40 + 4 * 256 + 10000 = 11064 bytes.
    const uint32_t colors = shape.bitCount > kMostIndexedBits ? 0
                            : colorsUsed != 0                 ? colorsUsed
                                                              : 1u << shape.bitCount;
    const double rows = imageSize != 0 ? imageSize
                                       : static_cast<double>(shape.rowBytes()) *
                                             static_cast<double>(shape.rowCount());
    return KxPreviewBitmap::kHeaderSize + kColorSize * colors + rows;
}

}  // namespace

Ozra::ErrorStatus KxDbPreviewBitmap::setDib(const void* dib) {
    m_bytes.clear();
    const auto* bytes = static_cast<const uint8_t*>(dib);
    const double size = bytes ? packedSize(bytes) : 0;
    // Null arrives here as size 0 and fails the lower bound. The upper bound keeps byteSize within
    // an int.
    if (size < KxPreviewBitmap::kHeaderSize || size > INT32_MAX) return Ozra::eInvalidInput;
    // The size comes from the header alone, so the caller's memory must really hold that many
    // bytes.
    m_bytes.assign(bytes, bytes + static_cast<size_t>(size));
    return Ozra::eOk;
}

int KxDbPreviewBitmap::copyDib(int size, void* buffer) const {
    if (size == 0) return byteSize();
    if (size != byteSize()) return 0;
    std::ranges::copy(m_bytes, static_cast<uint8_t*>(buffer));
    return size;
}

Ozra::ErrorStatus KxDbThumbnailImage::setBitmap(const void* dib) {
    // The old bitmap goes even if the new one is refused; the flags then stay as they were.
    reset();
    auto bitmap = std::make_unique<KxDbPreviewBitmap>();
    if (const auto status = bitmap->setDib(dib); status != Ozra::eOk) return status;
    m_bitmap = std::move(bitmap);
    // With either flag on, preparePreview could drop or replace the bitmap just set.
    m_clearOnSave = false;
    m_regenerate = false;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbThumbnailImage::dwgOut(KxDbDwgFiler* filer) {
    const uint32_t bitmapSize = m_bitmap ? m_bitmap->byteSize() : 0;
    std::vector<uint8_t> data(kHeaderDataSize + bitmapSize);
    if (m_bitmap) m_bitmap->copyDib(m_bitmap->byteSize(), data.data() + kHeaderDataSize);
    const uint8_t entries = m_bitmap ? kBitmapEntry : kHeaderDataEntry;
    // That is 10 bytes without a bitmap and 19 with one.
    const uint32_t directorySize = sizeof entries + entries * kEntrySize;
    // The bytes are already in `data`, and nothing below uses the bitmap.
    reset();

    kxdbWriteSentinel(filer, kSentinel);
    filer->writeUInt32(directorySize + static_cast<uint32_t>(data.size()));
    // Entries hold positions from the start of the file. If the directory starts at 1000 and has
    // two entries, the header data lies at 1019 and the bitmap at 1099.
    const auto dataStart = static_cast<uint32_t>(filer->tell() + directorySize);
    // The types of the arguments set the widths written, so changing the type of a constant would
    // change the file.
    filer->write(entries, kHeaderDataEntry, dataStart, kHeaderDataSize);
    if (bitmapSize != 0) filer->write(kBitmapEntry, dataStart + kHeaderDataSize, bitmapSize);
    filer->writeBytes(data.data(), data.size());
    return kxdbWriteSentinel(filer, kxdbComplementOf(kSentinel));
}

Ozra::ErrorStatus kxdbReadThumbnailSection(KxDbThumbnailImage& holder, KxDbDwgFiler* filer) {
    Ozra::ErrorStatus status = kxdbReadSentinel(filer, kSentinel);
    // The stored size leaves out itself and the sentinels, so skipping by it lands on the closing
    // one.
    if (status == Ozra::eOk) status = filer->seek(filer->next<uint32_t>(), KxDb::kSeekCurrent);
    if (status == Ozra::eOk) status = kxdbReadSentinel(filer, kxdbComplementOf(kSentinel));
    if (status == Ozra::eOk) holder = {};
    return status;
}

// Gives a copy from kxdbAlloc that belongs to the caller, or null without a bitmap or memory.
void* KxDbDatabase::getThumbnailBitmap() const {
    const KxDbPreviewBitmap* bitmap = kxdbFileState(*imp()).thumbnail.bitmap();
    void* copy = bitmap ? kxdbAlloc(bitmap->byteSize()) : nullptr;
    if (copy) bitmap->copyDib(bitmap->byteSize(), copy);
    return copy;
}

Ozra::ErrorStatus KxDbDatabase::setThumbnailBitmap(const void* bitmap) {
    return kxdbFileState(*imp()).thumbnail.setBitmap(bitmap);
}

// Leaves the flags alone, so a later save may still take a bitmap from the old file.
void KxDbDatabase::resetThumbnailImage() {
    kxdbFileState(*imp()).thumbnail.reset();
}

void KxDbDatabase::setThumbnailClearOnSave(bool clear) {
    kxdbFileState(*imp()).thumbnail.setClearOnSave(clear);
}
