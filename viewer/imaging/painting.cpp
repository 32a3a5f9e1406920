// Paints only the part of a bitmap that shows, from a copy that is not much finer than the surface.

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/canvas/qt/conversions.h"
#include "viewer/imaging/imaging.h"

using namespace imaging;

namespace {

/// Even. A bitonal scan takes 32 times its memory in true colour, so it is converted in strips.
constexpr int kStripHeight = 256;
constexpr QImage::Format kPaintFormat = QImage::Format_ARGB32_Premultiplied;

// Sizes round up, so a width of 5 gives 3 and a side never reaches 0. Each strip starts at a
// multiple of the even strip height, so top / 2 is exact and the halved strips meet without a gap.
QImage halved(const QImage& image) {
    QImage half((image.width() + 1) / 2, (image.height() + 1) / 2, kPaintFormat);
    if (half.isNull()) return half;
    QPainter painter(&half);
    // The new image's memory is not initialised; this mode overwrites it, where blending would mix
    // it into transparent pixels.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int top = 0; top < image.height(); top += kStripHeight) {
        const int height = std::min(kStripHeight, image.height() - top);
        const QImage strip = image.copy(0, top, image.width(), height).convertedTo(kPaintFormat);
        const QSize size(half.width(), (height + 1) / 2);
        painter.drawImage(0, top / 2,
                          strip.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    painter.end();
    return half;
}

/// The smallest copy that has at least the target's pixels.
QImage copyFor(Bitmap& bitmap, const QSizeF& target) {
    QImage image = bitmap.pixels;
    // At least one pixel a side, or the loop below would not end for an empty target.
    const QSizeF least = target.expandedTo({1, 1});
    for (std::size_t level = 0;; ++level) {
        // Stops when one more halving would fall below the target. For 900 by 700, an image of
        // 4000 by 3000 goes to 2000 by 1500, then 1000 by 750, and stays there because 1000 <
        // 1800.
        if (image.width() < 2 * least.width() || image.height() < 2 * least.height()) return image;
        if (level == bitmap.reductions.size()) bitmap.reductions.push_back(halved(image));
        // A copy that could not be made stays in the list as a null image, so later calls also
        // settle for the finer one until the reductions are cleared.
        if (bitmap.reductions[level].isNull()) return image;
        image = bitmap.reductions[level];
    }
}

// Carries `area` from the coordinates of `from` to those of `to`. `from` must have a width and a
// height, as both are divisors.
QRectF rescaled(const QRectF& area, const QRectF& from, const QRectF& to) {
    const double xScale = to.width() / from.width();
    const double yScale = to.height() / from.height();
    return {to.x() + (area.x() - from.x()) * xScale, to.y() + (area.y() - from.y()) * yScale,
            area.width() * xScale, area.height() * yScale};
}

void put(canvas::Surface& surface, const QRectF& target, const QImage& pixels) {
    const canvas::Image opaque = canvas::fromQt(pixels);
    // Rounds the two corners, not a corner and a size, so that areas sharing an edge also share it
    // on the surface.
    const canvas::Point first = canvas::nearestPoint({target.left(), target.top()});
    const canvas::Point last = canvas::nearestPoint({target.right(), target.bottom()});
    surface.drawPixels({first.x, first.y, last.x, last.y}, opaque.rows(), opaque.bounds());
}

}  // namespace

int L_PaintDC(canvas::Surface* surface, Bitmap* bitmap, const QRectF* target) {
    if (!surface || !bitmap || !target || bitmap->pixels.isNull()) return kBadArgument;
    const canvas::Transform& transform = surface->state().transform;
    // The clip box is in device coordinates; the inverse brings it into those of `target`.
    const QRectF clip = canvas::toQt(transform.inverse()).mapRect(canvas::toQt(surface->clipBox()));
    const QRectF shown = *target & clip;
    if (shown.isEmpty() || !std::isfinite(target->width() + target->height())) return kSuccess;

    const QSizeF deviceSize = canvas::toQt(transform).mapRect(*target).size();
    const QImage image = copyFor(*bitmap, deviceSize);
    const QRect source = rescaled(shown, *target, image.rect()).toAlignedRect() & image.rect();
    if (source.isEmpty()) return kSuccess;
    // `source` was widened to whole pixels, so its place is worked out anew. With 100 pixels over
    // 0 to 1000, a shown part from 255 to 404 takes pixels 25 to 41 and covers 250 to 410; drawn
    // into the shown part, they would be shifted and squeezed.
    const QRectF covered = rescaled(source, image.rect(), *target);

    // Enlarged pixels stay sharp, and a printer does its own scaling.
    QImage part = image.copy(source);
    const QSize size = canvas::toQt(transform).mapRect(covered).size().toSize();
    // A size that rounds to 0 is left out, since scaling to it would give a null image.
    const bool isReduced = size.width() < part.width() && !size.isEmpty();
    if (isReduced && surface->kind() != canvas::SurfaceKind::Printer) {
        part = part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    put(*surface, covered, part);
    return kSuccess;
}
