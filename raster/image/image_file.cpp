// Images and bitmaps of image files: made from a file's first page, and saved into a file.

#include <algorithm>
#include <memory>
#include <new>

#include "raster/filters/filter.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/dib.h"
#include "raster/image/file_access.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/file_service.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "raster/image/page_source.h"
#include "raster/image/tile.h"
#include "raster/image/tile_grid.h"

namespace {

constexpr std::uint64_t kKilobyte = 1024;

/// Drops a counted use of a file, deleting it with the last.
void dropFile(LmFileDesc*& file) {
    if (file && --file->useCount() <= 0) delete file;
    file = nullptr;
}

/// The descriptor's pages; 1 when it does not say.
std::int32_t pageCountOf(const LmFileDesc& file) {
    LmTagValue answer;
    return file.getTag(kLmCodeMultiPage, answer) ? answer.integer : 1;
}

bool readsPages(const LmFileDesc& file) {
    return file.isOpen() && file.pageReader();
}

/// The tiles of the copy that hold rows `first` … `last` keep the failure of reading them.
void markFailedRows(LmTiledRep& tiled, int32_t first, int32_t last) {
    for (int32_t plane = 0; plane < tiled.planeCount(); ++plane) {
        const LmTileGrid* grid = tiled.grid(plane);
        if (!grid) continue;
        for (int32_t index = 0; index < grid->tileCount(); ++index) {
            LmTile* tile = grid->tileAt(index);
            if (tile) tile->markReadFailedRows(first, last);
        }
    }
}

/// An in-memory copy of the file's first page with tiles of `tileSize`.
bool copyPage(LmImgRep& image, LmFileDesc& file, const LmSize& tileSize) {
    std::unique_ptr<Lmf> reader(file.makeFilter(lmSizeFull));
    if (!reader) return false;
    auto* tiled = new (std::nothrow) LmTiledRep(image.pixTypStorage(), image.colorSpaceStorage());
    const LmSize size = file.size();
    if (!tiled || !tiled->initPlanes(size.width, size.height, tileSize)) {
        delete tiled;
        return false;
    }
    image.setTiledRep(tiled);
    image.write(reader.get(), lmOffsetOrigin, LmImgRep::kAllBands, nullptr, 0, lmPixelNull);
    // The reader gives the rows as the page stores them: the copy keeps the page's orientation,
    // as an image over the file does, so that it reads upright and has the page's shown size.
    const LmPageSource* page = file.pageReader();
    if (page) tiled->setOrientation(page->orientation());
    if (page && page->firstFailedRow() <= page->lastFailedRow()) {
        markFailedRows(*tiled, page->firstFailedRow(), page->lastFailedRow());
    }
    image.setTiledRep(tiled);
    return true;
}

/// The image reads the page's tiles from the file as they are needed.
bool backByFile(LmImgRep& image, LmPageSource& page) {
    auto* tiled = new (std::nothrow) LmTiledRep(image.pixTypStorage(), image.colorSpaceStorage());
    if (!tiled || !tiled->initFromFilePage(&page, 0)) {
        delete tiled;
        return false;
    }
    image.setTiledRep(tiled);
    image.setFileBacked(true);
    return true;
}

}  // namespace

void LmImgRep::setFileDesc(LmFileDesc* file) {
    if (file) ++file->useCount();
    dropFile(m_file);
    m_file = file;
}

void LmDIBRep::setFileDesc(LmFileDesc* file) {
    if (file) ++file->useCount();
    dropFile(m_file);
    m_file = file;
}

LmImgRep* lmImgRepConstructor7(const LmFileDesc& constFile, std::int32_t copy,
                               const LmSize& tileSize) {
    auto* image = new (std::nothrow) LmImgRep();
    if (!image) return nullptr;
    image->setColorSpace(csNone);
    // Reading a file moves its position: the descriptor is used, not changed in what it is.
    auto& file = const_cast<LmFileDesc&>(constFile);
    if (!readsPages(file)) return image;
    image->setFileDesc(&file);
    const LmSize size = file.size();
    const LmPixTyp type = file.pixelType();
    image->setPixTyp(type);
    if (!file.colorSpace().isSame(csNone)) image->setColorSpace(file.colorSpace());
    LmPageSource& page = *file.pageReader();

    const bool asked = tileSize != lmSizeAny || copy != 0;
    const LmSize fileTile = page.tileSize();
    const LmSize resolved = asked ? lmResolveTileSize(size, type, tileSize, false)
                                  : lmResolveTileSize(size, type, fileTile, true);
    const bool direct = !asked && resolved == fileTile && pageCountOf(file) <= 1;
    if (direct && backByFile(*image, page)) return image;
    // Tiles that cannot serve as the file stores them are copied once, now.
    if (!copyPage(*image, file, resolved)) {
        delete image;
        return nullptr;
    }
    return image;
}

std::int32_t LmImgRep::save(LmFileDesc& file) {
    // The descriptor takes the reader.
    return file.write(newReader(lmSizeFull, lmOffsetOrigin, 0, kAllBands), 0);
}

std::int32_t LmDIBRep::save(LmFileDesc& file) {
    return file.write(newReader(lmSizeFull, lmOffsetOrigin, 0, LmImgRep::kAllBands), 0);
}

LmDIBRep* lmDIBRepConstructor7(const LmFileDesc& constFile, std::int32_t, std::int32_t) {
    auto* dib = new (std::nothrow) LmDIBRep();
    if (!dib) return nullptr;
    auto& file = const_cast<LmFileDesc&>(constFile);
    if (!readsPages(file) ||
        !dib->setUp(file.size(), file.pixelType(), file.colorSpace(), nullptr)) {
        return dib;
    }
    dib->setFileDesc(&file);
    LmTagValue wholePage;
    wholePage.integer = kLmWholePageAsBitmap;
    LmPageSource& page = *file.pageReader();
    const std::int64_t bytes = static_cast<std::int64_t>(dib->rowBytes()) * file.size().height;
    if (file.setTag(kLmCodeWholePageLayout, wholePage) && page.beginPageHook() &&
        page.readStrip(kLmWholePage, dib->bits(), bytes)) {
        page.channelReset();
        return dib;
    }
    std::unique_ptr<Lmf> reader(file.makeFilter(lmSizeFull));
    if (reader) {
        dib->write(reader.get(), lmOffsetOrigin, LmImgRep::kAllBands, nullptr, 0, lmPixelNull, 1);
    }
    return dib;
}

std::int32_t LmLibrary::canLoadFile(const LmFileDesc& file, std::uint64_t& estimateKB,
                                    std::uint64_t& availableKB, char& drive,
                                    std::int32_t countMemory) {
    const std::int32_t fits =
        canLoad(file.pixelType(), file.size(), estimateKB, availableKB, drive, countMemory);
    if (file.pixelType().index() != LmPixTyp::Bitonal) return fits;
    // Bitonal pages are held compressed: their file bounds what they take.
    const char* path = file.path();
    const LmInstance* instance = lmInstance();
    if (!path || !instance) return fits;
    std::unique_ptr<LmFileAccess> access(newLmFileAccess(instance->defaultFileAccess));
    if (!access) return fits;
    access->setPath(path);
    std::uint64_t fileEstimate = estimateKB;
    if (access->open(kLmModeRead)) {
        const auto bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(access->size(), 0));
        fileEstimate = (bytes + bytes / 10) / kKilobyte;
        access->close();
    }
    estimateKB = std::min(estimateKB, fileEstimate);
    return estimateKB < availableKB;
}
