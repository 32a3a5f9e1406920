#pragma once

#include "database/include/date.h"
#include "database/include/object.h"

class KxDbFilter;
class KxDbImpIndex;

/// Yields the entities of a block that pass a filter. The ids are null at the end.
class KxDbIndexIterator {
public:
    virtual ~KxDbIndexIterator() = default;

    virtual Ozra::ErrorStatus start() = 0;
    virtual KxDbObjectId next() = 0;
    virtual KxDbObjectId id() const = 0;
    /// Answers eKeyNotFound for an id that the iterator cannot stand on.
    virtual Ozra::ErrorStatus seek(KxDbObjectId id) = 0;
    /// The share of the block's entities that it will yield; at most 1.
    virtual double estimatedHitFraction() const = 0;
    virtual bool accepts(KxDbObjectId id) const = 0;
};

/// The base of the indexes that a block keeps over its entities.
class KxDbIndex : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbIndex, KxDbImpIndex);

    KxDbIndex();

    /// Both are fatal unless they are overridden. The caller deletes the iterator.
    virtual Ozra::ErrorStatus update();
    virtual KxDbIndexIterator* newIterator(const KxDbFilter* filter) const;

    /// Null for an index that is not in the index dictionary of a block.
    virtual KxDbObjectId indexedBlockId() const;

    virtual KxDbDate lastUpdated() const;
    virtual void setLastUpdated(const KxDbDate& date);

    /// The filter is neither owned nor filed. Answers eNotThatKindOfClass for one that another
    /// class of index serves.
    virtual Ozra::ErrorStatus setIndexFilter(const KxDbFilter* filter);
    virtual const KxDbFilter* indexFilter() const;

protected:
    explicit KxDbIndex(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};
