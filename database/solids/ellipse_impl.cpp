/*
 * Keeps an elliptical arc as a curve of the modeler, which is read into KxDbEllipseData and either
 * replaced through set() or changed in place. Changes of range go through setParams(), with the
 * end kept above the start and at most about one turn from it by normalized() and its callers.
 * Both file readers collect a whole KxDbEllipseData first and hand it to set(), so a record is
 * checked before it replaces the curve.
 */
#include "database/solids/ellipse_impl.h"

#include <algorithm>
#include <cmath>

#include "database/include/ellipse.h"
#include "database/include/resource_strings.h"
#include "database/include/spline.h"
#include "database/solids/kernel/point_geometry.h"
#include "database/solids/messages.h"

namespace {

using KxGe::kTwoPi;

constexpr char kSubclass[] = "KxDbEllipse";
constexpr int kFullPrecision = 16;
// Group codes of the ellipse in DXF, shared by dxfOutFields() and dxfInFields().
enum Group { kCenter = 10, kMajorAxis = 11, kRatio = 40, kStart = 41, kEnd = 42 };

/// Moved by whole turns to within half a turn of `near`.
double turnedTowards(double angle, double near) {
    // For example, 0.1 near 6.4 is one turn short and becomes about 6.383.
    return angle + kTwoPi * std::round((near - angle) / kTwoPi);
}

}  // namespace

// Takes the data by value because it adjusts them: a ratio just above 1 is clipped, and an end
// below the start is moved up.
Ozra::ErrorStatus KxDbImpEllipse::set(KxDbEllipseData data) {
    if (data.ratio == 0 || data.ratio > 1 + kCurveResolution) return Ozra::eGeneralModelingFailure;
    // Equal ends are refused rather than read as a full ellipse, whose ends must lie one turn
    // apart.
    if (std::abs(data.start - data.end) <= kCurveResolution) return Ozra::eGeneralModelingFailure;
    data.ratio = std::min(data.ratio, 1.0);
    if (data.end < data.start) {
        // Start 5 and end 1 leave a sweep of about 2.283, so the end becomes 7.283. An end exactly
        // one turn below the start leaves no sweep and means the full ellipse.
        const double sweep = normalizeAngle(data.end - data.start);
        data.end = data.start + (sweep > kCurveResolution ? sweep : kTwoPi);
    }
    void* arc = data.newCurve(usesModeler());
    return arc ? setBody(arc) : Ozra::eGeneralModelingFailure;
}

KxGeVector3d KxDbImpEllipse::minorAxis() const {
    KxGeVector3d axis;
    modelerGetEllipseMinorAxis(curve(), axis, usesModeler());
    return axis;
}

Ozra::ErrorStatus KxDbImpEllipse::setRadiusRatio(double ratio) {
    if (isNull() || std::abs(ratio) < kCurveResolution) return Ozra::eDegenerateGeometry;
    // Not a number passes the comparison above, which is false for it, and is caught here.
    if (!std::isfinite(ratio)) return Ozra::eInvalidInput;
    beginChange();
    modelerSetRadiusRatio(curve(), ratio, usesModeler());
    return Ozra::eOk;
}

// Moves a parameter by whole turns into the turn that begins at the start, widened by the
// tolerance at both ends. A value already inside is returned untouched.
double KxDbImpEllipse::normalized(double param) const {
    const double lowest = startParam() - kCurveResolution;
    const double highest = startParam() + kTwoPi + kCurveResolution;
    if (param >= lowest && param <= highest) return param;

    // Remainders are exact, where whole turns taken from a huge value would leave only noise.
    // Not a number stays one, for the caller to refuse.
    double turned = lowest + normalizeAngle(std::fmod(param, kTwoPi) - std::fmod(lowest, kTwoPi));
    // Near the seam both ends of the range fit. A value from above takes the upper one: with the
    // start at 0, two full turns become one turn, not 0, so a closed ellipse stays closed.
    if (param > highest && turned + kTwoPi <= highest) turned += kTwoPi;
    return turned;
}

Ozra::ErrorStatus KxDbImpEllipse::setParams(double start, double end) {
    // The sum is not finite if either value is infinite or not a number, so one test covers both.
    if (!std::isfinite(start + end)) return Ozra::eInvalidInput;
    beginChange();
    return modelerSetEllipseParam(curve(), start, end, usesModeler());
}

Ozra::ErrorStatus KxDbImpEllipse::setStartParam(double param) {
    if (isNull()) return Ozra::eDegenerateGeometry;
    const double start = normalized(param);
    // The end stays put and the start goes below it: on an arc from 0 to 1, a new start of 5
    // becomes about -1.283.
    return setParams(start > endParam() ? start - kTwoPi : start, endParam());
}

Ozra::ErrorStatus KxDbImpEllipse::setEndParam(double param) {
    if (isNull()) return Ozra::eDegenerateGeometry;
    const double end = normalized(param);
    // Only the tolerance lets the end fall just below the start, and then it means nearly a full
    // turn. An end equal to the start passes unchanged, which KxDbEllipse::set() relies on testing
    // afterwards.
    return setParams(startParam(), end < startParam() ? end + kTwoPi : end);
}

// The tangent of the parameter is that of the angle divided by the ratio. Using atan2 keeps the
// quadrant and avoids the division: with ratio 0.5, an angle of 45 degrees gives about 1.107. The
// turns that atan2 loses are restored before the result is normalized.
double KxDbImpEllipse::paramAtAngle(double angle) const {
    return normalized(
        turnedTowards(std::atan2(std::sin(angle), data().ratio * std::cos(angle)), angle));
}

// Undoes paramAtAngle() but for its normalizing: whole turns are kept, so the end of a full
// ellipse from 0 reads as one turn and not as 0.
double KxDbImpEllipse::angleAtParam(double param) const {
    return turnedTowards(std::atan2(data().ratio * std::sin(param), std::cos(param)), param);
}

bool KxDbImpEllipse::isClosed() const {
    return endParam() - startParam() >= kTwoPi - kCurveResolution;
}

KxDb::Planarity KxDbImpEllipse::planeData(KxGePoint3d& origin, KxGeVector3d& normal) const {
    const KxDbEllipseData own = data();
    origin = own.center;
    normal = own.normal;
    return KxDb::kPlanar;
}

// Removes the stretch between the two parameters. This curve keeps what lies before it, or the
// only piece left, and `second` receives the piece after it when there are two.
Ozra::ErrorStatus KxDbImpEllipse::breakAt(double from, double to,
                                          std::unique_ptr<KxDbCurve>& second) {
    second.reset();
    if (isNull()) return Ozra::eDegenerateGeometry;
    if (isClosed()) {
        if (from == -kUnbounded || to == kUnbounded) return Ozra::eOk;
        // A closed ellipse leaves one arc, running from `to` round to `from`. Cutting 1 to 2 out
        // of it leaves 2 to about 7.283.
        return setParams(to, from < to ? from + kTwoPi : from);
    }
    // A cut that reaches past both ends changes nothing; one that reaches past a single end only
    // shortens the curve.
    if (keepsStart(from)) return keepsEnd(to) ? Ozra::eOk : setParams(to, endParam());
    if (keepsEnd(to)) return setParams(startParam(), from);

    // The data must be read before setParams() below moves the end, which the second piece
    // inherits.
    KxDbEllipseData rest = data();
    rest.start = to;
    auto piece = std::make_unique<KxDbEllipse>();
    const Ozra::ErrorStatus status = piece->imp()->set(rest);
    if (status == Ozra::eOk) second = std::move(piece);
    setParams(startParam(), from);
    return status;
}

Ozra::ErrorStatus KxDbImpEllipse::extendEnd(bool atStart, double param) {
    if (isNull()) return Ozra::eDegenerateGeometry;
    // The first place where the parameter is met going forward from the end. On an arc from 0 to
    // 1, -1 is met at about 5.283: as an end it is used so, as a start one turn lower, at -1. A
    // parameter within the arc, such as 0.5, is met only beyond the full turn and is refused.
    const double beyond = endParam() + normalizeAngle(param - endParam());
    if (isClosed() || beyond > startParam() + kTwoPi) return Ozra::eGeneralModelingFailure;
    return atStart ? setParams(beyond - kTwoPi, endParam()) : setParams(startParam(), beyond);
}

std::unique_ptr<KxDbSpline> KxDbImpEllipse::splineCopy() const {
    if (isNull()) return nullptr;
    const KxDbEllipseData own = data();
    auto spline = std::make_unique<KxDbSpline>(own.center, own.normal, own.majorAxis, own.ratio,
                                               own.start, own.end);
    return spline->isNull() ? nullptr : std::move(spline);
}

Ozra::ErrorStatus KxDbImpEllipse::transformBy(const KxGeMatrix3d& xform) {
    const Ozra::ErrorStatus status = KxDbImpModelerCurve::transformBy(xform);
    // An uneven stretch can make the minor axis the longer, which no file could hold.
    if (status == Ozra::eOk && !isNull() && data().ratio > 1 + kCurveResolution)
        modelerNormalizeRadiusRatio(curve(), usesModeler());
    return status;
}

Ozra::ErrorStatus KxDbImpEllipse::dwgOutFields(KxDbDwgFiler* filer) const {
    const Ozra::ErrorStatus status = KxDbImpEntity::dwgOutFields(filer);
    if (status != Ozra::eOk || !carriesShape(filer)) return status;
    // A null ellipse writes default data, so that the fields are there for dwgInFields(), which
    // reads them in this same order.
    const KxDbEllipseData own = isNull() ? KxDbEllipseData() : data();
    return filer->write(own.center, own.majorAxis, own.normal, own.ratio, own.start, own.end);
}

Ozra::ErrorStatus KxDbImpEllipse::dwgInFields(KxDbDwgFiler* filer) {
    Ozra::ErrorStatus status = KxDbImpEntity::dwgInFields(filer);
    if (status != Ozra::eOk || !carriesShape(filer)) return status;
    // Read aside, so that a failed read leaves the present curve alone.
    KxDbEllipseData read;
    status =
        filer->read(read.center, read.majorAxis, read.normal, read.ratio, read.start, read.end);
    return status == Ozra::eOk ? set(read) : status;
}

Ozra::ErrorStatus KxDbImpEllipse::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    if (isNull()) return Ozra::eGeneralModelingFailure;

    const KxDbEllipseData own = data();
    filer->write(kCenter, own.center);
    filer->writeVector3d(kMajorAxis, own.majorAxis, kFullPrecision);
    filer->write(KxDb::kDxfNormal, own.normal);
    filer->write(kRatio, own.ratio);
    filer->writeDouble(kStart, own.start, kFullPrecision);
    filer->writeDouble(kEnd, own.end, kFullPrecision);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpEllipse::dxfInFields(KxDbDxfFiler* filer) {
    // An update starts from the present data, so a group that is absent keeps its value. A new
    // ellipse must bring centre, major axis and ratio, while normal and range may fall back to the
    // defaults.
    const bool isUpdate = stub() && !isNull();
    KxDbEllipseData read = isUpdate ? data() : KxDbEllipseData();
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    for (bool isOwn = true; isOwn && groups.next();) {
        switch (groups->code) {
            case kCenter:
                read.center = groups->point3d();
                break;
            case kMajorAxis:
                read.majorAxis = groups->vector3d();
                break;
            case KxDb::kDxfNormal:
                read.normal = groups->vector3d();
                break;
            case kRatio:
                read.ratio = groups->value.real;
                break;
            case kStart:
                read.start = groups->value.real;
                break;
            case kEnd:
                read.end = groups->value.real;
                break;
            default:
                // A group of another kind ends the ellipse's own data and is put back for whoever
                // reads next.
                filer->pushBackItem();
                isOwn = false;
        }
    }
    if (!groups.isComplete()) return groups.status();
    if (!isUpdate) {
        if (!groups.hasSeen(kCenter)) return filer->setError(kxdbString(kEllipseLacksCenter));
        if (!groups.hasSeen(kMajorAxis)) return filer->setError(kxdbString(kEllipseLacksMajorAxis));
        if (!groups.hasSeen(kRatio)) return filer->setError(kxdbString(kEllipseLacksRatio));
    }
    // The values are applied together, since the range and ratio can only be judged once all
    // groups are in.
    const Ozra::ErrorStatus status = set(read);
    return status == Ozra::eOk ? Ozra::eOk
                               : filer->setError(kxdbString(kBadEllipse), static_cast<int>(status));
}
