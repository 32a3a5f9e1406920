#pragma once

#include "database/include/object_id.h"
#include "database/include/rx_object.h"

/// Collects opened objects, and closes them when the outermost transaction ends.
class KxTransaction : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxTransaction);

    /// Only the innermost transaction opens objects. One that is open already, in whatever mode, is
    /// handed out as it is. The caller does not close the object.
    virtual Ozra::ErrorStatus getObject(KxDbObject*& object, KxDbObjectId id, KxDb::OpenMode mode,
                                        bool openErased = false) = 0;
};

/// A base for hosts. This library's manager calls no reactors.
class KxTransactionReactor : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxTransactionReactor);
};

class KxTransactionManager : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxTransactionManager);

    /// The transaction stays the manager's.
    virtual KxTransaction* startTransaction() = 0;
    /// Answers eNoTransaction when none is active.
    virtual Ozra::ErrorStatus endTransaction() = 0;
    virtual int numActiveTransactions() const = 0;
    /// Null when none is active.
    virtual KxTransaction* topTransaction() const = 0;

    // This library's manager neither rolls back nor opens objects itself.
    virtual Ozra::ErrorStatus abortTransaction() { return Ozra::eNotSupported; }
    virtual Ozra::ErrorStatus getObject(KxDbObject*& /*object*/, KxDbObjectId /*id*/,
                                        KxDb::OpenMode /*mode*/, bool /*openErased*/ = false) {
        return Ozra::eNotSupported;
    }
    virtual void addReactor(KxTransactionReactor* /*reactor*/) {}
    virtual void removeReactor(KxTransactionReactor* /*reactor*/) {}
};

/// Null before start-up and after shut-down.
KxTransactionManager* kxdbTransactionManager();
