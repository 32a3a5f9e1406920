#pragma once

#include "geometry/foundation/kernel/vector.h"
#include "geometry/surfaces/analytic/revolution_impl.h"

/// Sphere and torus, whose profile is a circle. The angle round it is v, from the outer equator.
class KxGeImpRoundRevolution : public KxGeImpRevolution {
public:
    void getAnglesInV(double& start, double& end) const { m_vRange.getBounds(start, end); }
    void setAnglesInV(double start, double end);
    double minorRadius() const { return m_minorRadius; }
    void setMinorRadius(double radius);
    bool isClosedInV(const KxGeTol& tol = KxGeContext::gTol) const {
        return meridianAt(0).isClosed(tol);
    }
    bool getXSectionAtU(double u, KxGeImpEllipArc3d& arc) const;
    /// False, with the arc as it was, on the axis.
    bool getXSectionAtV(double v, KxGeImpEllipArc3d& arc) const;

    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    Curves boundary(const KxGeTol& tol = KxGeContext::gTol) const override;

protected:
    KxGeImpRoundRevolution(KxGe::EntityId kind, double majorRadius, double minorRadius,
                           double lastV);

    Profile profileAt(double v, int order) const override;
    void scaleRadii(double factor) override;
    KxGeImpEllipArc3d meridianAt(double u) const;

    double m_majorRadius;
    double m_minorRadius;
};

class KxGeImpSphere : public KxGeImpRoundRevolution {
public:
    /// Of radius 1, with its poles on the Y axis.
    KxGeImpSphere() : KxGeImpRoundRevolution(KxGe::kSphere, 0, 1, KxGe::kHalfPi) {}
    KxGeImpSphere* copy() const override { return new KxGeImpSphere(*this); }

    void set(double radius, const KxGePoint3d& center);
    void set(double radius, const KxGePoint3d& center, const KxGeVector3d& northAxis,
             const KxGeVector3d& refAxis, double startU, double endU, double startV, double endV);
    KxGePoint3d northPole() const { return m_center + m_axis * m_minorRadius; }
    KxGePoint3d southPole() const { return m_center - m_axis * m_minorRadius; }
    /// Whether it is less than the whole sphere.
    bool isSubset(const KxGeTol& tol = KxGeContext::gTol) const;

    KxGePoint2d paramOf(const KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectWith(const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, const KxGeTol& tol = KxGeContext::gTol) const;
    /// The count is 1 for a plane that touches at the point, and 0 for one that cuts in the circle.
    bool intersectWith(const KxGeImpPlanarEnt& plane, int& count, KxGePoint3d& point,
                       KxGeImpEllipArc3d& circle, const KxGeTol& tol = KxGeContext::gTol) const;
    void evaluate(int numDeriv, KxGePointOnSurfaceData& record, bool allOrders) const override;
    /// At a pole, where Du vanishes, the north axis, or its opposite at the south pole.
    void evalNormal(KxGePointOnSurfaceData& record) const override;

protected:
    KxGePoint3d projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const override;

private:
    const KxGeEvaluatorDataSphere& evaluatorDataOf(KxGePointOnSurfaceData& record) const;
};

/// Where the tube reaches across the axis, its points are mirrored back to the side of their angle.
class KxGeImpTorus : public KxGeImpRoundRevolution {
public:
    /// Of the radii 2 and 0.5, about the Y axis.
    KxGeImpTorus() : KxGeImpRoundRevolution(KxGe::kTorus, 2, 0.5, KxGe::kPi) {}
    KxGeImpTorus* copy() const override { return new KxGeImpTorus(*this); }

    void set(double majorRadius, double minorRadius, const KxGePoint3d& center,
             const KxGeVector3d& axis);
    void set(double majorRadius, double minorRadius, const KxGePoint3d& center,
             const KxGeVector3d& axis, const KxGeVector3d& refAxis, double startU, double endU,
             double startV, double endV);
    double majorRadius() const { return m_majorRadius; }
    void setMajorRadius(double radius);

    KxGePoint3d evalPoint(double u, double v) const override;
    KxGePoint2d paramOf(const KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    bool intersectWith(const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, KxGePoint3d& third, KxGePoint3d& fourth,
                       const KxGeTol& tol = KxGeContext::gTol) const;
    /// Where the tube reaches across the axis, the derivatives are those of the angle u + pi.
    void evaluate(int numDeriv, KxGePointOnSurfaceData& record, bool allOrders) const override;
    void evalNormal(KxGePointOnSurfaceData& record) const override;

protected:
    KxGePoint3d projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const override;

private:
    const KxGeEvaluatorDataTorus& evaluatorDataOf(KxGePointOnSurfaceData& record) const;

    /// Along the unit direction from the point.
    NmVector distancesToSurface(const KxGePoint3d& from, const KxGeVector3d& direction) const;
};
