#pragma once

// What the kernel's entities hold of the geometry kernel underneath. Only the kernel's own sources
// include this.

#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "modeler/kernel/kxil.h"

namespace kxil {

struct ShapeData {
    TopoDS_Shape shape;

    const TopoDS_Edge& edge() const { return TopoDS::Edge(shape); }
    const TopoDS_Face& face() const { return TopoDS::Face(shape); }
};

/// Everything that a body owns, in the order of the walk that made it.
struct BodyData {
    BODY* body = nullptr;
    TopoDS_Shape shape;
    std::optional<transf> transform;

    std::vector<std::unique_ptr<LUMP>> lumps;
    std::vector<std::unique_ptr<SHELL>> shells;
    std::vector<std::unique_ptr<FACE>> faces;
    std::vector<std::unique_ptr<LOOP>> loops;
    std::vector<std::unique_ptr<COEDGE>> coedges;
    std::vector<std::unique_ptr<EDGE>> edges;
    std::vector<std::unique_ptr<VERTEX>> vertices;
    std::vector<std::unique_ptr<WIRE>> wires;
    LUMP* firstLump = nullptr;
    WIRE* ownWire = nullptr;

    std::map<std::pair<const ENTITY*, std::pair<int, int>>, std::unique_ptr<facet_data>> facets;

    /// A new body of the shape's topology.
    static BODY* make(const TopoDS_Shape& shape);
    /// Makes the body's entities anew from another shape; what pointed into it points nowhere.
    void rebuild(const TopoDS_Shape& newShape);
    /// Puts a shape of the same topology under the body's entities, which stay where they are.
    /// False, changing nothing, when the topology differs.
    bool rebind(const TopoDS_Shape& newShape);
    /// Every entity of the body, in a fixed order: the body, lumps, shells, faces, loops, coedges,
    /// edges, vertices, wires.
    std::vector<ENTITY*> allEntities() const;
    void clear();
    static EDGE* freeEdge(const TopoDS_Edge& edge);

private:
    class Builder;
};

/// A free edge over the shape, which must be an edge with two vertices or a closed one.
EDGE* makeFreeEdge(const TopoDS_Edge& edge);
/// The edge as a free-standing shape with its vertices.
TopoDS_Edge edgeShape(const EDGE* edge);

gp_Trsf toTrsf(const transf& transform);
gp_Pnt toPnt(const position& point);
gp_Vec toVec(const vector& v);
position toPosition(const gp_Pnt& point);
vector toVector(const gp_Vec& v);

/// The outcome of a kernel failure, for the bracket.
outcome failure(MessageModule module, int number);

}  // namespace kxil
