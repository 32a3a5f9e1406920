// An entity's place in its owner's list.

#include "database/core/entity_impl.h"
#include "database/core/handle_table.h"
#include "database/core/object_extras.h"
#include "database/core/stub.h"
#include "database/include/database.h"
#include "database/include/id_mapping.h"

namespace {

Ozra::ErrorStatus fetchEntity(KxDbObjectId id, const KxDbImpEntity*& entity) {
    KxDbObject* object = nullptr;
    const Ozra::ErrorStatus status = id->fetchObject(object);
    if (status != Ozra::eOk) return status;
    if (!object || !object->imp()->isEntity()) return Ozra::eNotAnEntity;
    entity = static_cast<KxDbEntity*>(object)->imp();
    return Ozra::eOk;
}

/// Moves `id` along the links until it is null, or `isWanted(id)`.
template <class NextOf, class IsWanted>
Ozra::ErrorStatus skipUntil(KxDbObjectId& id, NextOf nextOf, IsWanted isWanted) {
    for (int32_t steps = 0; id && !isWanted(id); ++steps) {
        // More steps than there are objects: a file has linked the entities in a circle.
        if (!id.database() || steps > id.database()->approxNumObjects()) {
            return Ozra::eDwgObjectImproperlyRead;
        }
        const KxDbImpEntity* skipped = nullptr;
        const Ozra::ErrorStatus status = fetchEntity(id, skipped);
        if (status != Ozra::eOk) return status;
        id = nextOf(*skipped);
    }
    return Ozra::eOk;
}

}  // namespace

KxDbStub* KxDbImpEntity::adjacentStub(Link link) const {
    // Without a stub the entity is being deleted with its whole drawing.
    if (!stub()) return nullptr;
    const uint64_t own = stub()->ownHandle().value();
    return stub()->ownTable()->findStub(KxDbHandle(link == kNext ? own + 1 : own - 1));
}

bool KxDbImpEntity::isAdjacentStub(Link link, KxDbObjectId id) const {
    if (!stub() || stub()->ownTable() != id.stub()->ownTable()) return false;
    // The null handle is in no table, so a step past either end of the handles matches nothing.
    const uint64_t own = stub()->ownHandle().value();
    return id.stub()->ownHandle().value() == (link == kNext ? own + 1 : own - 1);
}

KxDbObjectId KxDbImpEntity::linkedId(Link link) const {
    switch (link == kNext ? m_nextLinkCode : m_prevLinkCode) {
        case kNoLink:
            return {};
        case kAdjacentStub:
            return adjacentStub(link);
        default:
            return link == kNext ? extras()->nextLink : extras()->prevLink;
    }
}

void KxDbImpEntity::keepLink(Link link, KxDbObjectId id) {
    LinkCode code = kStoredLink;
    if (!id) code = kNoLink;
    if (id && isAdjacentStub(link, id)) code = kAdjacentStub;
    keepLinkAs(link, id, code);
}

void KxDbImpEntity::keepLinkAs(Link link, KxDbObjectId id, LinkCode code) {
    if (link == kNext) {
        m_nextLinkCode = code;
    } else {
        m_prevLinkCode = code;
    }

    if (code == kStoredLink) {
        (link == kNext ? makeExtras().nextLink : makeExtras().prevLink) = id;
    } else if (Extras* storage = extras()) {
        (link == kNext ? storage->nextLink : storage->prevLink) = {};
        releaseEmptyExtras();
    }
}

KxDbObjectId KxDbImpEntity::linkedEntityId(bool next) const {
    return linkedId(next ? kNext : kPrevious);
}

KxDbImpEntity::Links KxDbImpEntity::links() const {
    return {linkedId(kPrevious), linkedId(kNext)};
}

void KxDbImpEntity::keepLinks(const Links& links) {
    keepLink(kPrevious, links.previous);
    keepLink(kNext, links.next);
}

void KxDbImpEntity::setStub(KxDbStub* stub) {
    // A new entity has no links yet, and every entity that a drawing's deletion unbinds has
    // dropped them.
    if (m_prevLinkCode == kNoLink && m_nextLinkCode == kNoLink) {
        KxDbImpObject::setStub(stub);
        return;
    }
    const Links kept = links();
    KxDbImpObject::setStub(stub);
    keepLinks(kept);
}

void KxDbImpEntity::dropLinks() {
    keepLinks({});
}

Ozra::ErrorStatus KxDbImpEntity::followLink(Link link, KxDbObjectId& id, bool skipErased,
                                            bool markSkipped) const {
    id = linkedId(link);
    if (!skipErased) return Ozra::eOk;

    const auto nextOf = [&](const KxDbImpEntity& skipped) {
        if (markSkipped) skipped.stub()->set(KxDbStub::kSortMark);
        return skipped.linkedId(link);
    };
    return skipUntil(id, nextOf, [](KxDbObjectId candidate) { return !candidate.isErased(); });
}

Ozra::ErrorStatus KxDbImpEntity::nextEntityId(KxDbObjectId& id, bool skipErased,
                                              bool markSkipped) const {
    return followLink(kNext, id, skipErased, markSkipped);
}

Ozra::ErrorStatus KxDbImpEntity::prevEntityId(KxDbObjectId& id, bool skipErased,
                                              bool markSkipped) const {
    return followLink(kPrevious, id, skipErased, markSkipped);
}

bool KxDbImpEntity::linksTo(bool next, KxDbObjectId id) const {
    const Link link = next ? kNext : kPrevious;
    const auto code = static_cast<LinkCode>(next ? m_nextLinkCode : m_prevLinkCode);
    // The stub of a handle is the only one that its table holds for it, so a stub of the entity's
    // table with the handle beside the entity's own is the one that the link finds.
    if (code == kAdjacentStub && id) return isAdjacentStub(link, id);
    return linkedId(link) == id;
}

void KxDbImpEntity::storeLink(Link link, KxDbObjectId id) {
    keepLink(link, id);
    markLinkStored();
}

void KxDbImpEntity::markLinkStored() {
    if (!stub()) return;
    // The marks change no forwarding, so the stub at the end of the chain is found once.
    KxDbStub* target = stub()->last();
    target->setOwn(KxDbStub::kFileState, false);
    if (!target->hasOwn(KxDbStub::kErased)) target->setOwn(KxDbStub::kChanged);
}

void KxDbImpEntity::setNextEntityId(KxDbObjectId id) {
    storeLink(kNext, id);
}

void KxDbImpEntity::setPrevEntityId(KxDbObjectId id) {
    storeLink(kPrevious, id);
}

void KxDbImpEntity::storeLinksAsLast(KxDbObjectId previous) {
    storeLink(kPrevious, previous);
    // Storing a null next link changes nothing more where there is none and no extra storage
    // that could hold one: the stub has the marks of the previous link's storing already.
    if (m_nextLinkCode == kNoLink && !extras()) return;
    storeLink(kNext, {});
}

void KxDbImpEntity::storeLinksAsLastAfter(KxDbImpEntity& previous, KxDbObjectId previousId) {
    const KxDbObjectId id = objectId();
    // Where the previous member is the one that its id leads to, the two links join the same
    // two stubs, and each stub is beside the other exactly where the other is beside it: one
    // look at their handles codes both links.
    if (!id || !previousId || previous.stub() != previousId.stub()) {
        previous.setNextEntityId(id);
        storeLinksAsLast(previousId);
        return;
    }
    const LinkCode code = isAdjacentStub(kPrevious, previousId) ? kAdjacentStub : kStoredLink;
    previous.keepLinkAs(kNext, id, code);
    previous.markLinkStored();
    keepLinkAs(kPrevious, previousId, code);
    markLinkStored();
    // As storeLinksAsLast: a null next link stored changes nothing more where there is none.
    if (m_nextLinkCode == kNoLink && !extras()) return;
    storeLink(kNext, {});
}

void KxDbImpEntity::joinAsPlainLast(KxDbDatabase& database, KxDbImpEntity* previous,
                                    KxDbObjectId previousId, bool cachesGraphics) {
    storeDatabaseDefaults(&database, false);
    const KxDbObjectId id = objectId();
    if (previous && previous->stub() == previousId.stub()) {
        // As storeLinksAsLastAfter: one look at the two handles codes both links.
        const LinkCode code = isAdjacentStub(kPrevious, previousId) ? kAdjacentStub : kStoredLink;
        previous->keepLinkAs(kNext, id, code);
        previous->markLinkStored();
        keepLinkAs(kPrevious, previousId, code);
    } else {
        if (previous) previous->setNextEntityId(id);
        keepLink(kPrevious, previousId);
    }
    // A null next link stored changes nothing more where there is none.
    if (m_nextLinkCode != kNoLink || extras()) keepLink(kNext, {});
    if (cachesGraphics && !graphicsCache()) KxDbImpEntity::createGraphicsCache();
}

void KxDbImpEntity::takePlainOwner(KxDbObjectId ownerId) {
    KxDbImpObject::setOwnerId(ownerId);
    // The defaults, the links and the owner each mark the stub as changed from its file; one
    // walk along its forwarding chain marks it for all three, which change no forwarding.
    KxDbStub* target = stub()->last();
    target->setOwn(KxDbStub::kFileState, false);
    target->setOwn(KxDbStub::kChanged);
}

void KxDbImpEntity::setSpaceOwner(KxDbObjectId ownerId) {
    storeOwnerId(ownerId);
    markStubChanged();
}

const KxDbEntityMemoryLinks* KxDbImpEntity::memoryLinks() const {
    return extras() ? extras()->memoryLinks.get() : nullptr;
}

KxDbEntityMemoryLinks& KxDbImpEntity::makeMemoryLinks() {
    std::unique_ptr<KxDbEntityMemoryLinks>& links = makeExtras().memoryLinks;
    if (!links) links = std::make_unique<KxDbEntityMemoryLinks>();
    return *links;
}

void KxDbImpEntity::releaseEmptyMemoryLinks() {
    std::unique_ptr<KxDbEntityMemoryLinks>& links = extras()->memoryLinks;
    if (links->isEmpty()) links.reset();
    releaseEmptyExtras();
}

KxDbEntity* KxDbImpEntity::nextEntity() const {
    return memoryLinks() ? memoryLinks()->nextEntity : nullptr;
}

KxDbEntity* KxDbImpEntity::prevEntity() const {
    return memoryLinks() ? memoryLinks()->prevEntity : nullptr;
}

KxDbObject* KxDbImpEntity::ownerObject() const {
    return memoryLinks() ? memoryLinks()->ownerObject : nullptr;
}

void KxDbImpEntity::setNextEntity(KxDbEntity* entity) {
    if (!entity && !memoryLinks()) return;
    makeMemoryLinks().nextEntity = entity;
    releaseEmptyMemoryLinks();
}

void KxDbImpEntity::setPrevEntity(KxDbEntity* entity) {
    if (!entity && !memoryLinks()) return;
    makeMemoryLinks().prevEntity = entity;
    releaseEmptyMemoryLinks();
}

void KxDbImpEntity::setSpaceOwner(KxDbObject* owner) {
    if (!owner && !memoryLinks()) return;
    makeMemoryLinks().ownerObject = owner;
    releaseEmptyMemoryLinks();
}

KxDbEntitySpace* KxDbImpEntity::ownerEntitySpace() const {
    KxDbObject* owner = stub() ? nullptr : ownerObject();
    if (stub() && ownerId()) ownerId()->fetchObject(owner);
    return owner ? owner->imp()->entitySpace() : nullptr;
}

/// A neighbour that was not cloned gives way to the nearest one that was.
Ozra::ErrorStatus KxDbImpEntity::translateLink(Link link, const KxDbIdMapping& mapping) {
    KxDbIdPair pair;
    const auto isMapped = [&](KxDbObjectId candidate) {
        pair.setKey(candidate);
        return mapping.compute(pair);
    };
    KxDbObjectId id = linkedId(link);
    const auto status = skipUntil(
        id, [&](const KxDbImpEntity& skipped) { return skipped.linkedId(link); }, isMapped);
    if (status == Ozra::eOk) storeLink(link, id ? pair.value() : KxDbObjectId());
    return status;
}

Ozra::ErrorStatus KxDbImpEntity::translateIds(KxDbIdMapping& mapping, bool isPrimary,
                                              bool translateXData, bool isOwnerTranslated) {
    Ozra::ErrorStatus status =
        KxDbImpObject::translateIds(mapping, isPrimary, translateXData, isOwnerTranslated);
    if (status != Ozra::eOk) return status;
    if (ownerEntitySpace()) deleteGraphicsCache();
    // A primary clone was appended to its new owner, and so has its links already.
    if (isPrimary) return Ozra::eOk;

    status = translateLink(kPrevious, mapping);
    return status == Ozra::eOk ? translateLink(kNext, mapping) : status;
}
