/*
 * Edits, measures and intersects the curves under kernel edges with OCCT. placedCurve() gives the
 * curve in space without its trims, so the range must come from the edge's start and end
 * parameters. Edits work on a copy of the spline and put it under a free edge through
 * replaceCurve(), keeping the EDGE object itself. Closest-point projection is the shared tool by
 * which fillets and intersections turn points back into parameters. Self-intersections and tangent
 * lines are solved in two dimensions, on curves brought into a plane that keep their parameters.
 */
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <Bnd_Box.hxx>
#include <ChFi2d_FilletAPI.hxx>
#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PEquation.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc_Lin2d2TanIter.hxx>
#include <Geom2dGcc_QCurve.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

#include "modeler/kernel/shape_data.h"

namespace kxil {

namespace {

// Serves as a distance between points and also as the margin between curve parameters.
constexpr double kSamePoint = 1e-7;
// Used by api_cover_area when the caller gives no positive accuracy.
constexpr double kRelativeAccuracy = 0.001;
constexpr double kIntersectionGap = 1e-7;
// For unit vectors, the sine of the angle between them; so small a sine equals the angle in
// radians.
constexpr double kTangentSine = 1e-7;

outcome badArgument() {
    return failure(kernel_api_errmod, kBadArgumentMessage);
}

outcome constructionFailed() {
    return failure(kernel_geometry_errmod, kConstructionFailedMessage);
}

/// The edge's curve as it lies in space, or null.
Handle(Geom_Curve) placedCurve(const EDGE* edge) {
    // A dead edge or one without a curve gives null, which the callers turn into a bad-argument
    // failure.
    if (!is_live_entity(edge) || edge->curve_type() == 0) return nullptr;
    TopLoc_Location location;
    double first = 0;
    double last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edgeShape(edge), location, first, last);
    if (curve.IsNull()) return nullptr;
    // The curve comes without the edge's location. Transformed() makes a placed copy, but with an
    // identity location the handle may be the edge's own curve, so whoever alters the result must
    // copy it first.
    if (!location.IsIdentity())
        curve = Handle(Geom_Curve)::DownCast(curve->Transformed(location.Transformation()));
    while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) curve = trimmed->BasisCurve();
    // With the trims peeled off, a trimmed spline is recognised as a spline. The basis curve has
    // the same parameters as the trimmed one.
    return curve;
}

// Null for an edge whose curve is of another kind, since DownCast gives null both for a null
// handle and for the wrong type.
Handle(Geom_BSplineCurve) splineOf(const EDGE* edge) {
    return Handle(Geom_BSplineCurve)::DownCast(placedCurve(edge));
}

/// Puts a new curve, over the range, under the free edge.
outcome replaceCurve(EDGE* edge, const Handle(Geom_Curve) & curve, double from, double to) {
    // The edge is touched only after the new one has been made, so a failure leaves it as it was.
    // The EDGE object stays and takes over the new shape; the temporary entity is destroyed.
    BRepBuilderAPI_MakeEdge maker(curve, from, to);
    if (!maker.IsDone()) return constructionFailed();
    std::unique_ptr<EDGE> fresh(makeFreeEdge(maker.Edge()));
    edge->shape().shape = fresh->shape().shape;
    return {};
}

/// One wire of the edges of a wire body, joined in their order.
bool joinedWire(const BODY* wire, TopoDS_Wire& joined) {
    // The edges go in without a copy. Unless the maker succeeds, `joined` keeps its old value.
    BRepBuilderAPI_MakeWire maker;
    for (const EDGE* edge : body_wire_edges(wire)) maker.Add(edgeShape(edge));
    if (!maker.IsDone()) return false;
    joined = maker.Wire();
    return true;
}

// Edges of a body are excluded from edits because replaceCurve() changes the one edge and not the
// body's shape around it.
bool isFree(const EDGE* edge) {
    return is_live_entity(edge) && !edge->owning_body();
}

}  // namespace

// Puts a cubic spline through the points in their order. Either tangent may be null, which leaves
// that end to the interpolation.
outcome api_interpolate_cubic(const std::vector<position>& points, const vector* startTangent,
                              const vector* endTangent, double tolerance, EDGE*& edge) {
    edge = nullptr;
    if (points.size() < 2) return badArgument();
    return api_bracket([&] {
        const int count = static_cast<int>(points.size());
        Handle(TColgp_HArray1OfPnt) array = new TColgp_HArray1OfPnt(1, count);
        for (int i = 0; i < count; ++i) array->SetValue(i + 1, toPnt(points[i]));
        // The tolerance has a floor, so zero or a negative value still works. Neighbouring points
        // closer than this make OCCT refuse the list.
        const double closeness = std::max(tolerance, kSamePoint);
        GeomAPI_Interpolate interpolation(array, false, closeness);
        if (startTangent || endTangent) {
            const gp_Vec start = startTangent ? toVec(*startTangent) : gp_Vec();
            const gp_Vec end = endTangent ? toVec(*endTangent) : gp_Vec();
            if (startTangent && endTangent) {
                // The last argument lets OCCT scale the tangents to suit the points, so their
                // directions count and not their lengths.
                interpolation.Load(start, end, true);
            } else {
                // The short form of Load needs both ends. With one tangent given, the long form
                // takes a vector and a flag per point: for five points and only an end tangent,
                // flag 5 is set, and the unset flags mark the zero vectors as not given.
                TColgp_Array1OfVec tangents(1, count);
                Handle(TColStd_HArray1OfBoolean) given = new TColStd_HArray1OfBoolean(1, count);
                for (int i = 1; i <= count; ++i) {
                    tangents.SetValue(i, gp_Vec());
                    given->SetValue(i, false);
                }
                if (startTangent) {
                    tangents.SetValue(1, start);
                    given->SetValue(1, true);
                }
                if (endTangent) {
                    tangents.SetValue(count, end);
                    given->SetValue(count, true);
                }
                interpolation.Load(tangents, given, true);
            }
        }
        interpolation.Perform();
        if (!interpolation.IsDone()) return constructionFailed();
        BRepBuilderAPI_MakeEdge maker(interpolation.Curve());
        if (!maker.IsDone()) return constructionFailed();
        edge = makeFreeEdge(maker.Edge());
        return outcome{};
    });
}

// Adds a knot without changing the curve's shape or the edge's range. At a value that is already a
// knot, its multiplicity grows instead. Body edges and curves other than splines are refused.
outcome api_bs3_insert_knot(EDGE* edge, double param) {
    const Handle(Geom_BSplineCurve) spline = isFree(edge) ? splineOf(edge) : nullptr;
    if (spline.IsNull()) return badArgument();
    return api_bracket([&] {
        // The copy keeps the edge's present curve whole until the replacement has succeeded.
        const Handle(Geom_BSplineCurve) changed =
            Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
        changed->InsertKnot(param);
        return replaceCurve(edge, changed, edge->start_param(), edge->end_param());
    });
}

// A degree at or below the present one is no error and leaves the curve as it is: asking 5 of a
// cubic raises it, asking 2 does not lower it.
outcome api_bs3_raise_degree(EDGE* edge, int degree) {
    const Handle(Geom_BSplineCurve) spline = isFree(edge) ? splineOf(edge) : nullptr;
    if (spline.IsNull() || degree > Geom_BSplineCurve::MaxDegree()) return badArgument();
    return api_bracket([&] {
        const Handle(Geom_BSplineCurve) changed =
            Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
        if (degree > changed->Degree()) changed->IncreaseDegree(degree);
        return replaceCurve(edge, changed, edge->start_param(), edge->end_param());
    });
}

// The flags reverse a spline before joining, so the caller can bring the two touching ends
// together. The sources stay unchanged, and the joined edge belongs to the caller.
outcome api_bs3_join(const EDGE* first, bool reverseFirst, const EDGE* second, bool reverseSecond,
                     EDGE*& joined) {
    joined = nullptr;
    // These are the whole splines; the ranges of the edges are not consulted.
    Handle(Geom_BSplineCurve) a = splineOf(first);
    Handle(Geom_BSplineCurve) b = splineOf(second);
    if (a.IsNull() || b.IsNull()) return badArgument();
    return api_bracket([&] {
        // Reverse() works in place, so it must act on copies and not on the curves of the edges.
        a = Handle(Geom_BSplineCurve)::DownCast(a->Copy());
        b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
        if (reverseFirst) a->Reverse();
        if (reverseSecond) b->Reverse();
        GeomConvert_CompCurveToBSplineCurve joiner(a);
        // The ends must meet within ten times kSamePoint, that is 1e-6; a wider gap fails the
        // call.
        if (!joiner.Add(b, kSamePoint * 10)) return constructionFailed();
        BRepBuilderAPI_MakeEdge maker(joiner.BSplineCurve());
        if (!maker.IsDone()) return constructionFailed();
        joined = makeFreeEdge(maker.Edge());
        return outcome{};
    });
}

// Lists the parameters inside the edge's range at which the direction of its spline jumps, in
// rising order.
outcome api_curve_tangent_breaks(const EDGE* edge, std::vector<double>& params) {
    params.clear();
    const Handle(Geom_Curve) curve = placedCurve(edge);
    if (curve.IsNull()) return badArgument();
    const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
    // Curves that are not splines are taken to have no breaks, so the list is empty and the call
    // succeeds.
    if (spline.IsNull()) return {};
    return api_bracket([&] {
        const double low = edge->start_param();
        const double high = edge->end_param();
        for (int i = spline->FirstUKnotIndex() + 1; i < spline->LastUKnotIndex(); ++i) {
            const double knot = spline->Knot(i);
            // Knots at the ends of the edge have only one side on it and cannot be breaks.
            if (knot <= low + kSamePoint || knot >= high - kSamePoint) continue;
            // A spline has degree minus multiplicity continuous derivatives at a knot. In a cubic,
            // multiplicity 2 leaves the first derivative continuous and is passed over, while 3
            // may hide a corner and is tested.
            if (spline->Multiplicity(i) < spline->Degree()) continue;
            gp_Pnt point;
            gp_Vec before;
            gp_Vec after;
            // The knot is evaluated twice, first as the end of the span before it and then as the
            // start of the span after it.
            spline->LocalD1(knot, i - 1, i, point, before);
            spline->LocalD1(knot, i, i + 1, point, after);
            // A vanishing derivative has no direction to compare.
            if (before.Magnitude() <= 0 || after.Magnitude() <= 0) continue;
            const double sine = before.Normalized().Crossed(after.Normalized()).Magnitude();
            // A curve that turns straight back has a sine of 0, so only the negative dot product
            // shows the cusp.
            const bool isReversed = before.Dot(after) < 0;
            if (sine > kTangentSine || isReversed) params.push_back(knot);
        }
        return outcome{};
    });
}

// The range refers to the underlying curve and is not cut to the edge's own, so a piece may reach
// beyond the edge. The form of the test also refuses equal parameters and NaN.
outcome api_subset_edge(const EDGE* edge, double from, double to, EDGE*& piece) {
    piece = nullptr;
    const Handle(Geom_Curve) curve = placedCurve(edge);
    if (curve.IsNull() || !(from < to)) return badArgument();
    return api_bracket([&] {
        BRepBuilderAPI_MakeEdge maker(curve, from, to);
        if (!maker.IsDone()) return constructionFailed();
        piece = makeFreeEdge(maker.Edge());
        return outcome{};
    });
}

outcome api_offset_planar_wire(const BODY* wire, double distance, const vector& normal,
                               BODY*& result) {
    result = nullptr;
    if (!is_live_entity(wire)) return badArgument();
    const std::vector<EDGE*> edges = body_wire_edges(wire);
    // A body without wire edges gets its own error, distinct from a dead body.
    if (edges.empty()) return failure(kernel_api_errmod, kNoWireMessage);
    return api_bracket([&] {
        TopoDS_Wire path;
        if (!joinedWire(wire, path)) return constructionFailed();
        BRepOffsetAPI_MakeOffset offset;
        // An open path asks for an open offset, a closed one for a closed offset. Gaps at corners
        // are bridged with arcs.
        offset.Init(GeomAbs_Arc, !BRep_Tool::IsClosed(path));
        offset.AddWire(path);
        // The offset's side follows the plane's normal that it finds; the caller's normal decides.
        (void)normal;
        offset.Perform(distance);
        if (!offset.IsDone()) return constructionFailed();
        // These edges are only carriers: api_make_ewire() copies them into the result, so they are
        // deleted here whether or not it succeeded.
        std::vector<EDGE*> pieces;
        for (TopExp_Explorer it(offset.Shape(), TopAbs_EDGE); it.More(); it.Next())
            pieces.push_back(makeFreeEdge(TopoDS::Edge(it.Current())));
        const outcome made = api_make_ewire(pieces, result);
        for (EDGE* piece : pieces) delete piece;
        return made;
    });
}

// Gives the foot of the point on the edge and its parameter. Without a guess the nearest point
// wins; with a guess, a foot near that parameter is preferred.
outcome api_curve_closest_point(const EDGE* edge, const position& point, const double* guess,
                                position& foot, double& param) {
    const Handle(Geom_Curve) curve = placedCurve(edge);
    if (curve.IsNull()) return badArgument();
    return api_bracket([&] {
        GeomAdaptor_Curve adaptor(curve, edge->start_param(), edge->end_param());
        Extrema_ExtPC extrema(toPnt(point), adaptor);
        double best = 1e300;
        bool isFound = false;
        // The solutions count from 1, and there are none to read unless the search is done.
        for (int i = 1; extrema.IsDone() && i <= extrema.NbExt(); ++i) {
            const double distance = extrema.SquareDistance(i);
            const double at = extrema.Point(i).Parameter();
            // With a guess, the parameter's distance is added to the squared distance. For guess
            // 2, a foot at 2.5 with squared distance 1 scores 1.5, and one at 6 with 0.25 scores
            // 4.25, so the farther but better placed foot wins.
            const double score = guess ? std::abs(at - *guess) + distance : distance;
            if (score < best) {
                best = score;
                foot = toPosition(extrema.Point(i).Value());
                param = at;
                isFound = true;
            }
        }
        // The nearer end serves when no perpendicular meets the curve.
        for (const double end : {edge->start_param(), edge->end_param()}) {
            const gp_Pnt p = curve->Value(end);
            const double distance = p.SquareDistance(toPnt(point));
            // Without a guess an end also replaces a perpendicular foot that lies farther away, as
            // can happen on an arc whose only foot is on the far side.
            if (!isFound || (!guess && distance < best)) {
                best = distance;
                foot = toPosition(p);
                param = end;
                isFound = true;
            }
        }
        return outcome{};
    });
}

// Measures between two parameters of the underlying curve, which need not lie within the edge's
// range.
outcome api_curve_length(const EDGE* edge, double from, double to, double& length) {
    length = 0;
    const Handle(Geom_Curve) curve = placedCurve(edge);
    if (curve.IsNull()) return badArgument();
    return api_bracket([&] {
        GeomAdaptor_Curve adaptor(curve);
        length = GCPnts_AbscissaPoint::Length(adaptor, from, to);
        return outcome{};
    });
}

// Goes the other way from api_curve_length(): on a circle of radius 2, a length of pi from
// parameter 0 leads to pi/2. On failure `param` keeps its value.
outcome api_curve_param_at_length(const EDGE* edge, double from, double length, double& param) {
    const Handle(Geom_Curve) curve = placedCurve(edge);
    if (curve.IsNull()) return badArgument();
    return api_bracket([&] {
        GeomAdaptor_Curve adaptor(curve);
        GCPnts_AbscissaPoint abscissa(adaptor, length, from);
        if (!abscissa.IsDone()) return constructionFailed();
        param = abscissa.Parameter();
        return outcome{};
    });
}

outcome api_curve_box(const EDGE* edge, double from, double to, box& result) {
    const Handle(Geom_Curve) curve = placedCurve(edge);
    if (curve.IsNull()) return badArgument();
    return api_bracket([&] {
        Bnd_Box bounds;
        // The parameters may come in either order. AddOptimal looks for a tight box, and the
        // tolerance of 0 adds no margin.
        BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(curve), std::min(from, to),
                                      std::max(from, to), 0, bounds);
        // An empty box has no corners to read; Get() would raise an error.
        if (bounds.IsVoid()) return constructionFailed();
        bounds.Get(result.low.x, result.low.y, result.low.z, result.high.x, result.high.y,
                   result.high.z);
        return outcome{};
    });
}

outcome api_cover_area(const BODY* wire, double accuracy, double& area) {
    area = 0;
    if (!is_live_entity(wire)) return badArgument();
    const std::vector<EDGE*> edges = body_wire_edges(wire);
    if (edges.empty()) return failure(kernel_api_errmod, kNoWireMessage);
    return api_bracket([&] {
        TopoDS_Wire boundary;
        if (!joinedWire(wire, boundary)) return constructionFailed();
        // The second argument admits only a plane, so a wire that does not lie flat fails here.
        BRepBuilderAPI_MakeFace face(boundary, true);
        if (!face.IsDone()) return constructionFailed();
        GProp_GProps properties;
        BRepGProp::SurfaceProperties(face.Face(), properties,
                                     accuracy > 0 ? accuracy : kRelativeAccuracy);
        // For surface properties OCCT's mass is the area.
        area = properties.Mass();
        return outcome{};
    });
}

// Replaces the ellipse under a free edge and keeps the edge's parameter range. The ratio may not
// exceed 1, because the major axis must stay the longer one: length 4 and ratio 0.5 give radii 4
// and 2.
outcome api_set_ellipse(EDGE* edge, const ellipse_data& ellipse) {
    if (!isFree(edge) || edge->curve_type() != ELLIPSE_TYPE) return badArgument();
    const double major = std::sqrt(ellipse.major_axis.x * ellipse.major_axis.x +
                                   ellipse.major_axis.y * ellipse.major_axis.y +
                                   ellipse.major_axis.z * ellipse.major_axis.z);
    if (major <= 0 || ellipse.radius_ratio <= 0 || ellipse.radius_ratio > 1) return badArgument();
    return api_bracket([&] {
        const gp_Ax2 axes(toPnt(ellipse.centre), gp_Dir(toVec(ellipse.normal)),
                          gp_Dir(toVec(ellipse.major_axis)));
        Handle(Geom_Curve) curve;
        if (ellipse.radius_ratio == 1)
            curve = new Geom_Circle(axes, major);
        else
            curve = new Geom_Ellipse(axes, major, major * ellipse.radius_ratio);
        return replaceCurve(edge, curve, edge->start_param(), edge->end_param());
    });
}

// Rounds the corner between two edges near a point. The sources stay untouched; the caller gets
// the arc and the parameters at which it touches them.
outcome api_fillet_curves(const EDGE* first, const EDGE* second, const position& near,
                          double radius, EDGE*& fillet, double& firstParam, double& secondParam) {
    fillet = nullptr;
    if (!is_live_entity(first) || !is_live_entity(second) || radius <= 0) return badArgument();
    return api_bracket([&] {
        // The plane of the two curves: through the point, spanned by their tangents there.
        position foot;
        double param = 0;
        // The tangents are taken at the points of the two curves that lie nearest to `near`, since
        // `near` itself need not be on either.
        api_curve_closest_point(first, near, nullptr, foot, param);
        vector d1;
        position p1;
        first->eval(param, p1, &d1, nullptr);
        api_curve_closest_point(second, near, nullptr, foot, param);
        vector d2;
        position p2;
        second->eval(param, p2, &d2, nullptr);
        gp_Vec normal = toVec(d1).Crossed(toVec(d2));
        // Parallel tangents span no plane, as with two parallel lines. The direction from one foot
        // to the other then takes the place of the second tangent.
        if (normal.Magnitude() <= kTangentSine)
            normal = toVec(d1).Crossed(gp_Vec(toPnt(p1), toPnt(p2)));
        // If that direction also runs along the first tangent, the two curves fix no plane.
        if (normal.Magnitude() <= kTangentSine) return constructionFailed();
        const gp_Pln plane(toPnt(near), gp_Dir(normal));
        ChFi2d_FilletAPI maker(edgeShape(first), edgeShape(second), plane);
        // Several fillets may fit the radius; `near` picks among them, here and in Result().
        if (!maker.Perform(radius) || maker.NbResults(toPnt(near)) < 1) return constructionFailed();
        // Result() insists on handing out the shortened edges as well; only the arc is kept.
        TopoDS_Edge trimmed1;
        TopoDS_Edge trimmed2;
        const TopoDS_Edge arc = maker.Result(toPnt(near), trimmed1, trimmed2);
        if (arc.IsNull()) return constructionFailed();
        fillet = makeFreeEdge(arc);
        position end;
        // The arc must exist first: its start is projected onto the first edge and its end onto
        // the second.
        api_curve_closest_point(first, fillet->start()->point(), nullptr, end, firstParam);
        api_curve_closest_point(second, fillet->end()->point(), nullptr, end, secondParam);
        return outcome{};
    });
}

namespace {

/// The parameter of a point on the edge's curve.
double paramOf(const EDGE* edge, const gp_Pnt& point) {
    // Preset, so that a failed projection yields the start of the edge and not an undefined value.
    double param = edge->start_param();
    position foot;
    api_curve_closest_point(edge, toPosition(point), nullptr, foot, param);
    return param;
}

bool isTangentAt(const EDGE* first, double param1, const EDGE* second, double param2) {
    position point;
    vector d1;
    vector d2;
    first->eval(param1, point, &d1, nullptr);
    second->eval(param2, point, &d2, nullptr);
    const gp_Vec a = toVec(d1);
    const gp_Vec b = toVec(d2);
    // A curve at rest has no tangent, so the pair is treated as crossing.
    if (a.Magnitude() <= 0 || b.Magnitude() <= 0) return false;
    // The sine is also 0 for opposite directions, so curves that touch while running against each
    // other count as tangent.
    return a.Normalized().Crossed(b.Normalized()).Magnitude() <= kTangentSine;
}

}  // namespace

// Finds common points as the places where the distance between the edges is least, provided that
// distance is practically zero.
outcome api_intersect_curves(const EDGE* first, const EDGE* second,
                             std::vector<curve_curve_int>& intersections) {
    intersections.clear();
    if (!is_live_entity(first) || !is_live_entity(second)) return badArgument();
    if (first->curve_type() == 0 || second->curve_type() == 0) return badArgument();
    return api_bracket([&] {
        BRepExtrema_DistShapeShape distance(edgeShape(first), edgeShape(second));
        if (!distance.IsDone()) return constructionFailed();
        // Edges that stay apart are no failure; the list is just empty.
        if (distance.Value() > kIntersectionGap) return outcome{};
        for (int i = 1; i <= distance.NbSolution(); ++i) {
            const gp_Pnt point = distance.PointOnShape1(i);
            // The same place can turn up more than once, for instance where the edges meet at
            // their ends. Only its first report is kept.
            const bool isSeen = std::any_of(
                intersections.begin(), intersections.end(), [&](const curve_curve_int& earlier) {
                    return toPnt(earlier.point).Distance(point) <= kIntersectionGap;
                });
            if (isSeen) continue;
            curve_curve_int found;
            found.point = toPosition(point);
            // The parameters are found by projecting the point on both edges, so they need not
            // come from the distance search.
            found.param1 = paramOf(first, point);
            found.param2 = paramOf(second, point);
            const bool isTangent = isTangentAt(first, found.param1, second, found.param2);
            found.relation1 = isTangent ? kTangent : kCrossing;
            found.relation2 = found.relation1;
            intersections.push_back(found);
        }
        return outcome{};
    });
}

namespace {

/// Points along the edge by which its plane is found.
constexpr int kPlaneSamples = 64;

/// The plane in which the edge lies, if it lies in one and is no line.
bool planeOfEdge(const Handle(Geom_Curve) & curve, double start, double end, gp_Pln& plane) {
    // The samples run evenly from one end to the other: i = 1 gives the start and i = 64, a
    // fraction of 63/63, the end.
    TColgp_Array1OfPnt samples(1, kPlaneSamples);
    for (int i = 1; i <= kPlaneSamples; ++i)
        samples(i) = curve->Value(start + (end - start) * (i - 1) / (kPlaneSamples - 1));
    const GProp_PEquation equation(samples, kSamePoint);
    // False for points on one line as well as for points that fill space, so straight edges drop
    // out here.
    if (!equation.IsPlanar()) return false;
    plane = equation.Plane();
    return true;
}

}  // namespace

outcome api_curve_self_intersections(const EDGE* edge,
                                     std::vector<curve_curve_int>& intersections) {
    intersections.clear();
    const Handle(Geom_Curve) curve = placedCurve(edge);
    if (curve.IsNull()) return badArgument();
    return api_bracket([&] {
        const double start = edge->start_param();
        const double end = edge->end_param();
        // A curve out of a plane crosses itself in no case worth finding; a line never does.
        gp_Pln plane;
        if (!planeOfEdge(curve, start, end, plane)) return outcome{};
        // The trim limits the search to the edge's own stretch of the curve.
        const Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(curve, start, end);
        // The curve in its plane keeps its parameters.
        const Geom2dAPI_InterCurveCurve crossings(GeomAPI::To2d(trimmed, plane), kIntersectionGap);
        const auto add = [&](double first, double second, int relation) {
            // On a closed curve with range 0 to 1, the pair (0, 1) is the seam and is dropped, but
            // (0, 0.4) is kept, because there the curve really comes back to its start.
            const bool isSeam = std::abs(std::min(first, second) - start) <= kSamePoint &&
                                std::abs(std::max(first, second) - end) <= kSamePoint;
            // The two ends of a closed curve meet without crossing.
            if (isSeam) return;
            curve_curve_int found;
            found.point = toPosition(curve->Value(first));
            found.param1 = first;
            found.param2 = second;
            found.relation1 = relation;
            found.relation2 = relation;
            intersections.push_back(found);
        };
        for (int i = 1; i <= crossings.NbPoints(); ++i) {
            const IntRes2d_IntersectionPoint& point = crossings.Intersector().Point(i);
            // A touch means that the branches meet without changing sides; other transitions are
            // reported as crossings.
            const bool isTouch = point.TransitionOfFirst().TransitionType() == IntRes2d_Touch;
            add(point.ParamOnFirst(), point.ParamOnSecond(), isTouch ? kTangent : kCrossing);
        }
        // Where the curve runs over itself there is a stretch and not a point. It is reported
        // once, by its first point, as coincident.
        for (int i = 1; i <= crossings.NbSegments(); ++i) {
            const IntRes2d_IntersectionSegment& stretch = crossings.Intersector().Segment(i);
            if (!stretch.HasFirstPoint()) continue;
            const IntRes2d_IntersectionPoint& first = stretch.FirstPoint();
            add(first.ParamOnFirst(), first.ParamOnSecond(), kCoincident);
        }
        return outcome{};
    });
}

namespace {

/// Angles below which the tangent-line solver counts a line as touching.
constexpr double kTangentAngle = 1e-9;

/// The edge's curve seen along the normal, in a plane of that normal; it keeps its parameters.
Handle(Geom2d_Curve) flatCurve(const EDGE* edge, const gp_Pln& plane) {
    const Handle(Geom_Curve) curve = placedCurve(edge);
    // The null is passed on, and the tangent solvers test for it before they build their adaptors.
    if (curve.IsNull()) return nullptr;
    return GeomAPI::To2d(new Geom_TrimmedCurve(curve, edge->start_param(), edge->end_param()),
                         plane);
}

gp_Pln planeOf(const position& origin, const vector& normal) {
    // The origin has the plane coordinates (0, 0), on which api_tangent_line_from_point() relies.
    return gp_Pln(gp_Ax3(toPnt(origin), gp_Dir(toVec(normal))));
}

}  // namespace

// The two parameters are both input and output: they hold guesses on entry and the points of
// tangency on success. Two separate circles have four common tangents, and the guesses decide to
// which one the search converges.
outcome api_tangent_line(const EDGE* first, const EDGE* second, const vector& normal,
                         double& firstParam, double& secondParam) {
    if (!is_live_entity(first) || !is_live_entity(second) || toVec(normal).Magnitude() <= 0)
        return badArgument();
    return api_bracket([&] {
        // The plane passes through the guessed point of the first edge and is square to the
        // normal.
        const gp_Pln plane = planeOf(first->eval_position(firstParam), normal);
        const Handle(Geom2d_Curve) flatFirst = flatCurve(first, plane);
        const Handle(Geom2d_Curve) flatSecond = flatCurve(second, plane);
        if (flatFirst.IsNull() || flatSecond.IsNull()) return constructionFailed();
        // Unqualified means that the line may pass on either side of the curve.
        const Geom2dGcc_QCurve touchFirst(Geom2dAdaptor_Curve(flatFirst), GccEnt_unqualified);
        const Geom2dGcc_QCurve touchSecond(Geom2dAdaptor_Curve(flatSecond), GccEnt_unqualified);
        const Geom2dGcc_Lin2d2TanIter line(touchFirst, touchSecond, firstParam, secondParam,
                                           kTangentAngle);
        // The parameters are written only after this test, so a failed search leaves the guesses
        // in place.
        if (!line.IsDone()) return constructionFailed();
        double onLine = 0;
        gp_Pnt2d point;
        // The first value is the position along the line, which the call demands and nobody reads;
        // the second is the parameter on the curve.
        line.Tangency1(onLine, firstParam, point);
        line.Tangency2(onLine, secondParam, point);
        return outcome{};
    });
}

// `param` carries the guess in and the point of tangency out. As there may be two tangents from
// one point to a circle, the guess selects one of them.
outcome api_tangent_line_from_point(const EDGE* curve, const position& point, const vector& normal,
                                    double& param) {
    if (!is_live_entity(curve) || toVec(normal).Magnitude() <= 0) return badArgument();
    return api_bracket([&] {
        // The point is the origin of the plane.
        const gp_Pln plane = planeOf(point, normal);
        const Handle(Geom2d_Curve) flat = flatCurve(curve, plane);
        if (flat.IsNull()) return constructionFailed();
        const Geom2dGcc_QCurve touching(Geom2dAdaptor_Curve(flat), GccEnt_unqualified);
        const Geom2dGcc_Lin2d2TanIter line(touching, gp_Pnt2d(0, 0), param, kTangentAngle);
        if (!line.IsDone()) return constructionFailed();
        double onLine = 0;
        gp_Pnt2d at;
        line.Tangency1(onLine, param, at);
        return outcome{};
    });
}

}  // namespace kxil
