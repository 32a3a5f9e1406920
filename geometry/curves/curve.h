#pragma once

#include "geometry/curves/curve_types.h"
#include "geometry/curves/space.h"
#include "geometry/foundation/bound_block.h"
#include "geometry/foundation/interval.h"

class KxGeImpCurve3d;

/// What every curve can do, in the plane or in space. Entities that come back through a pointer
/// are new and belong to the caller.
template <class Space>
class KxGeCurveIn : public Space::Entity {
public:
    using Imp = KxGeImpCurve3d;
    using Entity = typename Space::Entity;
    using Point = typename Space::Point;
    using Vector = typename Space::Vector;
    using Curve = typename Space::Curve;
    using PointOnCurve = typename Space::PointOnCurve;
    using BoundBlock = typename Space::BoundBlock;

    explicit KxGeCurveIn(KxGeBinding binding) : Entity(binding) {}

    void getInterval(KxGeInterval& interval) const;
    /// In the plane, the point of an open end is left alone.
    void getInterval(KxGeInterval& interval, Point& start, Point& end) const;
    /// Refuses an interval that is open at other ends than the present one.
    bool setInterval(const KxGeInterval& interval);
    /// Back to the natural interval.
    Curve& setInterval();
    Curve& reverseParam();
    bool hasStartPoint(Point& start) const;
    bool hasEndPoint(Point& end) const;

    Point evalPoint(double param) const;
    /// With the first `count` derivatives, of which there are three at most.
    Point evalPoint(double param, int count, KxGeArray<Vector>& derivatives) const;
    /// The corners of a polyline that keeps within `approxEps` of the curve.
    void getSamplePoints(double from, double to, double approxEps, KxGeArray<Point>& points,
                         KxGeDoubleArray& params) const;
    /// Evenly spaced in parameter. A periodic curve leaves out the last, which repeats the first.
    void getSamplePoints(int count, KxGeArray<Point>& points) const;

    bool isOn(const Point& point, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isOn(const Point& point, double& param, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isOn(double param, const KxGeTol& tol = KxGeContext::gTol) const;
    double paramOf(const Point& point, const KxGeTol& tol = KxGeContext::gTol) const;

    double distanceTo(const Point& point, const KxGeTol& tol = KxGeContext::gTol) const;
    double distanceTo(const Curve& other, const KxGeTol& tol = KxGeContext::gTol) const;
    Point closestPointTo(const Point& point, const KxGeTol& tol = KxGeContext::gTol) const;
    Point closestPointTo(const Curve& other, Point& onOther,
                         const KxGeTol& tol = KxGeContext::gTol) const;
    void getClosestPointTo(const Point& point, PointOnCurve& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    void getClosestPointTo(const Curve& other, PointOnCurve& onThis, PointOnCurve& onOther,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    /// These two search from where the points stand, within the neighbourhoods if given.
    void getLocalClosestPoints(const Point& point, PointOnCurve& onThis,
                               const KxGeInterval* neighborhood = nullptr,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    void getLocalClosestPoints(const Curve& other, PointOnCurve& onThis, PointOnCurve& onOther,
                               const KxGeInterval* neighborhood = nullptr,
                               const KxGeInterval* otherNeighborhood = nullptr,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    /// The foot of a perpendicular from the point, near where `onThis` stands.
    bool getNormalPoint(const Point& point, PointOnCurve& onThis,
                        const KxGeTol& tol = KxGeContext::gTol) const;

    BoundBlock boundBlock() const;
    BoundBlock boundBlock(const KxGeInterval& range) const;
    /// Aligned with the axes.
    BoundBlock orthoBoundBlock() const;
    BoundBlock orthoBoundBlock(const KxGeInterval& range) const;

    bool isClosed(const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPeriodic(double& period) const;
    bool isLinear(typename Space::Line& line, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isDegenerate(Entity*& simpler, const KxGeTol& tol = KxGeContext::gTol) const;

    double length(double from, double to, double tol = KxGeContext::gTol.equalPoint()) const;
    /// The datum itself when the search fails.
    double paramAtLength(double datum, double length, bool forward = true,
                         double tol = KxGeContext::gTol.equalPoint()) const;
    /// Between the curve and its chord. False unless the curve is planar.
    bool area(double from, double to, double& value, const KxGeTol& tol = KxGeContext::gTol) const;

    /// Both are null when the parameter is not strictly inside.
    void getSplitCurves(double param, Curve*& first, Curve*& second) const;
    /// The pieces are envelopes; those marked in `isNew` belong to the caller.
    bool explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                 const KxGeInterval* range = nullptr) const;

protected:
    Curve& self();
    void trimmedOffset(double distance, const KxGeVector3d& normal, KxGeVoidPointerArray& curves,
                       KxGe::OffsetCrvExtType extType, const KxGeTol& tol) const;

private:
    BoundBlock blockOver(const KxGeInterval& range, bool oriented) const;
};

/// Base of every curve in space.
class KxGeCurve3d : public KxGeCurveIn<KxGeSpace3d> {
public:
    using KxGeCurveIn::KxGeCurveIn;

    /// These four measure distances as they look along the direction.
    KxGePoint3d projClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                                   const KxGeTol& tol = KxGeContext::gTol) const;
    KxGePoint3d projClosestPointTo(const KxGeCurve3d& other, const KxGeVector3d& direction,
                                   KxGePoint3d& onOther,
                                   const KxGeTol& tol = KxGeContext::gTol) const;
    void getProjClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                               KxGePointOnCurve3d& onThis,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    void getProjClosestPointTo(const KxGeCurve3d& other, const KxGeVector3d& direction,
                               KxGePointOnCurve3d& onThis, KxGePointOnCurve3d& onOther,
                               const KxGeTol& tol = KxGeContext::gTol) const;

    /// A curve or a point; null for a curve that cannot be projected.
    KxGeEntity3d* project(const KxGePlane& plane, const KxGeVector3d& direction,
                          const KxGeTol& tol = KxGeContext::gTol) const;
    KxGeEntity3d* orthoProject(const KxGePlane& plane,
                               const KxGeTol& tol = KxGeContext::gTol) const;

    bool isPlanar(KxGePlane& plane, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isCoplanarWith(const KxGeCurve3d& other, KxGePlane& plane,
                        const KxGeTol& tol = KxGeContext::gTol) const;

    /// A positive distance is to the left, seen from the normal's side. The curves are envelopes.
    void getTrimmedOffset(double distance, const KxGeVector3d& normal, KxGeVoidPointerArray& curves,
                          KxGe::OffsetCrvExtType extType,
                          const KxGeTol& tol = KxGeContext::gTol) const {
        trimmedOffset(distance, normal, curves, extType, tol);
    }
};

/// Base of every curve in the plane.
class KxGeCurve2d : public KxGeCurveIn<KxGeSpace2d> {
public:
    using KxGeCurveIn::KxGeCurveIn;

    /// A positive distance is to the left. The curves are envelopes.
    void getTrimmedOffset(double distance, KxGeVoidPointerArray& curves,
                          KxGe::OffsetCrvExtType extType,
                          const KxGeTol& tol = KxGeContext::gTol) const {
        trimmedOffset(distance, KxGeVector3d::kZAxis, curves, extType, tol);
    }
};
