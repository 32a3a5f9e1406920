// What a composite answers, and the curves that it yields, component by component.

#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/offset_curve_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/curves/temporary_interval.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/splines/aug_polyline_impl.h"

namespace {

/// The plane of the curves that have been added; while they are all on one line, that line.
class CommonPlane {
public:
    CommonPlane(KxGeImpPlanarEnt& plane, const KxGeTol& tol) : m_plane(plane), m_tol(tol) {}

    // Lines are sorted out before planes are compared: a line lies in many planes, so the one it
    // reports for itself proves nothing.
    bool add(const KxGeImpCurve3d& curve) {
        KxGeImpPlanarEnt own;
        KxGeImpLinearEnt3d line;
        if (!curve.isPlanar(own, m_tol)) return false;
        if (curve.isLinear(line, m_tol)) return addLine(line);
        if (m_hasPlane) return m_plane.isCoplanarTo(own, m_tol);
        // Lines gathered so far must lie in the first real plane before it is adopted.
        if (m_line && !m_line->isOn(own, m_tol)) return false;
        setPlane(own.pointOnPlane(), own.normal());
        return true;
    }

private:
    bool addLine(const KxGeImpLinearEnt3d& line) {
        if (m_hasPlane) return line.isOn(m_plane, m_tol);
        // The first line is stored and then compared with itself, which gives true.
        if (!m_line) m_line.emplace(line);
        if (m_line->isColinearTo(line, m_tol)) return true;
        KxGePoint3d crossing;
        // Parallel lines would make the cross product below zero, so a crossing is required. Lines
        // along +X and then +Y give the normal (0, 0, -1).
        if (!m_line->intersectWithLine(line, crossing, m_tol)) return false;
        setPlane(line.pointOnLine(), line.direction().crossProduct(m_line->direction()));
        return true;
    }
    void setPlane(const KxGePoint3d& point, const KxGeVector3d& normal) {
        m_plane.set(point, normal);
        m_hasPlane = true;
    }

    KxGeImpPlanarEnt& m_plane;
    const KxGeTol& m_tol;
    std::optional<KxGeImpLinearEnt3d> m_line;
    bool m_hasPlane = false;
};

// Appends the base plus each sum of the three edges taken zero or one time, eight points in all.
// They remain correct when the edges are not along the axes.
void appendCorners(const KxGeImpBoundBlock3d& block, KxGePoint3dArray& corners) {
    KxGePoint3d base;
    KxGeVector3d edges[3];
    block.get(base, edges[0], edges[1], edges[2]);
    for (const double x : {0, 1}) {
        for (const double y : {0, 1}) {
            for (const double z : {0, 1})
                corners.append(base + edges[0] * x + edges[1] * y + edges[2] * z);
        }
    }
}

}  // namespace

// Only the first and last components are measured in part. With components of length 3, from 2 to
// 7 adds 1, 3 and 1. The last index is held to the final component.
double KxGeImpCompositeCurve3d::length(double from, double to, double tol) const {
    const int first = indexAt(from);
    const int last = std::min(indexAt(to), numCurves() - 1);
    double sum = 0;
    for (int i = first; i <= last; ++i) {
        const KxGeInterval own = curveAt(i).interval();
        sum += curveAt(i).length(i == first ? localParam(from, i) : own.lowerBound(),
                                 i == last ? localParam(to, i) : own.upperBound(), tol);
    }
    return sum;
}

// Walks from component to component and uses up the length. With components of length 3, 4 and 5,
// going 6 forward from 2 spends 1 and 4, and then finds the remaining 1 inside the third, at
// parameter 8. A negative length turns the direction round.
double KxGeImpCompositeCurve3d::paramAtLength(double datum, double length, bool forward,
                                              double tol) const {
    if (length == 0) return datum;
    if (length < 0) forward = !forward;
    double remaining = std::abs(length);
    const int first = indexAt(datum);
    for (int i = first; i >= 0 && i < numCurves(); i += forward ? 1 : -1) {
        const KxGeImpCurve3d& curve = curveAt(i);
        double entry = curve.interval().lowerBound();
        double exit = curve.interval().upperBound();
        if (!forward) std::swap(entry, exit);
        if (i == first) entry = localParam(datum, i);
        // Going backward, entry lies above exit, so the bounds are put in order before measuring.
        const double span = curve.length(std::min(entry, exit), std::max(entry, exit), tol);
        if (remaining < span)
            return localToGlobalParam(curve.paramAtLength(entry, remaining, forward, tol), i);
        remaining -= span;
        // A length that ends exactly on a joint returns the joint itself, without a search inside
        // a component.
        if (remaining == 0) return localToGlobalParam(exit, i);
    }
    // The length runs past the chain, and the answer stops at its end.
    return forward ? m_segParams.last() : m_segParams.first();
}

bool KxGeImpCompositeCurve3d::isClosed(const KxGeTol& tol) const {
    if (m_curves.isEmpty()) return false;
    // A trimmed chain no longer ends where its components do, so the general test takes over; the
    // shortcut below holds for the full parameter range only.
    if (m_interval.lowerBound() != m_segParams.first() ||
        m_interval.upperBound() != m_segParams.last())
        return KxGeImpCurve3d::isClosed(tol);
    KxGePoint3d start;
    KxGePoint3d end;
    return curveAt(0).hasStartPoint(start) && curveAt(numCurves() - 1).hasEndPoint(end) &&
           start.isEqualTo(end, tol);
}

bool KxGeImpCompositeCurve3d::isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol) const {
    CommonPlane common(plane, tol);
    for (int i = 0; i < numCurves(); ++i) {
        if (!common.add(curveAt(i))) return false;
    }
    return true;
}

// The first component supplies the line, and the others are compared with it.
bool KxGeImpCompositeCurve3d::isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol) const {
    if (m_curves.isEmpty() || !curveAt(0).isLinear(line, tol)) return false;
    KxGeImpLinearEnt3d next;
    for (int i = 1; i < numCurves(); ++i) {
        if (!curveAt(i).isLinear(next, tol) || !line.isColinearTo(next, tol)) return false;
    }
    return true;
}

bool KxGeImpCompositeCurve3d::isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol) const {
    for (int i = 0; i < numCurves(); ++i) {
        if (!curveAt(i).isDegenerate(kind, tol)) return false;
    }
    return true;
}

// On failure simpler is set to null, so it never keeps an old value.
bool KxGeImpCompositeCurve3d::isDegenerate(KxGeImpEntity3d*& simpler, const KxGeTol& tol) const {
    KxGe::EntityId kind = KxGe::kEntity3d;
    KxGePoint3d start;
    simpler = isDegenerate(kind, tol) && hasStartPoint(start) ? newPosition(start) : nullptr;
    return simpler != nullptr;
}

bool KxGeImpCompositeCurve3d::isEqualTo(const KxGeImpEntity3d& entity, const KxGeTol& tol) const {
    // The cast below relies on this check. The interval must match exactly; the tolerance applies
    // to the components.
    if (entity.type() != type()) return false;
    const auto& other = static_cast<const KxGeImpCompositeCurve3d&>(entity);
    if (m_interval != other.m_interval || numCurves() != other.numCurves()) return false;
    for (int i = 0; i < numCurves(); ++i) {
        if (!curveAt(i).isEqualTo(other.curveAt(i), tol)) return false;
    }
    return true;
}

// Searches each piece within its own range and keeps the nearest result. Parameters are converted
// to those of the chain before they are offered, since onThis refers to the chain and not to a
// component.
void KxGeImpCompositeCurve3d::getClosestPointTo(const KxGePoint3d& point,
                                                KxGeImpPointOnCurve3d& onThis,
                                                const KxGeTol& tol) const {
    KxGeNearest<double> nearest;
    for (const Piece& piece : piecesOver(m_interval, tol)) {
        KxGeImpPointOnCurve3d found(*piece.curve);
        {
            // The block ends the life of this confinement before the result is used. Without the
            // confinement the search could answer with a point outside the chain's interval.
            const KxGeTemporaryInterval confined(*piece.curve, piece.range);
            piece.curve->getClosestPointTo(point, found, tol);
        }
        nearest.offer(localToGlobalParam(found.parameter(), piece.index),
                      found.point().distanceTo(point));
    }
    onThis.setCurve(*this).setParameter(nearest.value());
}

void KxGeImpCompositeCurve3d::getClosestPointTo(const KxGeImpCurve3d& other,
                                                KxGeImpPointOnCurve3d& onThis,
                                                KxGeImpPointOnCurve3d& onOther,
                                                const KxGeTol& tol) const {
    // Both parameters travel together, so that the two answers belong to the same pair of points.
    // Only ours needs converting, as the other curve is not divided.
    KxGeNearest<std::pair<double, double>> nearest;
    for (const Piece& piece : piecesOver(m_interval, tol)) {
        KxGeImpPointOnCurve3d ours(*piece.curve);
        KxGeImpPointOnCurve3d theirs(other);
        {
            const KxGeTemporaryInterval confined(*piece.curve, piece.range);
            piece.curve->getClosestPointTo(other, ours, theirs, tol);
        }
        nearest.offer({localToGlobalParam(ours.parameter(), piece.index), theirs.parameter()},
                      ours.point().distanceTo(theirs.point()));
    }
    onThis.setCurve(*this).setParameter(nearest.value().first);
    onOther.setCurve(other).setParameter(nearest.value().second);
}

KxGeImpEntity3d* KxGeImpCompositeCurve3d::project(const KxGeImpPlanarEnt& plane,
                                                  const KxGeVector3d& direction,
                                                  const KxGeTol& tol) const {
    KxGeVoidPointerArray images;
    for (int i = 0; i < numCurves(); ++i) {
        std::unique_ptr<KxGeImpEntity3d> image(curveAt(i).project(plane, direction, tol));
        // A component seen edge-on may shrink to a point; such an image is deleted here and leaves
        // no piece.
        if (image && image->isKindOf(KxGe::kCurve3d, KxGe::kOwnView))
            images.append(static_cast<KxGeImpCurve3d*>(image.release()));
    }
    return kxgeNewComposite(images, false).release();
}

void KxGeImpCompositeCurve3d::getSplitCurves(double param, KxGeImpCurve3d*& first,
                                             KxGeImpCurve3d*& second) const {
    kxgeSplitByInterval(*this, param, first, second);
}

// Finds the components that a range touches and returns the index of the first. The outputs first
// and last are local ranges, and from and to are the points at the ends of the range. The points
// firstStart and lastEnd are the ends of the components themselves, so a caller sees a cut where
// from differs from firstStart or to from lastEnd. An unbounded side of the range means the end of
// the chain.
int KxGeImpCompositeCurve3d::getIntervalCurves(const KxGeInterval& range,
                                               KxGeVoidPointerArray& curves, KxGeInterval& first,
                                               KxGeInterval& last, KxGePoint3d& from,
                                               KxGePoint3d& firstStart, KxGePoint3d& to,
                                               KxGePoint3d& lastEnd, const KxGeTol& tol) const {
    curves.setLogicalLength(0);
    if (m_curves.isEmpty()) return 0;
    const KxGeInterval bounds(range.isBoundedBelow() ? range.lowerBound() : m_segParams.first(),
                              range.isBoundedAbove() ? range.upperBound() : m_segParams.last());
    int low = indexAt(bounds.lowerBound());
    int high = std::max(low, indexAt(bounds.upperBound()));
    // The two ends of a closed component are told apart by the parameter.
    const auto isInUpperHalf = [&](double param, int index) {
        // On a closed component that runs from 4 to 10, both ends are the same point. Parameter 4
        // gives 8 against 14 and counts as the start, while 10 gives 20 and counts as the end.
        return 2 * param > segParam(index) + segParam(index + 1);
    };
    KxGePoint3d joint;

    from = evalPoint(bounds.lowerBound());
    curveAt(low).getInterval(first, firstStart, joint);
    first.setLower(localParam(bounds.lowerBound(), low));
    // A range that begins at the end of a component would leave a piece of no length there, so it
    // moves on to the next one. Setting firstStart to from marks that component as uncut at its
    // start.
    if (low < high && from.isEqualTo(joint, tol) && isInUpperHalf(bounds.lowerBound(), low)) {
        first = curveAt(++low).interval();
        firstStart = from;
    }

    to = evalPoint(bounds.upperBound());
    curveAt(high).getInterval(last, joint, lastEnd);
    last.setUpper(localParam(bounds.upperBound(), high));
    // The same at the upper end, where joint now holds the start of the last component. Since low
    // may have moved, the test against high is made anew, so at least one component stays.
    if (low < high && to.isEqualTo(joint, tol) && !isInUpperHalf(bounds.upperBound(), high)) {
        last = curveAt(--high).interval();
        lastEnd = to;
    }

    // With one component left, first was trimmed below and last above. For a range of 2 to 6 on a
    // component from 0 to 8, they are 2 to 8 and 0 to 6, and both become 2 to 6.
    if (low == high) first = last.setLower(first.lowerBound());
    for (int i = low; i <= high; ++i) curves.append(m_curves[i]);
    return low;
}

// Inner pieces keep their whole interval; only the front and back ones can be cut.
KxGeList<KxGeImpCompositeCurve3d::Piece> KxGeImpCompositeCurve3d::piecesOver(
    const KxGeInterval& range, const KxGeTol& tol) const {
    KxGeVoidPointerArray curves;
    KxGeInterval first;
    KxGeInterval last;
    KxGePoint3d from;
    KxGePoint3d firstStart;
    KxGePoint3d to;
    KxGePoint3d lastEnd;
    const int low =
        getIntervalCurves(range, curves, first, last, from, firstStart, to, lastEnd, tol);
    KxGeList<Piece> pieces;
    for (int i = low; i < low + curves.length(); ++i)
        pieces.push_back({&curveAt(i), i, curveAt(i).interval(), false});
    // An empty list has no front or back to adjust.
    if (pieces.empty()) return pieces;
    pieces.front().range = first;
    pieces.front().isCut = from != firstStart;
    pieces.back().range = last;
    // Front and back can be the same piece, so the flag is added to and not overwritten; a cut at
    // the start would be lost otherwise.
    pieces.back().isCut |= to != lastEnd;
    return pieces;
}

// The arrays stay parallel: isNew tells for each piece whether it was made here or is one of the
// chain's components.
bool KxGeImpCompositeCurve3d::explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                                      const KxGeInterval* range) const {
    KxGeImpCurve3d::explode(pieces, isNew, range);
    for (const Piece& piece : piecesOver(range ? *range : m_interval)) {
        KxGeVoidPointerArray parts;
        KxGeIntArray partIsNew;
        // A component that can be exploded, such as a nested chain, contributes its parts in place
        // of itself.
        if (piece.curve->explode(parts, partIsNew, &piece.range)) {
            pieces.append(parts);
            isNew.append(partIsNew);
            continue;
        }
        KxGeImpCurve3d* part = piece.curve;
        if (piece.isCut) {
            // A cut component is not altered; a new curve stands for the stretch of it that is in
            // range.
            part = KxGeImpOffsetCurve3d::newStretch(*piece.curve, piece.range);
            setEntityType(*part, KxGe::kOffsetCurve3d, KxGe::kOffsetCurve2d);
        }
        pieces.append(part);
        isNew.append(piece.isCut);
    }
    return true;
}

// Merges the blocks of the pieces through their corners, as an oriented block cannot be extended
// by its base and edges alone.
KxGeImpBoundBlock3d KxGeImpCompositeCurve3d::boundBlock(int dimension, const KxGeInterval& range,
                                                        bool oriented) const {
    KxGePoint3dArray corners;
    for (const Piece& piece : piecesOver(range))
        appendCorners(piece.curve->boundBlock(dimension, piece.range, oriented), corners);
    // Without pieces the block is built around the origin, since both branches need at least one
    // point.
    if (corners.isEmpty()) corners.append(KxGePoint3d::kOrigin);
    if (oriented)
        return KxGeImpBoundBlock3d(corners, KxGeContext::gTol.equalPoint()).swell(kBlockMargin);
    // Starts as a single point and grows. Corners (0, 0, 0) and (2, 1, 0) give a box that spans
    // both, before the margin is added.
    KxGeImpBoundBlock3d box(corners.first(), corners.first());
    for (const KxGePoint3d& corner : corners) box.extend(corner);
    return box.swell(kBlockMargin);
}

void KxGeImpCompositeCurve3d::getSamplePoints(double from, double to, double approxEps,
                                              KxGeImpPointOnCurve3d&, KxGePoint3dArray& points,
                                              KxGeDoubleArray& params,
                                              KxGeVector3dArray* firstDerivs,
                                              KxGeVector3dArray* secondDerivs) const {
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    if (firstDerivs) firstDerivs->setLogicalLength(0);
    if (secondDerivs) secondDerivs->setLogicalLength(0);
    // The highest derivative asked for: 2, 1 or 0.
    const int level = secondDerivs ? 2 : firstDerivs != nullptr;
    for (const Piece& piece : piecesOver({from, to})) {
        const KxGeImpAugPolyline3d samples(*piece.curve, piece.range.lowerBound(),
                                           piece.range.upperBound(), approxEps, level);
        // The joint is there already.
        for (int i = points.isEmpty() ? 0 : 1; i < samples.numFitPoints(); ++i) {
            // Each piece after the first skips its first sample, so pieces of 5 and 4 samples give
            // 8 points. At a joint the derivatives are therefore those of the piece that ends
            // there. The arrays grow together and keep the same index.
            points.append(samples.getPoint(i));
            // Knots are parameters of the component and have to be converted to those of the
            // chain.
            params.append(localToGlobalParam(samples.knotAt(i), piece.index));
            if (firstDerivs) firstDerivs->append(samples.getVector(i));
            if (secondDerivs) secondDerivs->append(samples.getD2Vector(i));
        }
    }
}
