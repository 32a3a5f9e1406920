// What dimensions exchange with the legacy entity record. Each kind has its points in the places
// of the DXF groups 10, 13, 14, 15 and 16.

#include "database/annotation/dimension/dimension_kinds_impl.h"
#include "database/fileio/legacy/conversion/common_values.h"

namespace {

// Moves the data of each kind of dimension into the context's entity record and back. The shared
// base conversion resets the dimension fields and stores text, style, block and flags; the kind
// then adds its number and its points. The record has one definition point, an array of three
// points and an arc point, and each kind gives these places its own meaning, so toLegacy and
// fromLegacy of a kind must agree on them. The enumerators index that array.
enum { kFirstPoint, kSecondPoint, kThirdPoint };

// Replaces the kind and keeps the flag bits that the base conversion stored. A rotated dimension
// passes here twice, first as aligned. In DXF numbering, with 1 for aligned, 0 for rotated and 128
// for text placed by the user, 129 is masked to 128 and then joined with 0, giving 128. Merely
// adding the new kind would leave the 1 in place.
KxDbEntityRecord& recordOfKind(KxDbEntityRecord& record, int kind) {
    record.dimensionType = (record.dimensionType & KxR12::kDimensionFlags) | kind;
    return record;
}

// Drops the z, which for these points is the dimension's elevation and is kept separately.
KxGePoint2d inPlane(const KxGePoint3d& point) {
    return {point.x, point.y};
}

}  // namespace

void KxDbImpDimension::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    // Clears what an earlier dimension left. A kind fills only some of the points, and the others
    // have to hold defaults.
    kxdbResetLegacyFields(context, KxR12::kDimension);

    KxDbEntityRecord& record = context.entityRecord();
    // Assigned and not merged, so the kind is still empty here and recordOfKind supplies it later.
    // The text flag is reversed: the record marks text placed by the user, the entity marks the
    // default position.
    record.dimensionType = (has(kDefaultTextPosition) ? 0 : KxR12::kTextPlacedByUser) |
                           (has(kBlockIsExclusive) ? KxR12::kOwnsBlock : 0);
    record.elevation = elevation;
    record.extrusion = normal;
    // The entity keeps this point in its plane, so the elevation is put back as z.
    record.textMiddle = {planeTextPosition.x, planeTextPosition.y, elevation};
    record.dimensionText = userText;
    record.dimensionTextAngle = textRotation;
    record.horizontalDirection = horizontalRotation;
    record.dimStyleIndex = getIndexFromId(dimensionStyle, KxDb::kDimStyleIndex);
    record.blockIndex = getIndexFromId(dimBlock, KxDb::kBlockIndex);
    record.points[0] = {blockPosition.x, blockPosition.y, elevation};
    record.scale = {blockScale.sx, blockScale.sy, blockScale.sz};
    record.rotation = blockRotation;
}

void KxDbImpDimension::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    const KxDbObjectId style =
        kxdbIdInCurrentDrawing(context, record.dimStyleIndex, KxDb::kDimStyleIndex);
    // Skipped only when there is no style on either side. A null style from the record still goes
    // through, so that it clears the one the entity had.
    if (style || dimensionStyle) setDimensionStyle(style, true);

    elevation = record.elevation;
    normal = record.extrusion;
    planeTextPosition = inPlane(record.textMiddle);
    changeText(userText, record.dimensionText.c_str());
    textRotation = record.dimensionTextAngle;
    horizontalRotation = record.horizontalDirection;
    dimBlock = kxdbIdInCurrentDrawing(context, record.blockIndex, KxDb::kBlockIndex);
    // The z is dropped, as the elevation was already taken from its own field.
    blockPosition = inPlane(record.points[0]);
    blockScale = KxGeScale3d(record.scale.x, record.scale.y, record.scale.z);
    blockRotation = record.rotation;

    // Starts from nothing, so flags other than the two restored below do not survive a conversion
    // from the record.
    flags = 0;
    // Reversed again, to match toLegacy: without the user flag the text is at its default
    // position.
    storeFlag(kDefaultTextPosition, !(record.dimensionType & KxR12::kTextPlacedByUser));
    storeFlag(kBlockIsExclusive, record.dimensionType & KxR12::kOwnsBlock);
}

void KxDbImpAlignedDimension::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpDimension::toLegacy(context);
    // Has to follow the base conversion, which assigns the whole dimension type and would
    // otherwise erase the kind.
    KxDbEntityRecord& record = recordOfKind(context.entityRecord(), KxR12::kAlignedDimension);
    record.definitionPoint = dimLinePoint;
    // The two extension line origins take the first two places; the third keeps its default from
    // the reset.
    record.dimensionPoints[kFirstPoint] = xLine1Point;
    record.dimensionPoints[kSecondPoint] = xLine2Point;
    record.extensionLineAngle = oblique;
}

void KxDbImpAlignedDimension::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpDimension::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    dimLinePoint = record.definitionPoint;
    xLine1Point = record.dimensionPoints[kFirstPoint];
    xLine2Point = record.dimensionPoints[kSecondPoint];
    oblique = record.extensionLineAngle;
}

void KxDbImpRotatedDimension::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpAlignedDimension::toLegacy(context);
    // The aligned conversion has already stored its points and its own kind. recordOfKind replaces
    // that kind and returns the same record, so the angle can be set in one statement.
    recordOfKind(context.entityRecord(), KxR12::kRotatedDimension).dimensionAngle = rotation;
}

void KxDbImpRotatedDimension::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpAlignedDimension::fromLegacy(context);
    // Only the angle is left to read; the points and the oblique angle are shared with the aligned
    // kind.
    rotation = context.entityRecord().dimensionAngle;
}

void KxDbImp2LineAngularDimension::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpDimension::toLegacy(context);
    KxDbEntityRecord& record = recordOfKind(context.entityRecord(), KxR12::k2LineAngularDimension);
    // The second line is split: its end is the definition point, while its start shares the array
    // with both ends of the first line.
    record.definitionPoint = xLine2End;
    record.dimensionPoints = {xLine1Start, xLine1End, xLine2Start};
    // This is the one kind that uses the record's arc point. The entity holds it flat, so it is
    // raised to the elevation.
    record.arcPoint = {planeArcPoint.x, planeArcPoint.y, elevation};
}

void KxDbImp2LineAngularDimension::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpDimension::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    xLine2End = record.definitionPoint;
    xLine1Start = record.dimensionPoints[kFirstPoint];
    xLine1End = record.dimensionPoints[kSecondPoint];
    xLine2Start = record.dimensionPoints[kThirdPoint];
    planeArcPoint = inPlane(record.arcPoint);
}

void KxDbImp3PointAngularDimension::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpDimension::toLegacy(context);
    KxDbEntityRecord& record = recordOfKind(context.entityRecord(), KxR12::k3PointAngularDimension);
    // Here the point on the arc is the definition point, unlike in the two-line kind, and the
    // centre takes the third place of the array.
    record.definitionPoint = arcPoint;
    record.dimensionPoints = {xLine1Point, xLine2Point, centerPoint};
}

void KxDbImp3PointAngularDimension::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpDimension::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    arcPoint = record.definitionPoint;
    xLine1Point = record.dimensionPoints[kFirstPoint];
    xLine2Point = record.dimensionPoints[kSecondPoint];
    centerPoint = record.dimensionPoints[kThirdPoint];
}

void KxDbImpRadialDimension::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpDimension::toLegacy(context);
    KxDbEntityRecord& record = recordOfKind(context.entityRecord(), KxR12::kRadialDimension);
    record.definitionPoint = center;
    // The chord point goes in the third place, and the first two stay at their defaults.
    record.dimensionPoints[kThirdPoint] = chordPoint;
    record.leaderLength = leaderLength;
}

void KxDbImpRadialDimension::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpDimension::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    center = record.definitionPoint;
    chordPoint = record.dimensionPoints[kThirdPoint];
    leaderLength = record.leaderLength;
}

void KxDbImpDiametricDimension::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpDimension::toLegacy(context);
    KxDbEntityRecord& record = recordOfKind(context.entityRecord(), KxR12::kDiametricDimension);
    // Laid out like a radial dimension, except that the definition point is the far end of the
    // chord and not the centre.
    record.definitionPoint = farChordPoint;
    record.dimensionPoints[kThirdPoint] = chordPoint;
    record.leaderLength = leaderLength;
}

void KxDbImpDiametricDimension::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpDimension::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    farChordPoint = record.definitionPoint;
    chordPoint = record.dimensionPoints[kThirdPoint];
    leaderLength = record.leaderLength;
}

void KxDbImpOrdinateDimension::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpDimension::toLegacy(context);
    KxDbEntityRecord& record = recordOfKind(context.entityRecord(), KxR12::kOrdinateDimension);
    // Set after recordOfKind, which would drop it if it is not among the bits that the mask keeps.
    // Anything but kAlongY counts as along X.
    if (usingXAxis != kAlongY) record.dimensionType |= KxR12::kOrdinateAlongX;
    record.definitionPoint = origin;
    record.dimensionPoints[kFirstPoint] = definingPoint;
    record.dimensionPoints[kSecondPoint] = leaderEndPoint;
}

void KxDbImpOrdinateDimension::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpDimension::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    // Reading gives one of two values only, so any other state the entity had comes back as
    // kAlongX.
    usingXAxis = record.dimensionType & KxR12::kOrdinateAlongX ? kAlongX : kAlongY;
    origin = record.definitionPoint;
    definingPoint = record.dimensionPoints[kFirstPoint];
    leaderEndPoint = record.dimensionPoints[kSecondPoint];
}
