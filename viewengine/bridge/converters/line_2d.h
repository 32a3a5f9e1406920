#pragma once

#include "viewengine/include/linear_algebra.h"

/// An unbounded line in a level plane, in slope-intercept form.
class DwgLine2d {
public:
    /// Both lie at the height of their first argument. Two equal points give a horizontal line.
    static DwgLine2d fromPoints(const Vec3& first, const Vec3& second);
    static DwgLine2d fromPointAngle(const Vec3& point, double angle);

    double angle() const { return m_angle; }
    /// Moves the line to the left of its direction.
    DwgLine2d& offset(double distance);
    bool isParallelTo(const DwgLine2d& other) const;
    /// At this line's height. Parallel lines give the point through which this one was made.
    Vec3 intersect(const DwgLine2d& other) const;

private:
    DwgLine2d(const Vec3& base, double angle, bool isVertical, double slope);

    Vec3 m_base;
    double m_angle;
    bool m_isVertical;
    double m_slope;
    double m_intercept;  ///< on the x axis for a vertical line, else on the y axis
};
