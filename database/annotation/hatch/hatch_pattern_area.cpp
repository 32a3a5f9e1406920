/*
 * Turns closed outlines into shell faces by how deeply each is nested in the others. Sides are
 * first sorted into a grid and compared for crossings, then the outlines, ordered by area, are
 * compared for doubles. What passes gets a parent, the smallest larger outline around it, and the
 * length of the chain of parents tells face from hole. The order matters: the nesting test decides
 * by a single point, which is enough only once crossing sides have been refused.
 */
#include "database/annotation/hatch/hatch_pattern_area.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

/// Points closer than this to an outline lie on it, and decide nothing.
constexpr double kOnOutline = 1e-9;

struct Box {
    KxGePoint2d min;
    KxGePoint2d max;

    void add(const KxGePoint2d& point) {
        min.set(std::min(min.x, point.x), std::min(min.y, point.y));
        max.set(std::max(max.x, point.x), std::max(max.y, point.y));
    }
    bool holds(const Box& inner) const {
        return inner.min.x >= min.x && inner.min.y >= min.y && inner.max.x <= max.x &&
               inner.max.y <= max.y;
    }
};

struct Outline {
    // Borrowed from the caller's array, which must stay in place while the shapes are in use.
    const KxGePoint2dArray* points = nullptr;
    Box box;
    double area = 0;
};

// Sums the cross products of successive points, the modulo closing the outline, and halves the
// total. A rectangle of 2 by 1 at the origin gives 0 + 2 + 2 + 0 = 4, so area 2. The outline needs
// at least one point.
Outline outlineOf(const KxGePoint2dArray& points) {
    Outline outline{&points, {points.first(), points.first()}, 0};
    double twice = 0;
    for (int i = 0; i < points.length(); ++i) {
        const KxGePoint2d& a = points[i];
        const KxGePoint2d& b = points[(i + 1) % points.length()];
        twice += a.x * b.y - a.y * b.x;
        outline.box.add(a);
    }
    outline.area = std::abs(twice) / 2;
    return outline;
}

/// -1 inside, 1 outside, 0 on the outline: by the crossings of a ray towards +x.
int placeOf(const KxGePoint2d& point, const KxGePoint2dArray& outline) {
    bool isInside = false;
    for (int i = 0; i < outline.length(); ++i) {
        const KxGePoint2d& a = outline[i];
        const KxGePoint2d& b = outline[(i + 1) % outline.length()];
        const double side = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        const bool isBetween = std::min(a.x, b.x) <= point.x && point.x <= std::max(a.x, b.x) &&
                               std::min(a.y, b.y) <= point.y && point.y <= std::max(a.y, b.y);
        // The cross product is the distance from the line times the side's length, so the
        // tolerance grows with the length; the added 1 keeps it above zero for tiny sides. A side
        // 9 long allows 1e-8 here, about 1.1e-9 of distance.
        if (isBetween && std::abs(side) <= kOnOutline * (a.distanceTo(b) + 1)) return 0;
        // A corner level with the point counts as below it, so a ray through a corner between two
        // rising sides meets just one: at height 1, the side from 0 to 1 is skipped and the side
        // from 1 to 2 counts. Level sides are skipped too, so the division below never has a zero
        // divisor.
        if ((a.y > point.y) == (b.y > point.y)) continue;
        const double crossing = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (crossing > point.x) isInside = !isInside;
    }
    return isInside ? -1 : 1;
}

/// The first point of the inner outline that lies off the outer one decides.
bool holds(const Outline& outer, const Outline& inner) {
    if (!outer.box.holds(inner.box)) return false;
    for (const KxGePoint2d& point : *inner.points) {
        const int place = placeOf(point, *outer.points);
        if (place != 0) return place < 0;
    }
    return false;
}

// Crossing sides ---------------------------------------------------------------------------------

struct Side {
    KxGePoint2d from;
    KxGePoint2d to;
};

// Positive when c lies left of the line from a to b, negative on its right, zero on it.
double turn(const KxGePoint2d& a, const KxGePoint2d& b, const KxGePoint2d& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Whether the two sides cross where neither ends: touching, meeting at a corner and running
/// along one another do not change which side of the lines is inside.
bool crosses(const Side& one, const Side& other) {
    const double a = turn(one.from, one.to, other.from);
    const double b = turn(one.from, one.to, other.to);
    const double c = turn(other.from, other.to, one.from);
    const double d = turn(other.from, other.to, one.to);
    // The diagonals (0,0)-(2,2) and (0,2)-(2,0) give 4, -4, -4 and 4, and so cross. An end on the
    // other line gives a zero, which fails the strict tests.
    return ((a > 0 && b < 0) || (a < 0 && b > 0)) && ((c > 0 && d < 0) || (c < 0 && d > 0));
}

/// The sides, sorted into the cells of a grid of about as many cells as sides, so that only the
/// sides that share a cell are compared.
class SideGrid {
public:
    explicit SideGrid(const std::vector<KxGePoint2dArray>& outlines) {
        for (const KxGePoint2dArray& outline : outlines) {
            for (int i = 0; i < outline.length(); ++i)
                m_sides.push_back({outline[i], outline[(i + 1) % outline.length()]});
        }
        if (m_sides.empty()) return;
        m_box = {m_sides.front().from, m_sides.front().from};
        // Starting points suffice, because in a closed outline each side's end is the start of the
        // next.
        for (const Side& side : m_sides) m_box.add(side.from);
        m_columns = std::max(1, int(std::sqrt(double(m_sides.size()))));
        m_cells.resize(size_t(m_columns) * size_t(m_columns));
        for (size_t index = 0; index < m_sides.size(); ++index) file(index);
    }

    bool hasCrossing() const {
        for (const std::vector<size_t>& cell : m_cells) {
            for (size_t i = 0; i < cell.size(); ++i) {
                for (size_t j = i + 1; j < cell.size(); ++j) {
                    // Crossing sides share at least the cell of their crossing point; a pair that
                    // shares several cells is merely tested again.
                    if (crosses(m_sides[cell[i]], m_sides[cell[j]])) return true;
                }
            }
        }
        return false;
    }

private:
    int cellOf(double value, double min, double max) const {
        // A box without extent in this direction puts its sides in cell 0 instead of dividing by
        // zero.
        if (!(max > min)) return 0;
        const double place = (value - min) / (max - min) * m_columns;
        // With 7 columns the largest value computes to 7 and is clamped to the last cell, 6.
        return std::clamp(int(place), 0, m_columns - 1);
    }

    void file(size_t index) {
        const Side& side = m_sides[index];
        const int left = cellOf(std::min(side.from.x, side.to.x), m_box.min.x, m_box.max.x);
        const int right = cellOf(std::max(side.from.x, side.to.x), m_box.min.x, m_box.max.x);
        const int bottom = cellOf(std::min(side.from.y, side.to.y), m_box.min.y, m_box.max.y);
        const int top = cellOf(std::max(side.from.y, side.to.y), m_box.min.y, m_box.max.y);
        for (int row = bottom; row <= top; ++row) {
            for (int column = left; column <= right; ++column)
                m_cells[size_t(row) * size_t(m_columns) + size_t(column)].push_back(index);
        }
    }

    std::vector<Side> m_sides;
    Box m_box;
    int m_columns = 1;
    std::vector<std::vector<size_t>> m_cells;
};

/// Whether every point of one outline lies on the other: the two cancel, and no nesting tells.
bool liesOn(const Outline& one, const Outline& other) {
    return std::ranges::all_of(
        *one.points, [&](const KxGePoint2d& point) { return placeOf(point, *other.points) == 0; });
}

/// Whether two outlines of one area lie on one another.
bool hasDoubledOutline(const std::vector<Outline>& shapes, const std::vector<int>& byArea) {
    constexpr double kSameArea = 1e-9;
    for (size_t place = 1; place < byArea.size(); ++place) {
        const Outline& one = shapes[byArea[place - 1]];
        const Outline& other = shapes[byArea[place]];
        // Relative above an area of 1, absolute below: areas near 1000 may differ by 1e-6.
        const double scale = std::max(one.area, 1.0);
        if (std::abs(one.area - other.area) > kSameArea * scale) continue;
        // A shape can have its corners on another's sides without the reverse, so both directions
        // are asked.
        if (liesOn(one, other) && liesOn(other, one)) return true;
    }
    return false;
}

std::vector<int> largestFirst(const std::vector<Outline>& shapes) {
    std::vector<int> byArea(shapes.size());
    std::iota(byArea.begin(), byArea.end(), 0);
    std::ranges::stable_sort(byArea, [&](int a, int b) { return shapes[a].area > shapes[b].area; });
    return byArea;
}

/// For each outline, the smallest one that holds it, or -1.
std::vector<int> parentsOf(const std::vector<Outline>& shapes, const std::vector<int>& byArea) {
    std::vector<int> parents(shapes.size(), -1);
    for (size_t place = 1; place < byArea.size(); ++place) {
        const Outline& inner = shapes[byArea[place]];
        // The nearest larger outline that holds this one is the smallest that does.
        for (size_t larger = place; larger-- > 0;) {
            const Outline& outer = shapes[byArea[larger]];
            // The strictly greater area also keeps parents from forming a loop, so the walk that
            // counts depths ends.
            if (outer.area > inner.area && holds(outer, inner)) {
                parents[byArea[place]] = byArea[larger];
                break;
            }
        }
    }
    return parents;
}

void appendFace(const KxGePoint2dArray& outline, bool isHole, KxGePoint2dArray& vertices,
                KxGeIntArray& faces) {
    // Indexes count from what `vertices` already holds: a three-point hole after a four-point
    // outline is written as -3, 4, 5, 6.
    const int first = vertices.length();
    vertices.append(outline);
    faces.append(isHole ? -outline.length() : outline.length());
    for (int k = 0; k < outline.length(); ++k) faces.append(first + k);
}

}  // namespace

bool kxdbHatchEvenOddFaces(const std::vector<KxGePoint2dArray>& outlines,
                           KxGePoint2dArray& vertices, KxGeIntArray& faces) {
    if (SideGrid(outlines).hasCrossing()) return false;
    std::vector<Outline> shapes;
    shapes.reserve(outlines.size());
    for (const KxGePoint2dArray& points : outlines) shapes.push_back(outlineOf(points));
    const std::vector<int> byArea = largestFirst(shapes);
    if (hasDoubledOutline(shapes, byArea)) return false;
    const std::vector<int> parents = parentsOf(shapes, byArea);

    std::vector<int> depths(shapes.size(), -1);
    const auto depthOf = [&](int index) {
        int depth = 0;
        for (int up = parents[index]; up >= 0; up = parents[up]) ++depth;
        return depth;
    };
    for (size_t i = 0; i < shapes.size(); ++i) depths[i] = depthOf(int(i));

    for (size_t face = 0; face < shapes.size(); ++face) {
        // Outlines at odd depth are written as holes of their parent. Of three nested squares, the
        // outer takes the middle one as its hole, and the inner one, at depth 2, starts a face of
        // its own.
        if (depths[face] % 2 != 0) continue;
        appendFace(outlines[face], false, vertices, faces);
        for (size_t hole = 0; hole < shapes.size(); ++hole) {
            if (parents[hole] == int(face)) appendFace(outlines[hole], true, vertices, faces);
        }
    }
    return true;
}
