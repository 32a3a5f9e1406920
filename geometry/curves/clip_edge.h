#pragma once

#include "geometry/foundation/point2d.h"

/// One edge of a clip region: it keeps a half-plane, the edge line included, with no tolerance.
/// Its id is the edge's number negated, which is the index that a point entering over it gets.
class KxGeClipEdge2d {
public:
    virtual ~KxGeClipEdge2d() = default;

    virtual bool isInside(const KxGePoint2d& point) const = 0;
    /// Where the segment from `a` to `b` meets the edge line; `a` and `b` lie on opposite sides.
    virtual void intersect(KxGePoint2d& crossing, const KxGePoint2d& a,
                           const KxGePoint2d& b) const = 0;

    int id() const { return m_id; }

protected:
    void setNumber(int number) { m_id = -number; }

private:
    int m_id = 0;
};

/// An edge along an axis at `bound`, keeping the side above it or the side below.
class KxGeClipAxisEdge2d : public KxGeClipEdge2d {
public:
    void init(double bound, bool keepAbove, int number) {
        m_bound = bound;
        m_keepAbove = keepAbove;
        setNumber(number);
    }

    double bound() const { return m_bound; }
    bool keepsAbove() const { return m_keepAbove; }

protected:
    bool keeps(double coordinate) const {
        return m_keepAbove ? coordinate >= m_bound : coordinate <= m_bound;
    }

private:
    double m_bound = 0;
    bool m_keepAbove = false;
};

/// The line x = bound.
class KxGeClipVerticalEdge2d : public KxGeClipAxisEdge2d {
public:
    bool isInside(const KxGePoint2d& point) const override { return keeps(point.x); }
    void intersect(KxGePoint2d& crossing, const KxGePoint2d& a,
                   const KxGePoint2d& b) const override;
};

/// The line y = bound.
class KxGeClipHorizontalEdge2d : public KxGeClipAxisEdge2d {
public:
    bool isInside(const KxGePoint2d& point) const override { return keeps(point.y); }
    void intersect(KxGePoint2d& crossing, const KxGePoint2d& a,
                   const KxGePoint2d& b) const override;
};

/// The line through `start` across `normal`; the side into which the normal points is kept.
class KxGeClipHalfPlaneEdge2d : public KxGeClipEdge2d {
public:
    void set(const KxGePoint2d& start, const KxGeVector2d& normal, int number) {
        m_start = start;
        m_normal = normal;
        setNumber(number);
    }

    const KxGePoint2d& start() const { return m_start; }
    const KxGeVector2d& normal() const { return m_normal; }

    bool isInside(const KxGePoint2d& point) const override { return height(point) >= 0; }
    void intersect(KxGePoint2d& crossing, const KxGePoint2d& a,
                   const KxGePoint2d& b) const override;

private:
    double height(const KxGePoint2d& point) const { return (point - m_start).dotProduct(m_normal); }

    KxGePoint2d m_start;
    KxGeVector2d m_normal;
};
