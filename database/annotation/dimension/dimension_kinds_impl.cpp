/*
 * Files the definition of each dimension kind here in binary and DXF form, and applies matrices to
 * it. The binary reader and writer of a kind name the same fields in the same order, so the two
 * must change together. For DXF, a kind passes its class name, one of its points and its type to
 * dxfOutCommon, then hands the resulting status and its other points to dxfOutDefinition, which
 * stops at once if the common part failed. Two kinds also override transformBy, because an angle
 * or a plane point depends on the plane before and after the change.
 */
#include "database/annotation/dimension/dimension_kinds_impl.h"

#include <optional>

#include "database/annotation/plane_angle.h"

namespace {

/// The groups after a kind's marker. Those that the kind has no use for are written as zeros, and
/// only to a filer that wants default values.
struct DefinitionGroups {
    // The position of a member decides its group code: first goes to kDxfPoint + 3, second to + 4,
    // third to + 5 and fourth to + 6. Some kinds fill the struct by position, so reordering the
    // members would change their output.
    std::optional<KxGePoint3d> first = {};
    std::optional<KxGePoint3d> second = {};
    std::optional<KxGePoint3d> third = {};
    std::optional<KxGePoint3d> fourth = {};
    // Empty is not the same as zero: a kind that sets a length of 0 still gets it written, while
    // an empty one is written only on request of the filer.
    std::optional<double> leaderLength = {};
    double rotation = 0;
};

// Taking the status of the common groups lets a kind chain the two calls without a test in
// between. A failure comes back unchanged and no group is written.
Ozra::ErrorStatus dxfOutDefinition(KxDbDxfFiler* filer, Ozra::ErrorStatus commonStatus,
                                   const DefinitionGroups& groups) {
    if (commonStatus != Ozra::eOk) return commonStatus;

    constexpr int kFirstPointGroup = KxDb::kDxfPoint + 3;
    const bool wantsAll = filer->includesDefaultValues();
    int code = kFirstPointGroup;
    for (const auto& point : {groups.first, groups.second, groups.third, groups.fourth}) {
        if (point || wantsAll) filer->write(code, point.value_or(KxGePoint3d::kOrigin));
        // The code advances for a skipped point too. A radial dimension sets only the third point,
        // so a filer that wants no defaults gets nothing at + 3 and + 4, then the chord point at +
        // 5.
        ++code;
    }
    if (groups.leaderLength || wantsAll)
        filer->write(KxDb::kDxfReal, groups.leaderLength.value_or(0));
    filer->writeOptional(KxDb::kDxfAngle, groups.rotation, 0.0);
    return filer->filerStatus();
}

// Folds over the arguments and changes each in place, so a kind just names the members that are to
// move.
template <class... Points>
void transformPoints(const KxGeMatrix3d& xform, Points&... points) {
    (points.transformBy(xform), ...);
}

}  // namespace

// Aligned.

void KxDbImpAlignedDimension::dwgInDefinition(KxDbDwgFiler* filer) {
    // KxDbImpRotatedDimension reads these four fields first and adds its own after them, so a
    // field added here also shifts the layout of that kind.
    filer->read(xLine1Point, xLine2Point, dimLinePoint, oblique);
}

void KxDbImpAlignedDimension::dwgOutDefinition(KxDbDwgFiler* filer) const {
    filer->write(xLine1Point, xLine2Point, dimLinePoint, oblique);
}

Ozra::ErrorStatus KxDbImpAlignedDimension::dxfOutFields(KxDbDxfFiler* filer) const {
    return dxfOutLinear(filer, 0, kAligned);
}

// Shared by the aligned and the rotated kind. Both write the aligned class name and the same
// points; the rotation and the type tell them apart, and the aligned kind passes 0 as its
// rotation.
Ozra::ErrorStatus KxDbImpAlignedDimension::dxfOutLinear(KxDbDxfFiler* filer, double rotation,
                                                        int type) const {
    const auto status = dxfOutCommon(filer, "KxDbAlignedDimension", dimLinePoint, type, oblique);
    return dxfOutDefinition(filer, status,
                            {.first = xLine1Point, .second = xLine2Point, .rotation = rotation});
}

void KxDbImpAlignedDimension::transformDefinition(const KxGeMatrix3d& xform) {
    transformPoints(xform, xLine1Point, xLine2Point, dimLinePoint);
}

// Rotated.

void KxDbImpRotatedDimension::dwgInDefinition(KxDbDwgFiler* filer) {
    KxDbImpAlignedDimension::dwgInDefinition(filer);
    // The rotation follows the inherited fields, as in dwgOutDefinition.
    filer->read(rotation);
}

void KxDbImpRotatedDimension::dwgOutDefinition(KxDbDwgFiler* filer) const {
    KxDbImpAlignedDimension::dwgOutDefinition(filer);
    filer->write(rotation);
}

Ozra::ErrorStatus KxDbImpRotatedDimension::dxfOutFields(KxDbDxfFiler* filer) const {
    const Ozra::ErrorStatus status = dxfOutLinear(filer, rotation, kRotated);
    // The rotated kind's own marker comes last, after the groups of the aligned part, and has no
    // groups after it here. It is left out when those groups failed.
    return status == Ozra::eOk ? filer->write(KxDb::kDxfSubclass, "KxDbRotatedDimension") : status;
}

Ozra::ErrorStatus KxDbImpRotatedDimension::transformBy(const KxGeMatrix3d& xform) {
    // The inherited transformBy may change the normal, and the angle can be converted only with
    // both the old and the new plane, so the old one is copied first.
    const KxGeVector3d oldNormal = normal;
    const Ozra::ErrorStatus status = KxDbImpAlignedDimension::transformBy(xform);
    // The angle is touched only after a success, so a failed transformation leaves it as it was.
    if (status == Ozra::eOk) rotation = kxdbTransformPlaneAngle(xform, rotation, oldNormal, normal);
    return status;
}

// Angular, by two lines.

void KxDbImp2LineAngularDimension::dwgInDefinition(KxDbDwgFiler* filer) {
    filer->read(planeArcPoint, xLine1Start, xLine1End, xLine2Start, xLine2End);
}

void KxDbImp2LineAngularDimension::dwgOutDefinition(KxDbDwgFiler* filer) const {
    filer->write(planeArcPoint, xLine1Start, xLine1End, xLine2Start, xLine2End);
}

Ozra::ErrorStatus KxDbImp2LineAngularDimension::dxfOutFields(KxDbDxfFiler* filer) const {
    // The end of the second line travels with the common groups, which is why the definition
    // groups below hold the other three line points and the arc point.
    const auto status = dxfOutCommon(filer, "KxDb2LineAngularDimension", xLine2End, k2LineAngular);
    // The arc point is kept in the plane of the dimension. Its third coordinate is the elevation,
    // so a plane point (2, 3) at elevation 5 is written as (2, 3, 5).
    const KxGePoint3d arcPoint(planeArcPoint.x, planeArcPoint.y, elevation);
    return dxfOutDefinition(filer, status, {xLine1Start, xLine1End, xLine2Start, arcPoint});
}

Ozra::ErrorStatus KxDbImp2LineAngularDimension::transformBy(const KxGeMatrix3d& xform) {
    // The world position is taken before the inherited call, while the plane that planeArcPoint
    // refers to is still the old one. Afterwards place() expresses the moved point in the new
    // plane.
    const KxGePoint3d newArcPoint = xform * toWorld(planeArcPoint);
    const Ozra::ErrorStatus status = KxDbImpDimension::transformBy(xform);
    return status == Ozra::eOk ? place(planeArcPoint, newArcPoint) : status;
}

// planeArcPoint is left out because transformBy carries it over by way of world coordinates.
void KxDbImp2LineAngularDimension::transformDefinition(const KxGeMatrix3d& xform) {
    transformPoints(xform, xLine1Start, xLine1End, xLine2Start, xLine2End);
}

// Angular, by three points.

void KxDbImp3PointAngularDimension::dwgInDefinition(KxDbDwgFiler* filer) {
    filer->read(arcPoint, xLine1Point, xLine2Point, centerPoint);
}

void KxDbImp3PointAngularDimension::dwgOutDefinition(KxDbDwgFiler* filer) const {
    filer->write(arcPoint, xLine1Point, xLine2Point, centerPoint);
}

Ozra::ErrorStatus KxDbImp3PointAngularDimension::dxfOutFields(KxDbDxfFiler* filer) const {
    // The arc point goes with the common groups, so the fourth definition point stays empty here.
    const auto status = dxfOutCommon(filer, "KxDb3PointAngularDimension", arcPoint, k3PointAngular);
    return dxfOutDefinition(filer, status, {xLine1Point, xLine2Point, centerPoint});
}

void KxDbImp3PointAngularDimension::transformDefinition(const KxGeMatrix3d& xform) {
    transformPoints(xform, arcPoint, xLine1Point, xLine2Point, centerPoint);
}

// Radial.

void KxDbImpRadialDimension::dwgInDefinition(KxDbDwgFiler* filer) {
    filer->read(center, chordPoint, leaderLength);
}

void KxDbImpRadialDimension::dwgOutDefinition(KxDbDwgFiler* filer) const {
    filer->write(center, chordPoint, leaderLength);
}

Ozra::ErrorStatus KxDbImpRadialDimension::dxfOutFields(KxDbDxfFiler* filer) const {
    const auto status = dxfOutCommon(filer, "KxDbRadialDimension", center, kRadial);
    return dxfOutDefinition(filer, status, {.third = chordPoint, .leaderLength = leaderLength});
}

void KxDbImpRadialDimension::transformDefinition(const KxGeMatrix3d& xform) {
    transformPoints(xform, center, chordPoint);
    // A length has no position, so it is scaled by the matrix instead of being transformed like a
    // point.
    leaderLength = kxdbScaleByMatrix(xform, leaderLength);
}

// Diametric.

void KxDbImpDiametricDimension::dwgInDefinition(KxDbDwgFiler* filer) {
    filer->read(chordPoint, farChordPoint, leaderLength);
}

void KxDbImpDiametricDimension::dwgOutDefinition(KxDbDwgFiler* filer) const {
    filer->write(chordPoint, farChordPoint, leaderLength);
}

Ozra::ErrorStatus KxDbImpDiametricDimension::dxfOutFields(KxDbDxfFiler* filer) const {
    // The far chord point takes the place that the center has in a radial dimension; the chord
    // point goes to the same group in both kinds.
    const auto status = dxfOutCommon(filer, "KxDbDiametricDimension", farChordPoint, kDiametric);
    return dxfOutDefinition(filer, status, {.third = chordPoint, .leaderLength = leaderLength});
}

void KxDbImpDiametricDimension::transformDefinition(const KxGeMatrix3d& xform) {
    transformPoints(xform, chordPoint, farChordPoint);
    leaderLength = kxdbScaleByMatrix(xform, leaderLength);
}

// Ordinate.

void KxDbImpOrdinateDimension::dwgInDefinition(KxDbDwgFiler* filer) {
    filer->read(origin, definingPoint, leaderEndPoint, usingXAxis);
}

void KxDbImpOrdinateDimension::dwgOutDefinition(KxDbDwgFiler* filer) const {
    filer->write(origin, definingPoint, leaderEndPoint, usingXAxis);
}

Ozra::ErrorStatus KxDbImpOrdinateDimension::dxfOutFields(KxDbDxfFiler* filer) const {
    // Only kAlongY leaves the X bit out, and any other value counts as X. A stored 2 is therefore
    // written here with the bit set, while dwgOutDefinition still writes the 2 itself.
    const int type = usingXAxis == kAlongY ? kOrdinate : kOrdinate | kOrdinateXBit;
    const auto status = dxfOutCommon(filer, "KxDbOrdinateDimension", origin, type);
    return dxfOutDefinition(filer, status, {definingPoint, leaderEndPoint});
}

void KxDbImpOrdinateDimension::transformDefinition(const KxGeMatrix3d& xform) {
    transformPoints(xform, definingPoint, leaderEndPoint);
}
