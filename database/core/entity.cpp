// The public half of an entity. The work is done in KxDbImpEntity.

#include "database/include/entity.h"

#include "database/core/entity_impl.h"
#include "database/include/color.h"

KXRX_DEFINE_CLASS(KxDbEntity, KxDbObject);

// The implementation object is created here and handed to the base class, so the methods below can
// call through imp() without a check.
KxDbEntity::KxDbEntity() : KxDbObject(KxDbServices::newImp<KxDbImpEntity>()) {}

// The pieces are added behind whatever the array already holds. The status is returned only after
// the transfer, so pieces that were made before a failure reach the caller too.
Ozra::ErrorStatus KxDbEntity::explode(KxDbVoidPtrArray& entities) const {
    KxDbImpEntity::EntitySet pieces;
    const Ozra::ErrorStatus status = imp()->explode(pieces);
    // release() ends the set's ownership. Without it the pieces would be destroyed on return and
    // the array would hold dangling pointers; from here on the caller has to free them.
    for (auto& piece : pieces) entities.append(piece.release());
    return status;
}

KxDbObjectId KxDbEntity::blockId() const {
    return imp()->blockId();
}

KxCmColor KxDbEntity::color() const {
    return imp()->color();
}

uint16_t KxDbEntity::colorIndex() const {
    return imp()->colorIndex();
}

// doSubents goes through unchanged, here and in the other property setters: nothing at this level
// walks the subentities.
Ozra::ErrorStatus KxDbEntity::setColor(const KxCmColor& color, bool doSubents) {
    return imp()->setColor(color, doSubents);
}

Ozra::ErrorStatus KxDbEntity::setColorIndex(uint16_t index, bool doSubents) {
    return imp()->setColorIndex(index, doSubents);
}

char* KxDbEntity::layer() const {
    return imp()->layer();
}

KxDbObjectId KxDbEntity::layerId() const {
    return imp()->layerId();
}

// The DXF read sets its layer through the same implementation call, with an id that it has already
// looked up in the drawing being filled.
Ozra::ErrorStatus KxDbEntity::setLayer(KxDbObjectId layerId, bool doSubents) {
    return imp()->setLayer(layerId, doSubents);
}

Ozra::ErrorStatus KxDbEntity::setLayer(const char* name, bool doSubents) {
    return imp()->setLayer(name, doSubents);
}

char* KxDbEntity::linetype() const {
    return imp()->linetype();
}

KxDbObjectId KxDbEntity::linetypeId() const {
    return imp()->linetypeId();
}

Ozra::ErrorStatus KxDbEntity::setLinetype(KxDbObjectId linetypeId, bool doSubents) {
    return imp()->setLinetype(linetypeId, doSubents);
}

Ozra::ErrorStatus KxDbEntity::setLinetype(const char* name, bool doSubents) {
    return imp()->setLinetype(name, doSubents);
}

// A scale of 1.0 is the neutral value, which dxfOutFields() leaves out of the file.
double KxDbEntity::linetypeScale() const {
    return imp()->linetypeScale();
}

Ozra::ErrorStatus KxDbEntity::setLinetypeScale(double scale, bool doSubents) {
    return imp()->setLinetypeScale(scale, doSubents);
}

KxDb::Visibility KxDbEntity::visibility() const {
    return imp()->visibility();
}

Ozra::ErrorStatus KxDbEntity::setVisibility(KxDb::Visibility visibility, bool doSubents) {
    return imp()->setVisibility(visibility, doSubents);
}

// The source is handed on as it comes, with no test for null at this level.
Ozra::ErrorStatus KxDbEntity::setPropertiesFrom(const KxDbEntity* source, bool doSubents) {
    return imp()->setPropertiesFrom(source, doSubents);
}

// Names no database, so the choice of one is left to the implementation. The flag is fixed to true
// in both overloads and is not open to callers.
void KxDbEntity::setDatabaseDefaults() {
    imp()->setDatabaseDefaults(true);
}

void KxDbEntity::setDatabaseDefaults(KxDbDatabase* database) {
    imp()->setDatabaseDefaults(database, true);
}

// Goes straight to the implementation's method of the same name, without passing through
// setDatabaseDefaults() or its flag.
void KxDbEntity::subSetDatabaseDefaults(KxDbDatabase* database) {
    imp()->subSetDatabaseDefaults(database);
}

void KxDbEntity::getEcs(KxGeMatrix3d& ecs) const {
    imp()->getEcs(ecs);
}

Ozra::ErrorStatus KxDbEntity::getGeomExtents(KxDbExtents& extents) const {
    return imp()->getGeomExtents(extents);
}

Ozra::ErrorStatus KxDbEntity::transformBy(const KxGeMatrix3d& xform) {
    return imp()->transformBy(xform);
}

// The result of the implementation's drawing is returned to the caller, whereas viewportDraw() has
// none to return.
bool KxDbEntity::worldDraw(KxGiWorldDraw* draw) {
    return imp()->worldDraw(draw);
}

void KxDbEntity::viewportDraw(KxGiViewportDraw* draw) {
    imp()->viewportDraw(draw);
}

void KxDbEntity::saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType) {
    imp()->saveAs(draw, saveType);
}

Ozra::ErrorStatus KxDbEntity::draw() {
    return imp()->draw();
}

void KxDbEntity::recordGraphicsModified(bool modified) {
    imp()->recordGraphicsModified(modified);
}

// numPaths and paths are references that the implementation fills in. Nothing is allocated, copied
// or freed at this level.
Ozra::ErrorStatus KxDbEntity::getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                                       const KxGePoint3d& pickPoint,
                                                       const KxGeMatrix3d& viewXform, int& numPaths,
                                                       KxDbFullSubentPath*& paths, int numInserts,
                                                       KxDbObjectId* insertStack) const {
    return imp()->getSubentPathsAtGsMarker(type, marker, pickPoint, viewXform, numPaths, paths,
                                           numInserts, insertStack);
}

// The lookup in the other direction: from a subentity path to its markers, where
// getSubentPathsAtGsMarker() goes from a marker to paths.
Ozra::ErrorStatus KxDbEntity::getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                                       KxDbIntArray& markers) const {
    return imp()->getGsMarkersAtSubentPath(path, markers);
}

KxDbEntity* KxDbEntity::subentPtr(const KxDbFullSubentPath& path) const {
    return imp()->subentPtr(path);
}

// Refuses without making a copy. The output pointer keeps whatever value the caller gave it, so
// the status has to be tested before the pointer is used.
Ozra::ErrorStatus KxDbEntity::getTransformedCopy(const KxGeMatrix3d&, KxDbEntity*&) const {
    return Ozra::eNotSupported;
}

// Neither this nor unhighlight() touches the entity or its display, so a caller need not undo
// anything after the refusal.
Ozra::ErrorStatus KxDbEntity::highlight(const KxDbFullSubentPath&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbEntity::unhighlight(const KxDbFullSubentPath&) const {
    return Ozra::eNotSupported;
}

// The two arrays are neither filled nor cleared, so points from an earlier call remain in them;
// only the status shows that nothing was found here.
Ozra::ErrorStatus KxDbEntity::getOsnapPoints(KxDb::OsnapMode, int, const KxGePoint3d&,
                                             const KxGePoint3d&, const KxGeMatrix3d&,
                                             KxGePoint3dArray&, KxDbIntArray&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbEntity::getGripPoints(KxGePoint3dArray&, KxDbIntArray&, KxDbIntArray&) const {
    return Ozra::eNotSupported;
}

// The entity stays where it is, in line with getGripPoints(), which offers no grips to move.
Ozra::ErrorStatus KxDbEntity::moveGripPointsAt(const KxDbIntArray&, const KxGeVector3d&) {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbEntity::getStretchPoints(KxGePoint3dArray&) const {
    return Ozra::eNotSupported;
}

// Likewise moves nothing, as getStretchPoints() reports no points whose indices could be passed.
Ozra::ErrorStatus KxDbEntity::moveStretchPointsAt(const KxDbIntArray&, const KxGeVector3d&) {
    return Ozra::eNotSupported;
}

// eNotSupported differs from finding no intersection: the point array is left as it was and says
// nothing about whether the entities meet.
Ozra::ErrorStatus KxDbEntity::intersectWith(const KxDbEntity*, KxDb::Intersect, KxGePoint3dArray&,
                                            int, int) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbEntity::intersectWith(const KxDbEntity*, KxDb::Intersect, const KxGePlane&,
                                            KxGePoint3dArray&, int, int) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbEntity::boundingBoxIntersectWith(const KxDbEntity*, KxDb::Intersect,
                                                       KxGePoint3dArray&, int, int) const {
    return Ozra::eNotSupported;
}

// The bounding box forms answer as the exact ones do, so falling back from one to the other gains
// a caller nothing.
Ozra::ErrorStatus KxDbEntity::boundingBoxIntersectWith(const KxDbEntity*, KxDb::Intersect,
                                                       const KxGePlane&, KxGePoint3dArray&, int,
                                                       int) const {
    return Ozra::eNotSupported;
}
