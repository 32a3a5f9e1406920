/*
 * Sets up, turns, mirrors and recolours bitmaps in memory. Turning and mirroring build a new
 * QImage and hand it to replacePixels, which keeps the size fields in step and drops the reduced
 * copies that painting caches. A refused call leaves the bitmap as it was.
 */
#include <QTransform>
#include <algorithm>

#include "viewer/imaging/imaging.h"

using namespace imaging;

namespace {

constexpr int kQuarterTurn = 90;
constexpr int kHalfTurn = 180;

int replacePixels(Bitmap& bitmap, QImage pixels) {
    // Tested before anything is assigned, so a failure keeps the old pixels. A bitmap without
    // pixels ends here too, since a null image turns into a null image.
    if (pixels.isNull()) return kNoMemory;
    bitmap.width = pixels.width();
    bitmap.height = pixels.height();
    bitmap.pixels = std::move(pixels);
    bitmap.reductions.clear();
    return kSuccess;
}

/// Qt turns a bitonal image slowly, and may change its depth.
QImage turned(const QImage& pixels, int angle) {
    const QTransform turn = QTransform().rotate(angle);
    if (pixels.depth() > 1) return pixels.transformed(turn);
    // One byte a pixel keeps the indices and the colour table, from which packed makes single bits
    // again.
    return pixels.convertToFormat(QImage::Format_Indexed8).transformed(turn);
}

/// Packs an image of the indices 0 and 1.
QImage packed(const QImage& indices) {
    QImage bits(indices.size(), QImage::Format_Mono);
    if (bits.isNull()) return bits;
    bits.setColorTable(indices.colorTable());
    bits.fill(0);
    for (int y = 0; y < bits.height(); ++y) {
        const uchar* from = indices.constScanLine(y);
        uchar* to = bits.scanLine(y);
        // The leftmost pixel takes the highest bit: x = 10 goes to byte 1, bit 7 - 2 = 5. The OR
        // relies on the fill with 0 above.
        for (int x = 0; x < bits.width(); ++x) to[x / 8] |= (from[x] & 1) << (7 - x % 8);
    }
    return bits;
}

bool hasColors(const Bitmap* bitmap, int first, int count) {
    // Subtracting avoids an overflow of first + count. Of 256 colours, first = 250 allows a count
    // of 6 but not 7.
    return bitmap && first >= 0 && count >= 0 && count <= bitmap->pixels.colorCount() - first;
}

}  // namespace

int L_InitBitmap(Bitmap* bitmap, int width, int height, int bitsPerPixel) {
    if (!bitmap) return kBadArgument;
    *bitmap = {};
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = bitsPerPixel;
    return kSuccess;
}

int L_FreeBitmap(Bitmap* bitmap) {
    return L_InitBitmap(bitmap, 0, 0, 0);
}

int L_CreatePaintPalette(const Bitmap* bitmap, Palette* palette) {
    if (!bitmap || !palette) return kBadArgument;
    *palette = bitmap->pixels.colorTable();
    return kSuccess;
}

int L_RotateBitmap(Bitmap* bitmap, int angle, int flags) {
    if (!bitmap || angle % kQuarterTurn != 0) return kBadArgument;
    // True for 90 and 270, and for -90 as well, since the remainder is then -90 and not 0.
    const bool swapsSides = angle % kHalfTurn != 0;
    if (swapsSides && !(flags & kRotateResize)) return kBadArgument;

    QImage pixels = turned(bitmap->pixels, angle);
    if (bitmap->bitsPerPixel == 1) pixels = packed(pixels);
    const int status = replacePixels(*bitmap, std::move(pixels));
    // The resolutions go with their sides: 200 by 100 dots an inch becomes 100 by 200 after a
    // quarter turn.
    if (status == kSuccess && swapsSides) std::swap(bitmap->xResolution, bitmap->yResolution);
    return status;
}

int L_ReverseBitmap(Bitmap* bitmap) {
    return bitmap ? replacePixels(*bitmap, bitmap->pixels.mirrored(true, false)) : kBadArgument;
}

int L_FlipBitmap(Bitmap* bitmap) {
    return bitmap ? replacePixels(*bitmap, bitmap->pixels.mirrored(false, true)) : kBadArgument;
}

int L_GetBitmapColors(const Bitmap* bitmap, int first, int count, QRgb* colors) {
    if (!hasColors(bitmap, first, count) || !colors) return kBadArgument;
    for (int i = 0; i < count; ++i) colors[i] = bitmap->pixels.color(first + i);
    return kSuccess;
}

int L_PutBitmapColors(Bitmap* bitmap, int first, int count, const QRgb* colors) {
    if (!hasColors(bitmap, first, count) || !colors) return kBadArgument;
    for (int i = 0; i < count; ++i) bitmap->pixels.setColor(first + i, colors[i]);
    // The reduced copies hold finished colours, not indices, so they would still show the old
    // palette.
    bitmap->reductions.clear();
    return kSuccess;
}
