#pragma once

#include "database/include/rx_iterator.h"

class KxRxTableIterator : public KxRxIterator {
public:
    KXRX_DECLARE_CLASS(KxRxTableIterator);

    /// Null when done.
    virtual KxRxObject* key() const = 0;
    virtual KxRxObject* value() const = 0;
};

/// Pairs of a key object and a value object; keys are compared with `isEqualTo`. What the table
/// owns it deletes when that is replaced or removed, and answers null in its place.
class KxRxTable : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxTable);

    virtual KxRxObject* valueAt(const KxRxObject* key) const = 0;
    /// Answers the replaced value.
    virtual KxRxObject* atPut(KxRxObject* key, KxRxObject* value) = 0;
    virtual bool containsKey(const KxRxObject* key) const = 0;
    /// Answers the removed value.
    virtual KxRxObject* remove(const KxRxObject* key) = 0;
    virtual int count() const = 0;
    /// The caller deletes the iterator.
    virtual KxRxTableIterator* makeIterator() const = 0;
    virtual bool ownsKeys() const = 0;
    virtual bool ownsValues() const = 0;
};
