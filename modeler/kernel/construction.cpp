/*
 * Builds edges, wires, sheets and simple solids with the OCCT makers and wraps them as kernel
 * entities. The creating calls clear their output, refuse bad arguments and then do the geometry
 * inside api_bracket, so a failed call does not leave an old pointer behind. New edges become free
 * edges through makeFreeEdge, while whole shapes go through bodyOf into a compound owned by a new
 * BODY. Input edges and faces are copied before they enter a new body, and their attributes are
 * copied over by position. api_uncover_face and api_set_edge_params instead change an existing
 * entity in place.
 */
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <numbers>

#include "modeler/kernel/shape_data.h"

namespace kxil {

namespace {

// In radians; the ellipse maker uses half of it as its quarter turn.
constexpr double kHalfTurn = std::numbers::pi;

outcome badArgument() {
    return failure(kernel_api_errmod, kBadArgumentMessage);
}

outcome constructionFailed() {
    return failure(kernel_geometry_errmod, kConstructionFailedMessage);
}

// Used to refuse vectors without a direction before they reach gp_Dir, which raises an error on a
// zero vector.
double length(const vector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

/// A body of one shape, placed in a compound so that every body has the same outer form.
BODY* bodyOf(const TopoDS_Shape& shape) {
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    builder.Add(compound, shape);
    return BodyData::make(compound);
}

// The maker must be asked first, because Edge() raises an error when nothing was built. On failure
// the output keeps the null that the callers have put there.
outcome madeEdge(BRepBuilderAPI_MakeEdge& maker, EDGE*& edge) {
    if (!maker.IsDone()) return constructionFailed();
    edge = makeFreeEdge(maker.Edge());
    return {};
}

}  // namespace

// Ends that coincide make the maker fail, and the call answers with a construction failure;
// api_mk_ed_line_at_point serves that case.
outcome api_mk_ed_line(const position& start, const position& end, EDGE*& edge) {
    edge = nullptr;
    return api_bracket([&] {
        BRepBuilderAPI_MakeEdge maker(toPnt(start), toPnt(end));
        return madeEdge(maker, edge);
    });
}

outcome api_mk_ed_line_at_point(const position& root, const vector& direction, EDGE*& edge) {
    edge = nullptr;
    if (length(direction) <= 0) return badArgument();
    return api_bracket([&] {
        // The edge makers refuse ends that coincide, so the edge is put together by hand.
        BRep_Builder builder;
        TopoDS_Edge shape;
        // gp_Dir scales the direction to length one, so only its direction counts, and the line's
        // parameter 0 lies at the root.
        builder.MakeEdge(shape, new Geom_Line(toPnt(root), gp_Dir(toVec(direction))),
                         Precision::Confusion());
        TopoDS_Vertex vertex;
        builder.MakeVertex(vertex, toPnt(root), Precision::Confusion());
        // One vertex is added twice, forward as the start and reversed as the end, so both ends of
        // the edge are the same point.
        builder.Add(shape, vertex.Oriented(TopAbs_FORWARD));
        builder.Add(shape, vertex.Oriented(TopAbs_REVERSED));
        // The empty range at parameter 0 matches the vertex, which sits at the root of the line.
        builder.Range(shape, 0, 0);
        edge = makeFreeEdge(shape);
        return outcome{};
    });
}

// The ratio is the second radius over the length of the major axis and may exceed 1. Parameters
// are angles from the major axis: 0 lies at its tip and a quarter turn lies on the second axis.
outcome api_mk_ed_ellipse(const position& centre, const vector& normal, const vector& majorAxis,
                          double ratio, double startParam, double endParam, EDGE*& edge) {
    edge = nullptr;
    const double major = length(majorAxis);
    if (major <= 0 || length(normal) <= 0 || ratio <= 0) return badArgument();
    return api_bracket([&] {
        const gp_Ax2 axes(toPnt(centre), gp_Dir(toVec(normal)), gp_Dir(toVec(majorAxis)));
        // Equal radii are stored as a true circle, not as an ellipse.
        if (ratio == 1) {
            BRepBuilderAPI_MakeEdge maker(new Geom_Circle(axes, major), startParam, endParam);
            return madeEdge(maker, edge);
        }
        if (ratio < 1) {
            BRepBuilderAPI_MakeEdge maker(new Geom_Ellipse(axes, major, major * ratio), startParam,
                                          endParam);
            return madeEdge(maker, edge);
        }
        // The underlying ellipse keeps its major axis the longer one: the axes turn a quarter.
        const gp_Ax2 turned(axes.Location(), axes.Direction(), axes.YDirection());
        // With major length 3 and ratio 2 the turned ellipse has radii 6 and 3, its first axis
        // being the old second one. The old start at angle 0 becomes minus a quarter turn, which
        // is again the tip of the caller's axis, so the curve covers the same points in the same
        // direction.
        BRepBuilderAPI_MakeEdge maker(new Geom_Ellipse(turned, major * ratio, major),
                                      startParam - kHalfTurn / 2, endParam - kHalfTurn / 2);
        return madeEdge(maker, edge);
    });
}

// Takes the knots as a flat list with repeats. For a spline that is not periodic OCCT requires as
// many knots as poles plus degree plus one, and the curve's constructor raises an error otherwise.
outcome api_mk_ed_bs3_curve(const spline_data& spline, EDGE*& edge) {
    edge = nullptr;
    // An empty weight list is accepted and stands for weights of 1; a list of another length than
    // the poles is refused.
    const int poleCount = static_cast<int>(spline.control_points.size());
    const bool hasWeights =
        spline.weights.empty() || static_cast<int>(spline.weights.size()) == poleCount;
    if (spline.degree < 1 || poleCount < 2 || !hasWeights || spline.knots.empty())
        return badArgument();
    return api_bracket([&] {
        TColgp_Array1OfPnt poles(1, poleCount);
        TColStd_Array1OfReal weights(1, poleCount);
        for (int i = 0; i < poleCount; ++i) {
            // OCCT arrays count from 1 here, the vectors from 0.
            poles.SetValue(i + 1, toPnt(spline.control_points[i]));
            weights.SetValue(i + 1, spline.weights.empty() ? 1.0 : spline.weights[i]);
        }
        std::vector<double> knots;
        std::vector<int> multiplicities;
        for (double knot : spline.knots) {
            // Runs of equal knots become one value and a count: 0,0,0,0,1,2,2,2,2 turns into 0,1,2
            // with 4,1,4, which suits a cubic with five poles. The comparison is exact and looks
            // only at the last value, so equal knots must stand side by side.
            if (!knots.empty() && knot == knots.back()) {
                ++multiplicities.back();
            } else {
                knots.push_back(knot);
                multiplicities.push_back(1);
            }
        }
        TColStd_Array1OfReal knotArray(1, static_cast<int>(knots.size()));
        TColStd_Array1OfInteger multiplicityArray(1, static_cast<int>(knots.size()));
        for (size_t i = 0; i < knots.size(); ++i) {
            knotArray.SetValue(static_cast<int>(i) + 1, knots[i]);
            multiplicityArray.SetValue(static_cast<int>(i) + 1, multiplicities[i]);
        }
        const Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(
            poles, weights, knotArray, multiplicityArray, spline.degree, spline.periodic);
        BRepBuilderAPI_MakeEdge maker(curve);
        return madeEdge(maker, edge);
    });
}

// The edges stay the caller's; the body gets copies. The whole list is checked before anything is
// built, so one dead edge refuses the call.
outcome api_make_ewire(const std::vector<EDGE*>& edges, BODY*& body) {
    body = nullptr;
    if (edges.empty()) return badArgument();
    for (const EDGE* edge : edges) {
        if (!is_live_entity(edge)) return badArgument();
    }
    return api_bracket([&] {
        // The copies share no vertices, but the maker joins ends that coincide within tolerance,
        // so edges that meet still connect.
        BRepBuilderAPI_MakeWire maker;
        for (const EDGE* edge : edges)
            maker.Add(TopoDS::Edge(BRepBuilderAPI_Copy(edgeShape(edge)).Shape()));
        TopoDS_Wire wire;
        if (maker.IsDone()) {
            wire = maker.Wire();
        } else {
            // Edges that do not meet still make one wire, as the caller listed them.
            BRep_Builder builder;
            builder.MakeWire(wire);
            for (const EDGE* edge : edges)
                builder.Add(wire, BRepBuilderAPI_Copy(edgeShape(edge)).Shape());
        }
        body = bodyOf(wire);
        std::vector<EDGE*> made = body_wire_edges(body);
        // Attributes are matched by position, so they are carried over only when the wire holds as
        // many edges as were listed.
        if (made.size() == edges.size()) {
            for (size_t i = 0; i < made.size(); ++i) {
                for (const auto& attribute : edges[i]->attribs())
                    made[i]->add_attrib(attribute->copy());
            }
        }
        return outcome{};
    });
}

// Makes one segment for each pair of neighbouring points. The last point is not joined to the
// first, so a closed outline must repeat its first point at the end.
outcome api_make_kwire(const std::vector<position>& points, const std::vector<double>& bulges,
                       const vector& normal, BODY*& body) {
    body = nullptr;
    if (points.size() < 2 || length(normal) <= 0) return badArgument();
    return api_bracket([&] {
        const gp_Dir axis(toVec(normal));
        BRepBuilderAPI_MakeWire maker;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const gp_Pnt start = toPnt(points[i]);
            const gp_Pnt end = toPnt(points[i + 1]);
            // Segments beyond the end of the bulge list are straight.
            const double bulge = i < bulges.size() ? bulges[i] : 0;
            // Repeated points add no segment; if all coincide, nothing is built and the call fails
            // below.
            if (start.Distance(end) <= 0) continue;
            if (bulge == 0) {
                maker.Add(BRepBuilderAPI_MakeEdge(start, end).Edge());
                continue;
            }
            // The bulge is the tangent of a quarter of the arc's angle; its sign says which side.
            const gp_Vec chord(start, end);
            // For a chord from (0,0) to (2,0), normal +z and bulge 1, the side is +y and the
            // sagitta 1. The arc's middle is then (1,-1): a half circle to the right of the chord,
            // running counterclockwise.
            const gp_Vec side = gp_Vec(axis).Crossed(chord);
            const double sagitta = bulge * chord.Magnitude() / 2;
            const gp_Pnt middle =
                start.Translated(chord / 2).Translated(-side.Normalized() * sagitta);
            const Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(start, middle, end).Value();
            maker.Add(BRepBuilderAPI_MakeEdge(arc).Edge());
        }
        if (!maker.IsDone()) return constructionFailed();
        body = bodyOf(maker.Wire());
        return outcome{};
    });
}

// Gives a free edge with its own geometry and its own copies of the attributes, also when the
// source belongs to a body. The caller owns it.
outcome api_edge(const EDGE* edge, EDGE*& copy) {
    copy = nullptr;
    if (!is_live_entity(edge)) return badArgument();
    return api_bracket([&] {
        copy = makeFreeEdge(TopoDS::Edge(BRepBuilderAPI_Copy(edgeShape(edge)).Shape()));
        for (const auto& attribute : edge->attribs()) copy->add_attrib(attribute->copy());
        return outcome{};
    });
}

// The faces are copied one by one, so neighbours that shared an edge no longer share it in the new
// shell. Nothing is sewn.
outcome api_sheet_from_ff(const std::vector<FACE*>& faces, BODY*& body) {
    body = nullptr;
    if (faces.empty()) return badArgument();
    for (const FACE* face : faces) {
        if (!is_live_entity(face)) return badArgument();
    }
    return api_bracket([&] {
        TopoDS_Shell shell;
        BRep_Builder builder;
        builder.MakeShell(shell);
        for (const FACE* face : faces)
            builder.Add(shell, BRepBuilderAPI_Copy(face->shape().shape).Shape());
        body = bodyOf(shell);
        const std::vector<FACE*> made = body_faces(body);
        // The pairing is by position and stops at the shorter of the two lists.
        for (size_t i = 0; i < made.size() && i < faces.size(); ++i) {
            for (const auto& attribute : faces[i]->attribs())
                made[i]->add_attrib(attribute->copy());
        }
        return outcome{};
    });
}

// Removes the face but keeps its outline as wire edges. The body is rebuilt in place from a flat
// compound of the other faces, the boundary wires of this face and the wire edges it already had.
outcome api_uncover_face(FACE* face) {
    if (!is_live_entity(face) || !face->owning_body()) return badArgument();
    return api_bracket([&] {
        BodyData& data = face->owning_body()->data();
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        for (FACE* other : body_faces(face->owning_body())) {
            if (other != face) builder.Add(compound, other->shape().shape);
        }
        // The direct parts of a face are its wires, both the outer one and those of holes.
        for (TopoDS_Iterator it(face->shape().shape); it.More(); it.Next())
            builder.Add(compound, it.Value());
        for (EDGE* edge : body_wire_edges(face->owning_body()))
            builder.Add(compound, edgeShape(edge));
        data.rebuild(compound);
        return outcome{};
    });
}

// A vertex of a free edge knows its edge directly; in a body the whole edge list is searched. An
// edge that closes on the vertex is listed once.
outcome api_q_edges_around_vertex(const VERTEX* vertex, std::vector<EDGE*>& edges) {
    edges.clear();
    if (!is_live_entity(vertex)) return badArgument();
    BODY* body = vertex->owning_body();
    if (!body) {
        edges.push_back(vertex->edge());
        return {};
    }
    for (const auto& edge : body->data().edges) {
        if (edge->start() == vertex || edge->end() == vertex) edges.push_back(edge.get());
    }
    return {};
}

// Only a free edge with a curve can be trimmed anew, because just the shape held by this EDGE is
// replaced.
outcome api_set_edge_params(EDGE* edge, double startParam, double endParam) {
    if (!is_live_entity(edge) || edge->owning_body() || edge->curve_type() == 0)
        return badArgument();
    return api_bracket([&] {
        // BRep_Tool::Curve needs places for the old range; the new range replaces it, so they are
        // not read.
        double first = 0;
        double last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edgeShape(edge), first, last);
        BRepBuilderAPI_MakeEdge maker(curve, startParam, endParam);
        if (!maker.IsDone()) return constructionFailed();
        // The new shape moves into the existing EDGE, so pointers to it stay valid, and the
        // temporary entity is destroyed on return.
        std::unique_ptr<EDGE> fresh(makeFreeEdge(maker.Edge()));
        edge->shape().shape = fresh->shape().shape;
        return outcome{};
    });
}

// Test and sample shapes.

outcome api_make_cuboid(const position& low, const position& high, BODY*& body) {
    body = nullptr;
    return api_bracket([&] {
        // The two points are opposite corners; OCCT raises an error when the box has no extent
        // along an axis.
        body = bodyOf(BRepPrimAPI_MakeBox(toPnt(low), toPnt(high)).Solid());
        return outcome{};
    });
}

outcome api_make_cylinder(const position& base, double radius, double height, BODY*& body) {
    body = nullptr;
    return api_bracket([&] {
        // The base centre lies on the axis and the solid grows from there along +z.
        const gp_Ax2 axes(toPnt(base), gp::DZ());
        body = bodyOf(BRepPrimAPI_MakeCylinder(axes, radius, height).Solid());
        return outcome{};
    });
}

outcome api_make_cone(const position& base, double baseRadius, double topRadius, double height,
                      BODY*& body) {
    body = nullptr;
    return api_bracket([&] {
        const gp_Ax2 axes(toPnt(base), gp::DZ());
        // OCCT refuses two equal radii, which would be a cylinder. One radius may be zero and
        // gives a pointed end.
        body = bodyOf(BRepPrimAPI_MakeCone(axes, baseRadius, topRadius, height).Solid());
        return outcome{};
    });
}

outcome api_make_sphere(const position& centre, double radius, BODY*& body) {
    body = nullptr;
    return api_bracket([&] {
        body = bodyOf(BRepPrimAPI_MakeSphere(toPnt(centre), radius).Solid());
        return outcome{};
    });
}

outcome api_make_torus(const position& centre, double majorRadius, double minorRadius,
                       BODY*& body) {
    body = nullptr;
    return api_bracket([&] {
        // The ring lies around the z direction, with the centre in the middle of its hole.
        const gp_Ax2 axes(toPnt(centre), gp::DZ());
        body = bodyOf(BRepPrimAPI_MakeTorus(axes, majorRadius, minorRadius).Solid());
        return outcome{};
    });
}

namespace {

// A rectangle at the height low.z; high.z is not used here. The hole must lie in that plane, so
// holeCentre.z has to equal low.z. A radius of zero or less leaves the plate whole.
TopoDS_Face plateFace(const position& low, const position& high, const position& holeCentre,
                      double holeRadius) {
    // Counterclockwise seen from above, in agreement with the plane's +z normal. The remainder in
    // the loop joins the fourth corner to the first.
    const gp_Pnt corners[4] = {{low.x, low.y, low.z},
                               {high.x, low.y, low.z},
                               {high.x, high.y, low.z},
                               {low.x, high.y, low.z}};
    BRepBuilderAPI_MakeWire outline;
    for (int i = 0; i < 4; ++i)
        outline.Add(BRepBuilderAPI_MakeEdge(corners[i], corners[(i + 1) % 4]).Edge());
    BRepBuilderAPI_MakeFace face(gp_Pln(corners[0], gp::DZ()), outline.Wire());
    if (holeRadius > 0) {
        const gp_Circ circle(gp_Ax2(toPnt(holeCentre), gp::DZ()), holeRadius);
        const TopoDS_Wire hole =
            BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire();
        // The circle also runs counterclockwise, so it is reversed to bound a hole and not a
        // second region.
        face.Add(TopoDS::Wire(hole.Reversed()));
    }
    return face.Face();
}

}  // namespace

outcome api_make_plate(const position& low, const position& high, const position& holeCentre,
                       double holeRadius, BODY*& body) {
    body = nullptr;
    return api_bracket([&] {
        body = bodyOf(plateFace(low, high, holeCentre, holeRadius));
        return outcome{};
    });
}

outcome api_make_block_with_hole(const position& low, const position& high,
                                 const position& holeCentre, double holeRadius, BODY*& body) {
    body = nullptr;
    return api_bracket([&] {
        const TopoDS_Face base = plateFace(low, high, holeCentre, holeRadius);
        // Sweeping the pierced face carries the hole through the whole height: z from 0 to 5 gives
        // a sweep of 5 with the hole open at both ends.
        const gp_Vec height(0, 0, high.z - low.z);
        body = bodyOf(BRepPrimAPI_MakePrism(base, height).Shape());
        return outcome{};
    });
}

}  // namespace kxil
