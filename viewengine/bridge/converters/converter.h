#pragma once

#include <cstddef>

#include "database/include/object_id.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/view.h"

struct DwgKnownIndexes;

class DwgRasterImageConverter;
class KxDbEntity;

/// Turns one open entity of a database into an engine record, and draws that.
class DwgEntConverter {
public:
    DwgEntConverter(const DwgEntConverter&) = delete;
    DwgEntConverter& operator=(const DwgEntConverter&) = delete;
    virtual ~DwgEntConverter();

    /// A walk makes a converter for every entity it draws, so the memory of one that is deleted
    /// is kept for the next of the same size. Throws std::bad_alloc as the global form does.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    /// Gives the record the entity's layer, linetype, colour and hyperlink, and makes the entity
    /// the drawing's current one.
    virtual void setCommonProperties();
    /// An answer other than 0 ends the walk.
    virtual int draw() = 0;
    /// Only a raster image's converter is one: it closes its entity itself.
    virtual DwgRasterImageConverter* asRasterImage() { return nullptr; }

    const DwgEntRecord& record() const { return m_record; }
    /// DWG_ENT_INSERT for a block reference, else -1.
    int engineKind() const { return m_engineKind; }

    /// What BYLAYER and BYBLOCK stand for at this moment.
    int effectiveColor(int colour) const;
    int effectiveLinetype() const;

protected:
    /// The record starts as a default one of the type. The entity is borrowed, and may be null.
    DwgEntConverter(ViewRecord* view, KxDbEntity* entity, int type);

    /// Turns the converter to another entity, with the header of its record as a new one's. The
    /// rest of the record is left as it is, so only a converter that writes nothing there may
    /// take another entity.
    void restart(ViewRecord* view, KxDbEntity* entity);

    /// The dispatch has made sure of the class.
    template <class Entity>
    const Entity& source() const {
        return *static_cast<const Entity*>(m_entity);
    }

    DwgRecord& drawing() const { return *static_cast<DwgRecord*>(m_view->data); }
    /// 0 for a style that the engine does not know.
    uint16_t textStyleIndex(KxDbObjectId style) const;

    /// Takes the normal and the thickness of an entity that has both.
    template <class Entity>
    void copyExtrusion(const Entity& entity) {
        const auto normal = entity.normal();
        m_record.header.extrusion = {normal.x, normal.y, normal.z};
        m_record.header.thickness = entity.thickness();
    }

    KxDbEntity* m_entity;
    ViewRecord* m_view;
    DwgEntRecord m_record;
    double m_linetypeScale = 1;
    int m_engineKind = -1;
};

/// What `setCommonProperties` gives a record: the entity's layer, linetype, colour and hyperlink in
/// its header, the entity made the drawing's current one. Answers the linetype scale. Indexes that
/// the drawing's caches answered are kept in `known`, where one is given, and taken from it again;
/// its walked entity gives the engine id where it names the entity's own object id.
double dwg13TakeCommonProperties(ViewRecord& view, const KxDbEntity& entity, DwgEntRecord& record,
                                 DwgKnownIndexes* known = nullptr);

/// The caller deletes the converter before it closes the entity. Null when memory fails.
DwgEntConverter* dwg13EntConverterNew(ViewRecord* view, KxDbEntity* entity);
