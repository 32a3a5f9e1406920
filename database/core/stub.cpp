/*
 * Moves a stub's object between its possible places: memory, the drawing file, a host's keeping,
 * or behind another stub. The target is a union, so the flags must change together with it;
 * kResident and kForwarded decide how its bits are read. Opening goes through fetchObject(), which
 * loads the object on demand, and then hands over to the object's own open(). Forwarding first
 * retires the old object, and swapping exchanges targets along with the flags that describe them.
 */
#include "database/core/stub.h"

#include <algorithm>
#include <utility>

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/fatal.h"
#include "database/core/graphics_cache.h"
#include "database/core/handle_table.h"
#include "database/include/dwg_filer.h"
#include "database/runtime/host_hooks.h"

namespace {

constexpr char kModule[] = "stub";

/// The flags that describe the object, and so go with it when two stubs are swapped.
constexpr uint16_t kObjectFlags = KxDbStub::kErased | KxDbStub::kPinned | 0xFF00;

// Fetches without opening, so this may read the drawing file, yet leaves no open to be closed. The
// cast to KxDbEntity is valid only after isEntity() has agreed.
KxDbImpEntity* entityBehind(KxDbStub& stub) {
    KxDbObject* object = nullptr;
    if (stub.fetchObject(object) != Ozra::eOk || !object) return nullptr;
    return object->imp()->isEntity() ? static_cast<KxDbEntity*>(object)->imp() : nullptr;
}

}  // namespace

KxDbHandle KxDbStub::handleApart() const {
    return ownTable()->handleApartOf(this);
}

Ozra::ErrorStatus KxDbStub::setOwnsSubEntities(bool owns) {
    set(kOwnsSubEntities, owns);
    return Ozra::eOk;
}

void KxDbStub::unbind() {
    // Once kResident is cleared the union is read as a file position, and leftover pointer bits
    // would pass for one. Zero makes hasObject() false and fetchObject() answer
    // ePermanentlyErased.
    last()->m_target.position = 0;
    clear(kResident);
    setReaders(0);
}

void KxDbStub::setFilePosition(int64_t position) {
    last()->m_target.position = position;
    clear(kResident | kFileState);
    set(kOnFile);
}

Ozra::ErrorStatus KxDbStub::fetchObject(KxDbObject*& object) {
    object = residentObject();
    // Tests the flag and not the pointer: a new stub starts out resident with a null target, which
    // counts as success.
    if (has(kResident)) return Ozra::eOk;
    if (filePosition() == 0) return Ozra::ePermanentlyErased;
    if (has(kHeldAway)) {
        kxdbPagedObjectHook(this, object);
        return Ozra::eOk;
    }
    // A non-zero position must come with kHeldAway or kOnFile, else nothing tells where it leads.
    // markChanged() keeps to this by dropping those flags only while the object is resident.
    if (!has(kOnFile)) kxdbFatal(kModule);
    return last()->readFromFile(filePosition(), object);
}

Ozra::ErrorStatus KxDbStub::readFromFile(int64_t position, KxDbObject*& object) {
    object = nullptr;
    KxDbDatabase* owner = database();
    if (!owner) return Ozra::eNoDatabase;
    KxDbDwgFiler* filer = owner->inputFiler();
    if (!filer) return Ozra::eNoInputFiler;

    // One damaged record must not make all the others unreadable.
    filer->resetFilerStatus();
    Ozra::ErrorStatus status = filer->seek(position, KxDb::kSeekStart);
    if (status != Ozra::eOk) return status;

    KxDbHandle filedHandle;
    status = kxdbReadObjectRecord(object, last(), filedHandle, owner, filer, position);
    if (status != Ozra::eOk) {
        // Puts the stub back to waiting on file, whatever the failed read left in its target, so
        // that a later fetch tries the same position again.
        setFilePosition(position);
        return status;
    }
    clear(kFileState);
    set(kOnFile);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbStub::openObject(KxDbObject*& object, KxDb::OpenMode mode, bool openErased,
                                       bool nested) {
    const Ozra::ErrorStatus status = fetchObject(object);
    if (status != Ozra::eOk) return status;
    // A fetch may succeed with a null object; for an open that counts as a failure.
    return object ? object->imp()->open(mode, openErased, nested) : Ozra::ePermanentlyErased;
}

Ozra::ErrorStatus KxDbStub::openEntity(KxDbEntity*& entity, KxDb::OpenMode mode, bool openErased,
                                       bool nested) {
    KxDbObject* object = nullptr;
    const Ozra::ErrorStatus status = openObject(object, mode, openErased, nested);
    entity = object && object->imp()->isEntity() ? static_cast<KxDbEntity*>(object) : nullptr;
    if (status != Ozra::eOk || entity) return status;

    // The object was opened successfully but is of the wrong kind, so that open must be undone
    // before refusing. It cannot be null here, because openObject() never returns eOk with a null
    // object.
    kxdbRequire(kModule, object->close());
    return Ozra::eNotAnEntity;
}

KxDbObject* KxDbStub::pinObject() {
    KxDbObject* object = nullptr;
    fetchObject(object);
    if (object) set(kPinned);
    return object;
}

Ozra::ErrorStatus KxDbStub::retireObject(bool keepObject) {
    // An unread object without reactors has nobody to notify, so it is not loaded just to be
    // retired.
    if (filePosition() != 0 && has(kOnFile) && !has(kHasReactors)) return Ozra::eOk;

    KxDbObject* object = nullptr;
    const Ozra::ErrorStatus status = openObject(object, KxDb::kForNotify, true, true);
    // ePermanentlyErased means that there is nothing left to retire, which suits the caller as
    // well as success.
    if (status != Ozra::eOk) return status == Ozra::ePermanentlyErased ? Ozra::eOk : status;

    KxDbImpObject& imp = *object->imp();
    bool wasWritable = false;
    imp.setState(KxDbImpObject::kInNestedOpen);
    if (imp.upgradeFromNotify(wasWritable) == Ozra::eOk) {
        imp.recordModified(true, KxDb::kUndoForwarded);
    }
    // The goodbye goes out while the stub is still bound and the object alive; unbinding and
    // deletion must follow it. With keepObject the object survives, and deleting it is left to the
    // caller.
    imp.notifyGoodbye();
    imp.unbindStub();
    imp.initOpenFlags();
    if (!keepObject) delete object;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbStub::forwardTo(KxDbStub* target, bool keepObject) {
    if (target) {
        // A chain that came back to its start would never end.
        if (target->last() == last()) return Ozra::eInvalidInput;
        const Ozra::ErrorStatus status = retireObject(keepObject);
        if (status != Ozra::eOk) return status;
    }
    // Overwrites the union, so it has to wait until retireObject() has reached the old object
    // through it.
    m_target.forward = target;
    setOwn(kForwarded, target != nullptr);
    return Ozra::eOk;
}

// Changes this stub itself, since last() would lead to the target. The object is only checked for
// null; the caller still has to bind() it.
Ozra::ErrorStatus KxDbStub::endForwarding(const KxDbObject* object) {
    if (!isForwarded()) return Ozra::eNotForwarded;
    if (!object) return Ozra::eNullObjectPointer;

    m_target.object = nullptr;
    setOwn(kForwarded | kFileState, false);
    setOwn(kChanged);
    return Ozra::eOk;
}

void KxDbStub::swapWith(KxDbStub* other) {
    KxDbStub& first = *last();
    KxDbStub& second = *other->last();
    std::swap(first.m_target, second.m_target);
    std::swap(first.m_readers, second.m_readers);

    // A target cannot be read without the flags that tell its kind.
    const bool sameKind = first.hasOwn(kResident) == second.hasOwn(kResident);
    const uint16_t moving = sameKind ? kObjectFlags : kObjectFlags | kResident | kFileState;
    // Holds the bits in which the two stubs differ, among those that move; flipping them on both
    // sides swaps them. With 0x0040 (resident) and 0x0001 (on file) the difference is 0x0041,
    // which gives 0x0001 and 0x0040, each then with kChanged added. If both chains end in the same
    // stub, the difference is 0 and only kChanged is set.
    const uint16_t difference = (first.m_flags ^ second.m_flags) & moving;
    first.m_flags = (first.m_flags ^ difference) | kChanged;
    second.m_flags = (second.m_flags ^ difference) | kChanged;
}

KxDbEntitySpace* KxDbStub::ownerEntitySpace() {
    const KxDbImpEntity* entity = entityBehind(*this);
    return entity ? entity->ownerEntitySpace() : nullptr;
}

const KxDbGraphicsCache* KxDbStub::graphicsCache() {
    const KxDbImpEntity* entity = entityBehind(*this);
    return entity ? entity->graphicsCache() : nullptr;
}

void KxDbStub::getCachedExtents(int32_t extents[6]) {
    const KxDbGraphicsCache* cache = graphicsCache();
    std::ranges::copy(cache ? cache->extents() : KxDbGraphicsCache::kDefaultExtents, extents);
}
