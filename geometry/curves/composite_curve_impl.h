#pragma once

#include "geometry/curves/curve_impl.h"
#include "geometry/curves/point_on_curve_data.h"

/// The points on the components through which a composite is evaluated.
class KxGeCompCrvEvalData : public KxGeEvaluatorDataCurve {
public:
    explicit KxGeCompCrvEvalData(int count) { segmentRecords.setLogicalLength(count).setAll({}); }
    KxGeCompCrvEvalData(const KxGeCompCrvEvalData&) = delete;
    ~KxGeCompCrvEvalData() override;

    /// A KxGeImpPointOnCurve3d of this object's own for each component; null until it is needed.
    KxGeVoidPointerArray segmentRecords;
};

/// A chain of linked components. It does not follow their changes. The arrays of curves hold
/// pointers to KxGeImpCurve3d.
class KxGeImpCompositeCurve3d : public KxGeImpCurve3d {
public:
    /// What a global interval covers of one component.
    struct Piece {
        KxGeImpCurve3d* curve;
        int index;
        KxGeInterval range;
        bool isCut;
    };

    KxGeImpCompositeCurve3d(const KxGeVoidPointerArray& curves, bool explodeCurves);
    /// The copy owns copies of the components.
    KxGeImpCompositeCurve3d(const KxGeImpCompositeCurve3d& other);
    /// Both then link the same components.
    KxGeImpCompositeCurve3d& operator=(const KxGeImpCompositeCurve3d& other);

    /// Null when the curve is of another class.
    static const KxGeImpCompositeCurve3d* cast(const KxGeImpCurve3d& curve) {
        const bool isChain = curve.type(KxGe::kOwnView) == KxGe::kCompositeCurve3d;
        return isChain ? static_cast<const KxGeImpCompositeCurve3d*>(&curve) : nullptr;
    }
    /// A new composite of the exploded curves, with the dimension of the model.
    static KxGeImpCompositeCurve3d* newChain(const KxGeList<KxGeCurvePtr>& curves,
                                             const KxGeImpEntity3d& model);

    KxGeImpCompositeCurve3d& set(const KxGeVoidPointerArray& curves, bool explodeCurves);
    int numCurves() const { return m_curves.length(); }
    KxGeImpCurve3d& curveAt(int index) const {
        return *static_cast<KxGeImpCurve3d*>(m_curves[index]);
    }
    void getCurveList(KxGeVoidPointerArray& curves) const { curves = m_curves; }
    /// Where a component begins; one past the last, where that ends.
    double segParam(int index) const { return m_segParams[index]; }
    void getSegParams(KxGeDoubleArray& params) const { params = m_segParams; }
    /// The arcs with which an offset bridges the corners where its pieces cross.
    void getInvalidArcs(KxGeVoidPointerArray& arcs) const;
    bool isInvalidArc(const KxGeImpCurve3d& curve) const {
        return linked(curve, KxGeLinkName::kCompositeInvalidArc);
    }

    /// The ratio is that of the local parameter to the global one.
    double globalToLocalParam(double global, int& index, double& ratio) const;
    void globalToLocalIParam(double global, int index, double& ratio, double& local) const;
    double localToGlobalParam(double local, int index) const;
    /// For a parameter on one of the curves that this composite was made of.
    double globalParamOf(const KxGeImpCurve3d& part, double param) const;
    /// `from` and `to` are the points at the bounds; `firstStart` and `lastEnd` the outer ends of
    /// the components that they lie on. Answers the index of the first component.
    int getIntervalCurves(const KxGeInterval& range, KxGeVoidPointerArray& curves,
                          KxGeInterval& first, KxGeInterval& last, KxGePoint3d& from,
                          KxGePoint3d& firstStart, KxGePoint3d& to, KxGePoint3d& lastEnd,
                          const KxGeTol& tol) const;
    KxGeList<Piece> piecesOver(const KxGeInterval& range,
                               const KxGeTol& tol = KxGeContext::gTol) const;

    using KxGeImpCurve3d::boundBlock;
    using KxGeImpCurve3d::evalPoint;
    using KxGeImpCurve3d::getClosestPointTo;
    using KxGeImpCurve3d::getInterval;
    using KxGeImpCurve3d::getSamplePoints;

    KxGeImpCompositeCurve3d* copy() const override { return new KxGeImpCompositeCurve3d(*this); }
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    void getInterval(KxGeInterval& interval) const override { interval = m_interval; }
    KxGeImpCurve3d& setInterval() override { return setInterval(wholeRange()); }
    KxGeImpCurve3d& setInterval(const KxGeInterval& interval) override;
    KxGeImpCurve3d& reverseParam() override;
    KxGePoint3d evalPoint(double param, int count, KxGeVector3dArray& derivatives) const override;
    void evaluate(int order, KxGePointOnCurve3dData& data, bool allOrders) const override;

    bool isPeriodic(double&) const override { return false; }
    bool isClosed(const KxGeTol& tol = KxGeContext::gTol) const override;
    /// A straight chain leaves the plane as it is.
    bool isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isDegenerate(KxGeImpEntity3d*& simpler,
                      const KxGeTol& tol = KxGeContext::gTol) const override;
    double length(double from, double to, double tol) const override;
    double paramAtLength(double datum, double length, bool forward, double tol) const override;
    void getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    void getClosestPointTo(const KxGeImpCurve3d& other, KxGeImpPointOnCurve3d& onThis,
                           KxGeImpPointOnCurve3d& onOther,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d* project(const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                             const KxGeTol& tol = KxGeContext::gTol) const override;
    void getSplitCurves(double param, KxGeImpCurve3d*& first,
                        KxGeImpCurve3d*& second) const override;
    /// A component that the range cuts comes as an offset curve of distance 0.
    bool explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                 const KxGeInterval* range) const override;
    KxGeImpBoundBlock3d boundBlock(int dimension, const KxGeInterval& range,
                                   bool oriented) const override;
    /// The derivatives are the components' own.
    void getSamplePoints(double from, double to, double approxEps, KxGeImpPointOnCurve3d& walker,
                         KxGePoint3dArray& points, KxGeDoubleArray& params,
                         KxGeVector3dArray* firstDerivs,
                         KxGeVector3dArray* secondDerivs) const override;

    bool intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                       KxGeCurveIntData& record,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectWith(const KxGeInterval& range1, const KxGeInterval& range2,
                       const KxGeVector3d& normal, KxGeCurveIntData& record,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal, double offset,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d* exactOffset(double distance, const KxGeVector3d& normal,
                                 KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                 KxGe::OffsetCrvExtType extType,
                                 const KxGeTol& tol = KxGeContext::gTol) const override;

private:
    KxGeInterval wholeRange() const { return {m_segParams.first(), m_segParams.last()}; }
    int indexAt(double global) const;
    double localParam(double global, int index) const;
    void setSegParams();
    void relink(std::string_view name, const KxGeVoidPointerArray& members);
    KxGeImpPointOnCurve3d& compPointOnCurve(KxGePointOnCurve3dData& data, int index) const;
    bool intersectWith(const KxGeImpCurve3d& other, const KxGeInterval& range1,
                       const KxGeInterval& range2, const KxGeVector3d& normal,
                       KxGeCurveIntData& record, const KxGeTol& tol) const;

    KxGeVoidPointerArray m_curves;
    KxGeDoubleArray m_segParams;
    KxGeInterval m_interval;
};
