/*
 * Keeps the chains of links that join geometry objects, carries events along them and settles when
 * an object may be deleted. Each link is threaded into two doubly linked chains, one at its owner
 * and one at its member, so each walk asks a link for the end that belongs to the object at hand.
 * Events and bulk removals work on a list copied from the chain, under a Delivery that keeps
 * removed links allocated until the outermost one ends. Removing a link can delete an object that
 * was waiting for it, which in turn removes that object's other links.
 */
#include "geometry/foundation/object_impl.h"

#include <utility>

namespace {

const KxGeLinkType* typeNamed(std::string_view name) {
    return KxGeLinkTypeTable::kLinkTypeTable.linkType(name);
}

}  // namespace

/// While one of these lives, removed links are only marked, so that a list of links can be worked
/// through whatever the handlers do.
class KxGeLink::Delivery {
public:
    // Remembers whether another delivery was already running. Only the outermost one frees links,
    // since the lists of the outer ones may still point to them.
    Delivery() : m_nested(std::exchange(notifyInProcess, true)) {}
    ~Delivery() {
        if (m_nested) return;
        for (void* link : deleteLinkArr) delete static_cast<KxGeLink*>(link);
        deleteLinkArr.setLogicalLength(0);
        notifyInProcess = false;
    }

private:
    bool m_nested;
};

constinit bool KxGeImpObject::disableNotifySetInterval = false;

// Copies the matching pointers first, because handlers and removals change the chain while the
// result is being worked through.
template <class Test>
KxGeList<KxGeLink*> KxGeImpObject::linksWhere(Test test) const {
    KxGeList<KxGeLink*> links;
    for (KxGeLink* link = m_firstLink; link; link = nextLink(link)) {
        if (test(*link)) links.push_back(link);
    }
    return links;
}

// A handler may remove links that come later in the list. They stay allocated while the delivery
// lives, so m_removed can still be read and such links are skipped.
template <class Event>
void KxGeImpObject::deliver(Event event) const {
    if (!m_firstLink) return;
    const KxGeLink::Delivery delivery;
    for (KxGeLink* link : linksWhere([this](const KxGeLink& each) { return each.leansOn(this); })) {
        if (!link->m_removed) event(*link->endOpposite(this).object, *link);
    }
}

KxGeImpObject::~KxGeImpObject() {
    // A dependant that drops its link must not delete this object a second time.
    undoDelete();
    // Must come before the links are removed, since the notice travels along them.
    notifyDeleted();
    while (m_firstLink) removeLink(*m_firstLink);
}

// Climbs until it meets the kind or the root, kImpObject. The comparison at the end makes a
// question for the root itself come out true.
bool KxGeImpObject::isKindOf(KxGe::EntityId kind, bool publicView) const {
    KxGe::EntityId own = type(publicView);
    while (own != kind && own != KxGe::kImpObject) {
        own = KxGe::parentKind(own);
        if (!publicView) own = KxGe::kindIn3d(own);
    }
    return own == kind;
}

// Leaves the link's own previous pointer alone. It must be null here, because detach takes null to
// mean the head of the chain.
void KxGeImpObject::attach(KxGeLink& link) const {
    link.endAt(this).next = m_firstLink;
    if (m_firstLink) m_firstLink->endAt(this).previous = &link;
    m_firstLink = &link;
}

void KxGeImpObject::detach(KxGeLink& link) const {
    const KxGeLink::End& end = link.endAt(this);
    if (end.next) end.next->endAt(this).previous = end.previous;
    KxGeLink*& pointerToLink = end.previous ? end.previous->endAt(this).next : m_firstLink;
    pointerToLink = end.next;
}

// An object cannot be linked to itself: nextLink tells the two ends apart by their object and
// would only ever follow the owner's. Equal links are not looked for, so a second call adds a
// second link.
bool KxGeImpObject::createLink(const KxGeImpObject& member, std::string_view name) const {
    const KxGeLinkType* linkType = typeNamed(name);
    if (!linkType || &member == this) return false;
    auto* link = new KxGeLink(const_cast<KxGeImpObject*>(this), const_cast<KxGeImpObject*>(&member),
                              linkType);
    attach(*link);
    member.attach(*link);
    return true;
}

// Both ends are detached first, as deleteIfNotUsed would otherwise still find this link in the
// chain. The link itself goes last, because its member end is read after the owner may have been
// deleted.
void KxGeImpObject::removeLink(KxGeLink& link) {
    link.owner()->detach(link);
    link.member()->detach(link);
    link.m_removed = true;
    // An end waits only while the other does not, so at most one of these applies.
    if (link.m_owner.waitsToBeDeleted) link.owner()->deleteIfNotUsed();
    if (link.m_member.waitsToBeDeleted) link.member()->deleteIfNotUsed();
    if (KxGeLink::notifyInProcess) {
        KxGeLink::deleteLinkArr.append(&link);
    } else {
        delete &link;
    }
}

bool KxGeImpObject::removeLink(const KxGeImpObject& member, std::string_view name) const {
    KxGeLink* link = findLink(member, name);
    if (link) removeLink(*link);
    return link != nullptr;
}

// Removing one link can delete an object and with it further links of this list, hence the
// delivery and the test of m_removed.
bool KxGeImpObject::removeLinks(const KxGeList<KxGeLink*>& links) {
    const KxGeLink::Delivery delivery;
    for (KxGeLink* link : links) {
        if (!link->m_removed) removeLink(*link);
    }
    return !links.empty();
}

bool KxGeImpObject::removeAllLinks(std::string_view name) const {
    const KxGeLinkType* linkType = typeNamed(name);
    return removeLinks(linksWhere([=](const KxGeLink& link) { return link.m_type == linkType; }));
}

bool KxGeImpObject::removeAllLinks() const {
    return removeLinks(linksWhere([](const KxGeLink&) { return true; }));
}

KxGeLink* KxGeImpObject::linkOfTypeFrom(KxGeLink* link, const KxGeLinkType* linkType) const {
    while (link && link->m_type != linkType) link = nextLink(link);
    return link;
}

KxGeLink* KxGeImpObject::firstLink(std::string_view name) const {
    return linkOfTypeFrom(m_firstLink, typeNamed(name));
}

// The link must not be null and must have this object at one end; if it is not the owner, it is
// taken to be the member.
KxGeLink* KxGeImpObject::nextLink(const KxGeLink* link) const {
    return link->owner() == this ? link->m_owner.next : link->m_member.next;
}

KxGeLink* KxGeImpObject::nextLink(const KxGeLink* link, std::string_view name) const {
    return linkOfTypeFrom(nextLink(link), typeNamed(name));
}

// The link lies in both chains, so they are walked side by side and the shorter ends the search.
KxGeLink* KxGeImpObject::findLink(const KxGeImpObject& member, std::string_view name) const {
    const KxGeLinkType* linkType = typeNamed(name);
    KxGeLink* ours = m_firstLink;
    KxGeLink* theirs = member.m_firstLink;
    // With 1 link here and 500 at the member, one round settles the search.
    while (ours && theirs) {
        for (KxGeLink* link : {ours, theirs}) {
            if (link->m_type == linkType && link->owner() == this && link->member() == &member)
                return link;
        }
        ours = nextLink(ours);
        theirs = member.nextLink(theirs);
    }
    return nullptr;
}

// Counts links, not distinct objects. With three links of that name, two of them with this object
// as member, the answer is 2 and numMembers gives 1.
int KxGeImpObject::numOwners(std::string_view name) const {
    int count = 0;
    for (const KxGeLink* link = firstLink(name); link; link = nextLink(link, name))
        count += link->member() == this;
    return count;
}

int KxGeImpObject::numMembers(std::string_view name) const {
    int count = 0;
    for (const KxGeLink* link = firstLink(name); link; link = nextLink(link, name))
        count += link->owner() == this;
    return count;
}

bool KxGeImpObject::linked(const KxGeImpObject& member, std::string_view name) const {
    return findLink(member, name) != nullptr;
}

void KxGeImpObject::notifyModified() const {
    deliver([](KxGeImpObject& dependant, const KxGeLink& link) { dependant.eventModified(link); });
}

void KxGeImpObject::notifyDeleted() const {
    deliver([](KxGeImpObject& dependant, const KxGeLink& link) { dependant.eventDeleted(link); });
}

void KxGeImpObject::notifyTransformed(const KxGeMatrix3d& matrix) const {
    deliver([&](KxGeImpObject& dependant, const KxGeLink& link) {
        dependant.eventTransformed(link, matrix);
    });
}

void KxGeImpObject::notifySetInterval() const {
    if (disableNotifySetInterval) return;
    deliver(
        [](KxGeImpObject& dependant, const KxGeLink& link) { dependant.eventSetInterval(link); });
}

// Marks only the first link whose other object still needs this one; removing that link asks
// again, and the mark may then move to another. A dependant that is itself waiting does not count.
// If a link leans on both ends, the first object to give up waits, the second is deleted at once,
// and its destructor removes the link and so frees the first. After true, the object is gone.
bool KxGeImpObject::deleteIfNotUsed() const {
    for (KxGeLink* link = m_firstLink; link; link = nextLink(link)) {
        if (link->leansOn(this) && !link->endOpposite(this).waitsToBeDeleted) {
            link->endAt(this).waitsToBeDeleted = true;
            return false;
        }
    }
    delete this;
    return true;
}

void KxGeImpObject::undoDelete() const {
    for (KxGeLink* link = m_firstLink; link; link = nextLink(link))
        link->endAt(this).waitsToBeDeleted = false;
}
