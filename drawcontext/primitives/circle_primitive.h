#pragma once

// Circles and circular arcs, tessellated for each viewport by its scale: a circle seen large gets
// more segments there than in another viewport.

#include "drawcontext/primitives/primitive.h"

class KxGixCirclePrimitive : public KxGixPrimitive {
public:
    KxGixCirclePrimitive(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
                         double thickness)
        : m_radius(radius), m_normal(normal), m_center(center), m_thickness(thickness) {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    double length(int16_t viewportId, KxGixImpContext& context) override;

protected:
    /// Answers the length of the last outline, in world units.
    double tessellate(KxGixViewportSet& set, KxGixImpContext& context,
                      const KxGeVector3d* startVector, double sweep, int32_t arcType,
                      bool isMeasuring);

    double m_radius;
    KxGeVector3d m_normal;
    KxGePoint3d m_center;
    double m_thickness;
};

class KxGixArcPrimitive : public KxGixCirclePrimitive {
public:
    KxGixArcPrimitive(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
                      const KxGeVector3d& startVector, double sweep, int32_t arcType,
                      double thickness)
        : KxGixCirclePrimitive(center, radius, normal, thickness),
          m_startVector(startVector),
          m_sweep(sweep),
          m_arcType(arcType) {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    double length(int16_t viewportId, KxGixImpContext& context) override;

private:
    KxGeVector3d m_startVector;
    double m_sweep;
    int32_t m_arcType;
};
