#pragma once

/// An interval of real numbers, each end of which may be open, that compares within a tolerance of
/// its own. The order of the bounds is not checked.
class KxGeInterval {
public:
    static constexpr double kDefaultTolerance = 1e-12;

    /// The one end at which a half-open interval is bounded.
    enum class Bounded { kAbove, kBelow };

    /// Unbounded at both ends.
    constexpr KxGeInterval() = default;
    constexpr explicit KxGeInterval(double tol) : m_tolerance(tol) {}
    constexpr KxGeInterval(double lower, double upper, double tol = kDefaultTolerance)
        : m_lower(lower),
          m_upper(upper),
          m_tolerance(tol),
          m_boundedBelow(true),
          m_boundedAbove(true) {}
    KxGeInterval(Bounded side, double bound, double tol = kDefaultTolerance) : m_tolerance(tol) {
        set(side, bound);
    }

    /// The setters keep the tolerance.
    KxGeInterval& set(double lower, double upper) { return setLower(lower).setUpper(upper); }
    KxGeInterval& set(Bounded side, double bound);
    KxGeInterval& set();
    KxGeInterval& setLower(double lower);
    KxGeInterval& setUpper(double upper);
    KxGeInterval& setTolerance(double tol);

    /// The bounds as stored, also at an open end.
    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    void getBounds(double& lower, double& upper) const;
    double tolerance() const { return m_tolerance; }
    /// Some value in the interval: a bound when there is one, the upper for preference.
    double element() const;
    /// -1 when an end is open.
    double length() const;

    bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
    bool isBoundedAbove() const { return m_boundedAbove; }
    bool isBoundedBelow() const { return m_boundedBelow; }
    bool isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
    bool isSingleton() const { return isContinuousAtUpper(*this); }

    bool contains(double value) const;
    bool contains(const KxGeInterval& other) const;
    bool isEqualAtUpper(double value) const;
    bool isEqualAtUpper(const KxGeInterval& other) const;
    bool isEqualAtLower(double value) const;
    bool isEqualAtLower(const KxGeInterval& other) const;
    /// Whether the other begins where this one ends.
    bool isContinuousAtUpper(const KxGeInterval& other) const;
    bool isDisjoint(const KxGeInterval& other) const { return *this < other || other < *this; }

    bool operator==(const KxGeInterval& other) const {
        return isEqualAtUpper(other) && isEqualAtLower(other);
    }
    /// "Less" means wholly below; "or equal" admits touching.
    bool operator<(double value) const { return m_boundedAbove && m_upper + m_tolerance < value; }
    bool operator>(double value) const { return m_boundedBelow && m_lower - m_tolerance > value; }
    bool operator<=(double value) const { return *this < value || isEqualAtUpper(value); }
    bool operator>=(double value) const { return *this > value || isEqualAtLower(value); }
    bool operator<(const KxGeInterval& other) const { return m_boundedAbove && other > m_upper; }
    bool operator>(const KxGeInterval& other) const { return other < *this; }
    bool operator<=(const KxGeInterval& other) const {
        return *this < other || isContinuousAtUpper(other);
    }
    bool operator>=(const KxGeInterval& other) const { return other <= *this; }
    friend bool operator<(double value, const KxGeInterval& interval) { return interval > value; }
    friend bool operator>(double value, const KxGeInterval& interval) { return interval < value; }
    friend bool operator<=(double value, const KxGeInterval& interval) { return interval >= value; }
    friend bool operator>=(double value, const KxGeInterval& interval) { return interval <= value; }

    /// False when the intersection is empty; the result is written all the same.
    bool intersectWith(const KxGeInterval& other, KxGeInterval& result) const;
    bool intersectWith(const KxGeInterval& other) const { return !isDisjoint(other); }
    /// The smallest interval that holds both.
    void getMerge(const KxGeInterval& other, KxGeInterval& result) const {
        result = KxGeInterval(*this).merge(other);
    }
    KxGeInterval& merge(const KxGeInterval& other);
    /// The parts of this interval that the other leaves uncovered. Answers their number.
    int subtract(const KxGeInterval& other, KxGeInterval& first, KxGeInterval& second) const;
    /// Whether the other begins inside this one and runs past its upper end.
    bool isOverlapAtUpper(const KxGeInterval& other, KxGeInterval& overlap) const;
    /// Moves the value by whole periods towards the interval, and tells whether it then lies in it.
    /// A value that is not finite, or a period that is not positive, moves nothing.
    bool isPeriodicallyOn(double period, double& value) const;

    static const KxGeInterval* impInterval(const KxGeInterval& interval) { return &interval; }
    static KxGeInterval* impInterval(KxGeInterval& interval) { return &interval; }

private:
    double m_lower = 0;
    double m_upper = 0;
    double m_tolerance = kDefaultTolerance;
    bool m_boundedBelow = false;
    bool m_boundedAbove = false;
};

/// An interval is a plain value, so it serves as its own implementation and never allocates.
using KxGeImpInterval = KxGeInterval;
