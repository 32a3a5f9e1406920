/*
 * Hands shapes that arrive in device pixels on to a QPainter, which keeps them as vectors. The
 * drawing methods drop or trim what misses the clip where they can, then call applyClip and only
 * then paint, because the painter's clip is brought up to date nowhere else. The mix counts for
 * pixels alone: imageOf makes clear the colour that a mix would not show. The painter belongs to
 * the caller and has to stay active throughout.
 */
#include "platform/canvas/qt/painter_surface.h"

#include <QPainter>

#include "platform/canvas/qt/conversions.h"
#include "platform/canvas/qt/font_face.h"

namespace canvas {
namespace {

/// A line runs through the centres of the pixels that name its points.
constexpr double kPixelCentre = 0.5;

// And with white, like Or with black, leaves what lies beneath as it was, so that colour can be
// made clear instead. Other mixes leave no colour out.
std::optional<Color> colorLeftOutBy(Mix mix) {
    if (mix == Mix::And) return kWhite;
    if (mix == Mix::Or) return kBlack;
    return std::nullopt;
}

QImage imageOf(const PixelRows& pixels, const Rect& source, Mix mix) {
    const std::optional<Color> leftOut = colorLeftOutBy(mix);
    const bool hasClear = leftOut || pixels.leavesClearPixels;
    QImage image(source.width(), source.height(),
                 hasClear ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<Color*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int column = source.left + x;
            const int line = source.top + y;
            const Color color = pixels.colorAt(column, line);
            // Without a colour to leave out, the first comparison is false for any colour, and
            // only the pixels' own clear ones count.
            const bool isClear = color == leftOut || pixels.isClearAt(column, line);
            row[x] = isClear ? color & ~kOpaque : color;
        }
    }
    return image;
}

}  // namespace

PainterSurface::PainterSurface(QPainter& painter, SurfaceKind kind)
    : PainterSurface(painter, kind, {0, 0, painter.device()->width(), painter.device()->height()}) {
}

PainterSurface::PainterSurface(QPainter& painter, SurfaceKind kind, const Rect& bounds)
    : m_painter(painter), m_kind(kind), m_bounds(bounds) {}

int PainterSurface::resolution() const {
    return m_painter.device()->logicalDpiX();
}

void PainterSurface::strokeLines(std::span<const Point> points, bool isClosed) {
    if (!reachesClip(points, devicePenWidth())) return;
    applyClip();
    const QPen pen = toQt(state().pen, devicePenWidth());
    // Compared with the painter's own pen rather than a remembered one, so that a pen set by other
    // drawing is noticed.
    if (m_painter.pen() != pen) m_painter.setPen(pen);

    const QPolygonF line = toQt(points).translated(kPixelCentre, kPixelCentre);
    if (isClosed) {
        // drawPolygon would fill the inside with whatever brush the painter holds.
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPolygon(line);
    } else {
        m_painter.drawPolyline(line);
    }
}

void PainterSurface::fillFigures(std::span<const std::span<const Point>> figures,
                                 const Brush& brush, Mix, FillRule rule) {
    QPainterPath path;
    path.setFillRule(rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const std::span<const Point> figure : figures) {
        // A figure wholly to one side of the clip encloses no point within it, so leaving it out
        // changes nothing visible under either fill rule.
        if (!reachesClip(figure, 0)) continue;
        path.addPolygon(toQt(figure).translated(kPixelCentre, kPixelCentre));
        path.closeSubpath();
    }
    if (path.isEmpty()) return;
    applyClip();
    m_painter.fillPath(path, qtBrush(brush));
}

void PainterSurface::fillArea(const Rect& area, const Brush& brush, Mix) {
    const Rect visible = area.intersected(clipBox());
    if (visible.isEmpty()) return;
    applyClip();
    // No shift by half a pixel here: the area covers its pixels from edge to edge.
    m_painter.fillRect(toQt(visible), qtBrush(brush));
}

void PainterSurface::putPixels(const Rect& target, const PixelRows& pixels, const Rect& source,
                               Mix mix) {
    applyClip();
    m_painter.drawImage(toQt(target), imageOf(pixels, source, mix));
}

void PainterSurface::putText(const TextRun& run) {
    applyClip();
    paintText(m_painter, run, state());
}

void PainterSurface::applyClip() {
    // A new page forgets the painter's clip.
    if (m_appliedClip == clipBox() && m_painter.hasClipping()) return;
    m_appliedClip = clipBox();
    m_painter.setClipRect(toQt(clipBox()));
}

/// What lies wholly to one side of the clip would only make the file larger.
bool PainterSurface::reachesClip(std::span<const Point> points, int margin) const {
    const Rect clip = clipBox();
    if (points.empty() || clip.isEmpty()) return false;
    const auto [leftmost, rightmost] = std::ranges::minmax(points, {}, &Point::x);
    const auto [topmost, bottommost] = std::ranges::minmax(points, {}, &Point::y);
    // The right and bottom edges of the clip are exclusive. With a clip from 0 to 100 and a margin
    // of 1, points that end at x = -1 still reach it, and so do points that begin at 100, but not
    // at 101.
    return rightmost.x >= clip.left - margin && leftmost.x < clip.right + margin &&
           bottommost.y >= clip.top - margin && topmost.y < clip.bottom + margin;
}

QBrush PainterSurface::qtBrush(const Brush& brush) const {
    if (brush.style != BrushStyle::Pattern) return QColor(brush.color);
    // One tile holds the whole pattern, begun at pixel (0, 0), so that repeating it gives what
    // colorOf answers for pixels further on.
    const int size = int(brush.pattern.size());
    QImage tile(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) tile.setPixel(x, y, colorOf(brush, {x, y}) | kOpaque);
    }
    return tile;
}

}  // namespace canvas
