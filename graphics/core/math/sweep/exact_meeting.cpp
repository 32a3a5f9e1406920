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

/// The line through two points as the factors of minor, level and one in the sum that is zero
/// on it: (a.level - b.level) minor + (b.minor - a.minor) level + cross(a, b).
struct Exact_Line {
    Exact_Pair of_minor;
    Exact_Pair of_level;
    Exact_Pair of_one;
};

Exact_Line exact_line(Projected_Point a, Projected_Point b) {
    return {exact_difference(a.level, b.level), exact_difference(b.minor, a.minor),
            exact_cross(a, b)};
}

/// The determinant of three lines' factors: six products of three pairs, of thirty-two values.
using Exact_Determinant = Exact_Sum_Of<6 * 32>;

/// One coordinate of where the lines through a and b and through c and d meet, given the
/// differences of a and b and of c and d in that coordinate:
/// (cross(a, b) (c - d) - cross(c, d) (a - b)) / cross(a - b, c - d).
double exact_meeting_at(Projected_Point a, Projected_Point b, Projected_Point c, Projected_Point d,
                        Exact_Pair ab, Exact_Pair cd) {
    Exact_Sum divisor;
    divisor.add_product(exact_difference(a.minor, b.minor), exact_difference(c.level, d.level), 1);
    divisor.add_product(exact_difference(a.level, b.level), exact_difference(c.minor, d.minor), -1);
    const double rounded_divisor = divisor.rounded();
    if (rounded_divisor == 0) return NAN;
    Exact_Sum place;
    place.add_product(exact_cross(a, b), cd, 1);
    place.add_product(exact_cross(c, d), ab, -1);
    return place.rounded() / rounded_divisor;
}

}  // namespace

double exact_meeting_level(Projected_Point a, Projected_Point b, Projected_Point c,
                           Projected_Point d) {
    return exact_meeting_at(a, b, c, d, exact_difference(a.level, b.level),
                            exact_difference(c.level, d.level));
}

double exact_meeting_minor(Projected_Point a, Projected_Point b, Projected_Point c,
                           Projected_Point d) {
    return exact_meeting_at(a, b, c, d, exact_difference(a.minor, b.minor),
                            exact_difference(c.minor, d.minor));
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

bool exact_lines_meet_at_one_place(Projected_Point a, Projected_Point b, Projected_Point c,
                                   Projected_Point d, Projected_Point e, Projected_Point f) {
    // The lines meet at one place where the determinant of their factors is zero.
    const Exact_Line one = exact_line(a, b);
    const Exact_Line two = exact_line(c, d);
    const Exact_Line three = exact_line(e, f);
    Exact_Determinant determinant;
    determinant.add_product(one.of_minor, two.of_level, three.of_one, 1);
    determinant.add_product(one.of_minor, two.of_one, three.of_level, -1);
    determinant.add_product(one.of_level, two.of_one, three.of_minor, 1);
    determinant.add_product(one.of_level, two.of_minor, three.of_one, -1);
    determinant.add_product(one.of_one, two.of_minor, three.of_level, 1);
    determinant.add_product(one.of_one, two.of_level, three.of_minor, -1);
    return determinant.sign() == 0;
}
