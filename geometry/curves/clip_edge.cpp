/*
 * Finds where a segment crosses the line of a clip edge, by linear interpolation between end
 * points on opposite sides, which keeps every divisor here from being zero.
 */
#include "geometry/curves/clip_edge.h"

void KxGeClipVerticalEdge2d::intersect(KxGePoint2d& crossing, const KxGePoint2d& a,
                                       const KxGePoint2d& b) const {
    crossing.x = bound();
    crossing.y = a.y + (b.y - a.y) * (bound() - a.x) / (b.x - a.x);
}

void KxGeClipHorizontalEdge2d::intersect(KxGePoint2d& crossing, const KxGePoint2d& a,
                                         const KxGePoint2d& b) const {
    crossing.x = a.x + (b.x - a.x) * (bound() - a.y) / (b.y - a.y);
    crossing.y = bound();
}

void KxGeClipHalfPlaneEdge2d::intersect(KxGePoint2d& crossing, const KxGePoint2d& a,
                                        const KxGePoint2d& b) const {
    // Heights 3 and -1 give 3 / 4; the normal's length cancels out.
    const double fraction = height(a) / (height(a) - height(b));
    crossing = a + (b - a) * fraction;
}
