/*
 * Collects the facets that the kernel makes of a face and turns them into the shell that is drawn.
 * The kernel drives the mesh manager through callbacks: begin, counts, nodes, polygons with their
 * corners, end and save. The finished mesh is then attached to the entity under kFacetKey, where
 * modelerFaceShellData finds it later, so a face must be faceted before its shell is asked for.
 * The manager and its vertex format live in one shared static object and hold one mesh at a time.
 */
#include "modeler/face_shells.h"

#include <unordered_map>

#include "database/include/gi_types.h"
#include "modeler/module_state.h"
#include "modeler/subent_index.h"

namespace modeler {

namespace {

constexpr int kMostCorners = 4;

struct FacetState {
    ModelerMeshManager manager;
    kxil::VERTEX_TEMPLATE format{
        {kxil::kTokenPosition, kxil::kTokenNormal, kxil::kTokenModelEntity}};
};

// Built on first use and kept until the program ends, so the references handed out below stay
// valid even after dropFacetState has detached the manager from the kernel.
FacetState& facetState() {
    static FacetState instance;
    return instance;
}

/// The model edge between two corners of a polygon, or null.
const kxil::EDGE* modelEdgeBetween(const kxil::ENTITY* first, const kxil::ENTITY* second) {
    // A corner inside a model edge names that edge directly. This is right only for a side on the
    // border of the face: a side that crosses the face may also start on an edge, which is why the
    // caller leaves interior sides out.
    if (first && first->identity() == kxil::EDGE_TYPE) return static_cast<const kxil::EDGE*>(first);
    if (second && second->identity() == kxil::EDGE_TYPE)
        return static_cast<const kxil::EDGE*>(second);
    const bool bothVertices = first && second && first->identity() == kxil::VERTEX_TYPE &&
                              second->identity() == kxil::VERTEX_TYPE;
    if (!bothVertices) return nullptr;
    // Both corners are ends of model edges, so the edge is looked for among those around the
    // first. If several join the same two vertices, the first found is taken.
    std::vector<kxil::EDGE*> around;
    kxil::api_q_edges_around_vertex(static_cast<const kxil::VERTEX*>(first), around);
    for (const kxil::EDGE* edge : around) {
        if (edge->start() == second || edge->end() == second) return edge;
    }
    return nullptr;
}

/// Per polygon edge, whether another polygon of the face shares it.
std::vector<bool> interiorEdges(const IndexedMesh& mesh) {
    // The result has one entry per polygon side, in the order of walking polygons and corners, and
    // readers must walk the same way. Triangles 0 1 2 and 0 2 3 give sides 01, 12, 20, 02, 23, 30;
    // the third and fourth are the shared one, so only those two are true.
    std::vector<bool> interior;
    std::unordered_map<uint64_t, size_t> firstUse;
    for (const std::vector<int>& polygon : mesh.polygons) {
        const size_t corners = polygon.size();
        for (size_t k = 0; k < corners; ++k) {
            const int a = polygon[k];
            const int b = polygon[(k + 1) % corners];
            // The smaller index goes into the upper half, so that 7 to 3 and 3 to 7 give the same
            // key. Neighbouring polygons usually run along their common side in opposite
            // directions.
            const uint64_t key = (uint64_t(std::min(a, b)) << 32) | uint32_t(std::max(a, b));
            const auto [found, isNew] = firstUse.emplace(key, interior.size());
            interior.push_back(!isNew);
            // The first use was stored as unshared and is corrected once a second one turns up.
            if (!isNew) interior[found->second] = true;
        }
    }
    return interior;
}

}  // namespace

ModelerMeshManager& meshManager() {
    return facetState().manager;
}

const kxil::VERTEX_TEMPLATE& vertexTemplate() {
    return facetState().format;
}

void dropFacetState() {
    kxil::api_set_mesh_manager(nullptr);
}

void ModelerMeshManager::begin_mesh_output(kxil::FACE* face, kxil::ENTITY*,
                                           const kxil::VERTEX_TEMPLATE* format) {
    m_face = face;
    m_format = format;
    // Drops a mesh left from an earlier face. Until announce_counts makes a new one, the other
    // callbacks do nothing.
    m_mesh.reset();
}

void ModelerMeshManager::announce_counts(int polygons, int nodes, int) {
    m_mesh = std::make_unique<IndexedMesh>();
    m_mesh->vertices.reserve(nodes);
    m_mesh->polygons.reserve(polygons);
}

void* ModelerMeshManager::announce_indexed_node(int index, const double uv[2],
                                                const kxil::position& point,
                                                const kxil::vector& normal) {
    if (!m_mesh) return nullptr;
    (void)index;
    IndexedMesh::Vertex vertex;
    vertex.position = point;
    vertex.normal = normal;
    vertex.uv[0] = uv[0];
    vertex.uv[1] = uv[1];
    m_mesh->vertices.push_back(vertex);
    // The handle of a node is its place, counted from 1 so that it is never null.
    return reinterpret_cast<void*>(m_mesh->vertices.size());
}

void ModelerMeshManager::start_indexed_polygon(int, int corners) {
    // Corners start at -1, so one that is never announced is recognised later and the mesh is
    // refused.
    if (m_mesh) m_mesh->polygons.emplace_back(corners, -1);
}

void ModelerMeshManager::announce_indexed_polynode(kxil::ENTITY* reference, int, int corner,
                                                   void* node) {
    if (!m_mesh || m_mesh->polygons.empty() || !node) return;
    const int index = static_cast<int>(reinterpret_cast<uintptr_t>(node)) - 1;
    IndexedMesh::Vertex& vertex = m_mesh->vertices[index];
    // An entity named by the kernel replaces what the node had, while the face is only a fallback
    // for a node that has none. A node on an edge thus keeps its edge when another polygon uses it
    // without a reference.
    if (reference)
        vertex.entity = reference;
    else if (!vertex.entity)
        vertex.entity = m_face;
    std::vector<int>& polygon = m_mesh->polygons.back();
    if (corner >= 0 && corner < static_cast<int>(polygon.size())) polygon[corner] = index;
}

void ModelerMeshManager::end_mesh_output(kxil::FACE*, kxil::ENTITY*) {
    if (!m_mesh) return;
    // The uv parameters are mapped into 0..1 over the face.
    double low[2] = {1e300, 1e300};
    double high[2] = {-1e300, -1e300};
    for (const IndexedMesh::Vertex& vertex : m_mesh->vertices) {
        for (int i = 0; i < 2; ++i) {
            low[i] = std::min(low[i], vertex.uv[i]);
            high[i] = std::max(high[i], vertex.uv[i]);
        }
    }
    for (IndexedMesh::Vertex& vertex : m_mesh->vertices) {
        for (int i = 0; i < 2; ++i) {
            const double span = high[i] - low[i];
            // With u running from 2 to 6, a node at 3 gets (3 - 2) / 4 = 0.25. If all nodes share
            // one value the span is 0, and 0 is stored instead of dividing.
            vertex.uv[i] = span > 0 ? (vertex.uv[i] - low[i]) / span : 0;
        }
    }
}

void ModelerMeshManager::save_mesh_output(kxil::ENTITY* entity) {
    if (!m_mesh) return;
    // The mesh is moved out, so m_mesh is null afterwards and a repeated save does nothing.
    kxil::af_update(entity, kFacetKey, kFacetKey, std::move(m_mesh));
}

FaceIterator::FaceIterator(const kxil::BODY* body) : m_body(body) {
    if (body) m_faces = kxil::body_faces(body);
}

kxil::FACE* FaceIterator::nextFace() {
    if (!m_body) {
        kxil::kernel_print("FaceIterator()::nextFace(): currentBody == NULL\n");
        return nullptr;
    }
    ++m_position;
    if (m_position >= static_cast<int>(m_faces.size())) {
        // Reaching the end rewinds the iterator, so the call after a null starts again at the
        // first face.
        m_position = -1;
        return nullptr;
    }
    return m_faces[m_position];
}

namespace {

int colorOrDefault(const kxil::ENTITY* entity, int fallback) {
    int color = fallback;
    colorOf(entity, color);
    return color;
}

// Tells whether the shell needs colours per side. An edge without a colour of its own counts as
// having the entity's colour, not the face's: with face colour 5 and entity colour 7, a plain edge
// already makes this true.
bool hasEdgeOfOtherColor(const kxil::FACE* face, int faceColor, int entityColor) {
    for (const kxil::LOOP* loop = face->loop(); loop; loop = loop->next()) {
        for (const kxil::COEDGE* coedge : kxil::loop_coedges(loop)) {
            if (coedge->edge()->curve_type() == 0) continue;
            if (colorOrDefault(coedge->edge(), entityColor) != faceColor) return true;
        }
    }
    return false;
}

/// The shell's vertices are the mesh's polygon corners, each once, in the order in which the
/// polygons first use them; `shellIndex` maps a mesh vertex to its place in the shell. False for
/// a polygon of other than 3 or 4 corners, or a corner that is no vertex of the mesh.
bool takeVerticesInOrderOfUse(const IndexedMesh& mesh, bool normals, FaceShell& shell,
                              std::vector<int>& shellIndex) {
    constexpr int kUnused = -1;
    shellIndex.assign(mesh.vertices.size(), kUnused);
    for (const std::vector<int>& polygon : mesh.polygons) {
        if (polygon.size() < 3 || polygon.size() > kMostCorners) return false;
        for (const int corner : polygon) {
            if (corner < 0 || corner >= static_cast<int>(mesh.vertices.size())) return false;
            // For polygons 4 2 0 and 4 0 1, the mesh vertices 4, 2, 0, 1 become 0, 1, 2, 3 in the
            // shell. A mesh vertex 3 that no polygon uses is left out.
            if (shellIndex[corner] != kUnused) continue;
            shellIndex[corner] = static_cast<int>(shell.vertices.size());
            shell.vertices.push_back(toPoint(mesh.vertices[corner].position));
            if (normals) shell.normals.push_back(toVector(mesh.vertices[corner].normal));
        }
    }
    return true;
}

}  // namespace

int modelerFaceShellData(const kxil::FACE* face, bool edgeMarkers, bool normals,
                         ModelerSubentIndex* index, int entityColor, FaceShell& shell) {
    shell = {};
    // A face without a surface or without facets gives an empty shell and 0, not an error.
    if (face->surface_type() == 0) return 0;
    kxil::facet_data* data = nullptr;
    if (!kxil::af_query(face, kFacetKey, kFacetKey, data).ok())
        return Ozra::eGeneralModelingFailure;
    // The cast relies on everything stored under kFacetKey being an IndexedMesh.
    const auto* mesh = static_cast<const IndexedMesh*>(data);
    if (!mesh || mesh->polygons.empty()) return 0;

    std::vector<int> shellIndex;
    // Has to come first: it proves that each corner is a valid index, which the side search and
    // the loop below take for granted. After a failure the shell may be partly filled.
    if (!takeVerticesInOrderOfUse(*mesh, normals, shell, shellIndex))
        return Ozra::eGeneralModelingFailure;
    shell.hasNormals = normals;
    const std::vector<bool> interior = interiorEdges(*mesh);
    const bool isPlanar = face->surface_type() == kxil::PLANE_TYPE;
    // Face markers are negative and edge markers positive, so both fit in one list; 0 means no
    // marker.
    const int faceMarker = index ? -index->indexOf(ModelerSubentIndex::kFace, face) : 0;
    const int faceColor = colorOrDefault(face, entityColor);
    const bool wantsColors = hasEdgeOfOtherColor(face, faceColor, entityColor);

    size_t edgeAt = 0;
    for (const std::vector<int>& polygon : mesh->polygons) {
        // Each polygon is written as its corner count followed by its indices, so a triangle takes
        // four numbers. Visibility, markers and colours have one entry per side and no count.
        shell.faceList.push_back(static_cast<int32_t>(polygon.size()));
        for (size_t k = 0; k < polygon.size(); ++k) {
            shell.faceList.push_back(shellIndex[polygon[k]]);
            const bool isInterior = interior[edgeAt++];
            const kxil::ENTITY* from = mesh->vertices[polygon[k]].entity;
            const kxil::ENTITY* to = mesh->vertices[polygon[(k + 1) % polygon.size()]].entity;
            const kxil::EDGE* modelEdge = isInterior ? nullptr : modelEdgeBetween(from, to);
            shell.visibility.push_back(isInterior ? (isPlanar ? kGiHidden : kGiShownAsOutline)
                                                  : kGiShown);
            if (edgeMarkers) {
                const int marker = isInterior ? faceMarker
                                   : modelEdge && index
                                       ? index->indexOf(ModelerSubentIndex::kEdge, modelEdge)
                                       : 0;
                shell.markers.push_back(marker);
            }
            if (wantsColors) {
                // A border side with a corner inside the face does not run along the model edge
                // found from its other corner, so it takes the entity's colour.
                const bool touchesFace = (from && from->identity() == kxil::FACE_TYPE) ||
                                         (to && to->identity() == kxil::FACE_TYPE);
                int color = entityColor;
                if (isInterior)
                    color = faceColor;
                else if (modelEdge && !touchesFace)
                    color = colorOrDefault(modelEdge, entityColor);
                shell.colors.push_back(static_cast<int16_t>(color));
            }
        }
    }
    shell.hasVisibility = true;
    shell.hasMarkers = edgeMarkers;
    shell.hasColors = wantsColors;
    const int* silhouettes = host().silhouettes;
    // Unless the host has silhouettes switched on, a curved face goes out without visibility
    // flags. A planar face keeps them, so the sides between its facets stay hidden.
    if ((!silhouettes || *silhouettes == 0) && !isPlanar) {
        shell.visibility.clear();
        shell.hasVisibility = false;
    }
    return 0;
}

}  // namespace modeler
