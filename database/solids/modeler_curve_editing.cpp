// Offsets and pieces of splines and ellipses.

#include <cmath>

#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy_math.h"
#include "database/include/curve.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/kernel/queries.h"
#include "database/solids/messages.h"
#include "database/solids/modeler_curve_impl.h"

namespace {

using Piece = std::unique_ptr<KxDbCurve>;

// A cut this close to an end counts as that end. Without this allowance, a parameter that rounding
// has put just outside the curve would be refused by findBoundaries.
constexpr double kEndTolerance = 1e-6;

/// A copy of the curve without what lies between the parameters.
Ozra::ErrorStatus appendBroken(const KxDbImpModelerCurve& whole,
                               std::initializer_list<std::pair<double, double>> gaps,
                               KxDbVoidPtrArray& curves) {
    // Until release() the clone belongs to piece, so that a gap that fails frees it and adds
    // nothing to curves.
    Piece piece(KxDbCurve::cast(whole.object()->clone()));
    if (!piece) return Ozra::eOutOfMemory;
    // The gaps are taken out one after the other, each from what the gap before it has left.
    for (const auto& [from, to] : gaps) {
        // What breakAt hands back in rest is destroyed at the end of each round. Only the piece
        // itself goes to the caller.
        Piece rest;
        const Ozra::ErrorStatus status = piece->imp<KxDbImpModelerCurve>()->breakAt(from, to, rest);
        if (status != Ozra::eOk) return status;
    }
    curves.append(piece.release());
    return Ozra::eOk;
}

/// The ends, and between them those parameters that make a piece.
bool findBoundaries(double start, double end, std::span<const double> params,
                    KxGeDoubleArray& boundaries) {
    boundaries = {start};
    double previous = start;
    for (const double param : params) {
        // Parameters must ascend within start and end; equal neighbours are allowed. The condition
        // is written as a negation so that a NaN fails it too.
        if (!(param >= previous && param <= end)) return false;
        previous = param;
        // Parameters that would make an empty piece are dropped without an error. From 0 to 10,
        // the parameters 0, 4, 4 and 10 give the boundaries 0, 4 and 10.
        if (param - boundaries.last() > kCurveResolution && end - param > kCurveResolution)
            boundaries.append(param);
    }
    boundaries.append(end);
    return true;
}

// Expects at least one parameter, which getSplitCurves checks, since front() is read at once.
// Pieces appended before a failure stay in curves.
Ozra::ErrorStatus splitOpen(const KxDbImpModelerCurve& whole, std::span<const double> params,
                            KxDbVoidPtrArray& curves) {
    constexpr double kUnbounded = KxDbImpModelerCurve::kUnbounded;
    if (std::abs(params.front() - whole.startParam()) <= kEndTolerance) params = params.subspan(1);
    // The test for empty is needed because the line before may have taken the only parameter.
    if (!params.empty() && std::abs(params.back() - whole.endParam()) <= kEndTolerance)
        params = params.first(params.size() - 1);

    KxGeDoubleArray cuts;
    if (!findBoundaries(whole.startParam(), whole.endParam(), params, cuts))
        return Ozra::eGeneralModelingFailure;
    Ozra::ErrorStatus status = Ozra::eOk;
    // Each round makes the piece between two neighbouring cuts. With cuts at 0, 3, 7 and 10, index
    // 2 takes away what follows 7 and what precedes 3, which leaves 3 to 7.
    for (int index = 1; index < cuts.length() && status == Ozra::eOk; ++index) {
        const double end = index + 1 < cuts.length() ? cuts[index] : -kUnbounded;
        const double start = index > 1 ? cuts[index - 1] : kUnbounded;
        status = appendBroken(whole, {{end, kUnbounded}, {-kUnbounded, start}}, curves);
    }
    return status;
}

// Expects two parameters at least. Each piece is a copy of the loop with one gap, and a gap whose
// first parameter is the larger runs across the seam.
Ozra::ErrorStatus splitClosed(const KxDbImpModelerCurve& whole, std::span<const double> params,
                              KxDbVoidPtrArray& curves) {
    // On a loop the start and the end are the same point, so that naming both means one cut. The
    // first is dropped: 0, 3, 6 and 10 on a loop from 0 to 10 become 3, 6 and 10.
    const bool spansAll = std::abs(params.front() - whole.startParam()) <= kEndTolerance &&
                          std::abs(params.back() - whole.endParam()) <= kEndTolerance;
    if (spansAll) params = params.subspan(1);
    const double first = params.front();
    const double last = params.back();
    KxGeDoubleArray cuts;
    // Cuts that fall together would leave a piece without length. This also catches a call that
    // named only the two ends, as one parameter is then left and first equals last.
    if (last - first <= kCurveResolution || !findBoundaries(first, last, params, cuts))
        return Ozra::eGeneralModelingFailure;

    // The piece across the seam comes first, unless there are only two.
    const bool seamLeads = params.size() > 2;
    Ozra::ErrorStatus status = seamLeads ? appendBroken(whole, {{first, last}}, curves) : Ozra::eOk;
    // With cuts at 2, 5 and 8 on a loop from 0 to 10, the gap from 2 to 8 has already left the
    // piece over the seam. Here the gap from 5 round to 2 leaves 2 to 5, and the one from 8 round
    // to 5 leaves 5 to 8.
    for (int index = 1; index < cuts.length() && status == Ozra::eOk; ++index) {
        status = appendBroken(whole, {{cuts[index], cuts[index - 1]}}, curves);
    }
    return status != Ozra::eOk || seamLeads ? status : appendBroken(whole, {{first, last}}, curves);
}

}  // namespace

// A planar curve brings its own normal and a curve in no plane fails. Only a straight one, which
// lies in many planes, needs the view to choose.
bool KxDbImpModelerCurve::findOffsetNormal(KxGeVector3d& normal) const {
    KxGePoint3d origin;
    const KxDb::Planarity planarity = planeData(origin, normal);
    if (planarity != KxDb::kLinear) return planarity == KxDb::kPlanar;

    // A straight curve is offset sideways, as it is seen.
    const KxDbXform& view = kxdbCurrentViewOf(database()).worldToView;
    // The z parts of the transformed axes form the third row of the view's matrix, which for a
    // rotation is the viewing axis in world coordinates.
    const KxGeVector3d towardsEye((view * KxGeVector3d::kXAxis).z, (view * KxGeVector3d::kYAxis).z,
                                  (view * KxGeVector3d::kZAxis).z);
    const KxGeVector3d direction = (endPoint() - startPoint()).normal();
    const KxGeVector3d sideways = direction.crossProduct(towardsEye);
    // This is the viewing axis made perpendicular to the line. For a line along x seen along z,
    // sideways is (0, -1, 0) and the normal (0, 0, 1). A line seen end-on has no sideways
    // direction and fails.
    normal = sideways.crossProduct(direction);
    return !sideways.isZeroLength();
}

Ozra::ErrorStatus KxDbImpModelerCurve::appendPiecesOf(void* offset,
                                                      KxDbVoidPtrArray& curves) const {
    KxDbInlinePtrArray pieces;
    if (modelerExplodeCurve(offset, pieces, usesModeler()) != Ozra::eOk)
        return Ozra::eGeneralModelingFailure;
    Ozra::ErrorStatus status = Ozra::eOk;
    for (void* piece : pieces) {
        KxDbEntity* made =
            modelerMakeEntityFromCurve(usesModeler(), piece, true, false, nullptr, false);
        // A piece that cannot be made fails the whole call, but the others are still appended, so
        // that curves may hold entities even when the status is an error.
        if (!made) {
            status = Ozra::eGeneralModelingFailure;
            continue;
        }
        made->setPropertiesFrom(entity());
        curves.append(made);
    }
    return status;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getOffsetCurves(double distance,
                                                       KxDbVoidPtrArray& curves) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    if (std::abs(distance) <= KxGeContext::gTol.equalVector()) return Ozra::eInvalidInput;
    KxGeVector3d normal;
    if (!findOffsetNormal(normal)) {
        kxdbPrintf("%s", kxdbString(kNoOffsetPlane));
        return Ozra::eGeneralModelingFailure;
    }

    KxGeVoidPointerArray offsets;
    Ozra::ErrorStatus status = modelerOffsetCurve(body(), distance, normal, offsets, usesModeler());
    // The loop goes on after a failure because each offset must still be deleted; only the making
    // of entities stops.
    for (void* offset : offsets) {
        if (status == Ozra::eOk) status = appendPiecesOf(offset, curves);
        modelerDeleteGeometry(offset, usesModeler());
    }
    return status;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getSplitCurves(const KxGeDoubleArray& params,
                                                      KxDbVoidPtrArray& curves) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    const bool isLoop = isPeriodic() && isClosed();
    // One cut divides an open curve but merely opens a loop, hence two for a loop. The helpers
    // rely on this check when they read the first and last parameter.
    if (params.length() < (isLoop ? 2 : 1)) return Ozra::eGeneralModelingFailure;
    return isLoop ? splitClosed(*this, params, curves) : splitOpen(*this, params, curves);
}

// Points must come in the order of the curve, since their parameters are passed on unsorted. One
// point off the curve ends the call before anything is appended.
Ozra::ErrorStatus KxDbImpModelerCurve::getSplitCurves(const KxGePoint3dArray& points,
                                                      KxDbVoidPtrArray& curves) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    if (points.isEmpty()) return Ozra::eGeneralModelingFailure;
    KxGeDoubleArray params;
    for (const KxGePoint3d& point : points) {
        double param = 0;
        const Ozra::ErrorStatus status = getParamAtPoint(point, param);
        if (status != Ozra::eOk) return status;
        params.append(param);
    }
    // Where a curve closes, its start and end are one point, and the nearest parameter may be that
    // of either end. The position in the list decides instead: last means the end, first the
    // start. A single point at the seam becomes the start, because that line runs second.
    if (kxdbPointsEqual3d(points.last(), endPoint())) params.last() = endParam();
    if (kxdbPointsEqual3d(points.first(), startPoint())) params.first() = startParam();
    return getSplitCurves(params, curves);
}
