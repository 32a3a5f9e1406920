// An entity's hooks and notifications, and the answers of the operations that a class leaves alone.

#include "database/core/entity_impl.h"

#include <utility>

#include "database/core/class_numbers.h"
#include "database/core/database_impl.h"
#include "database/core/graphics_cache.h"
#include "database/core/peek.h"
#include "database/core/persistent_reactor.h"
#include "database/include/block_begin.h"
#include "database/include/block_end.h"
#include "database/include/layer_table.h"
#include "database/include/opened.h"
#include "database/runtime/global_mode.h"
#include "database/runtime/host_hooks.h"
#include "geometry/foundation/matrix3d.h"

namespace {

// The object must not be null, since its class is read at once. Classes derived from the named one
// match too.
bool isOfClass(const KxDbObject* object, const char* className) {
    return kxdbIsClassOrDescendant(object->isA(), className);
}

/// An entity that has its place in a list only because of its class.
bool isBoundToItsClass(const KxDbObject* object) {
    // Markers are bound in each mode, but vertices, face records and attributes only while the
    // global mode word is 0. With any other value, subHandOverTo lets those be replaced by an
    // entity of another class.
    if (kxdbIsMarkerEntity(object)) return true;
    return kxdbGlobalModeWord == 0 && kxdbIsSubEntity(object);
}

}  // namespace

bool kxdbIsMarkerEntity(const KxDbObject* object) {
    return KxDbBlockBegin::cast(object) || KxDbBlockEnd::cast(object) ||
           isOfClass(object, "KxDbSequenceEnd");
}

bool kxdbIsSubEntity(const KxDbObject* object) {
    return isOfClass(object, "KxDbVertex") || isOfClass(object, "KxDbFaceRecord") ||
           isOfClass(object, "KxDbAttribute");
}

KxDbImpEntity::KxDbImpEntity() {
    // A new entity starts with a graphics change pending, so the first close that ends its changes
    // reports it.
    setState(kEntity | kGraphicsModified);
}

KxDbImpEntity::~KxDbImpEntity() = default;

bool KxDbImpEntity::isInPaperSpace() const {
    // An entity without a stub has no owner to compare, so the current space decides. With a stub,
    // a null block id gives false.
    if (!stub()) return kxdbIsPaperSpaceCurrent();
    const KxDbImpDatabase* owner = databaseImp();
    return owner && blockId() && blockId().isSameObjectAs(owner->paperSpaceBlockId());
}

bool KxDbImpEntity::needsProxyGraphics() const {
    // Every reader of release 14 knows these two, although they have no fixed number.
    return dwgClassNumber() >= KxDb::kZombieEntityClassNumber &&
           !isOfClass(object(), "KxDbHatch") && !isOfClass(object(), "KxDbPolyline");
}

void KxDbImpEntity::createGraphicsCache() {
    m_graphicsCache.reset(KxDbGraphicsCache::create());
}

void KxDbImpEntity::deleteGraphicsCache() {
    m_graphicsCache.reset();
}

Ozra::ErrorStatus KxDbImpEntity::bindStub(KxDbStub* stub, bool relink) {
    const Ozra::ErrorStatus status = KxDbImpObject::bindStub(stub, relink);
    // The three standard linetype codes are relative to the entity's drawing, so another linetype
    // is stored again after the base class has bound the stub.
    if (relink && m_linetypeCode == kOtherLinetype) storeLinetypeId(otherLinetypeId());
    return status;
}

void KxDbImpEntity::initOpenFlags() {
    KxDbImpObject::initOpenFlags();
    setState(kGraphicsModified);
}

Ozra::ErrorStatus KxDbImpEntity::setOwnerId(KxDbObjectId ownerId) {
    markStubChanged();
    return KxDbImpObject::setOwnerId(ownerId);
}

void KxDbImpEntity::markStubChanged() {
    // An entity that is in no drawing has no stub, and so nothing to mark.
    if (stub()) stub()->markChanged();
}

Ozra::ErrorStatus KxDbImpEntity::subOpen(KxDb::OpenMode mode) {
    // Only an outermost open for write can be refused by a locked layer. Reading, a nested open
    // and an entity without a layer pass.
    if (mode != KxDb::kForWrite || hasState(kInNestedOpen) || !m_layerId) return Ozra::eOk;

    // The layer is only looked at, so it does not matter who has it open. One that is missing
    // locks nothing.
    const auto* layer = kxdbPeek<KxDbLayerTableRecord>(m_layerId);
    return layer && layer->isLocked() ? Ozra::eOnLockedLayer : Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpEntity::subClose() {
    // An undo open ends its changes at each close, a write open only when the entity is not
    // resident in a transaction. For a resident one, the pending change is not reported here.
    const bool endsChanges =
        hasState(kOpenForUndo) || (hasState(kOpenForWrite) && !hasState(kTransactionResident));
    // A reactor that closes its own read of the entity must not start the notification again.
    if (!endsChanges || !hasState(kGraphicsModified) || hasState(kNotifying)) return Ozra::eOk;

    // The current drawing is told only of its own entities, while the reactors are told whichever
    // drawing the entity is in.
    if (kxdbIsCurrentDrawing(database())) kxdbCurDwgObjectModified(object());
    notifyGraphicsModified();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpEntity::subHandOverTo(KxDbObject* newObject) {
    if (!newObject) return Ozra::eNullObjectPointer;
    if (!newObject->imp()->isEntity()) return Ozra::eIllegalReplacement;
    // All checks come before the first change, so a refusal leaves both entities as they were. A
    // block end can give way to another block end, but not to an entity of another class.
    if (newObject->isA() != object()->isA() &&
        (isBoundToItsClass(object()) || isBoundToItsClass(newObject))) {
        return Ozra::eIllegalReplacement;
    }

    KxDbImpEntity& heir = *static_cast<KxDbEntity*>(newObject)->imp();
    // The links must be read before they are cleared below. An heir without a stub keeps them as
    // full ids, and setStub later codes them by handle: for an entity with handle 20, a next link
    // to 21 of the same table then needs no storage.
    heir.keepLinks(links());
    keepLinks({});
    heir.m_graphicsCache.reset(m_graphicsCache.take());
    heir.storeOwnerId(ownerId());
    storeOwnerId({});
    heir.setDatabaseDefaults(database(), false);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpEntity::subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                               bool swapExtensionDictionary) {
    const auto status = KxDbImpObject::subSwapIdWith(otherId, swapXData, swapExtensionDictionary);
    // When the base class refuses, neither links nor caches have moved.
    if (status != Ozra::eOk) return status;

    KxDbImpEntity& other = *static_cast<KxDbEntity*>(otherId->residentObject())->imp();
    // A link code means "beside my own handle", so the codes cannot be exchanged as the caches
    // are. The links go across as ids, and keepLinks codes them for the receiving stub. The copy
    // is needed because the next call overwrites this entity's links.
    const Links own = links();
    keepLinks(other.links());
    other.keepLinks(own);
    std::swap(m_graphicsCache, other.m_graphicsCache);
    return Ozra::eOk;
}

void KxDbImpEntity::recordModified(bool autoUndo, KxDb::UndoKind undoKind) {
    KxDbImpObject::recordModified(autoUndo, undoKind);
    // This mark is what lets a later subClose or draw notify the entity reactors.
    setState(kGraphicsModified);
}

void KxDbImpEntity::recordGraphicsModified(bool modified) {
    // Clearing the mark sends the notification first, so a later close does not repeat it. With
    // nothing pending, false sends nothing.
    if (!modified && hasState(kGraphicsModified)) notifyGraphicsModified();
    setState(kGraphicsModified, modified);
}

void KxDbImpEntity::notifyGraphicsModified() {
    // Most entities have no reactor, and the notification is not worth making for none.
    if (!reactorList()) return;
    notifyReactors([&](KxDbObjectReactor& reactor) {
        // Reactors of neither entity type are passed over, and one that is both is called once, as
        // a transient one.
        if (auto* transient = dynamic_cast<KxDbEntityReactor*>(&reactor)) {
            transient->modifiedGraphics(entity());
        } else if (auto* persistent = dynamic_cast<KxDbPersistentEntityReactor*>(&reactor)) {
            persistent->modifiedGraphics(entity());
        }
    });
}

Ozra::ErrorStatus KxDbImpEntity::draw() {
    // A pending change is reported before drawing. If the entity's drawing is not current, or it
    // has none, the reactors are still told and the mark is cleared, but the call ends with an
    // error before prepareToDraw.
    if (hasState(kOpenForWrite) && hasState(kGraphicsModified)) {
        const bool isCurrent = database() && databaseImp()->isCurrent();
        if (isCurrent) kxdbCurDwgObjectModified(object());
        recordGraphicsModified(false);
        if (!isCurrent) return Ozra::eNotCurrentDatabase;
    }
    prepareToDraw();
    kxdbCurDwgObjectModified(object());
    return Ozra::eOk;
}

void KxDbImpEntity::saveAs(KxGiWorldDraw* draw, KxDb::SaveType /*saveType*/) {
    // The save type makes no difference here: the entity is saved as it draws itself.
    entity()->worldDraw(draw);
}

void KxDbImpEntity::getEcs(KxGeMatrix3d& ecs) const {
    ecs = KxGeMatrix3d();
}

Ozra::ErrorStatus KxDbImpEntity::getGeomExtents(KxDbExtents& /*extents*/) const {
    // The extents are left as the caller passed them, so the status must be tested before they are
    // used.
    return Ozra::eInvalidExtents;
}

Ozra::ErrorStatus KxDbImpEntity::transformBy(const KxGeMatrix3d& /*xform*/) {
    // The entity has to be open for write even though this default changes nothing.
    assertWriteEnabled(false, false);
    return Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbImpEntity::getTransformedCopy(const KxGeMatrix3d& /*xform*/,
                                                    KxDbEntity*& /*copy*/) const {
    // The copy pointer is not set, so it means nothing after this status.
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbImpEntity::explode(EntitySet& /*entities*/) const {
    return Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbImpEntity::getSubentPathsAtGsMarker(KxDb::SubentType, int, const KxGePoint3d&,
                                                          const KxGeMatrix3d&, int& numPaths,
                                                          KxDbFullSubentPath*& paths, int,
                                                          KxDbObjectId*) const {
    // Both outputs are cleared despite the error, so a caller that loops over the paths finds
    // none.
    numPaths = 0;
    paths = nullptr;
    return Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbImpEntity::getGsMarkersAtSubentPath(const KxDbFullSubentPath& /*path*/,
                                                          KxDbIntArray& /*markers*/) const {
    // Unlike the paths above, the marker array is not cleared and keeps what it held.
    return Ozra::eNotApplicable;
}

KxDbEntity* KxDbImpEntity::subentPtr(const KxDbFullSubentPath& /*path*/) const {
    // Null is the normal answer for a class without subentities of its own, so callers must test
    // for it.
    return nullptr;
}
