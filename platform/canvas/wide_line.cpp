/*
 * Cuts a line of joined segments down to its runs within an area, each with its distance along the
 * line. segmentsOf lays the segments out in walking order with their start distances, and
 * partsWithin joins the seen pieces of neighbouring segments into one run until the line leaves
 * the area. That order matters, since only the latest run is ever extended.
 */
#include "platform/canvas/wide_line.h"

#include <algorithm>
#include <cmath>

namespace canvas {
namespace {

/// A segment of the line, and how far along the line it begins.
struct Segment {
    PointF from;
    PointF to;
    double start;
};

PointF along(const Segment& segment, double t) {
    return {segment.from.x + t * (segment.to.x - segment.from.x),
            segment.from.y + t * (segment.to.y - segment.from.y)};
}

double lengthOf(PointF from, PointF to) {
    return std::hypot(to.x - from.x, to.y - from.y);
}

/// The segments in order, a closed line's starting at its first point outside `area`.
std::vector<Segment> segmentsOf(std::span<const Point> points, bool isClosed, const Rect& area) {
    // Points (0,0), (30,0), (30,40) give starts 0, 30, 70. A closing segment begins at the last
    // point, so its own length is not needed here.
    std::vector<double> starts{0};
    for (std::size_t i = 1; i < points.size(); ++i) {
        starts.push_back(starts.back() +
                         lengthOf({double(points[i - 1].x), double(points[i - 1].y)},
                                  {double(points[i].x), double(points[i].y)}));
    }
    const auto isOutside = [&](Point point) {
        return point.x < area.left || point.x > area.right || point.y < area.top ||
               point.y > area.bottom;
    };
    const std::size_t count = points.size();
    // With no point outside, find_if gives the end, and the remainder turns count into 0.
    const std::size_t first =
        isClosed ? std::size_t(std::ranges::find_if(points, isOutside) - points.begin()) % count
                 : 0;
    const std::size_t segmentCount = isClosed ? count : count - 1;

    std::vector<Segment> segments;
    for (std::size_t step = 0; step < segmentCount; ++step) {
        const std::size_t i = (first + step) % count;
        const Point from = points[i];
        const Point to = points[(i + 1) % count];
        segments.push_back(
            {{double(from.x), double(from.y)}, {double(to.x), double(to.y)}, starts[i]});
    }
    return segments;
}

}  // namespace

std::vector<LinePart> partsWithin(std::span<const Point> points, bool isClosed, const Rect& area) {
    std::vector<LinePart> parts;
    if (points.size() < 2) return parts;
    // True while the last segment was seen right up to its end, so that the next may extend its
    // run.
    bool continues = false;
    for (const Segment& segment : segmentsOf(points, isClosed, area)) {
        const std::optional<SegmentPart> seen = partWithin(segment.from, segment.to, area);
        if (!seen) {
            continues = false;
            continue;
        }
        // An entry above 0 means the line came in partway along this segment, so a new run begins
        // there: start 30, entry 0.25 and length 40 give 40.
        if (!continues || seen->entry > 0) {
            const double length = lengthOf(segment.from, segment.to);
            parts.push_back({{along(segment, seen->entry)}, segment.start + seen->entry * length});
        }
        parts.back().points.push_back(along(segment, seen->exit));
        continues = seen->exit == 1;
    }
    return parts;
}

}  // namespace canvas
