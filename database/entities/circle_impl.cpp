/*
 * Gives a circle its geometry, drawing and filing. The centre is stored in the plane of the
 * normal, and its world position is worked out through m_extrusion, so code that changes the
 * normal must take the world centre first and set it again afterwards. Files hold the stored
 * centre, so the readers set it without conversion.
 */
#include "database/entities/circle_impl.h"

#include "database/entities/entity_drawing.h"
#include "database/include/ellipse.h"

namespace {

constexpr char kSubclass[] = "KxDbCircle";
constexpr int kCenter = KxDb::kDxfPoint;
constexpr int kRadius = KxDb::kDxfReal;

}  // namespace

void KxDbImpCircle::setEcsCenter(const KxGePoint3d& center) {
    recordModified();
    m_ecsCenter = center;
}

void KxDbImpCircle::setRadius(double radius) {
    recordModified();
    // Zero is accepted. A NaN fails the comparison and is ignored like a negative radius.
    if (radius >= 0) m_radius = radius;
}

void KxDbImpCircle::setNormal(const KxGeVector3d& normal) {
    // Taken under the old normal, since the same plane coordinates would mean another world point
    // under the new one.
    const KxGePoint3d worldCenter = center();
    KxDbImpExtruded::setNormal(normal.normal());
    setCenter(worldCenter);
}

KxDbPlanarArc KxDbImpCircle::planarArc() const {
    return {m_ecsCenter, m_radius, 0, KxGe::kTwoPi};
}

Ozra::ErrorStatus KxDbImpCircle::getGeomExtents(KxDbExtents& extents) const {
    KxDbPlanarArc arc = planarArc();
    // planarArc() is virtual; a sweep of zero from an override is measured as a full turn.
    if (arc.sweep == 0) arc.sweep = KxGe::kTwoPi;
    const KxGeMatrix3d toWorld = KxGeMatrix3d::planeToWorld(normal());

    extents = {};
    extents.addPoint(toWorld * arc.pointAt(arc.startAngle));
    extents.addPoint(toWorld * arc.pointAt(arc.endAngle()));
    // The ends alone are not enough: for radius 2 about the origin in the xy plane, both are (2,
    // 0, 0). The turning points supply the other limits.
    arc.addTurningPoints(extents, toWorld);
    m_extrusion.expand(extents);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpCircle::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    // Must come before the extrusion changes, for the reason given in setNormal.
    const KxGePoint3d worldCenter = xform * center();
    m_extrusion.transformBy(xform);
    setCenter(worldCenter);
    m_radius = kxdbScaleByMatrix(xform, m_radius);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpCircle::getTransformedCopy(const KxGeMatrix3d& xform,
                                                    KxDbEntity*& copy) const {
    // The caller's pointer stays null unless the whole copy succeeds.
    copy = nullptr;
    std::unique_ptr<KxDbEntity> made;
    if (xform.isUniScaledOrtho()) {
        made.reset(KxDbEntity::cast(object()->clone()));
        if (!made) return Ozra::eOutOfMemory;
    } else {
        // A circle can't hold a non-uniform scale, so an ellipse with equal axes takes its place:
        // its major axis is as long as the radius, and its ratio is 1.
        made = std::make_unique<KxDbEllipse>(center(), normal(), normal().perpVector() * m_radius,
                                             1.0);
        made->setPropertiesFrom(entity());
    }

    const Ozra::ErrorStatus status = made->transformBy(xform);
    // Ownership passes to the caller only here. After a failure the copy is deleted with made.
    if (status == Ozra::eOk) copy = made.release();
    return status;
}

bool KxDbImpCircle::worldDraw(KxGiWorldDraw* draw) {
    kxdbSetFillAndThickness(*draw, thickness());
    draw->geometry().circle(center(), m_radius, normal());
    return true;
}

Ozra::ErrorStatus KxDbImpCircle::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (kxdbReadsValues(filer)) {
        filer->read(m_ecsCenter);
        // A negative radius is still read, so that the extrusion after it is found in its place,
        // but the old radius stays.
        if (const auto radius = filer->next<double>(); radius >= 0) m_radius = radius;
        m_extrusion.dwgInFields(filer);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpCircle::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) {
        filer->write(m_ecsCenter, m_radius);
        m_extrusion.dwgOutFields(filer);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpCircle::dxfInFields(KxDbDxfFiler* filer) {
    // Values wait in locals, so a rejected group or a missing centre or radius leaves this class's
    // members unchanged.
    KxGePoint3d center;
    double radius = 0;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            case kCenter:
                center = groups->point3d();
                break;
            case kRadius:
                radius = groups->value.real;
                break;
            default:
                if (!groups.takeExtrusion()) return groups.reject();
        }
    }
    if (!groups.isComplete({kCenter, kRadius})) return groups.status();

    m_ecsCenter = center;
    m_radius = radius;
    groups.storeExtrusion(m_extrusion);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpCircle::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    // The extrusion is written in two parts, the thickness before the centre and the normal after
    // the radius.
    m_extrusion.dxfOutThickness(filer);
    filer->write(kCenter, m_ecsCenter);
    filer->write(kRadius, m_radius);
    m_extrusion.dxfOutNormal(filer);
    return filer->filerStatus();
}
