#pragma once

#include "geometry/surfaces/domain2d.h"
#include "geometry/surfaces/surface.h"

class KxGeImpTrimmedSurface;

/// A base surface restricted to a parameter domain. Since the domain's containment test answers
/// no, the closest point to any point is the origin.
class KxGeTrimmedSurface : public KxGeSurface {
public:
    using Imp = KxGeImpTrimmedSurface;
    using KxGeSurface::KxGeSurface;

    KxGeTrimmedSurface();
    /// With `ownsSurface`, the base's object passes to this surface: the base must not own it.
    KxGeTrimmedSurface(const KxGeSurface* base, const KxGeDomain2d& domain, bool ownsSurface);

    /// Null without a base.
    const KxGeSurface* surface() const;
    /// The domain borrows the curves.
    void domain(KxGeDomain2d& domain) const;
    KxGeTrimmedSurface& setSurface(const KxGeSurface* base, bool ownsSurface);
    KxGeTrimmedSurface& setDomain(const KxGeDomain2d& domain);
    KxGeTrimmedSurface& set(const KxGeSurface* base, const KxGeDomain2d& domain, bool ownsSurface);
};
