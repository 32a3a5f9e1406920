// The operations of points, vectors, matrices and entities that take a plane or a line.

#include "geometry/curves/line.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/foundation/values.h"

namespace {

// Holds the axes as stored, neither normalised nor made perpendicular, so 2D coordinates count in
// axis lengths.
struct PlaneFrame {
    explicit PlaneFrame(const KxGePlanarEnt& plane) { plane.get(origin, uAxis, vAxis); }

    KxGePoint3d origin;
    KxGeVector3d uAxis;
    KxGeVector3d vAxis;
};

}  // namespace

KxGeVector3d& KxGeVector3d::set(const KxGePlanarEnt& plane, const KxGeVector2d& v) {
    const PlaneFrame frame(plane);
    return *this = frame.uAxis * v.x + frame.vAxis * v.y;
}

double KxGeVector3d::angleOnPlane(const KxGePlanarEnt& plane) const {
    KxGePoint3d origin;
    KxGeVector3d xAxis;
    KxGeVector3d yAxis;
    // The perpendicular unit axes are used here, since skewed or unequal plane axes would distort
    // the angle. Any part of the vector along the normal drops out.
    plane.getCoordSystem(origin, xAxis, yAxis);
    return KxGeVector2d(dotProduct(xAxis), dotProduct(yAxis)).angle();
}

KxGeVector2d KxGeVector3d::convert2d(const KxGePlanarEnt& plane) const {
    const PlaneFrame frame(plane);
    // offV lies in the plane at right angles to v, so the dot product removes the v share and
    // leaves the u coordinate; offU does the reverse. With u (2,0,0) and v (1,1,0), the vector
    // (3,1,0) gives -4/-4 and 4/4, that is (1,1). A part along the normal is lost.
    const KxGeVector3d across = frame.uAxis.crossProduct(frame.vAxis);
    const KxGeVector3d offV = across.crossProduct(frame.vAxis);
    const KxGeVector3d offU = across.crossProduct(frame.uAxis);
    return {dotProduct(offV) / frame.uAxis.dotProduct(offV),
            dotProduct(offU) / frame.vAxis.dotProduct(offU)};
}

KxGePoint2d& KxGePoint2d::mirror(const KxGeLine2d& line) {
    const KxGePoint2d base = line.pointOnLine();
    return *this = base + (*this - base).mirror(line.direction());
}

KxGePoint3d& KxGePoint3d::set(const KxGePlanarEnt& plane, const KxGePoint2d& p) {
    return *this = plane.evalPoint(p);
}

KxGePoint3d& KxGePoint3d::mirror(const KxGePlane& plane) {
    // The vector is mirrored relative to a point of the plane, so planes away from the world
    // origin work too.
    const KxGePoint3d base = plane.pointOnPlane();
    return *this = base + (*this - base).mirror(plane.normal());
}

KxGePoint3d KxGePoint3d::project(const KxGePlane& plane, const KxGeVector3d& direction) const {
    return impOf(plane).projected(*this, direction);
}

KxGePoint3d KxGePoint3d::orthoProject(const KxGePlane& plane) const {
    return project(plane, plane.normal());
}

KxGePoint2d KxGePoint3d::convert2d(const KxGePlanarEnt& plane) const {
    // pointOnPlane is the origin of the same frame, which makes the offset's coordinates those of
    // the point.
    return KxGePoint2d::kOrigin + (*this - plane.pointOnPlane()).convert2d(plane);
}

KxGeMatrix2d KxGeMatrix2d::mirroring(const KxGeLine2d& line) {
    const KxGeVector2d direction = line.direction();
    // Each column is 2d(d.e) - e for a unit direction d. For d (1,0) the columns are (1,0) and
    // (0,-1), a mirror in the x axis.
    KxGeMatrix2d result;
    for (unsigned col = 0; col < 2; ++col)
        result.setColumn(col, direction * (2 * direction[col]) - kIdentity.column(col));
    return result.fixPoint(line.pointOnLine());
}

KxGeMatrix3d kxgeMirroring(const KxGeImpPlanarEnt& plane) {
    KxGePoint3d origin;
    KxGeVector3d xAxis;
    KxGeVector3d yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    // Taken from the axes so that the frame is consistent. Its sign does not matter, because the
    // mirror maps z to -z either way.
    const KxGeVector3d zAxis = xAxis.crossProduct(yAxis);
    return KxGeMatrix3d::alignCoordSys(origin, xAxis, yAxis, zAxis, origin, xAxis, yAxis, -zAxis);
}

KxGeMatrix3d KxGeMatrix3d::mirroring(const KxGePlane& plane) {
    return kxgeMirroring(impOf(plane));
}

KxGeMatrix3d KxGeMatrix3d::mirroring(const KxGeLine3d& line) {
    // Mirroring in a line is a half turn about it, so unlike the mirror in a plane it keeps
    // handedness.
    return rotation(KxGe::kPi, line.direction(), line.pointOnLine());
}

KxGeMatrix3d& KxGeMatrix3d::setToProjection(const KxGePlane& plane, const KxGeVector3d& direction) {
    const KxGeVector3d normal = plane.normal();
    // The columns are the projected world axes and the translation is the projected world origin.
    // For z = 3 along (0,0,1) the third column is zero and the translation (0,0,3).
    for (unsigned col = 0; col < 3; ++col)
        setColumn(col, kIdentity.column(col).project(normal, direction));
    return setTranslation(KxGePoint3d::kOrigin.project(plane, direction).asVector());
}

KxGeMatrix3d KxGeMatrix3d::planeToWorld(const KxGePlane& plane) {
    // The rotation depends on the normal alone, so the plane's own u and v directions are not
    // carried over.
    return planeToWorld(plane.normal()).setTranslation(plane.pointOnPlane().asVector());
}

KxGeMatrix3d KxGeMatrix3d::worldToPlane(const KxGePlane& plane) {
    KxGeMatrix3d result = worldToPlane(plane.normal());
    // The point has to be rotated before it is negated, so that the plane's origin lands on the
    // world origin.
    return result.setTranslation(-(result * plane.pointOnPlane().asVector()));
}

KxGeEntity3d& KxGeEntity3d::mirror(const KxGePlane& plane) {
    impOf(*this).mirror(impOf(plane));
    return *this;
}

KxGeEntity2d& KxGeEntity2d::mirror(const KxGeLine2d& line) {
    // The 2D line becomes the plane that stands upright on it, with the line's perpendicular as
    // normal, so that the 3D mirror can be reused.
    const KxGeImpPlanarEnt plane(KxGe::to3d(line.pointOnLine()),
                                 KxGe::to3d(line.direction().perpVector()));
    impOf(*this).mirror(plane);
    return *this;
}
