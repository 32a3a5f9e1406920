// The records of points on curves, lines, arcs, splines, composite and offset curves, and
// curve-curve intersections. What a 2D type and its 3D twin file alike is written once.

#include <vector>

#include "geometry/curves/circular_arc.h"
#include "geometry/curves/composite_curve.h"
#include "geometry/curves/curve_intersection.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/curves/ray.h"
#include "geometry/filing/records.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/point_entity.h"
#include "geometry/splines/cubic_spline.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"

using Records = KxGeFileIO::Records;

namespace {

template <class Space>
using Points = KxGeArray<typename Space::Point>;
template <class Space>
using Vectors = KxGeArray<typename Space::Vector>;

// Accepts curves of both dimensions, so the 2D and 3D readers can share it. They call it before
// casting an entity from the filer down to a curve, because static_cast would take an entity of
// another kind without complaint.
template <class Entity>
bool isCurve(const Entity& entity) {
    return entity.isKindOf(KxGe::kCurve2d) || entity.isKindOf(KxGe::kCurve3d);
}

KxGePoint2d pointOf(const KxGePosition2d& position) {
    return position.point2d();
}

KxGePoint3d pointOf(const KxGePosition3d& position) {
    return position.point3d();
}

// The body does not use Space. It is there because KXGE_TWIN_FIELDS calls each writer and reader
// with the space as its first template argument.
template <class Space, class Position>
Ozra::ErrorStatus writePosition(Records::Writer writer, const Position& position) {
    return writer.item(pointOf(position)).status();
}

template <class Space, class Position>
Ozra::ErrorStatus readPosition(Records::Reader reader, Position& position) {
    decltype(pointOf(position)) point;
    if (reader.item(point).ok()) position.set(point);
    return reader.status();
}

template <class Space, class PointOnCurve>
Ozra::ErrorStatus writePointOnCurve(Records::Writer writer, const PointOnCurve& point) {
    // The parameter goes first because the reader takes it first. For a point with no curve it is
    // already written when eNullEntityPointer is returned.
    writer.item(point.parameter());
    if (writer.status() != Ozra::eOk) return writer.status();
    if (!point.curve()) return Ozra::eNullEntityPointer;
    return writer.entity(*point.curve()).status();
}

template <class Space>
Ozra::ErrorStatus readPointOnCurve(Records::Reader reader, typename Space::PointOnCurve& point) {
    double parameter = 0;
    if (!reader.item(parameter).ok()) return reader.status();
    // The parameter is set before the curve is read, so if the curve fails, the point has the new
    // parameter and its old curve.
    point.setParameter(parameter);

    std::unique_ptr<typename Space::Entity> curve;
    if (!reader.entity(curve).ok()) return reader.status();
    if (!isCurve(*curve)) return Ozra::eFilerError;
    // The cast holds because of the isCurve test above. The curve must be set before it is handed
    // over, as the move leaves the unique_ptr empty. On the error returns above, the unique_ptr
    // frees the entity instead.
    point.setCurve(static_cast<const typename Space::Curve&>(*curve));
    Records::handOverToLinks(std::move(curve));
    return Ozra::eOk;
}

/// A line or a ray: a point on it, and the step that one unit of parameter makes.
template <class Space, class Linear>
Ozra::ErrorStatus writeLine(Records::Writer writer, const Linear& line) {
    // With pointOnLine() at (1, 0) and evalPoint(1.0) at (4, 0), the vector filed is (3, 0) and
    // not the unit direction (1, 0), so the scale of the parameter is kept.
    return writer.item(line.pointOnLine()).item(line.evalPoint(1.0) - line.pointOnLine()).status();
}

// Files the same two kinds of item in the same order as writeLine, so readLinear serves lines,
// rays and segments alike. A segment from (1, 2) to (4, 6) files (1, 2) and (3, 4).
template <class Space, class Linear>
Ozra::ErrorStatus writeSegment(Records::Writer writer, const Linear& segment) {
    return writer.item(segment.startPoint())
        .item(segment.endPoint() - segment.startPoint())
        .status();
}

template <class Space, class Linear>
Ozra::ErrorStatus readLinear(Records::Reader reader, Linear& line) {
    typename Space::Point point;
    typename Space::Vector vector;
    // Set only when both items were read; after an error the entity is as it was.
    if (reader.item(point).item(vector).ok()) line.set(point, vector);
    return reader.status();
}

template <class Space, class Arc>
Ozra::ErrorStatus writeEllipArc(Records::Writer writer, const Arc& arc) {
    return writer.item(arc.center())
        .item(arc.majorAxis())
        .item(arc.minorAxis())
        .item(arc.majorRadius())
        .item(arc.minorRadius())
        .item(arc.startAng())
        .item(arc.endAng())
        .status();
}

template <class Space, class Arc>
Ozra::ErrorStatus readEllipArc(Records::Reader reader, Arc& arc) {
    typename Space::Point center;
    typename Space::Vector majorAxis;
    typename Space::Vector minorAxis;
    double majorRadius = 0;
    double minorRadius = 0;
    double startAngle = 0;
    double endAngle = 0;
    // The single reads are not tested one by one. The check of ok() after the last of them covers
    // both chains, and on failure the arc is left alone.
    reader.item(center).item(majorAxis).item(minorAxis).item(majorRadius).item(minorRadius);
    reader.item(startAngle).item(endAngle);
    if (reader.ok()) {
        arc.set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
    }
    return reader.status();
}

template <class Curve>
bool isPeriodic(const Curve& curve) {
    double period = 0;
    return curve.isPeriodic(period);
}

/// The parameters of the fit points, which the spline's constructor takes as its knots: the
/// distinct knots of an interpolating cubic, one at each fit point.
template <class Spline>
KxGeKnotVector fitParameters(const Spline& spline) {
    // A clamped cubic through three points may have the knots 0, 0, 0, 0, 1, 2, 2, 2, 2; the
    // distinct ones, 0, 1, 2, are one per fit point.
    KxGeDoubleArray distinct;
    spline.knots().getDistinctKnots(distinct);
    // If the numbers differ, the knots cannot be matched to the fit points one to one, and the
    // spline's own knots are used unchanged.
    if (distinct.length() != spline.numFitPoints()) return spline.knots();
    return KxGeKnotVector(distinct, spline.knots().tolerance());
}

/// The first derivative that the curve has at a fit point, so that the spline that the record
/// makes is this one: the one given there may be only a direction, or none.
template <class Space>
typename Space::Vector derivativeAt(const typename Space::CubicSplineCurve& spline,
                                    const KxGeKnotVector& params, int index) {
    const typename Space::Vector given = spline.firstDerivAt(index);
    // Guards params[index]: there may be fewer parameters than fit points, since fitParameters can
    // return the spline's own knots.
    if (index >= params.length()) return given;
    KxGeArray<typename Space::Vector> derivatives;
    spline.evalPoint(params[index], 1, derivatives);
    return derivatives.isEmpty() ? given : derivatives[0];
}

// The spline's constructor takes the parameters of the fit points and a derivative at each, so
// those are what the record holds: the knots of the curve and the derivatives given when it was
// fitted would make another curve.
template <class Space>
Ozra::ErrorStatus writeCubicSpline(Records::Writer writer,
                                   const typename Space::CubicSplineCurve& spline) {
    const int count = spline.numFitPoints();
    // Needed before the derivatives, which are evaluated at these parameters. Entry i of the
    // points and of the derivatives belongs to fit point i.
    const KxGeKnotVector params = fitParameters(spline);
    const auto points = Records::filedArray<typename Space::Point>(
        count, [&](int i) { return spline.fitPointAt(i); });
    const auto derivs = Records::filedArray<typename Space::Vector>(
        count, [&](int i) { return derivativeAt<Space>(spline, params, i); });
    return writer.flag(isPeriodic(spline)).record(params).record(points).record(derivs).status();
}

template <class Space>
Ozra::ErrorStatus readCubicSpline(Records::Reader reader,
                                  typename Space::CubicSplineCurve& spline) {
    int periodic = 0;
    KxGeKnotVector knots;
    Points<Space> points;
    Vectors<Space> derivs;
    reader.flag(periodic).record(knots).record(points).record(derivs);
    if (reader.ok()) spline = typename Space::CubicSplineCurve(knots, points, derivs, periodic);
    return reader.status();
}

template <class Space>
Ozra::ErrorStatus writeNurbCurve(Records::Writer writer, const typename Space::NurbCurve& curve) {
    // A non-rational curve files an empty weight array. The reader has no other sign of the
    // difference: it picks the constructor by whether the weights are empty.
    const int weightCount = curve.isRational() ? curve.numWeights() : 0;
    const auto weights =
        Records::filedArray<double>(weightCount, [&](int i) { return curve.weightAt(i); });
    // controlPointAt counts by public index, which for a periodic curve is not the stored order;
    // readNurbCurve converts the list with inStoredOrder.
    const auto points = Records::filedArray<typename Space::Point>(
        curve.numControlPoints(), [&](int i) { return curve.controlPointAt(i); });
    return writer.flag(curve.evalMode())
        .flag(isPeriodic(curve))
        .count(curve.degree())
        .record(curve.knots())
        .record(weights)
        .record(points)
        .status();
}

/// The points or weights of a periodic curve, which its record lists by public index, in the
/// order in which the curve stores them and its constructor takes them. Public index i is stored
/// index (i - 1) modulo (n - 1), and the last stored entry repeats the first.
template <class T>
KxGeArray<T> inStoredOrder(const KxGeArray<T>& byPublicIndex) {
    const int count = byPublicIndex.length();
    // With a single entry the loop below would append nothing, and there would be no stored[0] to
    // repeat.
    if (count < 2) return byPublicIndex;
    KxGeArray<T> stored(count);
    // For four entries the public list A, B, C, A becomes B, C, A, B. The loop starts at 1 because
    // public indices 0 and 3 share stored index 2, so entry 0 would only be a duplicate.
    for (int i = 1; i < count; ++i) stored.append(byPublicIndex[i]);
    stored.append(stored[0]);
    return stored;
}

template <class Space>
Ozra::ErrorStatus readNurbCurve(Records::Reader reader, typename Space::NurbCurve& curve) {
    using NurbCurve = typename Space::NurbCurve;
    int evalMode = 0;
    int periodic = 0;
    int32_t degree = 0;
    KxGeKnotVector knots;
    KxGeDoubleArray weights;
    Points<Space> points;
    reader.flag(evalMode).flag(periodic).count(degree).record(knots).record(weights).record(points);
    if (!reader.ok()) return reader.status();
    // Only the short format of a periodic curve, with a knot for each point, is stored as given.
    if (periodic && knots.length() == points.length()) {
        // Five knots with five points, for example, are reordered, while eight knots with five
        // points leave both lists as they were read.
        points = inStoredOrder(points);
        // Weights must move with their points, or each would act on the wrong one. The empty array
        // of a non-rational curve stays empty and still selects the constructor without weights.
        if (weights.length() == points.length()) weights = inStoredOrder(weights);
    }
    if (weights.isEmpty()) {
        curve = NurbCurve(degree, knots, points, periodic);
    } else {
        curve = NurbCurve(degree, knots, points, weights, periodic);
    }
    // Must follow the assignment, which replaces the whole curve and with it a mode set earlier.
    curve.setEvalMode(evalMode);
    return Ozra::eOk;
}

template <class Space>
Ozra::ErrorStatus writePolyline(Records::Writer writer, const typename Space::Polyline& polyline) {
    // Only the points are filed, not the knots, so the polyline read back has the parameters that
    // its constructor gives to those points.
    const auto points = Records::filedArray<typename Space::Point>(
        polyline.numFitPoints(), [&](int i) { return polyline.fitPointAt(i); });
    return writer.record(points).status();
}

template <class Space>
Ozra::ErrorStatus readPolyline(Records::Reader reader, typename Space::Polyline& polyline) {
    Points<Space> points;
    if (reader.record(points).ok()) polyline = typename Space::Polyline(points);
    return reader.status();
}

template <class Space, class Composite>
Ozra::ErrorStatus writeComposite(Records::Writer writer, const Composite& composite) {
    KxGeVoidPointerArray curves;
    composite.getCurveList(curves);
    // The count comes first because the reader needs it to know how many curves follow.
    writer.count(curves.length());
    // The list holds void pointers, so the cast must name Curve, the type under which
    // readComposite puts curves into such a list. Results of the single writes are not tested
    // here; the status returned at the end stands for them.
    for (void* curve : curves) writer.entity(*static_cast<const typename Space::Curve*>(curve));
    return writer.status();
}

template <class Space, class Composite>
Ozra::ErrorStatus readComposite(Records::Reader reader, Composite& composite) {
    int32_t count = 0;
    if (!reader.count(count).ok()) return reader.status();
    // A composite is made of one curve at least.
    if (count < 1) return Ozra::eFilerError;

    // Owns the curves until all have been read: if the third of five fails, the first two are
    // freed on return.
    std::vector<std::unique_ptr<typename Space::Entity>> curves;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<typename Space::Entity> curve;
        if (!reader.entity(curve).ok()) return reader.status();
        if (!isCurve(*curve)) return Ozra::eFilerError;
        curves.push_back(std::move(curve));
    }
    KxGeVoidPointerArray list(static_cast<int>(curves.size()));
    // Cast to Curve before it turns into a void pointer, which carries no type: whoever takes it
    // from the list has to cast it back to exactly Curve, as writeComposite does.
    for (const auto& curve : curves) list.append(static_cast<typename Space::Curve*>(curve.get()));
    composite.setCurveList(list);
    for (auto& curve : curves) Records::handOverToLinks(std::move(curve));
    return Ozra::eOk;
}

/// Takes the base curve that an offset curve or an intersection refers to from then on.
template <class Space>
const typename Space::Curve* asCurve(const std::unique_ptr<typename Space::Entity>& entity) {
    // The result is borrowed: the unique_ptr stays the owner, and must not be empty when it is
    // passed in. Null means that the entity is of another kind, which the callers report as
    // eFilerError.
    if (!isCurve(*entity)) return nullptr;
    return static_cast<const typename Space::Curve*>(entity.get());
}

// The reader is passed by reference here, unlike in the readers above, since the caller goes on
// reading where this function stops.
template <class Space, class Offset>
Ozra::ErrorStatus readOffsetBase(Records::Reader& reader, Offset& offset) {
    std::unique_ptr<typename Space::Entity> base;
    if (!reader.entity(base).ok()) return reader.status();
    const typename Space::Curve* curve = asCurve<Space>(base);
    if (!curve) return Ozra::eFilerError;
    offset.setCurve(*curve);
    Records::handOverToLinks(std::move(base));
    return Ozra::eOk;
}

template <class Offset, class Matrix>
Ozra::ErrorStatus readOffsetRest(Records::Reader& reader, Offset& offset) {
    double distance = 0;
    // Each field is applied as soon as it is read, so after an error the offset keeps the fields
    // that came before it.
    if (!reader.item(distance).ok()) return reader.status();
    offset.setOffsetDistance(distance);

    Matrix transformation;
    if (!reader.record(transformation).ok()) return reader.status();
    // By now the offset has its base curve, its distance and, in 3D, its normal, so the
    // transformation acts on a curve with all of these in place. The identity is skipped because
    // it would change nothing.
    if (transformation != Matrix::kIdentity) offset.transformBy(transformation);

    int paramDirection = 0;
    if (!reader.flag(paramDirection).ok()) return reader.status();
    // reverseParam turns the present direction round rather than setting a given one, so it is
    // called only for a filed 0, and once.
    if (!paramDirection) offset.reverseParam();
    return Ozra::eOk;
}

template <class Space, class Intersection>
Ozra::ErrorStatus writeIntersectionCurves(Records::Writer& writer,
                                          const Intersection& intersection) {
    // Tested before the first write, so an intersection that lacks a curve adds nothing to the
    // filer.
    if (!intersection.curve1() || !intersection.curve2()) return Ozra::eNullEntityPointer;
    KxGeInterval range1;
    KxGeInterval range2;
    intersection.getIntRanges(range1, range2);
    return writer.entity(*intersection.curve1())
        .entity(*intersection.curve2())
        .record(range1)
        .record(range2)
        .status();
}

// Holds the part of an intersection's record that is the same in 2D and 3D. The order of use is
// readCurves, then first and second as arguments of set(), then handOver. If reading stops early,
// the unique_ptrs free the curves.
template <class Space>
struct IntersectionRead {
    std::unique_ptr<typename Space::Entity> curve1;
    std::unique_ptr<typename Space::Entity> curve2;
    KxGeInterval range1{KxGeInterval::kDefaultTolerance};
    KxGeInterval range2{KxGeInterval::kDefaultTolerance};

    Ozra::ErrorStatus readCurves(Records::Reader& reader) {
        reader.entity(curve1).entity(curve2).record(range1).record(range2);
        if (!reader.ok()) return reader.status();
        if (!asCurve<Space>(curve1) || !asCurve<Space>(curve2)) return Ozra::eFilerError;
        return Ozra::eOk;
    }
    // Valid only between a successful readCurves and handOver; at other times asCurve could be
    // given an empty pointer, or return null to be dereferenced here.
    const typename Space::Curve& first() const { return *asCurve<Space>(curve1); }
    const typename Space::Curve& second() const { return *asCurve<Space>(curve2); }
    void handOver() {
        Records::handOverToLinks(std::move(curve1));
        Records::handOverToLinks(std::move(curve2));
    }
};

}  // namespace

// The types whose record one writer and one reader make in either dimension.
#define KXGE_TWIN_FIELDS(Type, Space, write, read)                               \
    Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const Type& value, \
                                            const KxGeLibVersion& version) {     \
        return write<Space>(Records::Writer(filer, version), value);             \
    }                                                                            \
    Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, Type& value,        \
                                           const KxGeLibVersion& version) {      \
        return read<Space>(Records::Reader(filer, version), value);              \
    }

// Each line defines one outFields and one inFields, and so ends without a semicolon. The space is
// the only template argument given; a second parameter, where there is one, is deduced from the
// value. The space must match the dimension of the type, since it decides which points, vectors
// and curves are filed.
KXGE_TWIN_FIELDS(KxGePosition2d, KxGeSpace2d, writePosition, readPosition)
KXGE_TWIN_FIELDS(KxGePosition3d, KxGeSpace3d, writePosition, readPosition)
KXGE_TWIN_FIELDS(KxGePointOnCurve2d, KxGeSpace2d, writePointOnCurve, readPointOnCurve)
KXGE_TWIN_FIELDS(KxGePointOnCurve3d, KxGeSpace3d, writePointOnCurve, readPointOnCurve)
KXGE_TWIN_FIELDS(KxGeLine2d, KxGeSpace2d, writeLine, readLinear)
KXGE_TWIN_FIELDS(KxGeRay2d, KxGeSpace2d, writeLine, readLinear)
KXGE_TWIN_FIELDS(KxGeLineSeg2d, KxGeSpace2d, writeSegment, readLinear)
KXGE_TWIN_FIELDS(KxGeLine3d, KxGeSpace3d, writeLine, readLinear)
KXGE_TWIN_FIELDS(KxGeRay3d, KxGeSpace3d, writeLine, readLinear)
KXGE_TWIN_FIELDS(KxGeLineSeg3d, KxGeSpace3d, writeSegment, readLinear)
KXGE_TWIN_FIELDS(KxGeEllipArc2d, KxGeSpace2d, writeEllipArc, readEllipArc)
KXGE_TWIN_FIELDS(KxGeEllipArc3d, KxGeSpace3d, writeEllipArc, readEllipArc)
KXGE_TWIN_FIELDS(KxGeCubicSplineCurve2d, KxGeSpace2d, writeCubicSpline, readCubicSpline)
KXGE_TWIN_FIELDS(KxGeCubicSplineCurve3d, KxGeSpace3d, writeCubicSpline, readCubicSpline)
KXGE_TWIN_FIELDS(KxGeNurbCurve2d, KxGeSpace2d, writeNurbCurve, readNurbCurve)
KXGE_TWIN_FIELDS(KxGeNurbCurve3d, KxGeSpace3d, writeNurbCurve, readNurbCurve)
KXGE_TWIN_FIELDS(KxGePolyline2d, KxGeSpace2d, writePolyline, readPolyline)
KXGE_TWIN_FIELDS(KxGePolyline3d, KxGeSpace3d, writePolyline, readPolyline)
KXGE_TWIN_FIELDS(KxGeCompositeCurve2d, KxGeSpace2d, writeComposite, readComposite)
KXGE_TWIN_FIELDS(KxGeCompositeCurve3d, KxGeSpace3d, writeComposite, readComposite)

#undef KXGE_TWIN_FIELDS

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeCircArc2d& value,
                                        const KxGeLibVersion& version) {
    // The sense of rotation is a flag of its own in 2D, where the arc files no normal; the 3D
    // record has the normal instead.
    return Records::Writer(filer, version)
        .item(value.center())
        .item(value.refVec())
        .item(value.radius())
        .item(value.startAng())
        .item(value.endAng())
        .flag(value.isClockWise())
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeCircArc2d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    KxGePoint2d center;
    KxGeVector2d refVec;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    int isClockWise = 0;
    reader.item(center).item(refVec).item(radius).item(startAngle).item(endAngle).flag(isClockWise);
    // The order of the record is not that of set(): refVec is the second item read but the fifth
    // argument here.
    if (reader.ok()) value.set(center, radius, startAngle, endAngle, refVec, isClockWise);
    return reader.status();
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeCircArc3d& value,
                                        const KxGeLibVersion& version) {
    return Records::Writer(filer, version)
        .item(value.center())
        .item(value.normal())
        .item(value.refVec())
        .item(value.radius())
        .item(value.startAng())
        .item(value.endAng())
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeCircArc3d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    KxGePoint3d center;
    KxGeVector3d normal;
    KxGeVector3d refVec;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    reader.item(center).item(normal).item(refVec).item(radius).item(startAngle).item(endAngle);
    // normal and refVec have the same type, so a swap would compile unnoticed; the record and
    // set() both take the normal first.
    if (reader.ok()) value.set(center, normal, refVec, radius, startAngle, endAngle);
    return reader.status();
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeAugPolyline3d& value,
                                        const KxGeLibVersion& version) {
    // The same count serves both arrays, so each fit point has one vector, at the same index.
    // Unlike those of a cubic spline, the knots are filed as they are.
    const int count = value.numFitPoints();
    const auto points =
        Records::filedArray<KxGePoint3d>(count, [&](int i) { return value.fitPointAt(i); });
    const auto vectors =
        Records::filedArray<KxGeVector3d>(count, [&](int i) { return value.getVector(i); });
    return Records::Writer(filer, version)
        .record(value.knots())
        .record(points)
        .record(vectors)
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeAugPolyline3d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    KxGeKnotVector knots;
    KxGePoint3dArray points;
    KxGeVector3dArray vectors;
    if (reader.record(knots).record(points).record(vectors).ok()) {
        value = KxGeAugPolyline3d(knots, points, vectors);
    }
    return reader.status();
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeOffsetCurve2d& value,
                                        const KxGeLibVersion& version) {
    if (!value.curve()) return Ozra::eNullEntityPointer;
    return Records::Writer(filer, version)
        .entity(*value.curve())
        .item(value.offsetDistance())
        .record(value.transformation())
        .flag(value.paramDirection())
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeOffsetCurve2d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    // The base curve and the remaining fields have separate helpers because the 3D record has a
    // normal between them; in 2D one follows directly on the other.
    const Ozra::ErrorStatus status = readOffsetBase<KxGeSpace2d>(reader, value);
    if (status != Ozra::eOk) return status;
    return readOffsetRest<KxGeOffsetCurve2d, KxGeMatrix2d>(reader, value);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeOffsetCurve3d& value,
                                        const KxGeLibVersion& version) {
    if (!value.curve()) return Ozra::eNullEntityPointer;
    return Records::Writer(filer, version)
        .entity(*value.curve())
        .item(value.normal())
        .item(value.offsetDistance())
        .record(value.transformation())
        .flag(value.paramDirection())
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeOffsetCurve3d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    Ozra::ErrorStatus status = readOffsetBase<KxGeSpace3d>(reader, value);
    if (status != Ozra::eOk) return status;
    KxGeVector3d normal;
    if (!reader.item(normal).ok()) return reader.status();
    // Set before readOffsetRest, so that the transformation applied there finds the normal in
    // place.
    value.setNormal(normal);
    return readOffsetRest<KxGeOffsetCurve3d, KxGeMatrix3d>(reader, value);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeCurveCurveInt2d& value,
                                        const KxGeLibVersion& version) {
    Records::Writer writer(filer, version);
    const Ozra::ErrorStatus status = writeIntersectionCurves<KxGeSpace2d>(writer, value);
    if (status != Ozra::eOk) return status;
    return writer.record(value.tolerance()).status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeCurveCurveInt2d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    IntersectionRead<KxGeSpace2d> read;
    const Ozra::ErrorStatus status = read.readCurves(reader);
    if (status != Ozra::eOk) return status;
    KxGeTol tolerance;
    if (!reader.record(tolerance).ok()) return reader.status();
    // first() and second() refer to curves that read still owns, so set() has to come before
    // handOver(), which empties it.
    value.set(read.first(), read.second(), read.range1, read.range2, tolerance);
    read.handOver();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeCurveCurveInt3d& value,
                                        const KxGeLibVersion& version) {
    Records::Writer writer(filer, version);
    const Ozra::ErrorStatus status = writeIntersectionCurves<KxGeSpace3d>(writer, value);
    if (status != Ozra::eOk) return status;
    // The plane normal is filed only in 3D. It stands between the ranges and the tolerance, so the
    // tolerance cannot be part of the shared helper.
    return writer.item(value.planeNormal()).record(value.tolerance()).status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeCurveCurveInt3d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    IntersectionRead<KxGeSpace3d> read;
    const Ozra::ErrorStatus status = read.readCurves(reader);
    if (status != Ozra::eOk) return status;
    KxGeVector3d planeNormal;
    KxGeTol tolerance;
    // Nothing has been set in value so far, so a failure here leaves it as it was, and both curves
    // are freed on return.
    if (!reader.item(planeNormal).record(tolerance).ok()) return reader.status();
    value.set(read.first(), read.second(), read.range1, read.range2, planeNormal, tolerance);
    read.handOver();
    return Ozra::eOk;
}
