#pragma once

#include "geometry/curves/curve.h"

class KxGeImpCurveCurveInt3d;

/// Where two curves meet or overlap. It is computed on the first query, and again after a curve
/// changes. The curves are not owned, and indices are not checked.
template <class Space>
class KxGeCurveCurveIntIn : public Space::Entity {
public:
    using Imp = KxGeImpCurveCurveInt3d;
    using Curve = typename Space::Curve;
    using PointOnCurve = typename Space::PointOnCurve;
    using CurveCurveInt = typename Space::CurveCurveInt;

    explicit KxGeCurveCurveIntIn(KxGeBinding binding) : Space::Entity(binding) {}
    /// Of the X and the Y axis.
    KxGeCurveCurveIntIn();

    /// Null after one of the curves was deleted.
    const Curve* curve1() const;
    const Curve* curve2() const;
    void getIntRanges(KxGeInterval& range1, KxGeInterval& range2) const;
    KxGeTol tolerance() const;

    int numIntPoints() const;
    typename Space::Point intPoint(int index) const;
    double intPointTol(int index) const;
    void getIntParams(int index, double& param1, double& param2) const;
    void getPointOnCurve1(int index, PointOnCurve& onCurve) const;
    void getPointOnCurve2(int index, PointOnCurve& onCurve) const;
    void getIntConfigs(int index, KxGe::KxGeXConfig& config1, KxGe::KxGeXConfig& config2) const;
    bool isTangential(int index) const;
    bool isTransversal(int index) const { return !isTangential(index); }

    int overlapCount() const;
    /// False when the curves overlap in opposite directions.
    bool overlapDirection() const;
    void getOverlapRanges(int index, KxGeInterval& range1, KxGeInterval& range2) const;

    void changeCurveOrder();
    /// These two leave the points in the order in which they were found.
    CurveCurveInt& orderWrt1();
    CurveCurveInt& orderWrt2();
};

class KxGeCurveCurveInt3d : public KxGeCurveCurveIntIn<KxGeSpace3d> {
public:
    using KxGeCurveCurveIntIn::KxGeCurveCurveIntIn;

    KxGeCurveCurveInt3d() = default;
    /// The normal says which side is left; zero stands for that of the curves' common plane.
    KxGeCurveCurveInt3d(const Curve& curve1, const Curve& curve2,
                        const KxGeVector3d& planeNormal = KxGeVector3d::kIdentity,
                        const KxGeTol& tol = KxGeContext::gTol) {
        set(curve1, curve2, planeNormal, tol);
    }
    KxGeCurveCurveInt3d(const Curve& curve1, const Curve& curve2, const KxGeInterval& range1,
                        const KxGeInterval& range2,
                        const KxGeVector3d& planeNormal = KxGeVector3d::kIdentity,
                        const KxGeTol& tol = KxGeContext::gTol) {
        set(curve1, curve2, range1, range2, planeNormal, tol);
    }

    KxGeCurveCurveInt3d& set(const Curve& curve1, const Curve& curve2,
                             const KxGeVector3d& planeNormal = KxGeVector3d::kIdentity,
                             const KxGeTol& tol = KxGeContext::gTol);
    KxGeCurveCurveInt3d& set(const Curve& curve1, const Curve& curve2, const KxGeInterval& range1,
                             const KxGeInterval& range2,
                             const KxGeVector3d& planeNormal = KxGeVector3d::kIdentity,
                             const KxGeTol& tol = KxGeContext::gTol);
    KxGeVector3d planeNormal() const;
};

class KxGeCurveCurveInt2d : public KxGeCurveCurveIntIn<KxGeSpace2d> {
public:
    using KxGeCurveCurveIntIn::KxGeCurveCurveIntIn;

    KxGeCurveCurveInt2d() = default;
    KxGeCurveCurveInt2d(const Curve& curve1, const Curve& curve2,
                        const KxGeTol& tol = KxGeContext::gTol) {
        set(curve1, curve2, tol);
    }
    KxGeCurveCurveInt2d(const Curve& curve1, const Curve& curve2, const KxGeInterval& range1,
                        const KxGeInterval& range2, const KxGeTol& tol = KxGeContext::gTol) {
        set(curve1, curve2, range1, range2, tol);
    }

    KxGeCurveCurveInt2d& set(const Curve& curve1, const Curve& curve2,
                             const KxGeTol& tol = KxGeContext::gTol);
    KxGeCurveCurveInt2d& set(const Curve& curve1, const Curve& curve2, const KxGeInterval& range1,
                             const KxGeInterval& range2, const KxGeTol& tol = KxGeContext::gTol);
};
