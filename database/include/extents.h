#pragma once

#include "geometry/foundation/error_status.h"
#include "geometry/foundation/point3d.h"

class KxDbBlockTableRecord;
class KxGeMatrix3d;

/// A box along the axes. It starts empty, with its minimum far above its maximum.
class KxDbExtents {
public:
    static constexpr double kFar = 1e20;

    KxDbExtents() = default;
    /// Stays empty if set refuses the corners.
    KxDbExtents(const KxGePoint3d& minimum, const KxGePoint3d& maximum) { set(minimum, maximum); }

    const KxGePoint3d& minPoint() const { return m_min; }
    const KxGePoint3d& maxPoint() const { return m_max; }
    bool isEmpty() const;

    /// Answers eInvalidInput, and changes nothing, unless the maximum is at least the minimum.
    Ozra::ErrorStatus set(const KxGePoint3d& minimum, const KxGePoint3d& maximum);
    void addPoint(const KxGePoint3d& point);
    void addExt(const KxDbExtents& other);
    /// Grows the box to hold itself moved by the vector.
    void expandBy(const KxGeVector3d& vector);
    /// Becomes the box around its own transformed corners.
    void transformBy(const KxGeMatrix3d& xform);

    /// Becomes the box around the entities of a block. Stops at the first entity that fails, and
    /// answers eNoExtents when none had any.
    Ozra::ErrorStatus addBlockExt(const KxDbBlockTableRecord* block);

private:
    KxGePoint3d m_min{kFar, kFar, kFar};
    KxGePoint3d m_max{-kFar, -kFar, -kFar};
};
