#pragma once

#include <memory>

#include "viewengine/model/entities/guards.h"

class KxDbEntity;

/// An entity of a database as an engine record, in the form of release 12: the points of planar
/// entities lie in their own coordinate system. All the reading is done on construction.
class DwgEntReader {
public:
    DwgEntReader(DwgRecord* dwg, const KxDbEntity* entity, int type = DWG_ENT_NONE)
        : m_dwg(dwg), m_entity(entity), m_record(type) {}
    virtual ~DwgEntReader() = default;

    const DwgEntRecord& record() const { return m_record; }

protected:
    /// Space, layer, linetype, colour, handle and extended data.
    virtual void readCommonProperties();

    DwgRecord* m_dwg;
    const KxDbEntity* m_entity;
    tarvos::ScopedEntity m_record;
};

/// A class without a reader gives a record of DWG_ENT_NONE. Null when memory fails.
std::unique_ptr<DwgEntReader> dwg13EntReaderNew(DwgRecord* dwg, const KxDbEntity* entity);
