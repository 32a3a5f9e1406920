#include "graphics/core/math/sweep/exact_meeting.h"

#include <cmath>

#include "graphics/core/math/sweep/exact_sum.h"

namespace {

Exact_Pair exact_difference(double to, double from) {
    return exact_sum(to, -from);
}

/// a.minor * b.level - a.level * b.minor: a product of floats is exact in doubles.
Exact_Pair exact_cross(Projected_Point a, Projected_Point b) {
    return exact_sum(double(a.minor) * b.level, -(double(a.level) * b.minor));
}

Exact_Pair exactly(double value) {
    return {value, 0};
}

}  // namespace

double exact_meeting_level(Projected_Point a, Projected_Point b, Projected_Point c,
                           Projected_Point d) {
    // The lines meet at (cross(a, b) (c - d) - cross(c, d) (a - b)) / cross(a - b, c - d).
    const Exact_Pair ab_minor = exact_difference(a.minor, b.minor);
    const Exact_Pair ab_level = exact_difference(a.level, b.level);
    const Exact_Pair cd_minor = exact_difference(c.minor, d.minor);
    const Exact_Pair cd_level = exact_difference(c.level, d.level);
    Exact_Sum divisor;
    divisor.add_product(ab_minor, cd_level, 1);
    divisor.add_product(ab_level, cd_minor, -1);
    const double rounded_divisor = divisor.rounded();
    if (rounded_divisor == 0) return NAN;
    Exact_Sum level;
    level.add_product(exact_cross(a, b), cd_level, 1);
    level.add_product(exact_cross(c, d), ab_level, -1);
    return level.rounded() / rounded_divisor;
}

double exact_minor_at(Projected_Point from, Projected_Point to, double level) {
    // The minor is (from.minor (to.level - level) + to.minor (level - from.level)) / span.
    const double span = double(to.level) - from.level;
    if (span == 0) return NAN;
    Exact_Sum minor;
    minor.add_product(exactly(from.minor), exact_difference(to.level, level), 1);
    minor.add_product(exactly(to.minor), exact_difference(level, from.level), 1);
    return minor.rounded() / span;
}
