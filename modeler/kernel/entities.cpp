/*
 * Turns an Open CASCADE shape into a linked graph of body, lump, shell, face, loop, coedge, edge
 * and vertex objects, and answers topology and geometry queries on it. BodyData owns the graph's
 * entities in lists, while the raw pointers between them serve only navigation. Its Builder fills
 * the lists in one pass, then hangs loose wires and joins the coedges that share an edge. Geometry
 * is not copied into edges and faces: they keep their shape and build an adaptor for each query. A
 * process-wide set of addresses records which entities exist, and the walks at the end depend on
 * the links the Builder made.
 */
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cstring>
#include <map>
#include <string>
#include <unordered_set>

#include "modeler/kernel/shape_data.h"

namespace kxil {

namespace {

// Holds the address of each registered entity: registerLive inserts and the ENTITY destructor
// erases. Being a function-local static, it is created on first use, so entities built during
// static initialisation elsewhere can already register.
std::unordered_set<const void*>& liveEntities() {
    static std::unordered_set<const void*> instance;
    return instance;
}

std::map<std::string, AttribFactory>& attribClasses() {
    static std::map<std::string, AttribFactory> instance;
    return instance;
}

}  // namespace

// Attributes.

bool register_attrib_class(const char* typeName, AttribFactory factory) {
    // emplace never overwrites, so a second registration under the same name returns false and
    // leaves the first factory in place. The name is copied into the map's key, so the caller's
    // buffer need not outlive the call.
    return attribClasses().emplace(typeName, factory).second;
}

void unregister_attrib_class(const char* typeName) {
    attribClasses().erase(typeName);
}

// An unknown name yields nullptr, which the caller has to test before invoking the result.
AttribFactory attribFactory(const std::string& typeName) {
    const auto found = attribClasses().find(typeName);
    return found == attribClasses().end() ? nullptr : found->second;
}

ENTITY::~ENTITY() {
    liveEntities().erase(this);
}

// Compares the address without reading through it, so it can be asked about a pointer whose entity
// has been deleted. If a new entity has since taken that address, the answer is true.
bool is_live_entity(const void* entity) {
    return entity && liveEntities().contains(entity);
}

std::size_t live_entity_count() {
    return liveEntities().size();
}

// Names are compared by content, not by pointer. Several attributes may carry the same name; the
// one added earliest is returned. The entity keeps ownership of the result.
ATTRIB* ENTITY::find_attrib(const char* typeName) const {
    for (const auto& attribute : m_attribs) {
        if (std::strcmp(attribute->type_name(), typeName) == 0) return attribute.get();
    }
    return nullptr;
}

// Takes ownership and sets the back pointer; unhook_attrib undoes both.
void ENTITY::add_attrib(std::unique_ptr<ATTRIB> attribute) {
    attribute->m_owner = this;
    m_attribs.push_back(std::move(attribute));
}

std::unique_ptr<ATTRIB> ENTITY::unhook_attrib(ATTRIB* attribute) {
    for (auto it = m_attribs.begin(); it != m_attribs.end(); ++it) {
        if (it->get() != attribute) continue;
        // The pointer is moved out before the erase, because erasing a slot that still owned the
        // attribute would destroy it. The caller then owns the result; an attribute that is not on
        // this entity gives nullptr and nothing changes.
        std::unique_ptr<ATTRIB> taken = std::move(*it);
        m_attribs.erase(it);
        taken->m_owner = nullptr;
        return taken;
    }
    return nullptr;
}

// Appends copies to whatever is already attached, so calling it twice gives duplicates. Going
// through add_attrib makes each copy point to this entity rather than to the source.
void ENTITY::copyAttribsFrom(const ENTITY& other) {
    for (const auto& attribute : other.m_attribs) add_attrib(attribute->copy());
}

void registerLive(const ENTITY* entity) {
    liveEntities().insert(entity);
}

// Edges and faces.

EDGE::EDGE() : m_shape(std::make_unique<ShapeData>()) {
    // Edges, faces and bodies register themselves on construction. Builder::add registers its
    // entities as well, and for edges and faces that second insert into the set has no effect.
    registerLive(this);
}

// Destroying the unique_ptr member needs the complete ShapeData type, which is available here.
EDGE::~EDGE() = default;

FACE::FACE() : m_shape(std::make_unique<ShapeData>()) {
    registerLive(this);
}

FACE::~FACE() = default;

BODY::BODY() : m_data(std::make_unique<BodyData>()) {
    m_data->body = this;
    registerLive(this);
}

BODY::~BODY() {
    // Children are destroyed while the body object still exists; the body's own address leaves the
    // live set afterwards, when the ENTITY destructor runs.
    m_data->clear();
}

LUMP* BODY::lump() const {
    return m_data->firstLump;
}

// Set only when the build found no shell to hold the loose wires. Otherwise they hang from the
// first lump's first shell and this returns null.
WIRE* BODY::wire() const {
    return m_data->ownWire;
}

// Null means that no transform is set. The pointer leads into the optional held by the body's
// data, so it must not be kept beyond the body or a reset of that transform.
const transf* BODY::transform() const {
    return m_data->transform ? &*m_data->transform : nullptr;
}

// Edges are stored in forward sense and the coedge carries the direction. For an edge from A to B,
// a reversed coedge starts at B and ends at A.
VERTEX* COEDGE::start() const {
    return m_reversed ? m_edge->end() : m_edge->start();
}

VERTEX* COEDGE::end() const {
    return m_reversed ? m_edge->start() : m_edge->end();
}

namespace {

Handle(Geom_Curve) curveOf(const TopoDS_Edge& edge) {
    // A degenerated edge, such as the one at a sphere's pole, has no usable 3D curve. The null
    // handle becomes type 0 in curve_type, which the other curve queries test before they build an
    // adaptor.
    if (BRep_Tool::Degenerated(edge)) return nullptr;
    double first = 0;
    double last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    return curve;
}

}  // namespace

int EDGE::curve_type() const {
    if (curveOf(m_shape->edge()).IsNull()) return 0;
    const BRepAdaptor_Curve curve(m_shape->edge());
    switch (curve.GetType()) {
        case GeomAbs_Line:
            return STRAIGHT_TYPE;
        // Circles and ellipses share one type; ellipse() tells them apart again and gives a circle
        // the ratio 1. Curve kinds other than these and lines fall to INTCURVE_TYPE.
        case GeomAbs_Circle:
        case GeomAbs_Ellipse:
            return ELLIPSE_TYPE;
        default:
            return INTCURVE_TYPE;
    }
}

// The range belongs to the edge's own forward sense. A reversed coedge runs through the same
// interval from end_param back to start_param.
double EDGE::start_param() const {
    double first = 0;
    double last = 0;
    BRep_Tool::Range(m_shape->edge(), first, last);
    return first;
}

double EDGE::end_param() const {
    double first = 0;
    double last = 0;
    BRep_Tool::Range(m_shape->edge(), first, last);
    return last;
}

bool EDGE::curve_closed() const {
    if (curve_type() == 0) return false;
    return BRepAdaptor_Curve(m_shape->edge()).IsClosed();
}

bool EDGE::curve_periodic() const {
    if (curve_type() == 0) return false;
    return BRepAdaptor_Curve(m_shape->edge()).IsPeriodic();
}

position EDGE::eval_position(double param) const {
    position point;
    eval(param, point, nullptr, nullptr);
    return point;
}

void EDGE::eval(double param, position& point, vector* first, vector* second) const {
    // An edge without a curve is treated as a point: param is ignored, the position is that of the
    // start vertex, and requested derivatives are reset. Without a start vertex the default
    // position is returned.
    if (curve_type() == 0) {
        point = m_start ? m_start->point() : position{};
        if (first) *first = {};
        if (second) *second = {};
        return;
    }
    const BRepAdaptor_Curve curve(m_shape->edge());
    gp_Pnt p;
    gp_Vec d1;
    gp_Vec d2;
    curve.D2(param, p, d1, d2);
    point = toPosition(p);
    // Either derivative pointer may be null, as in eval_position, and is then skipped.
    if (first) *first = toVector(d1);
    if (second) *second = toVector(d2);
}

bool EDGE::ellipse(ellipse_data& data) const {
    // data is untouched when the result is false.
    if (curve_type() != ELLIPSE_TYPE) return false;
    const BRepAdaptor_Curve curve(m_shape->edge());
    if (curve.GetType() == GeomAbs_Circle) {
        const gp_Circ circle = curve.Circle();
        const gp_Ax2& axes = circle.Position();
        data.centre = toPosition(axes.Location());
        data.normal = toVector(gp_Vec(axes.Direction()));
        data.major_axis = toVector(gp_Vec(axes.XDirection()) * circle.Radius());
        data.radius_ratio = 1;
        return true;
    }
    const gp_Elips ellipse = curve.Ellipse();
    const gp_Ax2& axes = ellipse.Position();
    data.centre = toPosition(axes.Location());
    data.normal = toVector(gp_Vec(axes.Direction()));
    // The direction has unit length, so scaling puts the major radius into the vector's length.
    // With radii 5 and 3, major_axis has length 5 and radius_ratio is 0.6.
    data.major_axis = toVector(gp_Vec(axes.XDirection()) * ellipse.MajorRadius());
    data.radius_ratio = ellipse.MinorRadius() / ellipse.MajorRadius();
    return true;
}

bool EDGE::spline(spline_data& data) const {
    if (curve_type() == 0) return false;
    const BRepAdaptor_Curve adaptor(m_shape->edge());
    Handle(Geom_Curve) curve = adaptor.Curve().Curve();
    if (curve.IsNull()) return false;
    // The adaptor hands out the underlying curve without the edge's location, so its
    // transformation is applied here. Transformed returns a new curve, leaving the geometry in the
    // shape unchanged.
    curve = Handle(Geom_Curve)::DownCast(curve->Transformed(adaptor.Trsf()));
    // Trimming to the edge's range comes before conversion; it bounds infinite curves such as
    // lines and keeps the result to the part the edge covers.
    const Handle(Geom_TrimmedCurve) trimmed =
        new Geom_TrimmedCurve(curve, adaptor.FirstParameter(), adaptor.LastParameter());
    const Handle(Geom_BSplineCurve) nurbs = GeomConvert::CurveToBSplineCurve(trimmed);
    data.degree = nurbs->Degree();
    data.rational = nurbs->IsRational();
    data.periodic = nurbs->IsPeriodic();
    data.control_points.clear();
    data.weights.clear();
    data.knots.clear();
    // Open CASCADE numbers poles and knots from 1. A weight is stored for each pole even if the
    // curve is not rational, so control_points and weights have equal length.
    for (int i = 1; i <= nurbs->NbPoles(); ++i) {
        data.control_points.push_back(toPosition(nurbs->Pole(i)));
        data.weights.push_back(nurbs->Weight(i));
    }
    for (int i = 1; i <= nurbs->NbKnots(); ++i) {
        // Knots are written out with their repeats instead of as value and multiplicity pairs. A
        // cubic with knots 0 and 1, each of multiplicity 4, gives 0 0 0 0 1 1 1 1: eight entries
        // for four poles, or poles + degree + 1.
        for (int repeat = 0; repeat < nurbs->Multiplicity(i); ++repeat)
            data.knots.push_back(nurbs->Knot(i));
    }
    return true;
}

int FACE::surface_type() const {
    if (BRep_Tool::Surface(m_shape->face()).IsNull()) return 0;
    // Passing false keeps the surface's natural parameter range instead of computing the bounds of
    // the face, which these queries do not need.
    const BRepAdaptor_Surface surface(m_shape->face(), false);
    switch (surface.GetType()) {
        case GeomAbs_Plane:
            return PLANE_TYPE;
        // A cylinder is reported as a cone, so CONE_TYPE alone does not imply a slanted side.
        case GeomAbs_Cylinder:
        case GeomAbs_Cone:
            return CONE_TYPE;
        case GeomAbs_Sphere:
            return SPHERE_TYPE;
        case GeomAbs_Torus:
            return TORUS_TYPE;
        default:
            return SPLINE_TYPE;
    }
}

bool FACE::plane(plane_data& data) const {
    if (surface_type() != PLANE_TYPE) return false;
    const gp_Pln plane = BRepAdaptor_Surface(m_shape->face(), false).Plane();
    data.root = toPosition(plane.Location());
    // This is the direction of the plane's own axis. The face's m_reversed flag is not applied, so
    // on a reversed face the normal is opposite to the face's sense.
    data.normal = toVector(gp_Vec(plane.Axis().Direction()));
    return true;
}

bool FACE::centre(position& point) const {
    const BRepAdaptor_Surface surface(m_shape->face(), false);
    switch (surface_type()) {
        case SPHERE_TYPE:
            point = toPosition(surface.Sphere().Location());
            return true;
        case TORUS_TYPE:
            point = toPosition(surface.Torus().Location());
            return true;
        default:
            return false;
    }
}

bool FACE::u_periodic() const {
    // The type test comes first so that a face without a surface answers false before an adaptor
    // is built.
    return surface_type() != 0 && BRepAdaptor_Surface(m_shape->face(), false).IsUPeriodic();
}

bool FACE::v_periodic() const {
    return surface_type() != 0 && BRepAdaptor_Surface(m_shape->face(), false).IsVPeriodic();
}

// Building a body's entities from a shape.

class BodyData::Builder {
public:
    explicit Builder(BodyData& data) : m_data(data) {}

    // The order matters. Wires need the first lump to exist before they can be hung, and partners
    // can be linked only once both faces and wires have contributed their coedges. A plain box
    // ends up with 1 lump, 1 shell, 6 faces, 6 loops, 24 coedges, 12 edges and 8 vertices.
    void build(const TopoDS_Shape& shape) {
        m_data.shape = shape;
        addChildren(shape);
        attachWires();
        linkPartners();
    }

private:
    // Creates an entity owned by the given list and returns a raw pointer for linking. The entity
    // sits on the heap, so the pointer stays valid when the vector grows.
    template <class Entity>
    Entity* add(std::vector<std::unique_ptr<Entity>>& list) {
        list.push_back(std::unique_ptr<Entity>(new Entity));
        Entity* entity = list.back().get();
        entity->m_body = m_data.body;
        registerLive(entity);
        return entity;
    }

    void addChildren(const TopoDS_Shape& shape) {
        switch (shape.ShapeType()) {
            case TopAbs_COMPOUND:
            case TopAbs_COMPSOLID:
                // Compounds are flattened, however deeply nested. The iterator combines the
                // parent's location and orientation into each child, so the entities receive
                // placed shapes.
                for (TopoDS_Iterator it(shape); it.More(); it.Next()) addChildren(it.Value());
                break;
            case TopAbs_SOLID:
                addLump(shape);
                break;
            case TopAbs_SHELL:
            // A shell or face outside a solid gets a lump of its own, so three loose faces give
            // three lumps with one shell each.
            case TopAbs_FACE:
                addLump(shape);
                break;
            case TopAbs_WIRE:
            case TopAbs_EDGE:
                // Set aside because a later sibling may still create the first lump, whose shell
                // would then hold these wires. Loose vertices reach the default case and produce
                // no entity.
                m_pendingWires.push_back(shape);
                break;
            default:
                break;
        }
    }

    void addLump(const TopoDS_Shape& shape) {
        LUMP* lump = add(m_data.lumps);
        if (m_lastLump)
            m_lastLump->m_next = lump;
        else
            m_data.firstLump = lump;
        m_lastLump = lump;
        SHELL* lastShell = nullptr;
        // Shells are chained in iteration order, the first being reached from the lump. A lone
        // face also passes through here, and addFaces then treats it as a shell of one face.
        const auto addShell = [&](const TopoDS_Shape& shellShape) {
            SHELL* shell = add(m_data.shells);
            shell->m_lump = lump;
            if (lastShell)
                lastShell->m_next = shell;
            else
                lump->m_shell = shell;
            lastShell = shell;
            addFaces(shell, shellShape);
        };
        if (shape.ShapeType() == TopAbs_SOLID) {
            for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
                if (it.Value().ShapeType() == TopAbs_SHELL) addShell(it.Value());
            }
        } else {
            addShell(shape);
        }
    }

    void addFaces(SHELL* shell, const TopoDS_Shape& shellShape) {
        FACE* last = nullptr;
        const auto addOne = [&](const TopoDS_Face& faceShape) {
            FACE* face = add(m_data.faces);
            face->m_shell = shell;
            face->m_reversed = faceShape.Orientation() == TopAbs_REVERSED;
            face->m_shape->shape = faceShape;
            if (last)
                last->m_next = face;
            else
                shell->m_face = face;
            last = face;
            addLoops(face, faceShape);
        };
        if (shellShape.ShapeType() == TopAbs_FACE) {
            addOne(TopoDS::Face(shellShape));
            return;
        }
        for (TopoDS_Iterator it(shellShape); it.More(); it.Next()) {
            if (it.Value().ShapeType() == TopAbs_FACE) addOne(TopoDS::Face(it.Value()));
        }
    }

    void addLoops(FACE* face, const TopoDS_Face& faceShape) {
        // The outer wire is put first, so when one is found its loop has key 0 and is the one
        // face->loop() returns. Holes follow in stored order with keys 1, 2 and so on.
        const TopoDS_Wire outer = BRepTools::OuterWire(faceShape);
        std::vector<TopoDS_Wire> wires;
        if (!outer.IsNull()) wires.push_back(outer);
        for (TopoDS_Iterator it(faceShape); it.More(); it.Next()) {
            if (it.Value().ShapeType() != TopAbs_WIRE) continue;
            // IsSame ignores orientation, so the outer wire is recognised here and does not become
            // a second loop.
            if (!outer.IsNull() && it.Value().IsSame(outer)) continue;
            wires.push_back(TopoDS::Wire(it.Value()));
        }
        LOOP* last = nullptr;
        int key = 0;
        for (const TopoDS_Wire& wire : wires) {
            LOOP* loop = add(m_data.loops);
            loop->m_face = face;
            loop->m_key = key++;
            if (last)
                last->m_next = loop;
            else
                face->m_loop = loop;
            last = loop;
            const std::vector<COEDGE*> ring = addCoedges(wire, &faceShape);
            for (COEDGE* coedge : ring) coedge->m_loop = loop;
            loop->m_start = ring.empty() ? nullptr : ring.front();
        }
    }

    // Prefers the connected order of the wire explorer, which can stop early when edges do not
    // join up. If it yields 3 edges for a wire with 5 children, the counts differ and all edges
    // are taken in stored order instead: no edge is lost, but neighbours in the list need not
    // touch.
    std::vector<TopoDS_Edge> orderedEdges(const TopoDS_Wire& wire, const TopoDS_Face* face) {
        std::vector<TopoDS_Edge> edges;
        int count = 0;
        for (TopoDS_Iterator it(wire); it.More(); it.Next()) ++count;
        if (face) {
            for (BRepTools_WireExplorer it(wire, *face); it.More(); it.Next())
                edges.push_back(it.Current());
        } else {
            for (BRepTools_WireExplorer it(wire); it.More(); it.Next())
                edges.push_back(it.Current());
        }
        if (static_cast<int>(edges.size()) == count) return edges;
        edges.clear();
        for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
            if (it.Value().ShapeType() == TopAbs_EDGE) edges.push_back(TopoDS::Edge(it.Value()));
        }
        return edges;
    }

    std::vector<COEDGE*> addCoedges(const TopoDS_Wire& wire, const TopoDS_Face* face) {
        std::vector<COEDGE*> ring;
        for (const TopoDS_Edge& edgeShape : orderedEdges(wire, face)) {
            COEDGE* coedge = add(m_data.coedges);
            coedge->m_edge = edgeFor(edgeShape);
            coedge->m_reversed = edgeShape.Orientation() == TopAbs_REVERSED;
            // The first coedge to use an edge becomes its representative. body_face_edges and
            // body_wire_edges rely on this to list a shared edge once.
            if (!coedge->m_edge->m_coedge) coedge->m_edge->m_coedge = coedge;
            m_coedgesOfEdge[coedge->m_edge].push_back(coedge);
            ring.push_back(coedge);
        }
        // The closed flag may be unset on a wire that does close, so the topological check serves
        // as a second test.
        linkRing(ring, wire.Closed() || BRep_Tool::IsClosed(wire));
        return ring;
    }

    // Links are never null: at the ends of an open chain a coedge points to itself, which the
    // walks take as a stop. For coedges 0, 1, 2 the next links are 1, 2, 0 when closed and 1, 2, 2
    // when open; the previous links are 2, 0, 1 and 0, 0, 1.
    static void linkRing(const std::vector<COEDGE*>& ring, bool isClosed) {
        const size_t count = ring.size();
        for (size_t i = 0; i < count; ++i) {
            const bool isFirst = i == 0;
            const bool isLast = i + 1 == count;
            ring[i]->m_next = isLast ? (isClosed ? ring.front() : ring[i]) : ring[i + 1];
            ring[i]->m_previous = isFirst ? (isClosed ? ring.back() : ring[i]) : ring[i - 1];
        }
    }

    EDGE* edgeFor(const TopoDS_Edge& shape) {
        if (const EDGE* const* found = m_edges.Seek(shape)) return const_cast<EDGE*>(*found);
        EDGE* edge = add(m_data.edges);
        // The orientation of whichever use comes first is dropped, so start, end and curve agree
        // in sense for every coedge; direction is kept in COEDGE::m_reversed.
        edge->m_shape->shape = shape.Oriented(TopAbs_FORWARD);
        TopoDS_Vertex first;
        TopoDS_Vertex last;
        TopExp::Vertices(TopoDS::Edge(edge->m_shape->shape), first, last);
        // On a closed edge both calls find the same vertex, so m_start and m_end are equal.
        edge->m_start = first.IsNull() ? nullptr : vertexFor(first, edge);
        edge->m_end = last.IsNull() ? nullptr : vertexFor(last, edge);
        m_edges.Bind(shape, edge);
        return edge;
    }

    VERTEX* vertexFor(const TopoDS_Vertex& shape, EDGE* edge) {
        if (const VERTEX* const* found = m_vertices.Seek(shape)) return const_cast<VERTEX*>(*found);
        VERTEX* vertex = add(m_data.vertices);
        vertex->m_point = toPosition(BRep_Tool::Pnt(shape));
        // Records only the edge that first reached the vertex, not every edge that meets there.
        vertex->m_edge = edge;
        m_vertices.Bind(shape, vertex);
        return vertex;
    }

    void attachWires() {
        // All loose wires form one chain on the first lump's first shell, whichever lump they lie
        // near. With no shell available, the chain starts at ownWire.
        SHELL* holder = m_data.firstLump ? m_data.firstLump->shell() : nullptr;
        WIRE* last = nullptr;
        for (const TopoDS_Shape& shape : m_pendingWires) {
            WIRE* wire = add(m_data.wires);
            wire->m_shell = holder;
            if (last)
                last->m_next = wire;
            else if (holder)
                holder->m_wire = wire;
            else
                m_data.ownWire = wire;
            last = wire;
            TopoDS_Wire wireShape;
            if (shape.ShapeType() == TopAbs_WIRE) {
                wireShape = TopoDS::Wire(shape);
            } else {
                // A bare edge is wrapped in a temporary wire so that it takes the same path as a
                // real one. The wire refers to the same underlying edge, so the lookup in edgeFor
                // still matches it.
                BRep_Builder builder;
                builder.MakeWire(wireShape);
                builder.Add(wireShape, shape);
            }
            const std::vector<COEDGE*> ring = addCoedges(wireShape, nullptr);
            for (COEDGE* coedge : ring) coedge->m_wire = wire;
            wire->m_coedge = ring.empty() ? nullptr : ring.front();
        }
    }

    // Coedges of one edge form a ring. Two point at each other; three, as where three faces meet,
    // go 0 to 1, 1 to 2, 2 to 0. An edge used once gets no partner link.
    void linkPartners() {
        for (auto& [edge, coedges] : m_coedgesOfEdge) {
            if (coedges.size() < 2) continue;
            for (size_t i = 0; i < coedges.size(); ++i)
                coedges[i]->m_partner = coedges[(i + 1) % coedges.size()];
        }
    }

    BodyData& m_data;
    LUMP* m_lastLump = nullptr;
    std::vector<TopoDS_Shape> m_pendingWires;
    // This hasher compares the underlying shape and its location but not orientation. Two faces
    // using an edge in opposite directions therefore share one EDGE, while the same edge placed at
    // another location gets its own.
    NCollection_DataMap<TopoDS_Shape, EDGE*, TopTools_ShapeMapHasher> m_edges;
    NCollection_DataMap<TopoDS_Shape, VERTEX*, TopTools_ShapeMapHasher> m_vertices;
    std::map<EDGE*, std::vector<COEDGE*>> m_coedgesOfEdge;
};

// The caller owns the returned body. A null shape gives a body with no children, and if the build
// throws, the unique_ptr destroys the partial body.
BODY* BodyData::make(const TopoDS_Shape& shape) {
    auto body = std::unique_ptr<BODY>(new BODY);
    if (!shape.IsNull()) Builder(body->data()).build(shape);
    return body.release();
}

// Destroys every child entity and creates new ones, so earlier pointers to faces, edges and the
// rest become invalid. The BODY object and its transform remain; rebind is the alternative that
// keeps the children.
void BodyData::rebuild(const TopoDS_Shape& newShape) {
    BODY* owner = body;
    const std::optional<transf> kept = transform;
    clear();
    transform = kept;
    body = owner;
    if (!newShape.IsNull()) Builder(*this).build(newShape);
}

// Moves the existing entities onto a new shape, so their addresses and attributes survive. A
// temporary body is built from the shape and entities are paired by list index, which relies on
// both shapes being traversed in the same order. The counts are compared before the first write,
// so a false result leaves this body as it was.
bool BodyData::rebind(const TopoDS_Shape& newShape) {
    const std::unique_ptr<BODY> fresh(make(newShape));
    BodyData& other = fresh->data();
    const bool isSame = other.faces.size() == faces.size() && other.edges.size() == edges.size() &&
                        other.vertices.size() == vertices.size() &&
                        other.coedges.size() == coedges.size();
    if (!isSame) return false;
    shape = newShape;
    for (size_t i = 0; i < faces.size(); ++i) {
        // Only shapes, points and direction flags are taken over. The links between entities stay,
        // and the temporary body with its own entities is destroyed on return.
        faces[i]->m_shape->shape = other.faces[i]->m_shape->shape;
        faces[i]->m_reversed = other.faces[i]->m_reversed;
    }
    for (size_t i = 0; i < edges.size(); ++i)
        edges[i]->m_shape->shape = other.edges[i]->m_shape->shape;
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i]->m_point = other.vertices[i]->m_point;
    for (size_t i = 0; i < coedges.size(); ++i)
        coedges[i]->m_reversed = other.coedges[i]->m_reversed;
    facets.clear();
    return true;
}

// The body comes first, followed by its children grouped by kind. Attributes are not included, and
// the pointers last only until the next clear or rebuild.
std::vector<ENTITY*> BodyData::allEntities() const {
    std::vector<ENTITY*> result{body};
    const auto addAll = [&result](const auto& list) {
        for (const auto& entity : list) result.push_back(entity.get());
    };
    addAll(lumps);
    addAll(shells);
    addAll(faces);
    addAll(loops);
    addAll(coedges);
    addAll(edges);
    addAll(vertices);
    addAll(wires);
    return result;
}

// Leaves the body pointer and the transform alone. firstLump and ownWire point into the lists just
// emptied, so they have to be reset with them.
void BodyData::clear() {
    facets.clear();
    wires.clear();
    coedges.clear();
    loops.clear();
    faces.clear();
    shells.clear();
    lumps.clear();
    edges.clear();
    vertices.clear();
    firstLump = nullptr;
    ownWire = nullptr;
    shape.Nullify();
}

EDGE* makeFreeEdge(const TopoDS_Edge& shape) {
    return BodyData::freeEdge(shape);
}

// Builds an edge outside any body, so no BodyData list owns its vertices; the edge holds them
// through m_ownStart and m_ownEnd. The caller owns the returned edge.
EDGE* BodyData::freeEdge(const TopoDS_Edge& shape) {
    auto edge = std::unique_ptr<EDGE>(new EDGE);
    edge->m_shape->shape = shape.Oriented(TopAbs_FORWARD);
    TopoDS_Vertex first;
    TopoDS_Vertex last;
    TopExp::Vertices(TopoDS::Edge(edge->m_shape->shape), first, last);
    const auto makeVertex = [&](const TopoDS_Vertex& vertexShape) {
        auto vertex = std::unique_ptr<VERTEX>(new VERTEX);
        // VERTEX is registered by hand here because Builder::add, which otherwise does it, is not
        // involved.
        registerLive(vertex.get());
        vertex->m_point = toPosition(BRep_Tool::Pnt(vertexShape));
        vertex->m_edge = edge.get();
        return vertex;
    };
    if (!first.IsNull()) {
        edge->m_ownStart = makeVertex(first);
        edge->m_start = edge->m_ownStart.get();
    }
    // A closed edge, such as a full circle, has one vertex for both ends. Only m_ownStart then
    // owns it, and m_end is set to the same object.
    if (!last.IsNull() && !last.IsSame(first)) {
        edge->m_ownEnd = makeVertex(last);
        edge->m_end = edge->m_ownEnd.get();
    } else {
        edge->m_end = edge->m_start;
    }
    return edge.release();
}

TopoDS_Edge edgeShape(const EDGE* edge) {
    return edge->shape().edge();
}

// The walks.

std::vector<FACE*> body_faces(const BODY* body) {
    std::vector<FACE*> faces;
    if (!body) return faces;
    for (LUMP* lump = body->lump(); lump; lump = lump->next()) {
        for (SHELL* shell = lump->shell(); shell; shell = shell->next()) {
            for (FACE* face = shell->face(); face; face = face->next()) faces.push_back(face);
        }
    }
    return faces;
}

std::vector<COEDGE*> loop_coedges(const LOOP* loop) {
    std::vector<COEDGE*> ring;
    for (COEDGE* coedge = loop->start(); coedge;) {
        ring.push_back(coedge);
        COEDGE* next = coedge->next();
        // Stops either on returning to the start of a closed ring or at an open end, where next is
        // the coedge itself. Without the second test an open loop would never finish.
        if (next == loop->start() || next == coedge) break;
        coedge = next;
    }
    return ring;
}

std::vector<EDGE*> body_face_edges(const BODY* body) {
    std::vector<EDGE*> edges;
    for (FACE* face : body_faces(body)) {
        for (LOOP* loop = face->loop(); loop; loop = loop->next()) {
            for (COEDGE* coedge : loop_coedges(loop)) {
                // An edge between two faces is met twice but added only at the coedge it records
                // as its own. This avoids a set and keeps the order of first use.
                if (coedge->edge()->coedge() == coedge) edges.push_back(coedge->edge());
            }
        }
    }
    return edges;
}

namespace {

std::vector<WIRE*> wireChains(const BODY* body) {
    std::vector<WIRE*> wires;
    const auto addChain = [&wires](WIRE* first) {
        for (WIRE* wire = first; wire; wire = wire->next()) wires.push_back(wire);
    };
    if (!body) return wires;
    if (body->lump()) {
        for (LUMP* lump = body->lump(); lump; lump = lump->next()) {
            // Looks only at each lump's first shell, matching attachWires, which hangs wires
            // nowhere else when lumps have shells.
            if (lump->shell()) addChain(lump->shell()->wire());
        }
    } else {
        addChain(body->wire());
    }
    return wires;
}

/// Breadth first over next, previous and partner, each coedge once.
std::vector<COEDGE*> wireCoedges(const WIRE* wire) {
    std::vector<COEDGE*> order;
    if (!wire->coedge()) return order;
    std::unordered_set<const COEDGE*> seen{wire->coedge()};
    order.push_back(wire->coedge());
    // The vector doubles as the queue and grows inside the loop. An index is used because
    // push_back may reallocate and would invalidate iterators.
    for (size_t at = 0; at < order.size(); ++at) {
        const COEDGE* coedge = order[at];
        for (COEDGE* next : {coedge->next(), coedge->previous(), coedge->partner()}) {
            if (next && seen.insert(next).second) order.push_back(next);
        }
    }
    return order;
}

}  // namespace

std::vector<EDGE*> body_wire_edges(const BODY* body) {
    std::vector<EDGE*> edges;
    for (WIRE* wire : wireChains(body)) {
        for (COEDGE* coedge : wireCoedges(wire)) {
            if (coedge->edge()->coedge() == coedge) edges.push_back(coedge->edge());
        }
    }
    return edges;
}

std::vector<VERTEX*> body_vertices(const BODY* body) {
    std::vector<VERTEX*> vertices;
    std::unordered_set<const VERTEX*> seen;
    // Skips null ends and repeats, so vertices appear in the order they are first met.
    const auto take = [&](VERTEX* vertex) {
        if (vertex && seen.insert(vertex).second) vertices.push_back(vertex);
    };
    for (FACE* face : body_faces(body)) {
        for (LOOP* loop = face->loop(); loop; loop = loop->next()) {
            // On a closed ring each coedge's end is the next one's start, so starts are enough: A
            // to B, B to C, C to A gives A, B, C.
            for (COEDGE* coedge : loop_coedges(loop)) take(coedge->start());
        }
    }
    for (WIRE* wire : wireChains(body)) {
        for (COEDGE* coedge : wireCoedges(wire)) {
            take(coedge->start());
            // A wire may be open, and its last end is then no coedge's start. For A to B, B to C,
            // vertex C is found only through end().
            take(coedge->end());
        }
    }
    return vertices;
}

}  // namespace kxil
