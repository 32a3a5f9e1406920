#include "geometry/foundation/bound_block.h"

#include "geometry/foundation/bound_block_impl.h"
#include "geometry/foundation/xy_plane.h"

using KxGe::to2d;
using KxGe::to3d;

KxGeBoundBlock3d::KxGeBoundBlock3d() : KxGeEntity3d(KxGeBinding::owning(new Imp)) {}

KxGeBoundBlock3d::KxGeBoundBlock3d(const KxGePoint3d& base, const KxGeVector3d& edge0,
                                   const KxGeVector3d& edge1, const KxGeVector3d& edge2)
    : KxGeBoundBlock3d() {
    set(base, edge0, edge1, edge2);
}

KxGeBoundBlock3d& KxGeBoundBlock3d::set(const KxGePoint3d& base, const KxGeVector3d& edge0,
                                        const KxGeVector3d& edge1, const KxGeVector3d& edge2) {
    impOf(*this).set(base, edge0, edge1, edge2);
    return *this;
}

void KxGeBoundBlock3d::get(KxGePoint3d& base, KxGeVector3d& edge0, KxGeVector3d& edge1,
                           KxGeVector3d& edge2) const {
    impOf(*this).get(base, edge0, edge1, edge2);
}

void KxGeBoundBlock3d::getMinMaxPoints(KxGePoint3d& minimum, KxGePoint3d& maximum) const {
    impOf(*this).getMinMaxPoints(minimum, maximum);
}

KxGeBoundBlock3d& KxGeBoundBlock3d::set(const KxGePoint3d& corner, const KxGePoint3d& opposite) {
    impOf(*this).set(corner, opposite);
    return *this;
}

bool KxGeBoundBlock3d::isBox() const {
    return impOf(*this).isBox();
}

KxGeBoundBlock3d& KxGeBoundBlock3d::setToBox(bool isBox) {
    impOf(*this).setToBox(isBox);
    return *this;
}

KxGeBoundBlock3d& KxGeBoundBlock3d::extend(const KxGePoint3d& point) {
    impOf(*this).extend(point);
    return *this;
}

KxGeBoundBlock3d& KxGeBoundBlock3d::swell(double distance) {
    impOf(*this).swell(distance);
    return *this;
}

bool KxGeBoundBlock3d::contains(const KxGePoint3d& point) const {
    return impOf(*this).contains(point, KxGeContext::gTol.equalPoint());
}

bool KxGeBoundBlock3d::isDisjoint(const KxGeBoundBlock3d& other) const {
    return impOf(*this).isDisjoint(impOf(other), KxGeContext::gTol.equalPoint());
}

KxGeBoundBlock2d::KxGeBoundBlock2d() : KxGeEntity2d(KxGeBinding::owning(new Imp)) {}

KxGeBoundBlock2d::KxGeBoundBlock2d(const KxGePoint2d& corner, const KxGePoint2d& opposite)
    : KxGeBoundBlock2d() {
    set(corner, opposite);
}

KxGeBoundBlock2d::KxGeBoundBlock2d(const KxGePoint2d& base, const KxGeVector2d& edge0,
                                   const KxGeVector2d& edge1)
    : KxGeBoundBlock2d() {
    set(base, edge0, edge1);
}

void KxGeBoundBlock2d::get(KxGePoint2d& base, KxGeVector2d& edge0, KxGeVector2d& edge1) const {
    KxGePoint3d spatialBase;
    KxGeVector3d edges[3];
    impOf(*this).get(spatialBase, edges[0], edges[1], edges[2]);
    base = to2d(spatialBase);
    edge0 = to2d(edges[0]);
    edge1 = to2d(edges[1]);
}

void KxGeBoundBlock2d::getMinMaxPoints(KxGePoint2d& minimum, KxGePoint2d& maximum) const {
    KxGePoint3d lowest;
    KxGePoint3d highest;
    impOf(*this).getMinMaxPoints(lowest, highest);
    minimum = to2d(lowest);
    maximum = to2d(highest);
}

KxGeBoundBlock2d& KxGeBoundBlock2d::set(const KxGePoint2d& base, const KxGeVector2d& edge0,
                                        const KxGeVector2d& edge1) {
    impOf(*this).set(to3d(base), to3d(edge0), to3d(edge1), KxGeVector3d::kIdentity);
    return *this;
}

KxGeBoundBlock2d& KxGeBoundBlock2d::set(const KxGePoint2d& corner, const KxGePoint2d& opposite) {
    impOf(*this).set(to3d(corner), to3d(opposite));
    return *this;
}

bool KxGeBoundBlock2d::isBox() const {
    return impOf(*this).isBox();
}

KxGeBoundBlock2d& KxGeBoundBlock2d::setToBox(bool isBox) {
    impOf(*this).setToBox(isBox);
    return *this;
}

KxGeBoundBlock2d& KxGeBoundBlock2d::extend(const KxGePoint2d& point) {
    impOf(*this).extend(to3d(point));
    return *this;
}

KxGeBoundBlock2d& KxGeBoundBlock2d::swell(double distance) {
    impOf(*this).swell(distance);
    return *this;
}

bool KxGeBoundBlock2d::contains(const KxGePoint2d& point) const {
    return impOf(*this).contains(to3d(point), KxGeContext::gTol.equalPoint());
}

bool KxGeBoundBlock2d::isDisjoint(const KxGeBoundBlock2d& other) const {
    return impOf(*this).isDisjoint(impOf(other), KxGeContext::gTol.equalPoint());
}
