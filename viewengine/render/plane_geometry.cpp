/*
 * Intersects, unites and projects rectangles, and cuts segments to a rectangle one axis after the
 * other. The functions at the end offer the same templates to callers that work with pointers.
 */
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

template <class Rect>
int intersect(const Rect& a, const Rect& b, Rect* out) {
    // Touching edges count: spans 0 to 2 and 2 to 5 share a part of no width. On 0, `out` is left
    // untouched.
    if (a.x0 > b.x1 || a.x1 < b.x0 || a.y0 > b.y1 || a.y1 < b.y0) return 0;
    if (out) *out = commonPart(a, b);
    return 1;
}

/// Cuts off what lies outside `low` to `high` along one axis.
bool clipAlong(Vec2& from, Vec2& to, double Vec2::*axis, double low, double high) {
    if (std::max(from.*axis, to.*axis) < low || std::min(from.*axis, to.*axis) > high) return false;

    // Taken before any cut, so both ends are measured along the original line. With x limited to 0
    // to 5, (0, 0) to (10, 20) ends at (5, 10).
    const Vec2 start = from;
    const Vec2 span = to - from;
    for (Vec2* end : {&from, &to}) {
        const double edge = std::min(std::max(end->*axis, low), high);
        if (edge == end->*axis) continue;
        *end = start + span * ((edge - start.*axis) / span.*axis);
        // Set exactly, since rounding could leave the end just outside.
        end->*axis = edge;
    }
    return isFinite(from) && isFinite(to);
}

}  // namespace

Rect2 tarvos::projected(const Box3& box, const Mat4& matrix) {
    // Starts from a real corner; an empty rectangle would draw the origin in.
    const Vec2 first = xyOf(box.min * matrix);
    Rect2 result = rectOf(first, first);
    for (const double x : {box.min.x, box.max.x}) {
        for (const double y : {box.min.y, box.max.y}) {
            for (const double z : {box.min.z, box.max.z}) {
                const Vec2 corner = xyOf(Vec3{x, y, z} * matrix);
                result = united(result, rectOf(corner, corner));
            }
        }
    }
    return result;
}

bool tarvos::clipSegment(Vec2& from, Vec2& to, const Rect2& rect) {
    if (contains(rect, from) && contains(rect, to)) return true;
    // The y pass works on what x left over. After false the ends may already have been moved.
    return clipAlong(from, to, &Vec2::x, rect.x0, rect.x1) &&
           clipAlong(from, to, &Vec2::y, rect.y0, rect.y1);
}

void drect_set(Rect2* out, double x0, double y0, double x1, double y1) {
    *out = rectOf({x0, y0}, {x1, y1});
}

int drect_intersect(const Rect2* a, const Rect2* b, Rect2* out) {
    return intersect(*a, *b, out);
}

int srect_intersect(ShortRect* out, const ShortRect* a, const ShortRect* b) {
    return intersect(*a, *b, out);
}

void drect_union(Rect2* out, const Rect2* a, const Rect2* b) {
    *out = united(*a, *b);
}

void lrect_union(LongRect* out, const LongRect* a, const LongRect* b) {
    *out = united(*a, *b);
}
