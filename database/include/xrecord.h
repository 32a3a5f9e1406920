#pragma once

#include <cstddef>

#include "database/include/object.h"

class KxDbImpXrecord;

/// An application's list of typed values, as a rule kept in a dictionary.
class KxDbXrecord : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbXrecord, KxDbImpXrecord);

    KxDbXrecord();

    /// Hands out the values, for kxdbFreeResBufChain to free; also those before a failure.
    /// `database` resolves the references of an xrecord that is in none.
    Ozra::ErrorStatus rbChain(resbuf** chain, KxDbDatabase* database = nullptr) const;

    /// Replaces the values. An object named by an ownership group becomes the xrecord's, and must
    /// be no entity. A value that cannot be stored is left out, and the first such is reported.
    Ozra::ErrorStatus setFromRbChain(const resbuf* chain, KxDbDatabase* database = nullptr);

    /// Whether a clone's references lead to the clones of their objects. This is not filed.
    bool isXlateReferences() const;
    void setXlateReferences(bool translate);

protected:
    explicit KxDbXrecord(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};

/// Walks the values of an xrecord, which must outlive it.
class KxDbXrecordIterator : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbXrecordIterator);

    explicit KxDbXrecordIterator(const KxDbXrecord* xrecord);

    void start() { m_position = 0; }
    bool done() const;
    /// Answers eIteratorDone when it leaves the last value, and eInvalidInput or eInvalidDxfCode
    /// for damaged data, which ends the walk too.
    Ozra::ErrorStatus next();

    /// The group code; -1 when done.
    int curRestype() const;
    /// The buffer then owns its text or bytes: see kxdbFreeResBufContents.
    Ozra::ErrorStatus getCurResbuf(resbuf& item, KxDbDatabase* database = nullptr) const;

private:
    const KxDbImpXrecord* m_xrecord;
    size_t m_position = 0;
};
