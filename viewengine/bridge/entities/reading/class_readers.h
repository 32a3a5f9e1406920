/*
 * Declares the readers that turn an open database entity into the engine's record. They are
 * overloads, so the static type of the entity at the call picks the reader and with it the part of
 * the record that is filled. Splines have a function of their own name because reading one can
 * fail and the caller must be told. The templates at the end are shared by the readers: one for
 * extrusion and thickness, one for arrays that a record is to own.
 */
#pragma once

#include <type_traits>

#include "database/include/object_id.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/model/allocation.h"

// Names are enough to declare the overloads. A caller that passes a derived class to the reader of
// its base needs the full definition, since the compiler cannot see the inheritance otherwise.
class KxDb2dPolyline;
class KxDb2dVertex;
class KxDb3dPolyline;
class KxDb3dPolylineVertex;
class KxDbArc;
class KxDbAttribute;
class KxDbAttributeDefinition;
class KxDbBlockReference;
class KxDbCircle;
class KxDbDimension;
class KxDbEllipse;
class KxDbFace;
class KxDbFaceRecord;
class KxDbFcf;
class KxDbFlatQuadrilateral;
class KxDbLeader;
class KxDbLine;
class KxDbMInsertBlock;
class KxDbMText;
class KxDbMline;
class KxDbPoint;
class KxDbPolyFaceMesh;
class KxDbPolyFaceMeshVertex;
class KxDbPolygonMesh;
class KxDbPolygonMeshVertex;
class KxDbPolyline;
class KxDbSpline;
class KxDbText;
class KxDbUnboundedLine;
class KxDbViewport;

namespace tarvos {

// Each fills the fields of its type in a default record of that type.

void readFields(DwgRecord& dwg, const KxDbLine& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbPoint& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbMline& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbCircle& entity, DwgEntRecord& record);
// An attribute is also a KxDbText. Passed as a plain KxDbText it would come here and fill
// `record.text` and not `record.attribute`, so callers must cast to the real class first.
void readFields(DwgRecord& dwg, const KxDbText& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbMText& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbArc& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbBlockReference& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbMInsertBlock& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbFace& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbAttribute& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbAttributeDefinition& entity, DwgEntRecord& record);
// Fills `record.lwpline`, vertices included. The 2D and 3D polylines below fill `record.polyline`
// without vertices, which have readers of their own.
void readFields(DwgRecord& dwg, const KxDbPolyline& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDb2dPolyline& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDb2dVertex& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDb3dPolyline& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDb3dPolylineVertex& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbPolyFaceMesh& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbPolyFaceMeshVertex& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbFaceRecord& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbPolygonMesh& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbPolygonMeshVertex& entity, DwgEntRecord& record);
// One reader for the dimension classes, which tells them apart at run time.
void readFields(DwgRecord& dwg, const KxDbDimension& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbLeader& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbFcf& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbViewport& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbEllipse& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbUnboundedLine& entity, DwgEntRecord& record);
void readFields(DwgRecord& dwg, const KxDbFlatQuadrilateral& entity, DwgEntRecord& record);
/// False when the curve cannot be had.
bool readSpline(const KxDbSpline& spline, DwgEntRecord& record);

// Not a position in the table: test for it before using the result as an index.
inline constexpr int32_t kUnknownBlock = -8888;
/// The index in the engine's table, or kUnknownBlock.
int32_t blockIndexOf(DwgRecord& dwg, KxDbObjectId block);

// Only for classes with both a normal and a thickness. Readers of the others set the extrusion
// themselves.
template <class Entity>
void readExtrusion(const Entity& entity, DwgEntRecord& record) {
    record.header.extrusion = toVec(entity.normal());
    record.header.thickness = entity.thickness();
}

/// An array for a record to own, whose entries are `valueAt(index)`. Null when it has none.
template <class ValueAt>
auto* newFilledArray(int count, ValueAt valueAt) {
    using Value = std::remove_cvref_t<std::invoke_result_t<ValueAt, int>>;
    // Null stands both for a count of 0 or less and for a failed allocation. Callers therefore set
    // the stored count to 0 whenever the pointer is null.
    Value* values = count > 0 ? allocateArray<Value>(count) : nullptr;
    // Called in rising order and only once the array exists, so `valueAt` may rely on fields that
    // were set before this call.
    for (int i = 0; values && i < count; ++i) values[i] = valueAt(i);
    return values;
}

}  // namespace tarvos
