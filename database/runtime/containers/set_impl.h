#pragma once

#include "database/include/rx_set.h"
#include "database/runtime/containers/linked_list.h"

class KxRxImpSetIterator : public KxRxIterator {
public:
    KXRX_DECLARE_CLASS(KxRxImpSetIterator);

    explicit KxRxImpSetIterator(const KxRxGenLinkedList& members)
        : m_position(members.initIterator()) {}

    bool done() const override { return m_position.done(); }
    bool next() override { return m_position.next(); }
    KxRxObject* object() const override { return m_position.object(); }
    bool isEqualTo(const KxRxObject* other) const override;

private:
    friend class KxRxImpSet;

    KxRxGenLinkedListIterator m_position;
};

/// Equality is the members' own, so lookups walk the set. Reactors, which are many and equal only
/// to themselves, belong in a KxReactorList.
class KxRxImpSet : public KxRxSet {
public:
    KXRX_DECLARE_CLASS(KxRxImpSet);

    KxRxObject* clone() const override;
    bool isEqualTo(const KxRxObject* other) const override;

    void add(KxRxObject* object) override;
    void remove(const KxRxObject* object) override;
    void removeAll() override;
    bool contains(const KxRxObject* object) const override { return !find(object).done(); }
    int count() const override { return m_members.count(); }
    void retainAll(const KxRxSet* other) override;
    void addAll(const KxRxSet* other) override;
    KxRxIterator* makeIterator() const override { return new KxRxImpSetIterator(m_members); }

    KxRxImpSetIterator initIterator() const { return KxRxImpSetIterator(m_members); }
    /// Adds without looking for an equal member.
    virtual void addUnchecked(KxRxObject* object);
    /// Moves the iterator on, so a loop must not call `next` as well.
    virtual void removeAt(KxRxImpSetIterator& position);

private:
    KxRxImpSetIterator find(const KxRxObject* object) const;

    KxRxGenLinkedList m_members;
};

/// A set that ignores objects of other classes than its own, and may own its members.
class KxRxGenTypedSet : public KxRxImpSet {
public:
    KXRX_DECLARE_CLASS(KxRxGenTypedSet);

    explicit KxRxGenTypedSet(bool ownsMembers = false,
                             const KxRxClass* elementClass = KxRxObject::desc())
        : m_ownsMembers(ownsMembers), m_elementClass(elementClass) {}
    ~KxRxGenTypedSet() override;

    KxRxObject* clone() const override;
    bool isEqualTo(const KxRxObject* other) const override;

    /// Where both sets own their members, this one gets clones.
    void addAll(const KxRxSet* other) override;
    void addUnchecked(KxRxObject* object) override;
    void removeAt(KxRxImpSetIterator& position) override;
    virtual bool acceptsObject(const KxRxObject* object) const;

private:
    bool m_ownsMembers;
    const KxRxClass* m_elementClass;
};
