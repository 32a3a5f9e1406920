// The tile sizes of images: the defaults of each pixel type, and the size that a request resolves
// to.

#include <algorithm>

#include "raster/image/image.h"
#include "raster/image/instance.h"

namespace {

/// Whole tiles of this many pixels or more are cut into the default tiles when sizes are adjusted.
constexpr std::int64_t kLargestWholeTile = 307200;
/// Tiles longer than this many times their width (or the reverse) are adjusted as well.
constexpr std::int32_t kLongestTileRatio = 4;

const LmSize kBuiltInTileSize[kLmPixTypCount] = {
    {0, 0}, {512, 512}, {128, 128}, {128, 128}, {128, 128}};

std::int32_t clampTo(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::max(low, std::min(value, high));
}

}  // namespace

// Tile sizes

LmSize lmResolveTileSize(const LmSize& size, const LmPixTyp& type, const LmSize& tileSize,
                         bool adjust) {
    const std::int32_t width = std::max(size.width, 1);
    const std::int32_t height = std::max(size.height, 1);
    const std::int32_t index = type.isValid() ? type.index() : LmPixTyp::Invalid;
    LmSize tile = tileSize;
    if (tile == lmSizeAny) tile = lmImgDefaultTileSize(type);
    if (tile.width == 0) {
        if (tile.height == -1) {
            const LmInstance* instance = lmInstance();
            const std::int64_t budget = instance ? instance->byteBudget[index] : 0;
            const std::int64_t rowBytes = lmRowBytes(type.bitsPerPixel(), width);
            tile = {width, static_cast<std::int32_t>(rowBytes > 0 ? budget / rowBytes : 0)};
        } else if (tile.height == 0) {
            tile = {width, height};
        } else {
            tile.width = width;
        }
    }
    if (tile.height == 0) tile.height = 1;
    // Sizes that the rules leave below one pixel (a negative request, a type without bits) are one
    // pixel, so that every image has tiles.
    tile.width = clampTo(tile.width, 1, width);
    tile.height = clampTo(tile.height, 1, height);
    if (adjust) {
        const bool wholeAndLarge =
            tile == LmSize(width, height) && std::int64_t{width} * height >= kLargestWholeTile;
        const bool tooTall = tile.height / tile.width > kLongestTileRatio;
        const bool tooWide = tile.width / tile.height > kLongestTileRatio;
        if (wholeAndLarge || tooTall || tooWide) {
            tile = kBuiltInTileSize[index];
            tile.width = clampTo(tile.width, 1, width);
            tile.height = clampTo(tile.height, 1, height);
        }
    }
    return tile;
}

const LmSize& lmImgDefaultTileSize(const LmPixTyp& type) {
    return lmRep->defaultTileSize(type);
}

std::int32_t lmImgSetDefaultTileSize(const LmPixTyp& type, const LmSize& tileSize,
                                     std::int32_t byteBudget) {
    return lmRep->setDefaultTileSize(type, tileSize, byteBudget);
}
