// What a kernel entity is, and the faces, edges and vertices of a body. Nothing here changes the
// kernel.

#include <cmath>
#include <unordered_set>

#include "modeler/curve_utilities.h"
#include "modeler/module_state.h"

using namespace KxModeler;
using modeler::bodyOf;
using modeler::edgeOf;
using modeler::entityOf;
using modeler::faceOf;
using modeler::singleEdgeOf;

namespace {

// This is 2π less 1e-7, as 6.283185307179586 - 0.0000001, so a span that rounding left just short
// of a full turn still counts as one in Func_179.
constexpr double kFullCircleSpan = 6.283185207179586;
// Compared with a squared distance, which saves the square root: two points are the same when they
// lie within 1e-7 of each other.
constexpr double kSamePointSquared = 1e-7 * 1e-7;

// A vector of derived pointers does not convert to a vector of ENTITY pointers, so the elements
// are converted one by one through the range constructor. Order and duplicates are kept.
std::vector<kxil::ENTITY*> asEntities(const auto& list) {
    return std::vector<kxil::ENTITY*>(list.begin(), list.end());
}

// Face edges come first, wire edges after them. Func_044 and bodyEdges both hand this order on to
// their callers.
std::vector<kxil::EDGE*> allEdges(const kxil::BODY* body) {
    std::vector<kxil::EDGE*> edges = kxil::body_face_edges(body);
    const std::vector<kxil::EDGE*> wires = kxil::body_wire_edges(body);
    edges.insert(edges.end(), wires.begin(), wires.end());
    return edges;
}

/// The face's plane, turned by the face's sense.
bool facePlane(const kxil::FACE* face, kxil::plane_data& plane) {
    // A null face is accepted here and gives false. Func_072 relies on that when a coedge has no
    // partner, loop or face.
    if (!face || !face->plane(plane)) return false;
    if (face->sense_reversed()) plane.normal = {-plane.normal.x, -plane.normal.y, -plane.normal.z};
    return true;
}

// A face is judged by its surface type alone. A body must not be a wire, must have at least one
// face, and each of its faces must have a plane that compares as exactly 1 with the plane of the
// first; any other result of the comparison makes it non-planar.
bool isPlanar(Handle handle) {
    if (const kxil::FACE* face = faceOf(handle)) return face->surface_type() == kxil::PLANE_TYPE;
    const kxil::BODY* body = bodyOf(handle);
    if (!body || modeler::modelerBodyWire(body)) return false;
    const std::vector<kxil::FACE*> faces = kxil::body_faces(body);
    kxil::plane_data first;
    if (faces.empty() || !facePlane(faces.front(), first)) return false;
    for (const kxil::FACE* face : faces) {
        kxil::plane_data plane;
        if (!facePlane(face, plane) || modeler::modelerComparePlanes(first, plane) != 1)
            return false;
    }
    return true;
}

bool isOwnNeighbour(const kxil::COEDGE* coedge) {
    return coedge->next() == coedge && coedge->previous() == coedge;
}

/// A closed edge whose coedges each close on themselves, as the rim of a face bounded by that edge
/// alone. The rim of a cylinder's cap is no such ring: on the side it meets the seam.
bool isRingOfItsOwn(const kxil::EDGE* edge) {
    // A null edge, or one without a coedge, is no ring, so Func_093 can pass a vertex's edge
    // without testing it first.
    const kxil::COEDGE* coedge = edge ? edge->coedge() : nullptr;
    if (!coedge || !isOwnNeighbour(coedge)) return false;
    // With a partner present, both coedges must be rings and name each other and the same edge. An
    // edge on which a third coedge lies fails the test, because the partner's partner is then not
    // the first coedge.
    if (const kxil::COEDGE* partner = coedge->partner()) {
        const bool isPartnerRing =
            isOwnNeighbour(partner) && partner->partner() == coedge && partner->edge() == edge;
        if (!isPartnerRing) return false;
    }
    return edge->curve_closed() && edge->start() == edge->end();
}

// 0 is returned when the handle gives no single edge, which is the same value that an edge of
// curve type 0 gives. Callers that must tell the two apart need the edge itself, as Func_094 does.
int curveTypeOf(Handle handle) {
    const kxil::EDGE* edge = singleEdgeOf(handle);
    return edge ? edge->curve_type() : 0;
}

}  // namespace

namespace modeler {

std::vector<kxil::EDGE*> bodyEdges(const kxil::BODY* body) {
    return allEdges(body);
}

}  // namespace modeler

extern "C" {

bool Func_031(Handle entity) {
    return bodyOf(entity) != nullptr;
}

bool Func_128(Handle entity) {
    return faceOf(entity) != nullptr;
}

// Edges of curve type 0 are the ones that Func_103 and Func_134 leave out of their lists.
bool Func_094(Handle entity) {
    const kxil::EDGE* edge = edgeOf(entity);
    return edge && edge->curve_type() == 0;
}

// The answer is 1 both for a handle that yields no body and for a body with neither a lump nor a
// wire.
int Func_019(Handle body) {
    const kxil::BODY* found = bodyOf(body);
    return !found || (!found->lump() && !found->wire()) ? 1 : 0;
}

bool Func_176(Handle edge) {
    return curveTypeOf(edge) == kxil::ELLIPSE_TYPE;
}

bool Func_175(Handle edge) {
    return curveTypeOf(edge) == kxil::INTCURVE_TYPE;
}

bool Func_177(Handle edge) {
    return curveTypeOf(edge) == kxil::STRAIGHT_TYPE;
}

bool Func_020(Handle entity) {
    return isPlanar(entity);
}

int Func_046(Handle first, Handle second) {
    if (!isPlanar(first) || !isPlanar(second)) return 0;
    kxil::plane_data a;
    kxil::plane_data b;
    // isPlanar has matched a body's faces against its first one, so the first face can stand for
    // the whole body in the comparison.
    const auto facesOfFirst = kxil::body_faces(bodyOf(first));
    const auto facesOfSecond = kxil::body_faces(bodyOf(second));
    if (facesOfFirst.empty() || facesOfSecond.empty()) return 0;
    facePlane(facesOfFirst.front(), a);
    facePlane(facesOfSecond.front(), b);
    return modeler::modelerComparePlanes(a, b);
}

// Without strict, only non-manifold edges and vertices reject the body. With strict, free edges,
// free vertices and double-sided faces do so too: a body whose sole finding is one free edge
// passes with strict false and fails with strict true. A failed classification gives false in both
// modes.
bool Func_009(Handle body, bool strict) {
    const kxil::BODY* found = bodyOf(body);
    if (!found) return false;
    kxil::manifold_report report;
    if (!kxil::api_manifold_class(found, report).ok()) return false;
    if (!report.non_manifold_edges.empty() || !report.non_manifold_vertices.empty()) return false;
    if (!strict) return true;
    if (!report.free_edges.empty() || !report.free_vertices.empty()) return false;
    for (const kxil::FACE* face : kxil::body_faces(found)) {
        if (face->double_sided()) return false;
    }
    return true;
}

// Faces without a surface are skipped, and the first face that has one decides the result. If that
// face has no plane, or no loop with a coedge, the call fails without trying later faces. The
// origin is the start vertex of the first coedge in its first loop, and the normal already follows
// the face's sense.
Status Func_028(Handle body, Point& origin, Vector& normal) {
    for (const kxil::FACE* face : kxil::body_faces(bodyOf(body))) {
        if (face->surface_type() == 0) continue;
        kxil::plane_data plane;
        if (!facePlane(face, plane) || !face->loop() || !face->loop()->start())
            return Ozra::eGeneralModelingFailure;
        origin = modeler::toPoint(face->loop()->start()->start()->point());
        normal = modeler::toVector(plane.normal);
        return Ozra::eOk;
    }
    return Ozra::eGeneralModelingFailure;
}

Status Func_072(Handle edge, Vector& first, Vector& second) {
    const kxil::EDGE* found = edgeOf(edge);
    if (!found) return Ozra::eGeneralModelingFailure;
    // Both results are zeroed first, so a zero vector tells the caller that no planar face was
    // found for it; the status is eOk even when neither side is planar. When there is no edge, the
    // arguments keep their values.
    first = {};
    second = {};
    const kxil::COEDGE* coedge = found->coedge();
    const kxil::COEDGE* partner = coedge ? coedge->partner() : nullptr;
    const auto faceOfCoedge = [](const kxil::COEDGE* c) -> const kxil::FACE* {
        return c && c->loop() ? c->loop()->face() : nullptr;
    };
    kxil::plane_data plane;
    if (facePlane(faceOfCoedge(coedge), plane)) {
        first = modeler::toVector(plane.normal);
        if (facePlane(faceOfCoedge(partner), plane)) second = modeler::toVector(plane.normal);
    } else if (facePlane(faceOfCoedge(partner), plane)) {
        first = modeler::toVector(plane.normal);
    }
    return Ozra::eOk;
}

// Both results are written together after the checks, so a missing edge or a curve that is not
// straight leaves them as they were.
Status Func_180(Handle edge, Point& start, Point& end) {
    const kxil::EDGE* found = singleEdgeOf(edge);
    if (!found || found->curve_type() != kxil::STRAIGHT_TYPE) return Ozra::eGeneralModelingFailure;
    start = modeler::toPoint(found->start()->point());
    end = modeler::toPoint(found->end()->point());
    return Ozra::eOk;
}

Status Func_167(Handle edge, Point& centre, Vector& normal, Vector& majorAxis, double& ratio,
                double& start, double& end) {
    const kxil::EDGE* found = singleEdgeOf(edge);
    kxil::ellipse_data ellipse;
    if (!found || !found->ellipse(ellipse)) return Ozra::eGeneralModelingFailure;
    centre = modeler::toPoint(ellipse.centre);
    normal = modeler::toVector(ellipse.normal);
    majorAxis = modeler::toVector(ellipse.major_axis);
    ratio = ellipse.radius_ratio;
    // The parameters are read inside api_bracket, and its outcome decides the status. If it fails,
    // centre, normal, majorAxis and ratio have already been written, so callers must go by the
    // status and not by the values.
    const kxil::outcome result = kxil::api_bracket([&] {
        start = found->start_param();
        end = found->end_param();
        return kxil::outcome{};
    });
    return modeler::checkOutcome(result) ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

bool Func_174(Handle edge) {
    Point centre;
    Vector normal;
    Vector major;
    double ratio = 0;
    double start = 0;
    double end = 0;
    if (!Func_176(edge)) return false;
    return Func_167(edge, centre, normal, major, ratio, start, end) == Ozra::eOk && ratio == 1.0;
}

bool Func_179(Handle edge) {
    if (!Func_174(edge)) return false;
    // Func_174 has already found a single edge for this handle, so the pointer needs no test of
    // its own. The two must stay in this order.
    const kxil::EDGE* found = singleEdgeOf(edge);
    return found->end_param() - found->start_param() >= kFullCircleSpan;
}

Status Func_168(Handle edge, Point& centre, Vector& normal, double& radius, double& start,
                double& end) {
    if (!Func_174(edge)) return Ozra::eGeneralModelingFailure;
    Vector major;
    double ratio = 0;
    double t0 = 0;
    double t1 = 0;
    // The status can be ignored because Func_174 has just made the same call and got eOk.
    Func_167(edge, centre, normal, major, ratio, t0, t1);
    // The axis ratio is 1, so the length of the major axis is the radius.
    radius = major.length();
    // The ellipse counts its parameters from its major axis, while the results count from the
    // reference axis that modelerArbitraryAxis derives from the normal. The angle from that
    // reference to the major axis is therefore worked out and added to the parameters.
    const kxil::vector n = modeler::toVector(normal);
    kxil::vector reference;
    modeler::modelerArbitraryAxis(n, reference);
    const kxil::vector axis = modeler::unit(modeler::toVector(major));
    const double cosine = modeler::dot(modeler::unit(modeler::cross(reference, n)),
                                       modeler::unit(modeler::cross(axis, n)));
    // The arc cosine has no sign, so the triple product with the normal supplies it. A major axis
    // a quarter turn clockwise from the reference, seen against the normal, gives π/2, then -π/2,
    // and then kFullTurn - π/2.
    double angle = modeler::clampedAcos(cosine);
    if (modeler::dot(n, modeler::cross(reference, axis)) < 0) angle = -angle;
    if (angle < 0) angle += modeler::kFullTurn;
    if (angle > modeler::kFullTurn) angle -= modeler::kFullTurn;
    start = modeler::normalizedAngle(angle + t0);
    // The end is taken from the span and not normalized by itself, so it stays ahead of the start:
    // t0 = 1 and t1 = 3 give an end of start + 2, even where that passes a full turn.
    end = start + (t1 - t0);
    return Ozra::eOk;
}

// Arcs fail here, since Func_179 demands a full turn; Func_168 serves them. Its angles have no use
// for a full circle and are dropped.
Status Func_178(Handle edge, Point& centre, Vector& normal, double& radius) {
    if (!Func_179(edge)) return Ozra::eGeneralModelingFailure;
    double start = 0;
    double end = 0;
    return Func_168(edge, centre, normal, radius, start, end);
}

Status Func_044(Handle body, List& list, bool append) {
    modeler::fillList(list, append, asEntities(allEdges(bodyOf(body))));
    return Ozra::eOk;
}

Status Func_131(Handle body, List& list, bool append) {
    modeler::fillList(list, append, asEntities(kxil::body_wire_edges(bodyOf(body))));
    return Ozra::eOk;
}

Status Func_103(Handle face, List& list, bool append) {
    std::vector<kxil::ENTITY*> edges;
    if (const kxil::FACE* found = faceOf(face)) {
        for (const kxil::LOOP* loop = found->loop(); loop; loop = loop->next()) {
            for (kxil::COEDGE* coedge : kxil::loop_coedges(loop)) {
                // An edge that a loop runs along twice, such as the seam of a cylinder's side, is
                // listed twice, once for each coedge.
                if (coedge->edge()->curve_type() != 0) edges.push_back(coedge->edge());
            }
        }
    }
    // A handle that is no face reaches this line with no edges and still gets eOk.
    modeler::fillList(list, append, edges);
    return Ozra::eOk;
}

// Lists the edges of the one loop whose key matches. Without a match, or without a face, the list
// is not touched and the call fails; a matching loop with nothing but curveless edges still gives
// eOk.
Status Func_134(int key, Handle face, List& list, bool append) {
    const kxil::FACE* found = faceOf(face);
    for (const kxil::LOOP* loop = found ? found->loop() : nullptr; loop; loop = loop->next()) {
        if (loop->key() != key) continue;
        std::vector<kxil::ENTITY*> edges;
        for (kxil::COEDGE* coedge : kxil::loop_coedges(loop)) {
            if (coedge->edge()->curve_type() != 0) edges.push_back(coedge->edge());
        }
        modeler::fillList(list, append, edges);
        return Ozra::eOk;
    }
    return Ozra::eGeneralModelingFailure;
}

/// Given a vertex, the edges around it; given an edge, the faces on which it lies.
Status Func_102(Handle entity, List& list, bool append) {
    std::vector<kxil::ENTITY*> found;
    kxil::ENTITY* given = entityOf(entity);
    if (given && given->identity() == kxil::VERTEX_TYPE) {
        std::vector<kxil::EDGE*> edges;
        kxil::api_q_edges_around_vertex(static_cast<kxil::VERTEX*>(given), edges);
        found = asEntities(edges);
    } else if (const kxil::EDGE* edge = edgeOf(entity)) {
        // The set drops repeats, as on a seam whose two coedges belong to the same face, while the
        // vector keeps the order in which the faces were met.
        std::unordered_set<const kxil::FACE*> seen;
        const kxil::COEDGE* first = edge->coedge();
        for (const kxil::COEDGE* coedge = first; coedge;) {
            const kxil::FACE* face = coedge->loop() ? coedge->loop()->face() : nullptr;
            if (face && seen.insert(face).second) found.push_back(const_cast<kxil::FACE*>(face));
            // The partners may form a ring or simply end. A free edge ends the walk with a null
            // partner, and a ring ends it on return to the first coedge; without that second test
            // the loop would not stop.
            coedge = coedge->partner();
            if (coedge == first) break;
        }
    }
    modeler::fillList(list, append, found);
    return Ozra::eOk;
}

// Fills parallel arrays by appending, without clearing them first. edges and isReversed get an
// entry for each coedge, loopSizes and isOuter one for each loop. A square face with a triangular
// hole adds the sizes 4 and 3, the outer flags 1 and 0, and seven edges. The first loop of a face
// is taken as the outer one.
Status Func_202(Handle body, KxDbIntArray& loopSizes, KxDbIntArray& isOuter,
                KxDbIntArray& isReversed, List& edges) {
    const kxil::BODY* found = bodyOf(body);
    if (!found) return Ozra::eInvalidInput;
    for (const kxil::FACE* face : kxil::body_faces(found)) {
        for (const kxil::LOOP* loop = face->loop(); loop; loop = loop->next()) {
            const std::vector<kxil::COEDGE*> ring = kxil::loop_coedges(loop);
            for (const kxil::COEDGE* coedge : ring) {
                // Curveless edges are kept here, unlike in Func_103, because the count in
                // loopSizes has to match the entries added.
                edges.append(coedge->edge());
                isReversed.append(coedge->reversed() ? 1 : 0);
            }
            loopSizes.append(static_cast<int32_t>(ring.size()));
            isOuter.append(loop == face->loop() ? 1 : 0);
        }
    }
    return Ozra::eOk;
}

// Collects characteristic points of a body: vertices, centres of lone circles and ellipses, and
// centres of faces without loops. Both arrays are emptied first; integers stays empty, and a
// handle without a body gives eOk with no points.
Status Func_093(Handle body, KxGePoint3dArray& points, KxDbIntArray& integers) {
    points.setLogicalLength(0);
    integers.setLogicalLength(0);
    const kxil::BODY* found = bodyOf(body);
    if (!found) return Ozra::eOk;
    std::vector<kxil::position> result;
    const std::vector<kxil::VERTEX*> vertices = kxil::body_vertices(found);
    for (const kxil::VERTEX* vertex : vertices) {
        const kxil::EDGE* edge = vertex->edge();
        if (!isRingOfItsOwn(edge)) {
            result.push_back(vertex->point());
            continue;
        }
        kxil::ellipse_data ellipse;
        // The vertex of a lone ring merely marks where the curve closes, so the centre replaces
        // it. A ring that is not an ellipse adds nothing at this step.
        if (edge->ellipse(ellipse)) result.push_back(ellipse.centre);
    }
    for (const kxil::FACE* face : kxil::body_faces(found)) {
        kxil::position centre;
        if (!face->loop() && face->centre(centre)) result.push_back(centre);
    }
    // This catches a body whose vertices all sit on closed rings that have no centre, such as a
    // single closed spline: its first vertex is given so that the result is not empty.
    if (result.empty() && !vertices.empty()) result.push_back(vertices.front()->point());
    for (kxil::position point : result) {
        // The points gathered so far are in the body's own coordinates; its transform, if it has
        // one, is applied to the copy of the point just before output.
        if (const kxil::transf* transform = found->transform()) point = transform->apply(point);
        points.append(modeler::toPoint(point));
    }
    return Ozra::eOk;
}

// Finds the two end edges of a wire, taken from the body itself or else from the shell of its
// first lump. A wire of one edge gives the same edge twice.
Status Func_113(Handle body, Handle& firstEdge, Handle& secondEdge, const Point& point1,
                const Point& point2) {
    const kxil::BODY* found = bodyOf(body);
    if (!found) return Ozra::eGeneralModelingFailure;
    const kxil::WIRE* wire = found->wire();
    if (!wire && found->lump() && found->lump()->shell()) wire = found->lump()->shell()->wire();
    if (!wire || !wire->coedge()) return Ozra::eGeneralModelingFailure;
    const kxil::COEDGE* start = wire->coedge();
    // Walks back to the head of the chain. A null previous or one that points to itself marks an
    // open end; meeting the wire's own coedge again means the chain is closed, and stops the walk.
    while (start->previous() && start->previous() != start && start->previous() != wire->coedge())
        start = start->previous();
    const kxil::COEDGE* end = start;
    const bool isClosed = start->previous() && start->previous() != start;
    // In a closed chain A, B, C with the wire at A, the walk back stops at B, so the start is set
    // to A again and the end becomes C.
    if (isClosed) {
        start = wire->coedge();
        end = start->previous();
    } else {
        while (end->next() && end->next() != end) end = end->next();
    }
    firstEdge = end->edge();
    secondEdge = start->edge();
    const auto near = [](const kxil::position& a, const Point& b) {
        const double dx = a.x - b.x;
        const double dy = a.y - b.y;
        const double dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz <= kSamePointSquared;
    };
    // By default the last edge comes first. The two change places only if point1 matches the start
    // of the first edge and point2 the end of the last one, both within 1e-7.
    if (near(start->edge()->start()->point(), point1) && near(end->edge()->end()->point(), point2))
        std::swap(firstEdge, secondEdge);
    return Ozra::eOk;
}
}
