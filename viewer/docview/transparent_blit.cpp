/*
 * Both public functions share one clipped copying loop, and differ in whether they pass it a
 * colour to skip.
 */
#include "viewer/docview/transparent_blit.h"

#include <algorithm>
#include <optional>

namespace {

bool blit(const canvas::Image& target, int x, int y, const QImage& picture,
          std::optional<canvas::Color> transparent) {
    if (picture.isNull()) return false;
    // One 32-bit word per pixel lets a scan line be read as an array of canvas::Color below.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    // A picture 10 wide at x = -3 on a target 5 wide gives columns 3 to 7, written to 0 to 4.
    // Wholly outside, the range is empty and the answer is still true.
    const int firstRow = std::max(0, -y);
    const int lastRow = std::min(pixels.height(), target.height() - y);
    const int firstColumn = std::max(0, -x);
    const int lastColumn = std::min(pixels.width(), target.width() - x);
    for (int row = firstRow; row < lastRow; ++row) {
        const auto* source = reinterpret_cast<const canvas::Color*>(pixels.constScanLine(row));
        canvas::Color* destination = target.row(y + row);
        for (int column = firstColumn; column < lastColumn; ++column) {
            // Both sides get full alpha, so the comparison depends on the colour alone.
            const canvas::Color color = source[column] | canvas::kOpaque;
            if (transparent && color == (*transparent | canvas::kOpaque)) continue;
            destination[x + column] = color;
        }
    }
    return true;
}

}  // namespace

bool QvDrawTransparent(const canvas::Image& target, int x, int y, const QImage& picture,
                       canvas::Color transparent) {
    return blit(target, x, y, picture, transparent);
}

bool QvDrawPicture(const canvas::Image& target, int x, int y, const QImage& picture) {
    return blit(target, x, y, picture, std::nullopt);
}
