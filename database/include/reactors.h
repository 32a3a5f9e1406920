#pragma once

// The base classes of those who want to hear of changes. Override what you care about.

#include "database/include/object_id.h"
#include "database/include/rx_object.h"

/// Hears of one object (KxDbObject::addReactor). The object can only be read meanwhile.
class KxDbObjectReactor : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbObjectReactor);

    virtual void cancelled(const KxDbObject* /*object*/) {}
    virtual void copied(const KxDbObject* /*object*/, const KxDbObject* /*copy*/) {}
    virtual void erased(const KxDbObject* /*object*/, bool /*erasing*/) {}
    /// The object is about to leave memory.
    virtual void goodbye(const KxDbObject* /*object*/) {}
    virtual void openedForModify(const KxDbObject* /*object*/) {}
    virtual void modified(const KxDbObject* /*object*/) {}
    virtual void subObjModified(const KxDbObject* /*object*/, const KxDbObject* /*subObject*/) {}
    virtual void modifyUndone(const KxDbObject* /*object*/) {}
    virtual void modifiedXData(const KxDbObject* /*object*/) {}
    virtual void unappended(const KxDbObject* /*object*/) {}
    virtual void reappended(const KxDbObject* /*object*/) {}
    /// A write open has ended.
    virtual void objectClosed(KxDbObjectId /*id*/) {}
};

class KxDbEntityReactor : public KxDbObjectReactor {
public:
    KXRX_DECLARE_CLASS(KxDbEntityReactor);

    virtual void modifiedGraphics(const KxDbEntity* /*entity*/) {}
};

/// For hosts that embed OLE items. The library itself does not register this class.
class KxDbOleClienItemReactor : public KxDbObjectReactor {
public:
    KXRX_DECLARE_CLASS(KxDbOleClienItemReactor);

    virtual void OnChange(KxDbObjectId /*id*/, int /*code*/, uint32_t /*parameter*/) {}
    virtual void OnActivate(KxDbObjectId /*id*/) {}
    virtual void OnDeactivate(KxDbObjectId /*id*/) {}
};

/// Hears of all the objects of one database (KxDbDatabase::addReactor).
class KxDbDatabaseReactor : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbDatabaseReactor);

    virtual void objectAppended(const KxDbDatabase*, const KxDbObject*) {}
    virtual void objectUnAppended(const KxDbDatabase*, const KxDbObject*) {}
    virtual void objectReAppended(const KxDbDatabase*, const KxDbObject*) {}
    virtual void objectOpenedForModify(const KxDbDatabase*, const KxDbObject*) {}
    virtual void objectModified(const KxDbDatabase*, const KxDbObject*) {}
    virtual void objectErased(const KxDbDatabase*, const KxDbObject*, bool /*erasing*/) {}
};
