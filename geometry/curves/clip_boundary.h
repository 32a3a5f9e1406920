#pragma once

#include "geometry/foundation/array.h"
#include "geometry/foundation/entity.h"

class KxGeImpClipBoundary2d;

namespace KxGe {

enum ClipError { kClipSucceeded = 0, kClipBoundaryCollapsed = 1, kClipBoundaryMissing = 2 };

/// Where the points of a clip's output came from.
enum ClipCondition {
    kClipUnclassified = 0,
    kClipInputOnly = 1,
    kClipInputAndBoundary = 2,
    kClipNotEnclosed = 3,
    kClipEnclosedOddly = 4,  ///< the region lies inside the input
    kClipEnclosedEvenly = 5,
};

}  // namespace KxGe

/// Clips against a window along the axes, by default the unit square, or against a convex polygon.
/// A polygon is given closed: its last point repeats its first.
class KxGeClipBoundary2d : public KxGeEntity2d {
public:
    using Imp = KxGeImpClipBoundary2d;
    using KxGeEntity2d::KxGeEntity2d;

    KxGeClipBoundary2d();
    KxGeClipBoundary2d(const KxGePoint2d& corner, const KxGePoint2d& opposite);
    explicit KxGeClipBoundary2d(const KxGePoint2dArray& vertices);

    /// After a failure there is no region, and every clip answers kClipBoundaryMissing.
    KxGe::ClipError set(const KxGePoint2d& corner, const KxGePoint2d& opposite);
    KxGe::ClipError set(const KxGePoint2dArray& vertices);

    /// `indices` gets, for each point of the output, the index of the input point that it is or
    /// leads to, or -k where the input enters over edge k. A window counts its edges from the
    /// bottom.
    KxGe::ClipError clipPolygon(const KxGePoint2dArray& input, KxGePoint2dArray& output,
                                KxGe::ClipCondition& condition,
                                KxGeIntArray* indices = nullptr) const;
    KxGe::ClipError clipPolyline(const KxGePoint2dArray& input, KxGePoint2dArray& output,
                                 KxGe::ClipCondition& condition,
                                 KxGeIntArray* indices = nullptr) const;
};
