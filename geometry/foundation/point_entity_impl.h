/*
 * Lets an entity that amounts to one point answer queries through a single virtual, point(). The
 * abstract base builds its conversion and its isOn test on that call, so a derived class is free
 * to store its point or to compute it. The concrete position stores it, and changes it through
 * functions that also notify.
 */
#pragma once

#include "geometry/foundation/entity_impl.h"

class KxGeImpPointEnt3d : public KxGeImpEntity3d {
public:
    virtual KxGePoint3d point() const = 0;
    KxGePoint3d point3d() const { return point(); }
    operator KxGePoint3d() const { return point(); }

    /* A point entity holds no other points, so lying on it means being equal to it within the
       tolerance. */
    bool isOn(const KxGePoint3d& other, const KxGeTol& tol = KxGeContext::gTol) const override {
        return point().isEqualTo(other, tol);
    }

protected:
    using KxGeImpEntity3d::KxGeImpEntity3d;
};

class KxGeImpPosition3d : public KxGeImpPointEnt3d {
public:
    explicit KxGeImpPosition3d(const KxGePoint3d& point = KxGePoint3d::kOrigin)
        : KxGeImpPointEnt3d(KxGe::kPosition3d), m_point(point) {}
    KxGeImpPosition3d(double x, double y, double z) : KxGeImpPosition3d(KxGePoint3d(x, y, z)) {}
    KxGeImpPosition3d(const KxGeImpPosition3d&) = default;
    KxGeImpPosition3d& operator=(const KxGeImpPosition3d& other);

    /* Allocates a new object that is not kept here, so the caller has to take charge of it. */
    KxGeImpPosition3d* copy() const override { return new KxGeImpPosition3d(*this); }
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    KxGeImpEntity3d& translateBy(const KxGeVector3d& offset) override;
    KxGePoint3d point() const override { return m_point; }

    KxGeImpPosition3d& set(const KxGePoint3d& point);
    KxGeImpPosition3d& set(double x, double y, double z) { return set({x, y, z}); }

private:
    KxGePoint3d m_point;
};
