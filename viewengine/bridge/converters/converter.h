#pragma once

#include "viewengine/include/entity_record.h"
#include "viewengine/include/view.h"

class KxDbEntity;

/// Turns one open entity of a database into an engine record, and draws that.
class DwgEntConverter {
public:
    DwgEntConverter(const DwgEntConverter&) = delete;
    DwgEntConverter& operator=(const DwgEntConverter&) = delete;
    virtual ~DwgEntConverter();

    virtual void setCommonProperties();
    /// An answer other than 0 ends the walk.
    virtual int draw() = 0;

    const DwgEntRecord& record() const { return m_record; }
    /// DWG_ENT_INSERT for a block reference, else -1.
    int engineKind() const { return m_engineKind; }

protected:
    DwgEntConverter(ViewRecord* view, KxDbEntity* entity);

    KxDbEntity* m_entity;
    ViewRecord* m_view;
    DwgEntRecord m_record;
    double m_linetypeScale = 1;
    int m_engineKind = -1;
};

/// The caller deletes the converter before it closes the entity. Null when memory fails.
DwgEntConverter* dwg13EntConverterNew(ViewRecord* view, KxDbEntity* entity);
