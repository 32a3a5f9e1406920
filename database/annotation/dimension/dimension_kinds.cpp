#include "database/annotation/dimension/dimension_kinds_impl.h"
#include "database/core/angles.h"

#define KXDB_DEFINE_KIND(Class, Imp)                                                          \
    Class::Class() : KxDbDimension(KxDbServices::newImp<Imp>()) {}                            \
    KXRX_DEFINE_CLASS(Class, KxDbDimension, .create = kxrxNew<Class>, .dxfName = "DIMENSION", \
                      .appName = KxDb::kAppNone)

// The getter and the setter of the implementation's field of the getter's name.
#define KXDB_DEFINE_ACCESSORS(Class, getter, setter, Type, Argument) \
    Type Class::getter() const {                                     \
        return imp()->getter;                                        \
    }                                                                \
    Ozra::ErrorStatus Class::setter(Argument value) {                \
        return imp()->redefine(imp()->getter, value);                \
    }
#define KXDB_POINT(...) KXDB_DEFINE_ACCESSORS(__VA_ARGS__, KxGePoint3d, const KxGePoint3d&)
#define KXDB_REAL(...) KXDB_DEFINE_ACCESSORS(__VA_ARGS__, double, double)

KXDB_DEFINE_KIND(KxDbAlignedDimension, KxDbImpAlignedDimension);
KXDB_POINT(KxDbAlignedDimension, xLine1Point, setXLine1Point)
KXDB_POINT(KxDbAlignedDimension, xLine2Point, setXLine2Point)
KXDB_POINT(KxDbAlignedDimension, dimLinePoint, setDimLinePoint)
KXDB_REAL(KxDbAlignedDimension, oblique, setOblique)

KxDbAlignedDimension::KxDbAlignedDimension(const KxGePoint3d& xLine1Point,
                                           const KxGePoint3d& xLine2Point,
                                           const KxGePoint3d& dimLinePoint, const char* text,
                                           KxDbObjectId style)
    : KxDbAlignedDimension() {
    setXLine1Point(xLine1Point);
    setXLine2Point(xLine2Point);
    setDimLinePoint(dimLinePoint);
    setDimensionText(text);
    setDimensionStyle(style);
}

KXDB_DEFINE_KIND(KxDbRotatedDimension, KxDbImpRotatedDimension);
KXDB_POINT(KxDbRotatedDimension, xLine1Point, setXLine1Point)
KXDB_POINT(KxDbRotatedDimension, xLine2Point, setXLine2Point)
KXDB_POINT(KxDbRotatedDimension, dimLinePoint, setDimLinePoint)
KXDB_REAL(KxDbRotatedDimension, oblique, setOblique)

KxDbRotatedDimension::KxDbRotatedDimension(double rotation, const KxGePoint3d& xLine1Point,
                                           const KxGePoint3d& xLine2Point,
                                           const KxGePoint3d& dimLinePoint, const char* text,
                                           KxDbObjectId style)
    : KxDbRotatedDimension() {
    setRotation(rotation);
    setXLine1Point(xLine1Point);
    setXLine2Point(xLine2Point);
    setDimLinePoint(dimLinePoint);
    setDimensionText(text);
    setDimensionStyle(style);
}

double KxDbRotatedDimension::rotation() const {
    return imp()->rotation;
}
Ozra::ErrorStatus KxDbRotatedDimension::setRotation(double angle) {
    return imp()->redefine(imp()->rotation, kxdbNormalizeAngle(angle));
}

KXDB_DEFINE_KIND(KxDb2LineAngularDimension, KxDbImp2LineAngularDimension);
KXDB_POINT(KxDb2LineAngularDimension, xLine1Start, setXLine1Start)
KXDB_POINT(KxDb2LineAngularDimension, xLine1End, setXLine1End)
KXDB_POINT(KxDb2LineAngularDimension, xLine2Start, setXLine2Start)
KXDB_POINT(KxDb2LineAngularDimension, xLine2End, setXLine2End)

KxDb2LineAngularDimension::KxDb2LineAngularDimension(
    const KxGePoint3d& xLine1Start, const KxGePoint3d& xLine1End, const KxGePoint3d& xLine2Start,
    const KxGePoint3d& xLine2End, const KxGePoint3d& arcPoint, const char* text, KxDbObjectId style)
    : KxDb2LineAngularDimension() {
    setXLine1Start(xLine1Start);
    setXLine1End(xLine1End);
    setXLine2Start(xLine2Start);
    setXLine2End(xLine2End);
    setArcPoint(arcPoint);
    setDimensionText(text);
    setDimensionStyle(style);
}

KxGePoint3d KxDb2LineAngularDimension::arcPoint() const {
    return imp()->toWorld(imp()->planeArcPoint);
}
Ozra::ErrorStatus KxDb2LineAngularDimension::setArcPoint(const KxGePoint3d& point) {
    return imp()->place(imp()->planeArcPoint, point);
}

KXDB_DEFINE_KIND(KxDb3PointAngularDimension, KxDbImp3PointAngularDimension);
KXDB_POINT(KxDb3PointAngularDimension, centerPoint, setCenterPoint)
KXDB_POINT(KxDb3PointAngularDimension, xLine1Point, setXLine1Point)
KXDB_POINT(KxDb3PointAngularDimension, xLine2Point, setXLine2Point)
KXDB_POINT(KxDb3PointAngularDimension, arcPoint, setArcPoint)

KxDb3PointAngularDimension::KxDb3PointAngularDimension(const KxGePoint3d& centerPoint,
                                                       const KxGePoint3d& xLine1Point,
                                                       const KxGePoint3d& xLine2Point,
                                                       const KxGePoint3d& arcPoint,
                                                       const char* text, KxDbObjectId style)
    : KxDb3PointAngularDimension() {
    setCenterPoint(centerPoint);
    setXLine1Point(xLine1Point);
    setXLine2Point(xLine2Point);
    setArcPoint(arcPoint);
    setDimensionText(text);
    setDimensionStyle(style);
}

KXDB_DEFINE_KIND(KxDbRadialDimension, KxDbImpRadialDimension);
KXDB_POINT(KxDbRadialDimension, center, setCenter)
KXDB_POINT(KxDbRadialDimension, chordPoint, setChordPoint)
KXDB_REAL(KxDbRadialDimension, leaderLength, setLeaderLength)

KxDbRadialDimension::KxDbRadialDimension(const KxGePoint3d& center, const KxGePoint3d& chordPoint,
                                         double leaderLength, const char* text, KxDbObjectId style)
    : KxDbRadialDimension() {
    setCenter(center);
    setChordPoint(chordPoint);
    setLeaderLength(leaderLength);
    setDimensionText(text);
    setDimensionStyle(style);
}

KXDB_DEFINE_KIND(KxDbDiametricDimension, KxDbImpDiametricDimension);
KXDB_POINT(KxDbDiametricDimension, chordPoint, setChordPoint)
KXDB_POINT(KxDbDiametricDimension, farChordPoint, setFarChordPoint)
KXDB_REAL(KxDbDiametricDimension, leaderLength, setLeaderLength)

KxDbDiametricDimension::KxDbDiametricDimension(const KxGePoint3d& chordPoint,
                                               const KxGePoint3d& farChordPoint,
                                               double leaderLength, const char* text,
                                               KxDbObjectId style)
    : KxDbDiametricDimension() {
    setChordPoint(chordPoint);
    setFarChordPoint(farChordPoint);
    setLeaderLength(leaderLength);
    setDimensionText(text);
    setDimensionStyle(style);
}

KXDB_DEFINE_KIND(KxDbOrdinateDimension, KxDbImpOrdinateDimension);
KXDB_POINT(KxDbOrdinateDimension, origin, setOrigin)
KXDB_POINT(KxDbOrdinateDimension, definingPoint, setDefiningPoint)
KXDB_POINT(KxDbOrdinateDimension, leaderEndPoint, setLeaderEndPoint)

KxDbOrdinateDimension::KxDbOrdinateDimension(bool useXAxis, const KxGePoint3d& definingPoint,
                                             const KxGePoint3d& leaderEndPoint, const char* text,
                                             KxDbObjectId style)
    : KxDbOrdinateDimension() {
    if (!useXAxis) useYAxis();
    setDefiningPoint(definingPoint);
    setLeaderEndPoint(leaderEndPoint);
    setDimensionText(text);
    setDimensionStyle(style);
}

bool KxDbOrdinateDimension::isUsingXAxis() const {
    return imp()->usingXAxis == KxDbImpOrdinateDimension::kAlongX;
}
Ozra::ErrorStatus KxDbOrdinateDimension::useXAxis() {
    return imp()->redefine(imp()->usingXAxis, KxDbImpOrdinateDimension::kAlongX);
}
bool KxDbOrdinateDimension::isUsingYAxis() const {
    return imp()->usingXAxis == KxDbImpOrdinateDimension::kAlongY;
}
Ozra::ErrorStatus KxDbOrdinateDimension::useYAxis() {
    return imp()->redefine(imp()->usingXAxis, KxDbImpOrdinateDimension::kAlongY);
}
