/*
 * Holds the data of a point entity, its position, extrusion and rotation, and files it. The public
 * class forwards to the implementation, whose setters here announce a change before they make it.
 * The extrusion, which stands for thickness and normal together, is a helper object that files,
 * transforms and expands itself. DWG values follow a fixed order that reader and writer share,
 * while DXF values are recognised by their group codes.
 */
#include "database/include/point.h"

#include "database/entities/point_impl.h"

namespace {

constexpr char kSubclass[] = "KxDbPoint";
constexpr int kPosition = KxDb::kDxfPoint;
constexpr int kRotation = KxDb::kDxfAngle;

}  // namespace

KXRX_DEFINE_CLASS(KxDbPoint, KxDbEntity, .create = kxrxNew<KxDbPoint>, .dxfName = "POINT",
                  .appName = KxDb::kAppNone);

KxDbPoint::KxDbPoint() : KxDbEntity(KxDbServices::newImp<KxDbImpPoint>()) {}

// Delegating to the default constructor creates the implementation object, which setPosition()
// needs.
KxDbPoint::KxDbPoint(const KxGePoint3d& position) : KxDbPoint() {
    setPosition(position);
}

KxGePoint3d KxDbPoint::position() const {
    return imp()->position();
}

Ozra::ErrorStatus KxDbPoint::setPosition(const KxGePoint3d& position) {
    imp()->setPosition(position);
    return Ozra::eOk;
}

double KxDbPoint::thickness() const {
    return imp()->thickness();
}

Ozra::ErrorStatus KxDbPoint::setThickness(double thickness) {
    imp()->setThickness(thickness);
    return Ozra::eOk;
}

KxGeVector3d KxDbPoint::normal() const {
    return imp()->normal();
}

Ozra::ErrorStatus KxDbPoint::setNormal(const KxGeVector3d& normal) {
    // Refused before the implementation is touched, so the point keeps its former normal.
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    imp()->setNormal(normal);
    return Ozra::eOk;
}

double KxDbPoint::ecsRotation() const {
    return imp()->ecsRotation();
}

Ozra::ErrorStatus KxDbPoint::setEcsRotation(double angle) {
    imp()->setEcsRotation(angle);
    return Ozra::eOk;
}

void KxDbImpPoint::setPosition(const KxGePoint3d& position) {
    recordModified();
    m_position = position;
}

void KxDbImpPoint::setEcsRotation(double angle) {
    recordModified();
    m_ecsRotation = angle;
}

Ozra::ErrorStatus KxDbImpPoint::getGeomExtents(KxDbExtents& extents) const {
    // The extrusion is applied to a box of the point's own. Expanding the caller's box directly
    // would also stretch what other entities have put into it.
    KxDbExtents own(m_position, m_position);
    m_extrusion.expand(own);
    extents.addExt(own);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpPoint::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    // Tested before either member is changed, so a refused matrix leaves position and extrusion as
    // they were.
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    m_position.transformBy(xform);
    m_extrusion.transformBy(xform);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpPoint::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (kxdbReadsValues(filer)) {
        // Position, extrusion, rotation: dwgOutFields() writes the same order. The values carry no
        // tags, so a change to one method needs the same change in the other.
        filer->read(m_position);
        m_extrusion.dwgInFields(filer);
        filer->read(m_ecsRotation);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpPoint::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) {
        filer->write(m_position);
        m_extrusion.dwgOutFields(filer);
        filer->write(m_ecsRotation);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpPoint::dxfInFields(KxDbDxfFiler* filer) {
    // The values are gathered in locals and stored only once the groups prove complete, so a
    // failed reading does not leave the point half changed.
    KxGePoint3d position;
    // This default must match the one given to writeOptional() in dxfOutFields(), which leaves out
    // a rotation of zero.
    double rotation = 0;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            case kPosition:
                position = groups->point3d();
                break;
            case kRotation:
                rotation = groups->value.real;
                break;
            default:
                // The groups of the extrusion are tried last; a group that is not one of them
                // either ends the reading.
                if (!groups.takeExtrusion()) return groups.reject();
        }
    }
    // The position is the one group that must be present.
    if (!groups.isComplete({kPosition})) return groups.status();

    m_position = position;
    m_ecsRotation = rotation;
    groups.storeExtrusion(m_extrusion);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpPoint::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    filer->write(kPosition, m_position);
    // The two parts of the extrusion are written separately here, while the reader collects them
    // through takeExtrusion() and stores them together.
    m_extrusion.dxfOutThickness(filer);
    m_extrusion.dxfOutNormal(filer);
    filer->writeOptional(kRotation, m_ecsRotation, 0.0);
    return filer->filerStatus();
}
