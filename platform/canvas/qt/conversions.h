#pragma once

// Between the canvas's types and Qt's.

#include <QImage>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QTransform>
#include <span>

#include "platform/canvas/draw_state.h"
#include "platform/canvas/image.h"

namespace canvas {

/// How far a mitre may reach beyond its corner, in pen widths; farther, it is bevelled.
inline constexpr double kMiterLimit = 10;

QRect toQt(const Rect& area);
Rect fromQt(const QRect& area);
QTransform toQt(const Transform& t);
QPolygonF toQt(std::span<const Point> points);
QPen toQt(const Pen& pen, int deviceWidth);

/// The very pixels of `image`, kept alive for as long as the answer lives.
QImage sharedQImage(const Image& image);

/// A copy of the pixels, laid over `background` where they are transparent.
Image fromQt(const QImage& image, Color background = kWhite);

}  // namespace canvas
