/*
 * Gives callers the public face of a group and forwards the work to its implementation object.
 * Callers count live members, while the entry list also holds removed and erased ones, so the
 * methods here turn an index into a position, or back, before or after the forwarded call.
 * Property setters change the member entities and not the group. Notifications from members come
 * in through erased and goodbye, which depend on the group being a persistent reactor of its
 * members.
 */
#include "database/include/group.h"

#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/entity.h"
#include "database/tables/dictionary_impl.h"
#include "database/tables/group_impl.h"

KXRX_DEFINE_CLASS(KxDbGroup, KxDbObject, .create = kxrxNew<KxDbGroup>, .dxfName = "GROUP",
                  .appName = KxDb::kAppTessary);

KxDbGroup::KxDbGroup() : KxDbObject(KxDbServices::newImp<KxDbImpGroup>()) {}

KxDbGroup::KxDbGroup(const char* description, int selectable) : KxDbGroup() {
    setDescription(description);
    setSelectable(selectable);
}

KxDbGroupIterator* KxDbGroup::newIterator() {
    return imp()->newIterator();
}

const char* KxDbGroup::description() const {
    return imp()->description().c_str();
}

Ozra::ErrorStatus KxDbGroup::setDescription(const char* description) {
    imp()->setDescription(description);
    return Ozra::eOk;
}

int KxDbGroup::isSelectable() const {
    return imp()->selectable();
}

Ozra::ErrorStatus KxDbGroup::setSelectable(int selectable) {
    imp()->setSelectable(selectable);
    return Ozra::eOk;
}

// The position is the count of all entries, so the new member also goes behind removed and erased
// ones at the end.
Ozra::ErrorStatus KxDbGroup::append(KxDbObjectId id) {
    return imp()->insert(imp()->entries().size(), id);
}

Ozra::ErrorStatus KxDbGroup::append(const KxDbObjectIdArray& ids) {
    return imp()->insert(imp()->entries().size(), ids);
}

Ozra::ErrorStatus KxDbGroup::prepend(KxDbObjectId id) {
    return insertAt(0, id);
}

Ozra::ErrorStatus KxDbGroup::prepend(const KxDbObjectIdArray& ids) {
    return insertAt(0, ids);
}

// The index becomes the position just behind that many live entries. With live A, removed B and
// live C, index 1 gives position 1, in front of B. An index above the live count gives no
// position, and insert answers eInvalidIndex.
Ozra::ErrorStatus KxDbGroup::insertAt(uint32_t index, KxDbObjectId id) {
    return imp()->insert(imp()->entries().positionAfter(index), id);
}

Ozra::ErrorStatus KxDbGroup::insertAt(uint32_t index, const KxDbObjectIdArray& ids) {
    return imp()->insert(imp()->entries().positionAfter(index), ids);
}

Ozra::ErrorStatus KxDbGroup::remove(KxDbObjectId id) {
    return imp()->remove(imp()->entries().findLive(id), Ozra::eNotGroupMember);
}

// Without a first index the ids may lie anywhere in the group. An id that is not a live member
// fails the call before anything changes.
Ozra::ErrorStatus KxDbGroup::remove(const KxDbObjectIdArray& ids) {
    return imp()->remove(ids, std::nullopt);
}

// Here the index names a live entry and not a gap: with live A, removed B and live C, index 1
// finds C at position 2.
Ozra::ErrorStatus KxDbGroup::removeAt(uint32_t index) {
    return imp()->remove(imp()->entries().positionOf(index), Ozra::eInvalidIndex);
}

// The index is a lower bound: an id whose live entry lies before it makes the call fail.
Ozra::ErrorStatus KxDbGroup::removeAt(uint32_t index, const KxDbObjectIdArray& ids) {
    return imp()->remove(ids, index);
}

// Clearing empties the list, whereas remove leaves marked entries in it.
Ozra::ErrorStatus KxDbGroup::clear() {
    imp()->clear();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbGroup::replace(KxDbObjectId oldId, KxDbObjectId newId) {
    return imp()->replace(oldId, newId);
}

Ozra::ErrorStatus KxDbGroup::transfer(uint32_t from, uint32_t to, uint32_t count) {
    return imp()->transfer(from, to, count);
}

Ozra::ErrorStatus KxDbGroup::reverse() {
    imp()->reverse();
    return Ozra::eOk;
}

uint32_t KxDbGroup::numEntities() const {
    // The end position has all live entries before it, so its index is their number.
    return imp()->entries().indexOf(imp()->entries().size());
}

bool KxDbGroup::has(const KxDbEntity* entity) const {
    return entity && imp()->entries().findLive(entity->objectId());
}

// The ids go behind what the array already holds, and the result counts just those added here.
uint32_t KxDbGroup::allEntityIds(KxDbObjectIdArray& ids) const {
    const std::vector<KxDbObjectId> members = imp()->entries().liveIds();
    for (const KxDbObjectId id : members) ids.append(id);
    return static_cast<uint32_t>(members.size());
}

Ozra::ErrorStatus KxDbGroup::getIndex(KxDbObjectId id, uint32_t& index) const {
    const std::optional<size_t> position = imp()->entries().findLive(id);
    // The caller's index keeps its old value on this path.
    if (!position) return Ozra::eNotGroupMember;

    index = imp()->entries().indexOf(*position);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbGroup::setColor(const KxCmColor& color) {
    assertWriteEnabled(false, false);
    // Members are opened and changed one after another. The first that cannot be opened ends the
    // call, and those before it keep the new colour. The setters below work in the same way.
    return imp()->changeMembers([&](KxDbEntity& member) { member.setColor(color); });
}

Ozra::ErrorStatus KxDbGroup::setColorIndex(uint16_t index) {
    return imp()->changeMembers([&](KxDbEntity& member) { member.setColorIndex(index); });
}

Ozra::ErrorStatus KxDbGroup::setLayer(const char* name) {
    return imp()->changeMembers([&](KxDbEntity& member) { member.setLayer(name); });
}

Ozra::ErrorStatus KxDbGroup::setLayer(KxDbObjectId id) {
    return imp()->changeMembers([&](KxDbEntity& member) { member.setLayer(id); });
}

Ozra::ErrorStatus KxDbGroup::setLinetype(const char* name) {
    return imp()->changeMembers([&](KxDbEntity& member) { member.setLinetype(name); });
}

Ozra::ErrorStatus KxDbGroup::setLinetype(KxDbObjectId id) {
    return imp()->changeMembers([&](KxDbEntity& member) { member.setLinetype(id); });
}

Ozra::ErrorStatus KxDbGroup::setLinetypeScale(double scale) {
    return imp()->changeMembers([&](KxDbEntity& member) { member.setLinetypeScale(scale); });
}

Ozra::ErrorStatus KxDbGroup::setVisibility(KxDb::Visibility visibility) {
    return imp()->changeMembers([&](KxDbEntity& member) { member.setVisibility(visibility); });
}

void KxDbGroup::erased(const KxDbObject* source, bool erasing) {
    imp()->memberErased(source->objectId(), erasing);
}

void KxDbGroup::goodbye(const KxDbObject* source) {
    imp()->memberGone(source->objectId());
}

// Takes the groups of a database out of the reactor lists of their members. Opening the groups for
// read is enough, since their own entries stay as they are.
void kxdbDetachGroupReactors(KxDbDatabase* database) {
    const KxDbOpened<KxDbDictionary> groups(database->groupDictionaryId(), KxDb::kForRead);
    if (!groups) return;

    for (const auto& [number, entry] : groups->imp()->entries().byNumber()) {
        const KxDbOpened<KxDbGroup> group(entry.id, KxDb::kForRead);
        // A group that reports another database is passed over.
        if (group && group->database() == database) group->imp()->detachReactors();
    }
}
