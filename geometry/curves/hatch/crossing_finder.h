#pragma once

#include <limits>

#include "geometry/curves/curve_impl.h"

/// Parallel lines: line k holds the points whose value is k.
struct KxGeLineFamily {
    KxGePoint3d origin;
    KxGeVector3d direction;
    /// In which the lines follow each other; their right side.
    KxGeVector3d offsetDirection;
    double space = 1;

    double slopeOf(const KxGeVector3d& tangent) const {
        return tangent.dotProduct(offsetDirection) / space;
    }
    double valueOf(const KxGePoint3d& point) const { return slopeOf(point - origin); }
    double positionOf(const KxGePoint3d& point) const {
        return (point - origin).dotProduct(direction);
    }
};

/// The lines from `low` to `high`, both included.
struct KxGeLineBand {
    int low = std::numeric_limits<int>::min();
    int high = std::numeric_limits<int>::max();

    bool holds(double line) const { return line >= low && line <= high; }
};

struct KxGeHatchCrossing {
    int line;
    double position;
    KxGe::KxGeXConfig config;
    int curveIndex;
};

/// Appends the places where the lines of the band meet a curve, in no order. A curve whose line
/// numbers would not fit an int has none. The crossings of a band are those that the whole family
/// has on the band's lines, in the same order.
void kxgeFindHatchCrossings(const KxGeLineFamily& lines, const KxGeImpCurve3d& curve,
                            int curveIndex, KxGeList<KxGeHatchCrossing>& crossings,
                            const KxGeLineBand& band = {});

/// How many crossings a curve has on each of the lines that it may cross.
struct KxGeLineSpan {
    KxGeLineBand lines;
    double crossingsPerLine = 0;
};

/// The lines on which a curve may have crossings, none missed, with how many it has on each; an
/// empty list for a curve that has none. A curve that is not a segment or an arc spans the lines
/// of the pieces that it is cut into, which are found without their crossings.
KxGeList<KxGeLineSpan> kxgeHatchLineSpans(const KxGeLineFamily& lines, const KxGeImpCurve3d& curve);
