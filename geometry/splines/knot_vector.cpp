/*
 * Stores the knots of a spline in an array with a tolerance, and answers questions about repeated
 * knots and spans. Two notions of sameness are at work: multiplicityAt measures from one given
 * knot, while startsRun compares neighbours and serves the counting of intervals and distinct
 * knots. Span lookup and splitting both go through searchSpan. The editing methods change the
 * array in place and mostly return the vector for chaining.
 */
#include "geometry/splines/knot_vector.h"

KxGeKnotVector::KxGeKnotVector(int extra, const KxGeKnotVector& source)
    : m_knotTolerance(source.tolerance()) {
    for (int i = 0; i < source.length();) {
        // multiplicityAt can answer 0 when the tolerance is 0; at least 1 keeps the loop moving.
        // With extra = 1, the knots 0 0 1 become 0 0 0 1 1.
        const int multiplicity = std::max(source.multiplicityAt(i), 1);
        insertAt(length(), source[i], multiplicity + extra);
        i += multiplicity;
    }
}

KxGeKnotVector& KxGeKnotVector::set(int count, const double* knots, double tolerance) {
    setLogicalLength(count);
    std::copy_n(knots, length(), asArrayPtr());
    return setTolerance(tolerance);
}

KxGeKnotVector& KxGeKnotVector::operator=(const KxGeDoubleArray& knots) {
    m_knotValues = knots;
    return *this;
}

KxGeKnotVector& KxGeKnotVector::setLogicalLength(int length) {
    m_knotValues.setLogicalLength(length);
    return *this;
}

KxGeKnotVector& KxGeKnotVector::setPhysicalLength(int length) {
    m_knotValues.setPhysicalLength(length);
    return *this;
}

KxGeKnotVector& KxGeKnotVector::setGrowLength(int length) {
    m_knotValues.setGrowLength(length);
    return *this;
}

KxGeKnotVector& KxGeKnotVector::setTolerance(double tolerance) {
    m_knotTolerance = tolerance;
    return *this;
}

bool KxGeKnotVector::isEqualTo(const KxGeKnotVector& other) const {
    // Vectors of different length are unequal. Only this vector's tolerance counts, so swapping
    // the two may change the answer.
    return std::ranges::equal(m_knotValues, other.m_knotValues, [this](double a, double b) {
        return std::abs(a - b) <= m_knotTolerance;
    });
}

int KxGeKnotVector::multiplicityAt(int index, double tolerance) const {
    const auto isSame = [&](int other) {
        // The comparison is strict, so with a tolerance of 0 not even the knot itself is counted.
        return isValid(other) && std::abs(m_knotValues[index] - m_knotValues[other]) < tolerance;
    };
    int count = 0;
    for (int i = index; isSame(i); ++i) ++count;
    for (int i = index - 1; isSame(i); --i) ++count;
    return count;
}

bool KxGeKnotVector::startsRun(int index) const {
    // Looks at the direct predecessor, so small gaps can chain: with a tolerance of 1, the knots
    // 0, 0.6, 1.2 are one run, though multiplicityAt(0) counts 2.
    return index == 0 || std::abs(m_knotValues[index] - m_knotValues[index - 1]) > m_knotTolerance;
}

int KxGeKnotVector::numIntervals() const {
    int count = 0;
    for (int i = 1; i < length(); ++i) count += startsRun(i);
    return count;
}

void KxGeKnotVector::getDistinctKnots(KxGeDoubleArray& knots) const {
    knots.setLogicalLength(0);
    for (int i = 0; i < length(); ++i) {
        if (startsRun(i)) knots.append(m_knotValues[i]);
    }
}

bool KxGeKnotVector::contains(double param) const {
    return !isEmpty() && param >= startParam() - m_knotTolerance &&
           param <= endParam() + m_knotTolerance;
}

bool KxGeKnotVector::isOn(double param) const {
    return std::ranges::any_of(
        m_knotValues, [&](double knot) { return std::abs(knot - param) < m_knotTolerance; });
}

int KxGeKnotVector::searchSpan(int order, double param) const {
    int low = order - 1;
    int high = length() - order;
    // This is the middle of low and high, whose sum is length() - 1. For 0 0 0 0 1 2 2 2 2 and
    // order 4 the search starts at 4: parameter 1 stops there, and 0.5 moves down to 3.
    int span = (length() - 1) / 2;
    while (low < high) {
        if (param < m_knotValues[span]) {
            high = span - 1;
        } else if (param < m_knotValues[span + 1]) {
            break;
        } else {
            low = span + 1;
        }
        span = (low + high) / 2;
    }
    return std::max(span, 0);
}

int KxGeKnotVector::getInterval(int order, double param, KxGeInterval& span) const {
    if (length() < 2) return 0;
    // The cap keeps index + 1 valid. For 0 1 2 with order 1, parameter 2 finds index 2, and the
    // answer is span 1, from 1 to 2.
    const int index = std::min(searchSpan(std::max(order, 1), param), length() - 2);
    span.set(m_knotValues[index], m_knotValues[index + 1]);
    return index;
}

int KxGeKnotVector::split(double param, KxGeKnotVector* first, int endCount, KxGeKnotVector* second,
                          int startCount) const {
    const int span = searchSpan(1, param);
    int before = span + 1;
    // A knot that coincides with the parameter goes with its whole run, to be replaced by the
    // requested copies. Splitting 0 0 1 2 2 at 1 with counts of 2 gives 0 0 1 1 and 1 1 2 2.
    if (param - m_knotValues[span] <= m_knotTolerance) before -= multiplicityAt(span);
    int after = length() - span - 1;
    if (after > 0 && m_knotValues[span + 1] - param <= m_knotTolerance)
        after -= multiplicityAt(span + 1);
    // multiplicityAt also looks backwards and may count knots that after does not include.
    after = std::max(after, 0);

    // Passing the target's own tolerance keeps it; set would otherwise reset it to the default.
    first->set(before, asArrayPtr(), first->tolerance());
    first->insertAt(first->length(), param, endCount);
    second->set(after, m_knotValues.end() - after, second->tolerance());
    second->insertAt(0, param, startCount);
    return span;
}

KxGeKnotVector& KxGeKnotVector::insertAt(int index, double knot, int count) {
    for (int i = 0; i < count; ++i) m_knotValues.insertAt(index, knot);
    return *this;
}

KxGeKnotVector& KxGeKnotVector::insert(double knot) {
    const double* place = std::upper_bound(m_knotValues.begin(), m_knotValues.end(), knot);
    return insertAt(static_cast<int>(place - m_knotValues.begin()), knot);
}

KxGeKnotVector& KxGeKnotVector::append(KxGeKnotVector& tail, double ratio) {
    double tailLength = tail.endParam() - tail.startParam();
    if (ratio != 0) {
        // With lengths 2 and 6 and a ratio of 3, the total of 8 gives the tail 2 and this vector
        // 6.
        tailLength = (endParam() - startParam() + tailLength) / (1 + ratio);
        setRange(startParam(), startParam() + tailLength * ratio);
    }
    tail.setRange(endParam(), endParam() + tailLength);
    // The tail, itself rescaled by now, starts at this vector's last knot, so one copy of the
    // joint is dropped.
    m_knotValues.removeLast().append(tail.m_knotValues);
    return *this;
}

KxGeKnotVector& KxGeKnotVector::removeSubVector(int first, int last) {
    m_knotValues.removeSubArray(first, last);
    return *this;
}

KxGeKnotVector& KxGeKnotVector::reverse() {
    if (isEmpty()) return *this;
    const double sum = startParam() + endParam();
    // Reversing and subtracting from the sum keeps the order rising: 0 1 3 10 becomes 0 7 9 10.
    for (double& knot : m_knotValues.reverse()) knot = sum - knot;
    return *this;
}

KxGeKnotVector& KxGeKnotVector::setRange(double lower, double upper) {
    // Copied because the loop overwrites the first knot. The first and last knot must differ, as
    // the scale divides by their distance.
    const double first = startParam();
    const double scale = (upper - lower) / (endParam() - first);
    for (double& knot : m_knotValues) knot = (knot - first) * scale + lower;
    return *this;
}
