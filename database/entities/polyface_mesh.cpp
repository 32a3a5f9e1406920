/*
 * Stores a mesh as a run of vertices followed by face records that refer to those vertices by
 * number, and draws it as one shell. The public class forwards to its implementation, which keeps
 * two 16-bit counts in step with the members it appends. Vertices have to be appended before the
 * first face, because each face is checked against the vertex count of that moment. Drawing walks
 * the members once, copies points and faces out, resets the counts from what it found and then
 * emits the geometry. The binary and DXF methods carry the same two counts.
 */
#include "database/entities/entity_drawing.h"
#include "database/entities/mesh_impl.h"
#include "database/entities/mesh_vertex_impl.h"
#include "database/entities/polyline_groups.h"
#include "database/include/database.h"
#include "database/include/mesh_data.h"
#include "database/include/world_draw.h"

namespace {

constexpr char kSubclass[] = "KxDbPolyFaceMesh";
constexpr int kMinFaceCorners = 3;

// Copy of what drawing needs from a face record, so nothing refers to the record once the walk has
// moved on. Only the first cornerCount entries of indexes count.
struct Face {
    KxDbImpFaceRecord::Indexes indexes;
    int cornerCount;
    int16_t color;
    KxDbObjectId layer;

    std::span<const int16_t> corners() const { return std::span(indexes).first(cornerCount); }
    // Corner numbers start at 1 and their sign only tells whether the edge shows, so 5 and -5 both
    // give point 4. An index of 0 gives -1, which turns into the largest size_t and therefore
    // fails fits().
    static size_t pointNumber(int index) { return std::abs(index) - 1; }
    bool fits(size_t pointCount) const {
        return std::ranges::all_of(corners(),
                                   [&](int index) { return pointNumber(index) < pointCount; });
    }
};

/// Gathers faces into the arrays of one shell.
class Shell {
public:
    explicit Shell(bool showsAllEdges) : m_showsAllEdges(showsAllEdges) {}

    // Appends the corner count and then the zero-based points: corners 1, -2, 3 become 3, 0, 1, 2,
    // with the second edge hidden. Colours and layers get one entry for each face and one for each
    // edge, and the arrays must grow together, since the shell matches them by position.
    void add(const Face& face) {
        m_faceColors.push_back(face.color);
        m_faceLayers.push_back(face.layer);
        m_faceList.push_back(face.cornerCount);
        for (const int index : face.corners()) {
            m_faceList.push_back(static_cast<int32_t>(Face::pointNumber(index)));
            m_edgeColors.push_back(face.color);
            m_edgeLayers.push_back(face.layer);
            m_edgeVisibility.push_back(index > 0 || m_showsAllEdges ? kGiShown : kGiHidden);
        }
    }

    // The edge and face data are given raw pointers into the vectors of this object, so nothing
    // may be added to it until shell() has returned.
    void draw(KxGiWorldGeometry& geometry, const std::vector<KxGePoint3d>& points) const {
        KxGiEdgeData edges;
        edges.setColors(m_edgeColors.data());
        edges.setLayerIds(m_edgeLayers.data());
        edges.setVisibility(m_edgeVisibility.data());
        KxGiFaceData faces;
        faces.setColors(m_faceColors.data());
        faces.setLayerIds(m_faceLayers.data());
        geometry.shell(points.size(), points.data(), m_faceList.size(), m_faceList.data(), &edges,
                       &faces);
    }

private:
    bool m_showsAllEdges;
    std::vector<int32_t> m_faceList;
    std::vector<int16_t> m_faceColors;
    std::vector<KxDbObjectId> m_faceLayers;
    std::vector<int16_t> m_edgeColors;
    std::vector<KxDbObjectId> m_edgeLayers;
    std::vector<uint8_t> m_edgeVisibility;
};

/// A face of one or two corners.
void drawAsPolyline(KxGiWorldDraw* draw, const Face& face, const std::vector<KxGePoint3d>& points) {
    std::vector<KxGePoint3d> ends;
    // Reads points without a range check, so the face must have passed fits() first.
    for (const int index : face.corners()) ends.push_back(points[Face::pointNumber(index)]);
    draw->subEntityTraits().setColor(face.color);
    draw->subEntityTraits().setLayer(face.layer);
    draw->geometry().polyline(ends.size(), ends.data());
}

// Stops at 32767 where a plain cast would wrap: 40000 points are counted as 32767, not as a
// negative number.
int16_t clampedCount(size_t count) {
    return static_cast<int16_t>(std::min<size_t>(count, INT16_MAX));
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbPolyFaceMesh, KxDbEntity, .create = kxrxNew<KxDbPolyFaceMesh>,
                  .dxfName = "POLYLINE", .appName = KxDb::kAppNone);

KxDbPolyFaceMesh::KxDbPolyFaceMesh() : KxDbEntity(KxDbServices::newImp<KxDbImpPolyFaceMesh>()) {}

int16_t KxDbPolyFaceMesh::numVertices() const {
    return imp()->numVertices;
}

int16_t KxDbPolyFaceMesh::numFaces() const {
    return imp()->numFaces;
}

Ozra::ErrorStatus KxDbPolyFaceMesh::appendVertex(KxDbPolyFaceMeshVertex* vertex) {
    return imp()->appendVertex(nullptr, vertex);
}

Ozra::ErrorStatus KxDbPolyFaceMesh::appendVertex(KxDbObjectId& id, KxDbPolyFaceMeshVertex* vertex) {
    return imp()->appendVertex(&id, vertex);
}

Ozra::ErrorStatus KxDbPolyFaceMesh::appendFaceRecord(KxDbFaceRecord* face) {
    return imp()->appendFaceRecord(nullptr, face);
}

Ozra::ErrorStatus KxDbPolyFaceMesh::appendFaceRecord(KxDbObjectId& id, KxDbFaceRecord* face) {
    return imp()->appendFaceRecord(&id, face);
}

// Tries the id as a vertex and turns to face records only if that reports eNotThatKindOfClass;
// success or another error returns at once. After the second try vertex is overwritten whatever
// the status.
Ozra::ErrorStatus KxDbPolyFaceMesh::openVertex(KxDbVertex*& vertex, KxDbObjectId id,
                                               KxDb::OpenMode mode, bool openErased) const {
    KxDbFaceRecord* face = nullptr;
    auto status = imp()->openSubEntity(vertex, id, mode, openErased);
    if (status != Ozra::eNotThatKindOfClass) return status;

    status = imp()->openSubEntity(face, id, mode, openErased);
    vertex = face;
    return status;
}

Ozra::ErrorStatus KxDbPolyFaceMesh::openSequenceEnd(KxDbSequenceEnd*& sequenceEnd,
                                                    KxDb::OpenMode mode) {
    return imp()->openSequenceEnd(sequenceEnd, mode);
}

// The iterator comes from a plain new, so the caller has to delete it.
KxDbObjectIterator* KxDbPolyFaceMesh::vertexIterator() const {
    return new KxDbObjectIterator(this);
}

Ozra::ErrorStatus KxDbImpPolyFaceMesh::appendVertex(KxDbObjectId* id,
                                                    KxDbPolyFaceMeshVertex* vertex) {
    assertWriteEnabled(false, false);
    // An id can be handed back only if the mesh has a stub of its own. The overloads without an id
    // pass null and skip this test.
    if (id && !stub()) return Ozra::eNoDatabase;
    // One counted face closes the vertex list.
    return numFaces > 0 ? Ozra::eVertexAfterFace : appendCounted(id, vertex, numVertices);
}

Ozra::ErrorStatus KxDbImpPolyFaceMesh::appendFaceRecord(KxDbObjectId* id, KxDbFaceRecord* face) {
    assertWriteEnabled(false, false);
    if (id && !stub()) return Ozra::eNoDatabase;
    // A negative count, which a filer could have read, is taken as zero vertices. A null face
    // skips this check and goes on to appendCounted().
    if (face && !face->imp()->fitsVertexCount(std::max<int>(numVertices, 0)))
        return Ozra::eInvalidMeshVertexIndex;
    return appendCounted(id, face, numFaces);
}

Ozra::ErrorStatus KxDbImpPolyFaceMesh::appendCounted(KxDbObjectId* id, KxDbEntity* member,
                                                     int16_t& count) {
    // Tested before the append, so a full mesh gains no member that its count could not show. For
    // the same reason the count rises only after the append has succeeded.
    if (count == INT16_MAX) return Ozra::eOutOfRange;
    const Ozra::ErrorStatus status = id ? appendSubEntity(*id, member) : appendSubEntity(member);
    if (status == Ozra::eOk) ++count;
    return status;
}

bool KxDbImpPolyFaceMesh::worldDraw(KxGiWorldDraw* draw) {
    const KxDbDatabase* drawing =
        database() ? database() : kxdbDrawnDatabase(draw->context(), *this);
    if (!drawing) return true;
    kxdbSetContinuous(draw->subEntityTraits(), drawing);

    std::vector<KxGePoint3d> points;
    std::vector<Face> faces;
    forEachSubEntity(Walk::kReadWhatOpens, [&](KxDbEntity& member) {
        // The exact class is compared, which is what makes the static casts below valid. Points
        // are kept in walk order, because that order gives them the numbers the faces use.
        if (member.isA() == KxDbPolyFaceMeshVertex::desc()) {
            points.push_back(static_cast<KxDbPolyFaceMeshVertex&>(member).position());
        } else if (member.isA() == KxDbFaceRecord::desc()) {
            const KxDbImpFaceRecord& face = *static_cast<KxDbFaceRecord&>(member).imp();
            faces.push_back({face.indexes, face.cornerCount(),
                             static_cast<int16_t>(face.colorIndex()), face.layerId()});
        }
        return Ozra::eOk;
    });
    // From here on the counts tell what the walk found, not what was read or counted earlier.
    numVertices = clampedCount(points.size());
    numFaces = clampedCount(faces.size());

    Shell shell(drawing->splframe() != 0);
    for (const Face& face : faces) {
        // Drops just the face that refers to a missing point; the others are still drawn.
        if (!face.fits(points.size())) continue;
        if (face.cornerCount >= kMinFaceCorners) {
            shell.add(face);
        } else if (face.indexes[0] > 0) {
            // With one or two corners there is no area for the shell. Such a face is drawn at once
            // as a line, and only if its first index is positive; splframe makes no difference
            // here.
            drawAsPolyline(draw, face, points);
        }
    }
    kxdbSetFillForRegen(*draw);
    shell.draw(draw->geometry(), points);
    return true;
}

Ozra::ErrorStatus KxDbImpPolyFaceMesh::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    // Must read in the order dwgOutFields() writes: the base fields, both counts, then the
    // members.
    filer->read(numVertices, numFaces);
    return dwgInSubEntities(filer);
}

Ozra::ErrorStatus KxDbImpPolyFaceMesh::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    filer->write(numVertices, numFaces);
    return dwgOutSubEntities(filer);
}

void KxDbImpPolyFaceMesh::takeNumbers(const Numbers& numbers) {
    // Slot 0 holds the mesh flag that dxfOutFields() writes first, and is not kept. The slots used
    // here must match the order of that list.
    numVertices = numbers[1];
    numFaces = numbers[2];
}

Ozra::ErrorStatus KxDbImpPolyFaceMesh::dxfInFields(KxDbDxfFiler* filer) {
    return dxfInNumbers(filer, kSubclass, {});
}

Ozra::ErrorStatus KxDbImpPolyFaceMesh::dxfOutFields(KxDbDxfFiler* filer) const {
    return dxfOutNumbers(filer, kSubclass,
                         {KxDbPolylineGroup::kPolyFaceMesh, numVertices, numFaces});
}
