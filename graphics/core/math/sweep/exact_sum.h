#pragma once

// Sums of products of doubles held without rounding, for the exact predicates and places of the
// sweep.

#include <array>
#include <cmath>
#include <cstddef>

/// A value held exactly as the sum of a rounded part and what the rounding left over.
struct Exact_Pair {
    double rounded;
    double rest;
};

inline Exact_Pair exact_sum(double a, double b) {
    const double sum = a + b;
    const double b_part = sum - a;
    const double a_part = sum - b_part;
    return {sum, (a - a_part) + (b - b_part)};
}

inline Exact_Pair exact_product(double a, double b) {
    const double product = a * b;
    return {product, std::fma(a, b, -product)};
}

/// A sum of doubles held without rounding, as parts that do not overlap, the smallest first.
/// Each value added makes at most one more part: it holds the sum of up to `most_parts` values.
template <std::size_t most_parts>
class Exact_Sum_Of {
public:
    void add(double value) {
        double carried = value;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            const Exact_Pair sum = exact_sum(carried, m_parts[i]);
            carried = sum.rounded;
            if (sum.rest != 0) m_parts[kept++] = sum.rest;
        }
        m_parts[kept++] = carried;
        m_count = kept;
    }

    /// Adds sign times the product of two pairs: eight values.
    void add_product(Exact_Pair a, Exact_Pair b, double sign) {
        for (const double a_part : {a.rounded, a.rest}) {
            for (const double b_part : {b.rounded, b.rest}) {
                const Exact_Pair product = exact_product(a_part, b_part);
                add(sign * product.rounded);
                add(sign * product.rest);
            }
        }
    }

    /// Adds sign times the product of three pairs: thirty-two values.
    void add_product(Exact_Pair a, Exact_Pair b, Exact_Pair c, double sign) {
        for (const double a_part : {a.rounded, a.rest}) {
            for (const double b_part : {b.rounded, b.rest}) {
                add_product(exact_product(a_part, b_part), c, sign);
            }
        }
    }

    /// The sign of the largest part that is not zero, which the smaller ones cannot outweigh.
    int sign() const {
        for (std::size_t i = m_count; i > 0; --i) {
            if (m_parts[i - 1] != 0) return m_parts[i - 1] > 0 ? 1 : -1;
        }
        return 0;
    }

    /// The sum rounded to a double, within a few units of its last place: each part weighs less
    /// than a unit of the last place of the next.
    double rounded() const {
        double sum = 0;
        for (std::size_t i = 0; i < m_count; ++i) sum += m_parts[i];
        return sum;
    }

private:
    std::array<double, most_parts> m_parts{};
    std::size_t m_count = 0;
};

/// Enough for two products of two pairs and a few values more.
using Exact_Sum = Exact_Sum_Of<17>;
