/*
 * Collects vertices and draws them as lines, wide segments, polyface faces or a mesh, as the kind
 * tells. Callers fill the lists through addVertex() or addPoint(), after which draw() sets up the
 * view and hands over to one drawing method. The closed flag adds a segment back to the start, or
 * a last row of faces in a mesh. Wide lists are joined segment by segment, unless they are thin
 * enough to be gathered into few device calls. The memory of the main list passes from one
 * converter of a thread to the next.
 */
#include "viewengine/bridge/converters/vertex_list.h"

#include <algorithm>
#include <optional>

#include "database/include/entity.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/ltype_segment.h"
#include "viewengine/bridge/converters/wide_segment.h"
#include "viewengine/bridge/views/figures.h"
#include "viewengine/model/allocation.h"
#include "viewengine/render/devices/stroke_runs.h"

using namespace tarvos;

namespace {

constexpr int kFaceCorners = 4;
/// Most entities have few vertices, so a deleted converter leaves its vertex list's memory to the
/// next converter of the thread, unless it has room for more than this many.
constexpr size_t kMostKeptVertices = 4096;

/// Set once the thread's kept vertex list has been freed, as the thread ends.
constinit thread_local bool t_keptVerticesFreed = false;

// The flag is a plain bool without a destructor, so a converter that is destroyed later in the
// thread's end can still read it and keep away from the freed list.
struct KeptVertices {
    std::vector<DwgVertex> vertices;
    ~KeptVertices() { t_keptVerticesFreed = true; }
};

thread_local KeptVertices t_keptVertices;

}  // namespace

DwgVertexListConverter::DwgVertexListConverter(ViewRecord* view, KxDbEntity* entity, Kind kind,
                                               int type)
    : DwgEntConverter(view, entity, type), m_kind(kind) {
    // The kept list is empty but has capacity. While this converter holds it, another one on the
    // thread finds a list without capacity and grows its own.
    if (!t_keptVerticesFreed) m_vertices.swap(t_keptVertices.vertices);
    takeLinetypeScale(entity);
}

// Clearing the vectors keeps their capacity for the next entity. The polyline starts over too, so
// its widths and flags must be set again before vertices are added.
void DwgVertexListConverter::restart(ViewRecord* view, KxDbEntity* entity, Kind kind) {
    DwgEntConverter::restart(view, entity);
    m_kind = kind;
    m_polyline = {};
    m_vertices.clear();
    m_controlVertices.clear();
    m_faces.clear();
    m_linetypeGeneration = false;
}

// Multiplies the entity's scale by the drawing's: 0.5 under a drawing scale of 4 gives 2. Without
// an entity its own scale counts as 1.
void DwgVertexListConverter::takeLinetypeScale(const KxDbEntity* entity) {
    if (!m_view) return;
    const double ownScale = entity ? entity->linetypeScale() : 1;
    m_linetypeScale = ownScale * drawing().header.get(place::kLtScale);
}

DwgVertexListConverter::~DwgVertexListConverter() {
    if (t_keptVerticesFreed || m_vertices.capacity() > kMostKeptVertices) return;
    std::vector<DwgVertex>& kept = t_keptVertices.vertices;
    // Keeps the larger of the two buffers. The list is cleared before the swap, so that the next
    // converter starts without vertices; the smaller buffer goes with this object.
    if (m_vertices.capacity() <= kept.capacity()) return;
    m_vertices.clear();
    kept.swap(m_vertices);
}

// A width of -1 is replaced here, not when drawing, so the polyline's own widths must be known
// before its vertices are added. If the polyline's start width is 0.5, a vertex with -1 is stored
// with 0.5.
int DwgVertexListConverter::addVertex(DwgVertex vertex, List list) {
    if (vertex.startWidth == kDefaultWidth) vertex.startWidth = m_polyline.startWidth;
    if (vertex.endWidth == kDefaultWidth) vertex.endWidth = m_polyline.endWidth;
    auto& others = list == List::Faces ? m_faces : m_controlVertices;
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] {
        (list == List::Vertices ? m_vertices : others).push_back(vertex);
        return DWG_OK;
    });
}

int DwgVertexListConverter::addPoint(const Vec3& point, double startWidth, double endWidth,
                                     double bulge) {
    DwgVertex vertex{};
    vertex.point = point;
    vertex.startWidth = startWidth;
    vertex.endWidth = endWidth;
    vertex.bulge = bulge;
    return addVertex(vertex);
}

void DwgVertexListConverter::freeVertices() {
    // Assigning a new vector gives the memory back, which clear() would not. The destructor then
    // finds no capacity and leaves the thread's kept list as it is.
    for (auto* list : {&m_vertices, &m_controlVertices, &m_faces}) *list = std::vector<DwgVertex>();
}

double DwgVertexListConverter::totalLength() const {
    double total = 0;
    for (std::size_t i = 1; i < m_vertices.size(); ++i) {
        const Vec3 span = m_vertices[i].point - m_vertices[i - 1].point;
        total += vec3Length(&span);
    }
    return total;
}

// Vertices lie row by row: with 4 columns, row 2 and column 1 give index 9. The 64-bit product
// keeps large counts from overflowing before the range check.
const DwgVertex* DwgVertexListConverter::meshVertex(int row, int column) const {
    const int64_t index = int64_t{row} * meshColumns() + column;
    return index >= 0 && index < std::ssize(m_vertices) ? &m_vertices[index] : nullptr;
}

DashPattern DwgVertexListConverter::pattern() const {
    return {*m_view, effectiveLinetype(), m_linetypeScale};
}

int DwgVertexListConverter::draw() {
    if (!m_view) return DWG_FAILED;
    // The drawing methods count on two vertices or more: drawWide() reads the first and last
    // without asking.
    if (m_vertices.size() < 2) return DWG_OK;
    const EntityBracket bracket(*m_view, m_record);
    // The symbols of a linetype never become bars, however small they are.
    const ScopedValue noTextBars(m_view->control.textOutline, 0);
    // Points are taken as world coordinates from here on. drawWide() puts the extrusion's plane in
    // place of this where it needs one.
    m_view->map->entityToPixel = m_view->map->worldToPixel;
    switch (m_kind) {
        case Kind::Thin:
        case Kind::Spatial:
            drawThin();
            break;
        case Kind::Polyface:
            drawPolyface();
            break;
        case Kind::Mesh:
            drawMesh();
            break;
        case Kind::ExtrudedLine:
        case Kind::Wide:
            drawWide();
            break;
    }
    return DWG_OK;
}

void DwgVertexListConverter::drawThin() const {
    const DashPattern linetype = pattern();
    if (m_linetypeGeneration && drawUnderOnePattern(linetype)) return;
    const std::size_t count = m_vertices.size();
    // A closed list has one segment more, whose end wraps round to vertex 0: 4 vertices give 4
    // segments, but 3 when open.
    const std::size_t segmentCount = isClosed() ? count : count - 1;
    const DashPattern dashes = m_kind == Kind::Thin ? linetype : DashPattern();
    for (std::size_t i = 0; i < segmentCount; ++i) {
        const Vec3& start = m_vertices[i].point;
        const Vec3& end = m_vertices[i + 1 == count ? 0 : i + 1].point;
        if (m_kind == Kind::Spatial) {
            dwg13CaptureLine(m_view, start, end, 0, i == 0);
            continue;
        }
        dwg13DrawThinSegment(m_view, start, end, m_record.header.thickness, dashes);
    }
}

/// False, with nothing drawn, when the linetype has no pattern that fits the list.
bool DwgVertexListConverter::drawUnderOnePattern(const DashPattern& dashes) const {
    if (!dashes.isOn()) return false;
    const double length = totalLength();
    // A list shorter than one period, or one that the pattern doesn't suit, goes back to
    // drawThin(), which draws it segment by segment.
    if (length < dashes.period() || !dashes.suits(length)) return false;

    // One phase goes through all the segments, so that the dashes run on round the corners instead
    // of starting afresh at each vertex.
    DashPhase phase = dashes.centredPhase(length);
    for (std::size_t i = 1; i < m_vertices.size(); ++i) {
        DwgLtypeSegment segment(m_view, m_vertices[i - 1].point, m_vertices[i].point);
        segment.setPattern(dashes);
        segment.drawContinued(phase);
    }
    return true;
}

void DwgVertexListConverter::drawPolyface() const {
    for (const DwgVertex& face : m_faces) {
        Vec3 corners[kFaceCorners];
        int edges = 0;
        int found = 0;
        for (; found < kFaceCorners; ++found) {
            // Indices count from 1, and a negative one marks the edge that starts at its corner as
            // not drawn. The indices 1, -2, 3, 4 set the bits 1, 4 and 8, so edges is 13.
            const int number = std::abs(face.indices[found]);
            if (number == 0 || number > std::ssize(m_vertices)) break;
            corners[found] = m_vertices[number - 1].point;
            if (face.indices[found] > 0) edges |= 1 << found;
        }
        if (found < kFaceCorners) continue;
        dwg13CaptureQuad(m_view, corners[0], corners[1], corners[2], corners[3], 0, edges, false);
    }
}

void DwgVertexListConverter::drawMesh() const {
    const int rows = isSmoothed() ? m_polyline.mDensity : m_polyline.mCount;
    const int columns = meshColumns();
    if (rows < 1 || columns < 1) return;
    const bool isClosedInN = m_polyline.flags & DWG_PLINE_CLOSED_N;
    const int rowCount = isClosed() ? rows : rows - 1;
    const int columnCount = isClosedInN ? columns : columns - 1;
    // The row count comes from the polyline, not from the list, so the loop stops at the first row
    // that has no vertex. 3 rows of 4 columns closed in N give 8 faces, and column 3 joins column
    // 0.
    for (int row = 0; row < rowCount && meshVertex(row, 0); ++row) {
        for (int column = 0; column < columnCount; ++column) {
            drawMeshFace(row, (row + 1) % rows, column, (column + 1) % columns);
        }
    }
}

void DwgVertexListConverter::drawMeshFace(int row, int nextRow, int column, int nextColumn) const {
    // The corners go round the face, not row by row. A face at the end of an incomplete list may
    // lack some of them and is left out.
    const DwgVertex* corners[] = {meshVertex(row, column), meshVertex(nextRow, column),
                                  meshVertex(nextRow, nextColumn), meshVertex(row, nextColumn)};
    if (std::ranges::count(corners, nullptr) > 0) return;
    dwg13CaptureQuad(m_view, corners[0]->point, corners[1]->point, corners[2]->point,
                     corners[3]->point, 0, DWG13_ALL_EDGES, false);
}

void DwgVertexListConverter::drawWide() const {
    // Optional, because a plain extrusion needs no transform, and declared out here so that it
    // lasts until the last segment is drawn.
    std::optional<PixelTransform> plane;
    if (m_record.header.extrusion != kZAxis) {
        plane.emplace(*m_view, objectToWorld(m_record.header.extrusion));
    }
    std::size_t count = m_vertices.size();
    const bool repeatsStart = xyOf(m_vertices.front().point) == xyOf(m_vertices.back().point);
    // A closed list that repeats its first point would end in a segment without length. A square
    // stored as 5 vertices counts as 4, and its closing segment runs from vertex 3 to vertex 0.
    if (isClosed() && repeatsStart && count > 2) --count;

    const DashPattern dashes = pattern();
    // While object snap captures nothing, the moves and lines of thin segments reach the device
    // together in one call; anything else draws on the device after what waits is handed over.
    const bool gathers = !(m_view->dev->snap.state & DEV_SNAP_CAPTURING);
    StrokeRuns runs(m_view->dev);
    if (gathers && isThinThroughout(count, dashes)) {
        gatherThinSegments(count, runs);
        return;
    }
    const auto drawSegment = [&](const DwgWideSegment& segment) {
        if (gathers && segment.isThin()) {
            segment.gather(runs);
            return;
        }
        runs.handOver();
        segment.draw();
    };
    const auto segmentFrom = [&](std::size_t index) {
        const DwgVertex& vertex = m_vertices[index];
        DwgWideSegment segment(m_view, vertex.point, m_vertices[(index + 1) % count].point,
                               vertex.startWidth, vertex.endWidth, m_record.header.thickness,
                               vertex.bulge);
        segment.setPattern(dashes);
        return segment;
    };

    // Each segment waits until it has been joined to the one after it, as its end depends on both.
    // A closed list of 4 vertices draws segments 0 and 1 in the loop, then 2, then the closing
    // one.
    DwgWideSegment segment = segmentFrom(0);
    std::optional<DwgWideSegment> closing;
    if (isClosed()) {
        closing = segmentFrom(count - 1);
        // Segment 0 is the first to be drawn, so its joint with the closing segment must be made
        // before the loop.
        closing->join(segment);
    }
    for (std::size_t i = 1; i + 1 < count; ++i) {
        DwgWideSegment next = segmentFrom(i);
        // The first width is that of the waiting segment's end, the second that of the next one's
        // start. Without width on both sides there is nothing to join.
        if (m_vertices[i - 1].endWidth > 0 && m_vertices[i].startWidth > 0) segment.join(next);
        drawSegment(segment);
        segment = next;
    }
    if (closing) segment.join(*closing);
    drawSegment(segment);
    if (closing) drawSegment(*closing);
}

/// Whether each of the first `count` vertices' segments draws as thin lines alone, as a wide
/// segment without width, pattern and thickness does.
bool DwgVertexListConverter::isThinThroughout(std::size_t count, const DashPattern& dashes) const {
    if (dashes.isOn() || dwg13IsThick(m_record.header.thickness)) return false;
    const auto hasNoWidth = [](const DwgVertex& vertex) {
        return vertex.startWidth == 0 && vertex.endWidth == 0;
    };
    // A repeated last vertex that drawWide() has dropped isn't asked for its widths. The last
    // vertex of an open list is, although no segment starts there.
    return std::all_of(m_vertices.begin(), m_vertices.begin() + std::ptrdiff_t(count), hasNoWidth);
}

/// The segments of a thin polyline of two vertices or more, in the order that the wide segments
/// draw them: from each vertex but the last, then the closing one.
void DwgVertexListConverter::gatherThinSegments(std::size_t count, StrokeRuns& runs) const {
    const auto gatherFrom = [&](std::size_t index) {
        const DwgVertex& vertex = m_vertices[index];
        DwgWideSegment::gatherThin(m_view, vertex.point, m_vertices[(index + 1) % count].point,
                                   m_record.header.thickness, vertex.bulge, runs);
    };
    // A closed list of 4 gathers 0 to 1, 1 to 2 and 2 to 3 here, and 3 to 0 below.
    for (std::size_t index = 0; index + 1 < count; ++index) gatherFrom(index);
    if (isClosed()) gatherFrom(count - 1);
}
