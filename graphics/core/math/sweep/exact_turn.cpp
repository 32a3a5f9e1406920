#include "graphics/core/math/sweep/exact_turn.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

/// A value held exactly as the sum of a rounded part and what the rounding left over.
struct Exact_Pair {
    double rounded;
    double rest;
};

Exact_Pair exact_sum(double a, double b) {
    const double sum = a + b;
    const double b_part = sum - a;
    const double a_part = sum - b_part;
    return {sum, (a - a_part) + (b - b_part)};
}

Exact_Pair exact_product(double a, double b) {
    const double product = a * b;
    return {product, std::fma(a, b, -product)};
}

Exact_Pair exact_difference(Float_Difference difference) {
    return exact_sum(double(difference.to), -double(difference.from));
}

/// A sum of doubles held without rounding, as parts that do not overlap, the smallest first.
class Exact_Sum {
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

    void add_product(Exact_Pair a, Exact_Pair b, double sign) {
        for (const double a_part : {a.rounded, a.rest}) {
            for (const double b_part : {b.rounded, b.rest}) {
                const Exact_Pair product = exact_product(a_part, b_part);
                add(sign * product.rounded);
                add(sign * product.rest);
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

private:
    static constexpr std::size_t most_parts = 17;
    std::array<double, most_parts> m_parts{};
    std::size_t m_count = 0;
};

/// How far apart two products of rounded differences may lie and still be equal exactly:
/// each difference and each product rounds once, by a part of its size.
constexpr double rounding_of_products = 8 * std::numeric_limits<double>::epsilon();

}  // namespace

int exact_sign_of(Float_Difference a, Float_Difference b, Float_Difference c, Float_Difference d) {
    const auto rounded = [](Float_Difference difference) {
        return double(difference.to) - double(difference.from);
    };
    const double left = rounded(a) * rounded(b);
    const double right = rounded(c) * rounded(d);
    // Most products lie well apart, where their rounding cannot turn the sign.
    const double apart = left - right;
    if (std::abs(apart) > rounding_of_products * (std::abs(left) + std::abs(right))) {
        return apart > 0 ? 1 : -1;
    }
    Exact_Sum sum;
    sum.add_product(exact_difference(a), exact_difference(b), 1);
    sum.add_product(exact_difference(c), exact_difference(d), -1);
    return sum.sign();
}
