/*
 * Draws polylines and meshes from the run of records that follows a polyline in the drawing.
 * viewPlineDraw first tries the wide form, which vectorizes the sequence from a buffer and then
 * skips it. Failing that, it feeds the records one by one to ThinPolyline, which draws a segment
 * when its end vertex arrives and hands mesh records to MeshRenderer. The view's sequence state
 * tells whether a shown vertex starts the line or continues it.
 */
#include "viewengine/model/entities/guards.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/drawing/meshes.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/drawing/vector_list.h"
#include "viewengine/render/scoped_value.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr int kVertexFromSplineFit = 0x08;
constexpr int kAnyMesh = DWG_PLINE_MESH | DWG_PLINE_POLYFACE;

/// For the polyline's arcs and widths. Nothing where its straight lines are continuous.
std::optional<DwgLtype> viewPlineLtype(const ViewRecord& view, const DwgEntRecord& polyline) {
    const int linetype = polyline.header.linetype;
    // The table holds a single dash for a linetype whose gaps are too small in pixels, so that one
    // is vectorized without dashes as well.
    if (patternOf(view, resolvedLinetype(view, linetype)).count == 1) return {};
    return scaledLinetype(view, linetype);
}

/// False when the polyline is to be drawn thin after all.
bool viewPlineWide(ViewRecord& view, const DwgEntRecord& polyline, const DwgPlineBuffer* buffer) {
    const auto ltype = viewPlineLtype(view, polyline);
    const VectorList vectors(view, [&](VecItem* out, int* count) {
        return dwgPlineVec(buffer, out, count, orNull(ltype));
    });
    // Has to come before the skip below, because the thin form still needs to read these vertices.
    if (vectors.isEmpty()) return false;
    // The linetype has gone into the vectors already, so the device must not add a pattern of its
    // own.
    useSolidLine(view);
    vectors.play(fillOf(view));
    dwgEntSkipSequence(drawingOf(view));
    return true;
}

bool viewPlineWideBegin(ViewRecord& view, const DwgEntRecord& polyline) {
    DwgRecord* dwg = drawingOf(view);
    DwgPlineBuffer* buffer = dwgPlineBuildBuffer(dwg, dwg->curBlock, dwg->curEntity);
    if (!buffer) return false;
    // Everything that reads the buffer ends inside this call, so it can be freed whether or not
    // anything was drawn.
    const bool isDrawn = viewPlineWide(view, polyline, buffer);
    dwgPlineFreeBuffer(buffer);
    return isDrawn;
}

/// Draws a polyline without widths as its vertices arrive.
class ThinPolyline {
public:
    // Keeps references to the view and the polyline, which must outlive it, and holds the map in
    // the polyline's coordinate system for as long as it exists. A flat view drops the thickness.
    ThinPolyline(ViewRecord& view, const DwgEntRecord& polyline)
        : m_view(view),
          m_dev(view.dev),
          m_polyline(polyline),
          m_thickness(isFlat(view) ? 0 : polyline.header.thickness),
          m_toWorld(objectToWorld(polyline.header.extrusion)),
          m_space(*view.map, polyline.header.extrusion),
          m_mesh(view, polyline.polyline) {}

    int viewPlineVertex(const DwgEntRecord& record) {
        const DwgVertex& vertex = record.vertex;
        if (record.header.type == DWG_ENT_FACE_RECORD) {
            m_mesh.viewPfaceFace(vertex);
        } else if ((vertex.flags & DWG_VERTEX_MESH) && (vertex.flags & DWG_VERTEX_POLYFACE)) {
            m_mesh.viewPfaceVertex(vertex);
        } else if (vertex.flags & DWG_VERTEX_MESH) {
            // Reached only without the polyface flag; a polyface vertex carries both flags and is
            // taken above.
            m_mesh.viewMeshVertex(vertex);
        } else if (isShown(vertex)) {
            return m_view.state.sequence == VIEW_SEQUENCE_FIRST_VERTEX ? start(vertex)
                                                                       : continueTo(vertex);
        }
        return DWG_OK;
    }

    // The closing segment takes its bulge from the last vertex shown. If none was shown, the state
    // still says first vertex and there is nothing to close.
    int viewPlineEnd() {
        m_mesh.finish();
        const int flags = m_polyline.polyline.flags;
        const bool closes = (flags & DWG_PLINE_CLOSED) && !(flags & kAnyMesh);
        return closes && m_view.state.sequence == VIEW_SEQUENCE_VERTICES ? continueTo(m_first)
                                                                         : DWG_OK;
    }

private:
    bool isShown(const DwgVertex& vertex) const {
        const int display = m_view.dwgControl.splineDisplay;
        // The frame setting hides vertices that came from the fit, the curve setting hides those
        // of the frame, and other settings show both.
        if (display == VIEW_SPLINE_FRAME) return !(vertex.flags & kVertexFromSplineFit);
        return display != VIEW_SPLINE_CURVE || !(vertex.flags & DWG_VERTEX_SPLINE_FRAME);
    }

    Vec3 topOf(const DwgVertex& vertex) const { return vertex.point + Vec3{0, 0, m_thickness}; }

    void pen(void (*operation)(DevRecord*, Vec2), const Vec3& point) const {
        if (m_dev->snap.state & DEV_SNAP_CAPTURING) {
            // Snap takes the point in world coordinates, while the pixel below is mapped from the
            // entity's own.
            const Vec3 world = point * m_toWorld;
            devSnapCapturePoint(m_dev, &world);
        }
        operation(m_dev, localPixel(m_view, point));
    }

    void moveTo(const Vec3& point) const { pen(m_dev->ops.moveTo, point); }
    void lineTo(const Vec3& point) const { pen(m_dev->ops.lineTo, point); }

    int start(const DwgVertex& vertex) {
        m_first = vertex;
        m_previous = vertex;
        m_view.state.sequence = VIEW_SEQUENCE_VERTICES;
        moveTo(vertex.point);
        if (m_thickness != 0) {
            lineTo(topOf(vertex));
            moveTo(vertex.point);
        }
        return DWG_OK;
    }

    // The previous vertex's bulge shapes the segment that ends here. Each branch leaves the pen at
    // this vertex, even where the segment is culled, so that the next one starts from the right
    // place.
    int continueTo(const DwgVertex& vertex) {
        int status = DWG_OK;
        // An arc may reach into the window from two ends outside it, so it is never culled.
        if (m_previous.bulge != 0) {
            status = arcTo(vertex);
            moveTo(vertex.point);
        } else if (isCulled(m_view, xyOf(m_previous.point), xyOf(vertex.point))) {
            moveTo(vertex.point);
        } else {
            straightTo(vertex);
        }
        m_previous = vertex;
        return status;
    }

    // With a thickness, going from A to B draws the base to B, the upright at B and the top back
    // to A. The upright at A is there already from start or from a straight segment before this
    // one.
    void straightTo(const DwgVertex& vertex) const {
        lineTo(vertex.point);
        if (m_thickness == 0) return;
        lineTo(topOf(vertex));
        lineTo(topOf(m_previous));
        moveTo(vertex.point);
    }

    DwgEntRecord recordOf(const DwgVertex& vertex) const {
        DwgEntRecord record{};
        record.header = m_polyline.header;
        record.header.thickness = 0;
        record.vertex = vertex;
        return record;
    }

    int arcTo(const DwgVertex& vertex) const {
        const DwgEntRecord from = recordOf(m_previous);
        const DwgEntRecord to = recordOf(vertex);
        DwgEntRecord arc{};
        dwgCalcBulgeArc(&from, &to, &arc);
        const auto ltype = viewPlineLtype(m_view, m_polyline);
        const VectorList vectors(m_view, [&](VecItem* out, int* count) {
            return dwgArcVec(&arc, out, count, m_previous.bulge, orNull(ltype));
        });
        const Vec3 ends[] = {m_previous.point * m_toWorld, vertex.point * m_toWorld};
        devSnapCaptureSegment(m_dev, &ends[0], &ends[1]);
        return vectors.play(DEV_FILL_NONE);
    }

    ViewRecord& m_view;
    DevRecord* m_dev;
    const DwgEntRecord& m_polyline;
    double m_thickness;
    Mat4 m_toWorld;
    EntitySpace m_space;
    MeshRenderer m_mesh;
    DwgVertex m_first{};
    DwgVertex m_previous{};
};

}  // namespace

int viewPlineDraw(ViewRecord* view, const DwgEntRecord* record) {
    const ScopedValue sequence(view->state.sequence, VIEW_SEQUENCE_FIRST_VERTEX);
    const int flags = record->polyline.flags;
    const bool showsWidths = view->control.polylineWidths == VIEW_WIDTHS_ON && !(flags & kAnyMesh);
    if (showsWidths && viewPlineWideBegin(*view, *record)) return DWG_OK;

    if (flags & (kAnyMesh | DWG_PLINE_3D)) {
        useSolidLine(*view);
    } else {
        useLinetype(*view, record->header.linetype);
    }
    DwgRecord* dwg = drawingOf(*view);
    // The filters have accepted the polyline, and so all of its sequence.
    const ScopedValue unfiltered(dwg->filters.filtersOn, 0);
    ThinPolyline polyline(*view, *record);
    while (true) {
        const ScopedEntity next(dwg, dwgEntNext(dwg));
        if (next.status != DWG_OK) return next.status;
        const int type = next.header.type;
        // Whatever is neither a vertex nor a face ends the sequence, so no particular end record
        // is needed.
        if (type != DWG_ENT_VERTEX && type != DWG_ENT_FACE_RECORD) return polyline.viewPlineEnd();
        // Relies on DWG_OK being zero. A failure returns at once, without closing the line or the
        // mesh.
        if (const int status = polyline.viewPlineVertex(next)) return status;
    }
}
