#pragma once

#include <optional>

#include "geometry/curves/curve_impl.h"

/// What makes an offset curve of a base: the point at u is the matrix applied to
/// C(t) + distance * (normal x unit tangent), where t is baseParam(u).
struct KxGeOffsetForm {
    const KxGeImpCurve3d* base = nullptr;
    /// Of unit length, or zero when none is known.
    KxGeVector3d normal;
    double distance = 0;
    std::optional<KxGeMatrix3d> matrix;
    /// Whether the parameter runs with that of the base.
    bool direction = true;
    /// The parameter of the base where that of the offset is 0.
    double shift = 0;

    double baseParam(double param) const { return direction ? shift + param : shift - param; }
    double ownParam(double param) const { return direction ? param - shift : shift - param; }
    KxGeInterval baseRange(const KxGeInterval& range) const;
    KxGeInterval ownRange(const KxGeInterval& range) const;
    KxGePoint3d placed(const KxGePoint3d& point) const { return matrix ? *matrix * point : point; }
    /// Whether the offset has the very points of its base.
    bool liesOnBase() const { return distance == 0 && !matrix; }
    /// Takes in an offset of this offset.
    void extendBy(const KxGeOffsetForm& outer);
};

/// An offset of a linked base curve, which is evaluated on demand.
class KxGeImpOffsetCurve3d : public KxGeImpCurve3d {
public:
    /// Unless `noCollapse` is set, an offset of an offset refers to the innermost base.
    KxGeImpOffsetCurve3d(const KxGeImpCurve3d& base, const KxGeVector3d& normal, double distance,
                         bool noCollapse);
    KxGeImpOffsetCurve3d(const KxGeImpOffsetCurve3d& other);
    KxGeImpOffsetCurve3d& operator=(const KxGeImpOffsetCurve3d& other);

    /// Null when the curve is of another class.
    static const KxGeImpOffsetCurve3d* cast(const KxGeImpCurve3d& curve) {
        const bool isOffset = curve.type(KxGe::kOwnView) == KxGe::kOffsetCurve3d;
        return isOffset ? static_cast<const KxGeImpOffsetCurve3d*>(&curve) : nullptr;
    }
    /// A new offset of distance 0 that shows only a range of the curve.
    static KxGeImpOffsetCurve3d* newStretch(const KxGeImpCurve3d& curve, const KxGeInterval& range);

    const KxGeImpCurve3d* curve() const { return m_form.base; }
    /// A chain of offsets as one offset of the innermost base.
    KxGeOffsetForm collapsed() const;
    const KxGeImpCurve3d* curve(double& distance, KxGeVector3d& normal, KxGeMatrix3d& matrix,
                                bool& direction) const;
    KxGeVector3d normal() const { return m_form.normal; }
    double offsetDistance() const { return m_form.distance; }
    bool paramDirection() const { return m_form.direction; }
    KxGeMatrix3d transformation() const { return m_form.matrix.value_or(KxGeMatrix3d::kIdentity); }
    KxGeImpOffsetCurve3d& setCurve(const KxGeImpCurve3d& base);
    KxGeImpOffsetCurve3d& setNormal(const KxGeVector3d& normal);
    KxGeImpOffsetCurve3d& setOffsetDistance(double distance);
    /// The ranges over which the offset runs backwards, searched in that many pieces.
    void vanishDerivs(KxGeDoubleArray& starts, KxGeDoubleArray& ends, int pieces) const;

    using KxGeImpCurve3d::getInterval;
    using KxGeImpCurve3d::intersectWith;

    KxGeImpOffsetCurve3d* copy() const override { return new KxGeImpOffsetCurve3d(*this); }
    void eventModified(const KxGeLink& link) override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// The base stays where it is.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    void getInterval(KxGeInterval& interval) const override { interval = m_interval; }
    KxGeImpCurve3d& setInterval() override;
    KxGeImpCurve3d& setInterval(const KxGeInterval& interval) override;
    KxGeImpCurve3d& reverseParam() override;
    /// The third derivative is zero unless the distance is.
    void evaluate(int order, KxGePointOnCurve3dData& data, bool allOrders) const override;

    bool isClosed(const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isPeriodic(double& period) const override;
    /// Only the offset of a circular arc by its radius, inwards, is degenerate: to the centre.
    bool isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isDegenerate(KxGeImpEntity3d*& simpler,
                      const KxGeTol& tol = KxGeContext::gTol) const override;
    double length(double from, double to, double tol) const override;
    double paramAtLength(double datum, double length, bool forward, double tol) const override;
    void getSplitCurves(double param, KxGeImpCurve3d*& first,
                        KxGeImpCurve3d*& second) const override;
    bool explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                 const KxGeInterval* range) const override;
    bool intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                       KxGeCurveIntData& record,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal, double offset,
                       const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d* exactOffset(double distance, const KxGeVector3d& normal,
                                 KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                 KxGe::OffsetCrvExtType extType,
                                 const KxGeTol& tol = KxGeContext::gTol) const override;

private:
    void setForm(const KxGeOffsetForm& form);

    KxGeOffsetForm m_form;
    KxGeInterval m_interval;
};
