/*
 * Keeps one parameter on a surface together with what was last evaluated there, so that point,
 * normal and derivatives can be asked for in turn. Queries come in threes: the const one answers
 * at the current place, the one with a parameter moves there first, and the one with a surface
 * changes the surface and hands the rest to the second. The move therefore outlasts the call.
 * Notices from the linked surface arrive through the two event methods.
 */
#pragma once

#include "geometry/foundation/point_entity_impl.h"
#include "geometry/surfaces/point_on_surface_data.h"

class KxGeImpSurface;

/// Owns an evaluation record and is linked to its surface. Without a surface, the queries answer
/// the values last computed.
class KxGeImpPointOnSurface : public KxGeImpPointEnt3d {
public:
    KxGeImpPointOnSurface();
    explicit KxGeImpPointOnSurface(const KxGeImpSurface& surface, const KxGePoint2d& param = {});
    // A plain memberwise copy could leave the record's transform pointing at the other object's
    // m_transform, and two records holding one evaluatorData pointer.
    KxGeImpPointOnSurface(const KxGeImpPointOnSurface& other);
    KxGeImpPointOnSurface& operator=(const KxGeImpPointOnSurface& other);
    ~KxGeImpPointOnSurface() override;

    KxGeImpPointOnSurface* copy() const override { return new KxGeImpPointOnSurface(*this); }
    // The surface stays linked through a change such as reverseNormal, but evaluation data made
    // for its former state is dropped.
    void eventModified(const KxGeLink&) override { deleteEvalData(); }
    void eventDeleted(const KxGeLink& link) override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// Transforms what is evaluated from now on; the surface stays as it is.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;

    const KxGeImpSurface* surface() const { return m_surface; }
    KxGePoint2d parameter() const { return m_data.param; }
    /// Drops the transform, also for the same surface.
    KxGeImpPointOnSurface& setSurface(const KxGeImpSurface& surface);
    KxGeImpPointOnSurface& setParameter(const KxGePoint2d& param);
    // The two values must belong together on the linked surface, so the surface is set first, as
    // KxGeImpSurface::setPoint does.
    KxGeImpPointOnSurface& setPoint(const KxGePoint2d& param, const KxGePoint3d& point);

    KxGePoint3d point() const override;
    KxGePoint3d point(const KxGePoint2d& param) { return setParameter(param).point(); }
    // The surface goes before the parameter, so that the parameter is set for the new surface. As
    // setSurface drops the transform, the answer lies in the surface's own space.
    KxGePoint3d point(const KxGeImpSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).point(param);
    }

    KxGeVector3d normal() const;
    KxGeVector3d normal(const KxGePoint2d& param) { return setParameter(param).normal(); }
    KxGeVector3d normal(const KxGeImpSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).normal(param);
    }

    KxGeVector3d uDeriv(int order) const;
    KxGeVector3d uDeriv(int order, const KxGePoint2d& param) {
        return setParameter(param).uDeriv(order);
    }
    KxGeVector3d uDeriv(int order, const KxGeImpSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).uDeriv(order, param);
    }

    KxGeVector3d vDeriv(int order) const;
    KxGeVector3d vDeriv(int order, const KxGePoint2d& param) {
        return setParameter(param).vDeriv(order);
    }
    KxGeVector3d vDeriv(int order, const KxGeImpSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).vDeriv(order, param);
    }

    KxGeVector3d mixedPartial() const;
    KxGeVector3d mixedPartial(const KxGePoint2d& param) {
        return setParameter(param).mixedPartial();
    }
    KxGeVector3d mixedPartial(const KxGeImpSurface& surface, const KxGePoint2d& param) {
        return setSurface(surface).mixedPartial(param);
    }

    KxGeVector3d tangentVector(const KxGeVector2d& direction) const;
    KxGeVector3d tangentVector(const KxGeVector2d& direction, const KxGePoint2d& param) {
        return setParameter(param).tangentVector(direction);
    }
    KxGeVector3d tangentVector(const KxGeVector2d& direction, const KxGeImpSurface& surface,
                               const KxGePoint2d& param) {
        return setSurface(surface).tangentVector(direction, param);
    }

    // Goes the opposite way from tangentVector: from a vector in space to a direction in (u, v).
    KxGeVector2d inverseTangentVector(const KxGeVector3d& tangent) const;
    KxGeVector2d inverseTangentVector(const KxGeVector3d& tangent, const KxGePoint2d& param) {
        return setParameter(param).inverseTangentVector(tangent);
    }
    KxGeVector2d inverseTangentVector(const KxGeVector3d& tangent, const KxGeImpSurface& surface,
                                      const KxGePoint2d& param) {
        return setSurface(surface).inverseTangentVector(tangent, param);
    }

    void deleteTransform();
    void deleteEvalData();
    void resetComputedData();

private:
    void linkTo(const KxGeImpSurface* surface);
    void copyRecord(const KxGeImpPointOnSurface& other);
    const KxGePointOnSurfaceData& evaluated(bool isComputed, int order) const;

    // A plain pointer to a const surface, so it must not be followed once the surface is gone;
    // eventDeleted brings that notice.
    const KxGeImpSurface* m_surface = nullptr;
    /// What the record's transform points to, when it is set.
    KxGeMatrix3d m_transform;
    // Mutable so that const queries can store what they compute. Even const calls on one object
    // may therefore write to it.
    mutable KxGePointOnSurfaceData m_data;
};
