/*
 * Represents lines, rays and segments by one point, one direction and one interval, so the three
 * kinds differ only in which ends are bounded. Evaluation works on the endless carrier and ignores
 * the interval; bounds are a separate test that the intersection and closest-point methods apply
 * afterwards. The direction keeps its length, so parameters are not distances unless that length
 * is one. Code that needs the carrier alone builds it with openLine, and code that needs to know
 * whether another curve is straight asks cast.
 */
#pragma once

#include "geometry/curves/curve_impl.h"

/// The one implementation of lines, rays and segments: the points P + t d for t in an interval.
/// The constructors and `set` put a bounded start at 0 and a bounded end at 1.
class KxGeImpLinearEnt3d : public KxGeImpCurve3d {
public:
    /// The X axis.
    KxGeImpLinearEnt3d();
    /// Along the X axis. A ray has its end at the origin, whichever end that is.
    KxGeImpLinearEnt3d(bool startBounded, bool endBounded);
    // One unit of parameter spans the whole direction vector: with direction (2,0,0) and both ends
    // bounded, the segment runs from the point to 2 further along X.
    KxGeImpLinearEnt3d(const KxGePoint3d& point, const KxGeVector3d& direction, bool startBounded,
                       bool endBounded);
    KxGeImpLinearEnt3d(const KxGePoint3d& first, const KxGePoint3d& second, bool startBounded,
                       bool endBounded);
    // Gives no sign of whether the search converged. Both parameters are starting guesses on entry
    // and hold the last values on return.
    KxGeImpLinearEnt3d(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2, double& param1,
                       double& param2);
    // Here param is the starting guess and receives the touch parameter; success must be checked
    // before either it or the segment is used.
    KxGeImpLinearEnt3d(const KxGeImpCurve3d& curve, const KxGePoint3d& point, double& param,
                       bool& success);
    KxGeImpLinearEnt3d(const KxGeImpLinearEnt3d& other);
    KxGeImpLinearEnt3d& operator=(const KxGeImpLinearEnt3d& other);
    ~KxGeImpLinearEnt3d() override;

    static const KxGeImpLinearEnt3d& kXAxis;
    static const KxGeImpLinearEnt3d& kYAxis;
    static const KxGeImpLinearEnt3d& kZAxis;

    // Shares the point and direction of the entity it is built from, so a parameter means the same
    // on both.
    static KxGeImpLinearEnt3d openLine(const KxGePoint3d& point, const KxGeVector3d& direction) {
        return {point, direction, false, false};
    }
    /// Null when the curve is of another class.
    static const KxGeImpLinearEnt3d* cast(const KxGeImpCurve3d& curve) {
        // The static_cast rests on this comparison alone, so no other class may report this type
        // in its own view. The returned pointer borrows the curve and must not outlive it.
        const bool linear = curve.type(KxGe::kOwnView) == KxGe::kLinearEnt3d;
        return linear ? static_cast<const KxGeImpLinearEnt3d*>(&curve) : nullptr;
    }

    KxGeImpLinearEnt3d& set(const KxGePoint3d& point, const KxGeVector3d& direction,
                            bool startBounded, bool endBounded);
    KxGeImpLinearEnt3d& set(const KxGePoint3d& first, const KxGePoint3d& second, bool startBounded,
                            bool endBounded);
    /// The segment tangent to both curves as they look along Z, searched from the two parameters.
    KxGeImpLinearEnt3d& set(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                            double& param1, double& param2, bool& success);
    /// The segment from the point to where it touches a planar curve, near the parameter.
    KxGeImpLinearEnt3d& set(const KxGeImpCurve3d& curve, const KxGePoint3d& point, double& param,
                            bool& success);

    // The point at parameter 0, which need not belong to the entity: with an interval of [4, 10]
    // it lies outside.
    KxGePoint3d pointOnLine() const { return m_point; }
    /// Of unit length.
    KxGeVector3d direction() const { return m_direction.normal(); }
    /// As stored: the first derivative.
    KxGeVector3d velocity() const { return m_direction; }
    // Has a meaning only when the interval is bounded below; projectedEndsMeet checks that before
    // it calls.
    KxGePoint3d startPoint() const { return evalPoint(m_interval.lowerBound()); }
    // Needs an interval that is bounded above, as startPoint needs one bounded below.
    KxGePoint3d endPoint() const { return evalPoint(m_interval.upperBound()); }
    KxGePoint3d midPoint() const;
    KxGePoint3d baryComb(double weight) const;
    // Drops the bounds but keeps the parametrization, so parameters of this entity stay valid on
    // the line.
    void getLine(KxGeImpLinearEnt3d& line) const { line.set(m_point, m_direction, false, false); }
    void getPerpPlane(const KxGePoint3d& point, KxGeImpPlanarEnt& plane) const;
    // Relies on a midpoint, and so on both ends being bounded.
    void getBisector(KxGeImpPlanarEnt& plane) const { getPerpPlane(midPoint(), plane); }

    // Serves as the gate in front of the closed-form solutions, which divide by the cross product
    // of the two directions.
    bool isParallelTo(const KxGeImpLinearEnt3d& other,
                      const KxGeTol& tol = KxGeContext::gTol) const;
    bool isParallelTo(const KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGeImpLinearEnt3d& other,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGeImpPlanarEnt& plane,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    bool isColinearTo(const KxGeImpLinearEnt3d& other,
                      const KxGeTol& tol = KxGeContext::gTol) const;
    // Tells an entity that lies in the plane from one that misses it, a difference that a failed
    // intersection leaves open.
    bool isOn(const KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const;

    /// Unless the two are parallel, the crossing of their carriers is written whatever the answer.
    bool intersectWithLine(const KxGeImpLinearEnt3d& other, KxGePoint3d& point,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    bool intersectWithPlane(const KxGeImpPlanarEnt& plane, KxGePoint3d& point,
                            const KxGeTol& tol = KxGeContext::gTol) const;
    // The two points differ by a multiple of the direction. If the projections share a whole
    // stretch there is no single pair, and the answer is false.
    bool projIntersectWith(const KxGeImpLinearEnt3d& other, const KxGeVector3d& direction,
                           KxGePoint3d& onThis, KxGePoint3d& onOther,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    /// The result is new and belongs to the caller.
    bool overlap(const KxGeImpLinearEnt3d& other, KxGeImpLinearEnt3d*& result,
                 const KxGeTol& tol = KxGeContext::gTol) const;
    // Returns the point on this entity and writes its partner to onOther. Ends are taken into
    // account, so the pair can differ from the nearest points of the carriers.
    KxGePoint3d closestPointToLine(const KxGeImpLinearEnt3d& other, KxGePoint3d& onOther,
                                   const KxGeTol& tol = KxGeContext::gTol) const;

    using KxGeImpCurve3d::boundBlock;
    using KxGeImpCurve3d::closestPointTo;
    using KxGeImpCurve3d::getClosestPointTo;
    using KxGeImpCurve3d::getProjClosestPointTo;
    using KxGeImpCurve3d::overlap;

    // The caller owns the result. The narrowed return type lets overlap hand the copy on without a
    // cast.
    KxGeImpLinearEnt3d* copy() const override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    KxGeImpEntity3d& translateBy(const KxGeVector3d& offset) override;
    void getInterval(KxGeInterval& interval) const override { interval = m_interval; }
    /// The point of an open end is left alone.
    void getInterval(KxGeInterval& interval, KxGePoint3d& start, KxGePoint3d& end) const override;
    KxGeImpCurve3d& setInterval() override;
    KxGeImpCurve3d& setInterval(const KxGeInterval& interval) override;
    KxGeImpCurve3d& reverseParam() override;

    // Does not clamp to the interval: with P = (1,0,0) and d = (2,0,0), parameter 3 gives (7,0,0)
    // even on a segment that ends at 1. The intersection code depends on this and tests the bounds
    // afterwards.
    KxGePoint3d evalPoint(double param) const override { return m_point + m_direction * param; }
    KxGePoint3d evalPoint(double param, int count, KxGeVector3dArray& derivatives) const override;
    void evaluate(int order, KxGePointOnCurve3dData& data, bool allOrders) const override;
    // Asks for nearness to the line as well as for the bounds, which is why it can reject the
    // false crossing of two skew lines.
    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(const KxGePoint3d& point, double& param,
              const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(double param, const KxGeTol& tol = KxGeContext::gTol) const override;
    // The intersection and closest-point code calls this with points already on the carrier, where
    // only the position along the line is in doubt. Use isOn for an arbitrary point.
    bool isWithinBounds(const KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    double paramOf(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;

    bool isClosed(const KxGeTol& = KxGeContext::gTol) const override { return false; }
    // The period is left unwritten, so callers must not read it after a false answer.
    bool isPeriodic(double&) const override { return false; }
    bool isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isDegenerate(KxGeImpEntity3d*& simpler,
                      const KxGeTol& tol = KxGeContext::gTol) const override;
    double length(double from, double to, double tol) const override;
    double paramAtLength(double datum, double length, bool forward, double tol) const override;
    bool area(double from, double to, double& value,
              const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpBoundBlock3d boundBlock(int dimension, const KxGeInterval& range,
                                   bool oriented) const override;
    void getSplitCurves(double param, KxGeImpCurve3d*& first,
                        KxGeImpCurve3d*& second) const override;

    KxGePoint3d closestPointTo(const KxGePoint3d& point,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGePoint3d closestPointTo(const KxGeImpCurve3d& other, KxGePoint3d& onOther,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    void getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    void getClosestPointTo(const KxGeImpCurve3d& other, KxGeImpPointOnCurve3d& onThis,
                           KxGeImpPointOnCurve3d& onOther,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    void getProjClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                               KxGeImpPointOnCurve3d& onThis,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    bool getNormalPoint(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d* project(const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                             const KxGeTol& tol = KxGeContext::gTol) const override;
    void reverseProject(const KxGeImpPointOnCurve3d& onProjection, const KxGeImpPlanarEnt& plane,
                        const KxGeVector3d& direction, KxGeImpPointOnCurve3d& onThis,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    // The two arrays may be null, as they are when a trimmed offset asks for the opposite side of
    // its base.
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

protected:
    /// Kept within the interval.
    double closestParamTo(const KxGePoint3d& point, KxGePoint3d& result, const KxGeTol& tol) const;
    // Call it only after isParallelTo has answered false. The point can be written even if the
    // answer is false.
    bool intersectNonParallel(const KxGeImpLinearEnt3d& other, KxGePoint3d& point,
                              const KxGeTol& tol) const;

private:
    // Expects both projections to lie on one line already and neither entity to run along the
    // direction; projIntersectWith settles both first.
    bool projectedEndsMeet(const KxGeImpLinearEnt3d& other, const KxGeVector3d& direction,
                           KxGePoint3d& onThis, KxGePoint3d& onOther, const KxGeTol& tol) const;

    // The origin of the parameter, not necessarily the start of the entity.
    KxGePoint3d m_point;
    // Not normalized: with (0,3,0) a parameter step of 1 covers a distance of 3. Must not be zero
    // where a direction is needed, as parallel tests and projections depend on it.
    KxGeVector3d m_direction = KxGeVector3d::kXAxis;
    // Holds parameters of P + t d, not lengths. An open side marks the endless end of a line or
    // ray.
    KxGeInterval m_interval;
};
