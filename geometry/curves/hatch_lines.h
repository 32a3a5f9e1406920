#pragma once

#include "geometry/curves/curve.h"

class KxGeImpHatch;

/// The points at which a family of parallel lines meets a boundary. Line k passes through
/// point + k * space * (the direction turned clockwise by a right angle). The crossings are
/// handed out by line and, on a line, along the direction. They are found and sorted a band of
/// lines at a time as the walk reaches it, so that memory stays bounded however many there are.
///
/// The curves stay the caller's and must outlive the hatch. A space that is not finite and positive
/// gives no crossings.
class KxGeHatch : public KxGeEntity2d {
public:
    using Imp = KxGeImpHatch;
    using KxGeEntity2d::KxGeEntity2d;

    KxGeHatch(const KxGePoint2d& point, const KxGeVector2d& direction, double space);
    /// The array holds pointers to KxGeCurve2d.
    KxGeHatch(const KxGePoint2d& point, const KxGeVector2d& direction, double space,
              const KxGeVoidPointerArray& curves);

    KxGePoint2d point() const;
    KxGeVector2d direction() const;
    double space() const;
    void getCurves(KxGeVoidPointerArray& curves) const;

    // These four forget the curves and their crossings.
    KxGeHatch& setPoint(const KxGePoint2d& point);
    KxGeHatch& setDirection(const KxGeVector2d& direction);
    KxGeHatch& setSpace(double space);
    KxGeHatch& set(const KxGePoint2d& point, const KxGeVector2d& direction, double space);

    KxGeHatch& set(const KxGePoint2d& point, const KxGeVector2d& direction, double space,
                   const KxGeVoidPointerArray& curves);
    KxGeHatch& setCurves(const KxGeVoidPointerArray& curves);

    /// The first and the last line with a crossing; false when there is none.
    bool getIndexRange(int& first, int& last) const;

    // A line number below the first starts a walk. After the last crossing it becomes last + 1.
    void getNextPoint(int& line, KxGePoint2d& point, KxGe::KxGeXConfig& config,
                      KxGeCurve2d*& curve);
    void getNextPoint(int& line, KxGePoint2d& point, KxGe::KxGeXConfig& config, int& curveIndex);
    void getNextLine(int& line, KxGePoint2dArray& points, KxGeIntArray& configs,
                     KxGeVoidPointerArray& curves);
    void getNextLine(int& line, KxGePoint2dArray& points, KxGeIntArray& configs,
                     KxGeIntArray& curveIndices);
};
