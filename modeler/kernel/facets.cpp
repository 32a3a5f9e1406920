/*
 * Turns bodies into triangles, edge curves into points and faces into trimmed isoline edges.
 * api_facet_body meshes the body's shape and then streams each face to the one installed mesh
 * manager, so api_set_mesh_manager has to be called first. Apart from that, each body carries a
 * keyed store of facet data, filled by af_update, read by af_query and emptied by
 * api_delete_body_facets. Geometry work runs inside api_bracket, which turns exceptions and
 * interrupts into failed outcomes.
 */
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom_Surface.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <numbers>

#include "modeler/kernel/shape_data.h"

namespace kxil {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Without a deviation, a thousandth of the body's size.
constexpr double kDefaultRelativeDeviation = 0.001;
constexpr double kCurveAngle = 30 * kDegree;
// An isoline is tested at the ends of 64 equal steps, so a gap or strip is certain to be noticed
// only if it is wider than one step.
constexpr int kIsolineSamples = 64;
// Thirty halvings shrink a step about a billion times: a step of 1 ends near 1e-9, well below
// kClassifyTolerance.
constexpr int kBisections = 30;
// Serves as the classifier's tolerance, as the resolution for surface normals and as the shortest
// isoline piece worth keeping, the last in parameter units.
constexpr double kClassifyTolerance = 1e-7;

// Not owned: whoever installs the manager keeps it alive until another one or null takes its
// place.
MESH_MANAGER* g_meshManager = nullptr;

outcome badArgument() {
    return failure(kernel_api_errmod, kBadArgumentMessage);
}

// A thousandth of the box diagonal: a box of 30 by 40 by 0 has the diagonal 50 and gives 0.05. The
// floor of 1e-6 keeps a body without extent from asking for a deviation of zero, and a body
// without a box gets 1.
double defaultDeviation(const BODY* body) {
    box bounds;
    if (!get_body_box(body, bounds).ok()) return 1;
    const double dx = bounds.high.x - bounds.low.x;
    const double dy = bounds.high.y - bounds.low.y;
    const double dz = bounds.high.z - bounds.low.z;
    return std::max(std::sqrt(dx * dx + dy * dy + dz * dz) * kDefaultRelativeDeviation, 1e-6);
}

/// The body's edge or vertex on which each node of the face's triangulation lies.
std::vector<ENTITY*> nodeEntities(const FACE* face, const Handle(Poly_Triangulation) & mesh,
                                  const TopLoc_Location& location) {
    // Triangulation nodes count from 1, so slot 0 stays unused. Nodes inside the face keep null.
    std::vector<ENTITY*> entities(mesh->NbNodes() + 1, nullptr);
    std::vector<EDGE*> faceEdges;
    for (LOOP* loop = face->loop(); loop; loop = loop->next()) {
        for (COEDGE* coedge : loop_coedges(loop)) faceEdges.push_back(coedge->edge());
    }
    for (TopExp_Explorer it(face->shape().shape, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edgeShape = TopoDS::Edge(it.Current());
        EDGE* edge = nullptr;
        for (EDGE* candidate : faceEdges) {
            // IsSame ignores orientation, so an edge is found whichever way the face runs through
            // it.
            if (candidate->shape().shape.IsSame(edgeShape)) edge = candidate;
        }
        if (!edge) continue;
        const Handle(Poly_PolygonOnTriangulation) polygon =
            BRep_Tool::PolygonOnTriangulation(edgeShape, mesh, location);
        if (polygon.IsNull()) continue;
        const TColStd_Array1OfInteger& nodes = polygon->Nodes();
        for (int i = nodes.Lower(); i <= nodes.Upper(); ++i) {
            ENTITY*& entity = entities[nodes(i)];
            const bool isEnd = i == nodes.Lower() || i == nodes.Upper();
            const bool isStart = i == nodes.Lower();
            // The ends of an edge's polygon belong to its vertices, and to the edge itself where
            // it has none. An inner node leaves a vertex entered earlier in place.
            if (isEnd) {
                VERTEX* vertex = isStart ? edge->start() : edge->end();
                entity = vertex ? static_cast<ENTITY*>(vertex) : static_cast<ENTITY*>(edge);
            } else if (!entity || entity->identity() != VERTEX_TYPE) {
                entity = edge;
            }
        }
    }
    return entities;
}

// Takes the first source that works: the normal stored with the mesh, then the surface normal at
// the node's parameters, then the z direction, so that a degenerate point such as a pole still
// gets a unit vector. The properties object is moved to the node and reused, which saves building
// one per node.
gp_Dir nodeNormal(const TopoDS_Face& face, const Handle(Poly_Triangulation) & mesh, int node,
                  BRepLProp_SLProps& properties) {
    if (mesh->HasNormals()) return mesh->Normal(node);
    if (mesh->HasUVNodes()) {
        const gp_Pnt2d uv = mesh->UVNode(node);
        properties.SetParameters(uv.X(), uv.Y());
        if (properties.IsNormalDefined()) return properties.Normal();
    }
    (void)face;
    return gp::DZ();
}

// The manager sees a fixed order: begin, counts, nodes, polygons, end, save. A face without a
// triangulation goes through the same frame with zero counts.
void facetFace(FACE* face, MESH_MANAGER& manager, const VERTEX_TEMPLATE& format) {
    const TopoDS_Face& faceShape = face->shape().face();
    TopLoc_Location location;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(faceShape, location);
    manager.begin_mesh_output(face, nullptr, &format);
    if (mesh.IsNull()) {
        manager.announce_counts(0, 0, 0);
        manager.end_mesh_output(face, nullptr);
        manager.save_mesh_output(face);
        return;
    }
    const int nodeCount = mesh->NbNodes();
    const int triangleCount = mesh->NbTriangles();
    // The last count is that of polygon corners: 12 triangles have 36, however many nodes they
    // share.
    manager.announce_counts(triangleCount, nodeCount, 3 * triangleCount);

    const bool isReversed = faceShape.Orientation() == TopAbs_REVERSED;
    const gp_Trsf& placement = location.Transformation();
    const BRepAdaptor_Surface surface(faceShape, false);
    BRepLProp_SLProps properties(surface, 1, kClassifyTolerance);
    const std::vector<ENTITY*> entities = nodeEntities(face, mesh, location);

    std::vector<void*> nodes(nodeCount + 1, nullptr);
    for (int i = 1; i <= nodeCount; ++i) {
        // The triangulation is stored in the face's own frame; the location puts it in place.
        const gp_Pnt point = mesh->Node(i).Transformed(placement);
        gp_Dir normal = nodeNormal(faceShape, mesh, i, properties);
        normal.Transform(placement);
        if (isReversed) normal.Reverse();
        double uv[2] = {0, 0};
        if (mesh->HasUVNodes()) {
            uv[0] = mesh->UVNode(i).X();
            uv[1] = mesh->UVNode(i).Y();
        }
        // The manager counts nodes and triangles from 0, the mesh from 1. The handle it returns is
        // kept under the mesh's number, because the triangles below refer to nodes that way.
        nodes[i] =
            manager.announce_indexed_node(i - 1, uv, toPosition(point), toVector(gp_Vec(normal)));
    }
    for (int t = 1; t <= triangleCount; ++t) {
        int corners[3];
        mesh->Triangle(t).Get(corners[0], corners[1], corners[2]);
        // Swapping two corners turns the winding around, 1 2 3 into 1 3 2, to go with the normals
        // reversed above.
        if (isReversed) std::swap(corners[1], corners[2]);
        manager.start_indexed_polygon(t - 1, 3);
        for (int k = 0; k < 3; ++k)
            manager.announce_indexed_polynode(entities[corners[k]], t - 1, k, nodes[corners[k]]);
    }
    manager.end_mesh_output(face, nullptr);
    manager.save_mesh_output(face);
}

}  // namespace

outcome api_set_mesh_manager(MESH_MANAGER* manager) {
    g_meshManager = manager;
    return {};
}

MESH_MANAGER* installed_mesh_manager() {
    return g_meshManager;
}

// Tolerances of zero or less select the defaults. The normal tolerance is in degrees and falls
// back to 30; 15 becomes about 0.26 radians.
outcome api_facet_body(BODY* body, const REFINEMENT& refinement, const VERTEX_TEMPLATE& format) {
    if (!is_live_entity(body) || !g_meshManager) return badArgument();
    return api_bracket([&] {
        const double deviation = refinement.surface_tolerance > 0 ? refinement.surface_tolerance
                                                                  : defaultDeviation(body);
        const double angle =
            (refinement.normal_tolerance > 0 ? refinement.normal_tolerance : 30) * kDegree;
        // The constructor does the meshing and leaves the triangulation in the shape, where
        // facetFace picks it up. The first false makes the deviation an absolute length, the
        // second keeps the work on one thread.
        BRepMesh_IncrementalMesh mesher(body->data().shape, deviation, false, angle, false);
        // Faces passed on before an interrupt stay with the manager; nothing takes them back.
        for (FACE* face : body_faces(body)) {
            // The bracket answers the interrupt.
            if (kernel_poll()) return outcome{};
            facetFace(face, *g_meshManager, format);
        }
        return outcome{};
    });
}

// Drops both the stored facet data and the triangulation in the shape. Pointers obtained from
// af_query for this body dangle afterwards.
outcome api_delete_body_facets(BODY* body) {
    if (!is_live_entity(body)) return badArgument();
    return api_bracket([&] {
        BodyData& data = body->data();
        data.facets.clear();
        BRepTools::Clean(data.shape);
        return outcome{};
    });
}

// The store takes ownership, and data already under the same entity and keys is destroyed. An
// entity without an owning body has no store and is refused.
outcome af_update(ENTITY* entity, int key1, int key2, std::unique_ptr<facet_data> data) {
    if (!is_live_entity(entity) || !entity->owning_body()) return badArgument();
    auto& facets = entity->owning_body()->data().facets;
    facets[{entity, {key1, key2}}] = std::move(data);
    return {};
}

// A missing entry is a success with null data. The pointer is only lent: it ends when the entry is
// replaced or the body's facets are deleted.
outcome af_query(const ENTITY* entity, int key1, int key2, facet_data*& data) {
    data = nullptr;
    if (!is_live_entity(entity) || !entity->owning_body()) return badArgument();
    const auto& facets = entity->owning_body()->data().facets;
    const auto found = facets.find({entity, {key1, key2}});
    if (found != facets.end()) data = found->second.get();
    return {};
}

// The points are emptied first, so a refused call leaves none behind. At least two points are
// asked for, and a curve that needs more than maxPoints fails as a whole instead of being cut
// short.
outcome api_facet_curve(const EDGE* edge, double startParam, double endParam, double deviation,
                        int maxPoints, std::vector<position>& points) {
    points.clear();
    if (!is_live_entity(edge) || edge->curve_type() == 0 || deviation <= 0) return badArgument();
    return api_bracket([&] {
        const BRepAdaptor_Curve curve(edgeShape(edge));
        const GCPnts_TangentialDeflection facets(curve, startParam, endParam, kCurveAngle,
                                                 deviation, 2);
        const int count = facets.NbPoints();
        if (count > maxPoints) return failure(kernel_api_errmod, kBadArgumentMessage);
        for (int i = 1; i <= count; ++i) points.push_back(toPosition(facets.Value(i)));
        return outcome{};
    });
}

namespace {

/// The parameters of `count` isolines over [low, high]: a periodic direction is cut evenly, the
/// ends of an open one are left out.
std::vector<double> isolineParams(double low, double high, int count, bool isClosed) {
    std::vector<double> params;
    for (int i = 0; i < count; ++i) {
        // Three lines over [0, 6]: a periodic direction gives 0, 2 and 4, as 6 would repeat 0; an
        // open one has the step 1.5 and gives 1.5, 3 and 4.5.
        const double step = isClosed ? (high - low) / count : (high - low) / (count + 1);
        params.push_back(low + (isClosed ? i : i + 1) * step);
    }
    return params;
}

// Cuts an isoline to the face by sampling the classifier along it and bisecting wherever the
// answer changes between two samples.
class IsolineTrimmer {
public:
    IsolineTrimmer(const TopoDS_Face& face) : m_classifier(face, kClassifyTolerance) {}

    /// The pieces of [low, high] along the line that lie on the face.
    std::vector<std::pair<double, double>> pieces(bool alongV, double fixed, double low,
                                                  double high) {
        // Over [0, 64] the step is 1. With the face between 10.3 and 20.7 the answer changes at
        // samples 11 and 21, and bisection yields the single piece from 10.3 to 20.7. A piece
        // still open at the last sample ends at high.
        std::vector<std::pair<double, double>> result;
        const double step = (high - low) / kIsolineSamples;
        bool wasInside = isInside(alongV, fixed, low);
        double start = low;
        for (int i = 1; i <= kIsolineSamples; ++i) {
            const double at = low + i * step;
            const bool inside = isInside(alongV, fixed, at);
            if (inside == wasInside) continue;
            const double boundary = bisect(alongV, fixed, at - step, at, wasInside);
            if (wasInside) result.emplace_back(start, boundary);
            start = boundary;
            wasInside = inside;
        }
        if (wasInside) result.emplace_back(start, high);
        return result;
    }

private:
    bool isInside(bool alongV, double fixed, double at) {
        const gp_Pnt2d uv = alongV ? gp_Pnt2d(fixed, at) : gp_Pnt2d(at, fixed);
        // A point on the boundary counts as inside, so a line that runs along the face's border is
        // kept.
        return m_classifier.Perform(uv) != TopAbs_OUT;
    }

    // Keeps low on the side whose answer is lowIsInside and high on the other, so the boundary
    // remains between them.
    double bisect(bool alongV, double fixed, double low, double high, bool lowIsInside) {
        for (int i = 0; i < kBisections; ++i) {
            const double middle = (low + high) / 2;
            if (isInside(alongV, fixed, middle) == lowIsInside)
                low = middle;
            else
                high = middle;
        }
        return (low + high) / 2;
    }

    BRepTopAdaptor_FClass2d m_classifier;
};

void addIsolines(const FACE* face, bool alongV, int count, const transf* transform,
                 std::vector<EDGE*>& edges) {
    if (count <= 0) return;
    const TopoDS_Face& faceShape = face->shape().face();
    TopLoc_Location location;
    // The surface comes in its own frame, with its placement returned separately. Lines are
    // therefore cut in that frame and moved afterwards.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(faceShape, location);
    double uLow = 0;
    double uHigh = 0;
    double vLow = 0;
    double vHigh = 0;
    BRepTools::UVBounds(faceShape, uLow, uHigh, vLow, vHigh);
    // A line of constant u runs along v.
    const bool isClosed = alongV ? face->u_periodic() : face->v_periodic();
    const std::vector<double> fixedParams = alongV ? isolineParams(uLow, uHigh, count, isClosed)
                                                   : isolineParams(vLow, vHigh, count, isClosed);
    IsolineTrimmer trimmer(faceShape);
    for (double fixed : fixedParams) {
        const Handle(Geom_Curve) line = alongV ? surface->UIso(fixed) : surface->VIso(fixed);
        const double low = alongV ? vLow : uLow;
        const double high = alongV ? vHigh : uHigh;
        for (const auto& [start, end] : trimmer.pieces(alongV, fixed, low, high)) {
            if (end - start <= kClassifyTolerance) continue;
            TopoDS_Shape piece = BRepBuilderAPI_MakeEdge(line, start, end).Edge();
            // The face's placement has to come before the caller's transform; the two do not
            // commute in general.
            if (!location.IsIdentity()) piece = piece.Moved(location);
            if (transform)
                piece = BRepBuilderAPI_Transform(piece, toTrsf(*transform), true).Shape();
            // The edge belongs to the caller of api_face_nu_nv_isolines once that call succeeds.
            edges.push_back(makeFreeEdge(TopoDS::Edge(piece)));
        }
    }
}

}  // namespace

outcome api_face_nu_nv_isolines(const FACE* face, int uCount, int vCount, const transf* transform,
                                std::vector<EDGE*>& edges) {
    edges.clear();
    if (!is_live_entity(face) || face->surface_type() == 0) return badArgument();
    const outcome result = api_bracket([&] {
        // The bracket answers the interrupt.
        if (kernel_poll()) return outcome{};
        addIsolines(face, true, uCount, transform, edges);
        if (kernel_poll()) return outcome{};
        addIsolines(face, false, vCount, transform, edges);
        return outcome{};
    });
    // The list lives outside the bracket, so edges finished before an exception or interrupt can
    // be deleted here. The caller gets the full set or none.
    if (!result.ok()) {
        for (EDGE* edge : edges) delete edge;
        edges.clear();
    }
    return result;
}

}  // namespace kxil
