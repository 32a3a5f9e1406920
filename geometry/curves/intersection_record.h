#pragma once

#include "geometry/curves/curve_types.h"
#include "geometry/foundation/allocation.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/point3d.h"

class KxGeImpPointOnCurve3d;

/// What two curves have in common: single points, and stretches over which they overlap. While the
/// order is reversed, the two curves change places in everything that is added or read. Indices
/// are not checked.
class KxGeCurveIntData {
public:
    void addIntPoint(const KxGePoint3d& point, double param1, double param2,
                     KxGe::KxGeXConfig config1, KxGe::KxGeXConfig config2, double tol);
    /// A crossing, from the sign of (tangent1 x tangent2) . normal.
    void addCrossing(const KxGePoint3d& point, double param1, double param2, double turn,
                     double tol);
    void removeIntPoint(int index) { m_points.erase(m_points.begin() + index); }
    /// The two points are in the order in which the first curve passes them.
    void addOverlap(const KxGeInterval& range1, const KxGeInterval& range2,
                    const KxGePoint3d& start, const KxGePoint3d& end, bool sameDirection);

    int numIntPoints() const { return static_cast<int>(m_points.size()); }
    KxGePoint3d intPnt(int index) const { return m_points[index].point; }
    double intTol(int index) const { return m_points[index].tol; }
    void getIntParams(int index, double& param1, double& param2) const;
    void getIntConfigs(int index, KxGe::KxGeXConfig& config1, KxGe::KxGeXConfig& config2) const;
    int numOverlap() const { return static_cast<int>(m_overlaps.size()); }
    void getOverlap(int index, KxGeInterval& range1, KxGeInterval& range2, KxGePoint3d& start,
                    KxGePoint3d& end, bool& sameDirection) const;

    bool orderReversed() const { return m_orderReversed; }
    void reverseOrder() { m_orderReversed = !m_orderReversed; }
    /// Keeps the order.
    void reset();
    /// Makes the two curves change places in what is stored.
    void exchangeCurves();
    /// Moves the points; the parameters stay.
    void transformBy(const KxGeMatrix3d& matrix);

private:
    struct Meeting {
        KxGePoint3d point;
        double params[2];
        KxGe::KxGeXConfig configs[2];
        double tol;

        Meeting exchangedIf(bool exchange) const;
    };
    struct Overlap {
        KxGeInterval ranges[2];
        KxGePoint3d start;
        KxGePoint3d end;
        bool sameDirection;

        Overlap exchangedIf(bool exchange) const;
    };

    KxGeList<Meeting> m_points;
    KxGeList<Overlap> m_overlaps;
    bool m_orderReversed = false;
};

/// How curve B lies relative to curve A, at a point where they meet.
KxGe::KxGeXConfig kxgeIntersectionConfig(const KxGeImpPointOnCurve3d& onA,
                                         const KxGeImpPointOnCurve3d& onB,
                                         const KxGeVector3d& normal, const KxGeTol& tol);
/// Whether the record has that point at nearly those parameters.
bool kxgeIntDataHasPoint(const KxGePoint3d& point, double param1, double param2,
                         const KxGeCurveIntData& record, const KxGeTol& tol);
