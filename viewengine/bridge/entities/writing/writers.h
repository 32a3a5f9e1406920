#pragma once

#include <span>

#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/include/bridge.h"

class KxDbDimension;

/// Makes the entity that a record describes, in a block that is open for write, and answers its id
/// or 0. Parts of a sequence go to the entity that the sequence began with.
using Dwg13Writer = DwgEntId(DwgRecord* dwg, KxDbBlockTableRecord* block,
                             const DwgEntRecord* record);

/// Chooses the writer, and carries the extended data over.
Dwg13Writer dwg13EntWrite;

Dwg13Writer dwg13LineWrite, dwg13PointWrite, dwg13CircleWrite, dwg13ArcWrite, dwg13SolidWrite,
    dwg13TraceWrite, dwg13FaceWrite, dwg13RayWrite, dwg13XlineWrite, dwg13ShapeWrite,
    dwg13EllipseWrite, dwg13SplineWrite, dwg13MlineWrite, dwg13LwplineWrite, dwg13ImageWrite;

Dwg13Writer dwg13TextWrite, dwg13AttdefWrite, dwg13AttribWrite, dwg13MtextWrite,
    dwg13ToleranceWrite, dwg13LeaderWrite;

Dwg13Writer dwg13RotatedDimWrite, dwg13AlignedDimWrite, dwg13Angular2LineDimWrite,
    dwg13DiametricDimWrite, dwg13RadialDimWrite, dwg13Angular3PointDimWrite, dwg13OrdinateDimWrite,
    dwg13DimWrite;

Dwg13Writer dwg13Polyline2dWrite, dwg13Vertex2dWrite, dwg13Polyline3dWrite, dwg13Vertex3dWrite,
    dwg13PolyFaceMeshWrite, dwg13PolyFaceVertexWrite, dwg13PolygonMeshWrite, dwg13MeshVertexWrite;

Dwg13Writer dwg13InsertWrite, dwg13ViewportWrite;

/// Colour, layer and linetype. A name that the database lacks leaves that property as it is.
void dwg13EntSetCommon(DwgRecord* dwg, KxDbEntity* entity, const DwgEntRecord* record);
void dwg13DimSetCommon(DwgRecord* dwg, KxDbDimension* dimension, const DwgEntRecord* record);

enum Dwg13DimPoint { DWG13_TEXT_MIDPOINT = 0, DWG13_CLONE_POINT = 1 };
KxGePoint3d dwg13DimPointToWorld(const DwgEntRecord* record, Dwg13DimPoint which);

namespace tarvos {

/// A new entity with the common properties of a record. It is deleted unless it is appended.
template <class Entity>
class NewEntity : public KxDbOpened<Entity> {
public:
    template <class... Arguments>
    NewEntity(DwgRecord* dwg, const DwgEntRecord* record, const Arguments&... arguments)
        : KxDbOpened<Entity>(new Entity(arguments...)), m_dwg(dwg), m_header(record->header) {
        dwg13EntSetCommon(dwg, this->get(), record);
    }

    void setExtrusion() const {
        this->get()->setThickness(m_header.thickness);
        this->get()->setNormal(normal());
    }

    KxGeVector3d normal() const { return toVector(m_header.extrusion); }
    /// A point of the record's own coordinate system.
    KxGePoint3d toWorld(const Vec3& point) const {
        return toPoint(inWorld(point, m_header.extrusion));
    }

    /// 0 until it is in the database.
    DwgEntId id() const { return entityIdOf(*m_dwg, this->get()->objectId()); }
    DwgEntId appendTo(KxDbBlockTableRecord* block) const {
        return block->appendKxDbEntity(this->get()) == Ozra::eOk ? id() : 0;
    }

private:
    DwgRecord* m_dwg;
    const DwgEntHeader& m_header;
};

/// Opens an entity that was just written, for the records that complete it. A locked layer does
/// not stand in the way.
template <class Entity>
KxDbOpened<Entity> openToExtend(KxDbObjectId id) {
    KxDbObject* object = nullptr;
    if (!id || kxdbOpenKxDbObjectIgnoreLock(object, id, KxDb::kForWrite) != Ozra::eOk) return {};
    if (Entity* entity = Entity::cast(object)) return KxDbOpened<Entity>(entity);
    object->close();
    return {};
}

/// The database's twins of records of the engine's tables, or the null id.
KxDbObjectId blockIdAt(const DwgRecord& dwg, int index);
KxDbObjectId textStyleIdAt(const DwgRecord& dwg, int index);
KxDbObjectId dimStyleIdAt(const DwgRecord& dwg, int index);

/// An array of a record; empty when it has none.
template <class T>
std::span<const T> itemsOf(const T* items, int32_t count) {
    return {items, items ? static_cast<size_t>(std::max(count, 0)) : 0};
}

}  // namespace tarvos
