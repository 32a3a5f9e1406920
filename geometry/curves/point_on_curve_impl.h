#pragma once

#include "geometry/curves/point_on_curve_data.h"
#include "geometry/foundation/point_entity_impl.h"

class KxGeImpCurve3d;

/// A parameter on a curve, with the point and derivatives there computed on demand. When its curve
/// is deleted it has none, and computes nothing until it is given another.
class KxGeImpPointOnCurve3d : public KxGeImpPointEnt3d {
public:
    /// On the X axis.
    KxGeImpPointOnCurve3d();
    explicit KxGeImpPointOnCurve3d(const KxGeImpCurve3d& curve, double param = 0);
    KxGeImpPointOnCurve3d(const KxGeImpPointOnCurve3d& other);
    KxGeImpPointOnCurve3d& operator=(const KxGeImpPointOnCurve3d& other);
    ~KxGeImpPointOnCurve3d() override;

    KxGeImpPointOnCurve3d* copy() const override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// The curve stays as it is; this point sees it transformed.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    void eventModified(const KxGeLink& link) override;
    void eventDeleted(const KxGeLink& link) override;

    const KxGeImpCurve3d* curve() const { return m_curve; }
    double parameter() const { return m_data.parameter(); }
    const KxGePointOnCurve3dData& data() const { return m_data; }
    /// Another curve drops the transform.
    KxGeImpPointOnCurve3d& setCurve(const KxGeImpCurve3d& curve);
    KxGeImpPointOnCurve3d& setParameter(double param);
    /// Stores a parameter together with its point, where that is known already.
    KxGeImpPointOnCurve3d& setPoint(double param, const KxGePoint3d& point);

    KxGePoint3d point() const override;
    KxGePoint3d point(double param) { return setParameter(param).point(); }
    KxGePoint3d point(const KxGeImpCurve3d& curve, double param) {
        return setCurve(curve).point(param);
    }
    /// Of the orders 1 to 3; zero for any other.
    KxGeVector3d deriv(int order) const;
    KxGeVector3d deriv(int order, double param) { return setParameter(param).deriv(order); }
    KxGeVector3d deriv(int order, const KxGeImpCurve3d& curve, double param) {
        return setCurve(curve).deriv(order, param);
    }

    bool isSingular(const KxGeTol& tol = KxGeContext::gTol) const {
        return deriv(1).isZeroLength(tol);
    }
    /// False at a singular point.
    bool curvature(double& result) const;
    bool curvature(double param, double& result) { return setParameter(param).curvature(result); }

private:
    void linkTo(const KxGeImpCurve3d* curve);

    const KxGeImpCurve3d* m_curve = nullptr;
    mutable KxGePointOnCurve3dData m_data;
};
