#include "rasterentity/include/load_image_oriented.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/filters/read_context.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "raster/image/page_source.h"
#include "rasterentity/imaging/break_hook_scope.h"

namespace {

constexpr int kLastOrientation = 7;
/// Orientations from this one exchange width and height.
constexpr int kFirstTurnedOrientation = 4;
/// Files above this many pixels may be broken by the user while they are read.
constexpr double kBreakablePixels = 1000000;
constexpr int kStripBytes = 8192;
constexpr int kStripWidthStep = 32;
constexpr int kStripRowStep = 8;
constexpr std::int32_t kAllBands = -1;
constexpr std::int32_t kReadDirectly = 0;

/// How many pixels of the type 8 KB hold.
int pixelsPer8KB(const LmPixTyp& type) {
    const int step = type.pixelStep();
    if (step == LmPixTypes::kPackedBits) return kStripBytes * (-LmPixTypes::kPackedBits);
    return kStripBytes / std::max(step, 1);
}

int roundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

/// Rows of one strip for a strip `width` pixels wide. At least one step of rows: a file wider
/// than 8 KB of pixels would otherwise get strips of no rows, and the reading would never end.
int stripRowsFor(int height, int perStrip, int width) {
    const int rows = roundUp(std::min(height, perStrip / std::max(width, 1)), kStripRowStep);
    return std::max(rows, kStripRowStep);
}

int stripRows(const LmFileDesc& file, int orientation) {
    const LmSize size = file.size();
    const int perStrip = pixelsPer8KB(file.pixelType());
    if (orientation < kFirstTurnedOrientation)
        return stripRowsFor(size.height, perStrip, roundUp(size.width, kStripWidthStep));
    const LmSize tile = lmRep != nullptr ? lmRep->defaultTileSize(file.pixelType()) : LmSize();
    const bool tileFits = tile.width >= 1 && tile.height >= 1 && tile.width <= size.width &&
                          tile.height <= size.height;
    if (tileFits) return tile.height;
    const int side = static_cast<int>(std::sqrt(static_cast<double>(perStrip)));
    const int width = roundUp(std::min(size.width, side), kStripWidthStep);
    return stripRowsFor(size.height, perStrip, width);
}

/// Where successive strips go in the result: along y for orientations 1 to 3, along x for the
/// others, forwards or from the far end backwards.
class StripPlacement {
public:
    StripPlacement(int orientation, const LmSize& resultSize, int stripRows)
        : m_alongX(orientation >= kFirstTurnedOrientation),
          m_backwards(orientation == 2 || orientation == 3 || orientation >= 6),
          m_step(stripRows) {
        const int extent = m_alongX ? resultSize.width : resultSize.height;
        m_position = m_backwards ? std::max(extent - stripRows, 0) : 0;
    }

    LmSize offset() const { return m_alongX ? LmSize(m_position, 0) : LmSize(0, m_position); }
    void advance() {
        m_position = m_backwards ? std::max(m_position - m_step, 0) : m_position + m_step;
    }

private:
    bool m_alongX;
    bool m_backwards;
    int m_step;
    int m_position = 0;
};

/// Copies the next rows of the file's reader into the top of the strip image.
void copyRows(Lmf& reader, LmImgRep& strip, int rows) {
    const LmSize wholeTile(0, 0);
    std::uint8_t* pixels = strip.lockTileForWrite(wholeTile, 1, 0);
    if (pixels == nullptr) return;
    const std::int64_t stripRowBytes =
        lmRowBytes(strip.pixTyp().bitsPerPixel(), strip.size().width);
    const std::int64_t rowBytes = std::min<std::int64_t>(stripRowBytes, reader.bytesPerRow());
    for (int row = 0; row < rows; ++row) {
        const void* source = reader.getNextRow();
        if (source != nullptr) std::memcpy(pixels + row * stripRowBytes, source, rowBytes);
    }
    strip.unlockTile(wholeTile);
}

/// A strip of the file's rows and the rectangle of the result that its turned rows fill.
struct PlacedStrip {
    int firstRow;
    int lastRow;
    LmRect target;
};

/// The result keeps, over the strips that hold them, the failure of rows that the file could not
/// give, which read as zeros.
void markFailedStrips(const LmFileDesc& file, const std::vector<PlacedStrip>& strips,
                      LmImgRep& result) {
    const LmPageSource* page = file.pageReader();
    if (page == nullptr || page->firstFailedRow() > page->lastFailedRow()) return;
    for (const PlacedStrip& strip : strips) {
        if (strip.lastRow < page->firstFailedRow() || strip.firstRow > page->lastFailedRow())
            continue;
        result.markFailedRead(strip.target);
    }
}

/// Hands the read image out unless the user broke the reading or it came out invalid.
Ozra::ErrorStatus finishReading(BreakHookScope& hook, std::unique_ptr<LmImg> result,
                                LmImg*& image) {
    const bool broken = hook.restoreAndAskBreak();
    if (!broken && result->isValid()) {
        image = result.release();
        return Ozra::eOk;
    }
    return broken ? Ozra::eUserBreak : Ozra::eInvalidInput;
}

Ozra::ErrorStatus loadUpright(LmFileDesc& file, BreakHookScope& hook, LmImg*& image) {
    auto result = std::make_unique<LmImg>(lmImgRepConstructor7(file, kReadDirectly, lmSizeAny));
    return finishReading(hook, std::move(result), image);
}

Ozra::ErrorStatus loadTurned(LmFileDesc& file, int orientation, BreakHookScope& hook,
                             LmImg*& image) {
    const LmSize fileSize = file.size();
    const bool turned = orientation >= kFirstTurnedOrientation;
    const LmSize resultSize = turned ? LmSize(fileSize.height, fileSize.width) : fileSize;
    const int rows = stripRows(file, orientation);
    const LmSize stripSize(fileSize.width, std::min(rows, fileSize.height));

    auto result = std::make_unique<LmImg>(
        lmImgRepConstructor2(resultSize, file.pixelType(), file.colorSpace(), lmSizeAny));
    const LmImg strip(
        lmImgRepConstructor6(nullptr, stripSize, file.pixelType(), file.colorSpace()));
    if (!result->isValid() || !strip.isValid()) return Ozra::eOutOfMemory;
    const std::unique_ptr<Lmf> reader(file.makeFilter(fileSize));
    if (!reader) return Ozra::eFileAccessErr;

    StripPlacement placement(orientation, resultSize, rows);
    std::vector<PlacedStrip> placed;
    for (int remaining = fileSize.height; remaining > 0;) {
        const int count = std::min(remaining, rows);
        copyRows(*reader, *strip.rep(), count);
        const std::unique_ptr<Lmf> turnedRows(strip->newReader(
            LmSize(fileSize.width, count), lmOffsetOrigin, orientation, kAllBands));
        if (!turnedRows) return Ozra::eOutOfMemory;
        const LmSize offset = placement.offset();
        (*result)->write(turnedRows.get(), offset, kAllBands, nullptr, 0, lmPixelNull);
        const LmSize turnedSize = turnedRows->size();
        const int firstRow = fileSize.height - remaining;
        placed.push_back({firstRow, firstRow + count - 1,
                          LmRect{offset.x(), offset.y(), offset.x() + turnedSize.width - 1,
                                 offset.y() + turnedSize.height - 1}});
        placement.advance();
        remaining -= count;
    }
    markFailedStrips(file, placed, *result->rep());
    return finishReading(hook, std::move(result), image);
}

}  // namespace

int storedImageOrientation(const LmFileDesc& file) {
    LmTagValue answer;
    if (file.getTag(kOrientationTag, answer) == 0) return 0;
    if (answer.integer < 0 || answer.integer > kLastOrientation) return 0;
    return answer.integer;
}

Ozra::ErrorStatus LoadImageOriented(LmFileDesc& file, LmImg*& image) {
    image = nullptr;
    if (file.isOpen() == 0) return Ozra::eInvalidInput;
    const LmSize size = file.size();
    const double pixels = static_cast<double>(size.width) * size.height;
    BreakHookScope hook(pixels > kBreakablePixels);
    const int orientation = storedImageOrientation(file);
    if (orientation == 0) return loadUpright(file, hook, image);
    return loadTurned(file, orientation, hook, image);
}
