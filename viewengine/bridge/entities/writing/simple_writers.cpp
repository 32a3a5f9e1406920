// The writers of entities that take one record and hold no text.

#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/dictionary.h"
#include "database/include/ellipse.h"
#include "database/include/face.h"
#include "database/include/line.h"
#include "database/include/minsert_block.h"
#include "database/include/mline.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/ray.h"
#include "database/include/shape.h"
#include "database/include/solid.h"
#include "database/include/spline.h"
#include "database/include/text.h"
#include "database/include/trace.h"
#include "database/include/xline.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/entities/writing/writers.h"
#include "viewengine/bridge/tables/mline_styles.h"
#include "viewengine/include/shape_fonts.h"

using namespace tarvos;

namespace {

// Also bounds the corner loop in dwg13FaceWrite.
constexpr uint16_t kCornerCount = 4;

// Solids and traces differ only in class. Their corners are stored relative to the extrusion, so
// each passes through toWorld, and they keep the record's order.
template <class Quadrilateral>
DwgEntId writeQuadrilateral(DwgRecord* dwg, KxDbBlockTableRecord* block,
                            const DwgEntRecord* record) {
    const NewEntity<Quadrilateral> entity(dwg, record);
    entity.setExtrusion();
    for (uint16_t i = 0; i < kCornerCount; ++i)
        entity->setPointAt(i, entity.toWorld(record->trace.corners[i]));
    return entity.appendTo(block);
}

// Rays and construction lines take base and direction as they are stored, without toWorld and
// without an extrusion.
template <class Line>
DwgEntId writeUnbounded(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const NewEntity<Line> line(dwg, record);
    line->setBasePoint(toPoint(record->ray.base));
    line->setUnitDir(toVector(record->ray.direction));
    return line.appendTo(block);
}

// The centre is stored relative to the extrusion and has to be converted, whereas the radius is
// used as it is. Arcs add their angles after this call.
template <class Curve>
void setCircle(const NewEntity<Curve>& curve, const Vec3& centre, double radius) {
    curve.setExtrusion();
    curve->setCenter(curve.toWorld(centre));
    curve->setRadius(radius);
}

// Finishes both single and arrayed inserts. If the block can't be set, it answers 0 before
// appending, so no reference without a block reaches the drawing.
template <class Reference>
DwgEntId appendReference(DwgRecord* dwg, KxDbBlockTableRecord* block,
                         const NewEntity<Reference>& reference, const DwgInsert& insert) {
    if (reference->setBlockTableRecord(blockIdAt(*dwg, insert.block)) != Ozra::eOk) return 0;
    reference->setScaleFactors(KxGeScale3d(insert.scale.x, insert.scale.y, insert.scale.z));
    reference->setRotation(insert.rotation);
    reference->setNormal(reference.normal());
    reference->setPosition(reference.toWorld(insert.insertion));

    const DwgEntId id = reference.appendTo(block);
    // dwg13AttribWrite reads this to find the reference that its attribute belongs to. It is set
    // after the append, when the reference has its object id, and only when the record announces
    // attributes.
    if (insert.attributesFollow) dwg->bridgeData->pendingReference = reference->objectId();
    return id;
}

KxGePoint3dArray pointArray(std::span<const Vec3> points) {
    KxGePoint3dArray array;
    for (const Vec3& point : points) array.append(toPoint(point));
    return array;
}

KxGeDoubleArray numberArray(std::span<const double> numbers) {
    KxGeDoubleArray array;
    for (const double number : numbers) array.append(number);
    return array;
}

// Goes from index to name through the bridge's style table, then from name to object id through
// the database's dictionary. The && chain matters: name is filled by mlineTableGetName before
// getAt reads it. A failure at any step falls through to the database's current multiline style.
KxDbObjectId mlineStyleIdAt(const DwgRecord& dwg, int index) {
    char name[DWG13_TEXT_SIZE];
    const KxDbOpened<KxDbDictionary> styles(dwg.database->mLStyleDictionaryId(), KxDb::kForRead);
    KxDbObjectId id;
    if (styles && mlineTableGetName(dwg.mlineStyles, index, name) == DWG_OK &&
        styles->getAt(name, id) == Ozra::eOk)
        return id;
    // A multiline without a style takes no vertices.
    return dwg.database->cmlstyleID();
}

// Draws the image's boundary as a flat polyline. The first point's z becomes the elevation and the
// z of the others is dropped: points (0,0,2) and (5,0,3) give vertices (0,0) and (5,0) at
// elevation 2. An empty boundary gives elevation 0 and no vertices, and front() is not called on
// it.
DwgEntId writeImageFrame(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const auto boundary = itemsOf(record->image.boundary, record->image.boundaryCount);
    const NewEntity<KxDbPolyline> frame(dwg, record);
    frame->setElevation(boundary.empty() ? 0 : boundary.front().z);
    for (const Vec3& point : boundary) frame->addVertexAt(frame->numVerts(), {point.x, point.y});
    return frame.appendTo(block);
}

}  // namespace

// Both ends go in through toPoint alone; unlike a circle's centre, they are not converted by the
// extrusion, which is only recorded on the line.
DwgEntId dwg13LineWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const NewEntity<KxDbLine> line(dwg, record, toPoint(record->line.start),
                                   toPoint(record->line.end));
    line.setExtrusion();
    return line.appendTo(block);
}

DwgEntId dwg13PointWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const NewEntity<KxDbPoint> point(dwg, record);
    point->setPosition(toPoint(record->point.position));
    point.setExtrusion();
    return point.appendTo(block);
}

DwgEntId dwg13CircleWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const NewEntity<KxDbCircle> circle(dwg, record);
    setCircle(circle, record->circle.centre, record->circle.radius);
    return circle.appendTo(block);
}

DwgEntId dwg13ArcWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const NewEntity<KxDbArc> arc(dwg, record);
    setCircle(arc, record->arc.centre, record->arc.radius);
    arc->setStartAngle(record->arc.startAngle);
    arc->setEndAngle(record->arc.endAngle);
    return arc.appendTo(block);
}

DwgEntId dwg13SolidWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    return writeQuadrilateral<KxDbSolid>(dwg, block, record);
}

DwgEntId dwg13TraceWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    return writeQuadrilateral<KxDbTrace>(dwg, block, record);
}

DwgEntId dwg13FaceWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const NewEntity<KxDbFace> face(dwg, record);
    for (uint16_t i = 0; i < kCornerCount; ++i) {
        face->setVertexAt(i, toPoint(record->face.corners[i]));
        // Bit i hides the edge at index i. A value of 5 (binary 0101) hides edges 0 and 2 and
        // leaves 1 and 3 visible.
        if (record->face.invisibleEdges & (1 << i)) face->makeEdgeInvisibleAt(i);
    }
    return face.appendTo(block);
}

DwgEntId dwg13RayWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    return writeUnbounded<KxDbRay>(dwg, block, record);
}

DwgEntId dwg13XlineWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    return writeUnbounded<KxDbXline>(dwg, block, record);
}

DwgEntId dwg13ShapeWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    char name[DWG_TEXT_SIZE];
    // The name is looked up before anything is built or the current database is changed, so a
    // shape without a name answers 0 and leaves no trace.
    if (dwgShapeName(dwg, record, name) != DWG_OK) return 0;

    // The database finds a shape by its name only in the current drawing.
    const CurrentDatabase current(dwg->database);
    // Declared after current, the shape is destroyed before it. The drawing therefore stays
    // current through setName and the append.
    const NewEntity<KxDbShape> shape(dwg, record);
    shape.setExtrusion();
    shape->setPosition(shape.toWorld(record->shape.insertion));
    shape->setSize(record->shape.size);
    shape->setRotation(record->shape.rotation);
    shape->setWidthFactor(record->shape.widthFactor);
    shape->setOblique(record->shape.oblique);
    shape->setName(name);
    return shape.appendTo(block);
}

// The whole geometry goes through the constructor. Centre and major axis are used as stored, and
// the extrusion is passed as the normal.
DwgEntId dwg13EllipseWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                           const DwgEntRecord* record) {
    const DwgEllipse& source = record->ellipse;
    const NewEntity<KxDbEllipse> ellipse(
        dwg, record, toPoint(source.centre), toVector(record->header.extrusion),
        toVector(source.majorAxis), source.ratio, source.startAngle, source.endAngle);
    return ellipse.appendTo(block);
}

DwgEntId dwg13SplineWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const DwgSpline& source = record->spline;
    const auto has = [&](int flag) { return (source.flags & flag) != 0; };
    // The constructor takes flags, control points, knots and weights in one go. Arrays with a
    // count of zero arrive empty.
    const NewEntity<KxDbSpline> spline(
        dwg, record, source.degree, has(DWG_SPLINE_RATIONAL), has(DWG_SPLINE_CLOSED),
        has(DWG_SPLINE_PERIODIC),
        pointArray(itemsOf(source.controlPoints, source.controlPointCount)),
        numberArray(itemsOf(source.knots, source.knotCount)),
        numberArray(itemsOf(source.weights, source.weightCount)), source.controlPointTolerance,
        source.knotTolerance);

    // Fit points are added one at a time after construction, each at the next index, so they keep
    // the record's order. A spline without fit points skips the loop.
    int index = 0;
    for (const Vec3& point : itemsOf(source.fitPoints, source.fitPointCount))
        spline->insertFitPointAt(index++, toPoint(point));
    return spline.appendTo(block);
}

DwgEntId dwg13MlineWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const DwgMline& source = record->mline;
    const NewEntity<KxDbMline> mline(dwg, record);
    // The style has to be set before the vertices are added, because a multiline without one takes
    // none. Scale, justification and normal are also in place before the first segment.
    mline->setStyle(mlineStyleIdAt(*dwg, source.style));
    mline->setJustification(static_cast<char>(source.justification));
    mline->setScale(source.scale);
    mline->setNormal(mline.normal());
    for (const Vec3& vertex : itemsOf(source.vertices, source.vertexCount))
        mline->appendSeg(toPoint(vertex));

    const DwgEntId id = mline.appendTo(block);
    // Closing waits until the multiline has been appended, and is skipped when the append answered
    // 0.
    if (id != 0 && (source.flags & DWG_MLINE_CLOSED)) mline->setClosedMline(true);
    return id;
}

DwgEntId dwg13LwplineWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                           const DwgEntRecord* record) {
    const DwgLwPolyline& source = record->lwpline;
    const bool hasConstantWidth = source.flags & DWG_LWPLINE_CONSTANT_WIDTH;
    const NewEntity<KxDbPolyline> polyline(dwg, record);
    // The vertices carry only x and y here, so the height of the whole polyline comes from z of
    // the record's point.
    polyline->setElevation(source.point.z);
    polyline.setExtrusion();
    polyline->setClosed(source.flags & DWG_PLINE_CLOSED);

    for (const DwgVertex& vertex : itemsOf(source.vertices, source.vertexCount)) {
        const unsigned index = polyline->numVerts();
        // A refused vertex is skipped together with its widths and bulge. The index is taken
        // afresh from numVerts() each time, so the next vertex fills the same place and no gap
        // arises.
        if (polyline->addVertexAt(index, {vertex.point.x, vertex.point.y}) != Ozra::eOk) continue;
        if (!hasConstantWidth) polyline->setWidthsAt(index, vertex.startWidth, vertex.endWidth);
        polyline->setBulgeAt(index, vertex.bulge);
    }
    // Comes after the loop, so that a common width is set once the vertices exist. It also applies
    // without the flag when startWidth is above 0: with startWidth 0.5 and vertex widths of 0.2,
    // the call sets 0.5. With the flag, even 0 is set.
    if (hasConstantWidth || source.startWidth > 0) polyline->setConstantWidth(source.startWidth);
    return polyline.appendTo(block);
}

/// The picture itself is not carried over: its frame and its name stand for it.
DwgEntId dwg13ImageWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    // One record produces two entities, the frame first and then the text, but only one id can be
    // returned. The text's id is preferred and the frame's is the fallback, so 0 means that
    // neither was appended.
    const DwgEntId frame = writeImageFrame(dwg, block, record);
    const NewEntity<KxDbText> name(dwg, record);
    name->setTextString(terminated(record->image.fileName).c_str());
    name->setNormal(name.normal());
    name->setPosition(name.toWorld(record->image.insertion));
    const DwgEntId id = name.appendTo(block);
    return id != 0 ? id : frame;
}

DwgEntId dwg13InsertWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const DwgInsert& insert = record->insert;
    // Cleared before anything can fail, so that attributes after a failed insert, or after one
    // without attributes, don't join an earlier reference.
    dwg->bridgeData->pendingReference = {};
    // Counts of 0 and 1 both mean a single reference. A record with 3 columns and 1 row becomes an
    // array, since one count above 1 is enough.
    if (insert.columns <= 1 && insert.rows <= 1) {
        return appendReference(dwg, block, NewEntity<KxDbBlockReference>(dwg, record), insert);
    }

    const NewEntity<KxDbMInsertBlock> array(dwg, record);
    array->setColumns(insert.columns);
    array->setRows(insert.rows);
    array->setColumnSpacing(insert.columnSpacing);
    array->setRowSpacing(insert.rowSpacing);
    return appendReference(dwg, block, array, insert);
}
