#pragma once

// The geometry helpers of the drawing context, offered to its callers too: angles, view
// transforms, three-point circles, chord deviation and segment counts, clipping of infinite lines
// and segments to a rectangle, face normals, entity coordinate systems, the displayed length of an
// arc, and face triangulation. Degenerate input is answered, not reported.

#include <cstdint>

#include "database/include/gi_types.h"
#include "database/include/object_id.h"
#include "geometry/foundation/matrix3d.h"

class KxDbBlockTableRecord;
class KxGeCircArc3d;
class KxGiViewport;
class KxGixImpContext;
struct KxGixClipPolygon;

namespace KxGix {

enum ClipResult { kClipOutside = 0, kClipVisible = 3 };

/// The colour of a palette index as 0x00BBGGRR. Indexes outside 0-255 give black.
unsigned long kxdbGetRGB(int index);

}  // namespace KxGix

/// Receives each triangle of triangulateFace: its three points, the count 3, and the caller's data.
using KxGixTriangleCallback = void (*)(KxGePoint3d* triangle, int count, void* data);

class KxGixUtilities {
public:
    /// In [0, 2 pi); an angle too large to carry a fraction is 0.
    static double fixangle(double angle);
    /// Of the direction from the first point to the second.
    static double angle(double x1, double y1, double x2, double y2);
    /// The same in x and y.
    static double angle2(const KxGePoint3d& first, const KxGePoint3d& second);
    /// Columns 0 to 3 of the upper three rows; the last row stays.
    static void matrixFromVectors(KxGeMatrix3d& matrix, const KxGeVector3d& xAxis,
                                  const KxGeVector3d& yAxis, const KxGeVector3d& zAxis,
                                  const KxGeVector3d& origin);

    /// The chord deviation that keeps a curve smooth in the viewport, near the point.
    static double doDeviation(KxGiDeviationType kind, const KxGePoint3d& point,
                              KxGiRegenType regenType, KxGiViewport& viewport,
                              KxGixImpContext& context);
    /// The sides of a circle as the viewport shows it: at least 8, at most maximumSegments.
    static double computeNumberOfSides(const KxGePoint3d& center, double radius,
                                       const KxGiViewport* viewport,
                                       const KxGeMatrix3d& modelTransform, KxGiRegenType regenType);
    static int maximumSegments(KxGiRegenType regenType, int flag);
    /// The scale of b x a.
    static double viewportScaleFactor(const KxGeMatrix3d& a, const KxGeMatrix3d& b);

    /// The circle through three points.
    static void convertCircle(const KxGePoint3d& first, const KxGePoint3d& second,
                              const KxGePoint3d& third, KxGePoint3d& center, double& radius,
                              KxGeVector3d& normal);
    /// The arc from start through mid to end; the sweep lies in (0, 2 pi].
    static void convertArc(const KxGePoint3d& start, const KxGePoint3d& mid, const KxGePoint3d& end,
                           KxGePoint3d& center, double& radius, KxGeVector3d& normal,
                           KxGeVector3d& startVector, double& startAngle, double& sweep);

    /// Drops each point equal to the one before it. Answers eOk.
    static Ozra::ErrorStatus removeZeroLengthEdges(KxGixClipPolygon* polygon);

    /// The view transform of a view direction, without twist or target.
    static void calcDefaultViewTransformFromViewDir(KxGeMatrix3d& matrix,
                                                    const KxGeVector3d& viewDirection);
    static void establishViewTransform(const KxGeVector3d& viewDirection, double twist,
                                       const KxGePoint3d& target, KxGeMatrix3d& matrix);

    /// Bit 16 for a direction along an axis, 2 when it does not rise, 1 when it does not go right.
    static int vectorQuadrant(double x1, double y1, double x2, double y2);
    /// Cuts the line through both points to the rectangle; replaces both points.
    static KxGix::ClipResult clipXlineVector(double& x1, double& y1, double& x2, double& y2,
                                             double xmin, double ymin, double xmax, double ymax);
    /// Cuts the ray from the first point through the second; replaces only the second.
    static KxGix::ClipResult clipRayVector(double x1, double y1, double& x2, double& y2,
                                           double xmin, double ymin, double xmax, double ymax);
    /// Answers 0: no circle is known to lie off the screen.
    static int circleOffScreen(const KxGeCircArc3d& circle, int16_t viewportId);
    static void dumpMatrix(const char* label, const KxGeMatrix3d& matrix);

    /// The unit normal of the three points' plane; answers 0 and the raw product when it is none.
    static int pointCross(KxGeVector3d& normal, const KxGePoint3d& p0, const KxGePoint3d& p1,
                          const KxGePoint3d& p2);
    /// The normal of the first three points that span a plane; answers 0 when none do.
    static int faceNormal(KxGeVector3d& normal, const KxGePoint3d* points, unsigned long count);
    /// The x axis that the arbitrary-axis rule gives a normal.
    static void calcArbitraryAxis(const KxGeVector3d& normal, KxGeVector3d& xAxis);
    /// The entity coordinate system of a normal; answers 0 for the z axis, whose is the identity.
    static int getECSFromNormal(KxGeMatrix3d& matrix, const KxGeVector3d& normal);

    /// The length of an arc of the xy plane after the 2D part of the transform; -1 when the
    /// transform flattens it to a line.
    static double lengthOfDisplayedEllipticalArc(double radius, double startAngle, double endAngle,
                                                 KxGeMatrix3d transform);
    /// Cuts the segment of two points to the rectangle in x and y, in place. Answers 1 when some
    /// of it lies in the rectangle widened by the tolerances, else 0.
    static int clipVectorToRectIgnoreZ(KxGePoint3d* const points, const double& xmin,
                                       const double& ymin, const double& xmax, const double& ymax,
                                       double xTolerance, double yTolerance);

    /// Cuts the face of a face list, its outer loop and then its holes, into triangles that keep
    /// the loops' winding. The callback's data is `data`, or a pointer to a zero when it is null.
    static void triangulateFace(const KxGePoint3d* vertices, const int32_t* faceList,
                                unsigned long faceListLength, const KxGeVector3d& normal,
                                KxGixTriangleCallback callback, void* data = nullptr);
};

/// Tests on database objects.
class KxGixDbUtilities {
public:
    /// The same stub, without following forwarding.
    static int equal(const KxDbObjectId& a, const KxDbObjectId& b);
    static int null(const KxDbObjectId& id);
    /// Whether the record is named "*PAPER_SPACE", exactly.
    static int isPaperspaceSheet(KxDbBlockTableRecord* record);
};
