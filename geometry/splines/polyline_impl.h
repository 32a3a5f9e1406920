#pragma once

#include "geometry/curves/point_on_curve_data.h"
#include "geometry/splines/spline_entity_impl.h"

class KxGeImpDiscreteSpline3d;

/// Points seen as a polyline, for finding places on it.
class KxGeEvalDataPolyline : public KxGeEvaluatorDataCurve {
public:
    struct Place {
        int segment = 0;
        double fraction = 0;

        double among(const KxGeDoubleArray& params) const {
            return std::lerp(params[segment], params[segment + 1], fraction);
        }
    };

    /// There must be two at least, and they must outlive this object.
    explicit KxGeEvalDataPolyline(const KxGePoint3dArray& points) : m_points(points) {}

    /// Answers the distance.
    double closestPoint(const KxGePoint3d& point, Place& place, const KxGeTol& tol) const;
    /// The first place within the tolerance.
    std::optional<Place> containsPoint(const KxGePoint3d& point, double tolerance) const;

private:
    Place end() const { return {m_points.length() - 2, 1}; }

    const KxGePoint3dArray& m_points;
};

/// The vertices are both the control points and the fit points, and each has one knot. Unless the
/// interval has been shortened, it follows the knots.
class KxGeImpPolyline3d : public KxGeImpSplineEnt3d {
public:
    using KxGeImpSplineEnt3d::boundBlock;
    using KxGeImpSplineEnt3d::getProjClosestPointTo;
    using KxGeImpSplineEnt3d::intersectWith;
    using KxGeImpSplineEnt3d::isOn;
    using KxGeImpSplineEnt3d::projClosestPointTo;

    KxGeImpPolyline3d() : KxGeImpSplineEnt3d(KxGe::kPolyline3d) {}
    KxGeImpPolyline3d(const KxGeKnotVector& knots, const KxGePoint3dArray& points);
    explicit KxGeImpPolyline3d(const KxGePoint3dArray& points, bool isPeriodic = false);
    explicit KxGeImpPolyline3d(const KxGeImpDiscreteSpline3d& spline);
    KxGeImpPolyline3d(int firstInterval, int lastInterval, const KxGeImpDiscreteSpline3d& spline);
    KxGeImpPolyline3d(const KxGeImpCurve3d& curve, double approxEps)
        : KxGeImpPolyline3d(curve, curve.interval(), approxEps) {}
    KxGeImpPolyline3d(const KxGeImpCurve3d& curve, const KxGeInterval& range, double approxEps);
    KxGeImpPolyline3d(const KxGeImpPolyline3d&) = default;
    KxGeImpPolyline3d& operator=(const KxGeImpPolyline3d& other);
    KxGeImpPolyline3d* copy() const override { return new KxGeImpPolyline3d(*this); }

    KxGeImpPolyline3d& set(const KxGeImpCurve3d& curve, const KxGeInterval& range,
                           double approxEps);

    int degree() const override { return 1; }
    int order() const override { return 1; }
    bool hasFitData() const override { return true; }
    KxGePoint3d startPoint() const override;
    KxGePoint3d endPoint() const override;

    int numFitPoints() const { return numControlPoints(); }
    KxGePoint3d fitPointAt(int index) const { return controlPointAt(index); }
    const KxGePoint3dArray& fitPoints() const { return m_controlPoints; }
    void getFitPoints(KxGePoint3dArray& points) const { points = m_controlPoints; }
    void getFitPointAt(int index, KxGePoint3d& point) const { point = fitPointAt(index); }
    /// Keeps the knots. The other edits set them to the lengths of the chords.
    void setFitPointAt(int index, const KxGePoint3d& point) { setControlPointAt(index, point); }
    void setControlPoint(int index, const KxGePoint3d& point);
    void addFitPointAt(int index, const KxGePoint3d& point);
    void deleteFitPointAt(int index);
    /// Drops the vertices that repeat the one before. The first and the last always stay.
    void compressFitData(const KxGeTol& tol);
    std::unique_ptr<KxGeImpCurve3d> compositeCurve() const;

    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(double param, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(const KxGePoint3d& point, double& param,
              const KxGeTol& tol = KxGeContext::gTol) const override;
    /// -1 for a point that is not on the polyline.
    double paramOf(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGePoint3d projClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                                   const KxGeTol& tol = KxGeContext::gTol) const override;
    void getProjClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                               KxGeImpPointOnCurve3d& onThis,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d* exactOffset(double distance, const KxGeVector3d& normal,
                                 KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                 KxGe::OffsetCrvExtType extType,
                                 const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                       KxGeCurveIntData& record,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal, double offset,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                 const KxGeInterval* range) const override;
    void getSplitCurves(double param, KxGeImpCurve3d*& first,
                        KxGeImpCurve3d*& second) const override;
    /// Of all the vertices, whatever the range.
    KxGeImpBoundBlock3d boundBlock(int dimension, const KxGeInterval& range,
                                   bool oriented) const override;
    void evaluate(int order, KxGePointOnCurve3dData& data, bool allOrders) const override;

protected:
    using Place = KxGeEvalDataPolyline::Place;

    void setKnots() override;
    /// Knots that do not match the points in number give way to the lengths of the chords.
    void setVertices(const KxGeKnotVector& knots, const KxGePoint3dArray& points);
    bool hasSegments() const { return numFitPoints() >= 2; }
    /// On the nearest segment that has a length in parameter.
    Place placeOf(double param) const;
    /// The values up to the place and from it on, both with the value there.
    template <class T>
    static std::pair<KxGeArray<T>, KxGeArray<T>> splitValues(const KxGeArray<T>& values,
                                                             Place place);
};

template <class T>
std::pair<KxGeArray<T>, KxGeArray<T>> KxGeImpPolyline3d::splitValues(const KxGeArray<T>& values,
                                                                     Place place) {
    const T& before = values[place.segment];
    const T between = before + (values[place.segment + 1] - before) * place.fraction;
    std::pair<KxGeArray<T>, KxGeArray<T>> halves(values, values);
    halves.first.setLogicalLength(place.segment + 1).append(between);
    halves.second.removeSubArray(0, place.segment).insertAt(0, between);
    return halves;
}
