#pragma once

// Small routines that the curve and circle exports share.

#include <vector>

#include "modeler/kernel/kxil.h"

namespace modeler {

inline constexpr double kFullTurn = 6.283185307179586;

/// The reference direction of the plane of a normal, by the arbitrary-axis rule. Answers -1,
/// leaving the plain cross product, when it is too short to be made a unit vector.
int modelerArbitraryAxis(const kxil::vector& normal, kxil::vector& direction);
/// The arc cosine, with arguments outside [-1, 1] clamped.
double clampedAcos(double cosine);
/// The angle modulo a full turn, in [0, 2 pi).
double normalizedAngle(double angle);

/// The point moved along the direction onto the plane of a point and a normal.
kxil::position modelerProjectPointToPlane(const kxil::position& point,
                                          const kxil::position& planePoint,
                                          const kxil::vector& normal,
                                          const kxil::vector& direction);

enum PlaneOfPoints { kNotPlanar = 0, kPlanar = 1, kDegenerate = 2 };
/// The plane through the points: a point of it and its unit normal.
int modelerPlaneOfPoints(const std::vector<kxil::position>& points, kxil::position& point,
                         kxil::vector& normal);
bool modelerPointsCollinear(const kxil::position& a, const kxil::position& b,
                            const kxil::position& c);
/// The circle through three points, by the geometry library.
int modelerCircleThroughPoints(const kxil::position& p1, const kxil::position& p2,
                               const kxil::position& p3, kxil::position& centre, double& radius);
/// Projects the semi-diameters of an ellipse along the direction onto the plane, and turns them
/// into its principal axes; the centre moves onto the plane.
void modelerProjectEllipseAxes(const kxil::position& planePoint, const kxil::vector& planeNormal,
                               const kxil::vector& direction, kxil::position& centre,
                               kxil::vector& major, kxil::vector& minor);
/// The ends of the segment that an ellipse seen edge-on projects to; 0 when it is not edge-on.
int modelerEllipseEdgeOnExtremes(const kxil::position& planePoint, const kxil::vector& planeNormal,
                                 const kxil::vector& direction, const kxil::position& centre,
                                 const kxil::vector& major, const kxil::vector& minor,
                                 kxil::position& first, kxil::position& second, double& angle);

/// An ellipse in the plane of z = 0, with its parameters.
struct PlaneEllipse {
    double cx = 0;
    double cy = 0;
    double mx = 0;
    double my = 0;
    double ratio = 1;
    double start = 0;
    double end = 0;
};
/// The ellipse centred at c through the three points; 0 or 150, with the indices of an angle
/// test that failed.
int modelerEllipseThroughPoints(const kxil::position& c, const kxil::position points[3],
                                PlaneEllipse& ellipse, int indices[3]);
/// The ellipse with a diameter between points a and b, its major axis towards point axis.
int modelerEllipseFromDiameter(const kxil::position points[3], int a, int b, int axis, int other,
                               PlaneEllipse& ellipse);

kxil::vector cross(const kxil::vector& a, const kxil::vector& b);
double dot(const kxil::vector& a, const kxil::vector& b);
double length(const kxil::vector& v);
kxil::vector unit(const kxil::vector& v);
kxil::vector difference(const kxil::position& a, const kxil::position& b);

}  // namespace modeler
