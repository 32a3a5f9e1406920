#include "database/include/resource_strings.h"
#include "database/solids/messages.h"
#include "database/solids/spline_impl.h"

namespace {

constexpr char kSubclass[] = "KxDbSpline";
constexpr int kFullPrecision = 16;
constexpr int kHighestDegree = 100000;

enum Form : int32_t { kControlForm = 1, kFitForm = 2 };
enum Flag { kClosed = 1, kPeriodic = 2, kRational = 4, kPlanar = 8, kLinear = 16 };
enum Group {
    kControlPoint = 10,
    kFitPoint = 11,
    kStartTangent = 12,
    kEndTangent = 13,
    kKnot = 40,
    kWeight = 41,
    kKnotTolerance = 42,
    kPointTolerance = 43,
    kFitTolerance = 44,
    kFlags = 70,
    kDegree = 71,
    kKnotCount = 72,
    kControlCount = 73,
    kFitCount = 74,
};

void writeFitForm(KxDbDwgFiler* filer, const KxDbFitData& fit) {
    filer->write(int32_t{kFitForm}, fit.degree, fit.tolerance, fit.startTangent, fit.endTangent,
                 fit.points.length());
    for (const KxGePoint3d& point : fit.points) filer->write(point);
}

KxDbFitData readFitForm(KxDbDwgFiler* filer) {
    KxDbFitData fit;
    filer->read(fit.degree, fit.tolerance, fit.startTangent, fit.endTangent);
    fit.points.setLogicalLength(filer->readCount<int32_t>(KxDbDwgFiler::kMinPoint3dBits));
    for (KxGePoint3d& point : fit.points) filer->read(point);
    return fit;
}

void writeControlForm(KxDbDwgFiler* filer, const KxDbNurbsData& nurbs) {
    const bool isWeighted = !nurbs.weights.isEmpty();
    filer->write(int32_t{kControlForm}, nurbs.degree, nurbs.rational, nurbs.closed, nurbs.periodic);
    filer->write(nurbs.knotTolerance, nurbs.pointTolerance);
    filer->write(nurbs.knots.length(), nurbs.points.length(), isWeighted);
    for (const double knot : nurbs.knots) filer->write(knot);
    for (int index = 0; index < nurbs.points.length(); ++index) {
        filer->write(nurbs.points[index]);
        if (isWeighted) filer->write(nurbs.weights[index]);
    }
}

KxDbNurbsData readControlForm(KxDbDwgFiler* filer) {
    KxDbNurbsData nurbs;
    filer->read(nurbs.degree, nurbs.rational, nurbs.closed, nurbs.periodic);
    filer->read(nurbs.knotTolerance, nurbs.pointTolerance);
    nurbs.knots.setLogicalLength(filer->readCount<int32_t>(KxDbDwgFiler::kMinNumberBits));
    nurbs.points.setLogicalLength(filer->readCount<int32_t>(KxDbDwgFiler::kMinPoint3dBits));
    const bool isWeighted = filer->next<bool>();
    for (double& knot : nurbs.knots) filer->read(knot);
    for (KxGePoint3d& point : nurbs.points) {
        filer->read(point);
        if (isWeighted) nurbs.weights.append(filer->next<double>());
    }
    return nurbs;
}

int32_t flagsOf(const KxDbNurbsData& nurbs, KxDb::Planarity planarity) {
    int32_t flags = 0;
    if (nurbs.closed) flags |= kClosed;
    if (nurbs.periodic) flags |= kPeriodic;
    if (nurbs.rational) flags |= kRational;
    if (planarity != KxDb::kNonPlanar) flags |= kPlanar;
    if (planarity == KxDb::kLinear) flags |= kLinear;
    return flags;
}

/// False for a group that is not a spline's.
bool takeGroup(const resbuf& group, KxDbNurbsData& nurbs, KxDbFitData& fit) {
    switch (group.code) {
        case kControlPoint:
            nurbs.points.append(group.point3d());
            break;
        case kFitPoint:
            fit.points.append(group.point3d());
            break;
        case kStartTangent:
            fit.startTangent = group.vector3d();
            break;
        case kEndTangent:
            fit.endTangent = group.vector3d();
            break;
        case kKnot:
            nurbs.knots.append(group.value.real);
            break;
        case kWeight:
            nurbs.weights.append(group.value.real);
            break;
        case kKnotTolerance:
            nurbs.knotTolerance = group.value.real;
            break;
        case kPointTolerance:
            nurbs.pointTolerance = group.value.real;
            break;
        case kFitTolerance:
            fit.tolerance = group.value.real;
            break;
        case kDegree:
            nurbs.degree = fit.degree = group.value.int16;
            break;
        case kFlags:
            nurbs.closed = group.value.int16 & kClosed;
            nurbs.periodic = group.value.int16 & kPeriodic;
            nurbs.rational = group.value.int16 & kRational;
            break;
        case kKnotCount:
        case kControlCount:
        case kFitCount:
        case KxDb::kDxfNormal:
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace

Ozra::ErrorStatus KxDbImpSpline::dwgOutFields(KxDbDwgFiler* filer) const {
    const Ozra::ErrorStatus status = KxDbImpEntity::dwgOutFields(filer);
    if (status == Ozra::eOk && servesCopy(filer)) return filer->write(flags());
    if (status != Ozra::eOk || !carriesShape(filer)) return status;
    if (hasFitData()) {
        writeFitForm(filer, fitData());
    } else {
        writeControlForm(filer, nurbsData());
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSpline::dwgInFields(KxDbDwgFiler* filer) {
    const Ozra::ErrorStatus status = KxDbImpEntity::dwgInFields(filer);
    // The flags follow from the curve, which copyFrom copies next.
    if (status == Ozra::eOk && servesCopy(filer)) {
        filer->next<int32_t>();
        return filer->filerStatus();
    }
    if (status != Ozra::eOk || !carriesShape(filer)) return status;

    const int32_t form = filer->next<int32_t>();
    if (form == kFitForm) {
        const KxDbFitData fit = readFitForm(filer);
        return filer->isOk() ? setFitData(fit) : filer->filerStatus();
    }
    if (form != kControlForm) return Ozra::eGeneralModelingFailure;
    const KxDbNurbsData nurbs = readControlForm(filer);
    return filer->isOk() ? setNurbsData(nurbs) : filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSpline::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    if (isNull()) return Ozra::eGeneralModelingFailure;

    const KxDbNurbsData nurbs = nurbsData();
    const KxDbFitData fit = fitData();
    KxGePoint3d origin;
    KxGeVector3d normal;
    const KxDb::Planarity planarity = planeData(origin, normal);
    if (planarity != KxDb::kNonPlanar) filer->write(KxDb::kDxfNormal, normal);
    filer->write(kFlags, flagsOf(nurbs, planarity));
    filer->write(kDegree, nurbs.degree);
    filer->write(kKnotCount, nurbs.knots.length());
    filer->write(kControlCount, nurbs.points.length());
    filer->write(kFitCount, fit.points.length());
    filer->writeDouble(kKnotTolerance, nurbs.knotTolerance, kFullPrecision);
    filer->writeDouble(kPointTolerance, nurbs.pointTolerance, kFullPrecision);
    if (!fit.points.isEmpty()) filer->writeDouble(kFitTolerance, fit.tolerance, kFullPrecision);
    if (!fit.startTangent.isZeroLength())
        filer->writeVector3d(kStartTangent, fit.startTangent, kFullPrecision);
    if (!fit.endTangent.isZeroLength())
        filer->writeVector3d(kEndTangent, fit.endTangent, kFullPrecision);

    for (const double knot : nurbs.knots) filer->writeDouble(kKnot, knot, kFullPrecision);
    for (int index = 0; index < nurbs.points.length(); ++index) {
        filer->writePoint3d(kControlPoint, nurbs.points[index], kFullPrecision);
        if (!nurbs.weights.isEmpty())
            filer->writeDouble(kWeight, nurbs.weights[index], kFullPrecision);
    }
    for (const KxGePoint3d& point : fit.points)
        filer->writePoint3d(kFitPoint, point, kFullPrecision);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSpline::dxfInFields(KxDbDxfFiler* filer) {
    KxDbNurbsData nurbs;
    KxDbFitData fit;
    bool hasGroups = false;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        if (!takeGroup(*groups, nurbs, fit)) {
            filer->pushBackItem();
            break;
        }
        hasGroups = true;
        if (groups->code == kDegree && (nurbs.degree < 1 || nurbs.degree > kHighestDegree)) {
            return filer->setError(kxdbString(kBadSplineDegree));
        }
    }
    if (!groups.isComplete()) return groups.status();
    return !hasGroups && stub() ? Ozra::eOk : setFromGroups(filer, nurbs, fit);
}

Ozra::ErrorStatus KxDbImpSpline::setFromGroups(KxDbDxfFiler* filer, KxDbNurbsData& nurbs,
                                               KxDbFitData& fit) {
    const auto reported = [filer](Ozra::ErrorStatus status, KxDbSolidsMessage message) {
        return status == Ozra::eOk ? Ozra::eOk
                                   : filer->setError(kxdbString(message), static_cast<int>(status));
    };
    if (nurbs.degree == 0) return reported(Ozra::eGeneralModelingFailure, kSplineLacksDegree);
    if (!fit.points.isEmpty()) return reported(setFitData(fit), kBadSplineFitData);

    if (nurbs.points.isEmpty())
        return reported(Ozra::eGeneralModelingFailure, kSplineLacksControlPoints);
    if (nurbs.knots.isEmpty()) return reported(Ozra::eGeneralModelingFailure, kSplineLacksKnots);
    if (nurbs.weights.isEmpty()) nurbs.weights.setLogicalLength(nurbs.points.length()).setAll(1);
    if (nurbs.weights.length() != nurbs.points.length())
        return reported(Ozra::eGeneralModelingFailure, kBadSplineWeightCount);
    return reported(setNurbsData(nurbs), kBadSplineControlData);
}
