#pragma once

#include "geometry/foundation/point_entity.h"
#include "geometry/surfaces/surface.h"

class KxGeImpPointOnSurface;

/// A parameter on a surface, with the values there computed on demand. It follows changes of the
/// surface and does not own it. The forms that take a parameter or a surface move the point first.
class KxGePointOnSurface : public KxGePointEnt3d {
public:
    using Imp = KxGeImpPointOnSurface;
    using KxGePointEnt3d::KxGePointEnt3d;

    /// At the origin of the XY plane.
    KxGePointOnSurface();
    explicit KxGePointOnSurface(const KxGeSurface& surface, const KxGePoint2d& param = {});

    /// Null once the surface has been deleted.
    const KxGeSurface* surface() const;
    KxGePoint2d parameter() const;
    KxGePointOnSurface& setSurface(const KxGeSurface& surface);
    KxGePointOnSurface& setParameter(const KxGePoint2d& param);

    KxGePoint3d point() const;
    KxGePoint3d point(const KxGePoint2d& param) { return setParameter(param).point(); }
    KxGePoint3d point(const KxGeSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).point(param);
    }

    KxGeVector3d normal() const;
    KxGeVector3d normal(const KxGePoint2d& param) { return setParameter(param).normal(); }
    KxGeVector3d normal(const KxGeSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).normal(param);
    }

    KxGeVector3d uDeriv(int order) const;
    KxGeVector3d uDeriv(int order, const KxGePoint2d& param) {
        return setParameter(param).uDeriv(order);
    }
    KxGeVector3d uDeriv(int order, const KxGeSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).uDeriv(order, param);
    }

    KxGeVector3d vDeriv(int order) const;
    KxGeVector3d vDeriv(int order, const KxGePoint2d& param) {
        return setParameter(param).vDeriv(order);
    }
    KxGeVector3d vDeriv(int order, const KxGeSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).vDeriv(order, param);
    }

    KxGeVector3d mixedPartial() const;
    KxGeVector3d mixedPartial(const KxGePoint2d& param) {
        return setParameter(param).mixedPartial();
    }
    KxGeVector3d mixedPartial(const KxGeSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).mixedPartial(param);
    }

    /// The image in space of a direction in the parameter plane.
    KxGeVector3d tangentVector(const KxGeVector2d& direction) const;
    KxGeVector3d tangentVector(const KxGeVector2d& direction, const KxGePoint2d& param) {
        return setParameter(param).tangentVector(direction);
    }
    KxGeVector3d tangentVector(const KxGeVector2d& direction, const KxGeSurface& surface,
                               const KxGePoint2d& param) {
        return setSurface(surface).tangentVector(direction, param);
    }

    /// The direction in the parameter plane whose image is nearest the vector.
    KxGeVector2d inverseTangentVector(const KxGeVector3d& tangent) const;
    KxGeVector2d inverseTangentVector(const KxGeVector3d& tangent, const KxGePoint2d& param) {
        return setParameter(param).inverseTangentVector(tangent);
    }
    KxGeVector2d inverseTangentVector(const KxGeVector3d& tangent, const KxGeSurface& surface,
                                      const KxGePoint2d& param) {
        return setSurface(surface).inverseTangentVector(tangent, param);
    }
};
