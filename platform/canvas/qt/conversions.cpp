/*
 * Carries rectangles, transforms, polygons, pens and pixels between the canvas's types and Qt's;
 * pixels come back from Qt by painting into a QImage that shares the new image's memory.
 */
#include "platform/canvas/qt/conversions.h"

#include <QPainter>

#include "platform/canvas/surface.h"

namespace canvas {

QRect toQt(const Rect& area) {
    return {area.left, area.top, area.width(), area.height()};
}

Rect fromQt(const QRect& area) {
    // The right and bottom edges lie just outside the area, unlike QRect's own right() and
    // bottom(): x 2 and width 3 give right 5, not 4.
    return {area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
}

QTransform toQt(const Transform& t) {
    return {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy};
}

QPolygonF toQt(std::span<const Point> points) {
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const Point point : points) polygon.append(QPointF(point.x, point.y));
    return polygon;
}

QPen toQt(const Pen& pen, int deviceWidth) {
    constexpr Qt::PenCapStyle kCaps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    constexpr Qt::PenJoinStyle kJoins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::SvgMiterJoin};
    QPen result(QColor(pen.color), deviceWidth, Qt::SolidLine, kCaps[int(pen.cap)],
                kJoins[int(pen.join)]);
    result.setMiterLimit(kMiterLimit);

    const std::span<const int> dashes = dashesOf(pen.style, deviceWidth <= 1);
    if (!dashes.empty()) {
        result.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
        // Square and round caps would lengthen the dashes and eat into the gaps, so a dashed pen
        // loses the cap it asked for.
        result.setCapStyle(Qt::FlatCap);
    }
    return result;
}

QImage sharedQImage(const Image& image) {
    if (image.isEmpty()) return {};
    const auto release = [](void* owner) { delete static_cast<Image*>(owner); };
    // QImage borrows these pixels, so an Image on the heap goes with it as their owner, deleted by
    // `release` when Qt lets the pixels go.
    return QImage(reinterpret_cast<uchar*>(image.row(0)), image.width(), image.height(),
                  QImage::Format_RGB32, release, new Image(image));
}

Image fromQt(const QImage& image, Color background) {
    Image result(image.width(), image.height(), background);
    if (result.isEmpty()) return result;
    QImage pixels = sharedQImage(result);
    QPainter(&pixels).drawImage(pixels.rect(), image);
    return result;
}

}  // namespace canvas
