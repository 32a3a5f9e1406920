/*
 * Copies, deletes, measures, classifies, moves and reverses entities, reporting through an
 * outcome. Entry points refuse an entity that is not live, and those with a result reset it first,
 * so a refusal leaves no stale value behind. Most geometry work runs inside api_bracket. A body
 * keeps its transform apart from its shape: api_apply_transf changes just that transform,
 * api_change_body_trans moves it into the geometry, and get_body_box applies it to the finished
 * box. Area and volume are measured on the stored shape. Changes to a body's geometry go through
 * rebind, which keeps the entities at their addresses.
 */
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <map>
#include <unordered_map>

#include "modeler/kernel/shape_data.h"

namespace kxil {

namespace {

/// A face that meets a vertex, and the edge through which it does.
struct FaceAtVertex {
    const FACE* face;
    const EDGE* edge;
};
using VertexFaces = std::unordered_map<const VERTEX*, std::vector<FaceAtVertex>>;

/// How many fans the faces around a vertex make: faces that share an edge at the vertex lie in
/// one fan. Pieces that touch only at the vertex make a fan each.
int fanCount(const std::vector<FaceAtVertex>& around) {
    // A union-find forest: each face points to another face of its fan or, as the fan's root, to
    // itself. At a box corner, three faces meet through three edges, each edge listed twice, and
    // the joins leave one root. Two boxes sharing just that corner give six faces and two roots.
    std::unordered_map<const FACE*, const FACE*> parent;
    const auto root = [&parent](const FACE* face) {
        while (parent[face] != face) face = parent[face];
        return face;
    };
    // Every face must be entered before root() runs, because operator[] would add an unknown face
    // with a null parent. A face listed several times keeps its first entry.
    for (const FaceAtVertex& use : around) parent.emplace(use.face, use.face);
    std::unordered_map<const EDGE*, const FACE*> firstFace;
    for (const FaceAtVertex& use : around) {
        const auto [first, isNew] = firstFace.emplace(use.edge, use.face);
        // Joining root to root keeps the forest free of cycles. If both faces already lie in one
        // fan, the root is set to itself and nothing changes.
        if (!isNew) parent[root(use.face)] = root(first->second);
    }
    int fans = 0;
    for (const auto& [face, above] : parent) {
        if (face == above) ++fans;
    }
    return fans;
}

void copyAttributes(const BODY* from, BODY* to) {
    const std::vector<ENTITY*> source = from->data().allEntities();
    const std::vector<ENTITY*> target = to->data().allEntities();
    // Entities are paired by position, which works because allEntities has a fixed order. If the
    // counts differ the pairing means nothing, so no attribute is copied.
    if (source.size() != target.size()) return;
    for (size_t i = 0; i < source.size(); ++i) {
        for (const auto& attribute : source[i]->attribs()) target[i]->add_attrib(attribute->copy());
    }
}

void copyEdgeAttributes(const EDGE* from, EDGE* to) {
    for (const auto& attribute : from->attribs()) to->add_attrib(attribute->copy());
}

outcome badArgument() {
    return failure(kernel_api_errmod, kBadArgumentMessage);
}

void transformAttributes(const std::vector<ENTITY*>& entities, const transf& transform) {
    for (ENTITY* entity : entities) {
        for (const auto& attribute : entity->attribs()) attribute->trans_owner(transform);
    }
}

}  // namespace

outcome api_copy_entity(const ENTITY* entity, ENTITY*& copy) {
    copy = nullptr;
    if (!is_live_entity(entity)) return badArgument();
    return api_bracket([&] {
        if (entity->identity() == BODY_TYPE) {
            const BODY* body = static_cast<const BODY*>(entity);
            const TopoDS_Shape shape = BRepBuilderAPI_Copy(body->data().shape).Shape();
            BODY* result = BodyData::make(shape);
            // The copied shape does not include the transform, so it has to be carried over
            // separately or the copy would lie elsewhere.
            result->data().transform = body->data().transform;
            copyAttributes(body, result);
            copy = result;
            return outcome{};
        }
        if (entity->identity() == EDGE_TYPE) {
            const EDGE* edge = static_cast<const EDGE*>(entity);
            EDGE* result = makeFreeEdge(TopoDS::Edge(BRepBuilderAPI_Copy(edgeShape(edge)).Shape()));
            copyEdgeAttributes(edge, result);
            copy = result;
            return outcome{};
        }
        return badArgument();
    });
}

outcome api_del_entity(ENTITY* entity) {
    if (!is_live_entity(entity)) return badArgument();
    // Only a body or a free edge may be deleted by the caller. Everything else is held by a
    // unique_ptr in its body's BodyData, which would delete it a second time.
    const bool isOwner = entity->identity() == BODY_TYPE ||
                         (entity->identity() == EDGE_TYPE && !entity->owning_body());
    if (!isOwner) return badArgument();
    delete entity;
    return {};
}

outcome api_ent_area(const ENTITY* entity, double accuracy, double& area, double& achieved) {
    area = 0;
    achieved = 0;
    if (!is_live_entity(entity)) return badArgument();
    return api_bracket([&] {
        TopoDS_Shape shape;
        if (entity->identity() == BODY_TYPE) {
            shape = static_cast<const BODY*>(entity)->data().shape;
        } else if (entity->identity() == FACE_TYPE) {
            shape = static_cast<const FACE*>(entity)->shape().shape;
        } else {
            return badArgument();
        }
        GProp_GProps properties;
        // The accuracy asked for and the value returned are relative errors, not areas. Mass() is
        // the area because surface properties are computed with unit density.
        achieved = BRepGProp::SurfaceProperties(shape, properties, accuracy);
        area = properties.Mass();
        return outcome{};
    });
}

outcome api_wire_len(const BODY* body, double& length) {
    length = 0;
    if (!is_live_entity(body)) return badArgument();
    const std::vector<EDGE*> edges = body_wire_edges(body);
    // A live body without wire edges gets its own message, so callers can tell it from a bad
    // argument.
    if (edges.empty()) return failure(kernel_api_errmod, kNoWireMessage);
    return api_bracket([&] {
        for (const EDGE* edge : edges) {
            if (edge->curve_type() == 0) continue;
            length += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(edgeShape(edge)));
        }
        return outcome{};
    });
}

outcome api_manifold_class(const BODY* body, manifold_report& report) {
    report = {};
    if (!is_live_entity(body)) return badArgument();
    // Counts how often face loops run along each edge: once is a free edge, twice is ordinary,
    // three times or more is non-manifold. Wire edges outside any face are not counted. The map is
    // keyed by pointer, so edges are reported in address order, whereas vertices follow
    // body_vertices.
    std::map<const EDGE*, int> faceCoedges;
    VertexFaces vertexFaces;
    for (FACE* face : body_faces(body)) {
        for (LOOP* loop = face->loop(); loop; loop = loop->next()) {
            for (COEDGE* coedge : loop_coedges(loop)) {
                const EDGE* edge = coedge->edge();
                ++faceCoedges[edge];
                // A closed edge may give the same vertex twice. The repeated use does not alter
                // the number of fans.
                for (const VERTEX* vertex : {edge->start(), edge->end()}) {
                    if (vertex) vertexFaces[vertex].push_back({face, edge});
                }
            }
        }
    }
    for (const auto& [edge, count] : faceCoedges) {
        // Edges with curve type 0 are not classified, but they were entered above and still join
        // faces into fans at their vertices.
        if (edge->curve_type() == 0) continue;
        if (count > 2) report.non_manifold_edges.push_back(const_cast<EDGE*>(edge));
        if (count == 1) report.free_edges.push_back(const_cast<EDGE*>(edge));
    }
    for (VERTEX* vertex : body_vertices(body)) {
        const auto found = vertexFaces.find(vertex);
        // A vertex that no face reaches, such as one on a wire alone, has no entry and is passed
        // over.
        if (found != vertexFaces.end() && fanCount(found->second) > 1)
            report.non_manifold_vertices.push_back(vertex);
    }
    return {};
}

outcome api_apply_transf(ENTITY* entity, const transf& transform) {
    if (!is_live_entity(entity)) return badArgument();
    if (entity->identity() == BODY_TYPE) {
        BodyData& data = static_cast<BODY*>(entity)->data();
        // A further transform is composed with the one already held instead of replacing it. Shape
        // and attributes stay untouched until api_change_body_trans bakes the result in.
        data.transform = data.transform ? transf::compose(*data.transform, transform) : transform;
        return {};
    }
    // An edge that belongs to a body cannot be moved alone, since its neighbours would stay
    // behind.
    if (entity->identity() != EDGE_TYPE || entity->owning_body()) return badArgument();
    return api_bracket([&] {
        EDGE* edge = static_cast<EDGE*>(entity);
        // The last argument asks for copied geometry, so the original curve is not shared with the
        // moved edge.
        const TopoDS_Shape moved =
            BRepBuilderAPI_Transform(edgeShape(edge), toTrsf(transform), true).Shape();
        // The temporary edge serves to prepare the shape and is destroyed on return. The caller's
        // edge takes over that shape and keeps its address and attributes.
        std::unique_ptr<EDGE> fresh(makeFreeEdge(TopoDS::Edge(moved)));
        edge->shape().shape = fresh->shape().shape;
        transformAttributes({edge}, transform);
        return outcome{};
    });
}

outcome api_change_body_trans(BODY* body, const transf* transform) {
    if (!is_live_entity(body)) return badArgument();
    BodyData& data = body->data();
    // With no transform held there is nothing to bake. The new one is stored as it is, and null
    // leaves the body unchanged.
    if (!data.transform) {
        if (transform) data.transform = *transform;
        return {};
    }
    const transf baked = *data.transform;
    return api_bracket([&] {
        // Bakes the held transform into the geometry. If it shifts by 5 along x, a shape corner at
        // x = 0 ends at x = 5. An identity or a null shape skips this work, but the held transform
        // is still replaced below.
        if (!data.shape.IsNull() && !baked.isIdentity()) {
            const TopoDS_Shape moved =
                BRepBuilderAPI_Transform(data.shape, toTrsf(baked), true).Shape();
            // A refused rebind returns before the transform is touched, so shape and transform
            // still belong together. Attributes are told of the move only after it has succeeded.
            if (!data.rebind(moved))
                return failure(kernel_geometry_errmod, kConstructionFailedMessage);
            transformAttributes(data.allEntities(), baked);
        }
        data.transform.reset();
        if (transform) data.transform = *transform;
        return outcome{};
    });
}

outcome api_reverse_body(BODY* body) {
    if (!is_live_entity(body)) return badArgument();
    return api_bracket([&] {
        BodyData& data = body->data();
        // Reversed() flips the orientation and shares the geometry, so the same entities can stay
        // over the new shape.
        if (!data.rebind(data.shape.Reversed()))
            return failure(kernel_geometry_errmod, kConstructionFailedMessage);
        return outcome{};
    });
}

outcome api_body_to_2d(BODY* body) {
    return is_live_entity(body) ? outcome{} : badArgument();
}

outcome get_body_box(const BODY* body, box& result) {
    result = {};
    if (!is_live_entity(body)) return badArgument();
    return api_bracket([&] {
        Bnd_Box bounds;
        // The two flags leave out any triangulation and the shape's tolerances, so the box follows
        // the geometry and does not depend on earlier meshing.
        BRepBndLib::AddOptimal(body->data().shape, bounds, false, false);
        if (bounds.IsVoid()) return failure(kernel_api_errmod, kBadArgumentMessage);
        double low[3];
        double high[3];
        bounds.Get(low[0], low[1], low[2], high[0], high[1], high[2]);
        result.low = {low[0], low[1], low[2]};
        result.high = {high[0], high[1], high[2]};
        if (const transf* transform = body->transform()) {
            // The corners of the box, moved, span the moved box.
            box moved{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
            for (int corner = 0; corner < 8; ++corner) {
                // Bits 0, 1 and 2 of the corner number choose high or low for x, y and z: corner
                // 5, binary 101, is high x, low y, high z.
                const position p{corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1],
                                 corner & 4 ? high[2] : low[2]};
                const position q = transform->apply(p);
                moved.low = {std::min(moved.low.x, q.x), std::min(moved.low.y, q.y),
                             std::min(moved.low.z, q.z)};
                moved.high = {std::max(moved.high.x, q.x), std::max(moved.high.y, q.y),
                              std::max(moved.high.z, q.z)};
            }
            // This box encloses the moved body but need not be tight. A sphere of radius 1 about
            // the origin, turned 45 degrees about z, gets about ±1.414 in x and y.
            result = moved;
        }
        return outcome{};
    });
}

outcome api_body_volume(const BODY* body, double& volume) {
    volume = 0;
    if (!is_live_entity(body)) return badArgument();
    return api_bracket([&] {
        GProp_GProps properties;
        BRepGProp::VolumeProperties(body->data().shape, properties);
        // Faces count by their orientation, so a closed shape whose faces point inwards gives a
        // negative volume.
        volume = properties.Mass();
        return outcome{};
    });
}

}  // namespace kxil
