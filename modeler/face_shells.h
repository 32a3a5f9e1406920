#pragma once

// The facets of a body's faces as the shells of the graphics interface.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/foundation/matrix3d.h"
#include "modeler/kernel/kxil.h"

class KxGiEdgeData;
class KxGiVertexData;
struct ModelerSubentIndex;

namespace modeler {

/// The key pair under which a face keeps its facets.
inline constexpr int kFacetKey = 4801624;

/// The facets of one face, as the mesh manager receives them.
struct IndexedMesh : kxil::facet_data {
    struct Vertex {
        kxil::position position;
        kxil::vector normal;
        double uv[2] = {0, 0};
        /// The face, edge or vertex on which the node lies.
        kxil::ENTITY* entity = nullptr;
    };
    std::vector<Vertex> vertices;
    /// Per polygon, the indices of its corners in `vertices`.
    std::vector<std::vector<int>> polygons;
};

/// Receives the kernel's facets and hangs an IndexedMesh on each face.
class ModelerMeshManager : public kxil::MESH_MANAGER {
public:
    void begin_mesh_output(kxil::FACE* face, kxil::ENTITY* reference,
                           const kxil::VERTEX_TEMPLATE* format) override;
    void announce_counts(int polygons, int nodes, int polygonNodes) override;
    void* announce_indexed_node(int index, const double uv[2], const kxil::position& point,
                                const kxil::vector& normal) override;
    void start_indexed_polygon(int polygon, int corners) override;
    void announce_indexed_polynode(kxil::ENTITY* reference, int polygon, int corner,
                                   void* node) override;
    void end_mesh_output(kxil::FACE* face, kxil::ENTITY* reference) override;
    void save_mesh_output(kxil::ENTITY* entity) override;

private:
    std::unique_ptr<IndexedMesh> m_mesh;
    kxil::FACE* m_face = nullptr;
    const kxil::VERTEX_TEMPLATE* m_format = nullptr;
};

/// The module's one mesh manager, vertex template and refinements.
ModelerMeshManager& meshManager();
const kxil::VERTEX_TEMPLATE& vertexTemplate();
/// Forgets the cached facetting state when the kernel trims its memory.
void dropFacetState();

/// Walks a body's faces in kernel order.
class FaceIterator {
public:
    explicit FaceIterator(const kxil::BODY* body);
    /// Null at the end, which starts the walk again.
    kxil::FACE* nextFace();

private:
    std::vector<kxil::FACE*> m_faces;
    const kxil::BODY* m_body;
    int m_position = -1;
};

/// What the shell primitive takes for one face. The arrays belong to the caller.
struct FaceShell {
    std::vector<KxGePoint3d> vertices;
    std::vector<KxGeVector3d> normals;
    std::vector<int32_t> faceList;
    std::vector<uint8_t> visibility;
    std::vector<int32_t> markers;
    std::vector<int16_t> colors;
    bool hasVisibility = false;
    bool hasMarkers = false;
    bool hasColors = false;
    bool hasNormals = false;
};

/// Answers 0 or 150. `index` gives the selection markers of the edges.
int modelerFaceShellData(const kxil::FACE* face, bool edgeMarkers, bool normals,
                         ModelerSubentIndex* index, int entityColor, FaceShell& shell);

}  // namespace modeler
