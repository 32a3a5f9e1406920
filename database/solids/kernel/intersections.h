#pragma once

#include <array>
#include <vector>

#include "database/solids/kernel/native.h"

/// Where a curve runs on one side of a point, relative to a reference direction.
enum KxDbCurveSide {
    kSideAlong = 0,
    kSideAbsent = 1,
    kSideTangent = 2,
    kSideLeavesTowards = 4,
    kSideBendsTowards = 5,
    kSideLeavesAgainst = 8,
    kSideBendsAgainst = 9,
};

/// Before and after the point.
using KxDbCurveSides = std::array<KxDbCurveSide, 2>;

struct KxDbCurveIntersection {
    KxGePoint3d point;
    double firstParam = 0;
    double secondParam = 0;
    KxDbCurveSides firstSides{};
    KxDbCurveSides secondSides{};
    bool isOverlap = false;
};

class KxDbCurveIntersectionList {
public:
    int count() const { return static_cast<int>(m_records.size()); }
    void append(const KxDbCurveIntersection& record) { m_records.push_back(record); }
    /// A bad index gives the first record, which is cleared in an empty list.
    KxDbCurveIntersection& at(int index);
    /// Exchanges the two curves in these records, both included.
    void swapOperands(int first, int last);

private:
    std::vector<KxDbCurveIntersection> m_records;
    KxDbCurveIntersection m_none;
};

enum class KxDbSegment { kBefore = 1, kAfter = 2 };

KxDbCurveSide classifyCurveSegment(KxDbSegment segment, const KxGeCurve3d& curve, double param,
                                   double probe, bool useCurvature, bool isTangent,
                                   const KxGeVector3d& reference);
KxDbCurveSides classifyCurveSegments(const KxGeCurve3d& curve, double param, double start,
                                     double end, std::array<bool, 2> useCurvature,
                                     std::array<bool, 2> isTangent, const KxGeVector3d& reference,
                                     const KxGeTol& tolerance);

// These answer the number of records that they append.
int modelerIntersectCurveCurve(const KxGeCurve3d& first, const KxGeCurve3d& second,
                               KxDbCurveIntersectionList& list, const KxGeVector3d* reference);
int modelerIntersectCurves(void* first, void* second, KxDbCurveIntersectionList& list,
                           bool useModeler);
int modelerIntersectCurveLine(bool useModeler, void* curve, const KxGePoint3d& from,
                              const KxGePoint3d& to, KxDbCurveIntersectionList& list,
                              const KxGeVector3d* normal);
int modelerIntersectCurveArc(void* curve, const KxGePoint3d& center, const KxGeVector3d& normal,
                             const KxGeVector3d& reference, double radius, double start, double end,
                             KxDbCurveIntersectionList& list, bool useModeler);
