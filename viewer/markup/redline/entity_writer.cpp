/*
 * Writes redline markup into a view's drawing as ordinary entities, and moves existing entities by
 * an offset. The adding functions get the drawing from the view, prepare a record on the kept
 * layer and append it, answering the new id or 0. That layer's index, name and colour live in one
 * static state that all views share, so `QvEnsureRedlineLayer` has to run for a drawing before
 * anything is added to it. Polylines and arrows go through `writePolyline`, which writes a header,
 * the vertices and an end record in sequence.
 */
#include "viewer/markup/redline/entity_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "viewengine/include/drawing.h"
#include "viewengine/include/filters.h"
#include "viewengine/include/tables.h"
#include "viewer/markup/redline/entity_guard.h"

namespace {

constexpr double kThinWidth = 0.0001;

// A function-local static, built on first use. The index kept here is a position in the layer
// table of the drawing last passed to `QvEnsureRedlineLayer`, and means nothing in another
// drawing.
RedlineLayerState& keptLayer() {
    static RedlineLayerState state;
    return state;
}

// Only the two view types tested here have data that is a `DwgRecord`; for others the cast would
// be wrong, so they give null and the callers stop.
DwgRecord* drawingOf(ViewRecord* view) {
    const int type = viewGetType(view);
    if (type != DWG_TYPE_ENGINE && type != DWG_TYPE_BRIDGE) return nullptr;
    return static_cast<DwgRecord*>(viewGetData(view));
}

/// A record of the type on the kept layer, by layer, in the space asked for.
void setUp(DwgEntRecord& record, int type, int paperSpace) {
    dwgEntSetup(&record, type, keptLayer().index, DWG_COLOUR_BYLAYER, DWG_LTYPE_BYLAYER);
    if (paperSpace) record.header.paperSpace = 1;
}

DwgEntId add(DwgRecord* drawing, DwgEntRecord& record) {
    return dwgEntAdd(drawing, DWG_ENTITY_SECTION, &record);
}

Vec3 planPoint(double x, double y) {
    return {x, y, 0};
}

void addOffset(Vec3& point, const Vec3& offset) {
    point.x += offset.x;
    point.y += offset.y;
    point.z += offset.z;
}

/// How a polyline is written besides its points.
struct PolylineShape {
    std::span<const Vec2> widths;  ///< one pair for each point, or none
    std::optional<Vec2> headerWidths;
    bool closed = false;
    float bulge = 0.0f;
};

// `fill` runs after the common setup, so it can override anything set there. The paper-space value
// is stored as passed, where `setUp` reduces it to 1, and header, vertices and end record all get
// the same one.
DwgEntId addSequencePart(DwgRecord* drawing, int type, int paperSpace,
                         const std::function<void(DwgEntRecord&)>& fill) {
    NewEntity part(type);
    setUp(part.record(), type, paperSpace);
    part->header.paperSpace = static_cast<uint16_t>(paperSpace);
    fill(part.record());
    return add(drawing, part.record());
}

// Answers 0 without writing when there is no drawing or no point. Widths count only if there is a
// pair for every point: three points with two pairs are written without vertex widths.
DwgEntId writePolyline(DwgRecord* drawing, std::span<const Vec2> points, const PolylineShape& shape,
                       int paperSpace) {
    if (!drawing || points.empty()) return 0;
    const bool hasWidths = shape.widths.size() >= points.size();
    const DwgEntId headerId =
        addSequencePart(drawing, DWG_ENT_POLYLINE, paperSpace, [&](DwgEntRecord& header) {
            header.polyline.point = planPoint(points[0].x, points[0].y);
            if (shape.headerWidths) {
                header.polyline.startWidth = shape.headerWidths->x;
                header.polyline.endWidth = shape.headerWidths->y;
            }
            if (shape.closed) header.polyline.flags |= DWG_PLINE_CLOSED;
        });
    if (!headerId) return 0;
    // Ids may change while records are added; offsets do not.
    const int32_t offset = dwgEntidToOffset(drawing, headerId);

    for (std::size_t i = 0; i < points.size(); ++i) {
        const DwgEntId vertex =
            addSequencePart(drawing, DWG_ENT_VERTEX, paperSpace, [&](DwgEntRecord& record) {
                record.vertex.point = planPoint(points[i].x, points[i].y);
                if (hasWidths) {
                    record.vertex.startWidth = shape.widths[i].x;
                    record.vertex.endWidth = shape.widths[i].y;
                }
                if (shape.bulge != 0.0f) record.vertex.bulge = static_cast<double>(shape.bulge);
            });
        // A vertex that can't be added ends the loop, but the end record is still written, so the
        // sequence is terminated and holds the vertices added so far.
        if (!vertex) break;
    }
    const DwgEntId end = addSequencePart(drawing, DWG_ENT_SEQEND, paperSpace, [](DwgEntRecord&) {});
    if (!end) return 0;
    return dwgOffsetToEntid(drawing, offset);
}

/// A polyline's vertices, each written back moved; the first record that is not a vertex ends it.
void moveVertices(DwgRecord* drawing, DwgEntId header, const Vec3& offset) {
    // With filtering on, the walk could pass over vertices. The former setting is put back after
    // the loop, which is why the loop leaves by `break` and not by `return`.
    const int filtering = dwgSetFilterOnOff(drawing, 0);
    dwgEntGoto(drawing, DWG_ENTITY_SECTION, header);
    for (DwgEntId id = dwgEntNext(drawing); id; id = dwgEntNext(drawing)) {
        EntityReading vertex(drawing, id);
        if (!vertex.isRead() || vertex->header.type != DWG_ENT_VERTEX) break;
        addOffset(vertex->vertex.point, offset);
        dwgEntReplace(drawing, DWG_ENTITY_SECTION, id, &vertex.record());
        // Reading and replacing a record may shift the walk; going back to this vertex makes the
        // next `dwgEntNext` answer its successor.
        dwgEntGoto(drawing, DWG_ENTITY_SECTION, id);
    }
    dwgSetFilterOnOff(drawing, filtering);
}

}  // namespace

const RedlineLayerState& QvRedlineLayer() {
    return keptLayer();
}

// Makes the named layer the one that later additions use. The name is cut to `kLayerNameLength`
// and put in upper case before the search, so "Notes" and "NOTES" reach the same layer. An
// existing layer keeps its own colour; a new one takes the kept colour. On failure the kept index
// and name stay as they were.
int QvEnsureRedlineLayer(ViewRecord* view, const std::string& name, bool create) {
    DwgRecord* drawing = drawingOf(view);
    if (!drawing) return DWG_ERR_ARGUMENT;
    std::string upper = name.substr(0, kLayerNameLength);
    // The `unsigned char` parameter matters: `std::toupper` is undefined for negative values,
    // which a plain `char` above 127 can have.
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });

    // Success is judged by the index and not by the returned status, so it must start negative.
    int index = -1;
    dwgLayerFind(drawing, upper.c_str(), &index);
    if (index < 0) {
        if (!create) return DWG_ERR_NOT_FOUND;
        DwgLayer layer;
        dwgLayerReset(&layer);
        dwgLayerSetup(&layer, upper.c_str(), keptLayer().colour, layer.linetype, DWG_SYMBOL_USED);
        dwgLayerAdd(drawing, &layer, &index);
        if (index < 0) return -1;
    }
    keptLayer().index = index;
    keptLayer().name = upper;
    return DWG_OK;
}

int QvSetRedlineLayerColor(ViewRecord* view, int colour) {
    DwgRecord* drawing = drawingOf(view);
    if (!drawing) return DWG_ERR_ARGUMENT;
    // Kept before the layer is looked up, so the colour also serves a layer created later. Markup
    // is written with its colour by layer, so recolouring the layer recolours what is already on
    // it.
    keptLayer().colour = colour;
    DwgLayer layer;
    if (dwgLayerGet(drawing, keptLayer().index, &layer) == DWG_OK) {
        dwgLayerSetup(&layer, nullptr, colour, DWG_KEEP, DWG_KEEP);
        dwgLayerReplace(drawing, keptLayer().index, &layer);
    }
    return DWG_OK;
}

DwgEntId QvAddRedlineLine(ViewRecord* view, double x0, double y0, double x1, double y1,
                          int paperSpace) {
    DwgRecord* drawing = drawingOf(view);
    if (!drawing) return 0;
    NewEntity line(DWG_ENT_LINE);
    setUp(line.record(), DWG_ENT_LINE, paperSpace);
    line->line.start = planPoint(x0, y0);
    line->line.end = planPoint(x1, y1);
    return add(drawing, line.record());
}

DwgEntId QvAddRedlineRect(ViewRecord* view, double x0, double y0, double x1, double y1,
                          int paperSpace) {
    DwgRecord* drawing = drawingOf(view);
    if (!drawing) return 0;
    NewEntity face(DWG_ENT_3DFACE);
    setUp(face.record(), DWG_ENT_3DFACE, paperSpace);
    // The corners run round the outline. From (0,0) and (4,2) they are (0,0), (0,2), (4,2), (4,0);
    // swapping two neighbours would make the sides cross.
    face->face.corners[0] = planPoint(x0, y0);
    face->face.corners[1] = planPoint(x0, y1);
    face->face.corners[2] = planPoint(x1, y1);
    face->face.corners[3] = planPoint(x1, y0);
    return add(drawing, face.record());
}

DwgEntId QvAddRedlineCircle(ViewRecord* view, double cx, double cy, double radius, int paperSpace) {
    DwgRecord* drawing = drawingOf(view);
    if (!drawing) return 0;
    NewEntity circle(DWG_ENT_CIRCLE);
    setUp(circle.record(), DWG_ENT_CIRCLE, paperSpace);
    circle->circle.centre = planPoint(cx, cy);
    circle->circle.radius = radius;
    return add(drawing, circle.record());
}

DwgEntId QvAddRedlineText(ViewRecord* view, double x, double y, double height, double rotation,
                          const std::string& text, int paperSpace) {
    DwgRecord* drawing = drawingOf(view);
    if (!drawing) return 0;
    int style = -1;
    dwgTstyleFind(drawing, "BRMK_REDLINE", &style);

    NewEntity entity(DWG_ENT_TEXT);
    setUp(entity.record(), DWG_ENT_TEXT, paperSpace);
    DwgText& record = entity->text;
    // A style that isn't found leaves -1, which becomes style 0.
    record.style = static_cast<uint16_t>(std::max(style, 0));
    // Longer text is cut to leave room for the terminating zero.
    const std::size_t length = std::min(text.size(), std::size_t{DWG_TEXT_SIZE - 1});
    std::memcpy(record.text, text.data(), length);
    record.text[length] = 0;
    record.insertion = planPoint(x, y);
    record.height = height;
    record.rotation = rotation;
    return add(drawing, entity.record());
}

// The tip is at (x0, y0) and the shaft ends at (x1, y1). From (0,0) to (6,8) with a head of 5, the
// middle point is (3,4): the width grows from thin to 5 over that first segment, and the rest is
// thin. Equal end points give no direction, so nothing is written.
DwgEntId QvAddRedlineArrow(ViewRecord* view, double headSize, double x0, double y0, double x1,
                           double y1, int paperSpace) {
    if (x1 - x0 == 0 && y1 - y0 == 0) return 0;
    const double angle = std::atan2(y1 - y0, x1 - x0);
    const Vec2 points[] = {
        {x0, y0}, {x0 + headSize * std::cos(angle), y0 + headSize * std::sin(angle)}, {x1, y1}};
    // The head is a wedge that opens from the point.
    const Vec2 widths[] = {
        {kThinWidth, headSize}, {kThinWidth, kThinWidth}, {kThinWidth, kThinWidth}};
    const PolylineShape shape{.widths = widths, .headerWidths = Vec2{kThinWidth, kThinWidth}};
    return writePolyline(drawingOf(view), points, shape, paperSpace);
}

DwgEntId QvAddRedlinePolyline(ViewRecord* view, std::span<const Vec2> points,
                              std::span<const Vec2> widths, bool closed, float bulge,
                              int paperSpace) {
    PolylineShape shape{.widths = widths, .headerWidths = {}, .closed = closed, .bulge = bulge};
    // The size test matches the one in `writePolyline`, so header and vertices have widths
    // together or not at all. The second test protects `widths[0]` when points and widths are both
    // empty.
    if (widths.size() >= points.size() && !widths.empty()) shape.headerWidths = widths[0];
    return writePolyline(drawingOf(view), points, shape, paperSpace);
}

DwgEntId QvAddRedlinePolylineNoWidth(ViewRecord* view, std::span<const Vec2> points, bool closed,
                                     float bulge, int paperSpace) {
    return QvAddRedlinePolyline(view, points, {}, closed, bulge, paperSpace);
}

// Reads the entity, shifts its defining points and writes it back. Callers should go on with the
// returned id, which for a replaced record is the one the engine answers. Radii, angles and sizes
// stay as they are.
MoveResult QvMoveEntity(DwgRecord* drawing, DwgEntId id, const Vec3& offset) {
    if (!drawing || !id) return {0, DWG_ERR_ARGUMENT};
    EntityReading entity(drawing, id);
    if (!entity.isRead()) {
        const int status = dwgGetErrno();
        // A record of type `DWG_ENT_NONE` is refused although the engine may report no error, so
        // `DWG_ERR_READ` stands in to keep a failure from looking like success.
        return {0, status != DWG_OK ? status : DWG_ERR_READ};
    }
    DwgEntRecord& record = entity.record();
    switch (record.header.type) {
        case DWG_ENT_LINE:
            addOffset(record.line.start, offset);
            addOffset(record.line.end, offset);
            break;
        case DWG_ENT_POINT:
            addOffset(record.point.position, offset);
            break;
        case DWG_ENT_CIRCLE:
            addOffset(record.circle.centre, offset);
            break;
        case DWG_ENT_SHAPE:
            addOffset(record.shape.insertion, offset);
            break;
        case DWG_ENT_TEXT:
            addOffset(record.text.insertion, offset);
            break;
        case DWG_ENT_ARC:
            addOffset(record.arc.centre, offset);
            break;
        case DWG_ENT_INSERT:
            addOffset(record.insert.insertion, offset);
            break;
        case DWG_ENT_TRACE:
            for (Vec3& corner : record.trace.corners) addOffset(corner, offset);
            break;
        case DWG_ENT_3DFACE:
            for (Vec3& corner : record.face.corners) addOffset(corner, offset);
            break;
        case DWG_ENT_POLYLINE:
            moveVertices(drawing, id, offset);
            // The vertices are already written back one by one; the header record is not replaced,
            // so its id still holds.
            return {id, DWG_OK};
        default:
            // Types not listed are left unmoved and still answer `DWG_OK`, so the status alone
            // doesn't tell that something moved.
            return {id, DWG_OK};
    }
    return {dwgEntReplace(drawing, DWG_ENTITY_SECTION, id, &record), DWG_OK};
}
