#pragma once

#include "geometry/curves/linear_entity_impl.h"
#include "geometry/surfaces/analytic/revolution_impl.h"

/// Cone and cylinder. One unit of v moves along a generator by the parameter radius, which is the
/// radius at v = 0 unless that has been set on its own.
class KxGeImpRuledRevolution : public KxGeImpRevolution {
public:
    double radius() const { return m_radius; }
    /// The radius that scales v: a change of v by 1 moves this far along the profile.
    double paramRadius() const { return m_paramRadius; }
    void setRadius(double radius);
    double heightAt(double v) const { return profileAt(v, 0).y; }
    void getHeight(KxGeInterval& height) const;
    void setHeight(const KxGeInterval& height);
    /// False, with the arc as it was, at a cone's apex.
    bool getXSection(double height, KxGeImpEllipArc3d& arc) const;

    KxGePoint2d paramOf(const KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    Curves boundary(const KxGeTol& tol = KxGeContext::gTol) const override;

protected:
    using KxGeImpRevolution::KxGeImpRevolution;

    Profile profileAt(double v, int order) const override;
    void scaleRadii(double factor) override;
    void setProfile(double cosine, double sine, double radius);
    /// Where the line meets the generators that lie in a plane with it.
    template <class GeneratorThrough>
    bool meetGenerators(const KxGeImpPlanarEnt& plane, GeneratorThrough generatorThrough,
                        const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                        KxGePoint3d& second, const KxGeTol& tol) const;

    double m_cosine = 1;
    double m_sine = 0;
    double m_radius = 2;
    double m_paramRadius = 2;
};

class KxGeImpCone : public KxGeImpRuledRevolution {
public:
    /// Opens from (0, 2, 0) towards -Y, at a right angle.
    KxGeImpCone();
    KxGeImpCone* copy() const override { return new KxGeImpCone(*this); }

    /// From the apex on, without end.
    void set(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
             const KxGeVector3d& axis);
    void set(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
             const KxGeVector3d& axis, const KxGeVector3d& refAxis, const KxGeInterval& height,
             double startAngle, double endAngle);
    double halfAngle() const { return std::asin(m_sine); }
    void getHalfAngle(double& cosine, double& sine) const;
    KxGePoint3d apex() const { return m_center - m_axis * (m_cosine * m_radius / m_sine); }

    /// The height is not compared.
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// With the half of the double cone that holds the base.
    bool intersectWith(const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, const KxGeTol& tol = KxGeContext::gTol) const;
    void evaluate(int numDeriv, KxGePointOnSurfaceData& record, bool allOrders) const override;
    /// The same all along a generator: taken where v is 0, so that it is there also at the apex.
    void evalNormal(KxGePointOnSurfaceData& record) const override;

protected:
    KxGePoint3d projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const override;

private:
    const KxGeEvaluatorDataCone& evaluatorDataOf(KxGePointOnSurfaceData& record) const;
};

class KxGeImpCylinder : public KxGeImpRuledRevolution {
public:
    /// Of radius 2 about the Y axis.
    KxGeImpCylinder() : KxGeImpRuledRevolution(KxGe::kCylinder) {}
    KxGeImpCylinder* copy() const override { return new KxGeImpCylinder(*this); }

    void set(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis);
    void set(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis,
             const KxGeVector3d& refAxis, const KxGeInterval& height, double startAngle,
             double endAngle);

    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// A line along the axis meets nothing.
    bool intersectWith(const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, const KxGeTol& tol = KxGeContext::gTol) const;
    /// Of the cylinder without its limits: an ellipse, or one or two lines, for the caller to own.
    bool intersectWith(const KxGeImpPlanarEnt& plane, KxGeImpCurve3d*& first,
                       KxGeImpCurve3d*& second, const KxGeTol& tol = KxGeContext::gTol) const;
    void evaluate(int numDeriv, KxGePointOnSurfaceData& record, bool allOrders) const override;
    void evalNormal(KxGePointOnSurfaceData& record) const override;

protected:
    KxGePoint3d projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const override;

private:
    const KxGeEvaluatorDataCylinder& evaluatorDataOf(KxGePointOnSurfaceData& record) const;
};
