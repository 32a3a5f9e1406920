/*
 * Keeps a trace or solid as corners in the plane of its normal, with one elevation common to them
 * all, and converts to and from world points through m_extrusion. Extents, transforming and
 * drawing start from worldCorners, while DWG and DXF filing carries the plane values themselves.
 * The stored corners mean something only together with the normal, so the two have to change in
 * step.
 */
#include "database/entities/trace_impl.h"

#include "database/entities/corner_groups.h"
#include "database/entities/entity_drawing.h"
#include "database/include/viewport_draw.h"

namespace {

/// Also of a solid.
constexpr char kSubclass[] = "KxDbTrace";

}  // namespace

Ozra::ErrorStatus KxDbImpTrace::getPointAt(uint16_t index, KxGePoint3d& point) const {
    if (index >= kCornerCount) return Ozra::eInvalidIndex;
    point = m_extrusion.toWorld({corners[index].x, corners[index].y, elevation});
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpTrace::setPointAt(uint16_t index, const KxGePoint3d& point) {
    recordModified();
    if (index >= kCornerCount) return Ozra::eInvalidIndex;
    const KxGePoint3d inPlane = m_extrusion.toPlane(point);
    corners[index] = {inPlane.x, inPlane.y};
    // The elevation is shared, so this also moves the other corners: with z as the normal, setting
    // one corner to (1, 2, 5) lifts all of them to 5.
    elevation = inPlane.z;
    return Ozra::eOk;
}

KxDbImpTrace::WorldCorners KxDbImpTrace::worldCorners() const {
    WorldCorners points;
    for (uint16_t i = 0; i < kCornerCount; ++i) getPointAt(i, points[i]);
    return points;
}

void KxDbImpTrace::setWorldCorners(const WorldCorners& points) {
    // The last point decides the elevation: heights of 0, 0, 0 and 5 along the normal leave the
    // whole shape at 5.
    for (uint16_t i = 0; i < kCornerCount; ++i) setPointAt(i, points[i]);
}

void KxDbImpTrace::setElevation(double value) {
    recordModified();
    elevation = value;
}

// Geometry --------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpTrace::getGeomExtents(KxDbExtents& extents) const {
    // Collected apart from the caller's extents, so that the thickness widens only this shape and
    // not what was gathered before.
    KxDbExtents own;
    for (const KxGePoint3d& point : worldCorners()) own.addPoint(point);
    m_extrusion.expand(own);
    extents.addExt(own);
    return Ozra::eOk;
}

void KxDbImpTrace::transformPlane(const KxGeMatrix3d& xform) {
    // Has to be read before the normal changes, since the conversion uses the normal of the
    // moment. Setting the corners at the end converts them back into the new plane.
    WorldCorners points = worldCorners();
    for (KxGePoint3d& point : points) point.transformBy(xform);
    setNormal(kxdbTransformNormal(xform, normal()));
    setWorldCorners(points);
}

Ozra::ErrorStatus KxDbImpTrace::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    // Under unequal scaling the thickness would have no single factor, so a trace refuses such a
    // matrix before it changes a corner.
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;
    transformPlane(xform);
    setThickness(KxDbExtrusion::scaled(xform, thickness()));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSolid::transformBy(const KxGeMatrix3d& xform) {
    // Unlike a trace, a solid takes any matrix and keeps its thickness as it is.
    transformPlane(xform);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSolid::getTransformedCopy(const KxGeMatrix3d& xform,
                                                   KxDbEntity*& copy) const {
    // The caller receives the copy before it is transformed and has to take charge of it whatever
    // status comes back.
    copy = static_cast<KxDbEntity*>(clone());
    copy->setPropertiesFrom(entity());
    return copy->transformBy(xform);
}

void KxDbImpTrace::viewportDraw(KxGiViewportDraw* draw) {
    const KxDbDatabase* drawing = kxdbDrawnDatabase(draw->context(), *this);
    if (!drawing) return;
    KxGiSubEntityTraits& traits = draw->subEntityTraits();
    KxGiViewportGeometry& geometry = draw->geometry();
    kxdbSetContinuous(traits, drawing);

    const WorldCorners points = worldCorners();
    // Corners are stored in zigzag order, so the outline visits 0, 2, 3, 1. Stored as (0, 0), (10,
    // 0), (0, 10), (10, 10), they would cross themselves if joined by index. The repeated first
    // point closes the polyline; the polygon calls leave it out by passing kCornerCount.
    const KxGePoint3d outline[] = {points[0], points[2], points[3], points[1], points[0]};
    const KxGeVector3d direction = normal();
    KxGeMatrix3d toWorld;
    geometry.getModelToWorldTransform(toWorld);
    // The normal is in model coordinates and the view direction in world coordinates, so the
    // normal is converted first. Only a view straight along it gets the solid fill; other views
    // get the extruded outline.
    if ((toWorld * direction).isParallelTo(draw->viewport().viewDirection())) {
        traits.setFillType(kFillSolid);
        geometry.polygon(kCornerCount, outline);
        return;
    }

    traits.setThickness(thickness());
    geometry.polyline(std::size(outline), outline, &direction);
    if (draw->regenType() != kRegenHideOrShade && draw->regenType() != kRegenRender) return;

    traits.setFillType(kFillOutline);
    geometry.polygon(kCornerCount, outline);
    // Stays in force until the function returns, so the second polygon lands one thickness along
    // the normal and forms the far face.
    const KxGiModelTransform top(draw->context(),
                                 KxGeMatrix3d::translation(direction * thickness()));
    geometry.polygon(kCornerCount, outline);
}

// Filing ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpTrace::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (!kxdbReadsValues(filer)) return filer->filerStatus();

    // Read on its own line because the file has the thickness first and the normal last. As two
    // arguments of one call, their reading order would not be fixed.
    const auto newThickness = filer->next<double>();
    filer->read(elevation);
    for (KxGePoint2d& corner : corners) filer->read(corner);
    m_extrusion.store(newThickness, filer->next<KxGeVector3d>());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpTrace::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) return filer->filerStatus();

    filer->write(thickness(), elevation);
    for (const KxGePoint2d& corner : corners) filer->write(corner);
    filer->write(normal());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpTrace::dxfInFields(KxDbDxfFiler* filer) {
    recordModified();
    // No corner is required: one that the file leaves out keeps its place.
    std::array<KxGePoint2d, kCornerCount> newCorners = corners;
    double newElevation = elevation;

    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        if (KxDbCornerGroup::includes(groups->code)) {
            // Corner codes are consecutive, so the distance from the first code is the corner's
            // index. Each corner also brings a height, and the last one read becomes the
            // elevation.
            newCorners[groups->code - KxDbCornerGroup::kFirst] = groups->point2d();
            newElevation = groups->point3d().z;
        } else if (!groups.takeExtrusion()) {
            // The values read so far are still in locals, so rejecting the record leaves corners,
            // elevation, thickness and normal as they were.
            return groups.reject(Ozra::eInvalidResBuf);
        }
    }
    if (!groups.isComplete()) return groups.status();

    // Reached only after a complete record; from here on the new values replace the old ones
    // together.
    corners = newCorners;
    elevation = newElevation;
    m_extrusion.store(groups.thickness(), KxDbExtrusion::unitOrZAxis(groups.normal()));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpTrace::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    for (int i = 0; i < kCornerCount; ++i) {
        // The common elevation is repeated as the z of every corner, which is where dxfInFields
        // picks it up again.
        filer->write(KxDbCornerGroup::kFirst + i,
                     KxGePoint3d(corners[i].x, corners[i].y, elevation));
    }
    filer->writeOptional(KxDb::kDxfThickness, thickness(), 0.0);
    m_extrusion.dxfOutNormal(filer);
    return filer->filerStatus();
}
