#pragma once

#include <optional>
#include <span>

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/surfaces/analytic/evaluator_data.h"
#include "geometry/surfaces/surface_impl.h"

/// What a matrix does to the frame of an analytic surface, and alike to the copy of it that an
/// evaluation record keeps: the axes are mapped and made unit vectors again, every radius takes the
/// one scale that the matrix gives the x axis, and a mirroring matrix turns the normal over.
struct KxGeFrameMotion {
    explicit KxGeFrameMotion(const KxGeMatrix3d& matrix);
    void move(KxGePoint3d& center, KxGeVector3d& axis, KxGeVector3d& refAxis,
              KxGeVector3d& thirdAxis) const;

    const KxGeMatrix3d& matrix;
    /// 1 for a matrix that keeps the length of the x axis.
    double radiusScale;
    bool mirrors;
};

/// What cone, cylinder, sphere and torus have in common: a profile that turns about an axis. The
/// angle about the axis is u, and v runs along the profile.
class KxGeImpRevolution : public KxGeImpSurface {
public:
    using KxGeImpSurface::getClosestPointTo;
    using Curves = KxGeList<std::unique_ptr<KxGeImpCurve3d>>;

    KxGeImpRevolution* copy() const override = 0;

    KxGePoint3d center() const { return m_center; }
    KxGeVector3d axisOfSymmetry() const { return m_axis; }
    KxGeVector3d refAxis() const { return m_refAxis; }
    void getAnglesInU(double& start, double& end) const { m_uRange.getBounds(start, end); }
    void setAnglesInU(double start, double end);
    bool isOuterNormal() const;
    bool isClosedInU(const KxGeTol& tol = KxGeContext::gTol) const;

    /// Compares neither the normal's sense nor the profile.
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// Any matrix acts on the radii as the uniform scale that it gives the X axis.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    void getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnSurface& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    void getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const override;
    KxGePoint3d evalPoint(double u, double v) const override;
    /// The edges at the limits of u and v.
    virtual Curves boundary(const KxGeTol& tol = KxGeContext::gTol) const = 0;

protected:
    /// A point of the profile, or a derivative: x is away from the axis and y along it.
    using Profile = KxGeVector2d;

    /// Everything that one evaluation can store.
    struct Values {
        KxGePoint3d point;
        KxGeVector3d uDeriv1;
        KxGeVector3d vDeriv1;
        KxGeVector3d uDeriv2;
        KxGeVector3d vDeriv2;
        KxGeVector3d mixedPartial;
    };

    /// The directions U(u) = cos u X + sin u Y and U'(u) of a frame.
    struct Round {
        KxGeVector3d radial;
        KxGeVector3d turned;
    };

    explicit KxGeImpRevolution(KxGe::EntityId kind) : KxGeImpSurface(kind) {}

    virtual Profile profileAt(double v, int order) const = 0;
    virtual void scaleRadii(double factor) = 0;
    /// On the surface without its limits.
    virtual KxGePoint3d projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const = 0;

    /// The normal keeps the side that it had, as isOuterNormal told before the change.
    void setFrame(bool wasOuter, const KxGePoint3d& center, const KxGeVector3d& axis,
                  const KxGeVector3d& refAxis, double startAngle, double endAngle);
    KxGeVector3d radial(double u) const {
        return m_refAxis * std::cos(u) + m_thirdAxis * std::sin(u);
    }
    KxGeVector3d inSpace(double u, const Profile& profile) const {
        return radial(u) * profile.x + m_axis * profile.y;
    }
    double heightOf(const KxGePoint3d& point) const {
        return m_axis.normal().dotProduct(point - m_center);
    }
    /// Towards the point, square to the axis; zero for a point on the axis.
    KxGeVector3d awayFromAxis(const KxGePoint3d& point, const KxGeTol& tol) const;
    /// The start angle for a point on the axis or on the seam.
    double angleOf(const KxGePoint3d& point, const KxGeTol& tol) const;
    KxGeImpEllipArc3d circleAt(const Profile& profile) const;
    /// Keeps the candidates that are on the surface, at the front.
    bool keepThoseOn(std::span<const std::optional<KxGePoint3d>> candidates, int& count,
                     std::span<KxGePoint3d* const> points, const KxGeTol& tol) const;
    static bool isSameRange(const KxGeInterval& first, const KxGeInterval& second,
                            const KxGeTol& tol);
    /// Into the range by whole turns, where that can be done; its end counts as its start.
    static double wrapped(double angle, const KxGeInterval& range);

    KxGePoint3d m_center;
    KxGeVector3d m_axis = KxGeVector3d::kYAxis;
    KxGeVector3d m_refAxis = KxGeVector3d::kXAxis;
    KxGeVector3d m_thirdAxis = -KxGeVector3d::kZAxis;
    KxGeInterval m_uRange{-KxGe::kPi, KxGe::kPi};
    KxGeInterval m_vRange;

    /// The record's copy of the frame, the radii that `copyRadii` fills in and names, and the
    /// reversed-normal flag: made on the record's first evaluation and placed by its transform.
    template <class Data, class CopyRadii>
    const Data& frameCopyIn(KxGePointOnSurfaceData& record, CopyRadii copyRadii) const;
    template <class Data>
    static Round roundOf(const Data& data, double u) {
        const double cosine = std::cos(u);
        const double sine = std::sin(u);
        return {data.refAxis * cosine + data.thirdAxis * sine,
                data.refAxis * -sine + data.thirdAxis * cosine};
    }
    /// Stores the point when asked for order 0 or all orders, the first derivatives for order 1 or
    /// all orders, and the second derivatives with the mixed partial for order 2.
    static void store(const Values& values, int numDeriv, bool allOrders,
                      KxGePointOnSurfaceData& record);
    /// The direction made a unit vector, turned over where the copied flags say that the normal is
    /// reversed.
    static void storeNormal(const KxGeVector3d& direction, uint16_t flags,
                            KxGePointOnSurfaceData& record);
};

template <class Data, class CopyRadii>
const Data& KxGeImpRevolution::frameCopyIn(KxGePointOnSurfaceData& record,
                                           CopyRadii copyRadii) const {
    if (record.evaluatorData) return static_cast<const Data&>(*record.evaluatorData);
    auto* data = new Data;
    record.evaluatorData = data;
    data->center = m_center;
    data->axis = m_axis;
    data->refAxis = m_refAxis;
    data->thirdAxis = m_thirdAxis;
    data->flags = m_normalReversed ? kKxGeEvalNormalReversed : 0;
    const auto radii = copyRadii(*data);
    if (!record.transform) return *data;

    const KxGeFrameMotion motion(*record.transform);
    motion.move(data->center, data->axis, data->refAxis, data->thirdAxis);
    for (double* radius : radii) *radius *= motion.radiusScale;
    if (motion.mirrors) data->flags ^= kKxGeEvalNormalReversed;
    return *data;
}
