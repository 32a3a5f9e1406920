/*
 * Replays the records of a metafile into a world draw, in the order in which they stand. draw()
 * first moves the records by the pending transform and looks for an end marker, then hands them
 * one by one to a Player that lives for that call. The Player sends geometry to the sink and
 * attributes to the traits, so an attribute holds for the geometry that follows it. Layer records
 * also set a flag in the Player, which holds geometry back while the current layer is frozen or
 * off.
 */
#include <algorithm>

#include "database/core/legacy/legacy_state.h"
#include "database/include/database.h"
#include "database/include/layer_table.h"
#include "database/include/opened.h"
#include "database/include/world_draw.h"
#include "database/vectorize/metafile/metafile.h"

namespace {

/// The drawing that a draw draws for. A draw that names none draws for the current drawing.
KxDbDatabase* drawingOf(KxGiWorldDraw& draw) {
    const KxGiContext* context = draw.context();
    // Both the context and its database may be null; either way the current drawing stands in.
    KxDbDatabase* drawing = context ? context->database() : nullptr;
    return drawing ? drawing : kxdbCurDwg();
}

/// The record of that name in a table, or null.
KxDbObjectId findRecord(KxDbObjectId tableId, const std::string& name) {
    KxDbObjectId id;
    if (!tableId) return id;
    const KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForRead);
    // A table that does not open and a name that is not found both end in a null id, so callers
    // need one test only.
    return table && table->getAt(name.c_str(), id) == Ozra::eOk ? id : KxDbObjectId();
}

class Player : KxGiMetafileOpcodes {
public:
    explicit Player(KxGiWorldDraw& draw)
        : m_sink(draw.geometry()), m_traits(draw.subEntityTraits()), m_drawing(drawingOf(draw)) {}

    /// Answers true when drawing is to stop.
    bool play(const KxGiMetafileRecord& record) {
        // Geometry on a hidden layer answers false, not true: the replay must go on, since a later
        // layer record may make geometry visible again.
        if (record.isGeometry()) return !m_isLayerHidden && drawGeometry(record);
        setAttribute(record);
        return false;
    }

private:
    bool drawGeometry(const KxGiMetafileRecord& record) {
        const KxGePoint3d* points = record.points.data();
        const auto count = static_cast<uint32_t>(record.points.size());
        // Only the two text cases follow this pointer, so it may be null for the other kinds.
        const KxGiRecordedText* text = record.text.get();
        switch (record.opcode) {
            case kCircle:
                return m_sink.circle(points[0], record.size, record.normal);
            case kCircle3P:
                return m_sink.circle(points[0], points[1], points[2]);
            case kArc:
                return m_sink.arc(points[0], record.size, record.normal, record.direction,
                                  record.sweep);
            case kArc3P:
                return m_sink.arc(points[0], points[1], points[2]);
            case kPolyline:
                return m_sink.polyline(count, points);
            case kPolygon:
                return m_sink.polygon(count, points);
            case kMesh:
            case kShell:
                return drawSurface(record);
            case kText:
                return m_sink.text(points[0], record.normal, record.direction, record.size,
                                   text->widthFactor, text->oblique, text->string.c_str());
            case kStyledText:
                return m_sink.text(points[0], record.normal, record.direction, text->string.c_str(),
                                   text->length, text->raw != 0, record.style());
            case kXline:
                return m_sink.xline(points[0], points[1]);
            case kRay:
                return m_sink.ray(points[0], points[1]);
            // Of the geometry opcodes only kExtents is left for this branch. setExtents gives no
            // answer to pass on, so the replay continues.
            default:
                m_sink.setExtents(points);
                return false;
        }
    }

    bool drawSurface(const KxGiMetafileRecord& record) {
        // The edge, face and vertex pointers bound below lead into this object, so it has to live
        // until the sink returns.
        const KxGiSurfaceArguments arguments(record);
        const auto& [points, faceList, edges, faces, vertices] = arguments.shell();
        if (record.opcode == kMesh) {
            return m_sink.mesh(record.surface->rows, record.surface->columns, points.data(), edges,
                               faces, vertices);
        }
        return m_sink.shell(points.size(), points.data(), faceList.size(), faceList.data(), edges,
                            faces, vertices);
    }

    void setAttribute(const KxGiMetafileRecord& record) {
        switch (record.opcode) {
            case kColor:
                // The recorder stores the colour as unsigned 16 bits; this cast brings the sign
                // back. A colour of -1 is kept as 65535 and becomes -1 again here.
                return m_traits.setColor(static_cast<int16_t>(record.value));
            case kLayerName:
                return setLayer(findRecord(tableOf(&KxDbDatabase::layerTableId), record.name));
            case kLayer:
                return setLayer(record.id);
            case kLinetypeName:
                // A name that the drawing lacks leaves the linetype set before in force.
                if (const auto id =
                        findRecord(tableOf(&KxDbDatabase::linetypeTableId), record.name)) {
                    m_traits.setLineType(id);
                }
                return;
            case kLinetype:
                return m_traits.setLineType(record.id);
            case kMarker:
                return m_traits.setMarker(record.value);
            case kFillType:
                return m_traits.setFillType(KxGiFillType(record.value));
            // End markers and unknown opcodes come here and draw nothing.
            default:
                return;
        }
    }

    void setLayer(KxDbObjectId id) {
        const KxDbOpened<KxDbLayerTableRecord> layer(id, KxDb::kForRead);
        // A layer that cannot be opened changes neither the trait nor the flag, so the two keep
        // describing the same layer.
        if (!layer) return;
        m_traits.setLayer(id);
        m_isLayerHidden = layer->isFrozen() || layer->isOff();
    }

    /// A table of the drawing drawn; null while there is none.
    KxDbObjectId tableOf(KxDbObjectId (KxDbDatabase::*table)() const) const {
        return m_drawing ? (m_drawing->*table)() : KxDbObjectId();
    }

    KxGiWorldGeometry& m_sink;
    KxGiSubEntityTraits& m_traits;
    KxDbDatabase* m_drawing;
    // Starts false, so geometry ahead of the first layer record is drawn.
    bool m_isLayerHidden = false;
};

}  // namespace

void KxGiMetafile::clear() {
    m_records.clear();
    m_hasEndMarker = false;
}

void KxGiMetafile::scanMarker() {
    // Only raises the flag. Finding no marker leaves it as it was, and clear() is what lowers it.
    if (std::ranges::count(m_records, kEndMarker, &Record::opcode) > 0) m_hasEndMarker = true;
}

void KxGiMetafile::applyPendingTransform() {
    if (pendingTransform != KxGeMatrix3d::kIdentity) {
        for (Record& record : m_records) record.transformBy(pendingTransform);
    }
    // The transform is now part of the records. Without the reset, the next draw would apply it a
    // second time.
    pendingTransform.setToIdentity();
}

bool KxGiMetafile::draw(KxGiWorldDraw* draw) {
    applyPendingTransform();
    scanMarker();
    Player player(*draw);
    for (const Record& record : m_records) {
        if (player.play(record)) break;
    }
    return true;
}
