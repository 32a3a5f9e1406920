/*
 * Presents a line as a curve whose parameter is the distance from the start point, running from 0
 * to the length. Points, thickness and normal live in the implementation, and the setters pass
 * through it so that each change is recorded. The curve queries derive their answers from the
 * start point and the chord on every call, so nothing has to be kept in step.
 */
#include "database/entities/line_impl.h"
#include "geometry/foundation/plane.h"

KXRX_DEFINE_CLASS(KxDbLine, KxDbCurve, .create = kxrxNew<KxDbLine>, .dxfName = "LINE",
                  .appName = KxDb::kAppNone);

KxDbLine::KxDbLine() : KxDbCurve(KxDbServices::newImp<KxDbImpLine>()) {}

KxDbLine::KxDbLine(const KxGePoint3d& start, const KxGePoint3d& end) : KxDbLine() {
    setStartPoint(start);
    setEndPoint(end);
}

KxGePoint3d KxDbLine::startPoint() const {
    return imp()->startPoint();
}

Ozra::ErrorStatus KxDbLine::setStartPoint(const KxGePoint3d& point) {
    imp()->setStartPoint(point);
    return Ozra::eOk;
}

KxGePoint3d KxDbLine::endPoint() const {
    return imp()->endPoint();
}

Ozra::ErrorStatus KxDbLine::setEndPoint(const KxGePoint3d& point) {
    imp()->setEndPoint(point);
    return Ozra::eOk;
}

double KxDbLine::thickness() const {
    return imp()->thickness();
}

Ozra::ErrorStatus KxDbLine::setThickness(double thickness) {
    imp()->setThickness(thickness);
    return Ozra::eOk;
}

KxGeVector3d KxDbLine::normal() const {
    return imp()->normal();
}

Ozra::ErrorStatus KxDbLine::setNormal(const KxGeVector3d& normal) {
    // The test is on the squared length, with a limit of 1e-10, so vectors shorter than 1e-5 are
    // refused before anything changes. Accepted ones are not made unit vectors.
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    imp()->setNormal(normal);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getTransformedCopy(const KxGeMatrix3d& xform, KxDbEntity*& copy) const {
    return imp()->getTransformedCopy(xform, copy);
}

Ozra::ErrorStatus KxDbLine::getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const {
    // Many planes contain a line. This one passes through the start with some perpendicular of the
    // chord as its normal, and kLinear tells the caller that the choice is not unique.
    plane.set(startPoint(), imp()->chord().perpVector());
    planarity = KxDb::kLinear;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getStartParam(double& param) const {
    param = 0;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getEndParam(double& param) const {
    param = imp()->chord().length();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getStartPoint(KxGePoint3d& point) const {
    point = startPoint();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getEndPoint(KxGePoint3d& point) const {
    point = endPoint();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getPointAtParam(double param, KxGePoint3d& point) const {
    const KxGeVector3d chord = imp()->chord();
    const double length = chord.length();
    // Written as a negation so that NaN is refused as well.
    if (!(param >= 0 && param <= length)) return Ozra::eInvalidInput;

    // From (0,0) to (3,4) the length is 5, and parameter 2.5 gives the midpoint (1.5,2). A line
    // without length accepts only 0 and answers its start, which avoids the division.
    point = length > 0 ? startPoint() + chord * (param / length) : startPoint();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getParamAtPoint(const KxGePoint3d& point, double& param) const {
    constexpr double kOnLine = 1e-10;
    const KxGeVector3d chord = imp()->chord();
    const double length = chord.length();
    // Projects the point onto the chord: for (1.5,2) on the line from (0,0) to (3,4) that is 12.5
    // / 5 = 2.5.
    param = length > 0 ? (point - startPoint()).dotProduct(chord) / length : 0;
    // Rounding must not push the end point off its own line.
    if (param > length && point.distanceTo(endPoint()) == 0) param = length;

    KxGePoint3d foot;
    // A projection beyond either end fails here; the distance to the foot then catches points
    // beside the line. The parameter has been written even when the answer is eInvalidInput.
    if (getPointAtParam(param, foot) != Ozra::eOk) return Ozra::eInvalidInput;
    return point.distanceTo(foot) <= kOnLine ? Ozra::eOk : Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDbLine::getDistAtParam(double param, double& distance) const {
    // No conversion is needed, and the value is not checked against the length.
    distance = param;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getParamAtDist(double distance, double& param) const {
    param = distance;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getFirstDeriv(double /*param*/, KxGeVector3d& derivative) const {
    derivative = imp()->chord();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getSecondDeriv(double /*param*/, KxGeVector3d& derivative) const {
    derivative = {};
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbLine::getArea(double& area) const {
    area = 0;
    return Ozra::eOk;
}
