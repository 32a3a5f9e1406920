// The envelopes of circular and elliptic arcs.

#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/line.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/plane_impl.h"

using KxGe::to3d;

// An unchecked downcast that lets the setters answer the derived arc for chaining. It holds only
// once the object is a complete Self, so constructors must not come through here.
template <class Space, class Self>
Self& KxGeArcIn<Space, Self>::self() {
    return static_cast<Self&>(*this);
}

// The implementation works with points in space for both kinds of arc. Space::lower turns its
// results into this space's type, and Space::lift takes arguments the other way.
template <class Space, class Self>
typename Space::Point KxGeArcIn<Space, Self>::center() const {
    return Space::lower(impOf(*this).center());
}

template <class Space, class Self>
double KxGeArcIn<Space, Self>::startAng() const {
    return impOf(*this).startAngle();
}

template <class Space, class Self>
double KxGeArcIn<Space, Self>::endAng() const {
    return impOf(*this).endAngle();
}

template <class Space, class Self>
typename Space::Point KxGeArcIn<Space, Self>::startPoint() const {
    return Space::lower(impOf(*this).startPoint());
}

template <class Space, class Self>
typename Space::Point KxGeArcIn<Space, Self>::endPoint() const {
    return Space::lower(impOf(*this).endPoint());
}

template <class Space, class Self>
Self& KxGeArcIn<Space, Self>::setCenter(const Point& center) {
    impOf(*this).setCenter(Space::lift(center));
    return self();
}

template <class Space, class Self>
Self& KxGeArcIn<Space, Self>::setAngles(double startAngle, double endAngle) {
    impOf(*this).setAngles(startAngle, endAngle);
    return self();
}

template <class Space, class Self>
bool KxGeArcIn<Space, Self>::isInside(const Point& point, const KxGeTol& tol) const {
    return impOf(*this).isInside(Space::lift(point), tol);
}

namespace {

/// Runs an intersection of the implementation. In space, a point that it does not find is left
/// alone; in the plane it becomes the origin.
template <class Space, class Intersection>
bool withTwoPoints(typename Space::Point& first, typename Space::Point& second,
                   Intersection intersect) {
    // The implementation reports tangency through this flag, but it goes no further than this
    // function, so callers have just the count and the points to go by.
    bool touches = false;
    // Must be decided at compile time: a point of the plane cannot bind to the KxGePoint3d
    // references that the intersection takes, so this branch would not compile for the plane.
    if constexpr (Space::kDimension == 3) {
        return intersect(first, second, touches);
    } else {
        // Both start at the origin and are copied out whatever the answer. A caller in the plane
        // therefore loses the old values of its two points even when false is returned.
        KxGePoint3d points[2];
        const bool found = intersect(points[0], points[1], touches);
        first = Space::lower(points[0]);
        second = Space::lower(points[1]);
        return found;
    }
}

}  // namespace

template <class Space, class Self>
bool KxGeArcIn<Space, Self>::intersectWith(const typename Space::LinearEnt& line, int& count,
                                           Point& first, Point& second, const KxGeTol& tol) const {
    // Only the points go through the helper. The count is captured by reference and filled
    // directly by the implementation.
    return withTwoPoints<Space>(
        first, second, [&](KxGePoint3d& one, KxGePoint3d& two, bool& touches) {
            return impOf(*this).intersectWithLine(impOf(line), count, one, two, touches, tol);
        });
}

// The member bodies are in this source file, so other files can link only to the arcs instantiated
// here, and a new arc class needs its own line. The lines stand after the last member body because
// an explicit instantiation takes in just the members defined by then.
template class KxGeArcIn<KxGeSpace2d, KxGeCircArc2d>;
template class KxGeArcIn<KxGeSpace3d, KxGeCircArc3d>;
template class KxGeArcIn<KxGeSpace2d, KxGeEllipArc2d>;
template class KxGeArcIn<KxGeSpace3d, KxGeEllipArc3d>;

template <class Self>
KxGeVector3d KxGeSpatialArc<Self>::normal() const {
    return impOf(*this).normal();
}

// The result is written into the implementation behind the caller's plane, so the envelope passed
// in stays the same object.
template <class Self>
void KxGeSpatialArc<Self>::getPlane(KxGePlane& plane) const {
    impOf(*this).getPlane(impOf(plane));
}

template <class Self>
KxGePoint3d KxGeSpatialArc<Self>::closestPointToPlane(const KxGePlanarEnt& plane,
                                                      KxGePoint3d& pointOnPlane,
                                                      const KxGeTol& tol) const {
    return impOf(*this).closestPointTo(impOf(plane), pointOnPlane, tol);
}

// The roles are swapped here: the plane's implementation does the work and receives the arc as an
// argument. The points are in space already, so they are passed straight through.
template <class Self>
bool KxGeSpatialArc<Self>::intersectWith(const KxGePlanarEnt& plane, int& count, KxGePoint3d& first,
                                         KxGePoint3d& second, const KxGeTol& tol) const {
    return impOf(plane).intersectWith(impOf(*this), count, first, second, tol);
}

template <class Self>
bool KxGeSpatialArc<Self>::projIntersectWith(const KxGeLinearEnt3d& line,
                                             const KxGeVector3d& direction, int& count,
                                             KxGePoint3d& onArc1, KxGePoint3d& onArc2,
                                             KxGePoint3d& onLine1, KxGePoint3d& onLine2,
                                             const KxGeTol& tol) const {
    return impOf(*this).projIntersectWith(impOf(line), direction, count, onArc1, onArc2, onLine1,
                                          onLine2, tol);
}

// Instantiating a class does not instantiate the members of its base, so these lines are needed
// besides those for KxGeArcIn.
template class KxGeSpatialArc<KxGeCircArc3d>;
template class KxGeSpatialArc<KxGeEllipArc3d>;

template <class Self>
bool KxGePlanarArc<Self>::isClockWise() const {
    // An arc runs counter-clockwise about its normal, so in the plane the sign of the normal's z
    // tells the direction. With major axis (1, 0) and minor axis (0, -1) the normal is (0, 0, -1),
    // and the arc runs clockwise.
    return impOf(*this).normal().z < 0;
}

template class KxGePlanarArc<KxGeCircArc2d>;
template class KxGePlanarArc<KxGeEllipArc2d>;

// Circles and ellipses share one implementation class, so the kind passed to the binding is what
// marks this one as a circle. The same constant serves the plane and space.
template <class Space>
KxGeCircArcIn<Space>::KxGeCircArcIn()
    : Base(KxGeBinding::owning(new KxGeImpEllipArc3d, KxGe::kCircArc3d)) {}

template <class Space>
KxGeCircArcIn<Space>::KxGeCircArcIn(const Point& start, const Point& between, const Point& end)
    : KxGeCircArcIn() {
    // Not through set(): it answers the derived arc, which is not made until this returns.
    impOf(*this).set(Space::lift(start), Space::lift(between), Space::lift(end));
}

template <class Space>
typename Space::CircArc& KxGeCircArcIn<Space>::set(const Point& start, const Point& between,
                                                   const Point& end) {
    impOf(*this).set(Space::lift(start), Space::lift(between), Space::lift(end));
    return this->self();
}

// The arc is returned whether or not a circle was found, so callers must look at success before
// relying on it or on the two parameters.
template <class Space>
typename Space::CircArc& KxGeCircArcIn<Space>::set(const Curve& curve1, const Curve& curve2,
                                                   double radius, double& param1, double& param2,
                                                   bool& success) {
    impOf(*this).set(impOf(curve1), impOf(curve2), radius, param1, param2, success);
    return this->self();
}

template <class Space>
typename Space::CircArc& KxGeCircArcIn<Space>::set(const Curve& curve1, const Curve& curve2,
                                                   const Curve& curve3, double& param1,
                                                   double& param2, double& param3, bool& success) {
    impOf(*this).set(impOf(curve1), impOf(curve2), impOf(curve3), param1, param2, param3, success);
    return this->self();
}

template <class Space>
typename Space::CircArc& KxGeCircArcIn<Space>::setRadius(double radius) {
    // Both radii change together, which keeps the arc a circle: setRadius(5) becomes setRadii(5,
    // 5).
    impOf(*this).setRadii(radius, radius);
    return this->self();
}

template <class Space>
double KxGeCircArcIn<Space>::radius() const {
    // Either radius would do, since setRadius and the sets that take a radius give both the same
    // value.
    return impOf(*this).majorRadius();
}

// The reference vector of a circle is the major axis of the shared implementation, the direction
// from which its angles are measured.
template <class Space>
typename Space::Vector KxGeCircArcIn<Space>::refVec() const {
    return Space::lower(impOf(*this).majorAxis());
}

// The tangent is written into the implementation of the caller's line; the return value tells
// whether there is one.
template <class Space>
bool KxGeCircArcIn<Space>::tangent(const Point& point, typename Space::Line& line,
                                   const KxGeTol& tol) const {
    return impOf(*this).tangent(Space::lift(point), impOf(line), tol);
}

template <class Space>
bool KxGeCircArcIn<Space>::intersectWith(const CircArc& other, int& count, Point& first,
                                         Point& second, const KxGeTol& tol) const {
    return withTwoPoints<Space>(
        first, second, [&](KxGePoint3d& one, KxGePoint3d& two, bool& touches) {
            return impOf(*this).intersectWithArc(impOf(other), count, one, two, touches, tol);
        });
}

template class KxGeCircArcIn<KxGeSpace2d>;
template class KxGeCircArcIn<KxGeSpace3d>;

// No reference vector is given, so the direction of angle 0 is left to the implementation. Callers
// that depend on angles should use the overload that takes refVec.
KxGeCircArc3d& KxGeCircArc3d::set(const KxGePoint3d& center, const KxGeVector3d& normal,
                                  double radius) {
    impOf(*this).set(center, normal, radius);
    return *this;
}

KxGeCircArc3d& KxGeCircArc3d::set(const KxGePoint3d& center, const KxGeVector3d& normal,
                                  const KxGeVector3d& refVec, double radius, double startAngle,
                                  double endAngle) {
    // The order of the cross product sets the direction of the arc. Normal (0, 0, 1) and refVec
    // (1, 0, 0) give the minor axis (0, 1, 0), hence counter-clockwise about the normal; swapping
    // the factors would give (0, -1, 0) and turn it round.
    impOf(*this).set(center, refVec, normal.crossProduct(refVec), radius, radius, startAngle,
                     endAngle);
    return *this;
}

KxGeCircArc3d& KxGeCircArc3d::setAxes(const KxGeVector3d& normal, const KxGeVector3d& refVec) {
    // The minor axis is derived in the same way as in set, so the two agree on direction. Centre,
    // radius and angles are not passed.
    impOf(*this).setAxes(refVec, normal.crossProduct(refVec));
    return *this;
}

KxGeCircArc2d& KxGeCircArc2d::set(const KxGePoint2d& center, double radius, double startAngle,
                                  double endAngle, const KxGeVector2d& refVec, bool isClockWise) {
    // The perpendicular vector is a quarter turn to the left: refVec (1, 0) gives (0, 1). Negating
    // it for a clockwise arc turns the normal to -z, which is what isClockWise later reads.
    const KxGeVector2d across = isClockWise ? -refVec.perpVector() : refVec.perpVector();
    impOf(*this).set(to3d(center), to3d(refVec), to3d(across), radius, radius, startAngle,
                     endAngle);
    return *this;
}

KxGeCircArc2d& KxGeCircArc2d::set(const KxGePoint2d& start, const KxGePoint2d& end, double bulge,
                                  bool bulgeFlag) {
    const KxGeVector2d chord = end - start;
    // The height is the distance from the middle of the chord to the arc. With the flag set, bulge
    // is that height already; otherwise it is a ratio to half the chord, so bulge 1 on a chord of
    // length 2 gives 1, a half circle.
    const double height = bulgeFlag ? bulge : bulge * chord.length() / 2;
    // The height is laid off to the right of the chord, so a positive one gives a
    // counter-clockwise arc. From (0, 0) to (2, 0) with height 1 the middle point is (1, -1). With
    // height 0 the three points lie on one line.
    return set(start, start + chord / 2 - chord.perpVector().normal() * height, end);
}

KxGeCircArc2d& KxGeCircArc2d::setRefVec(const KxGeVector2d& refVec) {
    Imp& arc = impOf(*this);
    // Uses the present normal, read before the axes change, so a clockwise arc stays clockwise.
    // With normal (0, 0, -1) a new reference (0, 1) gives the minor axis (1, 0).
    arc.setAxes(to3d(refVec), arc.normal().crossProduct(to3d(refVec)));
    return *this;
}

KxGeCircArc2d& KxGeCircArc2d::setToComplement() {
    Imp& arc = impOf(*this);
    // Flipping the minor axis reverses the direction and moves the point at angle a to angle 2π -
    // a. The angles must therefore be mirrored as well, or the arc would end at other points.
    arc.setAxes(arc.majorAxis(), -arc.minorAxis());
    // An arc from 0 to π/2 becomes 2π to 3π/2. The end is now the lower and is raised to 7π/2, so
    // the arc sweeps the other three quarters between the same two end points.
    return setAngles(KxGe::kTwoPi - startAng(), KxGe::kTwoPi - endAng());
}

template <class Space>
KxGeEllipArcIn<Space>::KxGeEllipArcIn() : Base(KxGeBinding::owning(new KxGeImpEllipArc3d)) {}

// Takes a copy of the circle's implementation, which the new arc owns, and binds it with the kind
// of an ellipse. The circle keeps its own implementation.
template <class Space>
KxGeEllipArcIn<Space>::KxGeEllipArcIn(const CircArc& circle)
    : Base(KxGeBinding::owning(impOf(circle).copy(), KxGe::kEllipArc3d)) {}

template <class Space>
KxGeEllipArcIn<Space>::KxGeEllipArcIn(const Point& center, const Vector& majorAxis,
                                      const Vector& minorAxis, double majorRadius,
                                      double minorRadius, double startAngle, double endAngle)
    : KxGeEllipArcIn() {
    // Not through set(): it answers the derived arc, which is not made until this returns.
    impOf(*this).set(Space::lift(center), Space::lift(majorAxis), Space::lift(minorAxis),
                     majorRadius, minorRadius, startAngle, endAngle);
}

template <class Space>
typename Space::EllipArc& KxGeEllipArcIn<Space>::set(const CircArc& circle) {
    const KxGeImpEllipArc3d& arc = impOf(circle);
    // Copies the values into the implementation already bound, not the implementation itself, so
    // this arc keeps its binding and kind. Both sides hold values in space, so no lift or lower is
    // needed.
    impOf(*this).set(arc.center(), arc.majorAxis(), arc.minorAxis(), arc.majorRadius(),
                     arc.minorRadius(), arc.startAngle(), arc.endAngle());
    return this->self();
}

template <class Space>
typename Space::EllipArc& KxGeEllipArcIn<Space>::set(const Point& center, const Vector& majorAxis,
                                                     const Vector& minorAxis, double majorRadius,
                                                     double minorRadius, double startAngle,
                                                     double endAngle) {
    impOf(*this).set(Space::lift(center), Space::lift(majorAxis), Space::lift(minorAxis),
                     majorRadius, minorRadius, startAngle, endAngle);
    return this->self();
}

// Both axes come from the caller. Unlike the circle's setAxes, nothing here derives the second
// from a normal, so the pair also decides the direction of the arc.
template <class Space>
typename Space::EllipArc& KxGeEllipArcIn<Space>::setAxes(const Vector& majorAxis,
                                                         const Vector& minorAxis) {
    impOf(*this).setAxes(Space::lift(majorAxis), Space::lift(minorAxis));
    return this->self();
}

template <class Space>
typename Space::EllipArc& KxGeEllipArcIn<Space>::setMajorRadius(double radius) {
    // The implementation takes both radii at once, so the other one is read back and passed
    // unchanged. With radii 5 and 3, a new major radius of 2 is passed on as (2, 3), with no swap
    // to keep the major one longer.
    impOf(*this).setRadii(radius, minorRadius());
    return this->self();
}

template <class Space>
typename Space::EllipArc& KxGeEllipArcIn<Space>::setMinorRadius(double radius) {
    impOf(*this).setRadii(majorRadius(), radius);
    return this->self();
}

// The axis gives the direction; the size along it is read from majorRadius and is set separately,
// through setRadii.
template <class Space>
typename Space::Vector KxGeEllipArcIn<Space>::majorAxis() const {
    return Space::lower(impOf(*this).majorAxis());
}

template <class Space>
typename Space::Vector KxGeEllipArcIn<Space>::minorAxis() const {
    return Space::lower(impOf(*this).minorAxis());
}

template <class Space>
double KxGeEllipArcIn<Space>::majorRadius() const {
    return impOf(*this).majorRadius();
}

template <class Space>
double KxGeEllipArcIn<Space>::minorRadius() const {
    return impOf(*this).minorRadius();
}

template <class Space>
bool KxGeEllipArcIn<Space>::isCircular(const KxGeTol& tol) const {
    return impOf(*this).isCircular(tol);
}

// Only the members of KxGeEllipArcIn are covered here; those it inherits come from the
// instantiations further up.
template class KxGeEllipArcIn<KxGeSpace2d>;
template class KxGeEllipArcIn<KxGeSpace3d>;
