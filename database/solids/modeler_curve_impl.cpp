/*
 * Answers questions about one curve (its parameters, points, lengths, plane and area) and draws it
 * by sampling. The work is done by modeler functions, which take the body and the usesModeler()
 * flag. Methods that return a status refuse a null shape first, because helpers such as
 * startParam() go through curve(), which would fill the shape with a default curve. Drawing here
 * is for native curves only; null shapes and those of the modeler are left to the base class.
 */
#include "database/solids/modeler_curve_impl.h"

#include <algorithm>
#include <cmath>

#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/legacy_state.h"
#include "database/entities/entity_drawing.h"
#include "database/include/spline.h"
#include "database/include/viewport_draw.h"
#include "database/include/world_draw.h"
#include "database/solids/kernel/ellipses.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/kernel/queries.h"
#include "database/solids/kernel/splines.h"
#include "database/solids/statuses.h"
#include "geometry/foundation/plane.h"

namespace {

// The farthest that a point may lie from the curve and still count as on it.
constexpr double kOnCurveDistance = 1e-6;
// The finest sampling, as a share of the curve's size.
constexpr double kWorldSampling = 1e-5;
// Ten times finer than the world share: for a spline of size 100 the tolerance may go down to
// 0.0001 instead of 0.001.
constexpr double kViewportSampling = 1e-6;
// Scales down the size of an ellipse before the share is applied, so that its tolerance may become
// a thousand times finer.
constexpr double kEllipseRefinement = 1e-3;

}  // namespace

// Opens an elliptical arc to a full turn for as long as the object lives; other curves are left
// alone. An arc from 1 to 2 becomes 1 to about 7.28, or backwards about -4.28 to 2, so that there
// is room on the side towards which the caller measures.
KxDbImpModelerCurve::Extension::Extension(const KxDbImpModelerCurve& curve, bool isWanted,
                                          bool backwards)
    : m_curve(curve),
      m_start(curve.startParam()),
      m_end(curve.endParam()),
      m_isExtended(isWanted && modelerIsEllipse(curve.body(), curve.usesModeler())) {
    if (!m_isExtended) return;
    const double start = backwards ? m_end - KxGe::kTwoPi : m_start;
    modelerSetEllipseParam(curve.curve(), start, start + KxGe::kTwoPi, curve.usesModeler());
}

// Puts the old ends back on each way out of the caller's scope. The curve must outlive this
// object.
KxDbImpModelerCurve::Extension::~Extension() {
    if (m_isExtended)
        modelerSetEllipseParam(m_curve.curve(), m_start, m_end, m_curve.usesModeler());
}

// Changes a null shape even though it is const: a default curve is made and kept. Test isNull()
// first where a null shape must stay null.
void*& KxDbImpModelerCurve::curve() const {
    if (isNull()) m_shape.body = newDefaultCurve();
    return m_shape.body;
}

// A straight curve counts as planar too.
bool KxDbImpModelerCurve::isPlanar() const {
    KxGePoint3d origin;
    KxGeVector3d normal;
    return planeData(origin, normal) != KxDb::kNonPlanar;
}

double KxDbImpModelerCurve::startParam() const {
    double start = 0;
    double end = 0;
    modelerGetCurveParams(curve(), start, end, usesModeler());
    return start;
}

double KxDbImpModelerCurve::endParam() const {
    double start = 0;
    double end = 0;
    modelerGetCurveParams(curve(), start, end, usesModeler());
    return end;
}

// The unbounded value is compared exactly because it is handed over as a constant; a real
// parameter gets a tolerance.
bool KxDbImpModelerCurve::keepsStart(double from) const {
    return from == -kUnbounded || std::abs(from - startParam()) <= kCurveResolution;
}

bool KxDbImpModelerCurve::keepsEnd(double to) const {
    return to == kUnbounded || std::abs(to - endParam()) <= kCurveResolution;
}

KxGePoint3d KxDbImpModelerCurve::pointAt(double param) const {
    KxGePoint3d point;
    modelerEvalCurve(usesModeler(), curve(), param, point);
    return point;
}

// The order of the parameters does not matter, and both are held within the curve. On a curve from
// 0 to 10, the parameters 12 and 4 measure from 4 to 10.
double KxDbImpModelerCurve::lengthBetween(double first, double second) const {
    const auto within = [this](double param) {
        return std::min(std::max(param, startParam()), endParam());
    };
    return modelerCurveLength(curve(), within(std::min(first, second)),
                              within(std::max(first, second)), usesModeler());
}

// Gives a parameter within the curve's range, with foot as the point that belongs to it.
double KxDbImpModelerCurve::closestParam(const KxGePoint3d& point, KxGePoint3d& foot) const {
    double param = kUnbounded;
    modelerClosestPtToCurve(usesModeler(), curve(), point, foot, param, false);
    if (param >= startParam() && param <= endParam()) return param;

    // The modeler's answer may lie beyond the ends, as on the rest of an ellipse. The nearer end
    // then takes its place and foot must be evaluated anew. On a tie, as when both ends meet, the
    // end parameter wins.
    param =
        point.distanceTo(startPoint()) < point.distanceTo(endPoint()) ? startParam() : endParam();
    foot = pointAt(param);
    return param;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getPlane(KxGePlane& plane,
                                                KxDb::Planarity& planarity) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    KxGePoint3d origin;
    KxGeVector3d normal;
    planarity = planeData(origin, normal);
    // A curve in no plane is not an error: the status is still eOk and plane stays as it was, so
    // callers must look at planarity first.
    if (planarity != KxDb::kNonPlanar) plane.set(origin, normal);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getStartParam(double& param) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    param = startParam();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getEndParam(double& param) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    param = endParam();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getStartPoint(KxGePoint3d& point) const {
    // The test for null has to precede startParam(), which would otherwise create a default curve.
    return isNull() ? Ozra::eDegenerateGeometry : evaluate(startParam(), point);
}

Ozra::ErrorStatus KxDbImpModelerCurve::getEndPoint(KxGePoint3d& point) const {
    return isNull() ? Ozra::eDegenerateGeometry : evaluate(endParam(), point);
}

// The parameter is passed on as it is, without being held within the curve's range.
Ozra::ErrorStatus KxDbImpModelerCurve::evaluate(double param, KxGePoint3d& point,
                                                KxGeVector3d* first, KxGeVector3d* second) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    modelerEvalCurve(usesModeler(), body(), param, point, first, second);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getParamAtPoint(const KxGePoint3d& point,
                                                       double& param) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    KxGePoint3d foot;
    param = closestParam(point, foot);
    // On failure param has still been set, to that of the nearest point on the curve.
    return point.distanceTo(foot) <= kOnCurveDistance ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getDistAtParam(double param, double& distance) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    // Parameters outside the curve are clamped, so that one before the start measures an empty
    // range and one past the end the full length.
    distance = lengthBetween(startParam(), param);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getParamAtDist(double distance, double& param) const {
    return isNull() ? Ozra::eDegenerateGeometry : getParamAtDistFrom(startParam(), distance, param);
}

Ozra::ErrorStatus KxDbImpModelerCurve::getParamAtDistFrom(double datum, double distance,
                                                          double& param) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    // An elliptical arc may be left by more than its own length, so the search runs on the full
    // turn, and param may then lie outside the arc. A negative distance searches backwards from
    // datum. The arc is restored only after the return value has been worked out.
    const Extension wholeTurn(*this, true, distance < 0);
    return modelerCurveParamAtDist(body(), datum, distance, param, usesModeler()) > 0
               ? Ozra::eOk
               : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getFirstDeriv(double param, KxGeVector3d& derivative) const {
    KxGePoint3d point;
    return evaluate(param, point, &derivative);
}

Ozra::ErrorStatus KxDbImpModelerCurve::getSecondDeriv(double param,
                                                      KxGeVector3d& derivative) const {
    KxGePoint3d point;
    KxGeVector3d first;
    return evaluate(param, point, &first, &derivative);
}

Ozra::ErrorStatus KxDbImpModelerCurve::getArea(double& area) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    if (!isPlanar()) return Ozra::eNotPlanar;
    // An open curve is not refused; the modeler is told whether the curve is closed.
    area = modelerCurveArea(body(), isClosed(), usesModeler());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerCurve::getSpline(KxDbSpline*& spline) const {
    if (isNull()) return Ozra::eDegenerateGeometry;
    // The caller owns the spline. On failure the pointer is null.
    spline = splineCopy().release();
    return spline ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

// Needs a native body that is not null, as both callers make sure, since the modeler flag is
// passed as false throughout.
void KxDbImpModelerCurve::drawSamples(const KxGiDrawPass& draw, KxGiPrimitiveSink& sink,
                                      double share) const {
    KxGePoint3d minimum;
    KxGePoint3d maximum;
    modelerGetCurveBounds(body(), startParam(), endParam(), minimum, maximum, false);
    const KxGeVector3d size = maximum - minimum;
    double extent = std::max({size.x, size.y, size.z});
    if (modelerIsEllipse(body(), false)) extent *= kEllipseRefinement;
    // The deviation asked for by the drawing pass is used unless it is finer than the floor set by
    // the curve's size. In a world draw, a spline of size 100 has a floor of 0.001 and an ellipse
    // of that size one of 0.000001.
    const double tolerance =
        std::max(draw.deviation(kDeviationOfCurve, minimum + size / 2), extent * share);

    KxGePoint3dArray points;
    KxGeDoubleArray params;
    nativeCurve(body()).getSamplePoints(startParam(), endParam(), tolerance, points, params);
    sink.polyline(points.length(), points.asArrayPtr());
}

bool KxDbImpModelerCurve::showsFrame() const {
    return kxdbHeaderValuesOf(database()).splframe && modelerIsSpline(body(), false);
}

void KxDbImpModelerCurve::drawFrame(KxGiPrimitiveSink& sink) const {
    KxGePoint3dArray points;
    // The length is set first because the loop writes into existing elements.
    points.setLogicalLength(modelerGetNumControlPoints(body(), false));
    for (int index = 0; index < points.length(); ++index) {
        modelerGetControlPoint(body(), index, points[index], false);
    }
    sink.polyline(points.length(), points.asArrayPtr());
}

bool KxDbImpModelerCurve::worldDraw(KxGiWorldDraw* draw) {
    if (usesModeler() || isNull()) return KxDbImpModelerGeometry::worldDraw(draw);
    drawSamples(*draw, draw->geometry(), kWorldSampling);
    if (!showsFrame()) return true;

    KxGiSubEntityTraits& traits = draw->subEntityTraits();
    // The frame is drawn continuous whatever the curve's linetype is, and the old linetype is then
    // put back for what is drawn next.
    const KxDbObjectId linetype = traits.lineTypeId();
    kxdbSetContinuous(traits, kxdbDrawnDatabase(draw->context(), *this));
    drawFrame(draw->geometry());
    traits.setLineType(linetype);
    return true;
}

void KxDbImpModelerCurve::viewportDraw(KxGiViewportDraw* draw) {
    if (usesModeler() || isNull()) return KxDbImpModelerGeometry::viewportDraw(draw);
    drawSamples(*draw, draw->geometry(), kViewportSampling);
    if (showsFrame()) drawFrame(draw->geometry());
}
