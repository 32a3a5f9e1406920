// Inside and sense of a closed curve in the XY plane, from how often it crosses a ray along X.

#include <optional>

#include "geometry/curves/generic/sample_data.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/point_on_curve_impl.h"

namespace {

/// Crossings count in halves, so that a piece may end on the ray. Upwards is positive.
constexpr int kOneCrossing = 2;

class RayCrossings {
public:
    RayCrossings(const KxGeImpCurve3d& curve, const KxGePoint3d& origin, double tol)
        : m_walker(curve),
          m_whole(curve.interval()),
          m_origin(nmVectorOf(origin, kDimension)),
          m_tol(tol) {}

    /// Nothing when the ray starts too near the curve to tell.
    std::optional<int> over(double low, double high) {
        KxGeSampleNode piece(low, high);
        m_samples.clear();
        kxgeSampleCurve(m_walker, kDimension, m_samples, piece);
        return kxgeRayCrossingCount(piece);
    }

private:
    static constexpr int kDimension = 2;

    std::optional<int> kxgeRayCrossingCount(KxGeSampleNode& piece) {
        if (!kxgeBoundSamples(m_walker, kDimension, m_samples, piece, m_tol, piece.block))
            return std::nullopt;
        if (piece.block.contains(m_origin, m_tol)) return countHalves(piece);
        if (!piece.block.isHitByRay(m_origin, m_tol)) return 0;
        return sideOf(piece.first, piece.low() == m_whole.lowerBound()) -
               sideOf(piece.last, piece.high() == m_whole.upperBound());
    }

    std::optional<int> countHalves(KxGeSampleNode& piece) {
        const auto isWide = [&](const NmVector& edge) { return edge.dot(edge) >= m_tol * m_tol; };
        if (std::ranges::count_if(piece.block.dirs(), isWide) < kDimension || !piece.canSplit())
            return std::nullopt;
        int total = 0;
        for (KxGeSampleNode* half : piece.halves()) {
            const std::optional<int> count = kxgeRayCrossingCount(*half);
            if (!count) return std::nullopt;
            total += *count;
        }
        return total;
    }

    /// 1 below the ray and -1 above. The two ends of a seam must agree, so they get some slack.
    int sideOf(int sample, bool isCurveEnd) const {
        constexpr double kSeamSlack = 1e-7;
        const double height = m_samples.position(sample, kDimension)[1] - m_origin[1];
        if (height == 0 || (isCurveEnd && std::abs(height) < kSeamSlack)) return 0;
        return height < 0 ? 1 : -1;
    }

    KxGeImpPointOnCurve3d m_walker;
    KxGeInterval m_whole;
    NmVector m_origin;
    double m_tol;
    NmPointList m_samples{2 * kDimension};
};

bool isOdd(int halfCrossings) {
    return halfCrossings % (2 * kOneCrossing) != 0;
}

/// Moves the walker from the middle of the grid to where the curve is not horizontal.
void findSlope(KxGeImpPointOnCurve3d& walker, const KxGeGrid& grid) {
    constexpr double kLevel = 1e-7;
    constexpr int kStepsEachWay = 8;
    const double middle = (grid.low() + grid.high()) / 2;
    for (const double step : {-grid.step(), grid.step()}) {
        for (int i = 0; i < kStepsEachWay; ++i) {
            if (std::abs(walker.deriv(1, middle + i * step).y) > kLevel) return;
        }
    }
}

}  // namespace

KxGe::PointContainment KxGeImpCurve3d::contains(const KxGePoint3d& point, bool& counterClockwise,
                                                const KxGeTol& tol) const {
    const KxGeGrid range(interval(), 1);
    const std::optional<int> count =
        RayCrossings(*this, point, tol.equalPoint()).over(range.low(), range.high());
    if (!count) return KxGe::kPointOnCurve;
    if (!isOdd(*count)) return KxGe::kPointNotEnclosed;
    counterClockwise = *count > 0;
    return KxGe::kPointEnclosed;
}

// Just left of a rising stretch is inside exactly when the curve runs counter-clockwise.
bool KxGeImpCurve3d::isCounterClock() const {
    constexpr int kPieces = 17;
    constexpr double kTolerance = 1e-12;
    const KxGeGrid grid(interval(), kPieces);
    KxGeImpPointOnCurve3d walker(*this);
    findSlope(walker, grid);
    const double rise = walker.deriv(1).y;
    const double gap = std::min(grid.step() / 2, std::abs(rise / walker.deriv(2).y));

    RayCrossings crossings(*this, walker.point(), kTolerance);
    const int before = crossings.over(grid.low(), walker.parameter() - gap).value_or(0);
    const int after = crossings.over(walker.parameter() + gap, grid.high()).value_or(0);
    return isOdd(before + after + (rise > 0 ? kOneCrossing : 0));
}
