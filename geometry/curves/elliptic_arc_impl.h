#pragma once

#include "geometry/curves/curve_impl.h"
#include "geometry/foundation/constants.h"

/// The one implementation of circles, ellipses and their arcs. The point at an angle w is
/// C + a cos(w) U + b sin(w) V, and the angle is the parameter plus an offset that is usually 0.
/// "Major" and "minor" only name the axes U and V: either radius may be the longer, or zero.
class KxGeImpEllipArc3d : public KxGeImpCurve3d {
public:
    /// The unit circle.
    KxGeImpEllipArc3d();
    KxGeImpEllipArc3d(const KxGePoint3d& center, const KxGeVector3d& normal, double radius);
    KxGeImpEllipArc3d(const KxGePoint3d& center, const KxGeVector3d& majorAxis,
                      const KxGeVector3d& minorAxis, double majorRadius, double minorRadius,
                      double startAngle = 0, double endAngle = KxGe::kTwoPi);
    KxGeImpEllipArc3d(const KxGePoint3d& start, const KxGePoint3d& between, const KxGePoint3d& end);
    KxGeImpEllipArc3d(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2, double radius,
                      double& param1, double& param2, bool& success);
    KxGeImpEllipArc3d(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                      const KxGeImpCurve3d& curve3, double& param1, double& param2, double& param3,
                      bool& success);
    KxGeImpEllipArc3d(const KxGeImpEllipArc3d& other);
    KxGeImpEllipArc3d& operator=(const KxGeImpEllipArc3d& other);
    ~KxGeImpEllipArc3d() override;

    /// Null when the curve is of another class.
    static const KxGeImpEllipArc3d* cast(const KxGeImpCurve3d& curve) {
        const bool isArc = curve.type(KxGe::kOwnView) == KxGe::kEllipArc3d;
        return isArc ? static_cast<const KxGeImpEllipArc3d*>(&curve) : nullptr;
    }

    /// An end angle below the start is raised by whole turns; a negative radius reverses its axis.
    KxGeImpEllipArc3d& set(const KxGePoint3d& center, const KxGeVector3d& normal, double radius);
    KxGeImpEllipArc3d& set(const KxGePoint3d& center, const KxGeVector3d& majorAxis,
                           const KxGeVector3d& minorAxis, double majorRadius, double minorRadius,
                           double startAngle = 0, double endAngle = KxGe::kTwoPi);
    /// Collinear points give a flat arc from the first to the last.
    KxGeImpEllipArc3d& set(const KxGePoint3d& start, const KxGePoint3d& between,
                           const KxGePoint3d& end);
    /// The fillet between two coplanar curves. The parameters are where the search starts, and
    /// then where the arc touches.
    KxGeImpEllipArc3d& set(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                           double radius, double& param1, double& param2, bool& success);
    /// The circle in the XY plane that touches three curves.
    KxGeImpEllipArc3d& set(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                           const KxGeImpCurve3d& curve3, double& param1, double& param2,
                           double& param3, bool& success);
    KxGeImpEllipArc3d& setCenter(const KxGePoint3d& center);
    KxGeImpEllipArc3d& setRadii(double majorRadius, double minorRadius);
    KxGeImpEllipArc3d& setAxes(const KxGeVector3d& majorAxis, const KxGeVector3d& minorAxis);
    KxGeImpEllipArc3d& setAngles(double startAngle, double endAngle);

    KxGePoint3d center() const { return m_center; }
    KxGeVector3d majorAxis() const { return m_majorAxis; }
    KxGeVector3d minorAxis() const { return m_minorAxis; }
    KxGeVector3d normal() const { return m_majorAxis.crossProduct(m_minorAxis); }
    double majorRadius() const { return m_majorRadius; }
    double minorRadius() const { return m_minorRadius; }
    double startAngle() const { return m_startParam + m_angleOffset; }
    double endAngle() const { return m_endParam + m_angleOffset; }
    double angleOffset() const { return m_angleOffset; }
    KxGePoint3d startPoint() const { return evalPoint(m_startParam); }
    KxGePoint3d endPoint() const { return evalPoint(m_endParam); }
    /// The first derivative.
    KxGeVector3d tangentAt(double param) const;
    void getPlane(KxGeImpPlanarEnt& plane) const;
    bool isPlanar(const KxGeTol& = KxGeContext::gTol) const { return true; }
    bool isCircular(const KxGeTol& tol = KxGeContext::gTol) const;
    /// Strictly inside the full ellipse, and in its plane.
    bool isInside(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const;
    /// Of the similar ellipse through the point. False for a point off the plane or on the axis.
    bool tangent(const KxGePoint3d& point, KxGeImpLinearEnt3d& line,
                 const KxGeTol& tol = KxGeContext::gTol) const;

    /// Moves a parameter by whole turns into the arc, or else next to it.
    void normalizeParam(double& param) const;
    /// Moves a value by whole turns, and tells whether it then lies in the range.
    static bool wrapAngleIntoRange(double low, double high, double& value, double tolerance);

    /// `count` points are written; a touching contact is one point, with `touches` set.
    bool intersectWithPlane(const KxGeImpPlanarEnt& plane, int& count, KxGePoint3d& first,
                            KxGePoint3d& second, bool& touches,
                            const KxGeTol& tol = KxGeContext::gTol) const;
    bool intersectWithLine(const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                           KxGePoint3d& second, bool& touches,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    /// For circular arcs.
    bool intersectWithArc(const KxGeImpEllipArc3d& other, int& count, KxGePoint3d& first,
                          KxGePoint3d& second, bool& touches,
                          const KxGeTol& tol = KxGeContext::gTol) const;
    bool projIntersectWith(const KxGeImpLinearEnt3d& line, const KxGeVector3d& direction,
                           int& count, KxGePoint3d& onArc1, KxGePoint3d& onArc2,
                           KxGePoint3d& onLine1, KxGePoint3d& onLine2,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    void getClosestPointToLine(const KxGeImpLinearEnt3d& line, KxGeImpPointOnCurve3d& onThis,
                               KxGeImpPointOnCurve3d& onLine,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    void getClosestPointToArc(const KxGeImpEllipArc3d& other, KxGeImpPointOnCurve3d& onThis,
                              KxGeImpPointOnCurve3d& onOther,
                              const KxGeTol& tol = KxGeContext::gTol) const;
    /// Finds the point of the ellipse that the matrix maps to the given one.
    bool reverseMap(const KxGePoint3d& image, const KxGeMatrix3d& matrix,
                    KxGeImpPointOnCurve3d& onThis, const KxGeTol& tol = KxGeContext::gTol) const;

    using KxGeImpCurve3d::boundBlock;
    using KxGeImpCurve3d::closestPointTo;
    using KxGeImpCurve3d::getClosestPointTo;
    using KxGeImpCurve3d::getSamplePoints;

    KxGeImpEllipArc3d* copy() const override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// The axes stay orthonormal only under a similarity.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    KxGeImpEntity3d& translateBy(const KxGeVector3d& offset) override;
    KxGeImpEntity3d& scaleBy(double factor, const KxGePoint3d& center) override;
    void getInterval(KxGeInterval& interval) const override;
    void getInterval(KxGeInterval& interval, KxGePoint3d& start, KxGePoint3d& end) const override;
    KxGeImpCurve3d& setInterval() override;
    KxGeImpCurve3d& setInterval(const KxGeInterval& interval) override;
    KxGeImpCurve3d& reverseParam() override;

    KxGePoint3d evalPoint(double param) const override;
    KxGePoint3d evalPoint(double param, int count, KxGeVector3dArray& derivatives) const override;
    void evaluate(int order, KxGePointOnCurve3dData& data, bool allOrders) const override;
    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(const KxGePoint3d& point, double& param,
              const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(double param, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isWithinBounds(const KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    double paramOf(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;

    bool isClosed(const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isPeriodic(double& period) const override;
    bool isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isLinear(KxGeImpLinearEnt3d&, const KxGeTol& = KxGeContext::gTol) const override {
        return false;
    }
    bool isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isDegenerate(KxGeImpEntity3d*& simpler,
                      const KxGeTol& tol = KxGeContext::gTol) const override;
    /// On a circle, the counter-clockwise way from the one point to the other.
    double length(double from, double to, double tol) const override;
    double paramAtLength(double datum, double length, bool forward, double tol) const override;
    bool area(double from, double to, double& value,
              const KxGeTol& tol = KxGeContext::gTol) const override;
    void getSamplePoints(double from, double to, double approxEps, KxGeImpPointOnCurve3d& walker,
                         KxGePoint3dArray& points, KxGeDoubleArray& params,
                         KxGeVector3dArray* firstDerivs,
                         KxGeVector3dArray* secondDerivs) const override;
    KxGeImpBoundBlock3d boundBlock(int dimension, const KxGeInterval& range,
                                   bool oriented) const override;
    void getSplitCurves(double param, KxGeImpCurve3d*& first,
                        KxGeImpCurve3d*& second) const override;

    KxGePoint3d closestPointTo(const KxGePoint3d& point,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    void getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    void getClosestPointTo(const KxGeImpCurve3d& other, KxGeImpPointOnCurve3d& onThis,
                           KxGeImpPointOnCurve3d& onOther,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    bool getNormalPoint(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d* project(const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                             const KxGeTol& tol = KxGeContext::gTol) const override;
    void reverseProject(const KxGeImpPointOnCurve3d& onProjection, const KxGeImpPlanarEnt& plane,
                        const KxGeVector3d& direction, KxGeImpPointOnCurve3d& onThis,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d* exactOffset(double distance, const KxGeVector3d& normal,
                                 KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                 KxGe::OffsetCrvExtType extType,
                                 const KxGeTol& tol = KxGeContext::gTol) const override;

    bool intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                       KxGeCurveIntData& record,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectWith(const KxGeInterval& range1, const KxGeInterval& range2,
                       const KxGeVector3d& normal, KxGeCurveIntData& record,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal, double offset,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool unboundedOverlap(const KxGeImpCurve3d& other, bool& sameDirection,
                          const KxGeTol& tol = KxGeContext::gTol) const override;

    /// The axes at the length of their radii.
    KxGeVector3d majorVector() const { return m_majorAxis * m_majorRadius; }
    KxGeVector3d minorVector() const { return m_minorAxis * m_minorRadius; }
    /// From the centre to the point of the full ellipse that lies farthest along the direction.
    KxGeVector3d extremeVector(const KxGeVector3d& direction) const;

private:
    void setParams(double start, double end);
    void setAngleOffset(double offset);
    void normalizeAngles();
    bool wrapParam(double& param) const {
        return wrapAngleIntoRange(m_startParam, m_endParam, param, 0);
    }
    bool isEndPoint(const KxGePoint3d& point, const KxGeTol& tol) const;
    bool isInPlane(const KxGePoint3d& point, const KxGeTol& tol) const;
    bool isOnAxis(const KxGePoint3d& point, const KxGeTol& tol) const;
    double angleOf(const KxGePoint3d& point) const;
    double closestParamTo(const KxGePoint3d& point, const KxGeTol& tol) const;
    bool intersectConcentric(const KxGeImpEllipArc3d& other, int& count, KxGePoint3d& first,
                             KxGePoint3d& second, const KxGeTol& tol) const;
    KxGeImpEntity3d* projectEdgeOn(const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                                   const KxGeTol& tol) const;

    KxGePoint3d m_center;
    KxGeVector3d m_majorAxis = KxGeVector3d::kXAxis;
    KxGeVector3d m_minorAxis = KxGeVector3d::kYAxis;
    double m_minorRadius = 1;
    double m_majorRadius = 1;
    double m_startParam = 0;
    double m_endParam = KxGe::kTwoPi;
    double m_angleOffset = 0;
};
