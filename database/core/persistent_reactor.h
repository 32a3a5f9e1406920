#pragma once

#include <functional>

#include "database/include/reactors.h"

/// Stands in for a persistent reactor: it opens that object for notify and passes the news on.
class KxDbPersistentObjectReactor : public KxDbObjectReactor {
public:
    KXRX_DECLARE_CLASS(KxDbPersistentObjectReactor);

    KxDbObjectId reactorObjectId() const { return m_reactorId; }
    void setReactorId(KxDbObjectId id) { m_reactorId = id; }
    bool isEqualTo(const KxRxObject* other) const override;

    void cancelled(const KxDbObject* object) override;
    void copied(const KxDbObject* object, const KxDbObject* copy) override;
    void erased(const KxDbObject* object, bool erasing) override;
    void goodbye(const KxDbObject* object) override;
    void openedForModify(const KxDbObject* object) override;
    void modified(const KxDbObject* object) override;
    void subObjModified(const KxDbObject* object, const KxDbObject* subObject) override;
    void modifyUndone(const KxDbObject* object) override;
    void modifiedXData(const KxDbObject* object) override;
    void unappended(const KxDbObject* object) override;
    void reappended(const KxDbObject* object) override;
    void objectClosed(KxDbObjectId id) override;

protected:
    /// A reactor object that is gone for good is taken off the list of the source, if one is given.
    void forward(const KxDbObject* source, const std::function<void(KxDbObject&)>& receive) const;

private:
    KxDbObjectId m_reactorId;
};

class KxDbPersistentEntityReactor : public KxDbPersistentObjectReactor {
public:
    KXRX_DECLARE_CLASS(KxDbPersistentEntityReactor);

    virtual void modifiedGraphics(const KxDbEntity* entity);
};
