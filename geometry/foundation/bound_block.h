#pragma once

#include "geometry/foundation/entity.h"

class KxGeImpBoundBlock3d;

/// A region that something is known to lie in: an axis-aligned box, or the parallelepiped that
/// three edges span from a base point. By default, the origin alone.
class KxGeBoundBlock3d : public KxGeEntity3d {
public:
    using Imp = KxGeImpBoundBlock3d;
    using KxGeEntity3d::KxGeEntity3d;

    KxGeBoundBlock3d();
    KxGeBoundBlock3d(const KxGePoint3d& base, const KxGeVector3d& edge0, const KxGeVector3d& edge1,
                     const KxGeVector3d& edge2);

    /// The box between two opposite corners.
    KxGeBoundBlock3d& set(const KxGePoint3d& corner, const KxGePoint3d& opposite);
    KxGeBoundBlock3d& set(const KxGePoint3d& base, const KxGeVector3d& edge0,
                          const KxGeVector3d& edge1, const KxGeVector3d& edge2);
    void get(KxGePoint3d& base, KxGeVector3d& edge0, KxGeVector3d& edge1,
             KxGeVector3d& edge2) const;
    /// The axis-aligned extents.
    void getMinMaxPoints(KxGePoint3d& minimum, KxGePoint3d& maximum) const;
    bool isBox() const;
    /// Changes the mark only.
    KxGeBoundBlock3d& setToBox(bool isBox);

    KxGeBoundBlock3d& extend(const KxGePoint3d& point);
    /// Moves every face outwards.
    KxGeBoundBlock3d& swell(double distance);
    bool contains(const KxGePoint3d& point) const;
    bool isDisjoint(const KxGeBoundBlock3d& other) const;
};

/// The same in the plane: a rectangle or a parallelogram.
class KxGeBoundBlock2d : public KxGeEntity2d {
public:
    using Imp = KxGeImpBoundBlock3d;
    using KxGeEntity2d::KxGeEntity2d;

    KxGeBoundBlock2d();
    KxGeBoundBlock2d(const KxGePoint2d& corner, const KxGePoint2d& opposite);
    KxGeBoundBlock2d(const KxGePoint2d& base, const KxGeVector2d& edge0, const KxGeVector2d& edge1);

    KxGeBoundBlock2d& set(const KxGePoint2d& corner, const KxGePoint2d& opposite);
    KxGeBoundBlock2d& set(const KxGePoint2d& base, const KxGeVector2d& edge0,
                          const KxGeVector2d& edge1);
    void get(KxGePoint2d& base, KxGeVector2d& edge0, KxGeVector2d& edge1) const;
    void getMinMaxPoints(KxGePoint2d& minimum, KxGePoint2d& maximum) const;
    bool isBox() const;
    KxGeBoundBlock2d& setToBox(bool isBox);

    KxGeBoundBlock2d& extend(const KxGePoint2d& point);
    KxGeBoundBlock2d& swell(double distance);
    bool contains(const KxGePoint2d& point) const;
    bool isDisjoint(const KxGeBoundBlock2d& other) const;
};
