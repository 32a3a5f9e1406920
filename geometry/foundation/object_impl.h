#pragma once

#include <string_view>

#include "geometry/foundation/link.h"
#include "geometry/foundation/matrix3d.h"

/// Base of every implementation object. Objects depend on each other through typed links, and
/// hear through the event operations when what they depend on changes or goes. Links are not part
/// of an object's value: a copy has none, and constant objects can be linked.
class KxGeImpObject : public KxGeAllocated {
public:
    /// Tells the dependants, whose handlers must not call this object's virtual operations.
    virtual ~KxGeImpObject();

    virtual KxGe::EntityId type(bool publicView = KxGe::kPublicView) const = 0;
    /// Follows the kind hierarchy up from `type`.
    virtual bool isKindOf(KxGe::EntityId kind, bool publicView = KxGe::kPublicView) const;
    /// A deep copy without links, owned by the caller.
    virtual KxGeImpObject* copy() const = 0;

    virtual void eventModified(const KxGeLink&) {}
    virtual void eventDeleted(const KxGeLink&) {}
    virtual void eventTransformed(const KxGeLink& link, const KxGeMatrix3d&) {
        eventModified(link);
    }
    virtual void eventSetInterval(const KxGeLink&) {}

    /// Makes this object the owner of a new link. False when no link type has that name.
    bool createLink(const KxGeImpObject& member, std::string_view name) const;
    bool removeLink(const KxGeImpObject& member, std::string_view name) const;
    bool removeAllLinks(std::string_view name) const;
    bool removeAllLinks() const;

    /// The chain holds the links at either end of which this object is, the newest first.
    KxGeLink* firstLink() const { return m_firstLink; }
    KxGeLink* firstLink(std::string_view name) const;
    KxGeLink* nextLink(const KxGeLink* link) const;
    KxGeLink* nextLink(const KxGeLink* link, std::string_view name) const;
    int numOwners(std::string_view name) const;
    int numMembers(std::string_view name) const;
    bool linked(const KxGeImpObject& member, std::string_view name) const;

    void notifyModified() const;
    void notifyDeleted() const;
    void notifyTransformed(const KxGeMatrix3d& matrix) const;
    void notifySetInterval() const;

    /// Gives up a heap object: it is deleted now (true), or with the last link that needs it.
    bool deleteIfNotUsed() const;
    /// Withdraws deleteIfNotUsed.
    void undoDelete() const;

protected:
    KxGeImpObject() = default;
    KxGeImpObject(const KxGeImpObject&) {}
    KxGeImpObject& operator=(const KxGeImpObject&) { return *this; }

    static bool disableNotifySetInterval;

private:
    static void removeLink(KxGeLink& link);
    void attach(KxGeLink& link) const;
    void detach(KxGeLink& link) const;
    KxGeLink* linkOfTypeFrom(KxGeLink* link, const KxGeLinkType* type) const;
    KxGeLink* findLink(const KxGeImpObject& member, std::string_view name) const;
    template <class Test>
    KxGeList<KxGeLink*> linksWhere(Test test) const;
    template <class Event>
    void deliver(Event event) const;
    static bool removeLinks(const KxGeList<KxGeLink*>& links);

    mutable KxGeLink* m_firstLink = nullptr;
};

/// The deleter of an object that others may have linked in the meantime.
struct KxGeRelease {
    void operator()(const KxGeImpObject* object) const { object->deleteIfNotUsed(); }
};
