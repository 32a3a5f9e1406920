#pragma once

// The base of the short-lived objects that the geometry sinks make for each primitive: each emits
// its vectors for every viewport of a set.

#include <cstdint>

#include "drawcontext/context/imp_context.h"

/// How a primitive applies the linetype of the traits.
enum KxGixLinetypeMode : int32_t {
    kGixNoPattern = 0,
    kGixPatternRunByCaller = 1,
    kGixOwnPattern = 2,
    kGixStretchedPattern = 3,
    kGixCentredPattern = 4,
};

class KxGixPrimitive {
public:
    virtual ~KxGixPrimitive() = default;

    virtual void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) = 0;
    /// After the model transform, in model units.
    virtual double length(int16_t /*viewportId*/, KxGixImpContext& /*context*/) { return -1.0; }
    /// The length for a primitive of straight segments only, else -1.
    virtual double straightLength(int16_t /*viewportId*/, KxGixImpContext& /*context*/) {
        return -1.0;
    }

    int32_t linetypeMode = kGixOwnPattern;
};

/// Calls `work(id, viewport)` for each viewport of the set that shows the traits' layer.
template <class Work>
void forEachShowingViewport(KxGixViewportSet& set, KxGixImpContext& context, Work&& work) {
    for (int16_t id : set.ids) {
        if (context.showsLayer(*set.manager, id)) work(id, *set.manager->viewport(id));
    }
}

/// Whether the matrix keeps parallel lines parallel: its last row is (0, 0, 0, 1).
inline bool isAffine(const KxGeMatrix3d& m) {
    return m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1;
}

/// The product of an affine matrix and a point, worked as the geometry library works it, here
/// where the compiler sees it.
inline KxGePoint3d affineProduct(const KxGeMatrix3d& m, const KxGePoint3d& p) {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

/// A point carried into world coordinates.
inline KxGePoint3d toWorld(const KxGePoint3d& point, KxGixImpContext& context) {
    return context.isIdentityTransform() ? point : context.modelToWorldTransform() * point;
}

inline KxGeVector3d toWorld(const KxGeVector3d& vector, KxGixImpContext& context) {
    return context.isIdentityTransform() ? vector : context.modelToWorldTransform() * vector;
}
