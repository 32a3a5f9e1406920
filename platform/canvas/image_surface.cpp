#include "platform/canvas/image_surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "platform/canvas/qt/conversions.h"
#include "platform/canvas/qt/font_face.h"
#include "platform/canvas/thin_line.h"
#include "platform/canvas/wide_line.h"

namespace canvas {
namespace {

/// How far beyond the clip a wide line is kept at the most, in pixels.
constexpr double kFarthestReach = 1 << 28;

/// How many segments of a batch wait at the most before they are walked, so that they stay in the
/// cache beside the rows that they light.
constexpr std::size_t kMostWaitingLines = 16384;
/// Lines are put in order by the group of 2^kRowGroupShift rows in which they start.
constexpr int kRowGroupShift = 4;

template <class Visit>
void forEachSegment(std::span<const Point> points, bool isClosed, Visit visit) {
    for (std::size_t i = 1; i < points.size(); ++i) visit(points[i - 1], points[i]);
    if (isClosed) visit(points.back(), points.front());
}

/// The last segment of the polylines of a batch in one colour that copies, given one after another.
/// A segment from the same pixel to the same pixel lights the same pixels again, in the same
/// colour, and changes none: where many lines lie closer together than a pixel, as a drawing seen
/// whole has them, one after another is often the one before again. Inside one polyline a segment
/// is the one before again only where neither has a length, and neither lights a pixel: so only a
/// polyline's first segment is looked at, against the last of the polyline before.
class LastSegment {
public:
    /// The polyline, of two points or more, without its first point where its first segment is
    /// the last segment. Its own last segment is the last from now on.
    std::span<const Point> unrepeated(std::span<const Point> polyline) {
        const bool repeats = m_isKept && polyline[0] == m_from && polyline[1] == m_to;
        m_from = polyline[polyline.size() - 2];
        m_to = polyline.back();
        m_isKept = true;
        return repeats ? polyline.subspan(1) : polyline;
    }

private:
    Point m_from;
    Point m_to;
    bool m_isKept = false;
};

/// The group of rows of `clip` in which a segment starts, the top row of a segment that starts
/// above it counted as the clip's.
std::size_t rowGroupOf(Point from, Point to, const Rect& clip) {
    const int top = std::clamp(std::min(from.y, to.y), clip.top, clip.bottom - 1);
    return std::size_t(top - clip.top) >> kRowGroupShift;
}

bool isInDash(std::span<const int> dashes, std::int64_t distance) {
    if (dashes.empty()) return true;
    distance %= std::accumulate(dashes.begin(), dashes.end(), 0);
    std::size_t i = 0;
    while (distance >= dashes[i]) distance -= dashes[i++];
    return i % 2 == 0;
}

/// The source pixels, along one axis, that fall on each pixel of a stretched picture.
class Stretch {
public:
    Stretch(int targetStart, int targetSize, int sourceStart, int sourceSize)
        : m_targetStart(targetStart),
          m_targetSize(targetSize),
          m_sourceStart(sourceStart),
          m_sourceSize(sourceSize) {}

    int first(int target) const {
        return int(m_sourceStart + (target - m_targetStart) * m_sourceSize / m_targetSize);
    }
    int end(int target) const { return std::max(first(target) + 1, first(target + 1)); }

private:
    std::int64_t m_targetStart;
    std::int64_t m_targetSize;
    std::int64_t m_sourceStart;
    std::int64_t m_sourceSize;
};

Color mixedWithAll(Mix mix, const PixelRows& pixels, const Rect& area, Color there) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!pixels.isClearAt(x, y)) there = mixed(mix, pixels.colorAt(x, y), there);
        }
    }
    return there;
}

/// Whether a row of `bytes` at `target` shares a byte with one at `source`.
bool overlap(const Color* target, const std::uint8_t* source, std::size_t bytes) {
    const auto targetStart = reinterpret_cast<std::uintptr_t>(target);
    const auto sourceStart = reinterpret_cast<std::uintptr_t>(source);
    return sourceStart < targetStart + bytes && targetStart < sourceStart + bytes;
}

/// Sets `count` pixels from `first` to one colour, four at a time: one pixel at a time, a span
/// waits on a store for every pixel.
void fillRow(Color* first, int count, Color color) {
    constexpr int kPixelsPerBlock = 4;
    using Block = Color __attribute__((vector_size(kPixelsPerBlock * sizeof(Color))));
    const Block block = {color, color, color, color};
    int x = 0;
    for (; x + kPixelsPerBlock <= count; x += kPixelsPerBlock) {
        std::memcpy(first + x, &block, sizeof block);
    }
    for (; x < count; ++x) first[x] = color;
}

/// Copies a row of pixels and makes each opaque, in one pass: four pixels at a time, as one
/// block, and the rest one by one. A row that overlaps its source is moved first.
void copyRow(Color* target, const std::uint8_t* source, int count) {
    const std::size_t bytes = std::size_t(count) * sizeof(Color);
    if (overlap(target, source, bytes)) {
        std::memmove(target, source, bytes);
        for (int x = 0; x < count; ++x) target[x] |= kOpaque;
        return;
    }
    constexpr int kPixelsPerBlock = 4;
    using Block = Color __attribute__((vector_size(kPixelsPerBlock * sizeof(Color))));
    const Block allOpaque = {kOpaque, kOpaque, kOpaque, kOpaque};
    int x = 0;
    for (; x + kPixelsPerBlock <= count; x += kPixelsPerBlock) {
        Block block;
        std::memcpy(&block, source + std::size_t(x) * sizeof(Color), sizeof block);
        block |= allOpaque;
        std::memcpy(target + x, &block, sizeof block);
    }
    for (; x < count; ++x) {
        Color color;
        std::memcpy(&color, source + std::size_t(x) * sizeof(Color), sizeof(Color));
        target[x] = color | kOpaque;
    }
}

/// Copies the pixels of a row that are not clear, and leaves the others as they are.
void copyRowLeavingClear(Color* target, const std::uint8_t* source, int count) {
    for (int x = 0; x < count; ++x) {
        Color color;
        std::memcpy(&color, source + std::size_t(x) * sizeof(Color), sizeof(Color));
        if ((color & kOpaque) != 0) target[x] = color | kOpaque;
    }
}

/// Adds the outline of a wide line to the figures to be scanned.
void addStroke(PolygonScanner& scanner, const QPainterPath& line, const QPen& pen) {
    const QPainterPathStroker stroker(pen);
    for (const QPolygonF& polygon : stroker.createStroke(line).toSubpathPolygons()) {
        std::vector<PointF> figure;
        for (const QPointF& point : polygon) figure.push_back({point.x(), point.y()});
        scanner.addFigure(figure);
    }
}

}  // namespace

bool areLongLines(std::span<const Point> points, std::span<const std::uint32_t> counts,
                  const Rect& clip) {
    std::int64_t rows = 0;
    std::int64_t looked = 0;
    for (const std::uint32_t count : counts.first(std::min(counts.size(), kPolylinesLookedAt))) {
        if (count > points.size()) break;
        if (count >= 2) {
            const std::int64_t crossed = std::abs(std::int64_t(points[1].y) - points[0].y);
            rows += std::min<std::int64_t>(crossed, clip.height());
            ++looked;
        }
        points = points.subspan(count);
    }
    return looked > 0 && rows >= kRowsOfLongLines * looked;
}

ImageSurface::ImageSurface(Image image, SurfaceKind kind, int resolution)
    : m_image(std::move(image)), m_kind(kind), m_resolution(resolution) {}

ImageSurface::ImageSurface(const ImageSurface& other)
    : Surface(other),
      m_image(other.m_image),
      m_kind(other.m_kind),
      m_resolution(other.m_resolution),
      m_scanner(other.m_scanner),
      m_textPainter(other.m_textPainter) {}

ImageSurface& ImageSurface::operator=(const ImageSurface& other) {
    if (this == &other) return *this;
    tellWatcher();
    Surface::operator=(other);
    m_image = other.m_image;
    m_kind = other.m_kind;
    m_resolution = other.m_resolution;
    m_scanner = other.m_scanner;
    m_textPainter = other.m_textPainter;
    return *this;
}

void ImageSurface::strokeLines(std::span<const Point> points, bool isClosed) {
    tellWatcher();
    if (devicePenWidth() > 1) {
        strokeWide(points, isClosed);
    } else if (state().pen.style == PenStyle::Solid && state().mix == Mix::Copy) {
        strokeThinSolid(points, isClosed);
    } else {
        strokeThinStyled(points, isClosed);
    }
}

void ImageSurface::strokePolylines(std::span<const Point> points,
                                   std::span<const std::uint32_t> counts) {
    const bool isThinSolid =
        devicePenWidth() <= 1 && state().pen.style == PenStyle::Solid && state().mix == Mix::Copy;
    if (!isThinSolid) {
        Surface::strokePolylines(points, counts);
        return;
    }
    const Rect clip = clipBox();
    const Color color = state().pen.color | kOpaque;
    if (!clip.isEmpty() && areLongLines(points, counts, clip)) {
        strokePolylinesByRow(points, counts, clip, color);
        return;
    }
    // Short lines are walked as they come, without a look for the segment before: in a picture
    // of text, whose strokes seldom repeat, the look costs more than the repeats that it spares.
    for (const std::uint32_t count : counts) {
        if (count > points.size()) return;
        if (count >= 2) {
            // As each polyline's own stroke would, only where one is drawn.
            tellWatcher();
            forEachSegment(points.first(count), false, [&](Point from, Point to) {
                walkLine(m_image, clip, from, to,
                         [color](Color& pixel, std::int64_t) { pixel = color; });
            });
        }
        points = points.subspan(count);
    }
}

// The lines of one batch light their pixels in one colour that copies: whatever their order, each
// pixel receives the same writes and ends in the same colour. Put in the order of the rows in which
// they start, the lines that are walked one after another store into rows near one another.
void ImageSurface::strokePolylinesByRow(std::span<const Point> points,
                                        std::span<const std::uint32_t> counts, const Rect& clip,
                                        Color color) {
    m_waitingLines.clear();
    LastSegment last;
    for (const std::uint32_t count : counts) {
        if (count > points.size()) break;
        if (count >= 2) {
            // As each polyline's own stroke would, only where one is drawn.
            tellWatcher();
            forEachSegment(last.unrepeated(points.first(count)), false, [&](Point from, Point to) {
                m_waitingLines.push_back({from, to});
                if (m_waitingLines.size() == kMostWaitingLines) {
                    strokeWaitingLinesByRow(clip, color);
                }
            });
        }
        points = points.subspan(count);
    }
    strokeWaitingLinesByRow(clip, color);
}

void ImageSurface::strokeWaitingLinesByRow(const Rect& clip, Color color) {
    // A count of the lines of each group of rows, where each group begins, and the lines there.
    const std::size_t groupCount = rowGroupOf({0, clip.bottom - 1}, {0, clip.bottom - 1}, clip) + 1;
    m_rowGroupStarts.assign(groupCount + 1, 0);
    for (const WaitingLine& line : m_waitingLines) {
        ++m_rowGroupStarts[rowGroupOf(line.from, line.to, clip) + 1];
    }
    std::partial_sum(m_rowGroupStarts.begin(), m_rowGroupStarts.end(), m_rowGroupStarts.begin());
    m_linesByRow.resize(m_waitingLines.size());
    for (const WaitingLine& line : m_waitingLines) {
        m_linesByRow[m_rowGroupStarts[rowGroupOf(line.from, line.to, clip)]++] = line;
    }
    for (const WaitingLine& line : m_linesByRow) {
        walkLine(m_image, clip, line.from, line.to,
                 [color](Color& pixel, std::int64_t) { pixel = color; });
    }
    m_waitingLines.clear();
}

void ImageSurface::strokeThinSolid(std::span<const Point> points, bool isClosed) {
    const Rect clip = clipBox();
    const Color color = state().pen.color | kOpaque;
    forEachSegment(points, isClosed, [&](Point from, Point to) {
        walkLine(m_image, clip, from, to, [color](Color& pixel, std::int64_t) { pixel = color; });
    });
}

void ImageSurface::strokeThinStyled(std::span<const Point> points, bool isClosed) {
    const Rect clip = clipBox();
    const DrawState& style = state();
    const std::span<const int> dashes = dashesOf(style.pen.style, true);
    std::int64_t distance = 0;
    forEachSegment(points, isClosed, [&](Point from, Point to) {
        walkLine(m_image, clip, from, to, [&](Color& pixel, std::int64_t step) {
            if (isInDash(dashes, distance + step)) {
                pixel = mixed(style.mix, style.pen.color, pixel);
            } else if (style.isBackgroundOpaque) {
                pixel = mixed(style.mix, style.backgroundColor, pixel);
            }
        });
        distance += stepsBetween(from, to);
    });
}

void ImageSurface::strokeWide(std::span<const Point> points, bool isClosed) {
    const int width = devicePenWidth();
    const QPen pen = toQt(state().pen, width);
    const Rect clip = clipBox();
    // What lies farther from the clip than a mitre reaches cannot be seen, and a long dashed line
    // would have billions of dashes there.
    const int reach = int(std::min(std::ceil(width * (kMiterLimit / 2 + 1)), kFarthestReach));
    const Rect near{clip.left - reach, clip.top - reach, clip.right + reach, clip.bottom + reach};
    const auto isNear = [&](Point point) {
        return point.x >= near.left && point.x <= near.right && point.y >= near.top &&
               point.y <= near.bottom;
    };
    if (std::ranges::all_of(points, isNear)) {
        QPainterPath line;
        line.addPolygon(toQt(points));
        if (isClosed) line.closeSubpath();
        addStroke(m_scanner, line, pen);
    } else {
        for (const LinePart& part : partsWithin(points, isClosed, near)) {
            QPolygonF polygon;
            for (const PointF point : part.points) polygon.append({point.x, point.y});
            QPainterPath line;
            line.addPolygon(polygon);
            QPen partPen = pen;
            partPen.setDashOffset(part.start / width);
            addStroke(m_scanner, line, partPen);
        }
    }
    fillScanned({state().pen.color}, state().mix, FillRule::Winding);
}

void ImageSurface::fillFigures(std::span<const std::span<const Point>> figures, const Brush& brush,
                               Mix mix, FillRule rule) {
    tellWatcher();
    for (const std::span<const Point> figure : figures) m_scanner.addFigure(figure);
    fillScanned(brush, mix, rule);
}

void ImageSurface::fillScanned(const Brush& brush, Mix mix, FillRule rule) {
    const auto fill = [&](int y, std::span<const PolygonScanner::Span> spans) {
        fillSpans(y, spans, brush, mix);
    };
    m_scanner.scan(clipBox(), rule, std::ref(fill));
}

void ImageSurface::fillArea(const Rect& area, const Brush& brush, Mix mix) {
    tellWatcher();
    const Rect visible = area.intersected(clipBox());
    if (visible.isEmpty()) return;
    for (int y = visible.top; y < visible.bottom; ++y) {
        fillSpan(y, visible.left, visible.right, brush, mix);
    }
}

void ImageSurface::fillPixels(std::span<const Point> pixels, Color color, Mix mix) {
    if (pixels.empty()) return;
    tellWatcher();
    const Rect clip = clipBox();
    const Brush brush{color};
    for (const Point pixel : pixels) {
        const Rect visible = Rect{pixel.x, pixel.y, pixel.x + 1, pixel.y + 1}.intersected(clip);
        if (visible.isEmpty()) continue;
        fillSpan(visible.top, visible.left, visible.right, brush, mix);
    }
}

void ImageSurface::fillSpans(int y, std::span<const PolygonScanner::Span> spans, const Brush& brush,
                             Mix mix) {
    if (brush.style == BrushStyle::Solid && mix == Mix::Copy) {
        Color* row = m_image.row(y);
        for (const PolygonScanner::Span& span : spans) {
            fillRow(row + span.left, span.right - span.left, brush.color | kOpaque);
        }
        return;
    }
    for (const PolygonScanner::Span& span : spans) fillSpan(y, span.left, span.right, brush, mix);
}

void ImageSurface::fillSpan(int y, int left, int right, const Brush& brush, Mix mix) {
    Color* row = m_image.row(y);
    if (brush.style == BrushStyle::Solid && mix == Mix::Copy) {
        fillRow(row + left, right - left, brush.color | kOpaque);
        return;
    }
    for (int x = left; x < right; ++x) row[x] = mixed(mix, colorOf(brush, {x, y}), row[x]);
}

void ImageSurface::putPixels(const Rect& target, const PixelRows& pixels, const Rect& source,
                             Mix mix) {
    tellWatcher();
    const Rect visible = target.intersected(clipBox());
    const Stretch columns(target.left, target.width(), source.left, source.width());
    const Stretch rows(target.top, target.height(), source.top, source.height());
    const bool isPlainCopy = mix == Mix::Copy && target.width() == source.width() &&
                             pixels.bitsPerPixel == PixelRows().bitsPerPixel;
    const bool mixesAll = mix == Mix::And || mix == Mix::Or;

    for (int y = visible.top; y < visible.bottom; ++y) {
        Color* row = m_image.row(y);
        if (isPlainCopy) {
            const std::uint8_t* from = pixels.topRow + rows.first(y) * pixels.rowStep;
            from += columns.first(visible.left) * sizeof(Color);
            if (pixels.leavesClearPixels) {
                copyRowLeavingClear(row + visible.left, from, visible.width());
            } else {
                copyRow(row + visible.left, from, visible.width());
            }
            continue;
        }
        for (int x = visible.left; x < visible.right; ++x) {
            const Rect under{columns.first(x), rows.first(y), columns.end(x), rows.end(y)};
            if (mixesAll) {
                row[x] = mixedWithAll(mix, pixels, under, row[x]);
            } else if (!pixels.isClearAt(under.left, under.top)) {
                row[x] = mixed(mix, pixels.colorAt(under.left, under.top), row[x]);
            }
        }
    }
}

void ImageSurface::putText(const TextRun& run) {
    tellWatcher();
    paintText(m_textPainter.on(m_image, clipBox()), run, state());
}

}  // namespace canvas
