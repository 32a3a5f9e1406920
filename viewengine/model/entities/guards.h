#pragma once

// What must be put back or freed at the end of a scope.

#include "viewengine/include/entities.h"
#include "viewengine/model/drawing_record.h"

namespace tarvos {

/// Returns a drawing's walk to where it was.
class WalkGuard {
public:
    explicit WalkGuard(DwgRecord* dwg)
        : m_dwg(dwg), m_block(dwg->curBlock), m_entity(dwg->curEntity) {}
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

    ~WalkGuard() {
        // A database's walk has state of its own to set up again.
        if (m_dwg->isBridged() && m_entity) {
            dwgEntGoto(m_dwg, m_block, m_entity);
        } else {
            m_dwg->curBlock = m_block;
            m_dwg->curEntity = m_entity;
        }
    }

private:
    DwgRecord* m_dwg;
    int m_block;
    DwgEntId m_entity;
};

/// Puts a drawing's five filter settings back.
class FilterGuard {
public:
    explicit FilterGuard(DwgRecord* dwg) : m_dwg(dwg), m_filters(dwg->filters) {}
    FilterGuard(const FilterGuard&) = delete;
    FilterGuard& operator=(const FilterGuard&) = delete;
    ~FilterGuard() { m_dwg->filters = m_filters; }

private:
    DwgRecord* m_dwg;
    DwgFilters m_filters;
};

/// An entity record that frees what it owns.
struct ScopedEntity : DwgEntRecord {
    int status;

    /// A default entity.
    explicit ScopedEntity(int type) : DwgEntRecord(), status(dwgEntDefault(this, type)) {}
    /// An entity of a drawing.
    ScopedEntity(DwgRecord* dwg, DwgEntId id) : DwgEntRecord(), status(dwgEntGet(dwg, id, this)) {}
    ScopedEntity(const ScopedEntity&) = delete;
    ScopedEntity& operator=(const ScopedEntity&) = delete;
    ~ScopedEntity() { dwgEntFree(this); }
};

}  // namespace tarvos
