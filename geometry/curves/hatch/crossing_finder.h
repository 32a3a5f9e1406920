#pragma once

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

struct KxGeHatchCrossing {
    int line;
    double position;
    KxGe::KxGeXConfig config;
    int curveIndex;
};

/// Appends the places where the lines meet a curve, in no order. A curve whose line numbers would
/// not fit an int has none.
void kxgeFindHatchCrossings(const KxGeLineFamily& lines, const KxGeImpCurve3d& curve,
                            int curveIndex, KxGeList<KxGeHatchCrossing>& crossings);
