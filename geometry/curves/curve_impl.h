#pragma once

#include "geometry/curves/curve_types.h"
#include "geometry/foundation/bound_block_impl.h"
#include "geometry/foundation/interval.h"

class KxGeCurveIntData;
class KxGeEvaluatorDataCurve;
class KxGeImpLinearEnt3d;
class KxGeImpOffsetCurve3d;
class KxGeImpPointOnCurve3d;
class KxGeImpPointOnSurface;
class KxGeImpSurface;
class KxGePointOnCurve3dData;

/// Base of every curve's implementation, with the generic algorithms that a curve inherits where
/// it has nothing better. Entities that come back through a pointer belong to the caller.
class KxGeImpCurve3d : public KxGeImpEntity3d {
public:
    /// What every bounding block is swollen by.
    static constexpr double kBlockMargin = 1e-8;

    ~KxGeImpCurve3d() override;

    // What each kind of curve must supply, beside isEqualTo and transformBy.
    KxGeImpCurve3d* copy() const override = 0;
    virtual void getInterval(KxGeInterval& interval) const = 0;
    /// Back to the natural interval.
    virtual KxGeImpCurve3d& setInterval() = 0;
    virtual KxGeImpCurve3d& setInterval(const KxGeInterval& interval) = 0;
    virtual KxGeImpCurve3d& reverseParam() = 0;
    virtual bool isPeriodic(double& period) const = 0;
    virtual bool isDegenerate(KxGe::EntityId& kind,
                              const KxGeTol& tol = KxGeContext::gTol) const = 0;
    virtual bool isDegenerate(KxGeImpEntity3d*& simpler,
                              const KxGeTol& tol = KxGeContext::gTol) const = 0;
    virtual void getSplitCurves(double param, KxGeImpCurve3d*& first,
                                KxGeImpCurve3d*& second) const = 0;
    /// Stores at least the point (order 0) or that derivative, at the record's parameter and under
    /// its transform.
    virtual void evaluate(int order, KxGePointOnCurve3dData& data, bool allOrders) const = 0;

    // Ends, evaluation and shape.
    KxGeInterval interval() const;
    virtual void getInterval(KxGeInterval& interval, KxGePoint3d& start, KxGePoint3d& end) const;
    bool hasStartPoint(KxGePoint3d& start) const;
    bool hasEndPoint(KxGePoint3d& end) const;
    virtual KxGePoint3d evalPoint(double param) const;
    virtual KxGePoint3d evalPoint(double param, int count, KxGeVector3dArray& derivatives) const;
    virtual KxGePoint3d evalPointOnLeft(double param, int count,
                                        KxGeVector3dArray& derivatives) const;
    virtual KxGePoint3d evalPointOnRight(double param, int count,
                                         KxGeVector3dArray& derivatives) const;
    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;
    virtual bool isOn(const KxGePoint3d& point, double& param,
                      const KxGeTol& tol = KxGeContext::gTol) const;
    virtual bool isOn(double param, const KxGeTol& tol = KxGeContext::gTol) const;
    /// For a point that is known to lie on the curve's carrier.
    virtual bool isWithinBounds(const KxGePoint3d& point,
                                const KxGeTol& tol = KxGeContext::gTol) const;
    virtual double paramOf(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const;
    virtual bool isClosed(const KxGeTol& tol = KxGeContext::gTol) const;
    /// The plane is the best fit also when the answer is false.
    virtual bool isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const;
    virtual bool isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isCoplanarWith(const KxGeImpCurve3d& other, KxGeImpPlanarEnt& plane,
                        const KxGeTol& tol = KxGeContext::gTol) const;
    virtual bool explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                         const KxGeInterval* range) const;

    // Closest points.
    virtual double distanceTo(const KxGePoint3d& point,
                              const KxGeTol& tol = KxGeContext::gTol) const;
    virtual double distanceTo(const KxGeImpCurve3d& other,
                              const KxGeTol& tol = KxGeContext::gTol) const;
    virtual double distanceTo(const KxGeImpSurface& surface,
                              const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint3d closestPointTo(const KxGePoint3d& point,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint3d closestPointTo(const KxGeImpCurve3d& other, KxGePoint3d& onOther,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint3d closestPointTo(const KxGeImpSurface& surface, KxGePoint3d& onSurface,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    virtual void getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                   const KxGeTol& tol = KxGeContext::gTol) const;
    virtual void getClosestPointTo(const KxGeImpCurve3d& other, KxGeImpPointOnCurve3d& onThis,
                                   KxGeImpPointOnCurve3d& onOther,
                                   const KxGeTol& tol = KxGeContext::gTol) const;
    virtual void getClosestPointTo(const KxGeImpSurface& surface, KxGeImpPointOnCurve3d& onThis,
                                   KxGeImpPointOnSurface& onSurface,
                                   const KxGeTol& tol = KxGeContext::gTol) const;
    void getLocalClosestPoints(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                               const KxGeInterval* neighborhood,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    void getLocalClosestPoints(const KxGeImpCurve3d& other, KxGeImpPointOnCurve3d& onThis,
                               KxGeImpPointOnCurve3d& onOther, const KxGeInterval* neighborhood,
                               const KxGeInterval* otherNeighborhood,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    virtual bool getNormalPoint(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                const KxGeTol& tol = KxGeContext::gTol) const;

    // The curve as it looks along a direction. The zero vector projects nothing.
    virtual KxGePoint3d projClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                                           const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint3d projClosestPointTo(const KxGeImpCurve3d& other,
                                           const KxGeVector3d& direction, KxGePoint3d& onOther,
                                           const KxGeTol& tol = KxGeContext::gTol) const;
    virtual void getProjClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                                       KxGeImpPointOnCurve3d& onThis,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    virtual void getProjClosestPointTo(const KxGeImpCurve3d& other, const KxGeVector3d& direction,
                                       KxGeImpPointOnCurve3d& onThis,
                                       KxGeImpPointOnCurve3d& onOther,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    /// The parameter from `low` to `high` at which the curve looks nearest to the point.
    double minimalPoint(const KxGePoint3d& point, double low, double high,
                        const KxGeVector3d& direction, double tol) const;
    /// Null unless the kind of curve supplies it.
    virtual KxGeImpEntity3d* project(const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                                     const KxGeTol& tol = KxGeContext::gTol) const;
    KxGeImpEntity3d* orthoProject(const KxGeImpPlanarEnt& plane,
                                  const KxGeTol& tol = KxGeContext::gTol) const;
    /// Finds the point of this curve that a point of its projection came from.
    virtual void reverseProject(const KxGeImpPointOnCurve3d& onProjection,
                                const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                                KxGeImpPointOnCurve3d& onThis,
                                const KxGeTol& tol = KxGeContext::gTol) const;

    // Measures, samples and bounds.
    virtual double length(double from, double to, double tol) const;
    virtual double paramAtLength(double datum, double length, bool forward, double tol) const;
    virtual bool area(double from, double to, double& value,
                      const KxGeTol& tol = KxGeContext::gTol) const;
    void getSamplePoints(int count, KxGePoint3dArray& points) const;
    /// `walker` is the point that the samples are evaluated through.
    virtual void getSamplePoints(double from, double to, double approxEps,
                                 KxGeImpPointOnCurve3d& walker, KxGePoint3dArray& points,
                                 KxGeDoubleArray& params, KxGeVector3dArray* firstDerivs,
                                 KxGeVector3dArray* secondDerivs) const;
    /// The same samples, kept with the curve until it changes.
    void getSamplePoints(double from, double to, double approxEps, KxGePoint3dArray& points,
                         KxGeDoubleArray& params, KxGeVector3dArray* firstDerivs = nullptr,
                         KxGeVector3dArray* secondDerivs = nullptr) const;
    /// A block that is not oriented is aligned with the axes.
    virtual KxGeImpBoundBlock3d boundBlock(int dimension, const KxGeInterval& range,
                                           bool oriented) const;
    KxGeImpBoundBlock3d boundBlock(int dimension, bool oriented) const;

    // For closed curves, by x and y alone.
    virtual KxGe::PointContainment contains(const KxGePoint3d& point, bool& counterClockwise,
                                            const KxGeTol& tol = KxGeContext::gTol) const;
    virtual bool isCounterClock() const;

    // Intersections. The normal says which side is left.
    /// A curve that does not know the other's kind hands the pair over, with the record reversed.
    virtual bool intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                               KxGeCurveIntData& record,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    /// Of two stretches of this curve.
    virtual bool intersectWith(const KxGeInterval& range1, const KxGeInterval& range2,
                               const KxGeVector3d& normal, KxGeCurveIntData& record,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    /// Of this curve's offset at that distance, which may be 0.
    virtual bool intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal, double offset,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    /// Refines one intersection from the two parameters; nothing changes on failure.
    bool intersectLocal(const KxGeImpCurve3d& other, double& param, double& otherParam,
                        int dimension, KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const;
    /// Whether both curves have one carrier.
    virtual bool unboundedOverlap(const KxGeImpCurve3d& other, bool& sameDirection,
                                  const KxGeTol& tol = KxGeContext::gTol) const;
    /// Records the common stretches and the touching ends of two curves on one carrier.
    bool overlap(const KxGeImpCurve3d& other, KxGeCurveIntData& record,
                 const KxGeTol& tol = KxGeContext::gTol) const;

    // Offsets. A positive distance moves along normal x tangent.
    /// When both arrays are given, they receive the ranges over which the offset runs backwards.
    virtual KxGeImpEntity3d* exactOffset(double distance, const KxGeVector3d& normal,
                                         KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                         KxGe::OffsetCrvExtType extType,
                                         const KxGeTol& tol = KxGeContext::gTol) const;
    void getTrimmedOffset(double distance, const KxGeVector3d& normal, KxGeVoidPointerArray& curves,
                          KxGe::OffsetCrvExtType extType,
                          const KxGeTol& tol = KxGeContext::gTol) const;
    /// An offset curve over this one, with its parameters.
    std::unique_ptr<KxGeImpCurve3d> newOffsetCurve(const KxGeVector3d& normal,
                                                   double distance) const;

protected:
    using KxGeImpEntity3d::KxGeImpEntity3d;
    KxGeImpCurve3d(const KxGeImpCurve3d&) = default;
    KxGeImpCurve3d& operator=(const KxGeImpCurve3d&) = default;

    /// Stores a parameter together with its point, where that is known already.
    static void setPoint(KxGeImpPointOnCurve3d& onCurve, double param, const KxGePoint3d& point);
    static KxGeEvaluatorDataCurve* curveEvalData(const KxGeImpPointOnCurve3d& onCurve);
    /// A position in this curve's dimension.
    KxGeImpEntity3d* newPosition(const KxGePoint3d& point) const;
    KxGeImpEntity3d* genericExactOffset(double distance, const KxGeVector3d& normal,
                                        KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                        const KxGeTol& tol) const;
    /// Takes over an offset of this curve, and closes the gap that a corner at the seam leaves.
    KxGeImpEntity3d* closeOffset(KxGeImpOffsetCurve3d* offset, KxGeDoubleArray* starts,
                                 KxGeDoubleArray* ends, const KxGeTol& tol) const;

    /// The nearest pair in which one is an end. False when neither curve has one.
    bool boundaryClosestPoints(const KxGeImpCurve3d& other, KxGePoint3d& onThis,
                               KxGePoint3d& onOther, double& param, double& otherParam,
                               const KxGeTol& tol) const;
    /// The parameters, on this curve, of the other's start and end.
    void getOverlapParams(const KxGeImpCurve3d& other, bool sameDirection, double& ofStart,
                          double& ofEnd, const KxGeTol& tol) const;
    void snapOverlapParam(const KxGeImpCurve3d& other, double& param, double otherParam,
                          bool atStart, const KxGeTol& tol) const;
    /// Asks the other curve.
    bool isWithinBounds(const KxGeImpCurve3d& other, const KxGePoint3d& point,
                        const KxGeTol& tol) const;
    /// Asks the other curve for its point that a point of its projection came from.
    void reverseProject(const KxGeImpCurve3d& other, const KxGeImpPointOnCurve3d& onProjection,
                        const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                        KxGeImpPointOnCurve3d& onOther, const KxGeTol& tol) const;
    /// Keeps the candidates that are within the bounds of both curves.
    void testIntPoints(const KxGeImpCurve3d& other, int& count, KxGePoint3d* points,
                       const KxGeTol& tol) const;
    void testIntPoints(const KxGeImpCurve3d& other, int& count, KxGePoint3d* onThis,
                       KxGePoint3d* onOther, const KxGeTol& tol) const;

    bool linkedBoundBlock(const KxGeInterval& range, KxGeImpBoundBlock3d& block) const;
    void linkBoundBlock(const KxGeImpBoundBlock3d& block, const KxGeInterval& range) const;
};

/// A new curve that lives on for as long as something links it.
using KxGeCurvePtr = std::unique_ptr<KxGeImpCurve3d, KxGeRelease>;

/// The curve that an offset curve is the offset of.
const KxGeImpCurve3d& kxgeOffsetBase(const KxGeImpCurve3d& offsetCurve);

/// A composite of these new curves, which go with it.
std::unique_ptr<KxGeImpCurve3d> kxgeNewComposite(const KxGeVoidPointerArray& curves, bool in2d);

/// Two copies of the curve whose intervals meet at the parameter; null when it lies outside.
void kxgeSplitByInterval(const KxGeImpCurve3d& curve, double param, KxGeImpCurve3d*& first,
                         KxGeImpCurve3d*& second);
