#include "database/include/entity_coordinates.h"

#include "geometry/foundation/scale.h"

namespace {

using Conversion = KxGePoint3d& (*)(const KxGeVector3d&, KxGePoint3d&);

bool convert(Conversion conversion, const double point[3], double result[3],
             const double normal[3]) {
    KxGePoint3d converted(point[0], point[1], point[2]);
    conversion({normal[0], normal[1], normal[2]}, converted);
    for (unsigned axis = 0; axis < 3; ++axis) result[axis] = converted[axis];
    return true;
}

}  // namespace

bool kxdbWcs2Ecs(const double point[3], double result[3], const double normal[3],
                 bool /*isVector*/) {
    return convert(kxdbPointWcs2Ecs, point, result, normal);
}

bool kxdbEcs2Wcs(const double point[3], double result[3], const double normal[3],
                 bool /*isVector*/) {
    return convert(kxdbPointEcs2Wcs, point, result, normal);
}

KxGePoint3d& kxdbPointEcs2Wcs(const KxGeVector3d& normal, KxGePoint3d& point) {
    return point.transformBy(KxGeMatrix3d::planeToWorld(normal));
}

KxGePoint3d& kxdbPointWcs2Ecs(const KxGeVector3d& normal, KxGePoint3d& point) {
    return point.transformBy(KxGeMatrix3d::worldToPlane(normal));
}

KxGeVector3d kxdbTransformNormal(const KxGeMatrix3d& xform, const KxGeVector3d& normal) {
    const KxGeVector3d transformed = xform * normal;
    return transformed.isZeroLength() ? normal : transformed.normal();
}

double kxdbScaleByMatrix(const KxGeMatrix3d& xform, double value) {
    return value * KxGeScale3d().extractScale(xform).sx;
}
