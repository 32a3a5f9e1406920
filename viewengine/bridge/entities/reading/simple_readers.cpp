// The readers of entities that are a few points and numbers, and of block references.

#include "database/include/arc.h"
#include "database/include/block_reference.h"
#include "database/include/circle.h"
#include "database/include/ellipse.h"
#include "database/include/face.h"
#include "database/include/flat_quadrilateral.h"
#include "database/include/line.h"
#include "database/include/minsert_block.h"
#include "database/include/object_iterator.h"
#include "database/include/point.h"
#include "database/include/unbounded_line.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entities/reading/class_readers.h"
#include "viewengine/bridge/tables/table_indexes.h"

namespace tarvos {
namespace {

// Faces and flat quadrilaterals both number their corners 0 to 3.
constexpr int kCornerCount = 4;

}  // namespace

// The end points are stored as the database gives them, without the conversion to entity space
// that circles and arcs go through.
void readFields(DwgRecord&, const KxDbLine& line, DwgEntRecord& record) {
    readExtrusion(line, record);
    record.line = {toVec(line.startPoint()), toVec(line.endPoint())};
}

void readFields(DwgRecord&, const KxDbPoint& point, DwgEntRecord& record) {
    readExtrusion(point, record);
    record.point.position = toVec(point.position());
}

void readFields(DwgRecord&, const KxDbCircle& circle, DwgEntRecord& record) {
    // Must come first, since the centre is converted with the extrusion that this call leaves in
    // the header.
    readExtrusion(circle, record);
    record.circle = {inEntitySpace(toVec(circle.center()), record.header.extrusion),
                     circle.radius()};
}

void readFields(DwgRecord&, const KxDbArc& arc, DwgEntRecord& record) {
    readExtrusion(arc, record);
    // Only the centre is converted; the radius and both angles are copied unchanged.
    record.arc = {inEntitySpace(toVec(arc.center()), record.header.extrusion), arc.radius(),
                  arc.startAngle(), arc.endAngle()};
}

void readFields(DwgRecord&, const KxDbUnboundedLine& line, DwgEntRecord& record) {
    record.ray = {toVec(line.basePoint()), toVec(line.unitDir())};
}

void readFields(DwgRecord&, const KxDbEllipse& ellipse, DwgEntRecord& record) {
    // The normal is recorded, but the centre and the major axis are not converted by it, unlike
    // the centre of a circle.
    record.header.extrusion = toVec(ellipse.normal());
    record.ellipse = {toVec(ellipse.center()), toVec(ellipse.majorAxis()), ellipse.radiusRatio(),
                      ellipse.startAngle(), ellipse.endAngle()};
}

void readFields(DwgRecord&, const KxDbFace& face, DwgEntRecord& record) {
    KxGePoint3d corner;
    for (uint16_t i = 0; i < kCornerCount; ++i) {
        face.getVertexAt(i, corner);
        record.face.corners[i] = toVec(corner);
        // Reset for each edge, so that an answer for one edge cannot carry over to the next.
        bool isVisible = false;
        face.isEdgeVisibleAt(i, isVisible);
        // Bit i stands for the edge that starts at corner i: hidden edges 0 and 2 give 1 + 4 = 5.
        // Bits are only added, so the mask must start at zero.
        if (!isVisible) record.face.invisibleEdges |= 1 << i;
    }
}

void readFields(DwgRecord&, const KxDbFlatQuadrilateral& quadrilateral, DwgEntRecord& record) {
    readExtrusion(quadrilateral, record);
    KxGePoint3d corner;
    for (uint16_t i = 0; i < kCornerCount; ++i) {
        quadrilateral.getPointAt(i, corner);
        // Each corner is converted with the extrusion read above, so that call has to stay ahead
        // of the loop.
        record.trace.corners[i] = inEntitySpace(toVec(corner), record.header.extrusion);
    }
}

void readFields(DwgRecord& dwg, const KxDbBlockReference& reference, DwgEntRecord& record) {
    DwgInsert& insert = record.insert;
    insert.block = blockIndexOf(dwg, reference.blockTableRecord());
    // A reference to a block that the engine cannot identify keeps kUnknownBlock and defaults for
    // the rest of its placement; the caller still adds the common properties.
    if (insert.block == kUnknownBlock) return;

    const KxGeScale3d scale = reference.scaleFactors();
    insert.scale = {scale.sx, scale.sy, scale.sz};
    insert.rotation = reference.rotation();
    record.header.extrusion = toVec(reference.normal());
    // Needs the extrusion from the line before.
    insert.insertion = inEntitySpace(toVec(reference.position()), record.header.extrusion);
    // The walk hands attributes out whether or not the block defines any.
    insert.attributesFollow =
        !std::unique_ptr<KxDbObjectIterator>(reference.attributeIterator())->done();
}

void readFields(DwgRecord& dwg, const KxDbMInsertBlock& array, DwgEntRecord& record) {
    // The cast selects the overload for plain references; without it this function would call
    // itself without end. The array fields below are filled even when the block is unknown.
    readFields(dwg, static_cast<const KxDbBlockReference&>(array), record);
    record.insert.columns = array.columns();
    record.insert.rows = array.rows();
    record.insert.columnSpacing = array.columnSpacing();
    record.insert.rowSpacing = array.rowSpacing();
}

// Looks the block up by id first and falls back on its name in the engine's table. Any negative
// outcome of either way becomes kUnknownBlock, so callers have one value to test.
int32_t blockIndexOf(DwgRecord& dwg, KxDbObjectId block) {
    int index = -1;
    if (dwg13BlockIndexById(&dwg, block, &index) != DWG_OK)
        index = dwg.blocks.find(nameOfRecord(block));
    return index < 0 ? kUnknownBlock : index;
}

}  // namespace tarvos
