/*
 * Declares the iterator that KxDbImpGroup::newIterator hands out.
 */
#pragma once

#include <memory>

#include "database/include/group.h"
#include "database/tables/group_entries.h"

class KxDbImpGroupIterator : public KxDbGroupIterator {
public:
    KXRX_DECLARE_CLASS(KxDbImpGroupIterator);

    explicit KxDbImpGroupIterator(const std::shared_ptr<const KxDbGroupEntries>& entries);

    Ozra::ErrorStatus getObject(KxDbObject*& object, KxDb::OpenMode mode) override;
    KxDbObjectId objectId() const override;
    bool done() const override;
    bool next() override;

private:
    /* Weak, so that an iterator does not keep the entries alive; each use has to lock it and
       handle a null result. */
    std::weak_ptr<const KxDbGroupEntries> m_entries;
    /* An index into all entries, also the removed and erased ones. */
    size_t m_position;
};
