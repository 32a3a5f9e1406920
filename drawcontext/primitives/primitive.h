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

/// A point carried into world coordinates.
inline KxGePoint3d toWorld(const KxGePoint3d& point, KxGixImpContext& context) {
    return context.isIdentityTransform() ? point : context.modelToWorldTransform() * point;
}

inline KxGeVector3d toWorld(const KxGeVector3d& vector, KxGixImpContext& context) {
    return context.isIdentityTransform() ? vector : context.modelToWorldTransform() * vector;
}
