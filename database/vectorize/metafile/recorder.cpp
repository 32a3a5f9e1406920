/*
 * Turns the drawing calls of an entity into metafile records. The geometry class builds a record
 * for each primitive, copying the caller's arrays and strings, and its append() moves the record
 * into the world before storing it. The traits class stores attribute changes straight into its
 * metafile, as they have no place to transform. Both must write to the same metafile, because
 * playback applies an attribute to whatever geometry comes after it. A metafile has to be set
 * before the first call, since both append methods use the pointer unchecked.
 */
#include "database/vectorize/metafile/recorder.h"

#include <cstring>

namespace {

using Record = KxGiMetafileRecord;

template <class T>
KxGiAttributeArea::Part<T> copyOf(const T* values, size_t count) {
    // Null means that the caller gave no such attribute, which differs from an array of no
    // entries: only the first becomes an absent part, and playback hands it on as null again.
    if (!values) return std::nullopt;
    return std::vector<T>(values, values + count);
}

template <class Data>
void copyCommonParts(KxGiAttributeArea& area, const Data& data, size_t count) {
    area.colors = copyOf(data.colors(), count);
    area.layers = copyOf(data.layerIds(), count);
    area.markers = copyOf(data.selectionMarkers(), count);
    area.visibility = copyOf(data.visibility(), count);
}

Record surfaceRecord(Record::Opcode opcode, const KxGiShell& shell, uint32_t rows,
                     uint32_t columns) {
    Record record(opcode, {shell.points.begin(), shell.points.end()});
    record.surface = std::make_unique<KxGiRecordedSurface>();
    KxGiRecordedSurface& surface = *record.surface;
    surface.rows = rows;
    surface.columns = columns;
    surface.faceList.assign(shell.faceList.begin(), shell.faceList.end());
    // edgeCount() and faceCount() read the points, rows, columns and face list of this record, so
    // those must be filled in before any attribute is copied. The counts say how far the caller's
    // arrays are read: for a mesh of 3 by 4 points, 17 entries per edge array and 6 per face
    // array.
    if (shell.edges) {
        copyCommonParts(surface.edges, *shell.edges, record.edgeCount());
        surface.edges.linetypes = copyOf(shell.edges->linetypeIds(), record.edgeCount());
    }
    if (shell.faces) {
        copyCommonParts(surface.faces, *shell.faces, record.faceCount());
        surface.faces.normals = copyOf(shell.faces->normals(), record.faceCount());
    }
    if (shell.vertices) {
        surface.vertices.normals = copyOf(shell.vertices->normals(), shell.points.size());
        const int32_t orientation = shell.vertices->orientationFlag();
        // The value for no orientation is stored as an absent one, so that it alone does not make
        // the vertex area count as filled.
        if (orientation != KxGiVertexData::kNoOrientation)
            surface.vertices.orientation = orientation;
    }
    return record;
}

// Size is a radius for circles and arcs and a height for texts. Both sit in the one member that
// transformBy() scales.
Record placedRecord(Record::Opcode opcode, const KxGePoint3d& point, double size,
                    const KxGeVector3d& normal, const KxGeVector3d& direction = {}) {
    Record record(opcode, {point});
    record.size = size;
    record.normal = normal;
    record.direction = direction;
    return record;
}

// A std::string must not be built from a null pointer, so null texts and font names are recorded
// as empty.
const char* orEmpty(const char* text) {
    return text ? text : "";
}

}  // namespace

bool KxGiMetafileWorldGeometry::append(Record record) {
    // Without a world draw, the record keeps the coordinates it was given. With one, its context
    // must not be null.
    if (worldDraw()) {
        const KxGeMatrix3d& toWorld = worldDraw()->context()->modelToWorldTransform();
        if (toWorld != KxGeMatrix3d::kIdentity) record.transformBy(toWorld);
    }
    m_metafile->appendRecord(std::move(record));
    // False tells the entity to go on drawing; recording never asks it to stop.
    return false;
}

void KxGiMetafileWorldGeometry::setExtents(const KxGePoint3d* corners) {
    append(Record(kExtents, {corners[0], corners[1]}));
}

bool KxGiMetafileWorldGeometry::circle(const KxGePoint3d& first, const KxGePoint3d& second,
                                       const KxGePoint3d& third) {
    return append(Record(kCircle3P, {first, second, third}));
}

bool KxGiMetafileWorldGeometry::circle(const KxGePoint3d& center, double radius,
                                       const KxGeVector3d& normal) {
    return append(placedRecord(kCircle, center, radius, normal));
}

bool KxGiMetafileWorldGeometry::arc(const KxGePoint3d& start, const KxGePoint3d& onArc,
                                    const KxGePoint3d& end, KxGiArcType type) {
    Record record(kArc3P, {start, onArc, end});
    record.value = type;
    return append(std::move(record));
}

bool KxGiMetafileWorldGeometry::arc(const KxGePoint3d& center, double radius,
                                    const KxGeVector3d& normal, const KxGeVector3d& startVector,
                                    double sweep, KxGiArcType type) {
    Record record = placedRecord(kArc, center, radius, normal, startVector);
    record.sweep = sweep;
    record.value = type;
    return append(std::move(record));
}

bool KxGiMetafileWorldGeometry::polyline(uint32_t count, const KxGePoint3d* points,
                                         const KxGeVector3d* /*normal*/) {
    // The points are copied, so the caller's array need not outlive the call. The normal is not
    // recorded.
    return append(Record(kPolyline, {points, points + count}));
}

bool KxGiMetafileWorldGeometry::polygon(uint32_t count, const KxGePoint3d* points) {
    return append(Record(kPolygon, {points, points + count}));
}

bool KxGiMetafileWorldGeometry::mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points,
                                     const KxGiEdgeData* edges, const KxGiFaceData* faces,
                                     const KxGiVertexData* vertices) {
    // Widening rows first makes the product 64 bits wide where size_t is: 70000 by 70000 points
    // would overflow 32 bits. A mesh has no face list, as its faces follow from the grid.
    const KxGiShell mesh{{points, size_t{rows} * columns}, {}, edges, faces, vertices};
    return append(surfaceRecord(kMesh, mesh, rows, columns));
}

bool KxGiMetafileWorldGeometry::shell(uint32_t pointCount, const KxGePoint3d* points,
                                      uint32_t faceListLength, const int32_t* faceList,
                                      const KxGiEdgeData* edges, const KxGiFaceData* faces,
                                      const KxGiVertexData* vertices, const resbuf* /*xdata*/) {
    const KxGiShell shell{{points, pointCount}, {faceList, faceListLength}, edges, faces, vertices};
    // Rows and columns are zero because the counts of a shell come from its face list.
    return append(surfaceRecord(kShell, shell, 0, 0));
}

bool KxGiMetafileWorldGeometry::text(const KxGePoint3d& position, const KxGeVector3d& normal,
                                     const KxGeVector3d& direction, const char* text,
                                     int32_t length, bool raw, const KxGiTextStyle& style) {
    text = orEmpty(text);
    // A negative length takes the string up to its terminator. Otherwise strnlen stops at the
    // length or the terminator, whichever is first, so a length longer than the string does not
    // read past its end.
    const std::string string(text, length < 0 ? std::strlen(text) : strnlen(text, length));
    Record record = placedRecord(kStyledText, position, style.textSize(), normal, direction);
    // The values go in by position, so this list must follow the order of the members of
    // KxGiRecordedText. A negative length is kept as given; any other becomes the length stored:
    // "ABC" with 10 is recorded with 3, with 2 as "AB" and 2.
    record.text = std::make_unique<KxGiRecordedText>(KxGiRecordedText{
        string, style.xScale(), style.obliquingAngle(),
        length < 0 ? length : static_cast<int32_t>(string.size()), raw, style.trackingPercent(),
        style.isBackward(), style.isUpsideDown(), style.isVertical(), style.isUnderlined(),
        style.isOverlined(), orEmpty(style.fileName()), orEmpty(style.bigFontFileName())});
    return append(std::move(record));
}

bool KxGiMetafileWorldGeometry::text(const KxGePoint3d& position, const KxGeVector3d& normal,
                                     const KxGeVector3d& direction, double height,
                                     double widthFactor, double oblique, const char* text) {
    Record record = placedRecord(kText, position, height, normal, direction);
    // The members after these three keep their defaults, since this form has no style to take them
    // from.
    record.text =
        std::make_unique<KxGiRecordedText>(KxGiRecordedText{orEmpty(text), widthFactor, oblique});
    return append(std::move(record));
}

bool KxGiMetafileWorldGeometry::xline(const KxGePoint3d& first, const KxGePoint3d& second) {
    return append(Record(kXline, {first, second}));
}

bool KxGiMetafileWorldGeometry::ray(const KxGePoint3d& start, const KxGePoint3d& through) {
    return append(Record(kRay, {start, through}));
}

void KxGiMetafileWorldGeometry::appendMarkerRecord() {
    // Adds the record only. The metafile's flag goes up when scanMarker() next runs.
    append(Record(kEndMarker));
}

void KxGiMetafileTraits::append(KxGiMetafile::Opcode opcode, int32_t value, KxDbObjectId id) {
    Record record(opcode);
    record.value = value;
    record.id = id;
    m_metafile->appendRecord(std::move(record));
}

void KxGiMetafileTraits::setColor(int16_t color) {
    // Going through uint16_t keeps the value from 0 to 65535: -1 is stored as 65535, and playback
    // narrows it back to -1.
    append(KxGiMetafile::kColor, static_cast<uint16_t>(color));
}

void KxGiMetafileTraits::setLayer(KxDbObjectId layer) {
    append(KxGiMetafile::kLayer, 0, layer);
}

void KxGiMetafileTraits::setLineType(KxDbObjectId linetype) {
    append(KxGiMetafile::kLinetype, 0, linetype);
}

void KxGiMetafileTraits::setMarker(int32_t marker) {
    append(KxGiMetafile::kMarker, marker);
}

void KxGiMetafileTraits::setFillType(KxGiFillType fillType) {
    append(KxGiMetafile::kFillType, fillType);
}
