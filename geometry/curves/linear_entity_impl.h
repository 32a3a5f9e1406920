#pragma once

#include "geometry/curves/curve_impl.h"

/// The one implementation of lines, rays and segments: the points P + t d for t in an interval.
class KxGeImpLinearEnt3d : public KxGeImpCurve3d {
public:
    KxGeImpLinearEnt3d();
    KxGeImpLinearEnt3d(const KxGePoint3d& point, const KxGeVector3d& direction, bool startBounded,
                       bool endBounded);
    KxGeImpLinearEnt3d(const KxGeImpLinearEnt3d& other);
    KxGeImpLinearEnt3d& operator=(const KxGeImpLinearEnt3d& other);
    ~KxGeImpLinearEnt3d() override;

    KxGeImpLinearEnt3d* copy() const override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    void getInterval(KxGeInterval& interval) const override;
    void getInterval(KxGeInterval& interval, KxGePoint3d& start, KxGePoint3d& end) const override;

    KxGeImpLinearEnt3d& set(const KxGePoint3d& point, const KxGeVector3d& direction,
                            bool startBounded, bool endBounded);
    KxGePoint3d pointOnLine() const;
    /// Of unit length.
    KxGeVector3d direction() const;

    bool intersectWithLine(const KxGeImpLinearEnt3d& other, KxGePoint3d& point,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    /// The result is new and belongs to the caller.
    bool overlap(const KxGeImpLinearEnt3d& other, KxGeImpLinearEnt3d*& result,
                 const KxGeTol& tol = KxGeContext::gTol) const;
};
