/*
 * Carries out the edits of a group and keeps three things in step: the entry list, the persistent
 * reactors on the members, and the undo record. Most edits check their input in full, then change
 * reactors and entries, and record a compact undo step. Removed members stay in the list with a
 * mark, so the positions in earlier undo records still fit. While a group has no object id its
 * members get no reactors; closing the new group attaches them.
 */
#include "database/tables/group_impl.h"

#include <algorithm>
#include <unordered_set>

#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/entity.h"
#include "database/tables/dictionary_impl.h"

// The group does not store its name: it is the key of the group dictionary's entry for this
// object. Outside a database, or without such an entry, there is no name.
std::optional<std::string> KxDbImpGroup::name() const {
    if (!database()) return {};

    const auto* groups = kxdbPeek<KxDbDictionary>(database()->groupDictionaryId());
    const auto* entry = groups ? groups->imp()->entries().find(objectId()) : nullptr;
    if (!entry) return {};
    return entry->key;
}

Ozra::ErrorStatus KxDbImpGroup::setName(const char* newName) {
    if (!database()) return Ozra::eNotInDatabase;

    const KxDbOpened<KxDbDictionary> groups(database()->groupDictionaryId(), KxDb::kForWrite);
    if (!groups) return groups.status();

    const auto* entry = groups->imp()->entries().find(objectId());
    if (!entry) return Ozra::eKeyNotFound;
    return groups->imp()->rename(entry, newName) ? Ozra::eOk : Ozra::eInvalidKey;
}

void KxDbImpGroup::setDescription(const char* description) {
    // The old value goes into the undo record, so this has to come before the assignment. The
    // other setters keep the same order.
    if (KxDbDwgFiler* undo = beginUndo(kUndoDescription)) undo->write(m_description);
    m_description = description ? description : "";
}

void KxDbImpGroup::setSelectable(int selectable) {
    if (KxDbDwgFiler* undo = beginUndo(kUndoSelectable)) undo->writeInt16(int16_t(m_selectable));
    m_selectable = selectable;
}

void KxDbImpGroup::setFlag(Flag flag, bool on) {
    // Any flag but kUnnamed is recorded as the second mark, so a further flag would need an undo
    // code of its own.
    if (KxDbDwgFiler* undo = beginUndo(flag == kUnnamed ? kUndoUnnamed : kUndoSecondMark)) {
        undo->writeUInt16(hasFlag(flag));
    }
    m_flags = on ? m_flags | flag : m_flags & ~flag;
}

Ozra::ErrorStatus KxDbImpGroup::insert(std::optional<size_t> position, KxDbObjectId id) {
    const Ozra::ErrorStatus status = addEntries(position, {&id, 1});
    // Reading the position is valid here because addEntries answers eInvalidIndex when there is
    // none.
    if (status == Ozra::eOk) recordEntry(kUndoInsertOne, id, *position);
    return status;
}

Ozra::ErrorStatus KxDbImpGroup::insert(std::optional<size_t> position, Ids ids) {
    const Ozra::ErrorStatus status = addEntries(position, ids);
    if (status == Ozra::eOk) recordIds(kUndoInsertSeveral, ids, position);
    return status;
}

Ozra::ErrorStatus KxDbImpGroup::addEntries(std::optional<size_t> position, Ids ids) {
    assertWriteEnabled(false);
    if (!position || *position > m_entries->size()) return Ozra::eInvalidIndex;

    std::unordered_set<KxDbObjectId> seen;
    for (const KxDbObjectId id : ids) {
        // Just live entries count as duplicates, so a removed member can come back as a second
        // entry. The set catches an id that is given twice in one call.
        if (m_entries->findLive(id) || !seen.insert(id).second) return Ozra::eAlreadyGroupMember;
    }

    // All are opened before any is changed.
    std::vector<KxDbOpened<>> members;
    for (const KxDbObjectId id : ids) {
        const KxDbOpened<>& member = members.emplace_back(openMember(id));
        if (!member) return member.status();
        if (!member->imp()->isEntity()) return Ozra::eNotAnEntity;
    }

    std::vector<Entry> added;
    for (const KxDbOpened<>& member : members) {
        // A group without an id cannot be named as a reactor yet; subClose makes up for it.
        if (objectId()) member->addPersistentReactor(objectId());
        added.push_back(KxDbGroupEntries::entryOf(member->objectId()));
    }
    m_entries->insert(*position, added);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpGroup::remove(std::optional<size_t> position, Ozra::ErrorStatus absent) {
    assertWriteEnabled(false);
    if (!position) return absent;

    setReactor(m_entries->all()[*position].id, false);
    markRemoved(*position, true);
    return Ozra::eOk;
}

// Removes all the given members or none: every id is checked before the first reactor or mark
// changes. With a first index, ids in front of it are refused. For live A, B, C and index 1 the
// lowest position is 1, so B and C pass and A gives eInvalidInput.
Ozra::ErrorStatus KxDbImpGroup::remove(Ids ids, std::optional<uint32_t> firstIndex) {
    assertWriteEnabled(false);
    // No first index means position 0, which refuses nothing. An index beyond the live members
    // becomes SIZE_MAX, which refuses every member.
    const size_t lowest = m_entries->positionAfter(firstIndex.value_or(0)).value_or(SIZE_MAX);
    std::vector<size_t> positions;
    for (const KxDbObjectId id : ids) {
        const std::optional<size_t> position = m_entries->findLive(id);
        if (!position) return Ozra::eNotGroupMember;
        if (*position < lowest) return Ozra::eInvalidInput;
        positions.push_back(*position);
    }

    for (const KxDbObjectId id : ids) setReactor(id, false);
    recordIds(firstIndex ? kUndoRemoveSeveralAt : kUndoRemoveSeveral, ids, firstIndex);
    for (const size_t position : positions) m_entries->setRemoved(position, true);
    return Ozra::eOk;
}

void KxDbImpGroup::markRemoved(size_t position, bool removed) {
    recordEntry(removed ? kUndoRemoveOne : kUndoRestoreOne, m_entries->all()[position].id,
                position);
    m_entries->setRemoved(position, removed);
}

Ozra::ErrorStatus KxDbImpGroup::replace(KxDbObjectId oldId, KxDbObjectId newId) {
    assertWriteEnabled(false);
    // This also refuses to replace a live member by itself.
    if (m_entries->findLive(newId)) return Ozra::eAlreadyGroupMember;
    const std::optional<size_t> position = m_entries->findLive(oldId);
    if (!position) return Ozra::eNotGroupMember;

    const KxDbOpened<> member = openMember(newId);
    if (!member) return member.status();
    if (!member->imp()->isEntity()) return Ozra::eInvalidInput;

    if (objectId()) member->addPersistentReactor(objectId());
    setReactor(oldId, false);
    // The entry keeps its position, so the new member takes the old one's place in the order.
    m_entries->setId(*position, newId);
    if (KxDbDwgFiler* undo = beginUndo(kUndoReplace)) {
        undo->writeHardPointer(newId);
        undo->writeHardPointer(oldId);
    }
    return Ozra::eOk;
}

// Moves count live members, starting at index from, so that the first of them ends at index to.
// The target counts the list without the moved ones. With A, B, C, D, from 0, to 2 and count 1,
// the others are B, C, D and the result is B, C, A, D. Removed and erased entries do not move
// along.
Ozra::ErrorStatus KxDbImpGroup::transfer(uint32_t from, uint32_t to, uint32_t count) {
    if (from == to) return Ozra::eOk;

    std::vector<Entry> moved;
    std::vector<Entry> others;
    uint32_t index = 0;
    for (const Entry& entry : m_entries->all()) {
        const bool moves = entry.isLive() && index >= from && moved.size() < count;
        (moves ? moved : others).push_back(entry);
        if (entry.isLive()) ++index;
    }
    if (moved.size() < count) return Ozra::eInvalidInput;
    // The check above ensures that count is not greater than index, so the subtraction cannot
    // wrap.
    if (to > index - count) return Ozra::eInvalidIndex;

    // The target is written before the source because undoing is the same move with the two
    // exchanged: 0 to 2 is undone by 2 to 0.
    if (KxDbDwgFiler* undo = beginUndo(kUndoTransfer)) undo->write(to, from, count);
    m_entries->assign(std::move(others));
    // With to equal to the number of remaining live entries there is no entry to go in front of,
    // and the moved ones go to the end.
    m_entries->insert(m_entries->positionOf(to).value_or(m_entries->size()), moved);
    return Ozra::eOk;
}

void KxDbImpGroup::reverse() {
    // Reversing twice restores the order, so the undo record needs no data.
    beginUndo(kUndoReverse);
    m_entries->assign({m_entries->all().rbegin(), m_entries->all().rend()});
}

void KxDbImpGroup::clear() {
    assertWriteEnabled();
    // The reactors go first, since the walk over the members needs the entries.
    setAllReactors(false);
    m_entries->assign({});
}

// Applies a change to the live members, each opened for write in turn. A failure ends the loop,
// but members already changed stay changed. The ids are a copy, so a change that reaches back into
// the group does not upset the walk.
Ozra::ErrorStatus KxDbImpGroup::changeMembers(
    const std::function<void(KxDbEntity&)>& change) const {
    for (const KxDbObjectId id : m_entries->liveIds()) {
        // A member whose object cannot be peeked at is skipped without an error.
        if (!kxdbPeek(id)) continue;

        const KxDbOpened<> member = openMember(id);
        if (!member) return member.status();
        KxDbEntity* entity = KxDbEntity::cast(member.get());
        if (!entity) return Ozra::eNotAnEntity;
        change(*entity);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpGroup::subErase(bool erasing) {
    assertWriteEnabled(false);
    // The entries stay while the group is erased, so unerasing can give the same members their
    // reactor back.
    setAllReactors(!erasing);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpGroup::subClose() {
    // The ids of a fresh clone are still those of the original's members.
    if (hasState(kNewObject) && !hasState(kIdsInFlux) && isReallyClosing())
        attachReactors(objectId());
    return Ozra::eOk;
}

// Opens for write, as adding or removing a reactor changes the member. On failure the result is
// empty and holds the status, which callers pass on.
KxDbOpened<> KxDbImpGroup::openMember(KxDbObjectId id) {
    KxDbOpened<> member;
    member.openWith([id](KxDbObject*& object) {
        return kxdbOpenKxDbObjectIgnoreLock(object, id, KxDb::kForWrite, true);
    });
    return member;
}

void KxDbImpGroup::setReactor(KxDbObjectId memberId, bool attached) const {
    const KxDbOpened<> member = openMember(memberId);
    if (!member || !objectId()) return;

    attached ? member->addPersistentReactor(objectId())
             : member->removePersistentReactor(objectId());
}

void KxDbImpGroup::setAllReactors(bool attached) const {
    // A copy, since the members' reactors may change the group.
    for (const Entry& entry : std::vector(m_entries->all())) {
        // Members that are erased but not removed are included, so they keep their link to the
        // group.
        if (!entry.isRemoved()) setReactor(entry.id, attached);
    }
}

// Works on members without opening them. The id is a parameter because a group read from DXF may
// not have its own yet.
void KxDbImpGroup::attachReactors(KxDbObjectId groupId) const {
    if (!groupId) return;

    for (const Entry& entry : m_entries->all()) {
        const KxDbObject* member = kxdbPeek(entry.id);
        if (member) member->imp()->attachPersistentReactor(groupId);
    }
}

void KxDbImpGroup::detachReactors() const {
    for (const Entry& entry : m_entries->all()) {
        // Removed members gave up their reactor when they were removed.
        const KxDbObject* member = entry.isRemoved() ? nullptr : kxdbPeek(entry.id);
        if (member) member->imp()->dropPersistentReactor(objectId());
    }
}
