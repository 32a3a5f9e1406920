#pragma once

#include "database/include/id_arrays.h"

/// Names a face, edge or vertex of an entity.
class KxDbSubentId {
public:
    KxDbSubentId() = default;
    KxDbSubentId(KxDb::SubentType type, int32_t index) : m_type(type), m_index(index) {}

    KxDb::SubentType type() const { return m_type; }
    int32_t index() const { return m_index; }

    bool operator==(const KxDbSubentId&) const = default;

private:
    KxDb::SubentType m_type = KxDb::kNullSubentType;
    int32_t m_index = 0;
};

/// A sub-entity, with the ids that lead to its entity from the outermost owner.
class KxDbFullSubentPath {
public:
    KxDbFullSubentPath() = default;
    KxDbFullSubentPath(KxDb::SubentType type, int32_t index) : m_subentId(type, index) {}
    KxDbFullSubentPath(KxDbObjectId entityId, KxDb::SubentType type, int32_t index)
        : KxDbFullSubentPath(entityId, KxDbSubentId(type, index)) {}
    KxDbFullSubentPath(KxDbObjectId entityId, KxDbSubentId subentId) : m_subentId(subentId) {
        m_objectIds.append(entityId);
    }
    KxDbFullSubentPath(const KxDbObjectIdArray& objectIds, KxDbSubentId subentId)
        : m_objectIds(objectIds), m_subentId(subentId) {}

    /// Appends the path's ids to the array.
    void objectIds(KxDbObjectIdArray& ids) const { ids.append(m_objectIds); }
    KxDbObjectIdArray& objectIds() { return m_objectIds; }
    const KxDbObjectIdArray& objectIds() const { return m_objectIds; }
    KxDbSubentId& subentId() { return m_subentId; }
    KxDbSubentId subentId() const { return m_subentId; }

    bool operator==(const KxDbFullSubentPath&) const = default;

private:
    KxDbObjectIdArray m_objectIds;
    KxDbSubentId m_subentId;
};
