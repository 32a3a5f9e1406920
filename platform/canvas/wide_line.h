#pragma once

// Wide lines cut down to the part of them that can be seen.

#include <span>
#include <vector>

#include "platform/canvas/geometry.h"

namespace canvas {

/// An open run of a line, and how far along the whole line it begins.
struct LinePart {
    std::vector<PointF> points;
    double start = 0;
};

/// The runs of the line through `points` that pass through `area`, whose right and bottom edges
/// count in. A closed line is opened at one of its points outside `area`, so that its ends lie
/// outside too; the distances still count from its first point.
std::vector<LinePart> partsWithin(std::span<const Point> points, bool isClosed, const Rect& area);

}  // namespace canvas
