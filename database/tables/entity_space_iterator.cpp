/*
 * Walks one owner's entities by following the links that the entities hold, or, for a block with
 * filters set, by taking ids from an index set. The position is an id for a resident list, a
 * pointer for one in memory, or a marker state whose id is looked up through the owner on request;
 * with none of these the walk is over. Filters have to be set before the walk is started, since
 * starting is what builds the index set. A scanner can park the filter state of a level in its
 * scan stack and take it back later.
 */
#include "database/tables/entity_space_iterator.h"

#include "database/core/fatal.h"
#include "database/core/legacy/scanner.h"
#include "database/core/peek.h"
#include "database/include/block_begin.h"
#include "database/include/dictionary.h"
#include "database/include/sequence_end.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/filter_index_set.h"
#include "database/tables/indexes/spatial_index_iterator.h"

namespace {

constexpr char kModule[] = "dbspace";

KxDbEntitySpace* spaceOf(const KxDbObject* owner) {
    return owner ? owner->imp()->entitySpace() : nullptr;
}

/// What KxDbObjectId::isErased answers, read from the stub here: it is asked at every step.
bool isErased(KxDbObjectId id) {
    // A null id counts as not erased, which is what ends the skipping loop in step at the end of a
    // list.
    return id && id->isErased();
}

// The begin marker is tested first; any other entity with the kBlockMarker state then counts as an
// end marker.
KxDbEntitySpaceIterator::State stateOn(const KxDbEntity& entity) {
    if (KxDbBlockBegin::cast(&entity)) return KxDbEntitySpaceIterator::kOnBeginMarker;
    const bool isEnd =
        entity.imp()->hasState(KxDbImpObject::kBlockMarker) || KxDbSequenceEnd::cast(&entity);
    return isEnd ? KxDbEntitySpaceIterator::kOnEndMarker : KxDbEntitySpaceIterator::kOnMember;
}

}  // namespace

KxDbEntitySpaceIterator::KxDbEntitySpaceIterator(const KxDbEntitySpace& space, bool skipErased) {
    startOnMember(&space, false, skipErased);
}

// Positioning -----------------------------------------------------------------------------------

void KxDbEntitySpaceIterator::standOn(KxDbObjectId id) {
    // The trail and the status belong to one run of links, so each new position clears both. The
    // owner, the mode and the filters are kept.
    m_state = kOnMember;
    m_status = Ozra::eOk;
    m_currentId = id;
    m_currentEntity = nullptr;
    m_trail.reset();
}

void KxDbEntitySpaceIterator::start(const KxDbEntitySpace* space, bool fromEnd) {
    standOn({});
    m_isResident = space && space->isDatabaseResident();
    m_isBlockSpace = space && space->isBlockSpace();
    m_ownerId = space ? space->ownerId() : KxDbObjectId();
    if (!space) return;

    if (!m_isResident) {
        m_currentEntity = fromEnd ? space->lastEntity() : space->firstEntity();
        return;
    }
    if (!fromEnd) m_currentId = space->firstEntityId();
    // The status can be ignored: if no index set can be built, the filters are dropped and the
    // position set above still holds.
    if (m_filterStack && m_isBlockSpace) buildFilteredIteration();
}

void KxDbEntitySpaceIterator::startInside(KxDbObjectId ownerId, bool fromEnd) {
    startOnObject(kxdbPeek(ownerId), fromEnd);
}

void KxDbEntitySpaceIterator::startOnObject(const KxDbObject* owner, bool fromEnd) {
    start(spaceOf(owner), fromEnd);
}

void KxDbEntitySpaceIterator::startOnMember(const KxDbEntitySpace* space, bool fromEnd,
                                            bool skipErased) {
    start(space, fromEnd);
    // In memory, start has already chosen the right end, and under filters the index set has
    // chosen the position. A null space also leaves here, before it is dereferenced.
    if (!m_isResident || isFiltering()) return;
    if (fromEnd) m_currentId = space->lastEntityId();
    if (skipErased && m_currentId.isErased()) step(fromEnd, true);
}

void KxDbEntitySpaceIterator::startMemory(KxDbEntity* entity) {
    if (!entity || KxDbSequenceEnd::cast(entity)) kxdbFatal(kModule);

    // The entity's own id decides the mode: a null id means a list in memory, where the pointer is
    // the position.
    standOn(entity->objectId());
    m_isResident = !m_currentId.isNull();
    m_ownerId = entity->ownerId();
    if (!m_isResident) m_currentEntity = entity;
}

void KxDbEntitySpaceIterator::seek(KxDbObjectId id) {
    if (!id) kxdbFatal(kModule, Ozra::eNullObjectId);

    standOn({});
    m_isResident = true;
    const KxDbObject* object = kxdbPeek(id);
    const KxDbEntity* entity = KxDbEntity::cast(object);
    // An id that opens as something other than an entity leaves the walk done. One that cannot be
    // reached at all is still stood on, with a null owner.
    if (object && !entity) return;

    m_ownerId = entity ? entity->ownerId() : KxDbObjectId();
    m_state = entity ? stateOn(*entity) : kOnMember;
    // On a marker the current id stays null, and current finds it through m_ownerId.
    if (m_state != kOnMember) return;
    m_currentId = id;
    checkFilteredPosition();
}

void KxDbEntitySpaceIterator::standPastEndOf(KxDbObjectId ownerId) {
    standOn({});
    m_isResident = true;
    // The owner is kept so that a backward step from here can find the list's last member.
    m_ownerId = ownerId;
}

// Walking ---------------------------------------------------------------------------------------

KxDbObjectId KxDbEntitySpaceIterator::currentOffMember() const {
    if (m_currentEntity) kxdbFatal(kModule, Ozra::eWrongDatabase);
    if (m_state == kOnMember) return m_currentId;

    const KxDbObject* owner = kxdbPeek(m_ownerId);
    if (!owner) return {};
    return m_state == kOnBeginMarker ? owner->imp()->beginMarkerId() : owner->imp()->endMarkerId();
}

KxDbObjectId KxDbEntitySpaceIterator::step(bool backward, bool skipErased) {
    if (m_currentEntity) kxdbFatal(kModule, Ozra::eWrongDatabase);
    if (m_state != kOnMember) return stepFromMarker(backward, skipErased);

    if (isFiltering()) {
        // The index set has its own order, so the direction and skipErased have no effect here.
        // Once the id is null it stays null.
        if (m_currentId) m_currentId = m_filtered->next();
        return m_currentId;
    }
    if (m_currentId) {
        // A forward step from past the end stays there, while a backward one enters the list at
        // its last member.
        followLink(backward);
    } else if (const KxDbEntitySpace* space = backward ? spaceOf(kxdbPeek(m_ownerId)) : nullptr) {
        standOn(space->lastEntityId());
    }
    while (skipErased && isErased(m_currentId)) followLink(backward);
    return m_currentId;
}

void KxDbEntitySpaceIterator::followLink(bool backward) {
    const KxDbObjectId from = m_currentId;
    // The entity is reached once for its link, and once more only where it could not be the
    // first time, to tell an end of the list from what is no entity.
    const KxDbImpEntity* entity = kxdbPeekEntity(from);
    m_currentId = entity ? entity->linkedEntityId(!backward) : KxDbObjectId();
    if (!m_currentId) {
        // A null link from a readable entity is the normal end and leaves the status alone.
        if (!entity && !kxdbPeekEntity(from)) m_status = Ozra::eNotAnEntity;
    } else if (!m_trail.advance(from, m_currentId, backward)) {
        // The trail refused this link, so the walk stops here instead of running on through
        // damaged links.
        m_currentId.setNull();
        m_status = Ozra::eDwgObjectImproperlyRead;
    }
}

KxDbObjectId KxDbEntitySpaceIterator::stepFromMarker(bool backward, bool skipErased) {
    // Inward is forward from the begin marker (false == false) or backward from the end marker
    // (true == true). Entering an empty list leaves the walk done; it does not cross to the other
    // marker.
    const bool goesInward = backward == (m_state == kOnEndMarker);
    const KxDbObject* owner = goesInward ? kxdbPeek(m_ownerId) : nullptr;
    if (const KxDbEntitySpace* space = spaceOf(owner)) {
        startOnMember(space, backward, skipErased);
        return m_currentId;
    }

    // With an owner that has no list, an inward step goes straight to the opposite marker. An
    // outward step has a null owner here, so it ends the walk.
    m_state = backward ? kOnBeginMarker : kOnEndMarker;
    const KxDbObjectId otherMarker = owner ? current() : KxDbObjectId();
    if (!otherMarker) standOn({});
    return otherMarker;
}

KxDbEntity* KxDbEntitySpaceIterator::currentMemory() const {
    if (m_isResident) kxdbFatal(kModule);
    return m_currentEntity;
}

KxDbEntity* KxDbEntitySpaceIterator::stepMemory(bool backward) {
    if (const KxDbEntity* entity = currentMemory()) {
        m_currentEntity = backward ? entity->imp()->prevEntity() : entity->imp()->nextEntity();
    }
    return m_currentEntity;
}

// Filtering -------------------------------------------------------------------------------------

void KxDbEntitySpaceIterator::setFilterStack(const KxDbFilterStack* stack) {
    // A new stack keeps an index set that is already built; only null releases it.
    m_filterStack = stack;
    if (!stack) m_filtered.reset();
}

Ozra::ErrorStatus KxDbEntitySpaceIterator::buildFilteredIteration() {
    const auto status = buildIndexSet();
    // This also drops a set whose build failed halfway, so isFiltering cannot see it.
    if (status != Ozra::eOk) setFilterStack(nullptr);
    return status;
}

Ozra::ErrorStatus KxDbEntitySpaceIterator::buildIndexSet() {
    const KxDbOpened<KxDbBlockTableRecord> block(m_ownerId, KxDb::kForRead);
    if (!block) return block.status();

    const bool isUnresolved = block->isFromExternalReference() && !block->isResolved();
    // Only a block whose list has a source block id, and which is not an unresolved external
    // reference, can be walked by its indexes.
    if (isUnresolved || !block->imp()->entities().sourceBlockId()) return Ozra::eKeyNotFound;
    const KxDbOpened<KxDbDictionary> indexes = block->imp()->openIndexDictionary(KxDb::kForRead);
    if (!indexes || !m_filterStack || m_filterStack->empty()) return Ozra::eKeyNotFound;

    m_filtered = std::make_shared<KxDbFilterIndexSet>();
    const auto status = m_filtered->build(m_filterStack->back(), *indexes);
    if (status != Ozra::eOk) return status;
    standOn(m_filtered->start());
    return m_currentId ? Ozra::eOk : Ozra::eEndOfObject;
}

void KxDbEntitySpaceIterator::checkFilteredPosition() {
    // An entity that the index set cannot find gives no place to go on from, so the walk returns
    // to the links.
    if (isFiltering() && m_filtered->seek(m_currentId) != Ozra::eOk) abandonFiltering();
}

void KxDbEntitySpaceIterator::abandonFiltering() {
    if (m_scanner) kxdbResetScanStack(*m_scanner);
    kxdbClearSpatialQueryBoxes();
    setFilterStack(nullptr);
    // Keeps isFiltering false, even if a stack is set again, until the next start works the flag
    // out anew.
    m_isBlockSpace = false;
}

void KxDbEntitySpaceIterator::saveToScanStack(KxDbScanner& scanner) const {
    KxDbScanStack& stack = scanner.scanStack;
    // The index set is shared with the slot, not copied. A level outside 0 to 50 makes at() throw.
    stack.saved.at(stack.level) = {m_filterStack, m_filtered, m_isBlockSpace, m_currentId, true};
}

void KxDbEntitySpaceIterator::restoreFromScanStack(KxDbScanner& scanner) {
    KxDbScanStack& stack = scanner.scanStack;
    KxDbScanStack::Saved& saved = stack.saved.at(stack.level);
    // A slot can be taken back once; an unused one leaves the walk unchanged. The saved current id
    // is not put back, so the position stays as it is.
    if (!std::exchange(saved.isUsed, false)) return;

    m_scanner = &scanner;
    m_filterStack = saved.filterStack;
    m_filtered = std::move(saved.filtered);
    m_isBlockSpace = saved.isBlockSpace;
}

void kxdbResetScanStack(KxDbScanner& scanner) {
    // Assigning an empty stack sets the level to 0 and releases the index sets held by the slots.
    scanner.scanStack = {};
    scanner.walk.setFilterStack(nullptr);
    scanner.keepsFilterState = true;
}
