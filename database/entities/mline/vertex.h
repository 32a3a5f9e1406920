#pragma once

#include <vector>

#include "geometry/foundation/array.h"

class KxDbMlineStyleRef;
class KxGePlane;

/// Distances along a multiline that differ by less than this are the same.
inline constexpr double kMlineTolerance = 1e-6;

inline bool kxdbMlineIsZero(double distance) {
    return std::abs(distance) < kMlineTolerance;
}

/// The sine of the angle from a segment to its miter, kept away from 0.
double kxdbMlineMiterSine(double angle);

/// A point of a multiline's path, and the segment that leaves it.
///
/// Each element has a list of parameters. The first is its distance along the miter. The others,
/// its breaks, are rising distances along the direction, at which it starts and stops by turns.
struct KxDbMlineVertex {
    KxGePoint3d point;
    KxGeVector3d direction;
    KxGeVector3d miter;
    std::vector<KxGeDoubleArray> parameters;

    int elementCount() const { return static_cast<int>(parameters.size()); }
    /// These two answer 0 for what the vertex does not have.
    int parameterCount(int element) const;
    double parameterAt(int element, int index) const;

    /// The reference line counts as an element here.
    KxGePoint3d positionPoint(int element, double distance) const;
    KxGePoint3d miterPoint(int element) const { return positionPoint(element, 0); }
    KxGePoint3d elementPoint(int element, int index) const {
        return positionPoint(element, index > 0 ? parameterAt(element, index) : 0);
    }
    double directionAngle(const KxGePlane& plane) const;

    /// Places the vertex and its elements. The breaks stay only if the direction does.
    void setUp(const KxDbMlineStyleRef& style, const KxGePlane& plane, KxGePoint3d newPoint,
               KxGeVector3d newDirection, double miterAngle, bool isLast);
    void shiftBreaks(double distance, bool isLast);
    /// Drops the breaks that lie at or beyond the next vertex, which may be null.
    void trimBreaks(const KxDbMlineVertex* next);
    void clearBreaks();
    void insertBreak(int element, double distance);
    void removeParameter(int element, int index) { parameters[element].removeAt(index); }

    /// Removes the breaks for which `isDoomed(index, distance)` holds, and answers their number.
    template <class Test>
    int removeBreaks(int element, Test isDoomed) {
        const int count = parameterCount(element);
        for (int index = count - 1; index > 0; --index) {
            if (isDoomed(index, parameters[element][index])) removeParameter(element, index);
        }
        return count - parameterCount(element);
    }
};
