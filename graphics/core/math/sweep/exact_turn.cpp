#include "graphics/core/math/sweep/exact_turn.h"

#include <cmath>
#include <limits>

#include "graphics/core/math/sweep/exact_sum.h"

namespace {

Exact_Pair exact_difference(Float_Difference difference) {
    return exact_sum(double(difference.to), -double(difference.from));
}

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

double exact_value_of(Float_Difference a, Float_Difference b, Float_Difference c,
                      Float_Difference d) {
    Exact_Sum sum;
    sum.add_product(exact_difference(a), exact_difference(b), 1);
    sum.add_product(exact_difference(c), exact_difference(d), -1);
    return sum.rounded();
}
