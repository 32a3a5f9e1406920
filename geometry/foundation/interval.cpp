/*
 * Keeps a range of real numbers whose ends can each be open, and answers how it lies to a value or
 * another range. Whether an end is open is told by its flag alone, so a stored bound counts only
 * where the flag is set. Tests between two intervals do not combine their tolerances, so swapping
 * operands with different tolerances can change an answer. The set operations and the periodic
 * shift are built on these tests.
 */
#include "geometry/foundation/interval.h"

#include <algorithm>
#include <cmath>

namespace {

/// The value moved by the fewest whole periods that bring it to the limit or above.
double raisedTo(double limit, double value, double period) {
    // So far away, a product of turns and period would lose the fraction of a turn.
    constexpr double kManyTurns = 1e6;
    if (value >= limit) return value;
    // The remainder leaves the value less than one period below the limit, so the next line adds
    // one period at most.
    if (limit - value > kManyTurns * period) value = limit - std::fmod(limit - value, period);
    value += std::ceil((limit - value) / period) * period;
    // Rounding can leave the sum just under the limit, and callers rely on a result that is not
    // below it.
    return value < limit ? value + period : value;
}

}  // namespace

KxGeInterval& KxGeInterval::set(Bounded side, double bound) {
    set();
    // Stored for either side, so that upperBound() also gives the bound when only the lower end is
    // closed.
    m_upper = bound;
    return side == Bounded::kBelow ? setLower(bound) : setUpper(bound);
}

KxGeInterval& KxGeInterval::set() {
    m_boundedBelow = false;
    m_boundedAbove = false;
    return *this;
}

KxGeInterval& KxGeInterval::setLower(double lower) {
    m_lower = lower;
    m_boundedBelow = true;
    return *this;
}

KxGeInterval& KxGeInterval::setUpper(double upper) {
    m_upper = upper;
    m_boundedAbove = true;
    return *this;
}

KxGeInterval& KxGeInterval::setTolerance(double tol) {
    m_tolerance = tol;
    return *this;
}

void KxGeInterval::getBounds(double& lower, double& upper) const {
    lower = m_lower;
    upper = m_upper;
}

double KxGeInterval::element() const {
    if (m_boundedAbove) return m_upper;
    return m_boundedBelow ? m_lower : 0;
}

double KxGeInterval::length() const {
    if (!isBounded()) return -1;
    return isSingleton() ? 0 : m_upper - m_lower;
}

bool KxGeInterval::contains(double value) const {
    return (!m_boundedBelow || value >= m_lower - m_tolerance) &&
           (!m_boundedAbove || value <= m_upper + m_tolerance);
}

bool KxGeInterval::contains(const KxGeInterval& other) const {
    const bool holdsLower = other.m_boundedBelow ? contains(other.m_lower) : !m_boundedBelow;
    const bool holdsUpper = other.m_boundedAbove ? contains(other.m_upper) : !m_boundedAbove;
    return holdsLower && holdsUpper;
}

bool KxGeInterval::isEqualAtUpper(double value) const {
    return m_boundedAbove && std::abs(m_upper - value) <= m_tolerance;
}

bool KxGeInterval::isEqualAtUpper(const KxGeInterval& other) const {
    return other.m_boundedAbove ? isEqualAtUpper(other.m_upper) : !m_boundedAbove;
}

bool KxGeInterval::isEqualAtLower(double value) const {
    return m_boundedBelow && std::abs(m_lower - value) <= m_tolerance;
}

bool KxGeInterval::isEqualAtLower(const KxGeInterval& other) const {
    return other.m_boundedBelow ? isEqualAtLower(other.m_lower) : !m_boundedBelow;
}

bool KxGeInterval::isContinuousAtUpper(const KxGeInterval& other) const {
    // The difference is tested, since adding the tolerance to a large bound would lose it.
    return m_boundedAbove && other.m_boundedBelow &&
           std::abs(m_upper - other.m_lower) < m_tolerance;
}

bool KxGeInterval::intersectWith(const KxGeInterval& other, KxGeInterval& result) const {
    // The copy lets `result` be one of the operands, and starting from `result` keeps its
    // tolerance, which then decides whether the intersection is empty.
    KxGeInterval common = result;
    common.set();
    for (const KxGeInterval* each : {this, &other}) {
        if (each->m_boundedBelow && !(common.m_boundedBelow && common.m_lower > each->m_lower))
            common.setLower(each->m_lower);
        if (each->m_boundedAbove && !(common.m_boundedAbove && common.m_upper < each->m_upper))
            common.setUpper(each->m_upper);
    }
    // Without a common part the bounds cross: [0, 1] and [3, 4] leave lower 3 and upper 1.
    const bool empty = common.isBounded() && common.m_upper + m_tolerance < common.m_lower;
    result = common;
    return !empty;
}

KxGeInterval& KxGeInterval::merge(const KxGeInterval& other) {
    // An end stays bounded only if it is so in both, and only then are both stored bounds
    // meaningful. A gap is filled: [0, 1] and [5, 6] give [0, 6].
    m_boundedBelow = m_boundedBelow && other.m_boundedBelow;
    m_boundedAbove = m_boundedAbove && other.m_boundedAbove;
    if (m_boundedBelow) m_lower = std::min(m_lower, other.m_lower);
    if (m_boundedAbove) m_upper = std::max(m_upper, other.m_upper);
    return *this;
}

int KxGeInterval::subtract(const KxGeInterval& other, KxGeInterval& first,
                           KxGeInterval& second) const {
    if (*this <= other || other <= *this) {
        first = *this;
        return 1;
    }
    if (*this == other) return 0;

    // An output may be one of the operands.
    const KxGeInterval whole = *this;
    const KxGeInterval cut = other;
    int count = 0;
    // A piece remains below the cut only if the cut starts inside and away from the lower end. [0,
    // 10] less [3, 5] gives [0, 3] and [5, 10]; less [-1, 5] it gives [5, 10] alone, in `first`.
    if (cut.m_boundedBelow && whole.contains(cut.m_lower) && !whole.isEqualAtLower(cut.m_lower)) {
        first.set(Bounded::kAbove, cut.m_lower);
        if (whole.m_boundedBelow) first.setLower(whole.m_lower);
        ++count;
    }
    if (cut.m_boundedAbove && whole.contains(cut.m_upper) && !whole.isEqualAtUpper(cut.m_upper)) {
        KxGeInterval& next = count == 0 ? first : second;
        next.set(Bounded::kBelow, cut.m_upper);
        if (whole.m_boundedAbove) next.setUpper(whole.m_upper);
        ++count;
    }
    return count;
}

bool KxGeInterval::isOverlapAtUpper(const KxGeInterval& other, KxGeInterval& overlap) const {
    if (isDisjoint(other) || isSingleton() || other.isSingleton()) return false;
    if (!m_boundedAbove || !other.m_boundedBelow || !contains(other.m_lower)) return false;
    if (isEqualAtLower(other) || isContinuousAtUpper(other)) return false;
    if (other.m_boundedAbove && !(*this < other.m_upper)) return false;
    overlap.set(other.m_lower, m_upper);
    return true;
}

bool KxGeInterval::isPeriodicallyOn(double period, double& value) const {
    if (!isBounded()) return true;
    const double lowest = m_lower - m_tolerance;
    const double highest = m_upper + m_tolerance;
    // A distance to an end that overflows leaves no whole number of periods to take.
    const bool farOff = !std::isfinite(value - lowest) || !std::isfinite(value - highest);
    if (!(period > 0) || !std::isfinite(period) || farOff) return contains(value);
    // The value goes up to the lower end if it is below, then, with signs turned, down to the
    // upper end. With [0, 1] and period 2, 4.5 drops two periods to 0.5 and is on the interval;
    // 5.5 drops three to -0.5 and is not. The caller gets the shifted value in both cases.
    value = raisedTo(lowest, value, period);
    value = -raisedTo(-highest, -value, period);
    return value >= lowest;
}
