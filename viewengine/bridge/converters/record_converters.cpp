/*
 * Turns points, circles, arcs, shapes, faces, traces, rays and xlines into engine records and
 * draws them. Each constructor reads its entity into m_record, and draw() works from that record
 * without going back to the entity. Circles and arcs are stroked by drawTiltedArc with a
 * wide-segment pen; the other kinds pass through drawRecord to an engine renderer. An
 * EntityBracket spans the drawing in both cases.
 */
#include "viewengine/bridge/converters/record_converters.h"

#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/face.h"
#include "database/include/flat_quadrilateral.h"
#include "database/include/opened.h"
#include "database/include/point.h"
#include "database/include/shape.h"
#include "database/include/text_style_table.h"
#include "database/include/unbounded_line.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/wide_segment.h"
#include "viewengine/bridge/entities/reading/class_readers.h"

using namespace tarvos;

namespace {

constexpr uint16_t kTraceCorners = 4;
// A shape record with this number is passed over by DwgShapeConverter::draw.
constexpr uint8_t kNoShape = 255;

// The bracket is a named local, so it lives until the renderer has returned; an unnamed temporary
// would end before the renderer ran. What the renderer returns is not looked at: the result is
// DWG_OK.
template <class Renderer>
int drawRecord(ViewRecord* view, const DwgEntRecord& record, Renderer render) {
    const EntityBracket bracket(*view, record);
    render(view, &record);
    return DWG_OK;
}

/// The style of a shape has no name, so it is known by its file.
uint16_t shapeStyleIndex(const DwgRecord& dwg, KxDbObjectId id) {
    const KxDbOpened<KxDbTextStyleTableRecord> style(id, KxDb::kForRead);
    const char* file = nullptr;
    // 0 is also the index of the first style, so the result does not tell a failed lookup from a
    // match there.
    if (!style || style->fileName(file) != Ozra::eOk || !file) return 0;
    for (int i = 0; i < dwg.textStyles.size(); ++i) {
        // Case is ignored, and the first style with the file wins: if styles 2 and 5 both name it,
        // the result is 2.
        if (platform::equalNoCase(textOf(dwg.textStyles[i].font), file)) return i;
    }
    return 0;
}

}  // namespace

void tarvos::drawTiltedArc(ViewRecord* view, const DwgEntHeader& header, const DwgArc& arc,
                           double linetypeScale) {
    DwgEntRecord record;
    record.header = header;
    // A circle's header arrives here too, with its own type. The change is made to a local copy,
    // so the caller's record stays a circle.
    record.header.type = DWG_ENT_ARC;
    record.arc = arc;
    // Declared before the pen, so it is destroyed after it and the tilted plane lasts for all of
    // the pen's work.
    const PixelTransform plane(*view, tiltAbout(arc.centre, header.extrusion));
    DwgWideSegment pen(view, arc.centre, arc.centre, 0, 0, header.thickness);
    pen.setLinetypeAndScale(header.linetype, linetypeScale);
    pen.drawArcRecord(record);
}

DwgPointConverter::DwgPointConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_POINT) {
    const auto& point = source<KxDbPoint>();
    // Must come before the position is converted, which reads the extrusion from the record's
    // header.
    copyExtrusion(point);
    // The renderer places the figure of a point in the coordinates of its extrusion.
    m_record.point.position = inEntitySpace(toVec(point.position()), m_record.header.extrusion);
    setCommonProperties();
}

int DwgPointConverter::draw() {
    return drawRecord(m_view, m_record, viewPointDraw);
}

DwgCircleConverter::DwgCircleConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_CIRCLE) {
    const auto& circle = source<KxDbCircle>();
    m_record.circle = {toVec(circle.center()), circle.radius()};
    copyExtrusion(circle);
    setCommonProperties();
}

int DwgCircleConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    const auto& [centre, radius] = m_record.circle;
    // A circle is an arc from 0 to kFullTurn. The bracket above was given the circle's own record,
    // so the entity is announced as a circle although an arc is stroked.
    drawTiltedArc(m_view, m_record.header, {centre, radius, 0, kFullTurn}, m_linetypeScale);
    return DWG_OK;
}

DwgArcConverter::DwgArcConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_ARC) {
    const auto& arc = source<KxDbArc>();
    m_record.arc = {toVec(arc.center()), arc.radius(), arc.startAngle(), arc.endAngle()};
    copyExtrusion(arc);
    setCommonProperties();
}

int DwgArcConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    drawTiltedArc(m_view, m_record.header, m_record.arc, m_linetypeScale);
    return DWG_OK;
}

DwgShapeConverter::DwgShapeConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_SHAPE) {
    const auto& shape = source<KxDbShape>();
    m_record.shape = {.insertion = toVec(shape.position()),
                      .size = shape.size(),
                      .number = static_cast<uint8_t>(shape.shapeNumber()),
                      .rotation = shape.rotation(),
                      .widthFactor = shape.widthFactor(),
                      .oblique = shape.oblique(),
                      .style = shapeStyleIndex(drawing(), shape.shapeIndex())};
    copyExtrusion(shape);
    setCommonProperties();
}

int DwgShapeConverter::draw() {
    // Returns before a bracket is opened, and reports success, since having nothing to draw is not
    // a failure.
    if (m_record.shape.number == kNoShape) return DWG_OK;
    return drawRecord(m_view, m_record, viewShapeDraw);
}

DwgFaceConverter::DwgFaceConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_3DFACE) {
    readFields(drawing(), source<KxDbFace>(), m_record);
    setCommonProperties();
}

int DwgFaceConverter::draw() {
    return drawRecord(m_view, m_record, viewFaceDraw);
}

// Serves solids as well, through the alias DwgSolidConverter: the entity is read as the
// quadrilateral class, and the record is typed as a trace for both.
DwgTraceConverter::DwgTraceConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_TRACE) {
    const auto& trace = source<KxDbFlatQuadrilateral>();
    for (uint16_t i = 0; i < kTraceCorners; ++i) {
        KxGePoint3d corner;
        trace.getPointAt(i, corner);
        m_record.trace.corners[i] = toVec(corner);
    }
    copyExtrusion(trace);
    setCommonProperties();
}

int DwgTraceConverter::draw() {
    return drawRecord(m_view, m_record, viewSolidDraw);
}

DwgRayConverter::DwgRayConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_RAY) {
    // Rays and xlines are read through the same class, KxDbUnboundedLine; only the record type and
    // the renderer tell them apart.
    readFields(drawing(), source<KxDbUnboundedLine>(), m_record);
    setCommonProperties();
}

int DwgRayConverter::draw() {
    return drawRecord(m_view, m_record, viewRayDraw);
}

DwgXlineConverter::DwgXlineConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_XLINE) {
    readFields(drawing(), source<KxDbUnboundedLine>(), m_record);
    setCommonProperties();
}

int DwgXlineConverter::draw() {
    return drawRecord(m_view, m_record, viewXlineDraw);
}
