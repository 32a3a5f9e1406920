#pragma once

#include "geometry/splines/fit_data.h"
#include "geometry/splines/nurbs/span_record.h"

class KxGeImpEllipArc3d;

/// A B-spline. The control points of a rational one are stored multiplied by their weights.
///
/// An ordinary curve has order() more knots than control points. A periodic one has as many of
/// each, and the last point repeats the first; its public index i is the stored index i - 1,
/// counted round.
class KxGeImpNurbCurve3d : public KxGeImpSplineEnt3d {
public:
    using KxGeImpSplineEnt3d::getClosestPointTo;
    using KxGeImpSplineEnt3d::getSamplePoints;
    using KxGeImpSplineEnt3d::intersectWith;
    using KxGeImpSplineEnt3d::isOn;

    /// Far above what drawings use. The tables of one span grow with the square of the order, so
    /// a curve of a higher degree is refused (left empty, or left as it was by an edit).
    static constexpr int kHighestDegree = 255;

    /// The unit segment along X.
    KxGeImpNurbCurve3d();
    /// Counts that do not fit together leave the curve empty.
    KxGeImpNurbCurve3d(int degree, const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                       bool isPeriodic);
    KxGeImpNurbCurve3d(int degree, const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                       const KxGeDoubleArray& weights, bool isPeriodic);
    /// These two interpolate. Repeated points count once, and too few lower the degree.
    KxGeImpNurbCurve3d(int degree, const KxGeImpPolyline3d& polyline, bool isPeriodic);
    KxGeImpNurbCurve3d(int degree, const KxGePoint3dArray& points, const KxGeTol& tol,
                       bool isPeriodic);
    /// These four fit a cubic.
    KxGeImpNurbCurve3d(const KxGePoint3dArray& fitPoints, const KxGeVector3d& startTangent,
                       const KxGeVector3d& endTangent, bool useStartTangent, bool useEndTangent,
                       const KxGeTol& fitTol);
    KxGeImpNurbCurve3d(const KxGePoint3dArray& fitPoints, const KxGeTol& fitTol);
    KxGeImpNurbCurve3d(const KxGePoint3dArray& fitPoints, const KxGeVector3dArray& fitTangents,
                       const KxGeTol& fitTol, bool isPeriodic);
    KxGeImpNurbCurve3d(const KxGeKnotVector& fitKnots, const KxGePoint3dArray& fitPoints,
                       const KxGeVector3dArray& fitTangents, const KxGeTol& fitTol,
                       bool isPeriodic);
    explicit KxGeImpNurbCurve3d(const KxGeImpEllipArc3d& arc);
    explicit KxGeImpNurbCurve3d(const KxGeImpLinearEnt3d& segment);
    explicit KxGeImpNurbCurve3d(const KxGeImpPolyline3d& polyline);
    /// Exact where the kind of curve allows, else within epsilon. Empty for a composite.
    KxGeImpNurbCurve3d(const KxGeImpCurve3d& curve, double epsilon);
    /// A Bezier curve.
    explicit KxGeImpNurbCurve3d(const KxGePoint3dArray& points);
    /// A cubic that leaves and arrives in these directions.
    KxGeImpNurbCurve3d(const KxGePoint3d& start, const KxGeVector3d& startDirection,
                       const KxGePoint3d& end, const KxGeVector3d& endDirection, double from,
                       double to);
    KxGeImpNurbCurve3d(const KxGeImpNurbCurve3d& other);
    /// The target keeps its interval and its fit data.
    KxGeImpNurbCurve3d& operator=(const KxGeImpNurbCurve3d& other);
    KxGeImpNurbCurve3d* copy() const override { return new KxGeImpNurbCurve3d(*this); }

    /// The interval stays.
    KxGeImpNurbCurve3d& setToHermiteCubic(const KxGePoint3d& start, const KxGePoint3d& end,
                                          const KxGeVector3d& startDeriv,
                                          const KxGeVector3d& endDeriv, double from, double to);

    // The definition.
    int degree() const override { return m_degree; }
    void getDefinitionData(int& degree, bool& rational, bool& periodic, KxGeKnotVector& knots,
                           KxGePoint3dArray& points, KxGeDoubleArray& weights) const;
    KxGePoint3d controlPointAt(int index) const override {
        return control(storedIndex(index)).point(m_isRational);
    }
    int numWeights() const { return m_weights.length(); }
    double weightAt(int index) const { return control(storedIndex(index)).weight; }
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// Appends the definition to a file, for debugging.
    void record(const char* path) const;

    // Evaluation. Beyond its domain an ordinary curve continues its first or last span.
    bool evalMode() const { return m_evalMode; }
    KxGeImpNurbCurve3d& setEvalMode(bool powerBasis);
    KxGePoint3d evalPoint(double param) const override { return evalPoint(param, nullptr); }
    KxGePoint3d evalPoint(double param, double* weight) const;
    KxGePoint3d evalPoint(double param, int count, KxGeVector3dArray& derivatives) const override;
    /// As the sum of the control points times their basis functions.
    KxGePoint3d evalCannonPoint(double param) const;
    KxGePoint3d evalPntInForwardDiffBasis(double param) const;
    /// Fills the point (0) or that derivative, at most the third, through the record of the
    /// point on the curve.
    void evaluate(int order, KxGePointOnCurve3dData& data, bool allOrders) const override;
    /// The curve's record, with the span that serves the parameter loaded. Good until the curve
    /// is next evaluated or changed.
    KxGeEvalDataNurbCrv& spanAt(double param) const;

    // Changes of knots, degree and shape.
    /// Up to the multiplicity order().
    KxGeImpNurbCurve3d& insertKnot(double param, int count);
    KxGeImpNurbCurve3d& addKnot(double param, int multiplicity);
    /// Only the copies that make no difference to the shape.
    KxGeImpNurbCurve3d& removeKnot(double param, const KxGeTol& tol = KxGeContext::gTol);
    KxGeImpNurbCurve3d& elevateDegree(int by);
    KxGeImpNurbCurve3d& makeRational(double weight);
    KxGeImpNurbCurve3d& makePeriodic() override;
    KxGeImpNurbCurve3d& makeNonPeriodic() override;
    KxGeImpNurbCurve3d& makeClosed();
    KxGeImpNurbCurve3d& makeOpen();
    KxGeImpNurbCurve3d& joinWith(const KxGeImpNurbCurve3d& other);
    /// On a periodic curve the piece may run across the seam.
    KxGeImpNurbCurve3d& hardTrimByParams(double from, double to);
    /// Cuts the definition down to the interval.
    KxGeImpNurbCurve3d& hardTrim();
    void getSplitCurves(double param, KxGeImpCurve3d*& first,
                        KxGeImpCurve3d*& second) const override;
    KxGeImpCurve3d& reverseParam() override;
    /// Moving an end onto the other makes the curve periodic; moving it away opens the curve.
    KxGeImpNurbCurve3d& setControlPoint(int index, const KxGePoint3d& point);
    KxGeImpSplineEnt3d& setControlPointAt(int index, KxGePoint3d point) override {
        return setControlPoint(index, point);
    }
    KxGeImpNurbCurve3d& setWeightAt(int index, double weight);

    // Fit data. These answer false when there is none, or no such element.
    bool hasFitData() const override { return m_fitData != nullptr; }
    int numFitPoints() const { return m_fitData ? m_fitData->numFitPoints() : 0; }
    bool getFitPointAt(int index, KxGePoint3d& point) const;
    bool getFitTangentAt(int index, KxGeVector3d& tangent) const;
    bool getFitTolerance(KxGeTol& tolerance) const;
    bool getFitTangents(KxGeVector3d& start, KxGeVector3d& end) const;
    bool getFitData(KxGePoint3dArray& points, KxGeTol& tolerance, bool& hasTangents,
                    KxGeVector3d& start, KxGeVector3d& end) const;
    bool setFitPointAt(int index, const KxGePoint3d& point);
    bool addFitPointAt(int index, const KxGePoint3d& point);
    bool deleteFitPointAt(int index);
    bool setFitTangentAt(int index, const KxGeVector3d& tangent);
    bool setFitTolerance(const KxGeTol& tolerance);
    bool setFitTangents(const KxGeVector3d& start, const KxGeVector3d& end);
    KxGeImpNurbCurve3d& setFitData(const KxGePoint3dArray& points, const KxGeVector3d& start,
                                   const KxGeVector3d& end, const KxGeTol& tolerance);
    KxGeImpNurbCurve3d& setFitData(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                                   const KxGeVector3d& start, const KxGeVector3d& end,
                                   const KxGeTol& tolerance, bool isPeriodic);
    KxGeImpNurbCurve3d& setFitData(int degree, const KxGePoint3dArray& points,
                                   const KxGeTol& tolerance);
    bool purgeFitData();
    bool compressFitData();
    bool isInterpolating() const;
    /// Makes the curve the cubic that its fit data describes.
    KxGeImpNurbCurve3d& regenerate();

    // Queries.
    double length(double from, double to, double tol) const override;
    /// The end of the curve when the length runs past it; 0 when the host interrupts.
    double paramAtLength(double datum, double length, bool forward, double tol) const override;
    /// Leaves the curve evaluating in the power basis.
    void getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(const KxGePoint3d& point, double& param,
              const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                       KxGeCurveIntData& record,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool getParamsOfC1Discontinuity(KxGeDoubleArray& params,
                                    const KxGeTol& tol = KxGeContext::gTol) const;
    bool getParamsOfG1Discontinuity(KxGeDoubleArray& params,
                                    const KxGeTol& tol = KxGeContext::gTol) const;
    bool explodeAtParams(const KxGeDoubleArray& params, KxGeVoidPointerArray& pieces,
                         const KxGeInterval* range) const;
    bool explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                 const KxGeInterval* range) const override;
    KxGeImpEntity3d* exactOffset(double distance, const KxGeVector3d& normal,
                                 KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                 KxGe::OffsetCrvExtType extType,
                                 const KxGeTol& tol = KxGeContext::gTol) const override;
    /// Of the weighted coordinates; the result is never rational.
    void getDerivativeCurve(int order, KxGeImpNurbCurve3d& result) const;
    bool isLocallyLinear(double param, KxGeInterval& span, KxGeImpLinearEnt3d& line,
                         const KxGeTol& tol = KxGeContext::gTol) const;
    void getSamplePoints(double from, double to, double approxEps, KxGeImpPointOnCurve3d& walker,
                         KxGePoint3dArray& points, KxGeDoubleArray& params,
                         KxGeVector3dArray* firstDerivs,
                         KxGeVector3dArray* secondDerivs) const override;

protected:
    /// Empty.
    KxGeImpNurbCurve3d(int degree, bool isRational);

    void definitionChanged() override;
    void transformDefinition(const KxGeMatrix3d& matrix) override;
    KxGePoint3dArray cartesianPoints() const override;
    /// Not when a weight is zero or negative: then the curve can run far outside, through a pole.
    bool isInControlHull() const override;

    void setToUnitArc(double startAngle, double endAngle);
    /// The curve that unclamped knots define on [k[degree], k[numKnots - degree - 1]], with both
    /// ends clamped there. Counts that do not fit leave the curve empty.
    void setFromUnclampedLongFormat(int degree, const KxGeKnotVector& knots,
                                    const KxGePoint3dArray& points, const KxGeDoubleArray* weights);
    double bringParamToBounds(double param) const;
    /// A parameter inside the domain whose span serves for this one.
    double intervalParam(double param) const;
    /// 3, or 4 with the weight.
    int dimension() const { return m_isRational ? 4 : 3; }
    /// The order of the curve's records: 1 for an empty curve.
    int recordOrder() const;
    /// Whether a record has the form that this curve's spans need.
    bool fitsRecord(const KxGeEvalDataNurbCrv& record) const;
    /// What `setEvalMode` does; a query that evaluates much may switch a const curve.
    void switchEvalMode(bool powerBasis) const;
    /// A new record of the curve's present form.
    void setCurrentStorage() const;
    /// Keeps a record that fits, with no span loaded; else makes a new one.
    void resetCurrentStorage() const;
    /// Loads the span of the parameter into the record, unless it is there already.
    KxGeEvalDataNurbCrv& setCurrentData(double param, KxGeEvalDataNurbCrv& record) const;
    KxGeEvalDataNurbCrv& setCurrentData(double param) const;
    void freeCurrentStorage() { m_currentStorage.reset(); }
    /// The point and up to three derivatives, from the power form of the span.
    KxGePoint3d evalPntDerivInPowerBasis(double param, int count, KxGeVector3d derivatives[],
                                         double* weight = nullptr) const;

private:
    explicit KxGeImpNurbCurve3d(std::unique_ptr<KxGeImpFitData3d> fitData);

    // Stored indices. On a periodic curve, those that are read may lie in any period.
    int storedIndex(int publicIndex) const { return m_isPeriodic ? publicIndex - 1 : publicIndex; }
    int wrapped(int index) const;
    double unwrappedKnot(int index) const;
    KxGeWeighted control(int index) const;
    void setControl(int index, const KxGeWeighted& value);
    void insertControls(int index, int count, const KxGeWeighted& value);
    void removeControls(int first, int last);
    void resizeControls(int count);

    void setDefinition(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                       const KxGeDoubleArray& weights, bool isPeriodic);
    void setShape(int degree, const KxGeDoubleArray& knots, const KxGePoint3dArray& points);
    void setToBezier(const KxGePoint3dArray& points, double from, double to);
    void setToPolyline(const KxGeImpPolyline3d& polyline);
    void interpolate(const KxGeImpPolyline3d& data, bool isPeriodic, bool averagesAhead);
    bool solveInterpolation(const KxGeImpPolyline3d& data);
    void fitWithTangents(const KxGeImpFitData3d& data);
    void fitWithEndConditions(const KxGeImpFitData3d& data);
    KxGeImpFitData3d& fitDataOrNew();
    template <class Edit>
    bool editFitData(bool isPossible, Edit edit);

    KxGeEvalDataNurbCrv& currentStorage() const;
    /// The span of the parameter loaded, and its power form built where it is not.
    void loadPowerBasis(double param, KxGeEvalDataNurbCrv& record) const;
    /// Never one without length, unless all are so.
    int spanOf(double param) const;
    /// Whether the curve's two sides meet at a knot of multiplicity order() whose run ends at
    /// that index, so that one copy of it can go.
    bool meetsAtKnot(double knot, int last, const KxGeTol& tol) const;
    /// The knot that a parameter stands for, and its multiplicity, which may be 0.
    std::pair<double, int> knotNear(double param) const;
    /// Gives both ends of an ordinary curve the multiplicity order().
    void clampEnds();
    /// Writes that many periods out as an ordinary curve.
    void unroll(int periods);
    void cutBefore(double param);
    void cutAfter(double param);
    std::unique_ptr<KxGeImpNurbCurve3d> piece(double from, double to) const;
    /// A curve from one side of a split, of this curve's degree and kind.
    std::unique_ptr<KxGeImpNurbCurve3d> splitPiece(const KxGeKnotVector& knots,
                                                   const KxGePoint3dArray& points,
                                                   const KxGeDoubleArray& weights) const;
    /// Where a knot goes in: the parameter as a knot, its span and its present multiplicity.
    struct KnotSite {
        double knot;
        int span;
        int multiplicity;
    };
    KnotSite insertionSite(double param) const;
    /// One span of the raised curve from the old one's polynomial: the last count of its control
    /// points, before the knot at `end`.
    void convertSpan(const KxGeImpNurbCurve3d& old, int end, int count);
    void setPublicControl(int index, const KxGeWeighted& value, bool isChange);

    int m_degree = 1;
    KxGeDoubleArray m_weights;
    std::unique_ptr<KxGeImpFitData3d> m_fitData;
    mutable bool m_evalMode = false;
    mutable std::unique_ptr<KxGeEvalDataNurbCrv> m_currentStorage;
};
