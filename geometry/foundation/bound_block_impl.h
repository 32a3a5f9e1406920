#pragma once

#include <array>

#include "geometry/foundation/entity_impl.h"

class NmBoundBlock;

/// A base point and three edges, any of which may be zero. A box has its minimum corner as the
/// base and its extents, along X, Y and Z, as the edges.
class KxGeImpBoundBlock3d : public KxGeImpEntity3d {
public:
    KxGeImpBoundBlock3d() : KxGeImpEntity3d(KxGe::kBoundBlock3d) {}
    KxGeImpBoundBlock3d(const KxGePoint3d& corner, const KxGePoint3d& opposite)
        : KxGeImpBoundBlock3d() {
        set(corner, opposite);
    }
    KxGeImpBoundBlock3d(const KxGePoint3d& base, const KxGeVector3d& edge0,
                        const KxGeVector3d& edge1, const KxGeVector3d& edge2)
        : KxGeImpBoundBlock3d() {
        set(base, edge0, edge1, edge2);
    }
    KxGeImpBoundBlock3d(const KxGePoint3dArray& points, double tol) : KxGeImpBoundBlock3d() {
        set(points, tol);
    }
    explicit KxGeImpBoundBlock3d(const NmBoundBlock& block) : KxGeImpBoundBlock3d() { set(block); }
    KxGeImpBoundBlock3d(const KxGeImpBoundBlock3d&) = default;
    KxGeImpBoundBlock3d& operator=(const KxGeImpBoundBlock3d& other);

    KxGeImpBoundBlock3d* copy() const override { return new KxGeImpBoundBlock3d(*this); }
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override {
        return contains(point, tol.equalPoint());
    }
    /// A perspective leaves the block as it is.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;

    KxGeImpBoundBlock3d& set(const KxGePoint3d& corner, const KxGePoint3d& opposite);
    KxGeImpBoundBlock3d& set(const KxGePoint3d& base, const KxGeVector3d& edge0,
                             const KxGeVector3d& edge1, const KxGeVector3d& edge2);
    /// Along the points' principal axes; an extent within the tolerance gives no edge.
    KxGeImpBoundBlock3d& set(const KxGePoint3dArray& points, double tol);
    /// A kernel block with more edges than dimensions becomes the box around it.
    KxGeImpBoundBlock3d& set(const NmBoundBlock& block);
    void get(KxGePoint3d& base, KxGeVector3d& edge0, KxGeVector3d& edge1,
             KxGeVector3d& edge2) const;
    void getMinMaxPoints(KxGePoint3d& minimum, KxGePoint3d& maximum) const;
    bool isBox() const { return m_isBox; }
    KxGeImpBoundBlock3d& setToBox(bool isBox);

    KxGeImpBoundBlock3d& extend(const KxGePoint3d& point);
    KxGeImpBoundBlock3d& swell(double distance);
    bool contains(const KxGePoint3d& point, double tol) const;
    bool isDisjoint(const KxGeImpBoundBlock3d& other, double tol) const;

private:
    using Edges = std::array<KxGeVector3d, 3>;

    int dimension() const { return is2d() ? 2 : 3; }
    KxGePoint3d farCorner() const { return m_base + m_edges[0] + m_edges[1] + m_edges[2]; }
    NmBoundBlock nmBlock(int dimension) const;
    void getDirections(Edges& directions, std::array<double, 3>& lengths) const;

    bool m_isBox = false;
    KxGePoint3d m_base;
    Edges m_edges;
};
