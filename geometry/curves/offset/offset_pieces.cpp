// The pieces, intersections and backward stretches of an offset curve.

#include "geometry/curves/intersection_record.h"
#include "geometry/curves/offset_curve_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/constants.h"
#include "geometry/foundation/kernel/real_function.h"
#include "geometry/splines/spline_entity_impl.h"

namespace {

using namespace KxGe;

/// The base may be shared, even with the curve that it is to meet, so its own interval stays.
std::unique_ptr<KxGeImpCurve3d> baseOver(const KxGeOffsetForm& form, const KxGeInterval& range) {
    std::unique_ptr<KxGeImpCurve3d> base(form.base->copy());
    // The interval is set only if it differs from the one the copy already has.
    if (base->interval() != form.baseRange(range)) base->setInterval(form.baseRange(range));
    return base;
}

/// The configuration with the other curve's left and right exchanged.
KxGeXConfig withSidesExchanged(KxGeXConfig config) {
    constexpr std::pair<KxGeXConfig, KxGeXConfig> kOpposites[] = {
        {kXConfigCrossLeftToRight, kXConfigCrossRightToLeft},
        {kXConfigTouchOnLeft, kXConfigTouchOnRight},
        {kXConfigEndOnLeft, kXConfigEndOnRight},
        {kXConfigLeftIntoCommon, kXConfigRightIntoCommon},
        {kXConfigCommonOutLeft, kXConfigCommonOutRight}};
    for (const auto& [left, right] : kOpposites) {
        if (config == left) return right;
        if (config == right) return left;
    }
    // Configurations that favour neither side pass through unchanged.
    return config;
}

/// Negative where the offset runs backwards: the cube of the speed, times 1 - distance * curvature.
class CuspFunction {
public:
    explicit CuspFunction(const KxGeOffsetForm& form)
        : m_base(*form.base), m_offset(form.normal * form.distance), m_walker(*form.base) {}

    // On a circle of radius 2 traced by its angle, with distance 3 towards the centre, the speed
    // is 2 and the value is 8 - 12 = -4, that is 8 * (1 - 3 / 2).
    double value(double param) {
        // This call also moves the walker to param, and bend reads the derivatives there, so it
        // has to come first.
        const KxGeVector3d tangent = m_walker.deriv(1, param);
        return tangent.length() * tangent.lengthSqrd() + bend(2);
    }
    double derivative(double param) {
        const KxGeVector3d tangent = m_walker.deriv(1, param);
        // The cube of the speed differentiates to the first term, and bend(3) is the derivative of
        // bend(2).
        return 3 * tangent.length() * tangent.dotProduct(m_walker.deriv(2)) + bend(3);
    }

    /// Generously, the size of the values.
    double scaleOver(double low, double high) {
        constexpr int kSteps = 5;
        constexpr double kMargin = 1000;
        double largest = 0;
        for (int i = 0; i <= kSteps; ++i)
            largest = std::max(largest, std::abs(value(low + (high - low) * i / kSteps)));
        // The margin covers peaks between the six samples. The result sets the root tolerance and
        // the threshold below which vanishDerivs takes a value as negative.
        return largest * kMargin;
    }

    // Gives candidate parameters only, some of which may be no change of sign; vanishDerivs tests
    // the stretches between them. A spline is searched span by span and does not use pieces.
    NmVector roots(double low, double high, int pieces, double scale) {
        const NmDiffRealFunction function([this](double param) { return value(param); },
                                          [this](double param) { return derivative(param); }, low,
                                          high);
        NmVector found;
        if (m_base.type(kOwnView) == kNurbCurve3d) {
            collectBySpan(function, scale, found);
        } else {
            function.findRoots(pieces, found, scale);
        }
        return found;
    }

private:
    double bend(int order) const {
        // Differentiating bend(2) would also give a term with the second derivative in both
        // places, but that triple product is zero. Raising the order by one is therefore enough.
        return m_offset.crossProduct(m_walker.deriv(order)).dotProduct(m_walker.deriv(1));
    }

    void collectBySpan(const NmDiffRealFunction& function, double scale, NmVector& found) const {
        constexpr int kParts = 4;
        constexpr double kClearance = 1e-7;
        KxGeDoubleArray knots;
        static_cast<const KxGeImpSplineEnt3d&>(m_base).knots().getDistinctKnots(knots);
        int count = 0;
        for (int i = 0; i + 1 < knots.length(); ++i) {
            const double step = (knots[i + 1] - knots[i]) / kParts;
            for (int part = 0; part < kParts; ++part) {
                // Knots 0 and 1 give searches from 0, 0.25, 0.5 and 0.75. Each stops just short of
                // its end, so that none reaches the next knot, where the curvature may already be
                // that of the next span.
                const double from = knots[i] + part * step;
                bool fromDone = false;
                bool toDone = false;
                function.collectRoots(from, from + step - kClearance, found, count, fromDone,
                                      toDone, scale * kMachineEpsilon);
            }
        }
        // Cuts the vector to the roots counted so far, before the knots are appended.
        found.resize(count);
        // The curvature may jump at a knot, and the sign change with it.
        for (const double knot : knots) found.append(knot);
        std::sort(found.begin(), found.end());
    }

    // Held by reference, so the base must outlive this object.
    const KxGeImpCurve3d& m_base;
    KxGeVector3d m_offset;
    KxGeImpPointOnCurve3d m_walker;
};

}  // namespace

// Splits the base and wraps each piece in an offset of its own. The result is false if the base
// has no pieces.
bool KxGeImpOffsetCurve3d::explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                                   const KxGeInterval* range) const {
    const KxGeOffsetForm form = collapsed();
    const KxGeInterval baseRange = form.baseRange(range ? *range : m_interval);
    if (!form.base->explode(pieces, isNew, &baseRange)) return false;
    // Running along the base in the same direction, the base's pieces already are the answer, with
    // their own isNew flags.
    if (form.liesOnBase() && form.direction) return true;

    for (int i = 0; i < pieces.length(); ++i) {
        const auto* part = static_cast<KxGeImpCurve3d*>(pieces[i]);
        KxGeImpCurve3d* offset = new KxGeImpOffsetCurve3d(*part, form.normal, form.distance, false);
        setEntityType(*offset, kOffsetCurve3d, kOffsetCurve2d);
        if (!form.direction) offset->reverseParam();
        if (form.matrix) offset->transformBy(*form.matrix);
        // This comes after the offset has linked to its base: a part in use stays, and one that
        // the constructor has folded away goes. Parts that are not new belong to someone else.
        if (isNew[i]) part->deleteIfNotUsed();
        pieces[i] = offset;
    }
    isNew.setAll(true);
    // The base lists its pieces in its own direction, which is the opposite of this curve's.
    if (!form.direction) pieces.reverse();
    return true;
}

// An offset that lies on its base lets a copy of the base do the work and only converts the
// parameters.
bool KxGeImpOffsetCurve3d::intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                                         KxGeCurveIntData& record, const KxGeTol& tol) const {
    const KxGeOffsetForm form = collapsed();
    if (!form.liesOnBase()) return KxGeImpCurve3d::intersectWith(other, normal, record, tol);
    const std::unique_ptr<KxGeImpCurve3d> base = baseOver(form, m_interval);
    if (!form.direction) base->reverseParam();
    // Running the same way, the two differ in parameter by a constant.
    const KxGeInterval baseRange = base->interval();
    // If the base copy runs over [10, 13] and this curve over [0, 3], the shift is -10, and a hit
    // at 12 is reported at 2.
    const double shift = m_interval.isBounded() ? m_interval.element() - baseRange.element() : 0;

    KxGeCurveIntData found;
    const bool meets = base->intersectWith(other, normal, found, tol);
    record.reset();
    for (int i = 0; i < found.numIntPoints(); ++i) {
        double params[2];
        KxGeXConfig configs[2];
        found.getIntParams(i, params[0], params[1]);
        found.getIntConfigs(i, configs[0], configs[1]);
        // Only the first parameter belongs to this curve; the second is the other curve's and
        // stays.
        record.addIntPoint(found.intPnt(i), params[0] + shift, params[1], configs[0], configs[1],
                           found.intTol(i));
    }
    for (int i = 0; i < found.numOverlap(); ++i) {
        KxGeInterval ours;
        KxGeInterval theirs;
        KxGePoint3d start;
        KxGePoint3d end;
        bool sameDirection = true;
        found.getOverlap(i, ours, theirs, start, end, sameDirection);
        if (shift != 0) ours.set(ours.lowerBound() + shift, ours.upperBound() + shift);
        record.addOverlap(ours, theirs, start, end, sameDirection);
    }
    return meets;
}

bool KxGeImpOffsetCurve3d::intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal,
                                         double offset, const KxGeTol& tol) const {
    KxGeOffsetForm form = collapsed();
    // The extra offset is folded in first, so that the base is asked about the whole distance at
    // once.
    form.extendBy({this, normal.normal(), offset, {}});
    KxGeCurveIntData found;
    baseOver(form, m_interval)->intersectSelf(found, form.normal, form.distance, tol);

    // The base has judged left and right by the normal of the offset, not by the caller's.
    const bool mirrored = form.matrix && form.matrix->det() < 0;
    const KxGeVector3d placedNormal = form.matrix ? *form.matrix * form.normal : form.normal;
    // A mirror in x leaves a z normal alone but swaps left and right. A mirror in z turns the
    // normal over while the sides stay, so there the two conditions cancel out.
    const bool otherSide = (placedNormal.dotProduct(normal) < 0) != mirrored;
    record.reset();
    for (int i = 0; i < found.numIntPoints(); ++i) {
        double params[2];
        KxGeXConfig configs[2];
        found.getIntParams(i, params[0], params[1]);
        found.getIntConfigs(i, configs[0], configs[1]);
        for (KxGeXConfig& config : configs) {
            if (otherSide) config = withSidesExchanged(config);
        }
        // The hits come in the base's space and parameters, so both points and parameters are
        // carried over to this curve.
        record.addIntPoint(form.placed(found.intPnt(i)), form.ownParam(params[0]),
                           form.ownParam(params[1]), configs[0], configs[1], found.intTol(i));
    }
    return record.numIntPoints() > 0;
}

// Collects the stretches where the offset runs against its base, as matching entries in starts and
// ends. The interval is cut at the candidate roots, and the sign at the middle of each part
// decides for the whole of it.
void KxGeImpOffsetCurve3d::vanishDerivs(KxGeDoubleArray& starts, KxGeDoubleArray& ends,
                                        int pieces) const {
    constexpr double kSameRoot = 1e-6;
    starts.setLogicalLength(0);
    ends.setLogicalLength(0);
    const KxGeOffsetForm form = collapsed();
    const double low = form.baseRange(m_interval).lowerBound();
    const double high = form.baseRange(m_interval).upperBound();
    CuspFunction cusp(form);
    const double scale = cusp.scaleOver(low, high);

    KxGeDoubleArray breaks{low};
    for (const double root : cusp.roots(low, high, pieces, scale)) {
        // Roots closer than kSameRoot to the previous break or to the upper end are dropped, so no
        // sliver is tested. This also discards knots outside the range.
        if (root > breaks.last() + kSameRoot && root < high - kSameRoot) breaks.append(root);
    }
    breaks.append(high);

    for (int i = 0; i + 1 < breaks.length(); ++i) {
        if (!(cusp.value((breaks[i] + breaks[i + 1]) / 2) < -scale * kMachineEpsilon)) continue;
        const double start = form.ownParam(breaks[i]);
        // Neighbouring backward parts are joined: breaks 0, 1, 2 with both parts negative give one
        // stretch from 0 to 2. The exact comparison works because both values come from the same
        // break.
        if (!ends.isEmpty() && ends.last() == start) {
            ends.removeLast();
        } else {
            starts.append(start);
        }
        ends.append(form.ownParam(breaks[i + 1]));
    }
    if (form.direction) return;
    // On a reversed curve own parameters fall as base parameters rise. With shift 10, base
    // stretches [1, 2] and [4, 6] gave starts 9, 6 and ends 8, 4, which become [4, 6] and [8, 9].
    // The starts are saved first because the next line overwrites them.
    const KxGeDoubleArray upperBounds = starts.reverse();
    starts = ends.reverse();
    ends = upperBounds;
}
