#pragma once

#include "geometry/curves/curve_impl.h"
#include "geometry/curves/intersection_record.h"

/// The intersection of two curves, computed on the first query and kept until one of them changes.
/// Once a curve has been deleted it has neither, and reports nothing.
class KxGeImpCurveCurveInt3d : public KxGeImpEntity3d {
public:
    /// Of the X and the Y axis.
    KxGeImpCurveCurveInt3d();
    /// A zero normal stands for that of the curves' common plane.
    KxGeImpCurveCurveInt3d(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                           const KxGeVector3d& planeNormal, const KxGeTol& tol = KxGeContext::gTol);
    KxGeImpCurveCurveInt3d(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                           const KxGeInterval& range1, const KxGeInterval& range2,
                           const KxGeVector3d& planeNormal, const KxGeTol& tol = KxGeContext::gTol);
    KxGeImpCurveCurveInt3d(const KxGeImpCurveCurveInt3d& other);
    KxGeImpCurveCurveInt3d& operator=(const KxGeImpCurveCurveInt3d& other);

    KxGeImpCurveCurveInt3d& set(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                                const KxGeVector3d& planeNormal,
                                const KxGeTol& tol = KxGeContext::gTol);
    KxGeImpCurveCurveInt3d& set(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                                const KxGeInterval& range1, const KxGeInterval& range2,
                                const KxGeVector3d& planeNormal,
                                const KxGeTol& tol = KxGeContext::gTol);

    const KxGeImpCurve3d* curve1() const { return m_curve1; }
    const KxGeImpCurve3d* curve2() const { return m_curve2; }
    void intRanges(KxGeInterval& range1, KxGeInterval& range2) const;
    KxGeVector3d planeNormal() const;
    KxGeTol tolerance() const { return m_tolerance; }

    int numberOfIntPnts() const { return result().numIntPoints(); }
    KxGePoint3d intPnt(int index) const { return result().intPnt(index); }
    double intPntTol(int index) const { return result().intTol(index); }
    void getIntParams(int index, double& param1, double& param2) const {
        result().getIntParams(index, param1, param2);
    }
    void getConfig(int index, KxGe::KxGeXConfig& config1, KxGe::KxGeXConfig& config2) const {
        result().getIntConfigs(index, config1, config2);
    }
    void getPntOnCurve1(int index, KxGeImpPointOnCurve3d& onCurve) const;
    void getPntOnCurve2(int index, KxGeImpPointOnCurve3d& onCurve) const;
    bool isTangential(int index) const;
    bool isTransversal(int index) const { return !isTangential(index); }
    int overlapCount() const { return result().numOverlap(); }
    void overlapRanges(int index, KxGeInterval& range1, KxGeInterval& range2, KxGePoint3d& start,
                       KxGePoint3d& end, bool& sameDirection) const {
        result().getOverlap(index, range1, range2, start, end, sameDirection);
    }

    void changeCurveOrder();
    /// These two leave the points in the order in which they were found.
    KxGeImpCurveCurveInt3d& orderWrt1() { return *this; }
    KxGeImpCurveCurveInt3d& orderWrt2() { return *this; }

    KxGeImpCurveCurveInt3d* copy() const override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;
    /// Moves the results, not the curves.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    void eventModified(const KxGeLink& link) override;
    void eventDeleted(const KxGeLink& link) override;
    void eventTransformed(const KxGeLink& link, const KxGeMatrix3d& matrix) override;
    void eventSetInterval(const KxGeLink& link) override { eventModified(link); }

private:
    void setCurves(const KxGeImpCurve3d* curve1, const KxGeImpCurve3d* curve2,
                   const KxGeVector3d& planeNormal);
    void reset(const KxGeVector3d& newNormal);
    const KxGeCurveIntData& result() const;
    void intersectCurves() const;

    mutable KxGeVector3d m_planeNormal;
    const KxGeImpCurve3d* m_curve1 = nullptr;
    const KxGeImpCurve3d* m_curve2 = nullptr;
    KxGeInterval m_range1;
    KxGeInterval m_range2;
    mutable KxGeCurveIntData m_result;
    KxGeTol m_tolerance;
    mutable bool m_computed = false;
    mutable bool m_busy = false;
};
