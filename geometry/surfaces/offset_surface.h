#pragma once

#include "geometry/surfaces/surface.h"

class KxGeImpOffsetSurface;

/// The surface at a signed distance from a base surface, along the base's normal.
class KxGeOffsetSurface : public KxGeSurface {
public:
    using Imp = KxGeImpOffsetSurface;
    using KxGeSurface::KxGeSurface;

    KxGeOffsetSurface();
    /// Borrows the base unless `makeCopy`; the caller keeps a borrowed base alive.
    KxGeOffsetSurface(const KxGeSurface* base, double distance, bool makeCopy);

    bool isPlane() const;
    bool isBoundedPlane() const;
    bool isSphere() const;
    bool isCylinder() const;
    bool isCone() const;
    bool isTorus() const;
    /// The caller owns what these hand out; null when there is nothing.
    void getConstructionSurface(KxGeSurface*& surface) const;
    bool getSurface(KxGeSurface*& surface) const;
    double offsetDist() const;

    KxGeOffsetSurface& set(const KxGeSurface* base, double distance, bool makeCopy);
};
