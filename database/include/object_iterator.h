#pragma once

#include <memory>

#include "database/include/object_id.h"
#include "database/include/rx_object.h"

class KxDbEntitySpaceIterator;

/// Walks the entities of one owner, such as the vertices of a polyline.
class KxDbObjectIterator : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbObjectIterator);

    /// Stands on the first entity. The owner, which has an entity list, must outlive the walk.
    explicit KxDbObjectIterator(const KxDbObject* owner);
    ~KxDbObjectIterator() override;

    void start(bool atEnd = false);
    void step(bool backwards = false, bool skipErased = true);
    void setPosition(KxDbObjectId id);
    void setPosition(KxDbEntity* entity);
    bool done() const;

    /// An owner that is in a database gives ids; any other gives the entities themselves.
    KxDbObjectId objectId() const;
    KxDbEntity* entity() const;

private:
    const KxDbObject* m_owner;
    std::unique_ptr<KxDbEntitySpaceIterator> m_iterator;
};

/// The caller deletes the iterator.
inline KxDbObjectIterator* kxdbNewObjectIterator(const KxDbObject* owner) {
    return new KxDbObjectIterator(owner);
}
