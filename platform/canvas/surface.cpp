/*
 * Carries out the drawing calls common to all surfaces and reduces them to a few hooks, such as
 * strokeLines, fillFigures, fillArea, putPixels and putText. Callers give logical coordinates; the
 * state's transform turns them into device pixels just before a hook is called. Drawing that a
 * holder has put off comes out first, so that things appear in the order in which they were asked
 * for. Text is laid out once by layOut, which drawing, paths and extents share.
 */
#include "platform/canvas/surface.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/canvas/qt/font_face.h"

namespace canvas {
namespace {

constexpr double kRadiansPerTenthDegree = std::numbers::pi / 1800;

std::array<Point, 4> cornersOf(const Rect& area) {
    return {{{area.left, area.top},
             {area.right, area.top},
             {area.right, area.bottom},
             {area.left, area.bottom}}};
}

/// The rectangle through the centres of the outermost pixels.
Rect outermostPixels(const Rect& area) {
    return {area.left, area.top, area.right - 1, area.bottom - 1};
}

Figure ellipseIn(const Rect& area) {
    constexpr double kMinSteps = 4;
    constexpr double kMaxSteps = 512;
    constexpr int kQuadrants = 4;
    const double radiusX = (double(area.right) - area.left) / 2;
    const double radiusY = (double(area.bottom) - area.top) / 2;
    // The steps grow with the square root of the larger radius: a radius of 50 gives 14 for each
    // quadrant, 56 in all, and a radius of 1 is raised to 4, or 16 in all. A multiple of four puts
    // a point at each of the four extremes.
    const double perQuadrant = 2 * std::sqrt(std::max(radiusX, radiusY));
    const int steps = kQuadrants * int(std::clamp(perQuadrant, kMinSteps, kMaxSteps));

    Figure figure;
    for (int step = 0; step < steps; ++step) {
        const double angle = 2 * std::numbers::pi * step / steps;
        figure.push_back(nearestPoint({area.left + radiusX * (1 + std::cos(angle)),
                                       area.top + radiusY * (1 + std::sin(angle))}));
    }
    return figure;
}

// The shift moves the text left from its anchor. A centred width of 15 gives -7, since the half is
// rounded down to a whole pixel.
double shiftFor(HorizontalAlign align, double width) {
    if (align == HorizontalAlign::Left) return 0;
    return align == HorizontalAlign::Center ? -std::floor(width / 2) : -width;
}

double shiftFor(VerticalAlign align, const Font& font) {
    if (align == VerticalAlign::Baseline) return 0;
    // The run is laid out on its baseline, and y grows downwards: Top moves the baseline down by
    // the ascent, the remaining case up by the descent.
    return align == VerticalAlign::Top ? font.metrics().ascent : -font.metrics().descent;
}

}  // namespace

std::span<const int> dashesOf(PenStyle style, bool isThin) {
    struct Dashes {
        std::vector<int> thin;
        std::vector<int> wide;
    };
    // Indexed by the number of the style, so the rows must keep the order of PenStyle. The table
    // is static because callers get a view into it.
    static const Dashes kByStyle[] = {
        {},
        {{18, 6}, {3, 1}},
        {{3, 3}, {1, 1}},
        {{9, 6, 3, 6}, {3, 1, 1, 1}},
        {{9, 3, 3, 3, 3, 3}, {3, 1, 1, 1, 1, 1}},
    };
    if (std::size_t(style) >= std::size(kByStyle)) return {};
    return isThin ? kByStyle[int(style)].thin : kByStyle[int(style)].wide;
}

Surface::~Surface() {
    // The derived class is already destroyed here and its hooks can no longer be called, so the
    // holder is told that the surface is gone instead of being asked to draw.
    if (m_pending) std::exchange(m_pending, nullptr)->surfaceGone(*this);
}

Surface& Surface::operator=(const Surface& other) {
    // Comes out before the state is replaced. Only the state is copied; the other surface's
    // pending holder stays with it.
    drawPending();
    m_state = other.m_state;
    return *this;
}

void Surface::setPending(PendingDrawing& holder) {
    // Another holder's drawing comes out first to keep the order, while the same holder may go on
    // gathering.
    if (m_pending != &holder) drawPending();
    m_pending = &holder;
}

void Surface::drawAndForgetPending() const {
    // Forgotten first, so that the holder's own drawing does not come back here.
    std::exchange(m_pending, nullptr)->drawPending();
}

Image Surface::pixelsIn(const Rect&) const {
    return {};
}

void Surface::lineTo(Point point) {
    drawPending();
    const Point ends[] = {m_state.position, point};
    stroke(ends, false);
    // Kept in logical coordinates, and moved even when the pen draws nothing.
    m_state.position = point;
}

void Surface::polyline(std::span<const Point> points) {
    drawPending();
    stroke(points, false);
}

void Surface::polylines(std::span<const Point> points, std::span<const std::uint32_t> counts) {
    drawPending();
    if (m_state.pen.style == PenStyle::None) return;
    strokePolylines(mapped(points), counts);
}

void Surface::strokePolylines(std::span<const Point> points,
                              std::span<const std::uint32_t> counts) {
    for (const std::uint32_t count : counts) {
        // Counts of 3 and 2 split five points into the first three and the last two. A count
        // beyond the points that remain ends the drawing; a count below two draws nothing but
        // still uses up its points.
        if (count > points.size()) return;
        if (count >= 2) strokeLines(points.first(count), false);
        points = points.subspan(count);
    }
}

void Surface::strokePath(const Path& path) {
    drawPending();
    for (const Figure& figure : path) stroke(figure, true);
}

void Surface::polygon(std::span<const Point> points) {
    drawPending();
    if (m_state.brush.style != BrushStyle::None) {
        // The view may lie in the buffer that stroke fills anew below, so the filling has to be
        // done with it by then.
        const std::span<const Point> figures[] = {mapped(points)};
        fillFigures(figures, m_state.brush, m_state.mix, m_state.fillRule);
    }
    stroke(points, true);
}

void Surface::rectangle(const Rect& area) {
    drawPending();
    const Rect whole = area.normalized();
    if (whole.isEmpty()) return;
    if (m_state.pen.style == PenStyle::None) {
        fillRect(whole, m_state.brush, m_state.mix);
        return;
    }
    const Rect outline = outermostPixels(whole);
    // An area from (0, 0) to (10, 5) has its outline through (0, 0) and (9, 4), and the fill takes
    // columns 1 to 8 and rows 1 to 3. An area of 2 by 2 has no inside and gets the outline alone.
    const Rect inside{outline.left + 1, outline.top + 1, outline.right, outline.bottom};
    if (!inside.isEmpty()) fillRect(inside, m_state.brush, m_state.mix);
    stroke(cornersOf(outline), true);
}

void Surface::ellipse(const Rect& area) {
    drawPending();
    if (!area.normalized().isEmpty()) polygon(ellipseIn(outermostPixels(area.normalized())));
}

void Surface::fillPath(const Path& path) {
    drawPending();
    if (m_state.brush.style == BrushStyle::None) return;
    // Mapped in a copy, since all figures are needed at once and the buffer behind mapped() holds
    // only one list of points.
    Path device = path;
    for (Figure& figure : device) {
        for (Point& point : figure) point = toDevice(point);
    }
    const std::vector<std::span<const Point>> figures(device.begin(), device.end());
    fillFigures(figures, m_state.brush, m_state.mix, m_state.fillRule);
}

void Surface::fillRect(const Rect& area, const Brush& brush, Mix mix) {
    drawPending();
    if (brush.style == BrushStyle::None) return;
    // Without rotation or shear the area stays an upright rectangle. Otherwise its four corners
    // are filled as a figure.
    if (m_state.transform.m12 == 0 && m_state.transform.m21 == 0) {
        fillArea(mapped(area), brush, mix);
        return;
    }
    const std::array corners = cornersOf(area);
    const std::span<const Point> figures[] = {mapped(corners)};
    fillFigures(figures, brush, mix, FillRule::Alternate);
}

void Surface::setPixel(Point point, Color color) {
    drawPending();
    const Point pixel = toDevice(point);
    // One device pixel, whatever the scale of the transform.
    fillArea({pixel.x, pixel.y, pixel.x + 1, pixel.y + 1}, {color}, m_state.mix);
}

void Surface::setPixels(std::span<const Point> points, Color color) {
    drawPending();
    fillPixels(mapped(points), color, m_state.mix);
}

void Surface::fillPixels(std::span<const Point> pixels, Color color, Mix mix) {
    const Brush brush{color};
    for (const Point pixel : pixels)
        fillArea({pixel.x, pixel.y, pixel.x + 1, pixel.y + 1}, brush, mix);
}

void Surface::drawPixels(const Rect& target, const PixelRows& pixels, const Rect& source, Mix mix) {
    drawPending();
    const Rect device = mapped(target);
    const Rect present = source.intersected(pixels.bounds());
    // An empty source leaves here too, before its width and height are divided by.
    if (!pixels.topRow || device.isEmpty() || present.isEmpty()) return;

    // The part of the source that the pixels lack is left out of the target, too.
    const double scaleX = double(device.width()) / (double(source.right) - source.left);
    const double scaleY = double(device.height()) / (double(source.bottom) - source.top);
    const Transform place{
        scaleX, 0, 0, scaleY, device.left - source.left * scaleX, device.top - source.top * scaleY};
    // If a source from 0 to 50 goes to a target from 0 to 100 but the pixels end at 40, the scale
    // stays 2 and only 0 to 80 is covered.
    const Point topLeft = place.map(Point{present.left, present.top});
    const Point bottomRight = place.map(Point{present.right, present.bottom});
    const Rect covered{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (!covered.intersected(clipBox()).isEmpty()) putPixels(covered, pixels, present, mix);
}

void Surface::drawPixels(Point topLeft, const PixelRows& pixels, Mix mix) {
    drawPending();
    // Added as doubles, because the sum of two ints could overflow.
    const Point end =
        nearestPoint({double(topLeft.x) + pixels.width, double(topLeft.y) + pixels.height});
    drawPixels({topLeft.x, topLeft.y, end.x, end.y}, pixels, pixels.bounds(), mix);
}

void Surface::text(Point anchor, std::u16string_view text, std::span<const int> advances) {
    drawPending();
    if (text.empty() || clipBox().isEmpty()) return;
    TextRun run = layOut(anchor, text, advances);
    run.placement = run.placement.then(m_state.transform);
    putText(run);
}

Path Surface::textPath(Point anchor, std::u16string_view text,
                       std::span<const int> advances) const {
    const TextRun run = layOut(anchor, text, advances);
    Path path;
    for (const QPolygonF& polygon : outlinesOf(run, m_state.font).toSubpathPolygons()) {
        Figure& figure = path.emplace_back();
        for (const QPointF& point : polygon) {
            // The state's transform is left out, unlike in text(): the path stays in logical
            // coordinates, and fillPath or strokePath maps it later.
            figure.push_back(nearestPoint(run.placement.map(PointF{point.x(), point.y()})));
        }
    }
    return path;
}

std::vector<int> Surface::textExtents(std::u16string_view text) const {
    std::vector<int> extents;
    const TextRun run = layOut({}, text, {});
    // The first offset is the 0 before the text, so each extent is the width up to and including
    // its character.
    for (std::size_t i = 1; i < run.offsets.size(); ++i) {
        extents.push_back(nearestPoint({run.offsets[i], 0}).x);
    }
    return extents;
}

int Surface::devicePenWidth() const {
    // A width of zero or less means one device pixel at any scale.
    if (m_state.pen.width <= 0) return 1;
    // The square root of the determinant evens out unequal scales: 2 across and 8 down give 4, so
    // a width of 3 becomes 12.
    const double scale = std::sqrt(std::abs(m_state.transform.determinant()));
    return std::max(1, nearestPoint({m_state.pen.width * scale, 0}).x);
}

Color Surface::colorOf(const Brush& brush, Point pixel) const {
    if (brush.style != BrushStyle::Pattern) return brush.color;
    constexpr unsigned kLeftmostBit = 0x80;
    const std::size_t size = brush.pattern.size();
    // The highest bit is the leftmost pixel, and the pattern repeats both ways. With eight rows,
    // pixel (9, 2) tests the bit 0x40 of row 2. A set bit takes the background colour, a clear one
    // the text colour.
    const bool isSet = brush.pattern[pixel.y % size] & (kLeftmostBit >> (pixel.x % size));
    return isSet ? m_state.backgroundColor : m_state.textColor;
}

// Answers the caller's own points under an identity transform and otherwise a view of the shared
// buffer, which holds only until the next call.
std::span<const Point> Surface::mapped(std::span<const Point> points) {
    if (m_state.transform.isIdentity()) return points;
    m_mapped.clear();
    for (const Point point : points) m_mapped.push_back(toDevice(point));
    return m_mapped;
}

Rect Surface::mapped(const Rect& area) const {
    const Point first = toDevice({area.left, area.top});
    const Point second = toDevice({area.right, area.bottom});
    // A mirroring transform swaps the corners, hence the normalizing.
    return Rect{first.x, first.y, second.x, second.y}.normalized();
}

void Surface::stroke(std::span<const Point> points, bool isClosed) {
    if (m_state.pen.style == PenStyle::None || points.size() < 2) return;
    strokeLines(mapped(points), isClosed);
}

TextRun Surface::layOut(Point anchor, std::u16string_view text,
                        std::span<const int> advances) const {
    // The font is measured only if the caller gives fewer advances than there are characters.
    // Those given are used first, and the font's own fill in the rest.
    const std::vector<int> ownAdvances =
        advances.size() < text.size() ? m_state.font.advances(text) : std::vector<int>();
    TextRun run{text, {0}, {}};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int advance = i < advances.size() ? advances[i] : ownAdvances[i];
        // There is one offset more than characters: advances of 5 and 6 with an extra of 1 give 0,
        // 6 and 13.
        run.offsets.push_back(run.offsets.back() + advance + m_state.characterExtra);
    }

    const Transform align{.dx = shiftFor(m_state.horizontalAlign, run.offsets.back()),
                          .dy = shiftFor(m_state.verticalAlign, m_state.font)};
    const double angle = m_state.font.request().escapement * kRadiansPerTenthDegree;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    // Alignment comes before the turn, so that it shifts along the text's own line and not the
    // surface's axes. An escapement of 900 is a quarter turn about the anchor.
    run.placement = align.then({cosine, -sine, sine, cosine, double(anchor.x), double(anchor.y)});
    return run;
}

}  // namespace canvas
