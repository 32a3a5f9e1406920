#pragma once

#include "database/include/rx_iterator.h"

/// Objects in the order in which they were added, no two of them equal by `isEqualTo`.
/// Null arguments are ignored.
class KxRxSet : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxSet);

    virtual void add(KxRxObject* object) = 0;
    virtual void remove(const KxRxObject* object) = 0;
    virtual void removeAll() = 0;
    virtual bool contains(const KxRxObject* object) const = 0;
    virtual int count() const = 0;
    /// Keeps only what `other` contains; null keeps nothing.
    virtual void retainAll(const KxRxSet* other) = 0;
    virtual void addAll(const KxRxSet* other) = 0;
    /// The caller deletes the iterator, and must not remove the member on which it stands.
    virtual KxRxIterator* makeIterator() const = 0;
};
