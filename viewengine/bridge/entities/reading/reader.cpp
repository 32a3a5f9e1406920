/*
 * Turns one database entity into an engine record by looking up its exact class name in a table of
 * reader factories. The factory builds a reader whose constructor fills the fields of that class
 * through a readFields overload and then adds the properties common to all entities. A class
 * without an entry gets the plain base reader, whose record keeps its default type and has no
 * common properties. Reading also leaves the entity's handle in the shared bridge state, where the
 * walk later derives the handle of a sequence end from it.
 */
#include "viewengine/bridge/entities/reading/reader.h"

#include <unordered_map>

#include "database/include/arc.h"
#include "database/include/attribute.h"
#include "database/include/block_reference.h"
#include "database/include/circle.h"
#include "database/include/dimension.h"
#include "database/include/ellipse.h"
#include "database/include/face.h"
#include "database/include/face_record.h"
#include "database/include/fcf.h"
#include "database/include/leader.h"
#include "database/include/line.h"
#include "database/include/mesh_vertex.h"
#include "database/include/minsert_block.h"
#include "database/include/mline.h"
#include "database/include/mtext.h"
#include "database/include/point.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/ray.h"
#include "database/include/solid.h"
#include "database/include/spline.h"
#include "database/include/text.h"
#include "database/include/trace.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"
#include "database/include/viewport.h"
#include "database/include/xline.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entities/eed_transfer.h"
#include "viewengine/bridge/entities/reading/class_readers.h"
#include "viewengine/bridge/tables/table_indexes.h"

using namespace tarvos;

namespace {

// Pairs a database class with the engine type of its record; overload resolution on Entity picks
// the readFields that fills it. Several classes may share one engine type: both KxDbSolid and
// KxDbTrace become DWG_ENT_TRACE, and the array insert becomes DWG_ENT_INSERT like the plain one.
template <class Entity, int type>
class ClassReader final : public DwgEntReader {
public:
    ClassReader(DwgRecord* dwg, const KxDbEntity* entity) : DwgEntReader(dwg, entity, type) {
        // The cast is unchecked, so the table in makerFor must pair this reader only with names of
        // classes that are, or derive from, Entity.
        readFields(*dwg, static_cast<const Entity&>(*entity), m_record);
        // A virtual call from a constructor reaches no further than the class being built, so an
        // override in a class derived from this one would not run here.
        readCommonProperties();
    }
};

using DwgLineReader = ClassReader<KxDbLine, DWG_ENT_LINE>;
using DwgPointReader = ClassReader<KxDbPoint, DWG_ENT_POINT>;
using DwgXlineReader = ClassReader<KxDbXline, DWG_ENT_XLINE>;
using DwgRayReader = ClassReader<KxDbRay, DWG_ENT_RAY>;
using DwgMlineReader = ClassReader<KxDbMline, DWG_ENT_MLINE>;
using DwgCircleReader = ClassReader<KxDbCircle, DWG_ENT_CIRCLE>;
using DwgTextReader = ClassReader<KxDbText, DWG_ENT_TEXT>;
using DwgMTextReader = ClassReader<KxDbMText, DWG_ENT_MTEXT>;
using DwgArcReader = ClassReader<KxDbArc, DWG_ENT_ARC>;
using DwgInsertReader = ClassReader<KxDbBlockReference, DWG_ENT_INSERT>;
using DwgMInsertReader = ClassReader<KxDbMInsertBlock, DWG_ENT_INSERT>;
using DwgFaceReader = ClassReader<KxDbFace, DWG_ENT_3DFACE>;
using DwgAttribReader = ClassReader<KxDbAttribute, DWG_ENT_ATTRIB>;
using DwgAttdefReader = ClassReader<KxDbAttributeDefinition, DWG_ENT_ATTDEF>;
using DwgSolidReader = ClassReader<KxDbSolid, DWG_ENT_TRACE>;
using DwgTraceReader = ClassReader<KxDbTrace, DWG_ENT_TRACE>;
using DwgLwPolylineReader = ClassReader<KxDbPolyline, DWG_ENT_LWPLINE>;
using Dwg2dPolylineReader = ClassReader<KxDb2dPolyline, DWG_ENT_POLYLINE>;
using Dwg2dVertexReader = ClassReader<KxDb2dVertex, DWG_ENT_VERTEX>;
using Dwg3dPolylineReader = ClassReader<KxDb3dPolyline, DWG_ENT_POLYLINE>;
using Dwg3dVertexReader = ClassReader<KxDb3dPolylineVertex, DWG_ENT_VERTEX>;
using DwgPolyFaceMeshReader = ClassReader<KxDbPolyFaceMesh, DWG_ENT_POLYLINE>;
using DwgPolyFaceVertexReader = ClassReader<KxDbPolyFaceMeshVertex, DWG_ENT_VERTEX>;
using DwgFaceRecordReader = ClassReader<KxDbFaceRecord, DWG_ENT_FACE_RECORD>;
using DwgPolygonMeshReader = ClassReader<KxDbPolygonMesh, DWG_ENT_POLYLINE>;
using DwgPolygonMeshVertexReader = ClassReader<KxDbPolygonMeshVertex, DWG_ENT_VERTEX>;
using DwgDimensionReader = ClassReader<KxDbDimension, DWG_ENT_DIMENSION>;
using DwgLeaderReader = ClassReader<KxDbLeader, DWG_ENT_LEADER>;
using DwgToleranceReader = ClassReader<KxDbFcf, DWG_ENT_TOLERANCE>;
using DwgViewportReader = ClassReader<KxDbViewport, DWG_ENT_VIEWPORT>;
using DwgEllipseReader = ClassReader<KxDbEllipse, DWG_ENT_ELLIPSE>;

// Splines need their own reader because readSpline can refuse one, which a readFields overload has
// no result to report.
class DwgSplineReader final : public DwgEntReader {
public:
    DwgSplineReader(DwgRecord* dwg, const KxDbEntity* entity)
        : DwgEntReader(dwg, entity, DWG_ENT_SPLINE) {
        // A refused spline skips the common properties, so its record keeps the defaults for
        // layer, linetype, colour and handle.
        if (readSpline(static_cast<const KxDbSpline&>(*entity), m_record)) readCommonProperties();
    }
};

// Gives every reader class the same function signature, so that the table can hold plain function
// pointers. The reader keeps the raw pointers it is given and owns neither the drawing nor the
// entity.
template <class Reader>
std::unique_ptr<DwgEntReader> make(DwgRecord* dwg, const KxDbEntity* entity) {
    return std::make_unique<Reader>(dwg, entity);
}

using ReaderMaker = decltype(&make<DwgEntReader>);

// Matches the whole name, case included, and does not look at parent classes: a class derived from
// KxDbLine but named otherwise gets the base reader unless it is listed too.
ReaderMaker makerFor(std::string_view className) {
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program, so no view can dangle. The seven dimension classes share one reader that sees
    // them as KxDbDimension.
    static const std::unordered_map<std::string_view, ReaderMaker> makers = {
        {"KxDbLine", make<DwgLineReader>},
        {"KxDbPoint", make<DwgPointReader>},
        {"KxDbXline", make<DwgXlineReader>},
        {"KxDbRay", make<DwgRayReader>},
        {"KxDbMline", make<DwgMlineReader>},
        {"KxDbCircle", make<DwgCircleReader>},
        {"KxDbText", make<DwgTextReader>},
        {"KxDbMText", make<DwgMTextReader>},
        {"KxDbArc", make<DwgArcReader>},
        {"KxDbBlockReference", make<DwgInsertReader>},
        {"KxDbMInsertBlock", make<DwgMInsertReader>},
        {"KxDbFace", make<DwgFaceReader>},
        {"KxDbAttribute", make<DwgAttribReader>},
        {"KxDbAttributeDefinition", make<DwgAttdefReader>},
        {"KxDbSolid", make<DwgSolidReader>},
        {"KxDbTrace", make<DwgTraceReader>},
        {"KxDbPolyline", make<DwgLwPolylineReader>},
        {"KxDb2dPolyline", make<Dwg2dPolylineReader>},
        {"KxDb2dVertex", make<Dwg2dVertexReader>},
        {"KxDb3dPolyline", make<Dwg3dPolylineReader>},
        {"KxDb3dPolylineVertex", make<Dwg3dVertexReader>},
        {"KxDbPolyFaceMesh", make<DwgPolyFaceMeshReader>},
        {"KxDbPolyFaceMeshVertex", make<DwgPolyFaceVertexReader>},
        {"KxDbFaceRecord", make<DwgFaceRecordReader>},
        {"KxDbPolygonMesh", make<DwgPolygonMeshReader>},
        {"KxDbPolygonMeshVertex", make<DwgPolygonMeshVertexReader>},
        {"KxDbLeader", make<DwgLeaderReader>},
        {"KxDbFcf", make<DwgToleranceReader>},
        {"KxDbViewport", make<DwgViewportReader>},
        {"KxDbEllipse", make<DwgEllipseReader>},
        {"KxDbOrdinateDimension", make<DwgDimensionReader>},
        {"KxDbAlignedDimension", make<DwgDimensionReader>},
        {"KxDbRotatedDimension", make<DwgDimensionReader>},
        {"KxDb3PointAngularDimension", make<DwgDimensionReader>},
        {"KxDb2LineAngularDimension", make<DwgDimensionReader>},
        {"KxDbRadialDimension", make<DwgDimensionReader>},
        {"KxDbDiametricDimension", make<DwgDimensionReader>},
        {"KxDbSpline", make<DwgSplineReader>},
    };
    const auto found = makers.find(className);
    return found == makers.end() ? make<DwgEntReader> : found->second;
}

/// A record that the engine's table lacks gives the index -1, and one that is gone the default.
uint16_t indexOr(uint16_t byDefault, int (*indexById)(DwgRecord*, KxDbObjectId, int*),
                 DwgRecord* dwg, KxDbObjectId id) {
    int index = -1;
    // The cast to 16 bits turns an index of -1 into 65535, the same value as the last return
    // gives.
    if (indexById(dwg, id, &index) == DWG_OK) return static_cast<uint16_t>(index);
    // The lookup failed. An index still negative means that it found nothing to report, so the
    // caller's default stands; an index it did set gives 65535.
    return index < 0 ? byDefault : static_cast<uint16_t>(-1);
}

}  // namespace

// Runs after the fields of the class are read and touches only the header and the extended data.
// The header's present layer and linetype serve as the fallbacks.
void DwgEntReader::readCommonProperties() {
    DwgEntHeader& header = m_record.header;
    // The space follows from the name of the owning block, compared without regard to case. The
    // flag is only ever set here, so model space relies on the record's default.
    if (platform::equalNoCase(nameOfRecord(m_entity->blockId()), kPaperSpaceName))
        header.paperSpace = 1;
    header.layer = indexOr(header.layer, dwg13LayerIndexById, m_dwg, m_entity->layerId());
    header.linetype = indexOr(header.linetype, dwg13LtypeIndexById, m_dwg, m_entity->linetypeId());
    header.colour = static_cast<int16_t>(m_entity->colorIndex());

    // Written through a reference into the shared state on purpose: dwg13SeqEndGet numbers the
    // sequence end from the handle of the entity read last.
    KxDbHandle& handle = bridgeState().lastHandle;
    m_entity->getKxDbHandle(handle);
    handle.copyToOldType(header.handle);
    eedFromXData(m_dwg, m_entity, &m_record, nullptr);
}

std::unique_ptr<DwgEntReader> dwg13EntReaderNew(DwgRecord* dwg, const KxDbEntity* entity) {
    // The entity is dereferenced for its class name, so it must not be null. An unknown class
    // still gives a reader, which leaves null to mean failed memory.
    return unlessOutOfMemory(nullptr, [&] { return makerFor(entity->isA()->name())(dwg, entity); });
}
