#pragma once

#include "database/core/legacy_math.h"
#include "geometry/curves/line_segment.h"
#include "geometry/foundation/xy_plane.h"

inline bool kxdbPointsEqual2d(const KxGePoint2d& a, const KxGePoint2d& b) {
    constexpr double kEqual = 1e-6;
    return std::abs(a.x - b.x) < kEqual && std::abs(a.y - b.y) < kEqual;
}

/// How far apart the boxes of two segments may lie and still touch.
inline constexpr double kSegmentBoxMargin = 1e-10;

/// Whether the boxes of the segments from a to b and from c to d touch.
inline bool kxdbSegmentBoxesMeet(const KxGePoint2d& a, const KxGePoint2d& b, const KxGePoint2d& c,
                                 const KxGePoint2d& d) {
    const auto meetAlong = [&](unsigned axis) {
        return std::min(a[axis], b[axis]) <= std::max(c[axis], d[axis]) + kSegmentBoxMargin &&
               std::min(c[axis], d[axis]) <= std::max(a[axis], b[axis]) + kSegmentBoxMargin;
    };
    return meetAlong(0) && meetAlong(1);
}

/// A segment without length crosses nothing.
inline bool kxdbSegmentsCross(const KxGePoint2d& a, const KxGePoint2d& b, const KxGePoint2d& c,
                              const KxGePoint2d& d, KxGePoint2d& crossing) {
    return kxdbSegmentBoxesMeet(a, b, c, d) && !kxdbPointsEqual2d(a, b) &&
           !kxdbPointsEqual2d(c, d) &&
           KxGeLineSeg2d(a, b).intersectWith(KxGeLineSeg2d(c, d), crossing);
}
