// New curves from an arc: its projection and its offset.

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/kernel/trig_equation.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/plane_impl.h"

namespace {

// Half-axis vectors at full length, not unit directions.
struct Axes {
    KxGeVector3d major;
    KxGeVector3d minor;
};

/// The perpendicular axes of the ellipse with these conjugate ones, turning the same way.
Axes principalAxes(const KxGeVector3d& first, const KxGeVector3d& second, const KxGeTol& tol) {
    Axes axes{first, second};
    const bool perpendicular = first.isPerpendicularTo(second, tol);
    if (!perpendicular) {
        const double size = first.lengthSqrd() + second.lengthSqrd();
        // Dividing by the summed squares frees the equation from the size of the ellipse, so the
        // vector tolerance suits large and small ones alike.
        const double skew = first.dotProduct(second) / size;
        const double excess = (second.lengthSqrd() - first.lengthSqrd()) / size;
        NmVector cosines;
        NmVector sines;
        // Asks for the turn at which first * cos + second * sin is square to second * cos - first
        // * sin. Their product is skew * cos² + excess * cos * sin - skew * sin², which must be 0.
        // Vectors of lengths 1 and 1.414 at 45 degrees give half-axes 1.618 and 0.618; the product
        // of the two stays 1, as the area does.
        NmTrigEquation(skew, excess, -skew, 0, 0, 0, tol.equalVector()).solveCosSin(cosines, sines);
        if (cosines.length() > 0)
            axes = {first * cosines[0] + second * sines[0], second * cosines[0] - first * sines[0]};
    }
    // Puts the longer axis first. Taking the minor and the negated major is a quarter turn, which
    // keeps the sense of rotation; a plain swap would reverse it.
    const double lead = axes.major.lengthSqrd() - axes.minor.lengthSqrd();
    if (lead < 0 || (lead == 0 && perpendicular)) axes = {axes.minor, -axes.major};
    return axes;
}

}  // namespace

KxGeImpEntity3d* KxGeImpEllipArc3d::projectEdgeOn(const KxGeImpPlanarEnt& plane,
                                                  const KxGeVector3d& direction,
                                                  const KxGeTol& tol) const {
    // The arc's plane is seen from its edge, so the image is a straight segment.
    const KxGePoint3d start = plane.projected(startPoint(), direction);
    const KxGePoint3d end = plane.projected(endPoint(), direction);
    const auto endOfImage = [&](const KxGePoint3d& extreme) {
        const KxGePoint3d image = plane.projected(extreme, direction);
        // If the sweep does not reach this extreme of the ellipse, the image stops at whichever
        // projected end of the arc lies nearer to it.
        if (isWithinBounds(extreme, tol)) return image;
        return start.distanceTo(image) < end.distanceTo(image) ? start : end;
    };
    // Lies in the arc's plane and square to the view, so the two extremes along it bound the image
    // of the full ellipse.
    const KxGeVector3d extreme = extremeVector(direction.crossProduct(normal()));
    return new KxGeImpLinearEnt3d(endOfImage(m_center - extreme), endOfImage(m_center + extreme),
                                  true, true);
}

KxGeImpEntity3d* KxGeImpEllipArc3d::project(const KxGeImpPlanarEnt& plane,
                                            const KxGeVector3d& direction,
                                            const KxGeTol& tol) const {
    // Must be settled first: from here on the projected half-axes have to span a plane, and
    // edge-on they are parallel.
    if (direction.isPerpendicularTo(normal(), tol)) return projectEdgeOn(plane, direction, tol);

    // Projection keeps the centre and the linear form of the ellipse, but the images of the
    // half-axes are in general no longer perpendicular, so principalAxes has to find the true
    // ones.
    const KxGeVector3d first = majorVector().project(plane.normal(), direction);
    const KxGeVector3d second = minorVector().project(plane.normal(), direction);
    const auto [major, minor] = principalAxes(first, second, tol);
    // The constructor reduces the axes to unit length and sets the angle offset to 0. The lengths
    // are therefore passed separately, and the offset can be set only afterwards. The sweep is
    // carried over unchanged.
    auto* image = new KxGeImpEllipArc3d(plane.projected(m_center, direction), major, minor,
                                        major.length(), minor.length(), m_startParam, m_endParam);
    // The offset makes every parameter map to the projection of its own point.
    image->setAngleOffset(std::atan2(-second.dotProduct(major), first.dotProduct(major)) +
                          m_angleOffset);
    if (image->isCircular(tol) && (entity3d(false) || entity2d(false)))
        image->setKind(KxGe::kCircArc3d);
    return image;
}

bool KxGeImpEllipArc3d::reverseMap(const KxGePoint3d& image, const KxGeMatrix3d& matrix,
                                   KxGeImpPointOnCurve3d& onThis, const KxGeTol& tol) const {
    // Looks for the angle at which the mapped ellipse passes through the image point, then maps
    // the point found on this arc back again; the result tells whether it meets the image within
    // tolerance.
    const KxGePoint3d center = matrix * m_center;
    const KxGeVector3d major = matrix * majorVector();
    const KxGeVector3d minor = matrix * minorVector();
    // With a mapped half-axis shrunk to nothing, the angle can no longer be read from the image.
    if (center.isEqualTo(center + major, tol) || center.isEqualTo(center + minor, tol))
        return false;

    // The least-squares cosine and sine, both times the square of the image's area.
    const KxGeVector3d across = major.crossProduct(minor);
    const KxGeVector3d radial = image - center;
    // The two share one positive factor, and atan2 needs just their ratio, so nothing has to be
    // divided out.
    const double cosine = radial.crossProduct(minor).dotProduct(across);
    const double sine = major.crossProduct(radial).dotProduct(across);
    return (matrix * onThis.point(*this, std::atan2(sine, cosine) - m_angleOffset))
        .isEqualTo(image, tol);
}

void KxGeImpEllipArc3d::reverseProject(const KxGeImpPointOnCurve3d& onProjection,
                                       const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                                       KxGeImpPointOnCurve3d& onThis, const KxGeTol& tol) const {
    // Seen edge-on, the projection cannot be inverted.
    if (direction.isPerpendicularTo(normal(), tol))
        return KxGeImpCurve3d::reverseProject(onProjection, plane, direction, onThis, tol);
    // Expresses the projection as a matrix, so that reverseMap serves here as it does for any
    // other map.
    const KxGePlane view(KxGeBinding::borrowing(plane));
    reverseMap(onProjection.point(), KxGeMatrix3d::projection(view, direction), onThis, tol);
}

KxGeImpEntity3d* KxGeImpEllipArc3d::exactOffset(double distance, const KxGeVector3d& normal,
                                                KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                                KxGe::OffsetCrvExtType extType,
                                                const KxGeTol& tol) const {
    // The offset of an ellipse is not an ellipse, so the closed form is kept to circles.
    if (!isCircular(tol))
        return KxGeImpCurve3d::exactOffset(distance, normal, starts, ends, extType, tol);
    // The ranges are reported only if both arrays are given. They are emptied first and stay empty
    // unless the offset passes the centre.
    const bool listsRanges = starts && ends;
    if (listsRanges) {
        starts->setLogicalLength(0);
        ends->setLogicalLength(0);
    }
    // Holds when the offset runs inwards by exactly the radius, which leaves a circle of no size;
    // a position is returned in its place.
    if (majorVector().isEqualTo(normal.normal().crossProduct(m_minorAxis) * -distance, tol))
        return newPosition(m_center);

    // A positive distance shrinks the circle when `normal` agrees with the arc's own and widens it
    // when it does not.
    const double radius =
        m_majorRadius - (normal.dotProduct(this->normal()) >= 0 ? distance : -distance);
    // Negative once the offset has passed the centre: radius 5 and distance 7 give -2. The whole
    // sweep is then listed, and setRadii below flips both axes and takes radius 2, so each
    // parameter still lands 7 away from its source point, across the centre.
    if (radius < 0 && listsRanges) {
        starts->append(m_startParam);
        ends->append(m_endParam);
    }
    KxGeImpEllipArc3d* offset = copy();
    offset->setRadii(radius, radius);
    offset->createLink(*this, KxGeLinkName::kExactOffset);
    return offset;
}
