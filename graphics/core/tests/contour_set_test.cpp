#include "graphics/core/math/contour_set.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <numbers>
#include <random>
#include <span>

#include "graphics/core/math/polygon_rank.h"
#include "graphics/core/math/sweep/sweep_context.h"
#include "graphics/core/math/sweep/sweep_grid.h"
#include "graphics/core/tests/contour_outputs.h"

#include "tests/support/address_sanitizer.h"

namespace {

using test::pieces_of;
using test::Polygon;
using test::Polygons;
using test::set_of;
using test::triangles_of;

/// The bounds on time are set for the unoptimised build; the sanitizers, which check every read
/// of the unwinding's rings and maps, make its work two or three times longer still.
#ifdef BRISCA_ADDRESS_SANITIZER
constexpr double sanitizer_slowdown = 4;
#else
constexpr double sanitizer_slowdown = 1;
#endif

Polygon square(float low, float high) {
    return {{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}};
}

/// A base from (2 * teeth, 0) back to the origin, then teeth of height 10 from the left with
/// notches at height 1 between them: each notch parts off the region on its right, so that all
/// the teeth are open at once.
Polygon comb(int teeth) {
    constexpr float tooth_height = 10;
    constexpr float notch_height = 1;
    Polygon outline{{float(2 * teeth), 0, 0}, {0, 0, 0}};
    for (int i = 0; i < teeth; ++i) {
        outline.push_back({float(2 * i), tooth_height, 0});
        outline.push_back({float(2 * i + 1), notch_height, 0});
    }
    return outline;
}

/// Of polygons in any plane, each counted whole.
double area_of(const Polygons& polygons) {
    double area = 0;
    for (const Polygon& polygon : polygons) {
        VL_Vector_D twice{};
        for (std::size_t i = 2; i < polygon.size(); ++i) {
            const VL_Point_D origin = polygon[0].as<double>();
            twice = twice +
                    (polygon[i - 1].as<double>() - origin).cross(polygon[i].as<double>() - origin);
        }
        area += twice.length() / 2;
    }
    return area;
}

/// Counts the edges that cross the ray from the point towards +x, each taken from its lower end to
/// its upper one, so that a point on an edge that two triangles share lies in one of them only.
/// The side of an edge is measured from its end nearer the point: from a far end, a point near
/// zero a hair from the edge would round onto it.
int winding_at(const Polygon& polygon, double x, double y) {
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const VL_Point& from = polygon[i];
        const VL_Point& to = polygon[(i + 1) % polygon.size()];
        const bool rises = from.y <= y && to.y > y;
        const bool falls = to.y <= y && from.y > y;
        if (!rises && !falls) continue;
        const VL_Point& lower = rises ? from : to;
        const VL_Point& upper = rises ? to : from;
        const auto distance = [&](const VL_Point& end) {
            return std::abs(x - end.x) + std::abs(y - end.y);
        };
        const VL_Point& near = distance(lower) <= distance(upper) ? lower : upper;
        const double left_of_edge =
            (double(upper.x) - lower.x) * (y - near.y) - (double(upper.y) - lower.y) * (x - near.x);
        if (left_of_edge > 0) winding += rises ? 1 : -1;
    }
    return winding;
}

int cover_at(const Polygons& polygons, double x, double y) {
    int cover = 0;
    for (const Polygon& polygon : polygons) cover += std::abs(winding_at(polygon, x, y));
    return cover;
}

/// A point turned about the origin by quarter turns in doubles, as a drawing turned by a right
/// angle is: the cosine and sine of the angle are not exactly 0 and 1, so that a point on an axis
/// lands a little off it.
std::pair<double, double> turned(double x, double y, int quarter_turns) {
    const double angle = quarter_turns * std::numbers::pi / 2;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {cosine * x - sine * y, sine * x + cosine * y};
}

Polygons turned(const Polygons& contours, int quarter_turns) {
    Polygons turned_contours = contours;
    for (Polygon& contour : turned_contours) {
        for (VL_Point& point : contour) {
            const auto [x, y] = turned(point.x, point.y, quarter_turns);
            point = {float(x), float(y), point.z};
        }
    }
    return turned_contours;
}

/// Whether a judgement holds at sample points that lie off every line through two points of a
/// grid, whose origin lies at the offset in x and y and which is turned by quarter turns about
/// the origin; it is given the point and the winding number of the contours there.
template <typename Judgement>
::testing::AssertionResult holds_off_the_grid(const Polygons& contours, Judgement holds,
                                              double offset = 0, int quarter_turns = 0) {
    constexpr int samples = 40;
    constexpr double step = 0.16;
    for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
            const auto [x, y] =
                turned(offset - 0.1877 + i * step, offset - 0.1929 + j * step, quarter_turns);
            int winding = 0;
            for (const Polygon& contour : contours) winding += winding_at(contour, x, y);
            if (!holds(x, y, winding)) {
                return ::testing::AssertionFailure() << "at " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

/// The triangles, pieces and unwound triangles of contours, which should cover a point by the
/// even-odd rule (the first two) and by the non-zero rule (the last).
struct Outputs {
    explicit Outputs(const Polygons& contours)
        : triangles(triangles_of(set_of(contours))),
          pieces(pieces_of(set_of(contours))),
          unwound(triangles_of(set_of(contours, Contour_Mode_Unwind))) {}

    /// Given the contours' winding number at the point.
    bool cover_as_their_rules(double x, double y, int winding) const {
        const int even_odd = winding % 2 != 0;
        const int non_zero = winding != 0;
        return cover_at(triangles, x, y) == even_odd && cover_at(pieces, x, y) == even_odd &&
               cover_at(unwound, x, y) == non_zero;
    }

    Polygons triangles;
    Polygons pieces;
    Polygons unwound;
};

/// Whether triangles, pieces and the unwound triangles cover the contours, turned by quarter
/// turns about the origin, by the even-odd and the non-zero rule.
::testing::AssertionResult covers_as_its_rules(const Polygons& contours, int quarter_turns = 0) {
    const Polygons turned_contours = turned(contours, quarter_turns);
    const Outputs outputs(turned_contours);
    const auto cover_as_their_rules = [&](double x, double y, int winding) {
        return outputs.cover_as_their_rules(x, y, winding);
    };
    return holds_off_the_grid(turned_contours, cover_as_their_rules, 0, quarter_turns);
}

using Samples = std::vector<std::pair<double, double>>;

/// Contours, and the points where every output must cover them as its rules say.
struct Covered_Case {
    Polygons contours;
    Samples samples;
};

/// A check of a case's outputs at its own sample points.
using Case_Check = ::testing::AssertionResult (*)(const Polygons&, const Samples&);

/// Runs the check on each case, naming the case that fails.
void expect_each(std::span<const Covered_Case> cases, Case_Check check) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "case " << k);
        EXPECT_TRUE(check(cases[k].contours, cases[k].samples));
    }
}

/// Whether triangles, pieces and the unwound triangles cover the contours by their rules at
/// points of their own, for contours far from the grid of `covers_as_its_rules`.
::testing::AssertionResult covers_as_its_rules_at(const Polygons& contours,
                                                  const Samples& samples) {
    const Outputs outputs(contours);
    for (const auto& [x, y] : samples) {
        int winding = 0;
        for (const Polygon& contour : contours) winding += winding_at(contour, x, y);
        if (!outputs.cover_as_their_rules(x, y, winding)) {
            return ::testing::AssertionFailure() << "at " << x << "," << y;
        }
    }
    return ::testing::AssertionSuccess();
}

/// The same for the triangles and the pieces alone, by the even-odd rule.
::testing::AssertionResult covers_by_even_odd_at(const Polygons& contours, const Samples& samples) {
    const Polygons triangles = triangles_of(set_of(contours));
    const Polygons pieces = pieces_of(set_of(contours));
    for (const auto& [x, y] : samples) {
        int winding = 0;
        for (const Polygon& contour : contours) winding += winding_at(contour, x, y);
        const int even_odd = winding % 2 != 0;
        if (cover_at(triangles, x, y) != even_odd || cover_at(pieces, x, y) != even_odd) {
            return ::testing::AssertionFailure() << "at " << x << "," << y;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ContourSet, CoversTheAreaOfItsMode) {
    const Polygon upright_l{{0, 0, 0}, {9, 9, 0}, {9, 9, 1}, {3, 3, 1}, {3, 3, 2}, {0, 0, 2}};
    const struct {
        Polygons contours;
        VL_Contour_Mode mode;
        double area;
    } cases[] = {
        {{square(0, 10), square(3, 7)}, Contour_Mode_Plain, 84},
        {{square(0, 2), square(1, 3)}, Contour_Mode_Plain, 6},
        {{square(0, 2), square(1, 3)}, Contour_Mode_Unwind, 7},
        {{square(0, 2), square(1, 3)}, Contour_Mode_Oriented, 8},
        {{square(0, 2), square(0, 2)}, Contour_Mode_Unwind, 4},
        {{{{0, 0, 0}, {1, 1, 0}}, square(0, 1), {{0, 0, 0}, {NAN, 0, 0}, {5, 5, 0}}},
         Contour_Mode_Plain,
         1},
        {{upright_l}, Contour_Mode_Plain, 12 * std::numbers::sqrt2},
    };
    for (const auto& [contours, mode, area] : cases) {
        EXPECT_NEAR(area_of(triangles_of(set_of(contours, mode))), area, 1e-5);
        EXPECT_NEAR(area_of(pieces_of(set_of(contours, mode))), area, 1e-5);
    }
}

Polygons random_contours(std::mt19937& random, int contour_count, int point_count) {
    std::uniform_real_distribution<double> anywhere(0, 6);
    Polygons contours(contour_count, Polygon(point_count));
    for (Polygon& contour : contours) {
        for (VL_Point& point : contour)
            point = {float(anywhere(random)), float(anywhere(random)), 0};
    }
    return contours;
}

TEST(ContourSet, CrossingContoursAgreeWithTheirWindingNumbers) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> anywhere(0, 6);
    for (int round = 0; round < 300; ++round) {
        const Polygons contours = random_contours(random, 1 + round % 3, 4 + round % 5);
        const VL_Contour_Set set = set_of(contours);
        const Polygons triangles = triangles_of(set);
        const Polygons pieces = pieces_of(set);
        const Polygons unwound = triangles_of(set_of(contours, Contour_Mode_Unwind));
        for (int sample = 0; sample < 30; ++sample) {
            const float x = float(anywhere(random));
            const float y = float(anywhere(random));
            int winding = 0;
            for (const Polygon& contour : contours) winding += winding_at(contour, x, y);
            ASSERT_EQ(set->point_inside({x, y, 0}), winding % 2 != 0) << round;
            ASSERT_EQ(cover_at(triangles, x, y), winding % 2 != 0) << round;
            ASSERT_EQ(cover_at(pieces, x, y), winding % 2 != 0) << round;
            ASSERT_EQ(cover_at(unwound, x, y), winding != 0) << round;
        }
    }
}

bool touches_itself(const Polygon& polygon) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        if (std::ranges::find(polygon.begin() + i + 1, polygon.end(), polygon[i]) !=
            polygon.end()) {
            return true;
        }
    }
    return false;
}

/// Whether two edges that do not follow each other cross clearly inside both.
bool crosses_itself(const Polygon& polygon) {
    constexpr double margin = 1e-4;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const VL_Vector_D u = (polygon[i + 1] - polygon[i]).as<double>();
            const VL_Vector_D v = (polygon[(j + 1) % n] - polygon[j]).as<double>();
            const VL_Vector_D e = (polygon[j] - polygon[i]).as<double>();
            const double det = u.cross(v).z;
            if (std::abs(det) <= margin * u.length() * v.length()) continue;
            const double t = e.cross(v).z / det;
            const double w = e.cross(u).z / det;
            if (t > margin && t < 1 - margin && w > margin && w < 1 - margin) return true;
        }
    }
    return false;
}

/// The side of the line from a to b that c lies on, exactly: 1 left, -1 right, 0 on it.
int exact_side(const VL_Point& a, const VL_Point& b, const VL_Point& c) {
    const VL_Point points[] = {a, b, c};
    constexpr int x_axis = 0;
    constexpr int y_axis = 1;
    return Sweep_Grid(points, x_axis, y_axis).side({0, 1}, 2);
}

/// Whether two edges that do not follow each other cross, each passing strictly between the
/// other's ends, however small the polygon: tested exactly.
bool crosses_itself_exactly(const Polygon& polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const VL_Point& a = polygon[i];
            const VL_Point& b = polygon[i + 1];
            const VL_Point& c = polygon[j];
            const VL_Point& d = polygon[(j + 1) % n];
            const bool parts_cd = exact_side(a, b, c) * exact_side(a, b, d) < 0;
            const bool parts_ab = exact_side(c, d, a) * exact_side(c, d, b) < 0;
            if (parts_cd && parts_ab) return true;
        }
    }
    return false;
}

/// Expects that no piece of the contours of each case crosses itself, naming the case that does.
void expect_simple_pieces(std::span<const Polygons> cases) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "case " << k);
        for (const Polygon& piece : pieces_of(set_of(cases[k]))) {
            EXPECT_FALSE(crosses_itself_exactly(piece));
        }
    }
}

/// Whether two edges of a piece cross, each passing strictly between the other's ends, where all
/// four ends are corners of the contours: a crossing point rounded to floats may move an edge
/// from it across another by a fraction of a float step.
bool crosses_itself_between_corners(const Polygon& piece, const Polygons& contours) {
    const auto is_corner = [&](const VL_Point& point) {
        return std::ranges::any_of(contours, [&](const Polygon& contour) {
            return std::ranges::find(contour, point) != contour.end();
        });
    };
    const std::size_t n = piece.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const VL_Point& a = piece[i];
            const VL_Point& b = piece[i + 1];
            const VL_Point& c = piece[j];
            const VL_Point& d = piece[(j + 1) % n];
            if (!is_corner(a) || !is_corner(b) || !is_corner(c) || !is_corner(d)) continue;
            const bool parts_cd = exact_side(a, b, c) * exact_side(a, b, d) < 0;
            const bool parts_ab = exact_side(c, d, a) * exact_side(c, d, b) < 0;
            if (parts_cd && parts_ab) return true;
        }
    }
    return false;
}

/// Whether every line y = constant meets the polygon once at most: going round, y turns back
/// twice at most.
bool is_monotone_in_y(const Polygon& polygon) {
    std::vector<int> directions;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const float rise = polygon[(i + 1) % polygon.size()].y - polygon[i].y;
        const int direction = (rise > 0) - (rise < 0);
        if (direction != 0) directions.push_back(direction);
    }
    int turns = 0;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        if (directions[i] != directions[(i + 1) % directions.size()]) ++turns;
    }
    return turns <= 2;
}

TEST(ContourSet, PiecesAreSimpleAndMeetEachSweepLineOnce) {
    // A strip crosses the run along the top of a rectangle: the regions below the run end at it,
    // and the one above begins there.
    const Polygons strip_over_run{{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}},
                                  {{1, -1, 0}, {2, -1, 0}, {2, 3, 0}, {1, 3, 0}}};
    const Polygons strip_pieces = pieces_of(set_of(strip_over_run));
    for (const Polygon& piece : strip_pieces) EXPECT_FALSE(touches_itself(piece));
    EXPECT_EQ(strip_pieces.size(), 4u);
    EXPECT_NEAR(area_of(strip_pieces), 8, 1e-5);

    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const Polygons contours = random_contours(random, 1 + round % 3, 4 + round % 5);
        for (const VL_Contour_Mode mode : {Contour_Mode_Plain, Contour_Mode_Unwind}) {
            for (const Polygon& piece : pieces_of(set_of(contours, mode))) {
                ASSERT_FALSE(crosses_itself(piece)) << round << " mode " << mode;
                ASSERT_TRUE(is_monotone_in_y(piece)) << round << " mode " << mode;
            }
        }
        // Where no contour touches another, no piece touches itself either. (An unwound set
        // touches itself wherever two of its areas meet at a crossing.)
        for (const Polygon& piece : pieces_of(set_of(contours))) {
            ASSERT_FALSE(touches_itself(piece)) << round;
        }
    }
}

TEST(ContourSet, ManyCrossingsAgreeWithTheEvenOddRule) {
    // Crossings that fall within rounding of an edge's end are found all the same.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> anywhere(0, 6);
    for (int round = 0; round < 500; ++round) {
        const Polygons contours = random_contours(random, 4, 10);
        const Polygons triangles = triangles_of(set_of(contours));
        const Polygons pieces = pieces_of(set_of(contours));
        for (int sample = 0; sample < 30; ++sample) {
            const float x = float(anywhere(random));
            const float y = float(anywhere(random));
            int winding = 0;
            for (const Polygon& contour : contours) winding += winding_at(contour, x, y);
            ASSERT_EQ(cover_at(triangles, x, y), winding % 2 != 0) << round;
            ASSERT_EQ(cover_at(pieces, x, y), winding % 2 != 0) << round;
        }
    }
}

TEST(ContourSet, SimplePolygonsUseEveryCornerAndNoOtherPoint) {
    std::mt19937 random(2);
    std::uniform_real_distribution<double> radius(1, 10);
    for (int round = 0; round < 200; ++round) {
        // A star-shaped outline, so that it never crosses itself.
        const int count = 5 + round % 40;
        Polygon outline;
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * std::numbers::pi * i / count;
            const double r = radius(random);
            outline.push_back({float(r * std::cos(angle)), float(r * std::sin(angle)), 0});
        }
        const Polygons triangles = triangles_of(set_of({outline}));
        std::vector<VL_Point> used;
        for (const Polygon& triangle : triangles)
            used.insert(used.end(), triangle.begin(), triangle.end());
        for (const VL_Point& corner : outline)
            ASSERT_NE(std::ranges::find(used, corner), used.end()) << round;
        for (const VL_Point& point : used)
            ASSERT_NE(std::ranges::find(outline, point), outline.end()) << round;
        EXPECT_EQ(triangles.size(), std::size_t(count - 2)) << round;
        EXPECT_NEAR(area_of(triangles), area_of({outline}), 1e-4) << round;
    }
}

TEST(ContourSet, CornersOnAGridCoverTheirArea) {
    const Polygons cases[] = {
        // An edge turned onto a run at the end of the list crosses its neighbour.
        {{{6, 3, 0}, {2, 5, 0}, {3, 5, 0}, {2, 2, 0}, {5, 3, 0}}},
        // After a crossing, an edge runs through a corner; from a bottom two edges share a line.
        {{{5, 2, 0}, {2, 1, 0}, {3, 5, 0}, {5, 1, 0}, {4, 3, 0}}},
        // A bottom and a regular vertex at one point: the edges put in order cross others.
        {{{2, 3, 0}, {3, 1, 0}, {1, 0, 0}, {5, 3, 0}, {3, 1, 0}, {0, 3, 0}, {6, 0, 0}}},
        // An edge that goes on along another past a top meets the other contour.
        {{{1, 5, 0}, {6, 0, 0}, {2, 4, 0}, {2, 2, 0}},
         {{5, 3, 0}, {5, 5, 0}, {0, 5, 0}, {0, 5, 0}}},
        // Turns one way all round but for the turn onto its first edge with length.
        {{{4, 5, 0}, {2, 6, 0}, {6, 1, 0}, {6, 5, 0}, {5, 4, 0}, {5, 0, 0}, {5, 0, 0}}},
        // A piece closed by a run beside an edge that ends on the run's far end.
        {{{5, 6, 0}, {5, 1, 0}, {0, 5, 0}, {5, 5, 0}, {0, 2, 0}, {4, 6, 0}, {2, 2, 0}}},
        // Three regions end at one point, where the contour passes three times.
        {{{6, 6, 0},
          {6, 4, 0},
          {3, 0, 0},
          {6, 6, 0},
          {1, 2, 0},
          {4, 1, 0},
          {6, 6, 0},
          {4, 4, 0},
          {0, 4, 0}}},
        // A run parts merged regions, and its edges cross at once.
        {{{4, 3, 0}, {4, 2, 0}, {4, 4, 0}, {2, 3, 0}, {4, 3, 0}, {1, 4, 0}, {0, 1, 0}}},
        // Regions end at once at a top whose run has other contours' tops on it.
        {{{1, 6, 0}, {5, 3, 0}, {5, 6, 0}},
         {{4, 1, 0}, {2, 6, 0}, {2, 0, 0}},
         {{2, 6, 0}, {6, 4, 0}, {2, 5, 0}}},
        // A spike that runs back along its own edge.
        {{{6, 0, 0}, {6, 2, 0}, {3, 3, 0}, {0, 2, 0}, {4, 2, 0}, {3, 2, 0}, {1, 3, 0}}},
        // Four edges cross at one point, and three at another.
        {{{2, 1, 0}, {3, 3, 0}, {4, 2, 0}, {6, 4, 0}, {2, 6, 0}},
         {{1, 5, 0}, {0, 5, 0}, {6, 0, 0}, {1, 5, 0}, {4, 0, 0}}},
        {{{6, 1, 0}, {5, 6, 0}, {1, 1, 0}, {3, 2, 0}, {0, 5, 0}},
         {{4, 6, 0}, {4, 6, 0}, {4, 3, 0}, {2, 2, 0}, {3, 4, 0}}},
        // An edge that starts after a crossing was found passes through it.
        {{{5, 4, 0}, {1, 0, 0}, {3, 3, 0}, {5, 1, 0}}, {{3, 4, 0}, {4, 1, 0}, {0, 1, 0}}},
        // Edges on one line pass through a crossing, and each goes on to its own far end.
        {{{6, 1, 0}, {0, 3, 0}, {0, 2, 0}}, {{1, 1, 0}, {1, 3, 0}, {1, 0, 0}, {1, 2, 0}}},
        // A run that parts two merged regions goes on across the edge on its right.
        {{{0, 4, 0}, {0, 5, 0}, {1, 4, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 5, 0}, {0, 0, 0}}},
        // Two edges from one corner on one line: each is cut along the one it follows.
        {{{0, 0, 0}, {6, 1, 0}, {0, 1, 0}}, {{1, 5, 0}, {0, 6, 0}, {6, 0, 0}}},
        // A crossing lies on another contour's top, with edges on one line and without.
        {{{5, 0, 0}, {3, 4, 0}, {0, 0, 0}, {6, 3, 0}}, {{1, 0, 0}, {4, 2, 0}, {0, 0, 0}}},
        {{{5, 0, 0}, {3, 4, 0}, {0, 0, 0}, {6, 3, 0}}, {{1, 0, 0}, {4, 2, 0}, {0, 1, 0}}},
        // A crossing lies on the end of a run, and on a corner that an edge passes through.
        {{{0, 0, 0}, {2, 6, 0}, {5, 3, 0}}, {{4, 4, 0}, {0, 0, 0}, {6, 6, 0}, {0, 4, 0}}},
        {{{0, 2, 0}, {4, 6, 0}, {5, 6, 0}, {1, 4, 0}},
         {{1, 0, 0}, {0, 1, 0}, {3, 5, 0}, {3, 6, 0}}},
        // A top's run passes across edges; each region is cut up to the edge that closes it.
        {{{0, 2, 0}, {3, 2, 0}, {0, 0, 0}, {2, 2, 0}, {1, 0, 0}},
         {{1, 1, 0}, {0, 0, 0}, {1, 2, 0}}},
        // Tops of two rounds of one triangle and of another contour at one place.
        {{{0, 0, 0}, {0, 1, 0}, {5, 6, 0}, {0, 0, 0}, {0, 1, 0}, {5, 6, 0}},
         {{5, 6, 0}, {0, 1, 0}, {1, 0, 0}}},
        // A top lies on an edge that passes between the two edges that end there.
        {{{3, 3, 0}, {0, 0, 0}, {2, 4, 0}, {5, 1, 0}}, {{0, 0, 0}, {0, 0, 0}, {3, 3, 0}}},
        // Edges cross where both contours have corners, one of them a run's end, and an edge
        // that ends at the other corner lies between the crossing's edges.
        {{{0, 4, 0}, {3, 4, 0}, {0, 1, 0}},
         {{4, 6, 0}, {2, 2, 0}, {0, 3, 0}, {5, 6, 0}, {1, 2, 0}, {3, 4, 0}, {2, 2, 0}}},
        // Edges cross at the start of a run, and the edge that ends there lies between them.
        {{{3, 3, 0}, {5, 1, 0}, {1, 5, 0}},
         {{5, 3, 0}, {2, 0, 0}, {0, 0, 0}},
         {{4, 1, 0}, {6, 2, 0}, {4, 2, 0}}},
        // Tops of two contours at one place, with edges on one line between them; the regions
        // between the edges end there in pairs, or merge in pairs.
        {{{4, 3, 0}, {0, 0, 0}, {6, 3, 0}, {0, 1, 0}, {4, 0, 0}},
         {{6, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 0, 0}, {0, 4, 0}}},
        {{{4, 3, 0}, {0, 0, 0}, {6, 3, 0}, {0, 3, 0}, {4, 0, 0}},
         {{6, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 0, 0}, {0, 4, 0}}},
        // A crossing on a corner and on edges of one line: the far ends noted there go to the
        // edges on the line, the corner's edge goes on from the corner.
        {{{4, 4, 0}, {0, 0, 0}, {6, 3, 0}, {0, 2, 0}, {4, 1, 0}},
         {{6, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 1, 0}, {0, 4, 0}}},
        // A spike lies on another contour's edge that ends at a run's end; past the crossings on
        // that line each edge keeps its own contour's far end.
        {{{0, 3, 0}, {0, 3, 0}, {3, 2, 0}},
         {{3, 3, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}},
         {{3, 2, 0}, {0, 2, 0}, {1, 3, 0}, {0, 3, 0}}},
        // Unwound contours pass through crossings that rounding put a little apart.
        {{{1, 0, 0}, {6, 5, 0}, {0, 0, 0}, {2, 2, 0}}, {{0, 1, 0}, {4, 2, 0}, {0, 2, 0}}},
        {{{2, 2, 0}, {4, 5, 0}, {1, 0, 0}},
         {{1, 5, 0}, {3, 1, 0}, {2, 4, 0}, {2, 1, 0}, {3, 6, 0}}},
        // Two pairs of edges cross at one place, on either side of an edge that leaves from there.
        {{{1, 2, 0}, {3, 0, 0}, {3, 2, 0}, {1, 0, 0}, {2, 0, 0}},
         {{1, 3, 0}, {2, 1, 0}, {1, 0, 0}, {3, 1, 0}, {2, 1, 0}},
         {{2, 1, 0}, {1, 3, 0}, {0, 1, 0}}},
        // A bottom parts merged regions where an edge on its left crosses the edges it starts.
        {{{2, 1, 0}, {0, 2, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}},
         {{2, 1, 0}, {0, 2, 0}, {0, 0, 0}, {1, 3, 0}},
         {{0, 1, 0}, {0, 1, 0}, {1, 2, 0}}},
        // The unwound contour touches itself at crossings off the grid, and a triangle's side
        // between two of them passes through a sample point, which lies in one triangle only.
        {{{6, 4, 0}, {4, 1, 0}, {5, 6, 0}, {5, 2, 0}, {3, 5, 0}},
         {{6, 3, 0}, {0, 4, 0}, {0, 0, 0}}},
        // A crossing that rounds onto the top where one of its edges ends, and where an edge
        // that meets it ends too.
        {{{6, 3, 0}, {6, 3.00000048f, 0}, {2, 2, 0}, {5, 5, 0}}},
        // An edge a float step from flat crosses both sides of a sliver: the first crossing
        // rounds up to the level of the edge's far end, past where the edge meets the other side.
        {{{0, 4, 0}, {1.00000012f, 4.00000048f, 0}, {3, 5, 0}},
         {{4.00000048f, 0, 0}, {0, 5, 0}, {4, 0, 0}}},
        // Two edges cross a float step beside an edge that lies between them, which passes
        // through the crossing with them.
        {{{1, 3, 0}, {3, 2, 0}, {3, 4, 0}}, {{4, 4, 0}, {1.9999999f, 1, 0}, {4, 1, 0}, {2, 4, 0}}},
        // A crossing rounds onto the corner where a run starts, and one of its edges goes on
        // along the run's level to a top at the run's far end.
        {{{2, 1, 0}, {0, 0.99999994f, 0}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}, {2, 0, 0}}},
        // An edge goes on from a crossing along an upright line to a crossing with a nearly
        // level line, which passes nearer to its lower end than its own line does.
        {{{1, 1, 0}, {3, 0.99999994f, 0}, {0, 1, 0}}, {{1, 2, 0}, {2, 0, 0}, {1.9999999f, 3, 0}}},
        // A bottom run cuts an edge at the level of its lower end, a rounded crossing on a
        // nearly level line that lies far to the left at that level.
        {{{4, 5, 0}, {0, 2, 0}, {3, 2.0000002f, 0}, {1, 2, 0}}, {{1, 2, 0}, {3, 7, 0}, {7, 2, 0}}},
        // Two edges out of order cross where the later one begins, though their lines meet
        // below: an edge through the place where the lines meet does not pass the crossing.
        {{{2, 2, 0}, {1, 1, 0}, {3, 0, 0}, {3.0000002f, 3, 0}, {0, 0, 0}},
         {{1, 3, 0}, {0, 0, 0}, {3, 1, 0}}},
        // A nearly level edge runs along a level between two crossings rounded onto it and
        // passes an edge that its line, at that level, does not reach.
        {{{3, 2, 0}, {1, 2.0000005f, 0}, {3, 4, 0}},
         {{4, 4, 0}, {0, 4, 0}, {2, 2, 0}},
         {{1, 0, 0}, {2, 4, 0}, {3, 1, 0}}},
        {{{0, 2.0000005f, 0}, {4, 5, 0}, {6, 2, 0}},
         {{0, 2, 0}, {3, 1, 0}, {2, 6, 0}},
         {{1, 6, 0}, {3, 2, 0}, {5, 3, 0}}},
        // A corner lies a float step beyond another contour's edge, which its edges reach but
        // do not cross, and the next edge leaves the corner along its level away from that edge,
        // up to a crossing rounded onto the level.
        {{{3.5f, 1.9999999f, 0}, {2, 1, 0}, {2, 2, 0}}, {{1, 0, 0}, {3, 1, 0}, {4, 3, 0}}},
        {{{0, 1, 0}, {3.5f, 0.99999994f, 0}, {0, 0, 0}}, {{4, 2, 0}, {3, 0, 0}, {2, 1, 0}}},
        // A nearly level edge crosses the two sides of a triangle's corner at one level.
        {{{1, 3, 0}, {2, 0, 0}, {2, 3, 0}}, {{2.0000002f, 1, 0}, {1, 0.99999994f, 0}, {4, 1, 0}}},
        // A nearly level edge crosses an upright one just below its top, rounded onto the top,
        // on its way to a crossing farther along the top's level with the top's other edge.
        {{{0, 2, 0}, {3, 2.0000002f, 0}, {2, 0, 0}, {0, 3, 0}},
         {{1, 2, 0}, {3, 2, 0}, {2, 2.0000002f, 0}, {2, 2, 0}, {2, 3, 0}}},
        // The two edges up to a top whose run near zero is a hair wide cross just below it,
        // each ending at the end of the run on the other's side: seen from their far ends, a
        // few units away, both lines pass the run's level at zero.
        {{{2, 0, 0}, {-6.123234e-17f, 1, 0}, {0, 1, 0}, {-2, -2, 0}}},
        // A thin triangle from a corner units away up to a run near zero a hair wide, which
        // another triangle's edge crosses: the edges from the bottom lie in the order of their
        // upper ends, though products rounded to doubles take them for one direction.
        {{{0, 2, 0}, {6.123234e-17f, 2, 0}, {-2, 1, 0}}, {{-2, 2, 0}, {1, 2, 0}, {-1, 1, 0}}},
        // The same at a corner where one contour goes on and another starts: the edge that goes
        // on up to the hair-wide run and the other contour's edge up to the run's far end.
        {{{0, 2, 0}, {-1.8369703e-16f, 2, 0}, {2, 0, 0}, {2, -2, 0}},
         {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
        // And at a bottom run that starts at another contour's bottom: its edge from there goes
        // in left of the other contour's edge up to a place a hair right of its own upper end.
        {{{-1.2246469e-16f, 2, 0}, {-1.8369703e-16f, 2, 0}, {2, 0, 0}, {-2, -1, 0}},
         {{0, -1, 0}, {-2, -1, 0}, {-1.8369703e-16f, 2, 0}}},
        // The two edges of such a thin triangle cross the edges of a spike and of a large
        // triangle at one place, and go on from there to the run's two ends in their order,
        // though products rounded to doubles take their directions for one.
        {{{3, -2, 0}, {-1, 2, 0}, {1, -3, 0}},
         {{-3, 0, 0}, {6.123234e-17f, 1, 0}, {1.2246469e-16f, 1, 0}},
         {{-1, 1, 0}, {1, 0, 0}, {1, 0, 0}}},
        // Turned rooms: a top run a few float steps wide, whose two edges cross just below it;
        // another room's edge ends a float step past the run's right end, and a third room goes
        // on upward from a corner at its left end. The edges there cross at one place at the
        // run's level, and the edge that takes over its far end from those noted there, that
        // corner, goes on along the third room's next edge, not to the corner itself.
        {{{3.4641018f, 2, 0},
          {1.4641013f, 5.464102f, 0},
          {1.4641017f, 5.464102f, 0},
          {-2, 3.4641018f, 0}},
         {{-2, 3.4641018f, 0}, {1.4641018f, 5.464102f, 0}, {0, 7, 0}},
         {{3, 2, 0}, {5, 7, 0}, {1.4641013f, 5.464102f, 0}}},
        // A thin triangle up to a run near zero a hair wide crosses another's edge up to a place
        // a hair from the run, just below it, and that edge ends a hair below the run's level,
        // left of where the triangle's edge from units away passes that level.
        {{{3, 1, 0}, {-1.2246469e-16f, 0, 0}, {1, -1, 0}},
         {{-1, -3, 0}, {-6.123234e-17f, 0, 0}, {1.2246469e-16f, 0, 0}, {-2, -2, 0}},
         {{-1, -1, 0}, {3, 3, 0}, {1, -3, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(covers_as_its_rules(contours));

    // Edges on other edges, corners on edges, crossings at the level of a corner, of one contour
    // and of several.
    std::mt19937 random(3);
    constexpr int grid = 7;
    for (int round = 0; round < 450; ++round) {
        const int contour_count = round < 300 ? 1 : 1 + round % 3;
        const int corners = round < 300 ? 6 : 4 + round % 5;
        Polygons contours(contour_count, Polygon(corners));
        for (Polygon& contour : contours) {
            for (VL_Point& point : contour)
                point = {float(random() % grid), float(random() % grid), 0};
        }
        ASSERT_TRUE(covers_as_its_rules(contours)) << round;
    }
}

TEST(ContourSet, SetsTurnedByQuarterTurnsCoverTheirArea) {
    // Turned in doubles, corners on an axis land a hair off it, many float steps from zero though
    // they are only rounding of a set whose size is a few units.
    const struct {
        Polygons contours;
        int quarter_turns;
    } cases[] = {
        // A triangle with a spur back along its top, whose middle corner the spur passes through.
        {{{{0, 2, 0}, {0, 3, 0}, {0, 1, 0}, {1, 2, 0}}}, 3},
    };
    for (const auto& [contours, quarter_turns] : cases) {
        EXPECT_TRUE(covers_as_its_rules(contours, quarter_turns)) << quarter_turns;
    }
    // About the origin, edges of a turned set cross at levels near zero between corners a few
    // units from it: a spur along the turned axis, a hair off level, crosses both sides of a
    // triangle there.
    EXPECT_TRUE(covers_as_its_rules(
        {{{1, -1, 0}, {2, 2, 0}, {2, 0, 0}},
         {{-2, 0, 0}, {2, -1.2246469e-16f, 0}, {1, -6.123234e-17f, 0}, {0, 2, 0}}}));
    // Three or four lines through one point near the origin, among them two hairs apart along
    // the turned axis: the places where they cross, worked out from corners a few units away,
    // lie apart by less than their precision there and all round onto one level.
    const Polygons through_one_point[] = {
        {{{0, 2, 0}, {-1, 0, 0}, {2, -1, 0}},
         {{-1.2246469e-16f, -2, 0}, {2, -1, 0}, {6.123234e-17f, 1, 0}},
         {{-2, -1, 0}, {-6.123234e-17f, -1, 0}, {0, 2, 0}, {1, -6.123234e-17f, 0}}},
        {{{6.123234e-17f, 1, 0},
          {-6.123234e-17f, -1, 0},
          {1.8369701e-16f, 3, 0},
          {1, 1, 0},
          {-3, -2, 0},
          {-1.2246469e-16f, -2, 0}},
         {{2, -2, 0}, {-3, 3, 0}, {-3, -1, 0}}},
        {{{-2, -1, 0}, {1, -1.2246469e-16f, 0}, {-2, 1, 0}, {1, -1, 0}},
         {{0, -2, 0}, {0, 2, 0}, {2, -1, 0}, {-1, 1.2246469e-16f, 0}}},
    };
    for (const Polygons& contours : through_one_point) EXPECT_TRUE(covers_as_its_rules(contours));

    std::mt19937 random(5);
    constexpr int grid = 7;
    for (int round = 0; round < 100; ++round) {
        Polygons contours(1 + round % 3, Polygon(4 + round % 4));
        for (Polygon& contour : contours) {
            for (VL_Point& point : contour)
                point = {float(random() % grid), float(random() % grid), 0};
        }
        for (int quarter_turns = 1; quarter_turns < 4; ++quarter_turns) {
            ASSERT_TRUE(covers_as_its_rules(contours, quarter_turns))
                << round << " turned " << quarter_turns;
        }
    }
}

/// Whether every triangle and piece of the contours, in every mode, lies within a box.
::testing::AssertionResult stays_within(const Polygons& contours, const VL_Point& low,
                                        const VL_Point& high) {
    for (const VL_Contour_Mode mode :
         {Contour_Mode_Plain, Contour_Mode_Unwind, Contour_Mode_Oriented}) {
        for (const Polygons& output :
             {triangles_of(set_of(contours, mode)), pieces_of(set_of(contours, mode))}) {
            for (const Polygon& polygon : output) {
                for (const VL_Point& point : polygon) {
                    const bool inside = point.x >= low.x && point.x <= high.x && point.y >= low.y &&
                                        point.y <= high.y;
                    if (!inside) {
                        return ::testing::AssertionFailure()
                               << point.x << "," << point.y << " mode " << mode;
                    }
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ContourSet, ContoursOnAGridEndAndStayWithinTheirBox) {
    // Collinear and overlapping edges, touching corners, crossings three at a point.
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        Polygons contours(1 + round % 3, Polygon(4 + round % 5));
        for (Polygon& contour : contours) {
            for (VL_Point& point : contour) point = {float(random() % 7), float(random() % 7), 0};
        }
        ASSERT_TRUE(stays_within(contours, {0, 0, 0}, {6, 6, 0})) << round;
    }
}

TEST(ContourSet, ContoursThatShareAndRetraceEdgesEndWithinTheirBox) {
    // A contour goes twice along the edges it shares with two others, and the last one folds back
    // onto itself; a right boundary that ends there has a closed edge beside it.
    const Polygons contours{
        {{1.34506369f, 0.455783248f, 0},
         {0.478727281f, 3.63014722f, 0},
         {3.74752283f, 2.87665534f, 0}},
        {{0.478727281f, 3.63014722f, 0},
         {3.41812086f, 3.41468835f, 0},
         {1.34506369f, 0.455783248f, 0},
         {2.18511033f, 0.509100199f, 0},
         {0.478727281f, 3.63014722f, 0},
         {3.41812086f, 3.41468835f, 0},
         {2.18511033f, 0.509100199f, 0}},
        {{1.34506369f, 0.455783248f, 0},
         {2.26038313f, 0.918378949f, 0},
         {2.26038313f, 0.918378949f, 0}},
    };
    EXPECT_TRUE(stays_within(contours, {0.47f, 0.45f, 0}, {3.75f, 3.64f, 0}));
}

TEST(ContourSet, EdgesOnOneLineOffTheGridMeetTheirCrossingTogether) {
    // Edges of several contours lie on one line between corners off the grid, and another edge
    // crosses them: rounding puts the crossing a little off that line, and every edge on the line
    // still meets it.
    const Polygons cases[] = {
        // A contour runs out and back along a triangle's edge, and another runs out and back to
        // the triangle's corner across it.
        {{{5, 5, 0}, {0.0366811827f, 0.415740967f, 0}, {1, 3, 0}},
         {{0.0366811827f, 0.415740967f, 0}, {5, 5, 0}, {5, 5, 0}},
         {{4, 0, 0}, {1, 3, 0}, {1, 3, 0}}},
        // Two contours share two corners and the edge between them, which a third edge crosses.
        {{{1, 1, 0},
          {4.54938555f, 2.12182617f, 0},
          {4.171875f, 0.208984375f, 0},
          {2, 2.23663163f, 0}},
         {{1, 1, 0}, {5, 2, 0}, {4.54938555f, 2.12182617f, 0}}},
        // Three contours from one corner, two of them along one edge that both others cross.
        {{{2.5f, 3.125f, 0}, {4.98144531f, 1.56003785f, 0}, {2, 3, 0}},
         {{4.9921875f, 1.85743654f, 0},
          {2, 3, 0},
          {4.98144531f, 1.56003785f, 0},
          {2.5f, 3.125f, 0}},
         {{3, 2, 0}, {4.98144531f, 1.56003785f, 0}, {4.9921875f, 1.85743654f, 0}}},
        // A crossing that rounds onto the top where one of its edges ends, and where an edge
        // that meets it ends too.
        {{{6, 3, 0}, {6, 3.00000048f, 0}, {2, 2, 0}, {5, 5, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, AnEdgeThatPassesACrossingWithinRoundingGoesThroughIt) {
    // Copies of an edge or a contour a float step apart, which a third edge crosses: where it
    // crosses the one, rounding puts the crossing a float step from the other, and the edges
    // crossed back and forth there until the sweep ran out of crossings.
    const Polygons cases[] = {
        {{{3, 1, 0}, {4, 3, 0}, {1, 4, 0}},
         {{1, 2, 0}, {4, 3, 0}, {4, 3, 0}},
         {{4, 2.9999998f, 0}, {4, 3, 0}, {0.9999998f, 2, 0}}},
        {{{0, 1, 0}, {4, 3, 0}, {3, 2, 0}, {2, 3, 0}},
         {{2, 2, 0}, {4, 3, 0}, {1, 1, 0}},
         {{4.000001f, 3, 0}, {1.9999998f, 2, 0}, {3, 4, 0}}},
        {{{3, 4, 0}, {6, 0, 0}, {5, 3, 0}},
         {{5, 2, 0}, {6, 6, 0}, {2, 1, 0}},
         {{2, 1, 0}, {6, 6, 0}, {5, 2, 0}},
         {{5, 2, 0}, {6, 5.999999f, 0}, {2, 1.0000005f, 0}}},
        {{{0, 4, 0}, {0, 5, 0}, {4, 5.999999f, 0}, {-2.3841854e-07f, 4.0000005f, 0}, {4, 6, 0}},
         {{3, 1, 0}, {2, 6, 0}, {3, 6, 0}},
         {{0, 4, 0}, {4, 6, 0}, {0, 3, 0}}},
        // Two nearly level edges of a sliver cross at the level where they start and cross a
        // triangle's side just above, both rounded onto that level: the edge that leaves their
        // crossing along the level passes the crossing of the other with the side.
        {{{4.000001f, 2.0000005f, 0},
          {4, 2.0000005f, 0},
          {1.1920929e-07f, 2.0000002f, 0},
          {0, 2.0000002f, 0}},
         {{1, 1, 0}, {4, 0, 0}, {0, 4, 0}}},
        // Not so where the edge meets the side a float step above that level: past it, the
        // edge's line lies behind the crossing.
        {{{1, 5, 0}, {1, 0, 0}, {5, 2, 0}, {0, 2, 0}},
         {{0, 6, 0}, {1, 3, 0}, {0, 5, 0}},
         {{0, 1.9999999f, 0}, {5, 2, 0}, {4, 2.0000005f, 0}}},
        // Nor where the edge's line lies a float step across from a crossing at its level: the
        // crossing's place is rounded to the nearest float. At 1e7, where a float step is a unit,
        // an upright edge a unit beside a crossing and an edge two units from it were taken in,
        // and the large triangle around the contours lost its area.
        {{{10000003, 10000000, 0}, {10000003, 10000003, 0}, {10000004, 10000002, 0}},
         {{10000000, 10000002, 0},
          {10000001, 10000002, 0},
          {10000001, 10000000, 0},
          {10000004, 10000000, 0}},
         {{10000004, 10000001, 0},
          {10000001, 10000002, 0},
          {10000002, 10000003, 0},
          {10000007, 9999998, 0},
          {10000001, 10000001, 0}},
         {{20000000, -20000000, 0}, {20000000, 20000000, 0}, {-20000000, 20000000, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(covers_as_its_rules(contours));
    // Walls of a plan drawn one by one, far out, where thin triangles meet nearly at one place.
    const Covered_Case walls[] = {
        // A triangle drawn twice, once each way, beside two others, where floats lie a
        // sixteenth apart: the pair cancels, and the triangle beside it stays covered.
        {{{{488844.1f, 762729.56f, 0}, {488843.06f, 762726.4f, 0}, {488843.78f, 762729.7f, 0}},
          {{488842.75f, 762726.44f, 0}, {488842.84f, 762726.75f, 0}, {488846.84f, 762725.5f, 0}},
          {{488843.16f, 762726.7f, 0}, {488842.8f, 762726.8f, 0}, {488841.9f, 762722.8f, 0}},
          {{488841.9f, 762722.8f, 0}, {488842.8f, 762726.8f, 0}, {488843.16f, 762726.7f, 0}}},
         {{488842.942, 762726.548}}},
        // Walls turned by a fraction of a degree that meet along a nearly level edge.
        {{{{2061.9592f, -2989.3997f, 0},
           {2058.1667f, -2989.0457f, 0},
           {2058.1694f, -2989.4258f, 0}},
          {{2061.5793f, -2989.4023f, 0},
           {2061.9592f, -2989.3997f, 0},
           {2061.5554f, -2985.9224f, 0}},
          {{2061.5793f, -2989.4023f, 0},
           {2063.9993f, -2989.3857f, 0},
           {2061.5767f, -2989.0222f, 0}}},
         {{2061.57601, -2989.38965}}},
        // Walls at survey coordinates, where floats lie a sixteenth apart, meeting at the corner
        // of a thin wall: a crossing took in the edge of a wall a float step from it.
        {{{{649723.6f, 187763.34f, 0}, {649723.6f, 187763.44f, 0}, {649726.56f, 187763.6f, 0}},
          {{649725.4f, 187763.53f, 0}, {649725.4f, 187763.44f, 0}, {649719.56f, 187763.14f, 0}},
          {{649723.9f, 187759.92f, 0}, {649723.7f, 187763.44f, 0}, {649723.6f, 187763.44f, 0}},
          {{649723.7f, 187763.36f, 0}, {649723.7f, 187763.44f, 0}, {649721.94f, 187763.34f, 0}},
          {{649719.44f, 187762.98f, 0}, {649719.8f, 187763.02f, 0}, {649719.6f, 187767.08f, 0}}},
         {{649719.626, 187763.297}}},
    };
    expect_each(walls, covers_as_its_rules_at);
}

TEST(ContourSet, AnEdgeThroughWhereTheLinesOfACrossingMeetALevelAwayMissesTheCrossing) {
    // Walls turned a little: the level edges of several contours lie on one line a float step or
    // two off level. Where a crossing is taken at the level where one of its edges begins, a
    // float step above the place where the lines of its edges meet, nearly level lines put that
    // place far along the level; an edge through it does not pass through the crossing.
    const Covered_Case cases[] = {
        // Far out: a triangle hangs below another's bottom edge, its top on that edge's line.
        {{{{0x1.31c4e6p+24f, -0x1.266ebcp+24f, 0},
           {0x1.7d9e3cp+26f, 0x1.368c1ep+25f, 0},
           {0x1.7d9e3ap+26f, -0x1.266ec4p+24f, 0}},
          {{0x1.ca0f74p+25f, -0x1.266ecp+24f, 0},
           {0x1.3152fap+26f, -0x1.2bcde2p+25f, 0},
           {0x1.3152fap+26f, -0x1.266ec2p+24f, 0}}},
         {{0x1.440e4ddc9dda1p+26, -0x1.3ad215555555p+22},
          {0x1.31b70a60d1d68p+26, -0x1.24f238p+24}}},
        // At ordinary sizes: three triangles whose tops share the line and a corner on it.
        {{{{0x1.27117ep+3f, 0x1.27117cp+4f, 0},
           {0x1.ed60cep-20f, 0x1.27117ap+4f, 0},
           {-0x1.271178p+4f, 0x1.271176p+4f, 0}},
          {{0x0p+0f, 0x1.ba9a36p+4f, 0},
           {0x1.ed60cep-19f, 0x1.27117ap+3f, 0},
           {-0x1.271172p+4f, -0x1.27118p+3f, 0}},
          {{0x1.27117cp+4f, 0x1.27117ep+4f, 0},
           {0x1.ed60cep-20f, 0x1.27117ap+4f, 0},
           {0x1.27117ep+4f, 0x1.27118p+3f, 0}}},
         {{0x1.d5cdd3f2d82bap+3, 0x1.e9e1842a7b80ap+3},
          {0x1.2b87db72fdc9cp+3, 0x1.264fc13cd4d4p+4}}},
        // Two copies of a triangle a few float steps apart, one turned a little, a spike on the
        // line of a wall, and a triangle on top: the lines meet at a corner of the copy, where
        // the top triangle's upright edge starts, a float step below the crossing.
        {{{{0x1.b663dap-1f, 0x1.244292p+0f, 0},
           {0x1.b663dap-1f, 0x1.b663dap-1f, 0},
           {0x1.ff747ep+0f, 0x1.244292p+0f, 0}},
          {{0x1.244292p+0f, 0x1.244292p+0f, 0},
           {0x1.244292p+0f, 0x1.244292p-2f, 0},
           {0x1.244292p+0f, 0x1.b663dap-1f, 0}},
          {{0x1.ff7484p+0f, 0x1.244296p+0f, 0},
           {0x1.b663e8p-1f, 0x1.b663d6p-1f, 0},
           {0x1.b663e4p-1f, 0x1.24429p+0f, 0}},
          {{0x1.b663d6p-1f, 0x1.24429p+1f, 0},
           {0x1.b663e4p-1f, 0x1.24429p+0f, 0},
           {0x1.244296p+0f, 0x1.244292p+0f, 0}}},
         {{0x1.fb640687e648p-1, 0x1.397a69f74e9fp+0}, {0x1.b7237bd8b4528p-1, 0x1.2455b8cac3ccp+0}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, AnEdgeThatPassesACrossingAFloatStepAboveWhereItsLinesMeetGoesThroughIt) {
    // Stars and triangles a few tenths across meet just above zero in the sweep, where a float
    // step is far finer than the precision of places worked out from ends tenths away. A
    // crossing there lies a float step above the level where its lines meet; an edge that
    // passes the crossing itself within the rounding of its place passes through it.
    EXPECT_TRUE(covers_as_its_rules_at({{{-0x1.d640aap-4f, -0x1.70a4e2p-3f, 0},
                                         {-0x1.4dc08cp-5f, 0x1.87ad26p-2f, 0},
                                         {-0x1.82805ap-6f, 0x1.79e50ap-2f, 0},
                                         {-0x1.45dd1p-3f, -0x1.7ca47cp-2f, 0},
                                         {-0x1.96dc44p-4f, -0x1.2641a4p-2f, 0},
                                         {-0x1.537b2ap-4f, 0x1.2641a4p-2f, 0},
                                         {-0x1.76fdaep-5f, -0x1.250f72p-4f, 0},
                                         {-0x1.1af04cp-2f, 0x1.2b53d2p-2f, 0},
                                         {0x1.321dfap-2f, -0x1.13dea2p-5f, 0},
                                         {-0x1.7a4866p-3f, 0x1.08ceeap-7f, 0},
                                         {-0x1.37676p-2f, 0x1.417b58p-2f, 0},
                                         {0x1.5ea222p-4f, -0x1.0ab5dp-2f, 0},
                                         {0x1.d97356p-3f, -0x1.a54112p-3f, 0},
                                         {-0x1.4bbae2p-2f, 0x1.305af6p-3f, 0},
                                         {0x1.86ff74p-11f, -0x1.57ebbep-3f, 0},
                                         {-0x1.da9a9cp-3f, 0x1.0749b2p-2f, 0},
                                         {-0x1.7b3488p-2f, 0x1.86ce2ap-6f, 0},
                                         {0x1.813d5ap-3f, -0x1.86ce2ap-6f, 0}},
                                        {{-0x1.06f0dp-3f, 0x1.50e62ap-57f, 0},
                                         {0x1.07b106p-4f, -0x1.5f3ff6p-55f, 0},
                                         {0x1.838f86p-5f, -0x1.17e718p-3f, 0}},
                                        {{-0x1.752bb6p-4f, 0x0p+0f, 0},
                                         {0x1.00a178p-2f, -0x1.a9cc04p-3f, 0},
                                         {-0x1.bda2a6p-4f, 0x1.9932fep-2f, 0},
                                         {-0x1.752bb6p-4f, 0x0p+0f, 0},
                                         {0x1.048306p-2f, 0x1.9cc4d6p-3f, 0},
                                         {-0x1.dac01cp-2f, 0x1.2a68fep-3f, 0}}},
                                       {{-0x1.389b069a6612p-6, 0x1.8a849688ac5cp-4},
                                        {-0x1.d5d8930885016p-2, 0x1.2713ca0ea77a4p-3}}));
}

TEST(ContourSet, AnEdgeThroughWhereTheLinesOfACrossingMeetFarAlongItsLevelMissesTheCrossing) {
    // Turned rooms whose walls lie a float step or so off one line: where nearly level or nearly
    // upright lines meet, at the crossing's level rounded, that place may lie far along the level
    // from where the crossing was taken on the edges as they stand; an edge through it does not
    // pass through the crossing.
    const Covered_Case cases[] = {
        // A sliver along a wall far out, and two triangles whose corners lie on the wall's line.
        {{{{0x1.1916c4p+23f, 0x1.49aa56p+23f, 0},
           {0x1.1916c6p+23f, 0x1.d6cfe8p+23f, 0},
           {0x1.1916c4p+23f, 0x1.a7c362p+23f, 0}},
          {{0x1.48234ap+23f, 0x1.78b6dcp+23f, 0},
           {0x1.7392acp+21f, 0x1.49aa58p+23f, 0},
           {0x1.7392aep+21f, 0x1.78b6dep+23f, 0}},
          {{0x1.75fb7p+22f, 0x1.78b6dep+23f, 0},
           {0x1.48234ap+23f, 0x1.49aa56p+23f, 0},
           {0x1.48234ap+23f, 0x1.a7c362p+23f, 0},
           {0x1.48234ap+23f, 0x1.78b6dcp+23f, 0}}},
         {{0x1.1963e51c79208p+23, 0x1.786a6a71992c9p+23}}},
        // At ordinary sizes: a sliver on a wall, a triangle with a corner on it, and a contour
        // that passes one corner twice.
        {{{{0x1.c0135ep+12f, 0x1.82477ap+10f, 0},
           {0x1.c0135ep+12f, 0x1.919744p+11f, 0},
           {0x1.c0136p+12f, 0x1.310564p+12f, 0}},
          {{0x1.f2c514p+8f, 0x1.295d88p+11f, 0},
           {0x1.c0135ep+12f, 0x1.82477ap+10f, 0},
           {0x1.c0135ep+12f, 0x1.295d8p+11f, 0}},
          {{0x1.c0136p+12f, 0x1.310564p+12f, 0},
           {0x1.2e35p+13f, -0x1.de2642p+9f, 0},
           {0x1.8bf67cp+12f, 0x1.82477cp+10f, 0},
           {0x1.c0136p+12f, 0x1.310564p+12f, 0},
           {0x1.57d99cp+12f, 0x1.295d82p+11f, 0},
           {0x1.c0135ep+12f, 0x1.295d8p+11f, 0}}},
         {{0x1.b0711a9999997p+12, 0x1.48a2077fffffap+11}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, AFarEndThatRoundingPutsBesideAnEdgeIsNoCrossing) {
    const Polygons cases[] = {
        // Two triangles share a corner, and the edge of one runs from there along the other's
        // edge past its upper corner, which rounding puts a little beside that line.
        {{{4.89556408f, 2.55789065f, 0}, {-4.50906277f, 7.6961937f, 0}, {2, 3, 0}},
         {{0.25f, 3, 0}, {0.193250701f, 5.12704229f, 0}, {4.89556408f, 2.55789065f, 0}}},
        // A triangle's top lies just beyond another triangle's edge, by rounding only: where its
        // edge crosses that edge rounds onto the top.
        {{{4, 3, 0}, {0, 1, 0}, {4, 1, 0}}, {{0, 0, 0}, {0.664986074f, 1.33249307f, 0}, {0, 1, 0}}},
        // Both edges to such a top cross the other edge; the second crossing rounds onto the top.
        {{{5, 5, 0}, {3, 4, 0}, {0, 2, 0}}, {{1, 1, 0}, {3.61945319f, 4.30972672f, 0}, {2, 0, 0}}},
        // On a turned grid, a top lies a float step right of the line of a spike's edge, which
        // passes between its two edges; the boundary that goes on along that edge starts at the
        // top, not a float step back along the level.
        {{{3.98589039f, 2.91044378f, 0},
          {2.82088757f, 1.02821946f, 0},
          {3.26866889f, 5.95767069f, 0},
          {3, 3, 0},
          {5.95767069f, 2.73133111f, 0}}},
        // A top lies a float step left of the line of an edge of another contour: the boundary
        // that ends there goes on along that edge from a float step to the right.
        {{{4, 3, 0}, {0, 2, 0}, {5, 5, 0}},
         {{0, 2, 0}, {3.49909949f, 2.87477493f, 0}, {5, 0, 0}, {4, 5, 0}}},
        {{{2.76398587f, 2.34098768f, 0},
          {0.314920485f, 1.73100507f, 0},
          {5.68507957f, 4.26899481f, 0},
          {4.50500917f, 0.973932922f, 0}},
         {{5.44906521f, 3.60998249f, 0},
          {4.554039f, 3.1869843f, 0},
          {0.973932922f, 1.49499094f, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, EdgesThatCrossJustBelowTheLevelWhereBothEndMeetThere) {
    const Polygons cases[] = {
        // The edges to the two ends of a top's run cross a float step below it.
        {{{3, 2, 0}, {2, 0, 0}, {2, 3, 0}, {1.9999999f, 3, 0}}},
        {{{1, 1, 0}, {1, 3, 0}, {0.99999994f, 3, 0}, {4, 2, 0}}},
        {{{0, 3, 0}, {4, 4, 0}, {3.9999998f, 4, 0}, {4, 3, 0}}},
        {{{1, 0, 0}, {2, 2, 0}, {3, 2, 0}, {0, 1.9999999f, 0}}},
        // Edges a float step from flat cross edges that end at a top and at a corner the contour
        // passes through, at the level of both.
        {{{3, 4, 0}, {4, 3, 0}, {1, 2.9999998f, 0}, {3, 3, 0}, {0, 1, 0}}},
        {{{2, 1.9999999f, 0}, {4, 2, 0}, {4, 4, 0}, {4, 0, 0}, {3, 2, 0}}},
        // The crossing rounds onto the top of a spike, whose edges end there; the region on the
        // right goes on past it.
        {{{1, 6, 0}, {0, 2, 0}, {0, 2, 0}}, {{0.99999994f, 6, 0}, {6, 6, 0}, {5, 4, 0}}},
        // The crossing rounds onto a top and onto another contour's corner; the top's other edge
        // meets the crossing's edges elsewhere, and the edge that ends at the top waits for it.
        {{{2, 0, 0}, {1, 1, 0}, {2, 3, 0}}, {{1, 1, 0}, {3, 0, 0}, {0, 1, 0}, {3, 0.99999994f, 0}}},
        // Crossings at a top's run a float step wide: of the edges that go on along the level,
        // the one that goes to the left lies leftmost.
        {{{1.1920929e-07f, 3, 0}, {1.192093e-07f, 3, 0}, {0, 2, 0}},
         {{2, 3, 0}, {3, 3, 0}, {2, 2, 0}},
         {{2, 2, 0}, {0, 3, 0}, {1, 2, 0}}},
        // Edges a float step from level cross at the level of a run and of a queued crossing
        // that one of them goes on past: the events there sort them out.
        {{{7, 1, 0}, {1, 0.99999994f, 0}, {5, 1, 0}},
         {{5, 1, 0}, {4, 0, 0}, {7, 7, 0}},
         {{5, 8, 0}, {1, 1, 0}, {6, 0.99999994f, 0}}},
        // The crossing rounds onto the top of a triangle whose region ends there; the edge that
        // goes on past it crosses the edges that now lie beside it.
        {{{1, 3.9999998f, 0}, {4, 0, 0}, {3, 4, 0}},
         {{4, 5, 0}, {1, 3, 0}, {1, 6, 0}},
         {{2, 4, 0}, {6, 0, 0}, {3, 2, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ParallelEdgesAFloatStepApartLeaveACrossingInTheirOrder) {
    // A triangle near zero, two copies of it a float step or two off, a triangle sharing two of
    // its corners and two thin triangles across them: the long sides of the first copy and of
    // the one a float step above it are parallel, and where they left a crossing with others,
    // the ways to the next places told their order wrong; they crossed back and forth at one
    // place until the sweep ran out of crossings, and the area above was lost.
    const Polygons contours = {
        {{0x1.125134p-15f, -0x1.fa0772p-14f, 0},
         {0x1.0c76a2p-15f, 0x1.fad036p-14f, 0},
         {-0x1.0c76a2p-15f, -0x1.fad036p-14f, 0}},
        {{0x1.0c76a6p-15f, 0x1.fad032p-14f, 0},
         {0x1.125134p-15f, -0x1.fa0772p-14f, 0},
         {-0x1.73cc1ep-14f, 0x1.71a79ep-14f, 0}},
        {{0x1.125134p-15f, -0x1.fa077p-14f, 0},
         {0x1.0c76a2p-15f, 0x1.fad038p-14f, 0},
         {-0x1.0c76a2p-15f, -0x1.fad034p-14f, 0}},
        {{0x1.125134p-15f, -0x1.fa077p-14f, 0},
         {0x1.0c76a2p-15f, 0x1.fad038p-14f, 0},
         {-0x1.fad036p-14f, 0x1.0c76a4p-15f, 0},
         {0x1.73cc2p-14f, -0x1.71a79ap-14f, 0}},
        {{0x1.27f52p-15f, -0x1.da1038p-18f, 0},
         {0x1.49456ep-16f, -0x1.4298ap-23f, 0},
         {-0x1.9cffc8p-16f, -0x1.fda398p-14f, 0}},
        {{0x1.c89bfp-15f, -0x1.0073bap-14f, 0},
         {-0x1.b0d2a2p-15f, -0x1.0c6826p-14f, 0},
         {-0x1.b0d4cp-15f, -0x1.0c408p-14f, 0}},
    };
    const Samples samples = {
        {-0x1.5a109de303afcp-14, 0x1.0919db4ddd6ep-15}, {0x1.1p-15, 0x1p-14}, {-0x1p-15, -0x1p-16}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
}

TEST(ContourSet, EdgesOnParallelLinesOutOfOrderCrossWhereTheyStart) {
    // A self-crossing contour with near copies of it and of two triangles on its corners: where
    // the boundary that the unwinding traces leaves a crossing, an edge cut a float step left of
    // its line's start went on left of a parallel edge from that place, along the line a float
    // step right of it. Told by their exact sides, the two cross there at once; taken for never
    // crossing, they were left out of order, and the unwound area beside them was lost.
    const Polygons contours = {
        {{-0x1.f28bbap+4f, 0x1.37f516p+5f, 0},
         {-0x1.f2e04cp+4f, 0x1.383182p+5f, 0},
         {-0x1.f9206p+4f, 0x1.3a8684p+5f, 0}},
        {{-0x1.f28bbcp+4f, 0x1.37f518p+5f, 0},
         {-0x1.f7f64ep+4f, 0x1.3a7544p+5f, 0},
         {-0x1.f2e04ep+4f, 0x1.383184p+5f, 0},
         {-0x1.f92062p+4f, 0x1.3a8686p+5f, 0}},
        {{-0x1.f2e04ep+4f, 0x1.38318p+5f, 0},
         {-0x1.f40cbcp+4f, 0x1.3a51d2p+5f, 0},
         {-0x1.f7f64ep+4f, 0x1.3a754p+5f, 0},
         {-0x1.f28bbcp+4f, 0x1.37f514p+5f, 0},
         {-0x1.f5c1dcp+4f, 0x1.37b88ap+5f, 0},
         {-0x1.f4fe84p+4f, 0x1.3b033p+5f, 0},
         {-0x1.f23b5ep+4f, 0x1.38bcfep+5f, 0},
         {-0x1.f9a6dep+4f, 0x1.39acecp+5f, 0}},
        {{-0x1.f9a6dap+4f, 0x1.39acecp+5f, 0},
         {-0x1.f23b5ap+4f, 0x1.38bcfep+5f, 0},
         {-0x1.f4fe8p+4f, 0x1.3b033p+5f, 0},
         {-0x1.f5c1d8p+4f, 0x1.37b88ap+5f, 0},
         {-0x1.f28bb8p+4f, 0x1.37f514p+5f, 0},
         {-0x1.f7f64ap+4f, 0x1.3a754p+5f, 0},
         {-0x1.f2e04ap+4f, 0x1.38318p+5f, 0}},
    };
    const Samples samples = {{-0x1.f47f294f00956p+4, 0x1.397690526e4bfp+5},
                             {-0x1.f46617423c212p+4, 0x1.3978a7c0f9b13p+5}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
}

TEST(ContourSet, EdgesThatLeaveACrossingWithinAFloatStepGoOnInTheOrderOfTheirLines) {
    // Two self-crossing contours whose every other edge runs through one centre: nine lines pass
    // within a float step of it and cross each other at levels apart, while the places where
    // they cross all round onto two floats across the sweep. The next crossings of edges that
    // leave one of those lie straight above it, so the ways to them told nothing of where the
    // lines go: an edge went on left of two whose lines turn further left, the edges there then
    // crossed back and forth at one level until the sweep ran out of crossings, and a region was
    // lost.
    const Polygons contours = {
        {{-0x1.5e8c1ap+4f, 0x1.df3fc8p+2f, 0},
         {-0x1.3313c8p+3f, -0x1.996cb6p+1f, 0},
         {-0x1.6eca18p+3f, -0x1.a25db6p+1f, 0},
         {-0x1.9d6c08p+3f, 0x1.c5b72ep+2f, 0},
         {-0x1.cfd778p+2f, -0x1.ba138ep+2f, 0},
         {-0x1.4c835p+4f, 0x1.a2edfap+3f, 0},
         {-0x1.05d1dp+3f, -0x1.1cd4c8p+3f, 0},
         {-0x1.334006p+4f, 0x1.205f4ap+2f, 0},
         {-0x1.71c344p+2f, -0x1.6d6ddap+2f, 0}},
        {{-0x1.191f5cp+3f, -0x1.933a2cp-2f, 0},
         {-0x1.1c726ap+4f, 0x1.933a2cp-2f, 0},
         {-0x1.d25a74p+2f, -0x1.c9ec3ap+1f, 0},
         {-0x1.564742p+4f, 0x1.35c90cp+2f, 0},
         {-0x1.acde64p+3f, -0x1.4551dap+2f, 0},
         {-0x1.10c116p+2f, -0x1.0c5446p+3f, 0},
         {-0x1.8f7cfep+4f, 0x1.5ba9fcp+3f, 0},
         {-0x1.4f6412p+3f, -0x1.666178p+2f, 0},
         {-0x1.f1d446p+3f, 0x1.23365cp+2f, 0},
         {-0x1.8e8b22p+0f, 0x1.2c1c0cp+1f, 0},
         {-0x1.901964p+4f, -0x1.2c1c0cp+1f, 0},
         {-0x1.bff6a2p+4f, 0x1.5f10ccp+1f, 0},
         {0x1.376caep-2f, -0x1.44184ap+1f, 0}},
    };
    // Where the region was lost, and where an edge that went on out of order covered twice.
    const Samples samples = {{-0x1.83c19fa31abdep+4, 0x1.74871ed71f3p-5},
                             {-0x1.9af9a7e831cebp+3, 0x1.840f591bcdbdcp-2},
                             {-13.5, 0.5},
                             {-13, -0.5}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
}

TEST(ContourSet, LinesThatLeaveACrossingTogetherGoOnInTheOrderTheyPassTheNextLevel) {
    const Covered_Case cases[] = {
        // Walls of rooms turned a little lie a float step or two off level. A nearly level wall
        // passes a float step beside a corner where another nearly level wall begins, and the two
        // turn alike: by their directions the first lies left of the second, but at the next
        // float level and for units along it, it lies right of it, and triangles fanned between
        // them covered the rooms there three times.
        {{{{0x1.3331a6p+0f, 0x1.e91b2p+2f, 0},
           {-0x1.e6672cp+1f, 0x1.e91b74p+2f, 0},
           {-0x1.e66782p+1f, 0x1.491b74p+2f, 0},
           {-0x1.e66702p+1f, 0x1.1c8dbap+3f, 0}},
          {{-0x1.466702p+1f, 0x1.1c8dbp+3f, 0},
           {-0x1.46672cp+1f, 0x1.e91b5ep+2f, 0},
           {-0x1.4cce5ap+0f, 0x1.e91b4ap+2f, 0}},
          {{-0x1.e33396p+2f, 0x1.e91bb4p+2f, 0},
           {-0x1.466758p+1f, 0x1.991b5ep+2f, 0},
           {-0x1.4666d8p+1f, 0x1.448dbp+3f, 0},
           {-0x1.46672cp+1f, 0x1.e91b5ep+2f, 0}}},
         {{-0x1.e99a600f5c6dcp+1, 0x1.e781da547ae14p+2}, {-3, 7.8}, {-3.5, 9}}},
        // Lines between corners on a grid, whose points round a few tenths of a float step off it,
        // meet a few float steps above a crossing rounded below the place where they would all
        // meet: at the next level they pass within rounding of one another, and the edges leave in
        // the order of their directions, as the ways to their far corners go.
        {{{{-0x1.bb970ap+18f, -0x1.bb970ap+17f, 0},
           {-0x1.bb970ap+19f, 0x1.bb970ap+18f, 0},
           {-0x1.bb970ap+17f, 0x1.4cb148p+19f, 0},
           {-0x1.153e66p+20f, -0x1.bb970ap+17f, 0}},
          {{-0x1.bb970ap+18f, 0x1.bb970ap+17f, 0},
           {-0x1.4cb148p+19f, -0x1.bb970ap+17f, 0},
           {-0x1.4cb148p+19f, 0x1.4cb148p+19f, 0}},
          {{-0x1.bb970ap+18f, -0x1.bb970ap+18f, 0},
           {-0x1.153e66p+20f, -0x1.bb970ap+18f, 0},
           {-0x1.bb970ap+19f, 0x1.4cb148p+19f, 0}}},
         {{-0x1.5c58628cd19cbp+19, 0x1.0dea05f9a0368p+18}, {-7e5, 4e5}, {-7.5e5, 6e5}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, EdgesThatBeginInOrderPastWhereTheirLinesMetStayUncrossed) {
    const Covered_Case cases[] = {
        // Nearly level edges of four triangles cross a float step or two above one level, and
        // their crossings round onto it. Two edges from such crossings begin there in order, one
        // rising, one along the level, where their lines met a few tens of units back along it:
        // crossed at the point on the steeper line there, behind both, one edge ran back along
        // the level and forth again, and triangles fanned from its chain overlapped.
        {{{{0x1.144884p+11f, 0x1.4deed6p+17f, 0},
           {0x1.105424p+11f, 0x1.4d2934p+17f, 0},
           {0x1.ff2002p+10f, 0x1.4d293cp+17f, 0}},
          {{0x1.048c04p+11f, 0x1.4d659p+17f, 0},
           {0x1.0b01dap+11f, 0x1.4d2938p+17f, 0},
           {0x1.2982fap+11f, 0x1.4d293cp+17f, 0}},
          {{0x1.0d4cf8p+11f, 0x1.4dcdd4p+17f, 0},
           {0x1.054f52p+11f, 0x1.4d2938p+17f, 0},
           {0x1.2982fap+11f, 0x1.4d293ap+17f, 0}},
          {{0x1.157eb8p+11f, 0x1.4d293ap+17f, 0},
           {0x1.0742e6p+11f, 0x1.4d2938p+17f, 0},
           {0x1.247238p+11f, 0x1.4d0f38p+17f, 0}}},
         {{0x1.079492a48a41ep+11, 0x1.4d3178a8b6cdfp+17}, {2140, 170600}}},
        // One contour of unit size that goes back and forth across a level, its corners there a
        // float step or two apart: the same two edges from crossings rounded onto the level, the
        // point on the steeper line there a corner half a unit behind them.
        {{{{-0x1.c9bd48p-4f, 0x1.b2b134p-2f, 0},
           {-0x1.98eca6p-2f, 0x1.1fec62p+0f, 0},
           {0x1.006cdcp+2f, 0x1.1fec6ap+0f, 0},
           {0x1.c1270ep+1f, 0x1.6f72bcp+1f, 0},
           {-0x1.307bf4p-1f, 0x1.1fec64p+0f, 0},
           {0x1.3279f8p-2f, -0x1.cf6cd8p-1f, 0},
           {0x1.426f8ap+1f, 0x1.1fec64p+0f, 0},
           {-0x1.3e105p-1f, 0x1.1fec62p+0f, 0},
           {-0x1.313adap-1f, 0x1.c9a44ap+0f, 0},
           {0x1.ac1538p+0f, -0x1.0066dap-2f, 0},
           {0x1.199eeep-1f, 0x1.1fec6ap+0f, 0}}},
         {{-0x1.32d8f27744288p-4, 0x1.475d701fefeaep+0}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, EdgesThatMeetOnlyAtOneLevelCrossWhereTheirLinesMeet) {
    // Two stars with every other edge through one centre, near level zero: the lines pass within
    // a float step of the centre across the sweep and meet at levels thousands of float steps
    // apart. Edges that left a crossing at level zero in the order they go on in were compared
    // there by their lines, which meet further up, and crossed back; the next crossing at that
    // level let them go on in that order again, until the sweep ran out of crossings and the
    // area above was lost.
    const Polygons contours = {
        {{-0x1.0b69d2p+15f, 0x1.3bab3p+5f, 0},
         {-0x1.0aeb88p+15f, -0x1.3bab3p+5f, 0},
         {-0x1.0aadbep+15f, 0x1.a148fap+3f, 0},
         {-0x1.0b9faep+15f, 0x1.9153dp+5f, 0},
         {-0x1.0ab5acp+15f, -0x1.9153dp+5f, 0},
         {-0x1.0aa41p+15f, -0x1.be4c22p+5f, 0},
         {-0x1.0b71ap+15f, 0x1.d6744ep+4f, 0},
         {-0x1.0ba19cp+15f, 0x1.401c6cp+6f, 0},
         {-0x1.0ac054p+15f, -0x1.1e4044p+6f, 0},
         {-0x1.0b27a2p+15f, 0x1.a554b8p+6f, 0},
         {-0x1.0b2c9ap+15f, -0x1.0ae148p+6f, 0},
         {-0x1.0ad0e4p+15f, -0x1.d18584p+5f, 0},
         {-0x1.0b73d8p+15f, 0x1.7b5f22p+5f, 0}},
        {{-0x1.0b5896p+15f, 0x1.323338p+4f, 0},
         {-0x1.0afcc4p+15f, -0x1.323338p+4f, 0},
         {-0x1.0aa60cp+15f, -0x1.4bf7cp+5f, 0},
         {-0x1.0baf5p+15f, 0x1.4bf7cp+5f, 0},
         {-0x1.0b4546p+15f, 0x1.85992cp+5f, 0},
         {-0x1.0b038ep+15f, -0x1.1e8fc2p+6f, 0},
         {-0x1.0acfb6p+15f, -0x1.dd1918p+5f, 0},
         {-0x1.0bb27ep+15f, 0x1.64292ap+6f, 0},
         {-0x1.0bf772p+15f, -0x1.c179fap+5f, 0},
         {-0x1.0a5de8p+15f, 0x1.c179fap+5f, 0},
         {-0x1.0b670cp+15f, 0x1.a6a90ap+4f, 0},
         {-0x1.0acc86p+15f, -0x1.4996c8p+5f, 0},
         {-0x1.0c190cp+15f, 0x1.320deap+2f, 0},
         {-0x1.0ae53p+15f, -0x1.64e434p+0f, 0}},
    };
    const Samples samples = {
        {-0x1.0ba5ecde66666p+15, 0x1.39a1cccccccccp+4}, {-34150, 60}, {-34150, -60}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
    // Where one of the edges runs along that level past the other's line, they do cross there:
    // a star a hair across at zero, inside a star units across through zero.
    const Polygons star_in_a_star = {{{-0x1.549cccp+0f, 0x1.b050dap+3f, 0},
                                      {0x1.8f15d4p+0f, -0x1.fa8802p+3f, 0},
                                      {-0x1.24b4b2p+2f, -0x1.0e89e4p+4f, 0},
                                      {0x1.1eed1cp+2f, 0x1.09325cp+4f, 0},
                                      {0x1.8bcb76p+2f, 0x1.0066c4p+2f, 0},
                                      {-0x1.15027p+2f, -0x1.66e6bep+1f, 0},
                                      {-0x1.410df2p+3f, 0x1.78b686p+2f, 0},
                                      {0x1.410df2p+3f, -0x1.78b686p+2f, 0},
                                      {-0x1.101c36p+3f, -0x1.5b9abcp+2f, 0},
                                      {0x1.0c5f06p+4f, 0x1.56d3fep+3f, 0},
                                      {0x1.cf192ep+2f, 0x1.34dcp+1f, 0},
                                      {-0x1.150a6ap+4f, -0x1.718a2ap+2f, 0},
                                      {-0x1.75f58p+3f, 0x1.8aee2ap+2f, 0},
                                      {0x1.cb3578p+1f, -0x1.e4f6p+0f, 0},
                                      {0x1.e544fep+3f, 0x1.56cc48p+1f, 0},
                                      {-0x1.e544fep+3f, -0x1.56cc48p+1f, 0},
                                      {-0x1.a6adb6p+3f, 0x1.9fff22p+0f, 0},
                                      {0x1.1d8406p+4f, -0x1.19008cp+1f, 0}},
                                     {{-0x1.6aebp-66f, -0x1.2717eap-60f, 0},
                                      {0x1.268dc6p-60f, 0x1.2b7a74p-64f, 0},
                                      {-0x1.57d1fap-63f, 0x1.240088p-60f, 0},
                                      {-0x1.1f74a8p-60f, -0x1.0bc6bcp-62f, 0},
                                      {0x1.69d036p-62f, -0x1.18f218p-60f, 0},
                                      {0x1.10843cp-60f, 0x1.c560fap-62f, 0},
                                      {-0x1.0eec72p-61f, 0x1.0639dp-60f, 0},
                                      {-0x1.f449a6p-61f, -0x1.394ea2p-61f, 0},
                                      {0x1.618cecp-61f, -0x1.d8b4cep-61f, 0},
                                      {0x1.b9e55p-61f, 0x1.8760f2p-61f, 0},
                                      {-0x1.aa888ep-61f, 0x1.98111p-61f, 0},
                                      {-0x1.737336p-61f, -0x1.cac642p-61f, 0},
                                      {0x1.e7e1b2p-61f, -0x1.4c4bccp-61f, 0},
                                      {0x1.22df46p-61f, 0x1.00d3fap-60f, 0},
                                      {-0x1.0bf5fap-60f, 0x1.eeec32p-62f, 0},
                                      {-0x1.94b858p-62f, -0x1.154362p-60f, 0},
                                      {0x1.1cabeep-60f, -0x1.37c0bep-62f, 0},
                                      {0x1.b14ff2p-63f, 0x1.2222a8p-60f, 0},
                                      {-0x1.259e04p-60f, 0x1.e0514cp-64f, 0}},
                                     {{0x1.44d30cp-62f, -0x1.f872b2p-61f, 0},
                                      {0x1.e9502ep-61f, 0x1.970768p-62f, 0},
                                      {-0x1.e673fap-62f, 0x1.d6d5fap-61f, 0},
                                      {-0x1.c12468p-61f, -0x1.1946fp-61f, 0},
                                      {0x1.3d68p-61f, -0x1.a86168p-61f, 0},
                                      {0x1.8cb846p-61f, 0x1.5f5e02p-61f, 0},
                                      {-0x1.7eed9p-61f, 0x1.6e5962p-61f, 0},
                                      {-0x1.4d79d6p-61f, -0x1.9bdf7ap-61f, 0},
                                      {0x1.b60122p-61f, -0x1.2a5322p-61f, 0},
                                      {0x1.0522bcp-61f, 0x1.cd24d6p-61f, 0},
                                      {-0x1.e1221ep-61f, 0x1.bc535cp-62f, 0},
                                      {-0x1.6b583ep-62f, -0x1.f1d604p-61f, 0},
                                      {0x1.ff2356p-61f, -0x1.17e1bap-62f, 0},
                                      {0x1.85038cp-63f, 0x1.047968p-60f, 0},
                                      {-0x1.0799a2p-60f, 0x1.af36b4p-64f, 0},
                                      {-0x1.45d0ecp-66f, -0x1.08ece6p-60f, 0},
                                      {0x1.0870e2p-60f, 0x1.0cdcaep-64f, 0},
                                      {-0x1.34abb6p-63f, 0x1.06266cp-60f, 0},
                                      {-0x1.021188p-60f, -0x1.e0cd4cp-63f, 0}}};
    const Samples star_samples = {{-0x1.401b1037d9556p+3, 0x1.b457da97396dp+1}, {0, 5}, {5, -1}};
    EXPECT_TRUE(covers_as_its_rules_at(star_in_a_star, star_samples));
}

TEST(ContourSet, CrossingsThatRoundToOneLevelComeInTheirOrderAlongAnEdge) {
    const Polygons cases[] = {
        // An edge a float step from a corner crosses two edges that leave from that corner; the
        // crossing found second lies first along it.
        {{{0, 3, 0}, {6, 1, 0}, {2, 5, 0}, {6, 2, 0}, {6, 1, 0}, {6.000001f, 0.9999999f, 0}}},
        {{{3, 3, 0}, {2, 2, 0}, {2, 1, 0}, {0, 2.0000005f, 0}, {3, 2, 0}, {2, 3, 0}, {2, 1, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(covers_as_its_rules(contours));
    // Far from the origin a crossing found later may round onto one queued already at the level
    // of another that an edge reaches first: the edge is not handed it out of turn. Edges that
    // leave a crossing in the wrong order, their lines meeting just above it, cross there.
    const Covered_Case far_cases[] = {
        {{{{1000001, 1000002, 0}, {1000003, 1000000, 0}, {1000001, 1000000, 0}},
          {{1000002, 1000002, 0}, {1000001, 1000000, 0}, {1000003, 1000003, 0}},
          {{1000003, 1000000, 0},
           {1000001, 1000003, 0},
           {1000000, 1000001, 0},
           {1000001.06f, 1000000, 0},
           {1000001, 1000001, 0}}},
         {{1000000.73, 1000001.93}, {1000001.88, 1000002.25}, {1000000.8, 1000000.43}}},
        {{{{-2999995, -2999999, 0}, {-2999995, -2999996, 0}, {-2999998, -2999999.8f, 0}},
          {{-2999997.5f, -3000000, 0}, {-2999998, -3000000, 0}, {-2999998, -2999999, 0}},
          {{-3000000, -2999998, 0}, {-2999997, -3000000, 0}, {-2999999, -2999999, 0}}},
         {{-2999996, -2999998.5}, {-2999995.5, -2999997}}},
        {{{{-3000000, -2999999, 0}, {-2999995, -2999995, 0}, {-3000000, -2999998, 0}},
          {{-2999996, -2999995, 0}, {-2999998, -2999998, 0}, {-2999997, -3000000, 0}},
          {{-2999998, -2999998, 0}, {-2999997, -2999997, 0}, {-2999997, -2999996.5f, 0}},
          {{-2999999, -2999995, 0}, {-2999998, -2999994, 0}, {-2999996, -3000000, 0}}},
         {{-2999998.17, -2999995.34}}},
        // Edges of two contours leave one corner; two of them, out of order where they leave a
        // crossing a float step above it, cross there, and every edge through the corner passes
        // where their lines meet, but not through the crossing.
        {{{{1000000, 1000003, 0},
           {1000001, 1000006, 0},
           {1000006, 1000005, 0},
           {1000000, 1000004, 0}},
          {{1000003, 1000005, 0},
           {1000000, 1000001, 0},
           {1000000, 1000008, 0},
           {1000005, 1000005, 0},
           {1000000, 1000004, 0}}},
         {{1000000.21, 1000004.28}, {1000000.1, 1000006}}},
    };
    expect_each(far_cases, covers_as_its_rules_at);
}

TEST(ContourSet, LinesThatCrossBetweenTwoLevelsCrossEachOtherOnce) {
    // Crossings that lie between two levels a float step apart round onto one of them, where the
    // lines still lie in the order they had below, and the edges that leave them lie a float
    // step or so off their lines: each pair of lines crosses once there, and the area above stays
    // covered.
    const Covered_Case cases[] = {
        // A star of ten points about 150 units across, far out, five of whose edges pass within
        // a hundredth of one place: their ten crossings round onto two levels.
        {{{{0x1.1f8636p+14f, 0x1.7cd1b4p+15f, 0},
           {0x1.1e4c1ep+14f, 0x1.7c7f6cp+15f, 0},
           {0x1.1e3406p+14f, 0x1.7c2376p+15f, 0},
           {0x1.1f264p+14f, 0x1.7d3b14p+15f, 0},
           {0x1.1d9106p+14f, 0x1.7c8e1p+15f, 0},
           {0x1.1fdbccp+14f, 0x1.7c978ep+15f, 0},
           {0x1.1f7c3cp+14f, 0x1.7cb5dp+15f, 0},
           {0x1.1dabc4p+14f, 0x1.7c6eb2p+15f, 0},
           {0x1.1f9f54p+14f, 0x1.7c83a4p+15f, 0},
           {0x1.1e33cp+14f, 0x1.7c9784p+15f, 0}}},
         {{0x1.1e71bb93f195p+14, 0x1.7cc6240cb87bep+15},
          {18341, 48712.5},
          {18341, 48713.7},
          {18338, 48713.126},
          {18344, 48713.126},
          {18360, 48730}}},
        // Eighteen million units out, where floats lie two apart, a bow-tie whose edges cross a
        // float step from a corner of a triangle that one of them crosses too.
        {{{{-0x1.d584a4p+9f, 0x1.14b60cp+24f, 0},
           {-0x1.127c62p+9f, 0x1.14b74p+24f, 0},
           {-0x1.4d1ddep+1f, 0x1.14b5c2p+24f, 0}},
          {{0x1.d5f10ap+9f, 0x1.14b00ap+24f, 0},
           {-0x1.02a6e4p+9f, 0x1.14b8e2p+24f, 0},
           {-0x1.5e8ec6p+8f, 0x1.14b456p+24f, 0},
           {0x1.229a38p+11f, 0x1.14bf4ap+24f, 0}}},
         {{0x1.996e5bc59c17ep+9, 0x1.14b59dff92955p+24},
          {0x1.996e5bc59c17ep+9, 0x1.14b4f4425aee6p+24},
          {0x1.e0626ca437eb8p+9, 0x1.14b647bcca3c5p+24},
          {0x1.8aef9c125f744p+9, 0x1.14b58e2ba15c9p+24}}},
        // Three triangles a few thousand units across, 370000 units out, where floats lie a
        // thirty-second apart, two of whose edges cross a float step from a corner of the third.
        {{{{0, 0x1.69f046p+18f, 0},
           {-0x1.4eb88p+9f, 0x1.6a9af2p+18f, 0},
           {-0x1.fc2e3cp+8f, 0x1.6a4774p+18f, 0}},
          {{0x1.413e94p+11f, 0x1.6ca8e8p+18f, 0},
           {-0x1.59f464p+11f, 0x1.67021p+18f, 0},
           {0x1.4a2ebep+11f, 0x1.672182p+18f, 0}},
          {{-0x1.141632p+9f, 0x1.6b15b8p+18f, 0},
           {0x1.444a78p+10f, 0x1.673eeap+18f, 0},
           {0x1.6052c2p+9f, 0x1.6859a8p+18f, 0}}},
         {{0x1.852fe62487b3cp+10, 0x1.69d001577319p+18},
          {0x1.679acf5fbfeacp+10, 0x1.69b8f46e22c19p+18},
          {0x1.852fe62487b3cp+10, 0x1.695231577319p+18}}},
        // Three small triangles 4700 units out, where floats lie a four-thousandth apart.
        {{{{0x1.4d38ecp+6f, -0x1.257d76p+12f, 0},
           {0x1.4ea64ap+6f, -0x1.257cc4p+12f, 0},
           {0x1.4f86bep+6f, -0x1.257dap+12f, 0}},
          {{0x1.4ac1d6p+6f, -0x1.259398p+12f, 0},
           {0x1.509dbap+6f, -0x1.25789ap+12f, 0},
           {0x1.4d65ecp+6f, -0x1.2577fp+12f, 0}},
          {{0x1.5412d6p+6f, -0x1.25855ep+12f, 0},
           {0x1.52d762p+6f, -0x1.2592ap+12f, 0},
           {0x1.4ee24ep+6f, -0x1.25798ep+12f, 0}}},
         {{0x1.4d5836708d0b8p+6, -0x1.258243555921fp+12},
          {0x1.4dbfe886cfd3dp+6, -0x1.25810f81deb2ap+12},
          {0x1.529c4191f138p+6, -0x1.25884676bd4e7p+12},
          {0x1.52348f7bae6fbp+6, -0x1.2585decfc86fdp+12}}},
        // Three triangles 860000 units out, where floats lie a sixteenth apart, inside one 40
        // million across: all five crossings near a corner of one lie within a hundredth of its
        // level, and two of them reach the same crossing along the level beside the corner.
        {{{{-0x1.dbbc82p+14f, 0x1.a441bcp+19f, 0},
           {-0x1.dc0c42p+14f, 0x1.a4442p+19f, 0},
           {-0x1.dc3136p+14f, 0x1.a44356p+19f, 0}},
          {{-0x1.df05fcp+14f, 0x1.a44132p+19f, 0},
           {-0x1.d98fb6p+14f, 0x1.a44218p+19f, 0},
           {-0x1.da7efep+14f, 0x1.a443f2p+19f, 0}},
          {{-0x1.da196ep+14f, 0x1.a42a24p+19f, 0},
           {-0x1.dd07e6p+14f, 0x1.a45464p+19f, 0},
           {-0x1.db8b1ap+14f, 0x1.a43dfap+19f, 0}},
          {{0x1.312dp+24f, 0x1.312dp+24f, 0},
           {0x1.312dp+24f, -0x1.312dp+24f, 0},
           {-0x1.312dp+24f, -0x1.312dp+24f, 0}}},
         {{0x1.01ef4p+23, -0x1.fd858p+22}, {0x1.0368f7a6f4deap+23, -0x1.0dfe34de9bd38p+23}}},
        // Three triangles thousands of units across, 1.8 million units out.
        {{{{-0x1.9bf8ap+11f, 0x1.bda1fcp+20f, 0},
           {-0x1.c549dap+11f, 0x1.bd3222p+20f, 0},
           {-0x1.c52f6p+10f, 0x1.bf047p+20f, 0}},
          {{-0x1.0e7462p+14f, 0x1.c3b85cp+20f, 0},
           {0x1.204664p+13f, 0x1.bbaaeap+20f, 0},
           {-0x1.5d8e9p+10f, 0x1.bc24f4p+20f, 0}},
          {{-0x1.0c006ap+14f, 0x1.bd9b7ep+20f, 0},
           {0x1.2a9236p+14f, 0x1.c0f0b6p+20f, 0},
           {-0x1.e47b5p+13f, 0x1.bd483cp+20f, 0}}},
         {{-0x1.5eb96b437a268p+12, 0x1.bf5033ba11464p+20},
          {-0x1.79b1600aa64c3p+12, 0x1.bf731391a9fbep+20},
          {-0x1.2e80fdfb69455p+12, 0x1.bf381c31a5cb7p+20}}},
    };
    // Each crossing cuts a few triangles; crossing the lines over and over cuts hundreds.
    constexpr std::size_t most_triangles = 40;
    for (const auto& [contours, samples] : cases) {
        EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
        EXPECT_LT(triangles_of(set_of(contours)).size(), most_triangles);
    }
}

TEST(ContourSet, ACrossingRoundedOntoTheLevelWhereBothEdgesBeginLiesBetweenThem) {
    // Crossings that lie between two levels a float step apart round onto the lower one, where
    // the edges that leave them begin at places spread along it. Taken on a line beyond where a
    // neighbour begins there, a crossing put the edge that went on from it out of order, and
    // the edges were crossed back and forth along the level.
    const Covered_Case cases[] = {
        // 2.7 million units out, where floats lie a quarter apart, two corners a float step above
        // one another: four edges rise to the left from the lower one, one of them nearly level,
        // and two from the lower left meet at the upper one. Their eight crossings lie between
        // the two levels; the edges from the lower corner were crossed at it until the sweep gave
        // crossings up. Samples outside every shape, where a piece that crossed itself covered
        // it, and inside each one.
        {{{{0x1.95b1d4p+6f, -0x1.4ed5c2p+21f, 0},
           {0x1.b9dfc6p+4f, -0x1.4ed372p+21f, 0},
           {-0x1.e0f584p+6f, -0x1.4ecbe4p+21f, 0}},
          {{-0x1.40731ap+6f, -0x1.4eccp+21f, 0},
           {0x1.5e437p+5f, -0x1.4ed3a8p+21f, 0},
           {0x1.95b1d4p+6f, -0x1.4ed5c2p+21f, 0},
           {0x1.732744p+5f, -0x1.4ed5cp+21f, 0}},
          {{0x1.95b1d4p+6f, -0x1.4ed5cp+21f, 0},
           {-0x1.85f16cp+7f, -0x1.4ed78ep+21f, 0},
           {-0x1.43d8dep+7f, -0x1.4ee23ep+21f, 0}}},
         {{-0x1.7f0e68b995bbbp+6, -0x1.4ecc1ce45c57ap+21},
          {-0x1.62p+6, -0x1.4ecd6p+21},
          {-0x1.ep+5, -0x1.4ecd6p+21},
          {0x1.68p+6, -0x1.4ed58p+21},
          {-0x1p+7, -0x1.4ed9p+21}}},
        // Five thin triangles 0.005 out, two of them near copies of each other whose bases rise a
        // float step over their length, crossed by the other three. Samples outside them all,
        // where a triangle covered it, and inside each of the three.
        {{{{-0x1.47ae14p-14f, 0x1.541f16p-8f, 0},
           {0x1.47ae14p-14f, 0x1.541f14p-8f, 0},
           {-0x1.75b368p-16f, 0x1.541f1ep-8f, 0}},
          {{-0x1.47ae1ap-14f, 0x1.541f16p-8f, 0},
           {0x1.47ae1cp-14f, 0x1.541f14p-8f, 0},
           {-0x1.75b36ep-16f, 0x1.541f1ep-8f, 0}},
          {{0x1.098b0ap-14f, 0x1.564b7p-8f, 0},
           {0x1.0982eep-14f, 0x1.564b68p-8f, 0},
           {0x1.465de6p-14f, 0x1.51f2bep-8f, 0}},
          {{0x1.74346p-14f, 0x1.550588p-8f, 0},
           {0x1.743354p-14f, 0x1.55058cp-8f, 0},
           {0x1.a8ba18p-15f, 0x1.5338ap-8f, 0}},
          {{0x1.4a1574p-14f, 0x1.542268p-8f, 0},
           {0x1.4a1572p-14f, 0x1.54226ap-8f, 0},
           {0x1.d0fef6p-15f, 0x1.541bc2p-8f, 0}}},
         {{0x1.26a136p-14, 0x1.5422b4aaaaaabp-8},
          {0x1.1dce9f5555555p-14, 0x1.54d8875555555p-8},
          {0x1.3eec4p-14, 0x1.546be6aaaaaabp-8},
          {0x1.298e205555555p-14, 0x1.5420315555555p-8}}},
        // Five thin triangles 2100 units out, the walls of rooms and of copies turned by a hair.
        // An edge that runs a float step along a level from where it begins, beside one that
        // rises from there, leaves no span between them on that level: a crossing held at the
        // rising edge's lower end lay on neither edge, and the two were crossed there again and
        // again. Samples where the winding is odd, and inside two triangles where it is even.
        {{{{0x1.fa9cf8p+0f, -0x1.0c8dap+11f, 0},
           {-0x1.58c1dep-6f, -0x1.0cedap+11f, 0},
           {-0x1.58c1dep-6f, -0x1.0c8dap+11f, 0}},
          {{0x1.f539f2p-1f, -0x1.0c8dap+11f, 0},
           {0x1.7d4e7cp+1f, -0x1.0c6dap+11f, 0},
           {0x1.7d4e7cp+1f, -0x1.0ccdap+11f, 0}},
          {{0x1.fada66p+0f, -0x1.0c8dap+11f, 0},
           {-0x1.a57d1ap-6f, -0x1.0ced82p+11f, 0},
           {-0x1.495788p-6f, -0x1.0c8d82p+11f, 0}},
          {{0x1.f5b508p-1f, -0x1.0c8d9p+11f, 0},
           {0x1.fd6d16p+1f, -0x1.0c8dbep+11f, 0},
           {0x1.f3c996p-1f, -0x1.0ccd9p+11f, 0}},
          {{-0x1.495788p-6f, -0x1.0c8d82p+11f, 0},
           {0x1.7daa94p+1f, -0x1.0c6dbp+11f, 0},
           {0x1.7d6d24p+1f, -0x1.0c8dbp+11f, 0}}},
         {{0x1.e8b8bd961ef85p-1, -0x1.0c888181771f2p+11},
          {0x1.4a8f460aaaaabp-1, -0x1.0cadap+11},
          {0x1.fb035b4aaaaabp+0, -0x1.0c82f6p+11}}},
        // One contour four million units out, where floats lie a quarter apart, with two nearly
        // level edges from corners along one level that rise a float step or two over hundreds of
        // thousands of units: they cross a third of a float step above the level, far ahead of
        // where the right one begins, and the crossing rounded onto the level lies on it there.
        // Samples where a triangle covered it twice, and where the winding is odd.
        {{{{0x1.5ff4dcp+14f, 0x1.f99514p+21f, 0},
           {0x1.51dbfp+19f, 0x1.f99516p+21f, 0},
           {0x1.1c27d6p+17f, 0x1.ee0eb4p+21f, 0},
           {0x1.32fa72p+19f, 0x1.0a9a8p+22f, 0},
           {0x1.731158p+15f, 0x1.e76b98p+21f, 0},
           {0x1.ed019p+17f, 0x1.f99514p+21f, 0},
           {0x1.ffc01ap+18f, 0x1.f99518p+21f, 0},
           {0x1.5ff4dcp+14f, 0x1.60fe94p+21f, 0}}},
         {{0x1.1b4c6099d47b5p+18, 0x1.fbfcd340e1f48p+21}, {0x1p+18, 0x1.fp+21}}},
    };
    for (const auto& [contours, samples] : cases) {
        EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
    }
}

TEST(ContourSet, ACrossingMovedUpOntoALevelComesBeforeOneRoundedDownThereAlongItsEdgesWay) {
    // Nearly level edges a float step or two off one level cross others between levels. A
    // crossing of lines that meet below the level is moved up onto it, and one of its edges goes
    // on from it along the level to a corner there, past a queued crossing of lines that meet
    // above the level, rounded down onto it. Taken first, that crossing put its edges out of
    // order with the edge along the level, and the triangles covered an area twice.
    const Covered_Case cases[] = {
        // Four triangles a few hundredths across: an edge along the level from the top of one to
        // a corner of another passes where a steep edge crosses a nearly level one just above it.
        {{{{-0x1.81c616p-7f, -0x1.97be1ep-6f, 0},
           {0x1.7421cep-7f, -0x1.97be22p-6f, 0},
           {0x1.f27a3ep-8f, -0x1.a5f028p-5f, 0}},
          {{-0x1.74a044p-7f, -0x1.97be2p-6f, 0},
           {0x1.5f2218p-6f, -0x1.97be22p-6f, 0},
           {0x1.66b792p-6f, -0x1.4d6d8ep-4f, 0}},
          {{-0x1.cd9b3ap-6f, -0x1.2fdb22p-8f, 0},
           {-0x1.b06aaep-6f, -0x1.97be22p-6f, 0},
           {-0x1.954454p-9f, -0x1.97be2p-6f, 0}},
          {{-0x1.764d06p-7f, 0x1.5b9624p-7f, 0},
           {0x1.b784c8p-7f, -0x1.a08324p-9f, 0},
           {-0x1.006686p-5f, -0x1.c27e1ap-5f, 0}}},
         {{0x1.6029824a6518p-12, -0x1.4b227119e8144p-6}}},
        // Five triangles a few tenths across, two of them meeting at tops a float step apart
        // above one another, which a nearly level edge of a third passes on its way to a corner.
        {{{{0x1.8e0d56p-2f, -0x1.be451cp-3f, 0},
           {0x1.047826p-2f, 0x1.356ddp-3f, 0},
           {0x1.8675d6p-11f, 0x1.356dccp-3f, 0}},
          {{0x1.496a26p-2f, 0x1.142888p-2f, 0},
           {0x1.8a3552p-2f, 0x1.356dccp-3f, 0},
           {0x1.33645cp-3f, 0x1.356dcep-3f, 0}},
          {{0x1.33645cp-3f, 0x1.356dcap-3f, 0},
           {0x1.41199p-3f, 0x1.356dccp-3f, 0},
           {0x1.06ba9p-3f, 0x1.bc62b8p-3f, 0}},
          {{0x1.ead57cp-3f, -0x1.26fce4p-3f, 0},
           {0x1.115756p-2f, 0x1.9d23eap-2f, 0},
           {0x1.2f4d22p-2f, 0x1.9d23eap-2f, 0}},
          {{0x1.047824p-2f, 0x1.356dd6p-3f, 0},
           {0x1.1c1ae2p-2f, -0x1.92ddcap-6f, 0},
           {0x1.9ba8fcp-3f, -0x1.579284p-2f, 0}}},
         {{0x1.3dd9876474539p-3, 0x1.382ba2b9ce076p-3}}},
        // One contour walking back and forth along a nearly level line: crossings moved up onto
        // the level at a top keep their place before one rounded down there that their edges do
        // not pass, else the others at the level were taken in another order and an area was lost.
        {{{{-0x1.89426ap+14f, -0x1.6ebd8ep+13f, 0},
           {-0x1.7ee80cp+14f, -0x1.971186p+14f, 0},
           {-0x1.e93d2p+14f, -0x1.6ebd8cp+13f, 0},
           {-0x1.5cd95ap+11f, -0x1.6ebd8ep+13f, 0},
           {0x1.0b0d2p+12f, -0x1.6ebd94p+13f, 0},
           {-0x1.67f42ep+14f, -0x1.6ebd8ep+13f, 0},
           {-0x1.349e98p+14f, -0x1.6ebd8cp+13f, 0},
           {-0x1.4a1c36p+14f, 0x1.5b3568p+10f, 0},
           {-0x1.d4a3eep+14f, -0x1.6ebd9p+13f, 0},
           {-0x1.e84b44p+15f, -0x1.6ebd8cp+13f, 0},
           {0x1.e2a20ap+11f, -0x1.6ebd8ep+13f, 0},
           {-0x1.f8d764p+15f, -0x1.6ebd9p+13f, 0},
           {-0x1.b5601p+12f, -0x1.6ebd8cp+13f, 0},
           {-0x1.0870f2p+15f, -0x1.09e81p+15f, 0}}},
         {{-0x1.cecc4c2351662p+14, -0x1.2f67692b2de02p+13}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, ACrossingMovedUpOntoALevelComesBeforeOneQueuedAtItsEdgesCorner) {
    // A square given twice, once each way, and four triangles about 7e4 out. Two of them share an
    // edge, each its own way, that runs nearly level from inside the square to a corner a unit
    // and a half past its right side; the nearly level top edges of the other two lie along the
    // same line. The four lines cross the square's right sides a fortieth of a float step below
    // the corner's level, each crossing moved up onto it, and one of those crossings was queued
    // after a crossing moved down onto the corner itself: taken first, that one took the square's
    // sides in, bent them to the corner, and a triangle beside the square covered an area that
    // no contour does.
    const Polygons contours{
        {{0x1.5b04e4p+15f, 0x1.ceb13p+15f, 0},
         {0x1.ceb13p+14f, 0x1.ceb13p+15f, 0},
         {0x1.ceb13p+14f, 0x1.212ebep+16f, 0},
         {0x1.5b04e4p+15f, 0x1.212ebep+16f, 0}},
        {{0x1.5b04e4p+15f, 0x1.212ebep+16f, 0},
         {0x1.ceb13p+14f, 0x1.212ebep+16f, 0},
         {0x1.ceb13p+14f, 0x1.ceb13p+15f, 0},
         {0x1.5b04e4p+15f, 0x1.ceb13p+15f, 0}},
        {{0x1.b84c06p+0f, 0x1.2127dcp+16f, 0},
         {0x1.ceb4ap+15f, 0x1.212ebep+16f, 0},
         {0x1.4a2beep+2f, 0x1.5af722p+15f, 0}},
        {{0x1.5b0854p+15f, 0x1.212d06p+16f, 0},
         {0x1.ceb81p+14f, 0x1.212b4ep+16f, 0},
         {0x1.5b0bc4p+15f, 0x1.ceadcp+15f, 0}},
        {{0x1.ceb4ap+15f, 0x1.212ebep+16f, 0},
         {0x1.cebef2p+13f, 0x1.212996p+16f, 0},
         {0x1.ceda74p+13f, 0x1.5afa92p+15f, 0}},
        {{0x1.cebef2p+14f, 0x1.ceaa4ep+15f, 0},
         {0x1.ceb81p+14f, 0x1.212b4ep+16f, 0},
         {0x1.5b0854p+15f, 0x1.212d06p+16f, 0}},
    };
    EXPECT_TRUE(covers_as_its_rules_at(contours, {{0x1.5b06095555555p+15, 0x1.212d98aaaaaabp+16}}));

    // Shapes near zero whose tops lie on one level a hair apart: a crossing moved up onto the top
    // of one edge is where that edge ends, and keeps its place after one queued at the other
    // edge's top. Put before it, it left a piece that crossed itself.
    const Polygons tops_near_zero[] = {{
        {{-0x1.4e505cp-63f, -0x1.99999ap-5f, 0},
         {0x1.422864p-51f, 0x1.99999ap-4f, 0},
         {-0x1.333334p-4f, -0x1.99999ap-4f, 0}},
        {{0, -0x1.99999ap-5f, 0},
         {0x1.99999ap-6f, 0x1.99999ap-4f, 0},
         {0x1.99999ap-5f, -0x1.9ede3ep-67f, 0},
         {0x1.44394cp-62f, 0x1.99999ap-4f, 0}},
        {{0x1.99999ap-6f, 0x1.6da9e2p-67f, 0},
         {0x1.105ed6p-58f, 0x1.99999ap-4f, 0},
         {-0x1.866faap-53f, 0x1.99999ap-6f, 0}},
    }};
    expect_simple_pieces(tops_near_zero);
}

TEST(ContourSet, EdgesFromOnePlaceOneAlongItsLevelCrossNowhereBehindIt) {
    // Four thin shapes about 2.6e5 out whose nearly level edges lie a float step or two apart.
    // Crossings rounded onto one level put two edges at one place there, one rising a step to a
    // corner, the other running along the level to a corner on it; their lines meet far below,
    // and the crossing of the two was put on the level behind that place, at a corner of another
    // shape. The edges ran back along the level to it, a region's chain took that corner in
    // beyond its other boundary, and two triangles from a top covered one area twice.
    const Polygons contours{
        {{-0x1.f9a0eap+17f, -0x1.72e6d4p+16f, 0},
         {-0x1.f9a89p+17f, -0x1.72eaa2p+16f, 0},
         {-0x1.f9a89p+17f, -0x1.72e6dp+16f, 0}},
        {{-0x1.f9a4bcp+17f, -0x1.72e6d2p+16f, 0},
         {-0x1.f9a6a6p+17f, -0x1.72e6dp+16f, 0},
         {-0x1.f9a2d2p+17f, -0x1.72e6d4p+16f, 0}},
        {{-0x1.f9a88ep+17f, -0x1.72df2ap+16f, 0},
         {-0x1.f9a6a6p+17f, -0x1.72eaa4p+16f, 0},
         {-0x1.f9a6a6p+17f, -0x1.72e6dp+16f, 0},
         {-0x1.f9a4bcp+17f, -0x1.72e6d2p+16f, 0},
         {-0x1.f9a89p+17f, -0x1.72e6dp+16f, 0}},
        {{-0x1.f9a6a6p+17f, -0x1.72ee76p+16f, 0},
         {-0x1.f9a6a6p+17f, -0x1.72e6dp+16f, 0},
         {-0x1.f9aa78p+17f, -0x1.72e6cep+16f, 0}},
    };
    EXPECT_TRUE(
        covers_as_its_rules_at(contours, {{-0x1.f9a6f12f955e2p+17, -0x1.72e5dcfbb82b6p+16}}));
}

TEST(ContourSet, ACrossingMovedOntoTheOneLevelItsEdgesShareLiesAtTheirEndNearestTheMeeting) {
    // Nearly level edges a float step or two off one level cross others between levels, and
    // rounding moves a crossing onto the one level its two edges share, where one of them ends at
    // a corner and the other begins. Put at that corner, far along the level from where the lines
    // meet, the crossing lay beyond where the other edge begins, and the edge that went on from it
    // ran along the level across edges that begin between: the area beside them was lost or
    // covered twice.
    const Covered_Case cases[] = {
        // Four triangles a thousandth across, whose edges along one level cross at places within
        // two float steps of it; a crossing moved onto the top of one lay half a thousandth
        // from where the lines meet, beyond where the other edge begins.
        {{{{0x1.5e0ddep-10f, 0x1.a3cb62p-11f, 0},
           {0x1.590908p-8f, 0x1.a3cb5ep-11f, 0},
           {0x1.1f974p-8f, -0x1.62dbd2p-10f, 0}},
          {{0x1.6089c2p-8f, -0x1.7cf86ep-8f, 0},
           {0x1.04b09ap-8f, 0x1.a3cb6p-11f, 0},
           {-0x1.85c448p-9f, 0x1.a3cb64p-11f, 0}},
          {{0x1.590908p-8f, 0x1.a3cb5ep-11f, 0},
           {0x1.e193dp-10f, 0x1.a3cb6p-11f, 0},
           {0x1.12756cp-8f, 0x1.1b5124p-9f, 0}},
          {{-0x1.85c448p-9f, 0x1.a3cb5ep-11f, 0},
           {0x1.9fa3fcp-8f, 0x1.a3cb64p-11f, 0},
           {0x1.9cfb86p-9f, 0x1.56cc88p-8f, 0}}},
         {{0x1.0109eb49487e5p-9, 0x1.140eb27604508p-10}}},
        // One contour walking back and forth along a line a float step or two off level, four
        // million units out.
        {{{{0x1.faefc2p+21f, 0x1.aac172p+16f, 0},
           {0x1.ced30cp+21f, 0x1.aac172p+16f, 0},
           {0x1.fb04aep+21f, 0x1.aac16cp+16f, 0},
           {0x1.f4a2ccp+21f, 0x1.aac172p+16f, 0},
           {0x1.db70bep+21f, 0x1.aac16ep+16f, 0},
           {0x1.e5e55cp+21f, 0x1.aac17p+16f, 0},
           {0x1.f26182p+21f, 0x1.cb9ccep+17f, 0},
           {0x1.e239aap+21f, 0x1.aac16cp+16f, 0},
           {0x1.facb84p+21f, -0x1.bb3998p+15f, 0},
           {0x1.e20906p+21f, 0x1.aac17p+16f, 0}}},
         {{0x1.e546e6d16f08dp+21, 0x1.cef496223ef5ep+16}}},
        // Where the steeper line's point at the level is no corner, the crossing stays there:
        // taken at an edge's end a hundredth nearer the meeting, it lay where that edge begins,
        // was lost, and two triangles covered one area.
        {{{{0x1.07ad2ep+18f, 0x1.ebcd54p+21f, 0},
           {0x1.b18de4p+18f, 0x1.ebcd5ap+21f, 0},
           {0x1.0f9c8ap+18f, 0x1.ebcd56p+21f, 0},
           {0x1.a364d8p+18f, 0x1.ebcd56p+21f, 0},
           {0x1.301d5ap+18f, 0x1.012846p+22f, 0},
           {0x1.0fc738p+19f, 0x1.0001b4p+22f, 0},
           {0x1.957dd8p+18f, 0x1.ebcd58p+21f, 0},
           {0x1.957dd8p+18f, 0x1.146b2cp+22f, 0}}},
         {{0x1.9ae91c5d731d6p+18, 0x1.ecfcaee22455p+21}}},
        // Nor is it taken at an edge's end where both edges begin at the level: put at the lower
        // end of one along the level up to the corner, a third of a float step from where the
        // lines meet, it left that edge no length, and the two edges were crossed at their lower
        // ends again and again until the sweep gave crossings up.
        {{{{0x1.3603bap+20f, 0x1.4359fep+12f, 0},
           {0x1.3ad2d8p+20f, 0x1.435a04p+12f, 0},
           {0x1.393024p+20f, 0x1.435a02p+12f, 0},
           {0x1.38483cp+20f, 0x1.435ap+12f, 0},
           {0x1.37ce64p+20f, -0x1.c4964p+9f, 0},
           {0x1.39d6e2p+20f, 0x1.435ap+12f, 0},
           {0x1.374f2cp+20f, 0x1.435a04p+12f, 0},
           {0x1.3b641ap+20f, 0x1.fb0cd8p+13f, 0},
           {0x1.38b4f2p+20f, -0x1.a33f1cp+12f, 0},
           {0x1.38ab7ep+20f, 0x1.435a02p+12f, 0},
           {0x1.36fc06p+20f, 0x1.435a02p+12f, 0}}},
         {{0x1.3af598df9ff35p+20, 0x1.f6f49849bfcfp+12}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, ACrossingMovedOntoTheOneLevelItsEdgesShareLeavesNoPointOfTheirRegionsOut) {
    // Where a crossing moved onto the one level its two edges share is taken at the end of theirs
    // there nearest where the lines meet, in place of the corner where one of them ends, the way
    // to that end from an edge's lower end may pass a point of the region the edge bounds on the
    // wrong side: the piece holding the point crossed itself a fraction of a float step deep.
    const Polygons cases[] = {
        // Slivers from one corner far out, a float step wide at it: the way to the end of an edge
        // along the corner's level passed a corner of the region below.
        {{{-0x1.c3d40ep+13f, 0x1.63bf0cp+19f, 0},
          {-0x1.c3d40cp+13f, 0x1.63bf0cp+19f, 0},
          {-0x1.c3d6d2p+13f, 0x1.63bf04p+19f, 0},
          {-0x1.c3d40ep+13f, 0x1.63bf0cp+19f, 0},
          {-0x1.c3dc6p+13f, 0x1.63bef2p+19f, 0},
          {-0x1.c3dffp+13f, 0x1.63bee8p+19f, 0},
          {-0x1.c3e2b6p+13f, 0x1.63bedep+19f, 0}}},
        // A triangle and two near copies a float step off: the end lay a float step beyond the
        // top of a copy, where the region beside it ends.
        {{{-0x1.86d538p+7f, -0x1.97b712p+14f, 0},
          {-0x1.7a2196p+7f, -0x1.97a81p+14f, 0},
          {-0x1.1d2d78p+7f, -0x1.97a256p+14f, 0}},
         {{-0x1.82687ap+7f, -0x1.97de56p+14f, 0},
          {-0x1.7a219cp+7f, -0x1.97a81p+14f, 0},
          {-0x1.86d53ep+7f, -0x1.97b712p+14f, 0}},
         {{-0x1.826872p+7f, -0x1.97de58p+14f, 0},
          {-0x1.7a2194p+7f, -0x1.97a81p+14f, 0},
          {-0x1.86d536p+7f, -0x1.97b714p+14f, 0}}},
        // The same near zero: triangles with corners a hair either side of zero at one level.
        {{{0x1.9fbc12p-46f, 0x1.ep+5f, 0}, {0x1.ep+5f, -0x1.4p+5f, 0}, {0x1.ep+5f, 0, 0}},
         {{-0x1.d0b454p-61f, 0x1.ep+5f, 0},
          {-0x1.a969fep-47f, 0x1.ep+5f, 0},
          {0x1.4p+5f, -0x1.0fe6a2p-46f, 0}}},
        {{{-0x1.4p+5f, 0x1.78a236p-50f, 0}, {-0x1.795c6ap-58f, -0x1.4p+6f, 0}, {0, 0x1.4p+5f, 0}},
         {{-0x1.4p+5f, 0x1.4p+5f, 0},
          {-0x1.515adep-47f, 0x1.4p+5f, 0},
          {0x1.4p+5f, 0x1.562172p-45f, 0}},
         {{0, 0x1.4p+5f, 0}, {-0x1.26e812p-60f, -0x1.4p+6f, 0}, {-0x1.4p+5f, -0x1.4p+5f, 0}}},
        // Two slivers from one corner far out, where the end is the lower end of the edge along
        // the level that ends at the corner: taken at the corner, the crossing left the way to it
        // past a corner of the region. Right as it was, it guards against keeping the corner
        // wherever an edge runs along the level.
        {{{0x1.3c7b1ep+8f, -0x1.1141e2p+19f, 0},
          {0x1.3c7c6cp+8f, -0x1.1141e2p+19f, 0},
          {0x1.3cd5d4p+8f, -0x1.1141e8p+19f, 0}},
         {{0x1.3c7b1ep+8f, -0x1.1141e2p+19f, 0},
          {0x1.3d4d08p+8f, -0x1.1141ecp+19f, 0},
          {0x1.3db558p+8f, -0x1.1141f2p+19f, 0}}},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        for (const Polygon& piece : pieces_of(set_of(cases[k]))) {
            EXPECT_FALSE(crosses_itself_between_corners(piece, cases[k])) << "case " << k;
        }
    }
}

TEST(ContourSet, EdgesCutAlongANearlyLevelLineCrossAgainWhereTheCutsPutThemOutOfOrder) {
    // Triangles whose bases lie along one nearly level line, a float step or a few apart: the
    // cuts along the level where their crossings round put two edges that crossed once out of
    // order again, and they cross a second time there.
    const Covered_Case cases[] = {
        {{{{0x1.3f3754p+1f, -0x1.62c0e6p+4f, 0},
           {0x1.4ff9cap+4f, -0x1.62c0ecp+4f, 0},
           {-0x1.1a3aa8p+2f, 0x1.1deca8p+3f, 0}},
          {{0x1.3f3754p+1f, -0x1.62c0e6p+4f, 0},
           {0x1.1acfa2p+4f, -0x1.62c0eap+4f, 0},
           {-0x1.91137cp+4f, -0x1.988358p+3f, 0}},
          {{0x1.4ff9cap+4f, -0x1.62c0e4p+4f, 0},
           {-0x1.a8cf46p+4f, -0x1.62c0ecp+4f, 0},
           {-0x1.09e0aap+4f, -0x1.6c2d52p+5f, 0}},
          {{0x1.3f3754p+1f, -0x1.62c0e4p+4f, 0},
           {-0x1.d91824p+3f, -0x1.62c0ecp+4f, 0},
           {0x1.004c74p+4f, -0x1.df3f86p+5f, 0}}},
         {{0x1.12e5186445d26p+4, -0x1.5949b4d36c3e2p+4}}},
        {{{{0x1.0caffp+3f, 0x1.fced7cp+5f, 0},
           {0x1.a827acp+4f, 0x1.295bc4p+5f, 0},
           {0x1.e1d804p+5f, 0x1.295bc8p+5f, 0}},
          {{0x1.a827acp+4f, 0x1.295bc4p+5f, 0},
           {0x1.6d66e8p+5f, 0x1.295bc8p+5f, 0},
           {0x1.36c58p+4f, 0x1.e5b392p+4f, 0}},
          {{0x1.ae238ep+3f, 0x1.3bep+6f, 0},
           {0x1.4bbb9ap+1f, 0x1.295bc6p+5f, 0},
           {0x1.b6de68p+4f, 0x1.295bc4p+5f, 0}},
          {{0x1.0cb264p+4f, 0x1.2aee02p+4f, 0},
           {0x1.adf48ap+5f, 0x1.295bcp+5f, 0},
           {0x1.555644p+3f, 0x1.295bc8p+5f, 0}}},
         {{0x1.cc83ea8fd5b38p+3, 0x1.6db78dc3045d6p+5}}},
        {{{{0x1.05f91p+4f, 0x1.55a1b8p+3f, 0},
           {0x1.f5a468p+3f, 0x1.fc7866p-2f, 0},
           {0x1.200044p+2f, 0x1.fc7864p-2f, 0}},
          {{0x1.aa5244p+3f, 0x1.fc7866p-2f, 0},
           {0x1.7aa1bcp-5f, 0x1.fc786p-2f, 0},
           {0x1.0ed3b4p+1f, 0x1.ef4b38p+1f, 0}},
          {{0x1.960bf8p+3f, 0x1.fc785ep-2f, 0},
           {0x1.18059cp+4f, 0x1.0de918p+4f, 0},
           {0x1.5345a6p+3f, 0x1.6f409ap+2f, 0}},
          {{0x1.eae3e2p+3f, 0x1.47f39p+3f, 0},
           {0x1.7ba352p+3f, 0x1.fc7864p-2f, 0},
           {0x1.10a516p+4f, 0x1.fc7866p-2f, 0}}},
         {{0x1.a96b2391bc408p+3, 0x1.3863824146a4fp-1}}},
        // Four triangles 3000 units out whose bases, on one nearly level line, meet at crossings
        // along the level: the line rises two float steps over its length, and tells nothing of
        // the order of the edges that go on along it.
        {{{{0x1.8ada5ep+11f, -0x1.7e371ep+8f, 0},
           {0x1.d85fcap+11f, -0x1.7e3716p+8f, 0},
           {0x1.9af054p+11f, 0x1.4d2eccp+8f, 0}},
          {{0x1.37e672p+11f, -0x1.3168d6p+1f, 0},
           {0x1.06b69p+11f, -0x1.7e3716p+8f, 0},
           {0x1.c49c8p+11f, -0x1.7e371cp+8f, 0}},
          {{0x1.58843ap+11f, 0x1.742cc6p+7f, 0},
           {0x1.8caab4p+11f, -0x1.7e371ap+8f, 0},
           {0x1.d85fcap+11f, -0x1.7e3716p+8f, 0}},
          {{0x1.bce934p+11f, -0x1.537bd6p+10f, 0},
           {0x1.471d6p+11f, -0x1.7e371ap+8f, 0},
           {0x1.d93732p+11f, -0x1.7e3718p+8f, 0}}},
         {{0x1.9f446126ffc98p+11, -0x1.572ad87224fc8p+8}}},
        // One contour that comes back to a nearly level line again and again, near zero.
        {{{{0x1.2e4406p-10f, -0x1.296112p-9f, 0}, {0x1.86a4d4p-10f, -0x1.296112p-9f, 0},
           {0x1.86a4d4p-10f, 0x1.e4d016p-13f, 0}, {0x1.31a30cp-11f, 0x1.e4d01ap-13f, 0},
           {0x1.4f8bb4p-10f, 0x1.e4d01cp-13f, 0}, {0x1.17dfc2p-9f, 0x1.e4d01ep-13f, 0},
           {0x1.4476c2p-9f, 0x1.d390d2p-12f, 0},  {0x1.d238c6p-10f, 0x1.e4d01ap-13f, 0},
           {0x1.254544p-10f, 0x1.e4d01cp-13f, 0}, {0x1.8f50dap-10f, 0x1.a32f6ap-11f, 0},
           {0x1.504206p-12f, 0x1.e4d01ap-13f, 0}, {0x1.589a88p-10f, 0x1.e4d01cp-13f, 0},
           {0x1.32520ep-13f, 0x1.e4d01cp-13f, 0}, {0x1.2d2b6ep-9f, 0x1.0f5de4p-10f, 0},
           {0x1.19773ap-9f, 0x1.b3964p-12f, 0},   {0x1.d93866p-10f, -0x1.11f192p-11f, 0},
           {0x1.6c4d32p-10f, 0x1.e4d018p-13f, 0}, {0x1.450dc8p-10f, 0x1.e4d01ep-13f, 0},
           {0x1.11e85ap-10f, 0x1.e4d01ap-13f, 0}, {0x1.6f285ep-10f, 0x1.6456d2p-10f, 0},
           {0x1.673628p-11f, 0x1.e4d01ap-13f, 0}, {0x1.3ff81cp-9f, 0x1.0ee7fap-14f, 0},
           {0x1.0d040cp-10f, 0x1.e4d01ap-13f, 0}, {0x1.b0aae8p-11f, 0x1.402e8ap-12f, 0},
           {0x1.7a588ap-10f, 0x1.e4d016p-13f, 0}, {0x1.373d9p-10f, 0x1.e4d01ap-13f, 0},
           {0x1.ea06a6p-11f, 0x1.6ac07ap-10f, 0}, {0x1.6fe4b8p-10f, -0x1.6eeac6p-12f, 0},
           {0x1.6021ccp-10f, 0x1.fc4948p-12f, 0}, {0x1.2e4406p-10f, 0x1.e4d01ep-13f, 0}}},
         {{0x1.2df92f5555555p-10, 0x1.0c54e0aaaaaabp-12}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, EdgesOfNearCopiesThatGoOnToOneCrossingKeepTheOrderOfTheWayAlongTheLevel) {
    // Near copies of a contour, their edges a float step or a few apart, whose edges go on from a
    // crossing to one place at its level along lines to one far end.
    const Covered_Case cases[] = {
        {{{{0x1.c8b29cp+5f, 0x1.70f6e4p+6f, 0},
           {0x1.28b29cp+5f, 0x1.a1edc8p+5f, 0},
           {0x1.28b29cp+5f, 0x1.f1edc8p+5f, 0}},
          {{0x1.c8b158p+5f, 0x1.70f736p+6f, 0},
           {0x1.28b29cp+5f, 0x1.01edfep+5f, 0},
           {0x1.28b23p+5f, 0x1.a1edfep+5f, 0},
           {0x1.28b1fap+5f, 0x1.f1edfep+5f, 0}},
          {{0x1.b163f4p+4f, 0x1.f1edc8p+5f, 0},
           {0x1.78b1fap+5f, 0x1.f1ee34p+5f, 0},
           {0x1.b1653ap+4f, 0x1.01edc8p+5f, 0}},
          {{0x1.c8b1fap+5f, 0x1.f1ee6ap+5f, 0},
           {0x1.28b23p+5f, 0x1.a1edfep+5f, 0},
           {0x1.28b1fap+5f, 0x1.f1edfep+5f, 0}},
          {{0x1.b1646p+4f, 0x1.a1edc8p+5f, 0},
           {0x1.0c5918p+6f, 0x1.a1eeap+5f, 0},
           {0x1.0c594ep+6f, 0x1.01eeap+5f, 0}}},
         {{0x1.28b27d2473d0fp+5, 0x1.f1ee44398e5e1p+5}}},
        {{{{0x1.77p+10f, 0x1.b58p+10f, 0},
           {0x1.388p+10f, 0x1.b58p+10f, 0},
           {0x1.77p+10f, 0x1.388p+11f, 0}},
          {{0x1.76fb96p+10f, 0x1.b58p+10f, 0},
           {0x1.b57b96p+10f, 0x1.b58234p+10f, 0},
           {0x1.f4p+9f, 0x1.387b96p+10f, 0}},
          {{0x1.b57b96p+10f, 0x1.b58234p+10f, 0},
           {0x1.387b96p+10f, 0x1.b57dccp+10f, 0},
           {0x1.f3fb96p+10f, 0x1.b5846ap+10f, 0}},
          {{0x1.77p+10f, 0x1.388p+10f, 0},
           {0x1.f3f2c4p+9f, 0x1.f3fb96p+10f, 0},
           {0x1.76f962p+10f, 0x1.f4p+10f, 0}}},
         {{0x1.76fc248e7a1d7p+10, 0x1.b58f8731cbc1bp+10}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, EdgesFromOnePlaceToPlacesNearZeroAHairApartCrossWhatLiesBetween) {
    // A thin triangle from a corner units away up to a run near zero a hair wide, crossed just
    // below the run by other contours' edges: its two edges part there, though products rounded
    // to doubles take them for one line, and where they have come in out of order they cross.
    const Covered_Case cases[] = {
        {{{{-1, -2, 0}, {1, -1, 0}, {-1, 2, 0}},
          {{-1, 0, 0}, {-1.2246469e-16f, 1, 0}, {0, 1, 0}},
          {{-3, -1, 0}, {0, 1, 0}, {6.123234e-17f, 1, 0}}},
         {{-0.825, 0.566666667}, {-0.5, 1.5}, {-0.9, 0.2}}},
        {{{{-2, -2, 0}, {-1.8369703e-16f, 1, 0}, {0, -1, 0}},
          {{0, 1, 0}, {1, -1, 0}, {-1, 2, 0}},
          {{-2, 0, 0}, {0, 1, 0}, {6.123234e-17f, 1, 0}}},
         {{-0.208333333, 0.9375}, {-0.4, 1.45}, {-1, -1.1}}},
        // An edge crosses the triangle's edge just below the corner where the run starts: the
        // crossing lies on the edge's own line, a rounded level off the corner, not at the corner.
        {{{{-2, -1, 0}, {1, 2, 0}, {2, 2, 0}},
          {{-2, 0, 0}, {-2, -2, 0}, {-6.123234e-17f, 1, 0}, {0, 1, 0}},
          {{0, -2, 0}, {0, 1, 0}, {-6.123234e-17f, 1, 0}}},
         {{0.166666667, 0.75}, {-1, -0.5}}},
        // The same mirrored, where the steeper edge is the left one: the crossing is put on
        // the line that goes on past the corners' level, as where it is the right one.
        {{{{2, -1, 0}, {-1, 2, 0}, {-2, 2, 0}},
          {{2, 0, 0}, {2, -2, 0}, {6.123234e-17f, 1, 0}, {0, 1, 0}},
          {{0, -2, 0}, {0, 1, 0}, {6.123234e-17f, 1, 0}}},
         {{-0.166666667, 0.75}, {1, -0.75}}},
    };
    for (const auto& [contours, samples] : cases) {
        EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
        EXPECT_TRUE(covers_as_its_rules(contours));
    }
}

TEST(ContourSet, ALineNearlyLevelNearZeroPassesACrossingOnlyWithinTheRoundingOfItsLevel) {
    // A sliver a hair high near zero, units wide, crosses a steep edge; a nearly level edge of
    // the steep edge's contour passes above the crossing by less than the places across the
    // sweep hold, but by far more than the crossing's level does: it goes on past, and crosses
    // the steep edge farther up.
    const Polygons contours{
        {{1, 3, 0}, {-2, -1, 0}, {-3, 4.4847907e-20f, 0}, {3, 0, 0}},
        {{-1, 2.9898605e-20f, 0}, {-3, 1.4949302e-20f, 0}, {-2, -2.9898605e-20f, 0}}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, {{-0.9977275, 0.2447575}, {-2.5, -0.3}}));
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ACrossingThatWouldWaitPastACornerIsPutOnTheSteeperLine) {
    // An edge from a corner units away to a run near zero a hair wide crosses an upright edge
    // just below the run, and the place where their lines meet rounds onto the run's level: on
    // the edge's own line it lies a rounded level away, past the upright edge's upper end, where
    // the crossing would wait for that edge to go on from its corner, after the run's top at that
    // place. On the upright line it lies at that line's corner.
    const Polygons contours{
        {{0, 2, 0}, {0, -1, 0}, {-1.8369703e-16f, 1, 0}},
        {{-1, 0, 0}, {6.123234e-17f, -1, 0}, {-1.8369703e-16f, 1, 0}, {-1.2246469e-16f, 1, 0}}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, {{-0.125, -0.75}, {-0.5, 0.2}}));
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, AnEdgeUpToACrossingRoundedOntoALevelEndsThereNotWhereItsLinePassesIt) {
    // A nearly level edge ends at a crossing that rounds onto the level where it meets its
    // neighbour, and passes that neighbour's line on the way there; its own line passes the
    // level far back on the neighbour's near side.
    EXPECT_TRUE(covers_as_its_rules({{{0, 6, 0}, {3, 6, 0}, {4, 1, 0}},
                                     {{1, 3, 0}, {4, 4, 0}, {2, 3, 0}, {3, 3.0000005f, 0}}}));
    // Two edges start between the two edges of a crossing rounded onto the level a float step
    // above them, where one of those edges, nearly level, has passed both.
    EXPECT_TRUE(covers_as_its_rules_at(
        {{{1007, 1001, 0}, {1002, 1001.0001f, 0}, {1008, 1001, 0}},
         {{1003, 1004, 0}, {1004, 1000, 0}, {1001, 1004, 0}, {1004, 1001, 0}}},
        {{1003.7708, 1001.16673}, {1003.88885, 1001.16673}}));
}

TEST(ContourSet, ACrossingRoundedOntoTheLevelOfACornerWhereOneOfItsEdgesStartsKeepsTheOrder) {
    // Two contours start at one corner with nearly level edges; the first edge crosses an edge of
    // the second contour half a unit away, and the crossing rounds onto the corner's level, where
    // the second contour's edges from the corner start too.
    EXPECT_TRUE(covers_as_its_rules_at({{{1003, 1005, 0}, {1005, 1004.99994f, 0}, {1003, 1008, 0}},
                                        {{1001, 1005, 0},
                                         {1005, 1004.99994f, 0},
                                         {1002, 1006, 0},
                                         {1002, 1004, 0},
                                         {1007, 1006, 0}}},
                                       {{1004.73855, 1005.04544}}));
}

TEST(ContourSet, ACornerBetweenTheEdgesOfACrossingAtItsLevelComesFirst) {
    // A nearly level edge crosses two edges that start together below it, and, a unit farther
    // on, a steep edge; all three crossings round onto the level of the corner where one of the
    // two edges ends, on the nearly level line. The edges go on from the corner before the far
    // crossing, which would take them in as if they passed through it.
    EXPECT_TRUE(covers_as_its_rules_at({{{1000, 1000, 0}, {1008, 1000.0001f, 0}, {1001, 1004, 0}},
                                        {{1006, 1000, 0}, {1000, 1005, 0}, {1008, 1005, 0}},
                                        {{1005, 1000, 0}, {1004, 1000.00006f, 0}, {1008, 1006, 0}}},
                                       {{1005.39704, 1000.29418}, {1005.88233, 1000.29418}}));
}

TEST(ContourSet, AnEdgeAlongTheLevelOfACrossingThroughItIsCutThereBeforeItsCorner) {
    // One contour walks back and forth along a line a float step or so off level, its ends up to
    // three steps apart, and comes down to a corner far below. A crossing rounds onto the level
    // of a corner on the line and puts the edge from it to that corner along the level, through
    // a crossing farther on where two other edges end; the edge is cut there before its corner
    // goes on, and the triangles below keep to the contour.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.6f845ap+9f, 0x1.436a86p+8f, 0},
                                         {-0x1.75c2c8p+8f, -0x1.79547p+6f, 0},
                                         {0x1.cf7af2p+6f, 0x1.436a82p+8f, 0},
                                         {0x1.41220cp+7f, 0x1.436a82p+8f, 0},
                                         {0x1.5b3c3ep+11f, 0x1.436a88p+8f, 0},
                                         {0x1.4cfe12p+11f, 0x1.436a84p+8f, 0},
                                         {-0x1.a20ac4p+10f, 0x1.436a82p+8f, 0}}},
                                       {{0x1.aa4ec8b81de9p+6, -0x1.8af0a2464eaacp+4},
                                        {0x1.f4p+9, 0x1.9p+7},
                                        {0x1.9p+7, 0x1.2cp+8}}));
}

TEST(ContourSet, ACornerAtTheLevelOfACrossingRoundedDownPastItComesFirst) {
    // Edges along one line a float step or two off level cross a fraction of a step above a
    // corner on the line where an edge beside them ends, and the crossing rounds down onto the
    // corner's level, past the corner. The corner is taken first; the crossing taken first
    // would close the region beside its edges at a place beyond the corner's edge.
    const Covered_Case cases[] = {
        // Three triangles: the corner is the top of the third, whose two edges lie beside the
        // crossing of the other two, where those overlap.
        {{{{0x1.2c3de4p+17f, -0x1.5d014ap+14f, 0},
           {0x1.146c38p+17f, -0x1.5d0148p+14f, 0},
           {0x1.9dcdc2p+17f, -0x1.42a20cp+16f, 0}},
          {{0x1.92be9cp+16f, 0x1.37534ep+17f, 0},
           {0x1.c29dcp+16f, -0x1.5d014cp+14f, 0},
           {0x1.2c3de4p+17f, -0x1.5d0146p+14f, 0}},
          {{0x1.342622p+16f, -0x1.b19b28p+15f, 0},
           {0x1.b932dap+14f, -0x1.5d014cp+14f, 0},
           {0x1.57df0ap+17f, -0x1.5d0146p+14f, 0}}},
         {{0x1.1db27144ccda4p+17, -0x1.79e88c4fb9b3p+14}}},
        // One contour walks back and forth along the line and down to a corner far below: the
        // corner is where the steep edge up from there goes on along the line.
        {{{{0x1.d5d29p+7f, 0x1.8f36c4p+8f, 0},
           {0x1.610eccp+9f, 0x1.8f36c6p+8f, 0},
           {0x1.5dc0c2p+7f, 0x1.8f36c4p+8f, 0},
           {0x1.0033a4p+8f, 0x1.8f36c2p+8f, 0},
           {0x1.0fdf98p+9f, 0x1.8f36c8p+8f, 0},
           {0x1.71caaap+8f, 0x1.8f36c4p+8f, 0},
           {0x1.d5d29p+7f, -0x1.90c93ap+8f, 0}}},
         {{0x1.6c33150af7ca7p+8, 0x1.3097da240dbdp+8}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, AnEdgeAlongTheLevelOfACrossingUpToACornerThereIsTakenIntoIt) {
    // One contour walks back and forth along a line a float step or two off level, with a top
    // a run wide on the line. A crossing just above rounds onto the line and puts the edge from
    // it to the top's end along the level, through a crossing farther on: the edge passes
    // through that crossing as it stands and is cut there, else the region beside it would be
    // closed beyond the edges that meet at the crossing.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.03a2f2p+9f, -0x1.4b7ee4p+8f, 0},
                                         {0x1.2c512ap+9f, 0x1.e2e3dep+8f, 0},
                                         {0x1.4896fep+8f, 0x1.e2e3ep+8f, 0},
                                         {0x1.c1d21ap+8f, 0x1.e2e3ep+8f, 0},
                                         {0x1.38f578p+7f, 0x1.e2e3dep+8f, 0},
                                         {0x1.985dfp+8f, 0x1.29d8a2p+9f, 0},
                                         {0x1.55630ap+9f, 0x1.e2e3e4p+8f, 0},
                                         {0x1.0de566p+8f, 0x1.e2e3dcp+8f, 0},
                                         {0x1.8cb14cp+6f, 0x1.e2e3dcp+8f, 0},
                                         {0x1.a2825ep+8f, 0x1.97982cp+9f, 0},
                                         {0x1.06ce2cp+9f, 0x1.e2e3dep+8f, 0},
                                         {0x1.442c8ap+7f, 0x1.e2e3dep+8f, 0},
                                         {0x1.93a684p+9f, 0x1.e2e3e4p+8f, 0},
                                         {0x1.65151p+8f, 0x1.49b3bep+9f, 0}}},
                                       {{0x1.5fe6d2e69ed0dp+8, 0x1.ffd6caa6b6754p+8}}));
}

TEST(ContourSet, AnEdgeLeavingACrossingAlongItsLevelKeepsTheLineItFollows) {
    // Edges from units below end at corners and crossings a hair apart on one level. Past a
    // crossing of many there, an edge goes on along the level to the end of its line, a corner
    // where the contour comes back and leaves upwards along another line: the edge follows the
    // line it came on, and crosses the edge up to a corner a hair beside it.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.9ece6ep+1f, -0x1.c040e6p+13f, 0},
                                         {-0x1.4259c8p-3f, -0x1.c094e4p+13f, 0},
                                         {-0x1.7fcd54p-18f, -0x1.c0479ap+13f, 0},
                                         {-0x1.ecdddep-22f, -0x1.c0479ap+13f, 0},
                                         {-0x1.5bf3d4p+1f, -0x1.c04d3ap+13f, 0},
                                         {-0x1.268d82p+4f, -0x1.c06db6p+13f, 0},
                                         {-0x1.7fcd54p-18f, -0x1.c0479ap+13f, 0},
                                         {0x1.9ece6ep+1f, -0x1.c040e6p+13f, 0},
                                         {-0x1.dc5be4p-20f, -0x1.c0479ap+13f, 0},
                                         {-0x1.ff62c4p+4f, -0x1.c089c2p+13f, 0},
                                         {0x1.4f04d2p-14f, -0x1.c0479ap+13f, 0}}},
                                       {{0x1.6ccadc66423fep+0, -0x1.c057067cc63f1p+13},
                                        {0x1.8bc5eb8624dcp-1, -0x1.c0678f8ebd2ap+13},
                                        {0x1.cceddb9e9618dp+0, -0x1.c049af85637cfp+13}}));
}

TEST(ContourSet, ACrossingRoundedUpOntoALevelHandsItsCornerOverBeforeOneRoundedDownThere) {
    // One contour walks along a line a float step or two off level and back, past a steep edge
    // from far below. Two of its nearly level edges cross steep edges, one a fraction of a step
    // above a level, rounded down onto it, and one just below it, rounded up, which hands the
    // edge beside the first crossing over to a corner on the level short of it. The crossing
    // below is taken first, and the corner before the crossing above: taken first, that one
    // left the edges beside it out of order and an area above the line uncovered.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.6cda2p+20f, 0x1.51c40ep+25f, 0},
                                         {0x1.0aab0ap+25f, 0x1.51c414p+25f, 0},
                                         {0x1.12e854p+24f, 0x1.51c414p+25f, 0},
                                         {0x1.7f218p+25f, 0x1.22f53ep+24f, 0},
                                         {0x1.062d4ep+26f, 0x1.51c40ep+25f, 0},
                                         {0x1.863b1ep+23f, 0x1.51c41p+25f, 0},
                                         {0x1.16a188p+25f, 0x1.935e28p+25f, 0},
                                         {0x1.6d0c52p+25f, 0x1.00bc16p+24f, 0}}},
                                       {{0x1.846a4edc50f08p+24, 0x1.6ce22cecf134cp+25}}));
}

TEST(ContourSet, EdgesThatCrossAtACornerBesideAQueuedCrossingAtItsLevelCrossBeforeIt) {
    // A nearly level edge crosses steep edges just below the level where they end at corners,
    // rounded onto those corners, after a crossing of it with another nearly level edge was
    // queued at that level. Left to the corners' events, the crossings came after the queued
    // one, which then took in the steep edges that end at the corners between its own, as if
    // they passed through it: the boundaries went on from there, far along the level, and
    // covered an area outside or left one inside uncovered.
    const Covered_Case cases[] = {
        // One contour walks along a line a float step or two off level and back, past steep
        // edges from far below and far above.
        {{{{0x1.3603bap+20f, 0x1.4359fep+12f, 0},
           {0x1.3ad2d8p+20f, 0x1.435a04p+12f, 0},
           {0x1.393024p+20f, 0x1.435a02p+12f, 0},
           {0x1.38483cp+20f, 0x1.435ap+12f, 0},
           {0x1.37ce64p+20f, -0x1.c4964p+9f, 0},
           {0x1.387112p+20f, 0x1.435a02p+12f, 0},
           {0x1.37b35cp+20f, 0x1.65762cp+13f, 0},
           {0x1.3891e8p+20f, 0x1.4359fep+12f, 0}}},
         {{0x1.38c536dccdd9dp+20, 0x1.a715a5f9fd37p+12}}},
        // The same a hundredth from the origin, with more walks back and forth.
        {{{{0x1.01a4fep-9f, -0x1.9d3a98p-12f, 0},
           {0x1.01a4fep-9f, 0x1.9ef172p-7f, 0},
           {0x1.02055cp-7f, 0x1.9ef16ep-7f, 0},
           {0x1.b3c9ep-10f, 0x1.9ef172p-7f, 0},
           {0x1.46f2b6p-7f, 0x1.20c194p-6f, 0},
           {0x1.8a8256p-8f, 0x1.9ef17p-7f, 0},
           {0x1.794554p-7f, 0x1.9ef17p-7f, 0},
           {0x1.358e3ep-8f, 0x1.9ef172p-7f, 0},
           {0x1.f33e96p-8f, 0x1.9ef17p-7f, 0},
           {0x1.14e626p-9f, 0x1.9ef16ep-7f, 0},
           {0x1.1ef0e8p-10f, 0x1.9ef176p-7f, 0},
           {0x1.a51132p-7f, 0x1.9ef16ep-7f, 0},
           {0x1.81f08ep-9f, 0x1.9ef17p-7f, 0},
           {0x1.8c619ep-8f, 0x1.9ef172p-7f, 0}}},
         {{0x1.8d6e3441f0e6cp-8, 0x1.9fd0818adb8fcp-7}}},
        // Four triangles far out, with edges along one line a float step or two off level and
        // corners on it.
        {{{{-0x1.212c42p+25f, 0x1.1e8f18p+24f, 0},
           {0x1.253eb4p+22f, 0x1.1e8f14p+24f, 0},
           {-0x1.3a3548p+25f, -0x1.ea3f9ep+22f, 0}},
          {{-0x1.f63ap+24f, 0x1.ca222ep+25f, 0},
           {-0x1.f1f42ep+24f, 0x1.1e8f16p+24f, 0},
           {0x1.79a5ecp+24f, 0x1.1e8f1p+24f, 0}},
          {{-0x1.18ceacp+25f, 0x1.0b2b26p+26f, 0},
           {-0x1.241a14p+25f, 0x1.1e8f18p+24f, 0},
           {0x1.936eaap+24f, 0x1.1e8f14p+24f, 0}},
          {{-0x1.e376d2p+24f, 0x1.1e8f18p+24f, 0},
           {-0x1.1b6b94p+25f, 0x1.1e8f1p+24f, 0},
           {-0x1.4377d4p+25f, 0x1.354e7p+26f, 0}}},
         {{-0x1.0a0f8862b61fcp+25, 0x1.477897c26431fp+24}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, ACornerAtTheLevelOfACrossingRoundedDownPastItComesBeforeTheBottomsThere) {
    // One contour walks along a line a float step or two off level and back. Nearly level edges
    // cross a fraction of a step above a level, rounded down onto it past a corner there where
    // the edge beside them ends, and the corner comes before the crossing; a bottom far off
    // along that level, which sorts before the corner, came between, and the crossing was taken
    // first: two triangles covered one area.
    const Covered_Case cases[] = {
        {{{{0x1.209f46p-5f, -0x1.3fd2cp-3f, 0},
           {0x1.97854ep-6f, -0x1.ac1a76p-5f, 0},
           {0x1.1cd6eap-6f, -0x1.ac1a7ap-5f, 0},
           {0x1.e376e8p-5f, -0x1.2c3c4p-4f, 0},
           {0x1.a5058ap-6f, -0x1.9d64b2p-5f, 0},
           {0x1.bf535cp-9f, -0x1.ac1a78p-5f, 0},
           {-0x1.563b0ap-8f, -0x1.ac1a74p-5f, 0},
           {-0x1.bf44fep-7f, -0x1.ac1a7ap-5f, 0},
           {0x1.59db68p-4f, -0x1.ac1a72p-5f, 0},
           {0x1.617daep-6f, -0x1.ac1a78p-5f, 0}}},
         {{0x1.6d21e99c5a0c3p-6, -0x1.b1358be5dd9e2p-5}}},
        {{{{0x1.ef1c8cp+13f, -0x1.08be92p+15f, 0},
           {0x1.ef1c8cp+13f, 0x1.f785b8p+13f, 0},
           {0x1.1e2c4ep+14f, 0x1.f785bcp+13f, 0},
           {0x1.c2b41ep+13f, 0x1.f785b6p+13f, 0},
           {-0x1.69e1eep+14f, 0x1.3f8d9p+15f, 0},
           {-0x1.426aap+12f, 0x1.f785b8p+13f, 0},
           {-0x1.35db9p+14f, 0x1.3688cap+14f, 0},
           {0x1.3093d4p+14f, 0x1.2d7e02p+13f, 0},
           {0x1.fb8084p+13f, 0x1.f785bcp+13f, 0},
           {-0x1.34df1cp+12f, 0x1.f785b6p+13f, 0},
           {0x1.7ace36p+14f, 0x1.f785bap+13f, 0}}},
         {{0x1.fa2d210645fccp+13, 0x1.ecbe659f7cb42p+13}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, ABottomBesideACrossingRoundedDownOntoItsLevelLiesRightOfTheEdgesFromIt) {
    // One contour walks along a line a few float steps off level and back, over a steep
    // triangle from far below. Nearly level edges cross a third of a step above the level of a
    // bottom, rounded down onto it just beyond the bottom along the level, where their lines
    // pass far behind. Judged by the crossing, the bottom was put left of the edges that leave
    // it, outside the region from below that it lies in, and part of that region was left
    // uncovered.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.0233cap+21f, 0x1.986ae8p+18f, 0},
                                         {0x1.b04acep+20f, 0x1.986ae4p+18f, 0},
                                         {0x1.ff6ec6p+20f, 0x1.986ae6p+18f, 0},
                                         {0x1.bf2f6ap+20f, 0x1.986ae4p+18f, 0},
                                         {0x1.ab9764p+20f, 0x1.4205c6p+18f, 0},
                                         {0x1.fe265ap+20f, 0x1.986aeap+18f, 0},
                                         {0x1.b782a2p+20f, 0x1.986ae4p+18f, 0},
                                         {0x1.e36e5p+20f, 0x1.986aecp+18f, 0},
                                         {0x1.c0af68p+20f, 0x1.986ae4p+18f, 0},
                                         {0x1.dffbe4p+20f, 0x1.986ae4p+18f, 0}}},
                                       {{0x1.bbd92d3673ff2p+20, 0x1.84d6f8205b531p+18}}));
}

TEST(ContourSet, APointOnAnEdgeThatRoundingLaidAlongALevelLiesOnTheSideOfItsLine) {
    // A crossing just below a level rounds up onto it, and the edge that goes on from there along
    // a nearly level line, to a corner on the level, lies along the level as it stands. A corner
    // at the level between its ends lies on the side of the line that the line passes it: judged
    // by where the edge begins, as a point at the level of an end is, it was put on the other
    // side, inside the region beside the edge or outside it, and the triangles above covered an
    // area outside or left one inside uncovered.
    const Covered_Case cases[] = {
        // One contour walks along a line a float step or two off level and back, far out.
        {{{{0x1.533516p+21f, 0x1.1043aep+23f, 0},
           {-0x1.d33f64p+20f, 0x1.dd63cep+22f, 0},
           {0x1.feed4p+22f, 0x1.dd63dp+22f, 0},
           {-0x1.7a5ec2p+21f, 0x1.dd63cep+22f, 0},
           {-0x1.6f58aap+21f, 0x1.dd63cep+22f, 0},
           {-0x1.2fc49ep+21f, 0x1.dd63ccp+22f, 0},
           {0x1.741e4ep+21f, 0x1.dd63dp+22f, 0},
           {0x1.5a0f5ep+22f, 0x1.dd63c8p+22f, 0},
           {-0x1.2b9db4p+21f, 0x1.dd63cep+22f, 0},
           {0x1.01847cp+23f, 0x1.3f5344p+23f, 0}}},
         {{-0x1.e53fc07a45d0dp+20, 0x1.dfd1638129b9cp+22}}},
        // Four triangles with edges along one line a float step or two off level.
        {{{{0x1.5c8638p-2f, 0x1.0c274ep-3f, 0},
           {0x1.453102p-4f, 0x1.0c274cp-3f, 0},
           {0x1.8ed688p-5f, 0x1.b7461ep-2f, 0}},
          {{0x1.59a648p-3f, 0x1.0c274ap-3f, 0},
           {0x1.2617b8p-10f, 0x1.0c274ep-3f, 0},
           {0x1.42e8e2p-2f, 0x1.2d07d2p-2f, 0}},
          {{0x1.15a5ecp-2f, 0x1.5e0a4p-2f, 0},
           {0x1.5c8638p-2f, 0x1.0c2748p-3f, 0},
           {0x1.852f2p-4f, 0x1.0c2746p-3f, 0}},
          {{0x1.0b8864p-4f, 0x1.132e6ap-2f, 0},
           {0x1.36033ep-4f, 0x1.0c274cp-3f, 0},
           {0x1.22a44ep-3f, 0x1.0c274ap-3f, 0}}},
         {{0x1.3d9ee2672ce24p-4, 0x1.0f91a683dc0bbp-3}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, ACornerBesideAnEdgeThroughACrossingRoundedDownPastItComesFirst) {
    // Triangles of turned rooms share a corner on a level, where an edge of each ends; two go on
    // along one nearly level edge, which a nearly level edge of a larger triangle crosses a third
    // of a float step above, rounded down onto the level, short of the corner. One of the two
    // passes through the crossing as it stands, between it and the third triangle's edge that
    // ends at the corner: the corner still comes first, else the region between was closed twice
    // and covered twice.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.61c93ep+13f, 0x1.371fd6p+13f, 0},
                                         {0x1.61c93ep+13f, 0x1.10bfeap+14f, 0},
                                         {0x1.13a93ep+13f, 0x1.10bfecp+14f, 0}},
                                        {{0x1.13a93ep+13f, 0x1.10bfecp+14f, 0},
                                         {0x1.61c93ep+13f, 0x1.853fd6p+13f, 0},
                                         {0x1.61c93ep+13f, 0x1.10bfeap+14f, 0}},
                                        {{0x1.fe093ep+13f, 0x1.10bfeap+14f, 0},
                                         {-0x1.26b61ap+10f, 0x1.35bfaep+12f, 0},
                                         {-0x1.26b612p+10f, 0x1.10bfecp+14f, 0}},
                                        {{0x1.61c93ep+13f, 0x1.10bfeap+14f, 0},
                                         {0x1.dda4f6p+11f, 0x1.10bfecp+14f, 0},
                                         {0x1.dda4f6p+11f, 0x1.d35fd6p+13f, 0}}},
                                       {{0x1.43f11f9f65743p+13, 0x1.0ecec9a5fb0d4p+14}}));
}

TEST(ContourSet, EdgesFromACrossingOnNearlyParallelLinesLeaveInTheOrderOfTheirLines) {
    // A long nearly level edge crosses a steep one a tenth below a corner, rounded onto the
    // corner, and passes it far off along the level. From there it goes on beside an edge from
    // the corner to a top, nearly parallel, a float step across: the corner, the top and the
    // long edge's far end lie nearly on one line, so the ways to them turn the other way round.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.b57794p+22f, 0x1.5df944p+22f, 0},
                                         {0x1.b57794p+22f, 0x1.5df944p+21f, 0},
                                         {0x0p+0f, 0x1.5df944p+21f, 0}},
                                        {{0x1.b5779p+22f, 0x1.5dd7f8p+22f, 0},
                                         {0x1.b55646p+22f, 0x1.5db6b4p+21f, 0},
                                         {-0x1.0a2df8p+11f, 0x1.5e5d28p+21f, 0}},
                                        {{0x1.5db6b2p+21f, 0x1.5e1a94p+21f, 0},
                                         {0x1.5d7426p+20f, 0x1.5e3bdep+21f, 0},
                                         {0x1.5ceefcp+20f, 0x1.0a86a4p+11f, 0}},
                                        {{0x1.5db6b2p+21f, 0x1.5e1a94p+21f, 0},
                                         {0x1.b566ecp+22f, 0x1.0659aap+22f, 0},
                                         {0x1.5de89cp+22f, 0x1.066a4ep+22f, 0},
                                         {0x1.5db6b2p+21f, 0x1.5e1a94p+21f, 0},
                                         {0x1.5ceefcp+20f, 0x1.0a86a4p+11f, 0},
                                         {0x1.5d7426p+20f, 0x1.5e3bdep+21f, 0}}},
                                       {{0x1.5d72b6aaaaaabp+20, 0x1.5e25aaaaaaaabp+21}}));
    // Turned triangles whose nearly level edges cross a float step apart: edges from a crossing
    // to crossings a float step above go where those are, wherever their lines pass.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.8d1ee8p+1f, 0x1.77db96p+1f, 0},
                                         {0x1.a3de58p-4f, 0x1.7781fcp+1f, 0},
                                         {0x1.ad33a6p-4f, 0x1.bc102cp-2f, 0}},
                                        {{0x1.4d6994p+1f, 0x1.be658p-2f, 0},
                                         {0x1.4d1eeap+1f, 0x1.77cca8p+1f, 0},
                                         {0x1.1a3ddep+0f, 0x1.779fdap+1f, 0}},
                                        {{0x1.9a5bb8p+0f, 0x1.37aeccp+1f, 0},
                                         {0x1.34b78p-1f, 0x1.3790eep+1f, 0},
                                         {0x1.347bc4p-1f, 0x1.7790ecp+1f, 0},
                                         {0x1.9a1ffep+0f, 0x1.b7aec8p+1f, 0}},
                                        {{0x1.9ab552p+0f, 0x1.debb42p-1f, 0},
                                         {0x1.9a3ddcp+0f, 0x1.77aecap+1f, 0},
                                         {0x1.347bc4p-1f, 0x1.7790ecp+1f, 0},
                                         {0x1.0d1eecp+1f, 0x1.77bdb8p+1f, 0}}},
                                       {{0x1.9a36c2p+0, 0x1.8d041eaaaaaabp+1}}));
}

TEST(ContourSet, AnEdgeThatBeginsBesideACrossingAtItsLevelGoesOnFromItsCorner) {
    const Covered_Case cases[] = {
        // An upright edge of a triangle far out crosses three nearly level lines just below a level
        // where one of them ends at a corner 513 units along: the edge that goes on from that
        // corner lies between the crossing's edges, and leaves the upright edge on its left.
        {{{{0x1.e85e3ap+23f, 0x1.313fap+24f, 0},
           {0x1.e85e3ap+23f, 0x1.e89282p+22f, 0},
           {0x1.6e4c3ap+23f, 0x1.e89282p+22f, 0}},
          {{0x1.6e503cp+23f, 0x1.e8a28ep+22f, 0},
           {0x1.6e4c3ap+23f, 0x1.6e6346p+23f, 0},
           {0x1.e8b0f2p+21f, 0x1.e89282p+22f, 0},
           {0x1.313a1ep+24f, 0x1.e8b29ap+22f, 0}},
          {{0x1.6e403p+23f, 0x1.6e4ca4p+24f, 0},
           {0x1.e8623cp+23f, 0x1.e8aa94p+22f, 0},
           {0x1.6e503cp+23f, 0x1.e8a28ep+22f, 0}}},
         {{0x1.e85f9p+23, 0x1.e8b542aaaaaabp+22}}},
        // Two nearly level lines cross a steep edge and an upright one at the level of a corner
        // just past both, from which an edge nearly parallel to the steep one leaves: it lies
        // left of the second crossing's edges in the list, and crosses them at its corner.
        {{{{0x1.d7ce6ap+2f, -0x1.57abf4p+2f, 0},
           {-0x1.984f6ap+2f, 0x1.818bd8p+0f, 0},
           {0x1.d7ce6ap+2f, 0x1.818bd8p+0f, 0}},
          {{0x1.fc1e68p-2f, -0x1.57abf4p+2f, 0},
           {0x1.c7efdep+3f, -0x1.57a8cp+2f, 0},
           {-0x1.984d04p+2f, -0x1.57ad8ep+2f, 0},
           {-0x1.421b82p+4f, 0x1.0c368ap+3f, 0}},
          {{-0x1.984e9ep+2f, 0x1.81857p+0f, 0},
           {-0x1.984d04p+2f, -0x1.57ad8ep+2f, 0},
           {0x1.d7d0dp+2f, -0x1.57aa5ap+2f, 0}}},
         {{0x1.d7c0b4e29229p+2, -0x1.57a3b35749321p+2}}},
        // The edge from a triangle's bottom that goes up from it lies across a crossing on the
        // bottom's level 34289 units short of it, where a nearly level edge from under the
        // bottom ends: the region above the bottom, between its two edges, begins at the bottom.
        {{{{0x1.b566e4p+21f, 0x1.3f6ce6p+22f, 0},
           {0x1.8ae226p+21f, 0x1.b57e24p+21f, 0},
           {0x1.1a2282p+20f, 0x1.b57e2ap+21f, 0}},
          {{0x1.22819p+20f, 0x1.b57e2ap+21f, 0},
           {0x1.573cf8p+21f, 0x1.b57e2cp+21f, 0},
           {-0x1.cf5892p+19f, 0x1.aa6ef4p+22f, 0}},
          {{-0x1.d5ca44p+19f, 0x1.b57e28p+21f, 0},
           {0x1.26fd68p+20f, 0x1.b57e26p+21f, 0},
           {0x1.77e5f8p+20f, 0x1.049b7cp+23f, 0}}},
         {{0x1.1f0fb7be53097p+20, 0x1.b61acea16a988p+21}}},
        // Edges a float step from level from corners along one level: they leave it far along,
        // wherever their corners lie, and go on from the crossings they pass through.
        {{{{0x1.3cbbcp+4f, 0x1.c6e24ep+4f, 0},
           {0x1.b5fdf2p+1f, 0x1.a8af84p+4f, 0},
           {0x1.fa87acp+4f, 0x1.c6e25p+4f, 0},
           {0x1.2a3ea2p+2f, 0x1.c6e254p+4f, 0},
           {0x1.5010bcp+4f, 0x1.c6e24ep+4f, 0},
           {0x1.f69b1cp+1f, 0x1.c6e25p+4f, 0},
           {0x1.94e628p+4f, 0x1.c6e24ep+4f, 0},
           {0x1.df3e9ep+4f, 0x1.15dd5cp+6f, 0}}},
         {{0x1.c80192d555555p+3, 0x1.bcd16p+4}}},
        // Near copies of a corner a few float steps apart along one level, within rounding of a
        // crossing there: they are the crossing's own place, and nothing begins beside it.
        {{{{0x1.226bc4p-11f, 0x1.0e1fccp-11f, 0},
           {-0x1.ced046p-17f, 0x1.c66bdep-12f, 0},
           {0x1.64c60ep-11f, 0x1.22dc58p-11f, 0}},
          {{-0x1.cecfcep-17f, 0x1.c66bdep-12f, 0},
           {0x1.3bc006p-12f, 0x1.0896dp-11f, 0},
           {0x1.31bc9cp-11f, 0x1.2c2b0ap-11f, 0}},
          {{0x1.226bc6p-11f, 0x1.0e1fccp-11f, 0},
           {-0x1.ced044p-17f, 0x1.c66bdep-12f, 0},
           {0x1.64c61p-11f, 0x1.22dc58p-11f, 0},
           {0x1.277fe8p-11f, 0x1.15f35ep-12f, 0},
           {0x1.31bc9ap-11f, 0x1.2c2b0ap-11f, 0}}},
         {{0x1.3fa9850ba53b9p-11, 0x1.ec5b0535685bcp-12}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, AnEdgeFromACrossingRoundedOntoALevelPassesThatLevelOnlyWhereItBegins) {
    // Triangles have nearly level edges within a few float steps of one level, which cross each
    // other a fraction of a float step apart. An edge from a crossing rounded onto a level lies at
    // that level where it begins, units across the sweep from where its nearly level line passes
    // a crossing farther along, with one of the lines it crossed already: it does not pass
    // through that crossing, else it would leave it in the order of the ways on from there,
    // across the edges beside it (the first case). Where it crosses the crossing's other line
    // too, within a float step of the level, the three lines meet in a place smaller than the
    // rounding of the level, and it passes through (the second case, far out). So does it where
    // it was taken through that lower end by rounding alone, short of where its line meets the
    // line that met it there, beyond the crossing (the third case, a hair from zero across the
    // sweep, where nearly level lines cross one line within a float step of one level).
    const Covered_Case cases[] = {
        {{{{0x1.d7759cp+3f, 0x1.b90ccap+3f, 0},
           {0x1.259e7p+2f, 0x1.b90cdp+3f, 0},
           {0x1.271702p+4f, 0x1.fe0bcp+4f, 0}},
          {{0x1.4dc604p+3f, 0x1.8070a4p+4f, 0},
           {0x1.522d98p+2f, 0x1.b90cdp+3f, 0},
           {0x1.5dd1e4p+3f, 0x1.b90ccap+3f, 0}},
          {{0x1.522d98p+2f, 0x1.b90cdp+3f, 0},
           {0x1.4c7b0ep+3f, 0x1.b90ccep+3f, 0},
           {0x1.0fe32p+4f, 0x1.f17b12p+4f, 0}},
          {{0x1.0e58a6p+4f, 0x1.b90cdp+3f, 0},
           {0x1.3b999ep-1f, 0x1.b90ccep+3f, 0},
           {0x1.2514eap+4f, 0x1.c3a4dp+4f, 0}}},
         {{0x1.59a1bfd4ea8b7p+2, 0x1.cfbd42f588028p+3}}},
        {{{{0x1.124da6p+20f, 0x1.558b3ep+23f, 0},
           {0x1.47001p+18f, 0x1.4e05eap+23f, 0},
           {0x1.0f7dd8p+20f, 0x1.4e05ecp+23f, 0}},
          {{0x1.eea418p+19f, 0x1.26efdep+23f, 0},
           {0x1.8731cap+18f, 0x1.4e05eep+23f, 0},
           {0x1.62c3aap+19f, 0x1.4e05eap+23f, 0}},
          {{0x1.440d9ep+16f, 0x1.6f1eeep+23f, 0},
           {0x1.1ca7dcp+15f, 0x1.4e05e6p+23f, 0},
           {0x1.f85b22p+19f, 0x1.4e05ecp+23f, 0}},
          {{0x1.38b79ep+20f, 0x1.660bf4p+23f, 0},
           {0x1.9ca032p+19f, 0x1.4e05ecp+23f, 0},
           {0x1.b8fb8ap+19f, 0x1.4e05eap+23f, 0}}},
         {{0x1.ca288e22e808cp+19, 0x1.4f1f9abe9899cp+23}}},
        {{{{0x1.5aad88p-37f, -0x1.784b7ap-20f, 0},
           {0x1.3d7fa6p-36f, -0x1.7849a6p-20f, 0},
           {-0x1.67e14cp-39f, -0x1.784edep-20f, 0}},
          {{-0x1.31e96ap-37f, -0x1.78506ap-20f, 0},
           {0x1.cccc02p-36f, -0x1.784796p-20f, 0},
           {0x1.aa4272p-37f, -0x1.784b26p-20f, 0}},
          {{-0x1.67da52p-39f, -0x1.784edep-20f, 0},
           {0x1.caae04p-37f, -0x1.784aecp-20f, 0},
           {0x1.c997e6p-37f, -0x1.784aeap-20f, 0},
           {-0x1.6c32b6p-39f, -0x1.784edcp-20f, 0}},
          {{-0x1.52b532p-36f, -0x1.785318p-20f, 0},
           {0x1.76e17p-38f, -0x1.784cdep-20f, 0},
           {0x1.76d8e8p-38f, -0x1.784cdep-20f, 0},
           {-0x1.52b754p-36f, -0x1.785318p-20f, 0}},
          {{0x1.3f40cp-34f, -0x1.7852f2p-20f, 0},
           {-0x1.f3a8a6p-35f, -0x1.78489p-20f, 0},
           {0x1.ab4fbep-34f, -0x1.784c96p-20f, 0}}},
         {{0x1.e1ceb3bb2af9ap-35, -0x1.784def0a887c4p-20}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, EdgesFromACrossingToOneFarCornerLeaveInTheOrderOfTheirLines) {
    // Two nearly level lines to one corner, 140 units apart along the level of a crossing that
    // puts them together, less than half a float step of that level apart across it: they meet
    // nowhere before that corner, and the edges along them keep the order in which the lines
    // leave the crossing.
    EXPECT_TRUE(covers_as_its_rules_at({{{0x1.0c9f7cp+20f, 0x1.8f1162p+19f, 0},
                                         {0x1.cfef7cp+20f, 0x1.8ad8b2p+20f, 0},
                                         {0x1.0c9f7cp+20f, 0x1.8ad8b2p+20f, 0}},
                                        {{0x1.6e477cp+20f, 0x1.8ad8b2p+20f, 0},
                                         {0x1.cfef7cp+20f, 0x1.2930b2p+20f, 0},
                                         {0x1.6e477cp+20f, 0x1.2930b2p+20f, 0}},
                                        {{-0x1.85882p+16f, 0x1.8ab4ep+20f, 0},
                                         {0x1.cfef7cp+20f, 0x1.8ae1a6p+20f, 0},
                                         {-0x1.861764p+16f, 0x1.ec5cep+20f, 0}},
                                        {{0x1.d00164p+20f, 0x1.8f234cp+19f, 0},
                                         {0x1.cfef7cp+20f, 0x1.8ae1a6p+20f, 0},
                                         {0x1.0c9f7cp+20f, 0x1.8acfbep+20f, 0}}},
                                       {{0x1.6e4b577185e29p+20, 0x1.8ac92ace343e5p+20}}));
}

TEST(ContourSet, EdgesThatLeaveOnePlaceInTheWrongOrderCrossThere) {
    // Near zero, a thin triangle's nearly level top edge crosses the steep edge of another a
    // fraction of a float step below the level of a third triangle's lower corner, rounded up
    // onto it just short of that corner: the edge goes on from there off its line, which passes
    // the level well beyond the corner, and crosses the corner's edges there. It leaves the
    // corner on the left of the corner's nearly level edge, though it heads right of it to its
    // far end, as its line lies right of that edge's line: they cross at the corner, where their
    // lines would meet only far beyond both edges (the first case). Edges that leave a crossing
    // of many so, on lines that meet just below their upper ends, cross where the lines meet, and
    // once crossed at that place they would cross back there (the second case, a contour that
    // walks along a level and back). Nor is the way to a crossing a few float steps off the order
    // of the edges (the third case, thin triangles fanned out from corners a float step apart).
    const Covered_Case cases[] = {
        {{{{0x1.b791ccp-12f, -0x1.24ec6cp-11f, 0},
           {0x1.20098p-10f, -0x1.24ec6ap-11f, 0},
           {0x1.c5f5d8p-11f, 0x1.0dd68ap-10f, 0}},
          {{0x1.e1cf26p-11f, -0x1.7c74a2p-10f, 0},
           {0x1.545f96p-10f, -0x1.24ec6ap-11f, 0},
           {0x1.08ac8cp-15f, -0x1.24ec6ep-11f, 0}},
          {{0x1.eafd8ap-11f, 0x1.af2adep-10f, 0},
           {0x1.2c980cp-10f, -0x1.24ec6cp-11f, 0},
           {0x1.b24c08p-12f, -0x1.24ec72p-11f, 0}}},
         {{0x1.4aa68fa85b5e5p-10, -0x1.c59b37660becap-12}}},
        {{{{0x1.3fd58ep-7f, 0x1.94c4p-10f, 0},
           {0x1.5bb888p-7f, 0x1.5ce37p-12f, 0},
           {0x1.503f8ap-7f, 0x1.a7951ep-8f, 0},
           {0x1.5b7d8cp-8f, 0x1.94c3fap-10f, 0},
           {0x1.c4908ep-8f, 0x1.94c4p-10f, 0},
           {-0x1.c7b9eep-10f, 0x1.94c3fap-10f, 0},
           {0x1.d7f7d8p-11f, 0x1.c10deep-19f, 0},
           {0x1.48cca4p-8f, 0x1.94c4p-10f, 0},
           {0x1.054826p-6f, -0x1.cad74ep-8f, 0},
           {0x1.62c0e6p-7f, 0x1.94c4p-10f, 0},
           {-0x1.3388aep-9f, 0x1.94c3fep-10f, 0},
           {0x1.d313b2p-7f, 0x1.691616p-9f, 0},
           {0x1.811f7p-7f, 0x1.94c4p-10f, 0},
           {0x1.427704p-9f, 0x1.94c3fep-10f, 0},
           {0x1.114244p-6f, -0x1.6c2686p-8f, 0},
           {-0x1.005bd2p-9f, 0x1.94c3fep-10f, 0},
           {0x1.8a333p-7f, 0x1.94c4p-10f, 0},
           {0x1.58c3e8p-8f, 0x1.94c3fep-10f, 0},
           {0x1.3fd58ep-7f, -0x1.2e61d4p-6f, 0}}},
         {{0x1.812da91f7ced9p-7, 0x1.e69fa2e1cac08p-10}}},
        {{{{0x1.812edp-8f, 0x1.1cad7cp-7f, 0},
           {0x1.b4803ep-7f, 0x1.c0bfcp-10f, 0},
           {0x1.cc6882p-10f, 0x1.02c634p-7f, 0}},
          {{0x1.cc6884p-10f, 0x1.02c638p-7f, 0},
           {0x1.b4804p-7f, 0x1.c0bfc4p-10f, 0},
           {0x1.7d1b0ap-7f, 0x1.dd7cd6p-9f, 0}},
          {{0x1.b7b4ep-8f, 0x1.0320fep-7f, 0},
           {0x1.b4803cp-7f, 0x1.c0bfc2p-10f, 0},
           {0x1.b4803cp-7f, 0x1.c0bfc6p-10f, 0}},
          {{0x1.b7b4ep-8f, 0x1.0320fep-7f, 0},
           {0x1.b4803cp-7f, 0x1.c0bfc6p-10f, 0},
           {0x1.b4803cp-7f, 0x1.c0bfcap-10f, 0}},
          {{0x1.b7b4ep-8f, 0x1.0320fep-7f, 0},
           {0x1.b4803cp-7f, 0x1.c0bfdp-10f, 0},
           {0x1.b4803cp-7f, 0x1.c0bfcap-10f, 0}},
          {{0x1.bab8a6p-7f, 0x1.1ee5e2p-7f, 0},
           {0x1.7d1b0cp-7f, 0x1.dd7ccap-9f, 0},
           {0x1.b48038p-7f, 0x1.c0bfc2p-10f, 0}}},
         {{0x1.50b0686012ec3p-7, 0x1.1c9a6908140f8p-7}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, ACrossingPastAnEdgesUpperEndAtItsLevelWaitsForTheEdgeToGoOn) {
    // Two nearly level edges cross at the rounded level where one of them crosses a steep edge,
    // but farther along: it meets the steep edge first.
    EXPECT_TRUE(covers_as_its_rules({{{3, 8, 0}, {9, 10, 0}, {6, 1, 0}},
                                     {{3, 2, 0}, {8, 2.0000002f, 0}, {0, 5, 0}},
                                     {{5, 2, 0}, {10, 2.0000005f, 0}, {6, 4, 0}}}));
    // An edge that ends at a top a float step wide goes on nowhere: its crossing with the top's
    // other edge just below, rounded onto the top's level past its end, is taken all the same.
    EXPECT_TRUE(covers_as_its_rules_at(
        {{{-6.123234e-16f, -5, 0}, {-3.6739403e-16f, -3, 0}, {1.1920929e-07f, -3, 0}, {-4, -7, 0}}},
        {{-2.5, -6}, {-1, -4.5}}));
    EXPECT_TRUE(covers_as_its_rules_at(
        {{{1.1920929e-07f, 6, 0}, {-5, 3.061617e-16f, 0}, {0, 0, 0}, {3.6739403e-16f, 6, 0}}},
        {{-1.25, 3}, {-2.5, 2}}));
}

TEST(ContourSet, AnEdgeThatCrossesANearlyLevelOneJustBelowItsCornerCrossesItThere) {
    // The crossing rounds onto the corner; at the corner's own level, which is exact, the nearly
    // level line lies far from the corner, on the other side: the edges have crossed.
    const Polygons cases[] = {
        // One contour whose nearly level edge runs back along itself.
        {{{3, 0.99999994f, 0}, {0, 0.9999998f, 0}, {1, 0.9999999f, 0}, {2, 0, 0}, {0, 2, 0}}},
        // The corner lies on another contour's top, and its next edge nearly copies the nearly
        // level one.
        {{{0, 3, 0}, {3, 0, 0}, {2, 3, 0}},
         {{0, 2.9999998f, 0}, {5, 3.0000007f, 0}, {1, 3, 0}, {3, 1, 0}, {1, 5, 0}}},
        // An upright edge ends a float step above the place where it crosses.
        {{{3, 3, 0}, {3, 2.0000005f, 0}, {0, 2, 0}}, {{1, 2.0000002f, 0}, {1, 1, 0}, {0, 2, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(covers_as_its_rules(contours));
    EXPECT_TRUE(covers_as_its_rules_at({{{3, 13.75f, 0}, {5, 13.750001f, 0}, {6, 11, 0}},
                                        {{3, 13.75f, 0}, {11, 13.750002f, 0}, {3, 17, 0}}},
                                       {{5.58000017, 12.375}}));
}

TEST(ContourSet, EdgesFromACornerThatACrossingRoundsOntoCrossTheEdgeFromTheCrossingThere) {
    // Thin triangles of a plan a few thousand units out: a nearly level edge and a steep one
    // cross at a place that rounds onto the lower corner of another triangle. From there the
    // nearly level edge lies off its line, which passes the corner's level far behind the corner,
    // and runs between the corner's two edges: it crosses the nearly level one of them at the
    // corner, not at its line's place on the level behind where both begin.
    const Polygons contours{
        {{2276.4114f, 4730, 0}, {2276.4136f, 4729.642f, 0}, {2281, 4729.698f, 0}},
        {{2276, 4730, 0}, {2276, 4727, 0}, {2277, 4730, 0}},
        {{2274, 4729.6104f, 0}, {2278, 4729.658f, 0}, {2278, 4730, 0}},
        {{2274, 4729.6104f, 0}, {2276.5938f, 4729.6445f, 0}, {2277, 4730, 0}},
        {{2276.4114f, 4729.8223f, 0}, {2276.4502f, 4726.7925f, 0}, {2277, 4730, 0}}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, {{2276.41146, 4729.70231}}));
}

TEST(ContourSet, AnEdgeThatARunPassesAcrossIsCutOnTheRun) {
    // A nearly level edge crosses a steep one at a place rounded onto the level of a bottom run
    // above it, and lies along that level from there to its far end beyond the run's end: the
    // run cuts it where the run ends.
    const Polygons contours{{{2, 10, 0}, {0, 0, 0}, {9, 5, 0}},
                            {{0, 11, 0}, {2, 6, 0}, {6, 6, 0}},
                            {{7, 6, 0}, {1, 5.9999995f, 0}, {5, 1, 0}, {4, 6, 0}, {2, 10, 0}}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, {{7.90000023, 5.39999982}, {5, 5.5}, {3, 7}}));
}

TEST(ContourSet, ACrossingWhereNoEdgeGoesOnEndsOrMergesItsRegions) {
    // Corners of a grid turned by an angle: a top lies on another contour's edge but for rounding,
    // and the crossings beside it round onto it, so that every edge that meets there ends there. A
    // square around both turns the region that ends into two that merge.
    const Polygon triangle{{4.66663361f, 4.89534473f, 0},
                           {1.10465515f, 4.66663361f, 0},
                           {3.5429461f, 0.971402109f, 0}};
    const Polygon pentagon{{1.64760137f, 2.63803577f, 0},
                           {2.3238008f, 2.81901789f, 0},
                           {4.2191453f, 1.15238416f, 0},
                           {2.81901789f, 3.6761992f, 0},
                           {1.33336627f, 1.10465515f, 0}};
    EXPECT_TRUE(covers_as_its_rules({triangle, pentagon}));
    EXPECT_TRUE(covers_as_its_rules({triangle, pentagon, square(0, 6)}));
}

TEST(ContourSet, AVertexThatPartsMergedRegionsLeavesNoCrossingBehind) {
    // A contour's spike starts where two regions have just merged, and its edges cross an edge on
    // the left; of two far ends at one place, each edge keeps its own past the crossings.
    const Polygons contours{
        {{4.25f, 2, 0}, {3.25f, 1, 0}, {1.25f, 3, 0}},
        {{3.25f, 5, 0}, {3.25f, 1, 0}, {4.25f, 2, 0}, {2.25f, 1, 0}},
        {{2.75f, 4.5f, 0}, {1.25f, 3, 0}, {4.25f, 3.125f, 0}, {2.75f, 4.5f, 0}, {4.25f, 2, 0}},
    };
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, DegenerateContoursKeepTheirArea) {
    const Polygon run_square{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0},
                             {4, 4, 0}, {2, 4, 0}, {0, 4, 0}};
    const Polygon doubled{{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 4, 0},
                          {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
    const Polygon spike{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {6, 5, 0}, {4, 4, 0}, {0, 4, 0}};
    const Polygon notch{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}};
    const Polygon flat{{0, 0, 0}, {2, 0, 0}, {5, 0, 0}};
    const struct {
        const char* name;
        Polygons contours;
        double area;
    } cases[] = {
        {"collinear runs", {run_square}, 16},
        {"duplicates", {doubled}, 16},
        {"spike", {spike}, 16},
        {"concave", {notch}, 10},
        // From its lowest corner two edges run up on one line; one turns across the other.
        {"corner on an edge", {{{0, 5, 0}, {2, 4, 0}, {4, 6, 0}, {2, 3, 0}, {4, 1, 0}}}, 2},
        {"hole touching the outline", {square(0, 4), {{0, 0, 0}, {2, 1, 0}, {1, 2, 0}}}, 14.5},
        {"holes touching each other",
         {square(0, 6), {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}}, {{3, 3, 0}, {5, 3, 0}, {5, 5, 0}}},
         32},
        {"along the sweep line", {flat}, 0},
        {"not finite", {square(0, 1), {{0, 0, 0}, {NAN, 1, 0}, {1, 1, 0}, {2, 0, 0}}}, 1},
        {"two points and a square", {{{0.2f, 0.2f, 0}, {0.8f, 0.8f, 0}}, square(0, 1)}, 1},
    };
    for (const auto& [name, contours, area] : cases) {
        EXPECT_NEAR(area_of(triangles_of(set_of(contours))), area, 1e-5) << name;
        EXPECT_NEAR(area_of(pieces_of(set_of(contours))), area, 1e-5) << name;
    }
}

TEST(ContourSet, AContourWithAPointThatIsNotFiniteGivesNothing) {
    // Alone, as the one contour that winds, or unwound, it is left out as among other contours.
    const Polygon with_nan{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {NAN, 1, 0}};
    const Polygon with_infinity{{0, 0, 0}, {1, 0, 0}, {0, INFINITY, 0}};
    const Polygons cases[] = {{with_nan}, {with_infinity}, {with_nan, {{0, 0, 0}, {1, 1, 0}}}};
    for (const Polygons& contours : cases) {
        for (const VL_Contour_Mode mode :
             {Contour_Mode_Plain, Contour_Mode_Unwind, Contour_Mode_Oriented}) {
            EXPECT_TRUE(triangles_of(set_of(contours, mode)).empty()) << mode;
            EXPECT_TRUE(pieces_of(set_of(contours, mode)).empty()) << mode;
        }
    }
}

TEST(ContourSet, AConvexContourIsCutIntoAStripOrHandedOverWhole) {
    const Polygon pentagon{{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}, {-1, 2, 0}};
    const VL_Contour_Set set(int(pentagon.size()), pentagon.data(), false);
    EXPECT_EQ(triangles_of(set), (Polygons{{pentagon[0], pentagon[1], pentagon[4]},
                                           {pentagon[1], pentagon[2], pentagon[4]},
                                           {pentagon[4], pentagon[2], pentagon[3]}}));
    const VL_Point* handed = nullptr;
    set->polygonize([](int, const VL_Point* points,
                       void* out) { *static_cast<const VL_Point**>(out) = points; },
                    &handed);
    EXPECT_EQ(handed, pentagon.data());
}

TEST(ContourSet, ContoursThatWindAlikeAreHandedOverAsTheyStand) {
    struct Handed {
        std::vector<std::pair<const VL_Point*, int>> pieces;
    };
    const auto pieces_handed = [](const VL_Contour_Set& set) {
        Handed handed;
        set->polygonize(
            [](int count, const VL_Point* points, void* out) {
                static_cast<Handed*>(out)->pieces.emplace_back(points, count);
            },
            &handed);
        return handed.pieces;
    };
    const Polygon outer = square(0, 4);
    const Polygon inner = square(1, 3);
    const Polygon reversed(inner.rbegin(), inner.rend());
    // Contours of fewer than three points go along, in their place.
    const VL_Contour_Set alike =
        set_of({outer, {{5, 5, 0}, {6, 6, 0}}, inner}, Contour_Mode_Oriented);
    const VL_Point* points = alike->points;
    EXPECT_EQ(pieces_handed(alike), (std::vector<std::pair<const VL_Point*, int>>{
                                        {points, 4}, {points + 4, 2}, {points + 6, 4}}));
    // Wound against each other, they are swept: the hole stays empty.
    const VL_Contour_Set opposite = set_of({outer, reversed}, Contour_Mode_Oriented);
    EXPECT_NEAR(area_of(pieces_of(opposite)), 12, 1e-5);
    EXPECT_TRUE(pieces_handed(set_of({{{0, 0, 0}, {1, 1, 0}}}, Contour_Mode_Oriented)).empty());
}

TEST(ContourSet, APieceCanHaveMoreThanAThousandPoints) {
    // The circle meets each sweep line twice, so it comes out as one piece.
    constexpr int corners = 3000;
    Polygon circle;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * std::numbers::pi * i / corners;
        circle.push_back({float(100 * std::cos(angle)), float(100 * std::sin(angle)), 0});
    }
    const Polygons pieces = pieces_of(set_of({circle, square(200, 201)}));
    ASSERT_EQ(pieces.size(), 2u);
    const auto largest = std::ranges::max(pieces, {}, &Polygon::size);
    EXPECT_EQ(largest.size(), std::size_t(corners));
    EXPECT_NEAR(area_of(pieces), area_of({circle}) + 1, 1e-2);
}

TEST(ContourSet, UnwindsOnceAndByTheNonZeroRule) {
    const Polygon inner = square(1, 3);
    const Polygon reversed(inner.rbegin(), inner.rend());
    const Polygon figure_eight{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
    const struct {
        const char* name;
        Polygons contours;
        double area;
        int unwound_contours;
    } cases[] = {
        {"nested alike", {square(0, 4), inner}, 16, 1},
        {"nested opposite", {square(0, 4), reversed}, 12, 2},
        {"figure eight", {figure_eight}, 2, 1},
        {"overlapping alike", {square(0, 2), square(1, 3)}, 7, 1},
    };
    for (const auto& [name, contours, area, unwound_contours] : cases) {
        const VL_Contour_Set set = set_of(contours, Contour_Mode_Unwind);
        const Polygons first = triangles_of(set);
        const VL_Contour_Set_Data* unwound = set->unwound.data;
        EXPECT_EQ(triangles_of(set), first) << name;
        EXPECT_EQ(set->unwound.data, unwound) << name;
        EXPECT_NEAR(area_of(first), area, 1e-5) << name;
        EXPECT_EQ(unwound->contour_count, unwound_contours) << name;
    }
    // Every edge of the figure eight parts winding 0 from winding 1: it is kept as it stands.
    const VL_Contour_Set eight = set_of({figure_eight}, Contour_Mode_Unwind);
    eight->unwind();
    EXPECT_EQ(eight->unwound->contour_count, 1);
    EXPECT_EQ(eight->unwound->counts[0], 4);
}

Polygons contours_of(const VL_Contour_Set_Data& set) {
    Polygons contours;
    const VL_Point* first = set.points;
    for (int i = 0; i < set.contour_count; ++i) {
        contours.emplace_back(first, first + set.counts[i]);
        first += set.counts[i];
    }
    return contours;
}

Polygons shifted(Polygons contours, float offset) {
    for (Polygon& contour : contours) {
        for (VL_Point& point : contour) point = {point.x + offset, point.y + offset, point.z};
    }
    return contours;
}

double distance_to_segment(double x, double y, const VL_Point& from, const VL_Point& to) {
    const double d_x = double(to.x) - from.x;
    const double d_y = double(to.y) - from.y;
    const double squared = d_x * d_x + d_y * d_y;
    const double along =
        squared > 0 ? std::clamp(((x - from.x) * d_x + (y - from.y) * d_y) / squared, 0.0, 1.0) : 0;
    return std::hypot(x - from.x - along * d_x, y - from.y - along * d_y);
}

bool is_near_an_edge(const Polygons& contours, double x, double y, double margin) {
    for (const Polygon& contour : contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const VL_Point& to = contour[(i + 1) % contour.size()];
            if (distance_to_segment(x, y, contour[i], to) < margin) return true;
        }
    }
    return false;
}

/// Whether the unwound contours, traced and filled by the even-odd rule, cover what the contours
/// cover by the non-zero rule, at sample points off every line through two points of a grid. The
/// contours are first moved by the offset in x and y. A crossing rounds by up to half a float step,
/// so samples within two steps of an edge are not judged.
::testing::AssertionResult bounds_the_non_zero_area(const Polygons& contours, float offset = 0) {
    const Polygons moved = shifted(contours, offset);
    const VL_Contour_Set set = set_of(moved, Contour_Mode_Unwind);
    set->unwind();
    if (set->unwound->mode != Contour_Mode_Plain) {
        return ::testing::AssertionFailure() << "not traced";
    }
    const Polygons unwound = contours_of(*set->unwound);
    constexpr float largest_on_the_grid = 8;
    const float largest = std::abs(offset) + largest_on_the_grid;
    const double margin = 2 * (std::nextafter(largest, INFINITY) - largest);
    const auto holds = [&](double x, double y, int winding) {
        int crossings = 0;
        for (const Polygon& contour : unwound) crossings += winding_at(contour, x, y);
        return (winding != 0) == (crossings % 2 != 0) || is_near_an_edge(moved, x, y, margin);
    };
    return holds_off_the_grid(moved, holds, offset);
}

TEST(ContourSet, UnwoundContoursBoundTheNonZeroArea) {
    const Polygons cases[] = {
        // The walk comes back to where its first edge ends before the boundary is closed.
        {{{4, 3, 0}, {0, 1, 0}, {5, 2, 0}},
         {{2, 2, 0}, {6, 2, 0}, {2, 1, 0}, {0, 2, 0}, {6, 2, 0}, {5, 0, 0}}},
        // A crossing that rounds to a point beside a corner, on an edge already cut short.
        {{{4, 3, 0}, {0, 5, 0}, {1, 5, 0}, {2, 3, 0}, {3, 4, 0}},
         {{2, 4, 0}, {5, 3, 0}, {2, 5, 0}, {0, 3, 0}, {2, 0, 0}},
         {{3, 2, 0}, {1, 5, 0}, {1, 3, 0}, {5, 5, 0}}},
        // Crossings on a spike that runs back along its edge round onto one another.
        {{{3, 4, 0}, {3, 5, 0}, {2, 2, 0}, {6, 4, 0}, {1, 4, 0}},
         {{6, 6, 0}, {1, 3, 0}, {6, 4, 0}},
         {{1, 2, 0}, {2, 6, 0}, {6, 5, 0}}},
        // Two edges that run alike from (4,4) to (0,5) are cut by others; a short piece between
        // two cuts still covers the other edge, though rounding turns it a little.
        {{{0, 3, 0}, {4, 4, 0}, {0, 5, 0}, {1, 3, 0}, {4, 5, 0}, {3, 1, 0}},
         {{3, 3, 0}, {5, 6, 0}, {4, 4, 0}, {0, 1, 0}},
         {{4, 4, 0}, {0, 5, 0}, {3, 2, 0}}},
        // Two edges that run alike from (0,5) to (5,1) are cut where a third crosses them, at
        // points that round apart: the pieces end within rounding of each other's ends.
        {{{2, 3, 0}, {6, 1, 0}, {0, 5, 0}, {5, 1, 0}, {5, 4, 0}, {1, 2, 0}},
         {{2, 3, 0}, {0, 5, 0}, {5, 1, 0}},
         {{3, 2, 0}, {6, 5, 0}, {4, 5, 0}}},
        // Edges a float step long beside long ones on nearly one line: measured along a short
        // edge, a long one's far end would fall at the short one's start.
        {{{1, 5.00000048f, 0}, {4, 0, 0}, {2, 1, 0}}, {{5, 3, 0}, {1, 3.00000024f, 0}, {1, 3, 0}}},
        {{{3, 2, 0}, {3.00000024f, 2.00000024f, 0}, {5, 0, 0}, {4.99999952f, 1, 0}},
         {{5, 1, 0}, {3, 0, 0}, {4, 3, 0}}},
        // A sliver along an edge starts a float step off the edge's corner, where another edge
        // meets it: the short pieces between the two places cover one segment, some level and
        // some not, and run as many times each way.
        {{{2, 3, 0}, {1, 0, 0}, {3, 0, 0}},
         {{3, 2, 0}, {1, 2, 0}, {2, 1, 0}},
         {{1.0000001f, 2.000001f, 0}, {2.3333335f, 0.66666704f, 0}, {2.4999998f, 0.5f, 0}}},
        {{{4, 2, 0}, {3, 2, 0}, {2, 5, 0}},
         {{1, 3, 0}, {6, 2, 0}, {3, 5, 0}, {0, 2, 0}, {3, 4, 0}},
         {{0, 2.0000012f, 0}, {3, 4, 0}, {0, 3, 0}, {6, 2, 0}, {4, 3, 0}},
         {{3, 4, 0}, {0, 2, 0}, {0, 1, 0}},
         {{3, 4, 0}, {0, 2.000001f, 0}, {5, 5, 0}}},
        // Crossings near both ends of two pieces a few float steps long join their ends into
        // places, yet the pieces part: they run on two segments, each judged on its own.
        {{{2, 0, 0}, {2, 2, 0}, {1, 0, 0}, {3, 2, 0}},
         {{0, 2, 0}, {2, 1, 0}, {3, 1, 0}, {3, 3, 0}, {3, 3, 0}, {1, 1, 0}},
         {{3, 2, 0}, {1.3333329f, 0.6666668f, 0}, {1, 2, 0}, {2, 3, 0}}},
        // Corners a few float steps apart at one place, where pieces a few float steps long run
        // the same way between the same two places: they cover one segment, however short.
        {{{1, 2, 0}, {6, 5.999999f, 0}, {6, 5.9999986f, 0}, {0, 1, 0}},
         {{6, 6, 0}, {3, 0, 0}, {0, 4, 0}, {0, 1, 0}}},
        // Crossings a float step apart on edges within one place: cut there, the pieces would
        // be cut again at each other's crossings, past any bound.
        {{{3, 1, 0}, {3, 2, 0}, {1, 1, 0}, {0, 2, 0}},
         {{3, 0, 0}, {4, 2, 0}, {1, 2, 0}},
         {{3, 0, 0}, {1, 2.0000005f, 0}, {1.9999999f, 1, 0}},
         {{1, 2.000001f, 0}, {3, 0, 0}, {2, 1, 0}}},
        // The two sides of a spike a float step or two wide run opposite ways between two
        // places, and a third piece along them starts at a place among the first one's nodes:
        // joined, the sides cancel, and the third piece counts on their segment only where the
        // two places are one.
        {{{4, 3, 0}, {1, 4, 0}, {3, 1, 0}},
         {{1, 4, 0}, {2, 2, 0}, {1, 4.000002f, 0}, {3, 3, 0}},
         {{2, 4, 0}, {1.0000001f, 4, 0}, {4, 2, 0}}},
        // Two edges run to corners a float step or so apart, and a third runs back from one of
        // those corners, crossing the other edge a few float steps away: the pieces between that
        // crossing and the corners run both ways on one segment, and count together.
        {{{2, 3, 0}, {4, 0, 0}, {0, 0, 0}},
         {{3, 3, 0}, {1, 0, 0}, {3, 4, 0}, {1, 1, 0}, {1, 0, 0}, {2.9999993f, 4, 0}},
         {{3, 3, 0}, {0, 3, 0}, {2, 4, 0}}},
        {{{6, 2, 0}, {2, 1, 0}, {3, 4, 0}},
         {{2, 1, 0}, {6, 6, 0}, {5, 1, 0}, {1, 5.000002f, 0}, {3, 2, 0}},
         {{4, 2, 0}, {1, 5, 0}, {2, 5, 0}}},
        // Three copies of an edge run to corners a float step or two apart, where they cross
        // one another over and over: each crossing lies within rounding of the pieces cut from
        // the copies, measured by the copies' whole length, though not by the pieces' own.
        {{{2, 3, 0}, {6, 5, 0}, {3, 4, 0}, {6, 6, 0}},
         {{0, 0, 0}, {6, 5, 0}, {3, 4, 0}, {6, 6.000002f, 0}},
         {{2, 3, 0}, {6, 5, 0}, {3, 4, 0}, {6, 6.000001f, 0}}},
        // Two pieces a few float steps long run from one crossing to the two ends of a place
        // where a level edge ends and a diagonal crosses its level: the ray from the middle of
        // one of them passes between those ends, and misses the level edge that the other's
        // meets.
        {{{4, 1, 0}, {0, 6, 0}, {0, 0, 0}},
         {{4, 4, 0}, {0, 4, 0}, {3, 2, 0}},
         {{6.0000005f, 5.999998f, 0}, {4, 1, 0}, {0, -4.7683716e-07f, 0}}},
        // The same where a sliver beside an upright edge shared by two contours ends at a corner
        // of theirs: one piece runs level, the others aslant, and their rays part at that corner.
        {{{3, 1, 0}, {2, 2, 0}, {0, 2, 0}, {3, 3, 0}, {0, 3, 0}},
         {{3, 3, 0}, {2, 1, 0}, {2, 3, 0}, {0, 1, 0}},
         {{2, 3, 0}, {2, 1, 0}, {2.000001f, 2, 0}}},
        // Short triangles across the ends of a long edge, their edges beside its line by less
        // than a millionth of its length: a corner beside the long edge's start, three thousandths
        // away, is not that start, or a triangle's edge that passes between the two would part
        // the pieces that run from them to the next cut.
        {{{-39, 39, 0}, {-39, 5584, 0}, {1, 5584, 0}},
         {{-38.996674f, 39, 0}, {-39, 41, 0}, {-36, 41, 0}},
         {{-39, 5583, 0}, {-39, 5585, 0}, {-41, 5585, 0}},
         {{-39, 5582, 0}, {-39, 5584, 0}, {-35, 5584, 0}},
         {{-39, 38, 0}, {-38.997784f, 40, 0}, {-38, 40, 0}}},
        // A flat triangle on a long diagonal's line, its middle corner five thousandths beside
        // the diagonal's start, and a short triangle across it: pieces cut from them between
        // different places are left on one ring, and each such pair of places is a segment of
        // its own.
        {{{18, -47, 0}, {7273, 7208, 0}, {7233, 7248, 0}},
         {{16, -49, 0}, {17.996372f, -46.996372f, 0}, {21, -44, 0}},
         {{17.997099f, -46.997097f, 0}, {20, -45, 0}, {16, -41, 0}},
         {{3, -18, 0}, {11395, 11374, 0}, {11435, 11334, 0}},
         {{15, 26, 0}, {17054, 17065, 0}, {17094, 17025, 0}}},
        // A flat triangle three thousandths beside a long diagonal's line runs across the end
        // of another contour's edge on that line, and a short triangle's edge runs between the
        // two to where both are cut: the pieces from that end lie on one segment, and the ray
        // from the middle of the flat one's would pass the short triangle's edge before the
        // diagonal's piece and read the windings of the wrong side of it.
        {{{-21, 45, 0}, {4728, 4794, 0}, {4688, 4834, 0}},
         {{4726.0034f, 4791.9966f, 0}, {4728.0034f, 4793.9966f, 0}, {4729.0034f, 4794.9966f, 0}},
         {{4727, 4793, 0}, {4729, 4794.9995f, 0}, {4726, 4798, 0}},
         {{-30, 46, 0}, {5456, 46, 0}, {5456, 86, 0}},
         {{-47, 19, 0}, {9166, 9232, 0}, {9126, 9272, 0}}},
        // A piece two thousandths long, cut where a nearly level edge crosses a triangle's side
        // just above the triangle's corner, lies on the line of a long edge that ends at that
        // corner, to that edge's length: the two share one segment, kept, though no other kept
        // edge meets it at the corner.
        {{{7, 17, 0}, {1663, 17, 0}, {1663, -23, 0}},
         {{7, 17, 0}, {9, 17, 0}, {9, 18, 0}},
         {{6, 17, 0}, {7.5f, 17.001326f, 0}, {8, 21, 0}},
         {{-34, 25, 0}, {6168, 25, 0}, {6168, -15, 0}}},
        // A flat triangle beside a long diagonal's start, with a triangle's corner on its line:
        // the flat triangle's two edges are cut at different places, one at the diagonal's
        // start and one at that corner, and part; the piece between the flat triangle's corner
        // and the other triangle's is kept alone between two places where odd numbers of kept
        // edges meet.
        {{{-39, -14, 0}, {6138, 6163, 0}, {6098, 6203, 0}},
         {{-39.998764f, -15.001235f, 0},
          {-37.998764f, -13.001235f, 0},
          {-33.998764f, -9.001235f, 0}},
         {{-40, -16, 0}, {-38.498764f, -13.501235f, 0}, {-36, -12, 0}},
         {{31, 39, 0}, {18068, 18076, 0}, {18028, 18116, 0}}},
        // Thin walls drawn one by one that overlap, with a triangle off to one side that widens
        // the set's box: crossings a float step or two apart near a wall's corner cut a piece
        // that lies on the line of the longer piece it ends at, to that piece's rounding, but
        // not on the line of the wall's edge the longer one was cut from, and is no part of it.
        {{{2553, -767, 0}, {2554, -779, 0}, {2553, -779, 0}},
         {{2567, -774, 0}, {2567.1838f, -774.477f, 0}, {2569.5254f, -774.2786f, 0}},
         {{2569, -774, 0}, {2565.3206f, -774.6349f, 0}, {2569.5254f, -774.2786f, 0}},
         {{2569.1968f, -774.30646f, 0}, {2570, -774.2786f, 0}, {2569, -770, 0}}},
        {{{1142, -2891, 0}, {1142.5494f, -2890.9495f, 0}, {1143.0948f, -2887.4417f, 0}},
         {{1143.0795f, -2887.5405f, 0}, {1139, -2887, 0}, {1143.0948f, -2887.4417f, 0}},
         {{1142.4506f, -2890.934f, 0}, {1144, -2891, 0}, {1144, -2891, 0}},
         {{1142.6349f, -2890, 0}, {1142.7338f, -2889.7637f, 0}, {1143.0948f, -2887.4417f, 0}},
         {{1142, -2887, 0}, {1142.3384f, -2887.4253f, 0}, {1145.698f, -2887.9475f, 0}},
         {{1144, -2880, 0}, {1140, -2879, 0}, {1140, -2879, 0}}},
        // Two walls on nearly one line, a corner of one a millionth beside the other's edge,
        // crossed at one place by two more walls on nearly one line: a piece a few millionths
        // long between two crossings there, one end at the edge's end, lies along the edge to
        // rounding, and the edge, cut at the piece's other end beside its line, turned so that
        // the corner beside it changed sides, though the edge to that corner did not cross it.
        {{{831, -1364, 0}, {830.55194f, -1362.9481f, 0}, {831.23517f, -1364.1471f, 0}},
         {{833, -1354, 0}, {834, -1354, 0}, {834, -1354, 0}},
         {{830.9146f, -1364.0592f, 0}, {833, -1363, 0}, {832.5133f, -1363.1483f, 0}},
         {{831, -1364.1676f, 0}, {831.16656f, -1363.9156f, 0}, {827.8302f, -1365.8168f, 0}},
         {{831, -1364.2362f, 0}, {831.23517f, -1364.1471f, 0}, {828.5864f, -1359.4988f, 0}}},
        // A flat triangle along a triangle's edge, its corners a float step or so off that
        // edge's line on either side of it: the two edges lie on each other's lines to the
        // allowance, yet their ends at one side lie too far apart to be one place, and they
        // cross halfway along, where neither has an end.
        {{{5, 1, 0}, {5, 2, 0}, {0, 1, 0}},
         {{5, 2, 0}, {5, 3, 0}, {4, 0, 0}},
         {{4.0000014f, 2.3841858e-07f, 0}, {5, 2, 0}, {4.4999986f, 1, 0}}},
        {{{2, 1, 0}, {1, 6, 0}, {0, 1, 0}},
         {{4, 6, 0}, {3, 0, 0}, {0, 5, 0}, {6, 4, 0}},
         {{4, 5, 0}, {2, 6, 0}, {1, 5, 0}},
         {{4, 5.000002f, 0}, {2.000001f, 5.999998f, 0}, {1, 5, 0}}},
        {{{3, 2, 0}, {2, 3, 0}, {3, 0, 0}, {0, 0, 0}},
         {{3, 2.000001f, 0}, {2.3333333f, 2.6666675f, 0}, {2.3333323f, 2.6666663f, 0}},
         {{3, 0, 0}, {0, 0, 0}, {2, 3, 0}}},
        // A long sliver with small triangles standing on its top edge: a piece a thousandth long
        // of a triangle's side, from its corner to where another triangle's side crosses it, lies
        // on the line of the sliver's long lower edge to that edge's length, nine thousandths
        // above it, and the lower edge is cut at the corner. Turned there, it crosses the
        // sliver's top edge, which had been examined against it as it lay before.
        {{{46, 4, 0}, {8404, 4, 0}, {8404, -36, 0}},
         {{46, 4, 0}, {48, 4.004179f, 0}, {48, 8, 0}},
         {{46.5f, 4.006686f, 0}, {49, 4, 0}, {49, 7, 0}},
         {{47, 4.004179f, 0}, {49, 4.004179f, 0}, {49, 7, 0}}},
        // Triangles whose edges lie a few thousandths beside a long diagonal, within its
        // allowance but not within each other's, and a flat triangle on it: the diagonal's
        // pieces, cut at the corners beside it, cross the triangles' edges, and pieces of
        // different edges between those crossings lie on one line to the rounding of doubles
        // alone, taken for collinear by neither contour edge. Crossed, they met anywhere along
        // one another, and each cut made more such pieces, past any bound.
        {{{0, 49, 0}, {4978, 5027, 0}, {4938, 5067, 0}},
         {{-3, 47, 0}, {-0.5044802f, 48.50448f, 0}, {2.4955199f, 51.50448f, 0}},
         {{-0.0014934001f, 49.00149f, 0}, {1.9985065f, 51.00149f, 0}, {-2.0014935f, 55.00149f, 0}},
         {{-1, 49, 0}, {1, 51, 0}, {-3, 55, 0}},
         {{-1.5f, 47.5f, 0}, {0.5f, 49.5f, 0}, {3.5f, 52.5f, 0}}},
        // A flat edge a few float steps beside an edge of two contours: pieces of the three,
        // cut where other edges cross them, lie on one line to the rounding of doubles, and their
        // crossing, worked out from rounding alone, joined one piece's start to another's end,
        // six tenths apart, into one place.
        {{{1, 3, 0}, {1, 1, 0}, {0, 0, 0}, {3, 3, 0}, {2, 0, 0}},
         {{1, 3, 0}, {2, 0, 0}, {2, 2, 0}, {0, 3, 0}},
         {{2, 0, 0}, {1.0000014f, 3, 0}, {0, -3, 0}}},
        // Near copies of two contours and a spike a float step long at a shared corner: the
        // places there lie a few millionths apart, and the two edges of a piece between two of
        // them read windings two apart, both filled on both sides; odd numbers of kept segments
        // meet at both of its places.
        {{{2, 1, 0}, {0, 1, 0}, {2.000001f, 0, 0}, {1, 2, 0}, {0, 0, 0}, {2, 2, 0}},
         {{3, 0, 0}, {1, 2, 0}, {0, 1, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}},
         {{2, 0, 0}, {2.0000014f, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        // A triangle's edge on the line of a long diagonal, to its allowance, ends seven
        // thousandths beside the diagonal's start, across from it: the two only touch, and that
        // end, taken for the start, brought the triangle's pieces onto the diagonal's segments,
        // where cuts across them found more edges on one segment than the contours have.
        {{{40, -9, 0}, {16678, 16629, 0}, {16718, 16589, 0}},
         {{37.99501f, -10.995008f, 0}, {39.99501f, -8.995008f, 0}, {41.99501f, -6.9950085f, 0}},
         {{39.996674f, -8.996673f, 0}, {42, -7, 0}, {38, -3, 0}},
         {{4, 1, 0}, {2262, 2259, 0}, {2302, 2219, 0}}},
        // Copies of a triangle a float step or so apart, with corners at the corner nearest zero
        // of a box that does not reach zero: measured from there, those corners had no allowance,
        // and one of them stayed a place of its own between the two joined with the others.
        {{{3, 4, 0}, {2, 2, 0}, {0, 2, 0}},
         {{4, 4, 0}, {1, 2, 0}, {0, 1, 0}},
         {{4, 4, 0}, {1, 2, 0}, {0, 1.0000005f, 0}},
         {{4, 4, 0}, {1, 2, 0}, {0, 1.0000001f, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(bounds_the_non_zero_area(contours));

    // Far from the origin, floats lie a sixteenth apart: a crossing rounds to the nearest of them,
    // and moves no further.
    constexpr float far_away = 1e6;
    const struct {
        Polygons contours;
        float offset;
    } far_cases[] = {
        // A bow-tie whose crossing lies a third of a unit from two corners.
        {{{{4, 1, 0}, {0, 5, 0}, {2, 1, 0}, {7, 2, 0}}}, far_away - 3},
        // Two triangles that touch at a corner.
        {{{{0, 0, 0}, {3, 1, 0}, {1, 1, 0}}, {{3, 1, 0}, {2, 3, 0}, {2, 2, 0}}}, far_away},
        // A spike that runs back along a vertical edge.
        {{{{3, 0, 0}, {3, 2, 0}, {3, 1, 0}, {2, 2, 0}}}, far_away},
        // The bow-tie again, with a triangle at the origin: the set's box reaches it.
        {{{{4, 1, 0}, {0, 5, 0}, {2, 1, 0}, {7, 2, 0}},
          {{3 - far_away, 3 - far_away, 0},
           {4 - far_away, 3 - far_away, 0},
           {3 - far_away, 4 - far_away, 0}}},
         far_away - 3},
        // The bow-tie near the origin, with a triangle ten million units away: near the origin,
        // floats lie much closer than at the box's far corner.
        {{{{4, 1, 0}, {0, 5, 0}, {2, 1, 0}, {7, 2, 0}},
          {{-1e7f, -1e7f, 0}, {1 - 1e7f, -1e7f, 0}, {-1e7f, 1 - 1e7f, 0}}},
         0},
        // Crossings a few float steps from corners, with a triangle at the origin: however large
        // the coordinates, such a place is no rounding of an edge a few units long.
        {{{{1, 5, 0}, {1, 0, 0}, {3, 6, 0}, {6, 1, 0}},
          {{1, 3, 0}, {6, 6, 0}, {0, 4, 0}, {0, 3, 0}},
          {{-far_away, -far_away, 0}, {1 - far_away, -far_away, 0}, {-far_away, 1 - far_away, 0}}},
         far_away},
        // Edges a float step apart near the origin, with a triangle nine million units away: from
        // the box's far corner, crossings near the origin would round by a good part of a step.
        {{{{1, 5, 0}, {6, 2.0000005f, 0}, {4, 0, 0}, {3, 4, 0}, {6, 2, 0}},
          {{5, 3, 0}, {3, 0, 0}, {0, 2, 0}},
          {{9e6f, -4e6f, 0}, {9e6f, -9e6f, 0}, {4e6f, -9e6f, 0}}},
         0},
        // Edges that meet a float step from an edge a thousand units out, with a triangle ten
        // million units away: cuts on two edges from one corner, made after the two were examined,
        // leave pieces between the same two places that must share one segment.
        {{{{3, 2, 0}, {2.9999f, 0, 0}, {3, 0, 0}, {1, 3, 0}},
          {{-10001000, -10000000, 0}, {-10000000, -10001000, 0}, {-10001000, -10001000, 0}},
          {{2, 3, 0}, {1, 2, 0}, {3, 0, 0}},
          {{3, 3, 0}, {3, 0, 0}, {2, 2, 0}}},
         1000},
        // A piece a float step long cut from a spike beside the end of a diagonal lies within
        // rounding of the diagonal's line, and the diagonal is cut at its end off that line: the
        // next piece down the spike lies within rounding of the piece so turned, though not of
        // the diagonal, and must not lead it down the spike.
        {{{{3, 2, 0}, {1, 6, 0}, {6, 6, 0}, {6, 1, 0}, {3, 4, 0}},
          {{-10001000, -10001000, 0}, {-10000000, -10001000, 0}, {-10001000, -10000000, 0}},
          {{3, 3.99994f, 0}, {4, 2, 0}, {2, 3, 0}, {3, 4, 0}, {3, 3.9999f, 0}}},
         1000},
    };
    for (std::size_t i = 0; i < std::size(far_cases); ++i) {
        EXPECT_TRUE(bounds_the_non_zero_area(far_cases[i].contours, far_cases[i].offset)) << i;
    }

    std::mt19937 random(6);
    for (int round = 0; round < 300; ++round) {
        Polygons contours(1 + round % 3, Polygon(4 + round % 5));
        for (Polygon& contour : contours) {
            for (VL_Point& point : contour) point = {float(random() % 7), float(random() % 7), 0};
        }
        ASSERT_TRUE(bounds_the_non_zero_area(contours)) << round;
        ASSERT_TRUE(bounds_the_non_zero_area(contours, far_away)) << round;
    }
}

/// Whether the contours, unwound and traced, cover each sample by the even-odd rule where the
/// contours cover it by the non-zero rule.
::testing::AssertionResult unwound_covers_the_non_zero_area_at(
    const Polygons& contours, const std::vector<std::pair<double, double>>& samples) {
    const VL_Contour_Set set = set_of(contours, Contour_Mode_Unwind);
    set->unwind();
    if (set->unwound->mode != Contour_Mode_Plain) {
        return ::testing::AssertionFailure() << "not traced";
    }
    const Polygons unwound = contours_of(*set->unwound);
    for (const auto& [x, y] : samples) {
        int winding = 0;
        for (const Polygon& contour : contours) winding += winding_at(contour, x, y);
        int crossings = 0;
        for (const Polygon& contour : unwound) crossings += winding_at(contour, x, y);
        if ((winding != 0) != (crossings % 2 != 0)) {
            return ::testing::AssertionFailure()
                   << "winding " << winding << " at " << x << "," << y;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ContourSet, AnEdgeWithinALongEdgesAllowanceAtItsCornerIsThatCorner) {
    // Small triangles at a corner of triangles tens of millions across, their edges along the
    // large ones' edges to those edges' allowance and inside their parameters of the corner: at
    // the large edges' size the small edges lie at the corner, and their ends are joined there,
    // so that the rays read the large shapes' windings. Judged at the large shapes' size.
    const Covered_Case cases[] = {
        {{{{0, 0, 0}, {43743820, 50892808, 0}, {-50892808, 43743820, 0}},
          {{-109, 1444, 0}, {-7148877, 94635184, 0}, {-50891364, 43743928, 0}},
          {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
         {{-3323435.92, 21872632}, {-25000000, 60000000}, {20000000, 30000000}}},
        {{{{-512, 33553920, 0}, {-33553920, 33553920, 0}, {-33553920, 512, 0}},
          {{0, 0, 0}, {0, 33554432, 0}, {-33554432, 33554432, 0}},
          {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}},
          {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}},
         {{-16777216, 16777216}, {-8000000, 30000000}, {-30000000, 8000000}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, ACrossingIsTakenForAnEdgesEndOnlyAsFarAsTheEdgeItCrossesAllows) {
    // Long edges far out at their ends cross short ones near zero: a millionth of a long edge's
    // length, or the rounding at its ends' size, is many float steps of the short edges there,
    // and a crossing moved that far onto a long edge's end turns the short edges that meet it.
    const Covered_Case cases[] = {
        // A thin triangle across a long edge near its lower end: the two crossings lie 0.017
        // apart, a part of the long edge's length that the thin triangle's edges do not allow.
        {{{{-0x1.e52a4ep+14f, -0x1.9bce3ap+12f, 0},
           {0x1.805e44p+14f, 0x1.85e2b8p+18f, 0},
           {-0x1.da8a22p+10f, -0x1.e159e6p+14f, 0}},
          {{-0x1.2b3bd6p+3f, -0x1.9cc73cp+3f, 0},
           {0x1.5d76p+1f, -0x1.356e8ep+4f, 0},
           {-0x1.29adc4p+3f, -0x1.9bd454p+3f, 0}}},
         {{-0x1.92e50d8267aa4p+2, -0x1.cfa49d9225be2p+3}, {0.2, -17.98}}},
        // A long thin triangle by two small ones of opposite winding near zero.
        {{{{0x1.8f76ccp-17f, -0x1.f64862p-2f, 0},
           {0x1.379e8cp-20f, 0x1.000004p+1f, 0},
           {-0x1.494dbcp-55f, -0x1.2a8914p-1f, 0}},
          {{-0x1.9f4d3ep-11f, -0x1.9f4d3ep-11f, 0},
           {0x1.9f4d3ep-11f, -0x1.9f4d3ep-11f, 0},
           {0x1.9f4d3ep-11f, 0x1.9f4d3ep-11f, 0}},
          {{0x1.9f54ep-11f, -0x1.9f54ep-11f, 0},
           {-0x1.9f54ep-11f, -0x1.9f54ep-11f, 0},
           {-0x1.9f54ep-11f, 0x1.9f54ep-11f, 0}}},
         {{-0x1.14af54a88p-12, -0x1.9f4fc95555555p-11}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, AThinWedgeWhoseWideEndLiesNearZeroIsNoLine) {
    // Wedges hundreds or thousands of float steps wide at their wide end, near zero, and long
    // enough that their sides meet at less than a millionth: by a part of the length, their far
    // corners would lie on the sides' lines, and the wedges would fold into lines.
    const Covered_Case cases[] = {
        // 780 long and 6e-4 wide by its upright end near (-6.8, 7.4).
        {{{{-0x1.b14e3p+2f, 0x1.d7baap+2f, 0},
           {-0x1.b14e3p+2f, 0x1.d7b0ap+2f, 0},
           {-0x1.8909fep+9f, 0x1.d7aeap+2f, 0}}},
         {{-0x1.45438c6666666p+7, 0x1.d7b439999999ap+2}, {-0x1.b153a8p+2, 0x1.d7b59cac08312p+2}}},
        // 0.006 long and 2e-9 wide, its level side inside a triangle of opposite winding.
        {{{{0x1.56e9ccp-12f, 0x1.a6d244p-9f, 0},
           {0x1.56e9ccp-12f, -0x1.5e8612p-9f, 0},
           {-0x1.2c2f04p-8f, -0x1.5e8612p-9f, 0}},
          {{-0x1.7af7a6p-16f, -0x1.8acc44p-15f, 0},
           {-0x1.7af7a6p-16f, -0x1.8ac844p-15f, 0},
           {-0x1.768b2cp-8f, -0x1.8ac844p-15f, 0}}},
         {{-0x1.7b0296p-16, -0x1.8aca42ab367a1p-15}, {-0x1.7ccc66p-16, -0x1.8aca42ab367a1p-15}}},
        // 0.05 long and 4e-8 wide by its upright end at (-4.6e-4, -5.5e-7).
        {{{{-0x1.e6557ap-12f, -0x1.199a0cp-21f, 0},
           {0x1.ae6f26p-5f, -0x1.36af58p-21f, 0},
           {-0x1.e6557ap-12f, -0x1.36af54p-21f, 0}},
          {{-0x1.38d016p-5f, -0x1.75c57ep-20f, 0},
           {-0x1.38d016p-5f, 0x1.aff542p-22f, 0},
           {-0x1.3cdae4p-5f, 0x1.aff542p-22f, 0}}},
         {{-0x1.e56b1ap-12, -0x1.281b0235dcc64p-21}, {-0x1.e65002p-12, -0x1.281b0235dcc64p-21}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, AnEndTouchesACutOnlyAsNearAsTheLineAllowsThere) {
    // A triangle millions across with a corner at zero, its edge to zero cut 0.3 from it where
    // a triangle a few units across crosses it, and a triangle 1e-27 across at zero: along the
    // long edge, the tiny triangle's ends lie within a millionth of its length of the cut, yet
    // 0.3 from it at their size. Joined there, they would take the places near zero onto the
    // cut, and the area between lost.
    const Polygons contours{
        {{0, 0, 0}, {-0x1.759392p+21f, 0x1.7080f6p+21f, 0}, {0x1.037504p+22f, 0x1.37f5e4p+19f, 0}},
        {{0x1.ea3422p+9f, 0x1.7b6682p+13f, 0},
         {-0x1.28e43ep+10f, -0x1.e0dedep+12f, 0},
         {0x1.ae874cp+9f, 0x1.5ca8fcp+12f, 0}},
        {{0x1.9c591ap-93f, 0x1.3df4d2p-88f, 0},
         {-0x1.b29002p-93f, 0x1.488a2ap-89f, 0},
         {0x1.c1d24cp-90f, 0x1.1ef2dp-88f, 0}},
        {{-0x1.bb4698p+1f, 0x1.2bd1fp+3f, 0},
         {-0x1.f518e6p+1f, 0x1.b0af0ap+2f, 0},
         {0x1.1672eep+0f, -0x1.e0ddb6p+0f, 0}},
    };
    EXPECT_TRUE(unwound_covers_the_non_zero_area_at(
        contours, {{-0x1.71d4a346257ffp+1, 0x1.fa6f6ca40b6acp+2},
                   {0x1.1091b52d475a4p+0, -0x1.d4e88d66d8905p+0},
                   {0x1.14795be2339c1p-1, -0x1.6a324e2978d4dp-1}}));
}

TEST(ContourSet, APlaceIsPutOutAtACornerOfItsLongestEdge) {
    // Small shapes within the allowance of a corner of long edges, joined to it: put out at a
    // small shape's point, the corner would move by many float steps, and the long edges would
    // turn aside all along their length.
    const Covered_Case cases[] = {
        // A triangle and a star a few units across, 6 from the corner of triangles millions
        // across that they share; the star is joined to the corner, the triangle is not.
        {{{{0x1.496bdep+20f, -0x1.6bdc5ep+19f, 0},
           {0x1.ec8e4p+20f, 0x1.11c81cp+17f, 0},
           {0x1.7fe95ep+20f, 0x1.4d5724p+18f, 0}},
          {{0x1.5b1b3p+24f, -0x1.861bccp+24f, 0},
           {-0x1.4596ccp+22f, -0x1.f4ea8cp+24f, 0},
           {0x1.496bdep+20f, -0x1.6bdc5ep+19f, 0}},
          {{0x1.496bd6p+20f, -0x1.6bdbaap+19f, 0},
           {0x1.496bccp+20f, -0x1.6bdb82p+19f, 0},
           {0x1.496bcap+20f, -0x1.6bdb86p+19f, 0}},
          {{0x1.496b8ap+20f, -0x1.6bdcfp+19f, 0},
           {0x1.496b82p+20f, -0x1.6bdce8p+19f, 0},
           {0x1.496b86p+20f, -0x1.6bdcep+19f, 0},
           {0x1.496b82p+20f, -0x1.6bdceep+19f, 0},
           {0x1.496b88p+20f, -0x1.6bdcdp+19f, 0}}},
         {{0x1.5b958ep+20, -0x1.760896aaaaaabp+18}}},
        // A triangle 14 across, 12 from that corner along an edge 5e7 long, which is cut at its
        // corner there; the crossing of the edges at the corner's lines joins the two places.
        {{{{0x1.bc007ap+19f, -0x1.fe359ep+20f, 0},
           {-0x1.ad8e98p+21f, -0x1.10235ap+19f, 0},
           {-0x1.ba968ep+19f, -0x1.50b80ap+17f, 0}},
          {{-0x1.ba968ep+19f, -0x1.50b80ap+17f, 0},
           {-0x1.3ff08ap+24f, 0x1.5bb7bep+25f, 0},
           {-0x1.52a038p+24f, -0x1.5a19b4p+25f, 0}},
          {{-0x1.ba9718p+19f, -0x1.50b25p+17f, 0},
           {-0x1.ba963cp+19f, -0x1.50b25p+17f, 0},
           {-0x1.ba9718p+19f, -0x1.50aedcp+17f, 0}}},
         {{-0x1.baa69f31cbc1bp+19, -0x1.50be49c6178a3p+17}}},
        // At ordinary sizes: a wedge two float steps wide at its upright end, below the corner of
        // a triangle on a level line, whose sides cross that line 0.015 and 0.022 from the
        // corner, where the edges of two more triangles pass; a place 0.03 across.
        {{{{0x1.db70e6p+11f, -0x1.e10378p+13f, 0},
           {0x1.01f256p+13f, -0x1.821172p+13f, 0},
           {0x1.d05632p+12f, -0x1.821178p+13f, 0}},
          {{0x1.d4ff26p+12f, -0x1.821172p+13f, 0},
           {0x1.287ceep+13f, -0x1.821172p+13f, 0},
           {0x1.a49656p+12f, -0x1.f58ce2p+14f, 0}},
          {{0x1.01f256p+13f, -0x1.821178p+13f, 0},
           {0x1.01f256p+13f, -0x1.821176p+13f, 0},
           {-0x1.5f1764p+13f, -0x1.320c3ap+13f, 0}},
          {{0x1.a4d16p+13f, -0x1.32a8bcp+12f, 0},
           {0x1.80b18cp+13f, -0x1.32a8bcp+12f, 0},
           {0x1.8898b8p+12f, -0x1.f3451ap+13f, 0}},
          {{0x1.13d408p+13f, -0x1.cc57a6p+13f, 0},
           {0x1.77b3a6p+12f, -0x1.7ba9bap+11f, 0},
           {0x1.8dd418p+12f, -0x1.7ba9bap+11f, 0}}},
         {{0x1.01f29d09780ap+13, -0x1.8210b09c7ef4dp+13}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, UnwindingCutsAPairOfEdgesTwiceAtMost) {
    const Polygons cases[] = {
        // Two corners two float steps apart, where three edges cross near both: a cut rounded
        // beside one edge's line must not leave a piece that crosses that edge again.
        {{{4, 4, 0}, {6, 2, 0}, {4, 1, 0}, {5.000001f, 0, 0}}, {{6, 2, 0}, {1, 5, 0}, {5, 0, 0}}},
        // The same where two corners lie a float step apart beside the axis, across an edge.
        {{{0, 4, 0}, {5, 6, 0}, {1, 4, 0}},
         {{1, 0, 0}, {0, 5, 0}, {-1.1920929e-07f, 4.000002f, 0}, {2, 4, 0}, {3, 6, 0}}},
        {{{-1.1920929e-07f, 3.0000005f, 0}, {2, 0, 0}, {3, 3, 0}},
         {{0, 4, 0}, {1, 2, 0}, {2, 3, 0}},
         {{3, 4, 0}, {0, 3, 0}, {3, 2, 0}, {0, 3, 0}}},
    };
    for (const Polygons& contours : cases) EXPECT_TRUE(bounds_the_non_zero_area(contours));
}

TEST(ContourSet, EdgesThatPassWithinAFloatStepOfOneCentreAreTraced) {
    // Where every other edge of a star passes within a float step or so of its centre, dozens of
    // crossings crowd there closer than the places' allowances: some are joined and some not, and
    // pieces a few float steps long between them are read as filled on both sides, or on none,
    // where an odd number of the kept edges meet at both of their ends.
    const Covered_Case cases[] = {
        // Two self-crossing stars about one centre.
        {{{{0x1.f36ef4p-13f, -0x1.ab5ebcp-19f, 0},
           {0x1.fd9506p-13f, 0x1.13b0fap-19f, 0},
           {0x1.00a552p-12f, -0x1.3c99e6p-20f, 0},
           {0x1.f3ec32p-13f, 0x1.d3bee8p-21f, 0},
           {0x1.f11b38p-13f, 0x1.016a9ap-19f, 0},
           {0x1.fbff72p-13f, -0x1.224b1p-21f, 0},
           {0x1.f748fcp-13f, -0x1.241502p-19f, 0},
           {0x1.fe547p-13f, 0x1.a4324ep-19f, 0},
           {0x1.f77fd6p-13f, -0x1.9017e4p-20f, 0},
           {0x1.fb3702p-13f, 0x1.32b9ecp-20f, 0}},
          {{0x1.f78288p-13f, -0x1.135ce8p-18f, 0},
           {0x1.f288aep-13f, -0x1.3d5784p-22f, 0},
           {0x1.f87e84p-13f, 0x1.7c528p-20f, 0},
           {0x1.fb61a6p-13f, -0x1.313892p-19f, 0},
           {0x1.f7cdbep-13f, -0x1.49d846p-21f, 0},
           {0x1.fb66bep-13f, 0x1.49d846p-21f, 0},
           {0x1.f78486p-13f, -0x1.87fcbap-22f, 0},
           {0x1.fbaff8p-13f, 0x1.87fcbap-22f, 0},
           {0x1.fe18ep-13f, 0x1.31f5a2p-20f, 0},
           {0x1.f51b9ep-13f, -0x1.31f5a2p-20f, 0},
           {0x1.f58bbep-13f, 0x1.8a856ap-19f, 0},
           {0x1.fda8bep-13f, -0x1.8a856ap-19f, 0}}},
         {{0x1.f617377293f29p-13, -0x1.d556854de2acp-22}}},
        // A star, a self-crossing contour across it, a triangle and two near copies of another.
        {{{{0x1.1041aap-12f, 0x1.f351fep-14f, 0},
           {0x1.0bd77ap-17f, -0x1.0cc792p-17f, 0},
           {-0x1.630006p-20f, 0x1.a01008p-17f, 0}},
          {{0x1.18456cp-14f, 0x1.a4d362p-15f, 0},
           {0x1.601c1cp-14f, -0x1.30f94cp-16f, 0},
           {0x1.d7d142p-14f, -0x1.3a2d0ep-15f, 0},
           {0x1.71ef96p-15f, 0x1.4f0aecp-15f, 0},
           {0x1.f8a2dcp-16f, 0x1.244514p-15f, 0},
           {0x1.d0e7b8p-14f, -0x1.74c1c4p-16f, 0},
           {0x1.74e2d6p-16f, -0x1.984fd2p-15f, 0},
           {0x1.16f2cap-13f, 0x1.7ef642p-15f, 0},
           {0x1.2da9a2p-14f, 0x1.7144b8p-16f, 0},
           {0x1.91cb42p-14f, -0x1.95463cp-15f, 0},
           {0x1.7af70cp-14f, -0x1.62567ep-16f, 0},
           {0x1.1f0a3ep-14f, 0x1.62567ep-16f, 0},
           {0x1.91a036p-14f, -0x1.3d7b46p-17f, 0},
           {0x1.31236ep-15f, 0x1.a161bcp-16f, 0},
           {0x1.9d6104p-14f, -0x1.dd7038p-15f, 0},
           {0x1.e2d318p-15f, 0x1.10063p-14f, 0},
           {0x1.7b2386p-15f, 0x1.250158p-18f, 0},
           {0x1.a77572p-14f, -0x1.71917p-19f, 0}},
          {{0x1.bc717cp-17f, 0x1.793544p-16f, 0},
           {0x1.cf8238p-14f, -0x1.290314p-20f, 0},
           {0x1.c7037ap-14f, -0x1.34d5p-15f, 0},
           {0x1.020baep-14f, 0x1.7b7576p-16f, 0},
           {0x1.6f13b6p-15f, -0x1.2e69eap-15f, 0},
           {0x1.e2776ep-14f, 0x1.2e69eap-15f, 0},
           {0x1.8dd7bcp-15f, 0x1.777f98p-16f, 0},
           {0x1.9ef5p-14f, -0x1.829bfcp-16f, 0}},
          {{0x1.fe5e7p-14f, 0x1.1cd5d8p-14f, 0},
           {0x1.118a5ap-16f, -0x1.9ca37p-15f, 0},
           {0x1.43449ep-13f, -0x1.de1b94p-16f, 0}},
          {{0x1.653d56p-14f, -0x1.4eaaf4p-14f, 0},
           {0x1.ff36bep-20f, 0x1.4d9874p-16f, 0},
           {0x1.fe5e7p-14f, 0x1.1cd5dap-14f, 0}},
          {{0x1.fe5e74p-14f, 0x1.1cd5d4p-14f, 0},
           {0x1.653d5ap-14f, -0x1.4eaafap-14f, 0},
           {0x1.118a6ap-16f, -0x1.9ca378p-15f, 0}}},
         {{0x1.4b88f91132c66p-14, -0x1.eb3447fd5bab2p-15}}},
    };
    for (const auto& [contours, samples] : cases) {
        const VL_Contour_Set set = set_of(contours, Contour_Mode_Unwind);
        set->unwind();
        EXPECT_EQ(set->unwound->mode, Contour_Mode_Plain);
        EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
    }
}

TEST(ContourSet, NearCopiesOfACornerAreTraced) {
    // Corners of three contours lie a few float steps apart, and the edges that leave them cross
    // one another beside them: two places that rounding left apart each end an odd number of
    // the kept edges, and the piece between them, six float steps long at one and five at the
    // other, is read as filled on both sides.
    const Covered_Case cases[] = {
        {{{{0x1.721e22p-4f, 0x1.a9799cp-5f, 0},
           {0x1.080f3cp-4f, 0x1.153ec2p-4f, 0},
           {0x1.f9b708p-5f, 0x1.130d8p-7f, 0}},
          {{0x1.4d9422p-4f, 0x1.329f86p-6f, 0},
           {0x1.a0510cp-5f, 0x1.4e975ap-4f, 0},
           {0x1.79c9fap-4f, 0x1.1db3a6p-6f, 0},
           {0x1.54140cp-5f, 0x1.808e9ep-4f, 0}},
          {{0x1.a05108p-5f, 0x1.4e975cp-4f, 0},
           {0x1.79c9f6p-4f, 0x1.1db3a8p-6f, 0},
           {0x1.541408p-5f, 0x1.808eap-4f, 0}},
          {{0x1.29918p-4f, 0x1.3cd8p-5f, 0},
           {0x1.79c9f6p-4f, 0x1.1db3aep-6f, 0},
           {0x1.0088cap-4f, 0x1.458574p-4f, 0}},
          {{0x1.1c3352p-8f, 0x1.94ddf2p-4f, 0},
           {0x1.48d188p-4f, 0x1.4783bap-5f, 0},
           {0x1.99bb98p-7f, 0x1.735cdap-8f, 0}}},
         {{0x1.2647991764cap-4, 0x1.b64c647949b6p-5}}},
        {{{{-0x1.26c7e4p-11f, -0x1.f598c4p-7f, 0},
           {-0x1.0f60d8p-7f, -0x1.23f208p-8f, 0},
           {0x1.fe2418p-10f, -0x1.235e7cp-6f, 0}},
          {{0x1.774758p-9f, -0x1.1c2d38p-9f, 0},
           {-0x1.e4a58cp-7f, 0x1.8a3472p-11f, 0},
           {0x1.f1cecep-10f, -0x1.09b30ap-6f, 0},
           {-0x1.df6edep-7f, -0x1.608ec4p-7f, 0}},
          {{-0x1.26c7e4p-11f, -0x1.f598cap-7f, 0},
           {-0x1.0f60d8p-7f, -0x1.23f20ep-8f, 0},
           {0x1.fe2418p-10f, -0x1.235e82p-6f, 0}},
          {{-0x1.e37eccp-8f, -0x1.87a0b8p-7f, 0},
           {-0x1.aa9cd2p-7f, -0x1.ea89dp-9f, 0},
           {0x1.fe241cp-10f, -0x1.235e78p-6f, 0}}},
         {{-0x1.e1c8efbba8f7cp-8, -0x1.5de041fa89154p-7}}},
    };
    for (const auto& [contours, samples] : cases) {
        const VL_Contour_Set set = set_of(contours, Contour_Mode_Unwind);
        set->unwind();
        EXPECT_EQ(set->unwound->mode, Contour_Mode_Plain);
        EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
    }
}

/// Two zigzags of strokes across a square, one of rows and one of columns, wound alike: every
/// stroke of one crosses every stroke of the other.
Polygons crosshatch(int strokes) {
    constexpr float low = 0.25f;
    constexpr float high = 6;
    constexpr float margin = 0.5f;
    const float pitch = (high - low - 2 * margin) / float(strokes);
    Polygon rows;
    Polygon columns;
    for (int i = 0; i <= strokes; ++i) {
        const float end = i % 2 == 0 ? low : high;
        const float at = low + margin + pitch * float(i);
        rows.push_back({end, at, 0});
        columns.push_back({at + pitch / 4, end, 0});
    }
    // Each closes through a corner beside the ends of its strokes, so that none lies on its
    // closing edge.
    rows.push_back({0, (rows.front().y + rows.back().y) / 2, 0});
    columns.push_back({(columns.front().x + columns.back().x) / 2, 0, 0});
    std::ranges::reverse(columns);
    return {rows, columns};
}

TEST(ContourSet, UnwindsAnEdgeThatCrossesEveryOther) {
    // Each crossing cuts both edges there: with 80 strokes each, every stroke is cut 80 times,
    // and the edges grow by twice the 6400 crossings, many times more than the contours have.
    constexpr int strokes = 80;
    constexpr double most_seconds = 4 * sanitizer_slowdown;
    const Polygons contours = crosshatch(strokes);
    const VL_Contour_Set set = set_of(contours, Contour_Mode_Unwind);
    const std::clock_t start = std::clock();
    set->unwind();
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, most_seconds);
    EXPECT_TRUE(bounds_the_non_zero_area(contours));
}

/// A self-crossing contour and a copy of it a float step or so off, with triangles on two of its
/// corners that run along its edges the other way round.
Polygons self_crossing_contour_and_near_copy() {
    return {
        {{0x1.f16aa4p-1f, 0x1.956cc4p-3f, 0},
         {0x1.9dc03ap-1f, -0x1.cdc082p-5f, 0},
         {0x1.2b11cp+0f, 0x1.baf6b4p-4f, 0},
         {0x1.bcef3p-1f, 0x1.35870ap-3f, 0},
         {0x1.2b1334p+0f, -0x1.bad27cp-4f, 0},
         {0x1.9dbeb6p-1f, 0x1.cd6de4p-5f, 0},
         {0x1.f16ff8p-1f, -0x1.956fd4p-3f, 0}},
        {{0x1.a5b19ap-1f, 0x1.8234ap-4f, 0},
         {0x1.9d0a3ep-1f, 0x1.a519cep-5f, 0},
         {0x1.f252fap-1f, -0x1.95ee3ep-3f, 0},
         {0x1.0fafcep+0f, 0x1.85e6dep-3f, 0}},
        {{0x1.f16a94p-1f, 0x1.956c84p-3f, 0},
         {0x1.9dc02ap-1f, -0x1.cdc182p-5f, 0},
         {0x1.2b11b8p+0f, 0x1.baf634p-4f, 0},
         {0x1.9dbea6p-1f, 0x1.cd6ce4p-5f, 0},
         {0x1.f16fe8p-1f, -0x1.957014p-3f, 0}},
        {{0x1.9dc03ap-1f, -0x1.cdc082p-5f, 0},
         {0x1.f16aa4p-1f, 0x1.956cc4p-3f, 0},
         {0x1.2b1334p+0f, -0x1.bad27cp-4f, 0}},
        {{0x1.f16aa4p-1f, 0x1.956cc4p-3f, 0},
         {0x1.9dc03ap-1f, -0x1.cdc082p-5f, 0},
         {0x1.33333p+0f, 0x1.586926p-16f, 0}},
    };
}

TEST(ContourSet, EdgesThatCrossNearCopiesOfThemselvesAreUnwound) {
    // A self-crossing contour and a copy of it a float step or so off, with triangles on two of
    // its corners: pieces of the copies cross one another near those corners again and again.
    // Decided exactly, each pair of edges crosses once at most, and the unwound contours bound
    // the area.
    const Polygons contours = self_crossing_contour_and_near_copy();
    EXPECT_TRUE(bounds_the_non_zero_area(contours));
}

TEST(ContourSet, UnwindsManySeparateSquaresPromptly) {
    // Squares apart from one another: an edge meets only its neighbours in its own square.
    // Along a diagonal, a ray from an edge's middle meets only the other side of its square; in
    // a row, as the letters of a line of text, a ray along the row meets every square before
    // its own. A frame far larger than the row, wound the other way, leaves every square a hole.
    // In a column, as the stems of letters set flush left, every square's corners share their
    // coordinates across the sweep. As the bars of a chart, each a little taller than the one
    // before, the rays from the bars' sides lie at as many levels, and each meets every side
    // before its own. Unwinding may not take time for every pair of edges or corners.
    constexpr int square_count = 3072;
    constexpr float pitch = 2;
    constexpr float frame_size = 1e7;
    constexpr float bar_height = 10;
    constexpr float bar_growth = 1e-3;
    constexpr double most_seconds = 1.5 * sanitizer_slowdown;
    enum Layout { Along_A_Diagonal, In_A_Row, In_A_Row_In_A_Frame, In_A_Column, As_Bars };
    for (const Layout layout :
         {Along_A_Diagonal, In_A_Row, In_A_Row_In_A_Frame, In_A_Column, As_Bars}) {
        Polygons contours;
        for (int i = 0; i < square_count; ++i) {
            const float along = pitch * float(i);
            const float x = layout == In_A_Column ? 0 : along;
            const float y = layout == Along_A_Diagonal || layout == In_A_Column ? along : 0;
            const float height = layout == As_Bars ? bar_height + bar_growth * float(i) : 1;
            contours.push_back(
                {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + height, 0}, {x, y + height, 0}});
        }
        if (layout == In_A_Row_In_A_Frame) {
            contours.push_back({{-frame_size, -frame_size, 0},
                                {-frame_size, frame_size, 0},
                                {frame_size, frame_size, 0},
                                {frame_size, -frame_size, 0}});
        }
        const VL_Contour_Set set = set_of(contours, Contour_Mode_Unwind);
        // Time spent on this process alone, however busy the machine is.
        const std::clock_t start = std::clock();
        set->unwind();
        EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, most_seconds) << layout;
        EXPECT_EQ(contours_of(*set->unwound), contours) << layout;
    }
}

TEST(ContourSet, UnwindsManyCopiesOfOneContourPromptly) {
    // Every place of the square is shared by a node of each copy, and every side by an edge of
    // each: telling whether two nodes share a place, or two edges a side, may not take time for
    // every copy. Nor may the ray from each edge tell every other edge of its side from its start
    // without rounding: off the axes, each such test sums many products.
    constexpr int copy_count = 400;
    const Polygon triangle{
        {0.1234567f, 0.7654321f, 0}, {3.3333333f, 0.4567891f, 0}, {1.7777777f, 2.9876543f, 0}};
    const struct {
        Polygon contour;
        double most_seconds;
    } cases[] = {{square(0, 1), 12 * sanitizer_slowdown}, {triangle, 4 * sanitizer_slowdown}};
    for (const auto& [contour, most_seconds] : cases) {
        const Polygons copies(copy_count, contour);
        const VL_Contour_Set set = set_of(copies, Contour_Mode_Unwind);
        const std::clock_t start = std::clock();
        set->unwind();
        EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, most_seconds);
        EXPECT_NEAR(area_of(triangles_of(set)), area_of({contour}), 1e-5);
    }
}

TEST(ContourSet, FeaturesSmallButWellAboveRoundingKeepTheirShape) {
    // Each feature spans many float steps at its coordinates' size: nothing that allows for
    // rounding may close it or fill it.
    constexpr float far_away = 1e6;
    const auto box = [](float left, float bottom, float right, float top) {
        return Polygon{{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    };
    const Polygon at_the_origin{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const struct {
        const char* name;
        Polygons contours;
        std::vector<std::pair<double, double>> samples;
    } cases[] = {
        {"a slot 1e-3 wide in a shape 1e3 across",
         {{{0, 0, 0},
           {1000, 0, 0},
           {1000, 1000, 0},
           {500.001f, 1000, 0},
           {500.001f, 900, 0},
           {500, 900, 0},
           {500, 1000, 0},
           {0, 1000, 0}}},
         {{500.0005, 950}, {499.9, 950}, {500.1, 950}}},
        {"a notch 1e-3 deep in an edge 1e3 long",
         {{{0, 0, 0},
           {1000, 0, 0},
           {1000, 1000, 0},
           {500.002f, 1000, 0},
           {500.001f, 999.999f, 0},
           {500, 1000, 0},
           {0, 1000, 0}}},
         {{500.001, 999.9995}, {500.001, 999.998}}},
        {"a gap 1e-2 wide between edges 1e3 long",
         {box(0, 0, 1000, 1000), box(0, 1000.01f, 1000, 2000)},
         {{500, 1000.005}, {500, 999.9}, {500, 1000.1}}},
        {"a gap 1e-5 wide near 1",
         {box(0, 0, 1, 1), box(0, 1.00001f, 1, 2)},
         {{0.5, 1.000005}, {0.5, 0.9999}, {0.5, 1.0001}}},
        {"a gap of half a unit near 1e6, with a triangle at the origin",
         {box(far_away, far_away, far_away + 10, far_away + 10),
          box(far_away, far_away + 10.5f, far_away + 10, far_away + 20), at_the_origin},
         {{far_away + 5, far_away + 10.25}, {far_away + 5, far_away + 9}, {0.25, 0.25}}},
        {"two triangles 1e-4 apart, turned by a half turn: corners near zero lie 1e-16 off it",
         turned(
             {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{1e-4f, 0, 0}, {1.0001f, 0, 0}, {1.0001f, 1, 0}}},
             2),
         {{-1.00005, -0.5}, {-1.00008751, -0.74992499}, {-1.000075, -0.99995}}},
        {"a tip reaching 1e-4 past a corner that lies 1e-19 off its edge, 1e-15 from level",
         {{{-8, 1e-15f, 0}, {-8, -8, 0}, {0, -8, 0}},
          {{-0.0008f, 0, 0}, {-8.0008f, 1e-15f, 0}, {-0.0008f, -8, 0}}},
         {{-8.0002, -0.0004}, {-8.0004, -0.0001}}},
        {"a slot a unit wide near 1e6, with a triangle at the origin",
         {{{far_away, far_away, 0},
           {far_away + 20, far_away, 0},
           {far_away + 20, far_away + 20, 0},
           {far_away + 11, far_away + 20, 0},
           {far_away + 11, far_away + 2, 0},
           {far_away + 10, far_away + 2, 0},
           {far_away + 10, far_away + 20, 0},
           {far_away, far_away + 20, 0}},
          at_the_origin},
         {{far_away + 10.5, far_away + 10}, {far_away + 9.5, far_away + 10}}},
    };
    for (const auto& [name, contours, samples] : cases) {
        const Outputs outputs(contours);
        for (const auto& [x, y] : samples) {
            int winding = 0;
            for (const Polygon& contour : contours) winding += winding_at(contour, x, y);
            EXPECT_TRUE(outputs.cover_as_their_rules(x, y, winding))
                << name << " at " << x << "," << y;
        }
    }
}

TEST(ContourSet, ShapesAFewFloatStepsAcrossKeepTheAreaAroundThem) {
    // Ten million units out floats lie a unit apart: the small shapes' crossings round onto their
    // corners, and the large triangle around them must still be covered above and beside them.
    const Polygon above_the_diagonal{{2e7f, -2e7f, 0}, {2e7f, 2e7f, 0}, {-2e7f, 2e7f, 0}};
    const Polygon right_of_the_diagonal{{2e7f, 2e7f, 0}, {2e7f, -2e7f, 0}, {-2e7f, -2e7f, 0}};
    const Covered_Case cases[] = {
        // A spike whose top is where an edge of the triangle beside it crosses it, rounded.
        {{{{1e7f, 10000001, 0}, {10000001, 10000001, 0}, {10000003, 1e7f, 0}},
          {{10000001, 1e7f, 0}, {10000002, 10000001, 0}, {10000002, 10000001, 0}},
          above_the_diagonal},
         {{12500000, -5000000}, {1e7 + 3, 1e7 + 5}, {0, 1.5e7}, {1.9e7, 1.9e7}}},
        // A triangle with an edge on the diagonal, and one whose edges cross the diagonal and the
        // first one, all rounded onto corners: from there both edges of its top run along the
        // level to its two ends.
        {{{{10000002, 10000003, 0}, {10000002, 10000002, 0}, {10000001, 10000001, 0}},
          right_of_the_diagonal,
          {{1e7f, 10000002, 0}, {10000001, 10000002, 0}, {10000003, 10000001, 0}}},
         {{16875000, -5000000}, {1.9e7, 1.5e7}, {0, -1.5e7}}},
        // Crossings rounded a unit aside put two edges in the wrong order where they leave one
        // place: they cross there, not a unit further along the level, where they would cross
        // back.
        {{above_the_diagonal,
          {{10000001, 10000003, 0}, {10000004, 10000002, 0}, {10000003, 1e7f, 0}},
          {{1e7f, 1e7f, 0}, {10000002, 10000003, 0}, {10000001, 10000002, 0}},
          {{10000001, 1e7f, 0},
           {10000004, 10000003, 0},
           {1e7f, 10000001, 0},
           {10000004, 10000001, 0}}},
         {{12500000, -5000000}, {0, 1.5e7}, {1.9e7, 1.9e7}}},
        // The same where the lines of two edges that leave one place in the wrong order meet
        // just above it, rounded onto its level.
        {{above_the_diagonal,
          {{10000003, 10000004, 0},
           {10000006, 10000004, 0},
           {1e7f, 10000001, 0},
           {10000003, 10000004, 0},
           {10000001, 9999997, 0}},
          {{10000002, 10000003, 0}, {10000005, 1e7f, 0}, {10000003, 10000003, 0}}},
         {{12500000, -5000000}, {0, 1.5e7}, {1.9e7, 1.9e7}}},
        // An edge up to a top crosses the edge beside it just below the top, rounded onto it: the
        // top's event needs its two edges side by side, so the crossing is taken.
        {{{{10000001, 10000001, 0}, {10000002, 10000003, 0}, {1e7f, 10000002, 0}},
          above_the_diagonal,
          {{1e7f, 10000001, 0},
           {10000001, 10000002, 0},
           {10000001, 10000001, 0},
           {1e7f, 10000002, 0},
           {10000001, 10000002, 0}}},
         {{12500000, -5000000}, {0, 1.5e7}, {1.9e7, 1.9e7}}},
        // An edge up to the top of a spike, whose repeated corner folds away, ends at a crossing
        // rounded onto that top, where the spike's other edge does not: it goes on to the top.
        {{{{10000002, 10000001, 0}, {10000002, 10000001, 0}, {10000001, 1e7f, 0}},
          {{10000001, 10000001, 0},
           {10000003, 1e7f, 0},
           {10000003, 10000003, 0},
           {10000002, 1e7f, 0}},
          above_the_diagonal},
         {{12500000, -5000000}, {0, 1.5e7}, {1.9e7, 1.9e7}}},
        // Shapes of a few units at a million, where floats lie a sixteenth apart, beside a large
        // triangle: their crossings round onto one another's level.
        {{{{1000001, 1000001.94f, 0},
           {1000000, 1000003, 0},
           {1000004, 1000002, 0},
           {1000003, 1000003, 0}},
          {{1000003, 1000002, 0},
           {1000003.25f, 1000003, 0},
           {1000001, 1000002, 0},
           {1000001, 1000003, 0}},
          {{-2e7f, 2e7f, 0}, {2e7f, -2e7f, 0}, {-2e7f, -2e7f, 0}}},
         {{-5250000, -9500000}, {-1.5e7, 1e7}, {1e7, -1.5e7}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, AHoleNearZeroInALargeShapeIsLeftOpen) {
    // A triangle a hair across near zero inside a square units across: the chain points at the
    // hole lie off the lines from the square's corners by a hair, which products rounded to
    // doubles lose, and a triangle fanned from a far corner covered the hole.
    const Polygons contours{{{0x1.3be104p-55f, -0x1.29e736p-56f, 0},
                             {0x1.3be104p-55f, 0x1.327082p-55f, 0},
                             {-0x1.7678f6p-56f, 0x1.327082p-55f, 0}},
                            {{-0x1.a47bc8p+0f, 0x1.a47bc8p+0f, 0},
                             {0x1.a47bc8p+0f, 0x1.a47bc8p+0f, 0},
                             {0x1.a47bc8p+0f, -0x1.a47bc8p+0f, 0},
                             {-0x1.a47bc8p+0f, -0x1.a47bc8p+0f, 0}}};
    const Samples in_the_hole{{0x1.41370e64b5dccp-56, 0x1.6f9cbe0e7d568p-56},
                              {0x1.87921b4b1c433p-56, 0x1.4a89586b851ecp-56}};
    const Samples beside_it{{0x1.d7d83d4a3d70ap-55, -0x1.8ed31d169ad42p-55},
                            {0x1.b3f8fa5a71de6p-55, 0x1.4a89586b851ecp-56},
                            {-0x1.2eba702068db9p-56, 0x1.9f242e4c5d638p-55}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, in_the_hole));
    EXPECT_TRUE(covers_as_its_rules_at(contours, beside_it));
}

TEST(ContourSet, AShapeNearZeroBesideALargeShapesCornerThereKeepsItsArea) {
    // A triangle a hair across near zero, crossed by the edge of a triangle millions across from
    // its corner at zero: the crossing lies near zero as closely as the corner does, and the
    // small triangle's other edges, which pass beside it by a hair, do not meet it.
    const Polygons contours{
        {{0x1.f38148p+20f, 0x1.948b76p+22f, 0}, {-0x1.9b73b6p+22f, 0x1.8f27aep+20f, 0}, {0, 0, 0}},
        {{0x1.00415cp-64f, -0x1.bcccfcp-65f, 0},
         {0x1.dc59e8p-64f, 0x1.a70dbcp-64f, 0},
         {-0x1.5aa97cp-66f, 0x1.a69c3ep-65f, 0}}};
    const Samples samples{{-0x1.570e4eeeecbfcp-64, 0x1.f26094f999999p-65},
                          {0x1.5cc1011d1c1a4p-65, 0x1.96140c5e46d0fp-66},
                          {-0x1.11e8954a56032p-65, 0x1.3fdb1d1ff08e4p-67},
                          {0x1.91b6264f43968p-65, 0x1.4e0fea14c8f06p-65}};
    EXPECT_TRUE(covers_by_even_odd_at(contours, samples));
}

TEST(ContourSet, ACornerNearZeroAHairBesideALongEdgeLiesOnItsSide) {
    // The bottom of a triangle a hair across near zero lies a hair right of the edge of a
    // triangle hundreds across up to its corner at zero: rounded products put it on that edge's
    // line, and the bottom's edges went in on the wrong side of it.
    const Polygons contours{
        {{0x1.e69376p-70f, -0x1.3a9b7ap-70f, 0},
         {0x1.c8e6c2p-72f, -0x1.d666cap-71f, 0},
         {0x1.249c48p-70f, 0x1.dc53bcp-72f, 0}},
        {{0x1.967414p+9f, 0x1.8582e6p+8f, 0},
         {-0x1.e577cap+10f, -0x1.151f72p+8f, 0},
         {0x1.d2282p+8f, -0x1.cb0e1ap+9f, 0}},
        {{-0x1.005f3ap+8f, 0x1.d61bf6p+8f, 0}, {-0x1.06d564p+9f, -0x1.97fcfp+6f, 0}, {0, 0, 0}}};
    const Samples samples{{0x1.aa207b9d70a3dp-71, -0x1.c03ff6b5c28f5p-71},
                          {-0x1.5e4566bef9db2p-73, -0x1.2726e7126e979p-70},
                          {0x1.65de30be353f7p-71, -0x1.4e804a4ac0832p-71},
                          {0x1.4b04722f9db22p-73, -0x1.f811e6fdf3b65p-72}};
    EXPECT_TRUE(covers_by_even_odd_at(contours, samples));
}

TEST(ContourSet, ATinyShapeAcrossALargeShapesCornerNearZeroKeepsItsArea) {
    // Grids turned by a quarter turn in doubles: a triangle far smaller than a float step at the
    // large one's size lies across the large one's corner at or near zero, whose edges reach out
    // to corners units away. Where the lines meet and which of them an edge follows are worked
    // out from the ends near the tiny triangle.
    const Covered_Case cases[] = {
        // A place a hair from the corner at zero was taken for the corner itself.
        {{{{0x1.ec5294p-6f, -0x1.974c22p-58f, 0}, {0x1.ec5294p-6f, -0x1.ec5294p-6f, 0}, {0, 0, 0}},
          {{0x1.a6e7b4p-91f, -0x1.5cp-143f, 0},
           {0x1.a6e7b4p-92f, -0x1.6p-144f, 0},
           {-0x1.5cp-143f, -0x1.a6e7b4p-91f, 0}}},
         {{0x1.c9291025e353fp-91, -0x1.1ebaca6c8b43ap-92},
          {0x1.76b1a416872b1p-93, -0x1.b10e083126ea4p-96},
          {0x1.4cfed6ffcb922p-92, -0x1.7db6d18553264p-92},
          {0x1.56473a66594afp-91, -0x1.06337ef5c28f8p-92}}},
        {{{{0x1.c15ccep-55f, -0x1.a3ad4ep-56f, 0},
           {0x1.ae1c5cp-61f, -0x1.af28d6p-55f, 0},
           {-0x1.ad337ap-56f, -0x1.a3ad4ep-56f, 0}},
          {{0x1.251d88p-2f, -0x1.251d88p-2f, 0},
           {0x1.ae1c5cp-61f, -0x1.a3ad4ep-56f, 0},
           {0x1.251d88p-2f, -0x1.86d20cp-3f, 0}}},
         {{-0x1.ce00ad6463f13p-58, -0x1.11bbded31a9fcp-55},
          {0x1.158090316872ep-59, -0x1.35a77e8cp-55},
          {-0x1.df3372fc8e7ep-58, -0x1.405976d28c8acp-55}}},
    };
    expect_each(cases, covers_by_even_odd_at);
}

TEST(ContourSet, ShapesNearZeroBesideTheNearEndsOfLongEdgesKeepTheirAreaWhenUnwound) {
    // Near zero, the rounding at a long edge's far end is millions of float steps of the set's
    // own points there: measured so, small shapes by the long edge's end near zero lay on its
    // line, their corners were joined to its end, or crossings by it were moved onto them.
    const Covered_Case cases[] = {
        // A triangle a hair across by the corner at zero of one tenths across.
        {{{{-0x1.530a4ep-49f, -0x1.e3e7c2p-49f, 0},
           {-0x1.76d4e4p-49f, -0x1.973632p-49f, 0},
           {-0x1.1e49f2p-48f, -0x1.d947acp-50f, 0}},
          {{-0x1.8751a4p-3f, 0x1.144b86p-5f, 0}, {0x1.2029e4p-7f, -0x1.8cf5c8p-3f, 0}, {0, 0, 0}}},
         {{-0x1.a517a0fd70a3dp-49, -0x1.f50d0a7ae147cp-49},
          {-0x1.0219a9edb8bacp-49, -0x1.216ea1ea4a8c1p-48}}},
        // A triangle tenths across, crossed by an edge of one tens of millions across from its
        // corner at zero, beside that corner.
        {{{{-0x1.97b06cp+23f, 0x1.97b06cp+23f, 0},
           {0, 0, 0},
           {-0x1.97b06cp+23f, -0x1.97b06cp+23f, 0}},
          {{-0x1.08a242p-3f, 0x1.059f44p-3f, 0},
           {-0x1.51c234p-10f, 0, 0},
           {-0x1.2ecdaap-5f, -0x1.542de2p-5f, 0}}},
         {{-0x1.e81f5cf624dd4p-7, 0x1.d8904a22d0e54p-10},
          {-0x1.cc8dbd49ba5e4p-7, 0x1.0fef39cac084p-10}}},
        // A sliver a hundred-millionth long by the corner at zero of a triangle tenths across.
        {{{{0x1.3f506ap-27f, -0x1.a9c08ep-29f, 0},
           {-0x1.60394ep-81f, -0x1.a9c08ep-29f, 0},
           {0x1.3f506ap-27f, -0x1.082afap-79f, 0}},
          {{0x1.3018f6p-4f, -0x1.3018f6p-5f, 0}, {-0x1.3018f6p-5f, -0x1.3018f6p-5f, 0}, {0, 0, 0}}},
         {{0x1.564e027ae147ap-31, -0x1.8ccd1149ba5e8p-31},
          {-0x1.6c46070e56048p-31, -0x1.4420082985f08p-29}}},
        // Two thin triangles from one far corner, one a float step wide near zero, the other
        // sharing its edge there: the set was lost whole.
        {{{{0x1.a5d468p-62f, -0x1.7054e4p-62f, 0},
           {0x1.a5d466p-62f, -0x1.7054d8p-62f, 0},
           {-0x1.5ef942p+19f, 0x1.ef88e4p+16f, 0}},
          {{0x1.f4c03cp-7f, -0x1.b1d878p-4f, 0},
           {0x1.a5d468p-62f, -0x1.7054e4p-62f, 0},
           {-0x1.5ef942p+19f, 0x1.ef88e4p+16f, 0}}},
         {{-0x1.4c21c12f9db22p-6, -0x1.14717352f1a9ep-6},
          {-0x1.df22d718793dbp-7, -0x1.cb01cb1e9e1b1p-5}}},
        // A thin triangle a unit long whose corners near zero lie hairs apart.
        {{{{0x1.27d2eep-60f, 0x1.a2b606p-67f, 0},
           {0, 0, 0},
           {-0x1.511dcp-63f, 0x1.1b1c28p-51f, 0},
           {-0x1p-1f, 0x1.8p+0f, 0}}},
         {{0x1.2bcb734c18935p-63, 0x1.f45c2e72c8b43p-63},
          {0x1.25ae4fdf9e83ep-61, 0x1.fe08f0e000d1bp-63}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, EdgesNearZeroAreCrossedWhereTheirLinesMeetThere) {
    // Where two lines meet, and how far a point lies beside a line, are worked out from the ends
    // nearer the place: from a corner units or millions away, a place near zero keeps only that
    // corner's precision, and shapes there were taken for lying on a long edge's line, or crossed
    // at its far end's rounding.
    const Covered_Case cases[] = {
        // A triangle a hair across, crossed near zero by an edge of a triangle millions across
        // from its corner at zero.
        {{{{0x1.f38148p+20f, 0x1.948b76p+22f, 0},
           {-0x1.9b73b6p+22f, 0x1.8f27aep+20f, 0},
           {0, 0, 0}},
          {{0x1.00415cp-64f, -0x1.bcccfcp-65f, 0},
           {0x1.dc59e8p-64f, 0x1.a70dbcp-64f, 0},
           {-0x1.5aa97cp-66f, 0x1.a69c3ep-65f, 0}}},
         {{0x1.b2bae27906e44p-69, 0x1.e4f74cee48ef8p-66},
          {-0x1.98d040550331ep-67, 0x1.9c19c83b851ebp-65}}},
        // A triangle a hair across across the corner, a hair from zero, of one tenths across.
        {{{{0x1.c15ccep-55f, -0x1.a3ad4ep-56f, 0},
           {0x1.ae1c5cp-61f, -0x1.af28d6p-55f, 0},
           {-0x1.ad337ap-56f, -0x1.a3ad4ep-56f, 0}},
          {{0x1.251d88p-2f, -0x1.251d88p-2f, 0},
           {0x1.ae1c5cp-61f, -0x1.a3ad4ep-56f, 0},
           {0x1.251d88p-2f, -0x1.86d20cp-3f, 0}}},
         {{0x1.33682fb0ef78p-56, -0x1.4da5e00683371p-55},
          {0x1.88a33e5be7e3ap-56, -0x1.504d13eb6c7fp-55}}},
        // Two contours of small-grid corners whose zero coordinates are hairs off zero.
        {{{{0x1.2c0f0ep-60f, -0x1.99999ap-2f, 0},
           {-0x1.99999ap-2f, 0x1.99999ap-3f, 0},
           {0, -0x1.0cb03ep-54f, 0},
           {0x1.ab72acp-61f, 0, 0}},
          {{-0x1.99999ap-3f, 0, 0},
           {-0x1.9d367cp-62f, 0, 0},
           {-0x1.99999ap-3f, -0x1.7891d2p-51f, 0}}},
         {{-0x1.ac209cc7df3b6p-57, -0x1.0fad1ce4fdf3ap-57},
          {-0x1.b6010d6e2339cp-57, -0x1.0a9658cdd4951p-55}}},
        // A triangle a hair across near zero, and triangles hundreds across, one with its corner
        // at zero.
        {{{{0x1.e69376p-70f, -0x1.3a9b7ap-70f, 0},
           {0x1.c8e6c2p-72f, -0x1.d666cap-71f, 0},
           {0x1.249c48p-70f, 0x1.dc53bcp-72f, 0}},
          {{0x1.967414p+9f, 0x1.8582e6p+8f, 0},
           {-0x1.e577cap+10f, -0x1.151f72p+8f, 0},
           {0x1.d2282p+8f, -0x1.cb0e1ap+9f, 0}},
          {{-0x1.005f3ap+8f, 0x1.d61bf6p+8f, 0}, {-0x1.06d564p+9f, -0x1.97fcfp+6f, 0}, {0, 0, 0}}},
         {{0x1.2ac54bf42c3cap-70, -0x1.161e61c474538p-71},
          {0x1.aa207b9d70a3dp-71, -0x1.c03ff6b5c28f5p-71}}},
        // Two triangles tenths across whose corners near zero are hairs off it.
        {{{{0x1.99999ap-4f, -0x1.99999ap-4f, 0}, {-0x1.b29e18p-57f, 0, 0}, {0, -0x1.333334p-2f, 0}},
          {{0x1.333334p-2f, 0x1.f86d78p-53f, 0},
           {-0x1.389986p-61f, 0, 0},
           {0, -0x1.05e4fep-52f, 0}}},
         {{0x1.2752e04ba54a1p-57, -0x1.8544f7ea0bb06p-57},
          {0x1.b3c47e22126e9p-55, -0x1.1e02ba49ced91p-55}}},
        // A triangle thousands across from a corner a hair from zero, and a tiny one there.
        {{{{0x1.a6a302p-85f, 0x1.caab4ep-86f, 0},
           {0x1.ace6c8p+11f, -0x1.ace6c8p+11f, 0},
           {-0x1.d91b1p-43f, -0x1.ace6c8p+11f, 0}},
          {{0x1.a6a302p-85f, -0x1.38a54cp-84f, 0},
           {0x1.3f50dp-83f, 0x1.0efd7ap-83f, 0},
           {0x1.3f50dp-83f, -0x1.38a54cp-84f, 0}}},
         {{0x1.a86b5acd566dp-84, -0x1.bdd1e723d70a4p-85},
          {0x1.a86b5acd566dp-84, -0x1.9261a46e147aep-84}}},
        // A corner a hair below a nearly level edge of another triangle, whose end lies a hair
        // beyond it: the edge from the corner crosses the level one just above it.
        {{{{0x1.078ea2p-54f, 0x1.9c6e1ap-47f, 0},
           {0x1.4p+1f, -0x1.995da4p-58f, 0},
           {-0x1.94c16ep-56f, 0x1.3f3e94p-59f, 0}},
          {{0x1.86f386p-50f, -0x1.4p+1f, 0}, {0x1.01f628p-62f, 0, 0}, {0x1.4p+0f, 0x1.4p+0f, 0}}},
         {{0x1.5ced78ad15811p-49, 0x1.9c622115e7b7ep-48},
          {0x1.61243e8c170a4p-49, 0x1.66a3641a4676dp-47}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, AShapeFarSmallerThanAFloatStepOfALongEdgeNearItsEndStaysApartFromThatEnd) {
    // A triangle 1e-28 across lies across the corner at zero of one hundredths across, one of
    // its edges along the large one's nearly level edge from that corner: at the long edge's
    // size it lay at a point, and at the corner, and was joined to it.
    const Polygons contours{
        {{0x1.ec5294p-6f, -0x1.974c22p-58f, 0}, {0x1.ec5294p-6f, -0x1.ec5294p-6f, 0}, {0, 0, 0}},
        {{0x1.a6e7b4p-91f, -0x1.5cp-143f, 0},
         {0x1.a6e7b4p-92f, -0x1.6p-144f, 0},
         {-0x1.5cp-143f, -0x1.a6e7b4p-91f, 0}}};
    EXPECT_TRUE(
        covers_as_its_rules_at(contours, {{0x1.dd75b8883126fp-92, -0x1.633d82b851ebep-94},
                                          {0x1.c50ee7b86c227p-92, -0x1.93ca2f09d4954p-93},
                                          {0x1.c9291025e353fp-91, -0x1.1ebaca6c8b43ap-92}}));
}

TEST(ContourSet, AnEdgeIsCutAtTheEndsOfAnEdgeOnItsLineInTheirOrderAlongIt) {
    // A triangle of the least floats lies on the diagonal of a triangle tens of millions across,
    // its edge along the diagonal's line: measured along the diagonal from its far start, both
    // ends of that edge lay halfway, the diagonal was cut at them in the wrong order, and the
    // unwinding gave up.
    const Polygons contours{
        {{0x1.8p-148f, 0, 0}, {0x1p-146f, -0x1p-148f, 0}, {-0x1p-149f, -0x1p-149f, 0}},
        {{0x1.312dp+24f, 0x1.312dp+24f, 0},
         {0x1.312dp+24f, -0x1.312dp+24f, 0},
         {-0x1.312dp+24f, -0x1.312dp+24f, 0}}};
    EXPECT_TRUE(unwound_covers_the_non_zero_area_at(contours, {{0x1p+23, -0x1p+23}}));
}

TEST(ContourSet, WindingsNearZeroAreReadWhereLongEdgesCrossTheirRays) {
    // A quad a hair across near zero lies inside the corner at zero of a triangle a hundred
    // thousand across, a hair from one of its edges: where that edge crosses the rays from the
    // quad's edges, worked out from its far corner, came out on either side of them, the quad's
    // edges read different windings, and the unwinding gave up.
    const Polygons contours{
        {{0x1.d5f0bap+15f, 0x1.3fe5c8p+15f, 0}, {0x1.6aacbcp+13f, -0x1.189afcp+16f, 0}, {0, 0, 0}},
        {{0x1.5e75aep-63f, -0x1.72a78ep-63f, 0},
         {0x1.01792ap-65f, -0x1.61296cp-63f, 0},
         {0x1.f9a2f8p-64f, -0x1.23aee8p-64f, 0},
         {0x1.0cfdbp-63f, -0x1.5d5d88p-63f, 0}}};
    EXPECT_TRUE(unwound_covers_the_non_zero_area_at(
        contours, {{0x1.d451924p-64, -0x1.30c17d8p-63}, {0x1p+14, -0x1p+14}}));
}

TEST(ContourSet, EdgesFromOnePlaceToCornersNearZeroAHairApartReadTheWindingBetweenThem) {
    // A spike runs out along a line sixteen units long and back, to corners near zero that lie
    // a hair apart, and an edge of the same contour crosses it: the two edges from that crossing
    // to those corners part by a hundred-thousandth of a float step. The middle of either,
    // rounded, lies farther off its edge than the other edge does, so the ray from it started
    // beyond the other edge, one of them read the winding on the far side of both, and the
    // unwinding gave up.
    const Polygon spike{{-0x1.ep+3f, -0x1.1f9edcp-55f, 0},
                        {0x1.4p+3f, 0x1.ep+3f, 0},
                        {0, -0x1.bc83f8p-63f, 0},
                        {-0x1.ep+3f, 0x1.4p+2f, 0},
                        {-0x1.c9d904p-52f, 0, 0}};
    const Samples samples{{-0x1.4p+2, 0x1p+1}, {-0x1.4p+2, -0x1p-1}, {0x1p+0, 0x1.8p+1}};
    // Alone; in copies, whose rays from one segment share a level; and among many long shapes
    // far above, which the rays count by where they cross their lines.
    constexpr int copies = 8;
    constexpr int far_shapes = 80;
    const Polygons copied(copies, spike);
    Polygons among_far_shapes{spike};
    for (int k = 0; k < far_shapes; ++k) {
        const float low = 100 + k;
        const float left = -20 + k / 16.0f;
        among_far_shapes.push_back({{left, low, 0}, {20, low + 0.5f, 0}, {left, low + 0.25f, 0}});
    }
    for (const Polygons& contours : {Polygons{spike}, copied, among_far_shapes}) {
        EXPECT_TRUE(unwound_covers_the_non_zero_area_at(contours, samples)) << contours.size();
    }
}

TEST(ContourSet, EdgesFromOnePlaceThatCrossNearZeroAreCutWhereTheyCross) {
    // Two triangles share a corner twenty units up, to a float step, and each has an edge down
    // from it to a corner near zero. One of those corners lies beside the other edge's line by a
    // sixtieth of its own size, on the side across from the shared corner, and the edges cross a
    // tenth of a unit up. Measured at the size of the corner far up for both ends, the edges lay
    // on one line and were not cut where they cross, and the unwinding gave up.
    const Polygons contours{
        {{0, 0x1.4p+4f, 0}, {-0x1.ep+5f, -0x1.ep+5f, 0}, {0, 0x1.6270bp-48f, 0}},
        {{-0x1.6252b6p-53f, 0x1.5cbec8p-47f, 0},
         {0x1.4p+5f, 0, 0},
         {0x1.86d026p-46f, 0x1.4p+4f, 0}}};
    EXPECT_TRUE(unwound_covers_the_non_zero_area_at(
        contours, {{-0x1.f4p-60, 0x1.5cce68p-47}, {-0x1p+0, 0x1.4p+2}, {0x1p+0, 0x1.4p+3}}));
}

TEST(ContourSet, ACrossingNearZeroJustPastTheEndOfALongEdgeOnItsLineStaysApartFromThatEnd) {
    // A flat wedge from corners five and ten units out dips to a corner near zero, where an
    // upright edge of a triangle crosses one side of the wedge a hair beside that corner. The
    // piece of that side between the corner and the crossing lies on the line of the other side,
    // past its end: how far past was worked out from that side's far end, rounded to nothing,
    // and the crossing was joined to the corner, moving the upright edge onto it.
    const Polygons contours{{{0x1.4p+2f, 0x1.1720b4p-55f, 0},
                             {0, -0x1.4cf0a2p-45f, 0},
                             {-0x1.4p+3f, -0x1.1cfd9ep-55f, 0},
                             {0x1.4p+3f, -0x1.ep+3f, 0}},
                            {{0x1.4p+2f, -0x1.6ec538p-60f, 0},
                             {-0x1.aa89f8p-55f, 0, 0},
                             {-0x1.d0ac76p-59f, -0x1.4p+3f, 0}}};
    EXPECT_TRUE(unwound_covers_the_non_zero_area_at(
        contours, {{-0x1.6c09f7fffffe6p-55, -0x1.4ce102p-45}, {0x1p+0, -0x1p+0}}));
}

TEST(ContourSet, PiecesOfEdgesFromOneFarCornerAreCutWhereTheyMeet) {
    // Thin triangles from a corner far out to places near zero a hair apart, cut by a
    // triangle's edges far out at one rounded place. The pieces from there to the places near
    // zero part at next to no angle, and where their lines meet, worked out in doubles from their
    // directions, came out near zero: two places there tens of thousands of float steps apart
    // were joined (the first fan); pieces crossing the other triangles' edges a little way out
    // were taken to meet them at a place near zero, which was joined to another millions of float
    // steps away (the second), or left places the trace could not go on from (the third, to the
    // least floats).
    const VL_Point far_below{-0x1.9387fcp+20f, -0x1.c6673ap+20f, 0};
    const VL_Point far_above{0x1.bca5e4p+22f, 0x1.515caap+22f, 0};
    const VL_Point near{-0x1.bfa106p-30f, 0x1.246974p-30f, 0};
    const VL_Point out{-0x1.a8b94p+9f, 0x1.394406p+9f, 0};
    const Covered_Case cases[] = {
        {{{far_below,
           {0, 0, 0},
           {0x1.cp-147f, 0x1.8p-148f, 0},
           far_below,
           {0x1.5169fap-33f, 0x1.2cbde2p-34f, 0},
           far_below,
           {0x1.388086p+3f, 0x1.16899p+2f, 0}},
          {{-0x1.8469fap+19f, -0x1.873a12p+19f, 0},
           {0x1.57ca06p+19f, -0x1.873a12p+19f, 0},
           {-0x1.8469fap+19f, 0x1.74abaep+16f, 0}}},
         {{0x1.717d685c5719ep-136, -0x1.aecef39c3319cp-135},
          {0x1.19d72b992242dp-141, -0x1.4064ee41acbffp-140}}},
        {{{far_above,
           {-0x1.9d72ap-29f, -0x1.cf65dp-35f, 0},
           {-0x1.9d729ap-29f, -0x1.cf648ep-35f, 0}},
          {far_above, {-0x1.bfa10ap-30f, 0x1.246972p-30f, 0}, near},
          {{0x1.866eb6p-13f, 0x1.3beeeep-13f, 0}, near, far_above},
          {{0x1.58f5bcp+22f, 0x1.06a068p+21f, 0},
           {0x1.58f5bcp+22f, 0x1.f7d2b4p+21f, 0},
           {0x1.894f16p+21f, 0x1.f7d2b4p+21f, 0}}},
         {{-0x1.bf3835b344e51p-30, 0x1.2397d21c4c598p-30},
          {-0x1.bf9e946abe4dbp-30, 0x1.24648f8b3f2abp-30}}},
        {{{out, {0x1p-147f, 0x1p-149f, 0}, {0x1.cp-147f, 0x1p-148f, 0}},
          {out, {0x1.cp-147f, 0x1p-148f, 0}, {0x1.cp-146f, 0x1.4p-147f, 0}},
          {out, {0x1.ap-145f, 0x1.2p-146f, 0}, {0x1.f446p-1f, 0x1.4c76a6p-2f, 0}},
          {{-0x1.155a9ep+5f, 0x1.d88434p+4f, 0},
           {-0x1.155a9ep+5f, 0x1.ecd2f6p+1f, 0},
           {-0x1.1ec5ap+2f, 0x1.ecd2f6p+1f, 0}}},
         {{-0x1.1d04cb45b22d1p+3, 0x1.c1c2a3695182bp+2},
          {-0x1.130845a3d2f1bp+5, 0x1.a038a5e3851ecp+4}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, APieceOfAnEdgeFromAFarCornerCutNearItsOtherEndLiesOnNoLineItOnlyMeetsThere) {
    // A thin triangle from a corner far out to places near zero, beside a spike from that corner
    // out and back; a box's edge crosses both a thousandth of the way from their ends near zero,
    // a tenth of a unit apart. The spike's piece from the far corner to its cut was taken for
    // lying on the triangle's edge, since the corner they share is allowed a part of its size:
    // the cut carries the rounding of the box's far corners, yet at the cut it is the rounding
    // of its own place that tells the lines apart, and the triangle's edge was moved onto the
    // spike's line from there to the far corner, losing the wedge between them.
    const VL_Point far{-0x1.d033ep+20f, 0x1.c60d0ep+19f, 0};
    const VL_Point spike_end{-0x1.a02282p+1f, -0x1.d35fd2p-7f, 0};
    const Polygons contours{
        {spike_end, spike_end, far},
        {far, {-0x1.bb4466p+1f, -0x1.f1d8fap-7f, 0}, {-0x1.57be28p+5f, -0x1.82118ap-3f, 0}},
        {{-0x1.5932b8p+19f, -0x1.14d14ap+19f, 0},
         {-0x1.9a43e2p+10f, -0x1.14d14ap+19f, 0},
         {-0x1.9a43e2p+10f, 0x1.41bc2ep+19f, 0}}};
    // Between the two lines, above them, inside the triangle in the box and outside it.
    EXPECT_TRUE(unwound_covers_the_non_zero_area_at(
        contours, {{-0x1.41114d2f87c76p+12, 0x1.39d694306bd55p+11},
                   {-0x1.41114d2f87c76p+12, 0x1.39ep+11},
                   {-0x1.41114d2f87c76p+12, 0x1.388p+11},
                   {-0x1.f4p+8, 0x1.d2p+7}}));
}

TEST(ContourSet, PiecesOfEdgesFromOneFarCornerThatCrossByZeroAreCutThere) {
    // Two thin triangles from one corner far out to the least floats, cut by a box's edge at
    // places a double step apart: the pieces from there cross a hair from zero, and lie on one
    // line to the rounding of doubles. With that crossing worked out exactly, and so where it
    // lies, the pieces were yet passed over for lying on one line: one of them lay across
    // another's line, and the unwinding gave up. Worked out in doubles, the crossing had come
    // out where a third edge's crossing cut them by chance.
    const VL_Point far{-0x1.fcefcep+21f, 0x1.16c09p+21f, 0};
    const Polygons contours{{{0x1p-149f, 0x1p-148f, 0}, {0, 0, 0}, far},
                            {{0x1.eca66ep+4f, 0x1.38082cp+6f, 0}, {0x1p-148f, 0x1.8p-147f, 0}, far},
                            {{-0x1.cf985cp+20f, 0x1.04984ep+20f, 0},
                             {-0x1.1dccd8p+20f, 0x1.04984ep+20f, 0},
                             {-0x1.1dccd8p+20f, 0x1.d151e2p+18f, 0},
                             {-0x1.cf985cp+20f, 0x1.d151e2p+18f, 0}}};
    EXPECT_TRUE(unwound_covers_the_non_zero_area_at(
        contours, {{-0x1.3b899206e9a59p+20, 0x1.59ab7f8521eep+19},
                   {-0x1.cb5d502acec12p+20, 0x1.f7366a3ca9382p+19}}));
}

TEST(ContourSet, ThinTrianglesToTheLeastFloatsAreTraced) {
    // Thin triangles from one corner millions away to places a few of the least floats apart:
    // there floats lie the least float apart whatever their size, and places measured at their
    // own size had no allowance at all.
    const Polygons contours{{{-0x1.8p-147f, -0x1.4p-146f, 0},
                             {-0x1.4p-147f, -0x1.2p-146f, 0},
                             {0x1.6ba6cap+22f, 0x1.01a904p+16f, 0}},
                            {{-0x1p-146f, -0x1.cp-146f, 0},
                             {-0x1.cp-147f, -0x1.8p-146f, 0},
                             {0x1.6ba6cap+22f, 0x1.01a904p+16f, 0}},
                            {{0x1.3a1492p+17f, 0x1.3705d2p+18f, 0},
                             {0x1.3a1492p+17f, -0x1.34c978p+18f, 0},
                             {-0x1.a1dcfcp+17f, 0x1.3705d2p+18f, 0}}};
    EXPECT_TRUE(
        unwound_covers_the_non_zero_area_at(contours, {{0x1.18658aaaaaaabp+15, 0x1.a1ad9p+16}}));
}

TEST(ContourSet, OverlappingShapesAFewFloatStepsAcrossFarOutAreTraced) {
    // Measured by the rounding at their far ends' size, the crossings of these triangles lay on
    // the lines of edges they do not meet, cuts begot cuts, and the unwinding gave up.
    const Polygons contours{{{-0x1.c9a8d6p+2f, -0x1.5eb6fep+19f, 0},
                             {-0x1.c9a8cap+2f, -0x1.5eb6fep+19f, 0},
                             {-0x1.c9a8d8p+2f, -0x1.5eb704p+19f, 0}},
                            {{-0x1.c9a8dap+2f, -0x1.5eb6b6p+19f, 0},
                             {-0x1.c9a888p+2f, -0x1.5eb708p+19f, 0},
                             {-0x1.c9a8dap+2f, -0x1.5eb708p+19f, 0}},
                            {{-0x1.c9a8dcp+2f, -0x1.5eb6fep+19f, 0},
                             {-0x1.c9a8dep+2f, -0x1.5eb6fep+19f, 0},
                             {-0x1.c9a8d8p+2f, -0x1.5eb6fcp+19f, 0}},
                            {{-0x1.c9a8cep+2f, -0x1.5eb6fcp+19f, 0},
                             {-0x1.c9a8d8p+2f, -0x1.5eb7p+19f, 0},
                             {-0x1.c9a8dcp+2f, -0x1.5eb6fap+19f, 0}}};
    EXPECT_TRUE(unwound_covers_the_non_zero_area_at(
        contours,
        {{-0x1.c9a8d2aaaaaabp+2, -0x1.5eb7p+19}, {-0x1.c9a8beaaaaaabp+2, -0x1.5eb6ecaaaaaabp+19}}));
}

TEST(ContourSet, PiecesOfEdgesThatCrossAHairFromZeroAreNotTakenForOneLine) {
    // Where edges between far corners pass a hair from zero, every piece cut there lies within
    // the rounding that its crossings carry from those corners of every line through there,
    // whichever way the edges run. Taken for lying on one line, such pieces were cut at each
    // other's ends and joined on segments until rings of them outgrew the contours (the first
    // two), or, at a narrower allowance, left a place where an odd number of kept edges met (the
    // last two), and the unwinding gave up.
    const Covered_Case cases[] = {
        // Stars whose corners lie opposite each other through zero, a thousandth across.
        {{{{0x1.40a8bap-16f, -0x1.d47aa2p-16f, 0},
           {-0x1.12ad9ap-15f, -0x1.1e6b7cp-17f, 0},
           {0x1.12ad36p-15f, 0x1.1e7198p-17f, 0}},
          {{0x1.ed2282p-12f, -0x1.0e595ep-15f, 0},
           {-0x1.ed2282p-12f, 0x1.0e595ep-15f, 0},
           {0x1.b630c2p-13f, -0x1.a7291ep-14f, 0},
           {-0x1.1e2c0ap-12f, 0x1.145b3ep-13f, 0},
           {0x1.dd139ep-14f, -0x1.7e459cp-12f, 0},
           {-0x1.ac7398p-14f, 0x1.d5bb1cp-13f, 0},
           {0x1.ac7398p-14f, -0x1.d5bb1cp-13f, 0},
           {-0x1.666cb6p-12f, -0x1.2e77ep-12f, 0},
           {0x1.9211d8p-13f, 0x1.b9338ep-15f, 0},
           {-0x1.decaaap-12f, -0x1.06b1f6p-13f, 0}},
          {{-0x1.d0957p-12f, -0x1.5ef4e6p-13f, 0},
           {0x1.507a7ap-12f, 0x1.fc5dbep-14f, 0},
           {0x1.bcbea8p-14f, -0x1.4e3d9p-12f, 0},
           {-0x1.43bfdap-13f, 0x1.a78ecep-12f, 0},
           {0x1.45331cp-12f, -0x1.caf6e4p-13f, 0},
           {-0x1.45331cp-12f, 0x1.caf6e4p-13f, 0},
           {0x1.29aaap-14f, 0x1.9fc1ecp-14f, 0},
           {-0x1.959398p-13f, -0x1.1b3d2ap-12f, 0},
           {0x1.ba6afcp-15f, 0x1.861c4cp-14f, 0},
           {-0x1.367194p-14f, -0x1.11bd5cp-13f, 0},
           {-0x1.426098p-14f, -0x1.18c318p-14f, 0},
           {0x1.511d52p-12f, 0x1.2598cep-12f, 0},
           {0x1.07603ap-13f, 0x1.68c9e8p-16f, 0},
           {-0x1.ee0e14p-13f, -0x1.5264c6p-15f, 0},
           {-0x1.e05f44p-13f, -0x1.371e72p-13f, 0},
           {0x1.b134d4p-13f, 0x1.18924ap-13f, 0}}},
         {{0x1.b2d213bf3adep-22, 0x1.4b631b533c8e7p-14}}},
        // The same a ten-millionth across.
        {{{{0x1.855a36p-26f, 0x1.3999b4p-28f, 0},
           {-0x1.6b5402p-25f, -0x1.364d2p-27f, 0},
           {0x1.ebcb4ep-27f, -0x1.07ac1p-25f, 0},
           {-0x1.ebcb4ep-27f, 0x1.07ac1p-25f, 0}},
          {{0x1.11c2bep-27f, -0x1.85b3ecp-27f, 0},
           {-0x1.11c2bep-27f, 0x1.85b3ecp-27f, 0},
           {-0x1.df9f4p-28f, 0x1.68faeep-27f, 0},
           {0x1.54a5dep-26f, -0x1.006228p-25f, 0},
           {0x1.d272acp-27f, -0x1.5ede1cp-26f, 0},
           {-0x1.d272acp-27f, 0x1.5ede1cp-26f, 0}}},
         {{0x1.1a7f9bee3fda1p-34, 0x1.3d22f12495d08p-35}}},
        // Two stars through zero a thousandth across, the corners of one lying opposite.
        {{{{-0x1.9889b2p-13f, 0x1.9e818cp-13f, 0},
           {0x1.9889b2p-13f, -0x1.9e818cp-13f, 0},
           {0x1.3c8b9ap-15f, -0x1.28a3b6p-14f, 0},
           {-0x1.191468p-13f, 0x1.076776p-12f, 0},
           {0x1.5ae554p-13f, -0x1.7eaf12p-13f, 0}},
          {{0x1.7753cep-15f, 0x1.825a74p-13f, 0},
           {-0x1.d52084p-15f, 0x1.de747ep-14f, 0},
           {0x1.329d8p-15f, -0x1.38b642p-14f, 0},
           {-0x1.3bcfcap-13f, 0x1.62d61ap-12f, 0},
           {0x1.57437ap-14f, -0x1.81ae34p-13f, 0},
           {0x1.9d62d2p-14f, -0x1.a4f954p-13f, 0},
           {-0x1.3c13a8p-14f, 0x1.41e0e8p-13f, 0},
           {0x1.5aaf6p-13f, -0x1.6bb918p-12f, 0},
           {-0x1.3bd02cp-13f, 0x1.4b557cp-12f, 0},
           {0x1.a68f4ap-13f, 0x1.62aafp-12f, 0},
           {-0x1.a68f4ap-13f, -0x1.62aafp-12f, 0}}},
         {{-0x1.ac5bd53471p-21, 0x1.48f43ca7a6eabp-15}}},
        // Four shapes a ten-millionth across, around and through zero.
        {{{{-0x1.9463c4p-29f, -0x1.54d88ap-27f, 0},
           {0x1.bf1114p-29f, 0x1.c9c68p-28f, 0},
           {-0x1.e1bdb8p-27f, 0x1.07047ap-29f, 0}},
          {{-0x1.0b697cp-28f, -0x1.0f49c6p-31f, 0},
           {-0x1.72b17p-28f, 0x1.ed3bfap-30f, 0},
           {-0x1.170c5ap-29f, -0x1.c32402p-29f, 0}},
          {{-0x1.e2d40ap-29f, -0x1.561e1ep-27f, 0},
           {-0x1.508ffp-28f, 0x1.561e1ep-27f, 0},
           {-0x1.d9b816p-28f, -0x1.04df0ep-27f, 0},
           {-0x1.48a0a4p-28f, 0x1.8ebafap-28f, 0},
           {-0x1.0e2aecp-28f, -0x1.7aa14cp-29f, 0},
           {0x1.963f62p-31f, -0x1.25fd88p-27f, 0},
           {-0x1.d75da8p-28f, 0x1.3b9c28p-28f, 0}},
          {{-0x1.090b72p-28f, 0x1.7dd3b4p-28f, 0},
           {-0x1.df6552p-29f, -0x1.10555ap-27f, 0},
           {-0x1.3afc5ap-28f, 0x1.1f4714p-28f, 0},
           {-0x1.85027ap-27f, -0x1.96bdep-31f, 0},
           {-0x1.00898p-28f, -0x1.40f95ep-28f, 0},
           {-0x1.5cfc2ap-28f, 0x1.28b6eap-27f, 0}}},
         {{-0x1.0e3a0a6f432cap-27, -0x1.47ce31f9e716p-31}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, PiecesNearWhereEdgesMeetLieOnOneLineAsFarAsTheirOwnRoundingAllows) {
    // Pieces of contour edges that part at a small angle, as a thin triangle's sides near their
    // corner or an edge nearly along a level one, or meet at a corner that near copies a few
    // float steps off crowd, lie on each other's lines near where they meet as far as the
    // allowance there has it, where the rounding of their places is about their own. Examined
    // for crossings instead, the pieces of near copies crossed one another again and again, or
    // left places the trace could not go on from, and the unwinding gave up.
    const Covered_Case cases[] = {
        // Near copies of a thin triangle far out, corners moved a unit off.
        {{{{0x1.39bde8p+20f, 0x1.f89902p+22f, 0},
           {0x1.3f5a34p+17f, 0x1.e07af6p+22f, 0},
           {0x1.62adc8p+21f, 0x1.0fded8p+23f, 0}},
          {{0x1.62adc8p+21f, 0x1.0fdedap+23f, 0},
           {0x1.3f5a34p+17f, 0x1.e07af8p+22f, 0},
           {0x1.39bde8p+20f, 0x1.f89904p+22f, 0}},
          {{-0x1.99abe2p+19f, 0x1.c125d4p+22f, 0},
           {0x1.39bdd8p+20f, 0x1.f89902p+22f, 0},
           {0x1.3f59b4p+17f, 0x1.e07af6p+22f, 0},
           {0x1.62adcp+21f, 0x1.0fded8p+23f, 0}}},
         {{0x1.6256ea2aaaaabp+20, 0x1.fd9b380000000p+22}}},
        // Triangles far out with corners on one level and an edge nearly along it.
        {{{{0x1.7251cp+22f, -0x1.821544p+21f, 0},
           {0x1.7251cp+22f, -0x1.820edcp+21f, 0},
           {0x1.746eecp+22f, -0x1.820edcp+21f, 0}},
          {{0x1.75377cp+22f, -0x1.820edcp+21f, 0},
           {0x1.71c9e6p+22f, -0x1.820ed6p+21f, 0},
           {0x1.75377cp+22f, -0x1.820ec4p+21f, 0}},
          {{0x1.72e83p+22f, -0x1.820f36p+21f, 0},
           {0x1.72a816p+22f, -0x1.820edcp+21f, 0},
           {0x1.735384p+22f, -0x1.820edcp+21f, 0}},
          {{0x1.2550b4p-11f, -0x1.b241ep-14f, 0},
           {0x1.4f2afp-14f, 0x1.d9a1fp-11f, 0},
           {-0x1.10f5fep-10f, 0x1.835e76p-12f, 0}}},
         {{0x1.7306240000000p+22, -0x1.8210feaaaaaabp+21}}},
        // Stars a hundred thousand across whose corners lie opposite each other through zero.
        {{{{-0x1.909dc8p+13f, 0x1.70b8eep+14f, 0},  {-0x1.3296cap+15f, 0x1.dedddcp+13f, 0},
           {0x1.2d5656p+15f, -0x1.d6a9ecp+13f, 0},  {-0x1.50c386p+15f, -0x1.167906p+15f, 0},
           {0x1.1416c4p+16f, 0x1.c899b8p+15f, 0},   {-0x1.93294ep+15f, 0x1.fae5ap+15f, 0},
           {0x1.0db04ap+14f, -0x1.5314bcp+14f, 0},  {0x1.8a9906p+15f, -0x1.f7a56cp+15f, 0},
           {-0x1.1a888ap+15f, 0x1.689cc6p+15f, 0},  {0x1.598e3p+16f, -0x1.26ddc8p+15f, 0},
           {-0x1.598e3p+16f, 0x1.26ddc8p+15f, 0},   {0x1.9d3024p+16f, -0x1.b41bf2p+13f, 0},
           {-0x1.6cda4p+15f, 0x1.8117a2p+12f, 0},   {-0x1.90c47ep+15f, -0x1.23f704p+14f, 0},
           {0x1.7b62fap+14f, 0x1.14637ap+13f, 0},   {-0x1.1d063ep+16f, -0x1.301194p+16f, 0},
           {0x1.26302p+15f, 0x1.39d836p+15f, 0},    {0x1.8ecc32p+16f, 0x1.aaa58p+15f, 0},
           {-0x1.d0f2eep+15f, -0x1.f16ad2p+14f, 0}, {-0x1.f099a6p+15f, 0x1.babc66p+15f, 0},
           {0x1.49c53ap+14f, -0x1.260064p+14f, 0}},
          {{-0x1.18a526p+15f, -0x1.44f708p+16f, 0},
           {0x1.32d4dp+14f, 0x1.63495ap+15f, 0},
           {0x1.d524a6p+15f, 0x1.f8b6bp+15f, 0},
           {-0x1.d524a6p+15f, -0x1.f8b6bp+15f, 0},
           {0x1.44d85p+15f, -0x1.1153a8p+16f, 0},
           {-0x1.4bf346p+15f, 0x1.174e26p+16f, 0},
           {0x1.4d113cp+15f, -0x1.09cf42p+14f, 0},
           {-0x1.2c3b04p+15f, 0x1.df3514p+13f, 0},
           {0x1.b5ad2cp+14f, -0x1.522a8ep+13f, 0},
           {-0x1.63f8a4p+16f, 0x1.13099ep+15f, 0},
           {-0x1.274886p+16f, 0x1.be2c6cp+15f, 0},
           {0x1.05a2f2p+15f, -0x1.8b554ap+14f, 0},
           {0x1.c034aap+15f, -0x1.6d0d96p+12f, 0},
           {-0x1.c034aap+15f, 0x1.6d0d96p+12f, 0},
           {0x1.845944p+16f, -0x1.0aaffap+16f, 0},
           {-0x1.295fbep+16f, 0x1.986d2p+15f, 0},
           {-0x1.c2576ap+14f, 0x1.562542p+15f, 0},
           {0x1.aa68eep+14f, -0x1.43f6aep+15f, 0}}},
         {{-0x1.1915100000000p+12, 0x1.f11932aaaaaabp+12}}},
        // Thin quadrilaterals nearly along one line, and a triangle along it.
        {{{{0x1.05ce0ap-15f, 0x1.3ac98p-17f, 0},
           {0x1.05d1p-15f, 0x1.3aa204p-17f, 0},
           {0x1.1daea8p-14f, 0x1.5753bap-16f, 0}},
          {{0x1.07247cp-14f, 0x1.3c2992p-16f, 0},
           {-0x1.750714p-14f, -0x1.c05fb4p-16f, 0},
           {-0x1.750e06p-14f, -0x1.c00344p-16f, 0},
           {0x1.072322p-14f, 0x1.3c3ba2p-16f, 0}},
          {{0x1.52addap-14f, 0x1.970482p-16f, 0},
           {-0x1.804f74p-14f, -0x1.cddb7cp-16f, 0},
           {0x1.5e435cp-14f, 0x1.f995e8p-17f, 0}},
          {{-0x1.7288a6p-18f, -0x1.bd5b04p-20f, 0},
           {-0x1.fc7552p-15f, -0x1.31871cp-16f, 0},
           {0x1.17e6cap-14f, 0x1.506142p-16f, 0}}},
         {{0x1.6cfec8aaaaaabp-15, 0x1.b6b0fd5555555p-17}}},
        // Triangles on corners of a grid far out, and near copies of them turned a few float
        // steps.
        {{{{0x1.6e36p+23f, 0x1.6e36p+23f, 0},
           {0x1.e848p+23f, 0x1.e848p+23f, 0},
           {0x1.e848p+20f, 0x1.ab3fp+23f, 0}},
          {{0x1.e848p+20f, 0x1.e848p+21f, 0},
           {0x1.ab3fp+23f, 0x1.e848p+23f, 0},
           {0x1.ab3fp+23f, 0x1.e848p+21f, 0}},
          {{0x1.6e36p+23f, 0x1.e848p+21f, 0},
           {0x1.ab3fp+23f, 0x1.e848p+21f, 0},
           {0x1.e848p+22f, 0x1.6e36p+23f, 0}},
          {{0x1.e84776p+20f, 0x1.e8487ap+21f, 0},
           {0x1.ab3f22p+23f, 0x1.e847eap+23f, 0},
           {0x1.ab3eeep+23f, 0x1.e847aap+21f, 0}},
          {{0x1.e847e6p+23f, 0x1.e8470ep+20f, 0},
           {0x1.ab3ee6p+23f, 0x1.e84754p+20f, 0},
           {0x1.ab3fp+23f, 0x1.e847d4p+22f, 0}},
          {{0x1.ab3fp+23f, 0x1.e847d4p+22f, 0},
           {0x1.ab3eeep+23f, 0x1.e847aap+21f, 0},
           {0x1.ab3edep+23f, -0x1.59ea36p+3f, 0}}},
         {{0x1.312d000000000p+23, 0x1.ab3f000000000p+23}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, APlaceSpreadOverAnotherNearZeroTakesItIn) {
    // Crossings near zero of edges with far corners, rounded at those corners' size, were taken
    // for ends of edges 3e-16 away, and one place spread over that much; a crossing 3e-20 from one
    // of its nodes lay within no allowance of theirs and stayed a place of its own, between them.
    // The edges to it passed between the spread place's nodes, on either side of edges that ended
    // there, an odd number of kept edges met at two places, and the unwinding gave up.
    const Covered_Case cases[] = {
        {{{{-0x1.99999ap-6f, -0x1.99999ap-5f, 0},
           {0x0p+0f, 0x1.99999ap-5f, 0},
           {0x1.99999ap-6f, 0x1.89089ap-63f, 0}},
          {{-0x1.5db316p-69f, 0x1.565c2p-52f, 0},
           {-0x1.99999ap-6f, -0x1.2156c8p-55f, 0},
           {0x0p+0f, 0x1.4f41f8p-65f, 0},
           {-0x1.99999ap-6f, -0x1.99999ap-6f, 0}},
          {{-0x1.2f507ep-72f, -0x1.99999ap-6f, 0},
           {-0x1.bada4ep-55f, 0x1.99999ap-6f, 0},
           {0x1.99999ap-5f, -0x1.99999ap-5f, 0},
           {-0x1.55fe0cp-55f, 0x1.99be3ap-63f, 0},
           {0x1.0b1944p-59f, 0x0p+0f, 0}},
          {{-0x1.99999ap-5f, 0x1.99999ap-6f, 0},
           {0x0p+0f, 0x1.35499cp-69f, 0},
           {-0x1.99999ap-5f, 0x0p+0f, 0}}},
         {{0x1.eb851f3333324p-8, -0x1.973041f4f8f76p-9},
          {0x1.0cf096e1a76bcp-7, -0x1.8d1757728718p-12},
          {0x1.f559b44dd2f18p-8, 0x1.de69adba5e354p-9},
          {0x1.5b8ea016d7e28p-8, 0x1.1fecfe38b69dp-9}}},
        // A corner 8e-18 from zero inside a place spread over a triangle 4e-14 across.
        {{{{0x1p+1f, -0x1.349416p-49f, 0},
           {0x0p+0f, 0x1.50975ep-46f, 0},
           {-0x1.032628p-62f, 0x1.03746ep-63f, 0},
           {0x0p+0f, 0x0p+0f, 0}},
          {{0x1.2a31fp-57f, 0x1.e6fcap-49f, 0},
           {-0x1p+1f, 0x1.3c850ap-53f, 0},
           {0x1p+1f, 0x0p+0f, 0}},
          {{-0x1p+1f, -0x1.b028ecp-61f, 0},
           {0x0p+0f, 0x0p+0f, 0},
           {-0x1p+1f, -0x1p+0f, 0},
           {0x1p+0f, -0x1.32a6dap-51f, 0},
           {0x1p+0f, 0x0p+0f, 0}}},
         {{-0x1.e666666666666p+0, -0x1.eaaaaaaaaaaabp-1}, {0x1.8p-1, -0x1p-2}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, EdgesWithEndsAtOnePlaceAreLeftUncutBetweenThemWhereCutsBegetCuts) {
    // A self-crossing contour, its copy a float step off and triangles on its edges, given the
    // other way round: pieces of edges a few float steps apart that ended at one place crossed
    // again where the cut turned them, and each cut made another, past the bound. Then thin
    // triangles 1e-19 across, near copies a float step apart: the pieces cut between their ends
    // left places where an odd number of kept edges met. Either way the unwinding gave up; left
    // uncut there, the edges meet where they end.
    const Covered_Case cases[] = {
        {self_crossing_contour_and_near_copy(), {{0x1.df77596cce099p-1, 0x1.426e3442db673p-5}}},
        {{{{-0x1.2f40aap-77f, 0x1.83139cp-77f, 0},
           {-0x1.2e41b6p-77f, 0x1.8366b2p-77f, 0},
           {-0x1.2da3e8p-77f, 0x1.828de4p-77f, 0}},
          {{0x1.7ab3eep-62f, 0x1.d83c94p-64f, 0},
           {0x1.7ab3eep-62f, -0x1.d83c94p-64f, 0},
           {0x1.7ab40cp-62f, 0x1.8723c6p-64f, 0}},
          {{0x1.7ab3eep-62f, 0x1.d83c94p-64f, 0},
           {0x1.7a90c2p-62f, -0x1.d83c94p-64f, 0},
           {0x1.7aeb4p-62f, -0x1.c0cc2p-64f, 0}},
          {{0x1.7ab3eep-62f, 0x1.d83c8ep-64f, 0},
           {0x1.7ab3eep-62f, -0x1.d83c8ap-64f, 0},
           {0x1.7ab40cp-62f, 0x1.8723c2p-64f, 0}},
          {{0x1.7ab3ecp-62f, 0x1.d83c94p-64f, 0},
           {0x1.7ab3ecp-62f, -0x1.d83c94p-64f, 0},
           {0x1.7ab40ap-62f, 0x1.8723c6p-64f, 0}}},
         {{0x1.7abaa55555555p-62, -0x1.2b32cp-65},
          {0x1.7ab3ecp-62, 0},
          {0x1.7ab3f4p-62, -0x1.d83c94fb6d2acp-65}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, CrossingsNearZeroOfLinesFromFarCornersAreWorkedOutThere) {
    // Where lines from corners units away meet near zero, where they meet and which other lines
    // pass there are worked out from the ends near that place, not from the far corners, whose
    // size would swamp it.
    const Covered_Case cases[] = {
        // Two long edges of a bow-tie, both from corners a quarter away, cross near zero: from
        // those corners the crossing came out a hundred million float steps off.
        {{{{-0x1p-2f, -0x1p-2f, 0},
           {-0x1.b64422p-61f, 0x1.6f0eeap-66f, 0},
           {0x1.fc8ffep-56f, -0x1p-2f, 0},
           {-0x1.3d3056p-53f, -0x1.268dp-60f, 0}}},
         {{-0x1.800b0c6d580c2p-53, -0x1.801aac6d580c2p-53},
          {-0x1.7ff4f392a7f3ep-53, -0x1.80049392a7f3ep-53}}},
        // A nearly level edge from a bottom near zero crosses a steep one just above the bottom,
        // at a level that rounds onto it: the crossing lies on the steep line, where the lines
        // meet, and the bottom's other edge, which leaves towards it, does not pass through it.
        {{{{0x1.8p+3f, -0x1.09ddcp-63f, 0},
           {-0x1p+2f, -0x1p+2f, 0},
           {0x1.c8bfa4p-57f, 0x1.fe99fcp-58f, 0},
           {0, -0x1.090856p-59f, 0}}},
         {{0x1.f46ef8386c225p-60, -0x1.df0349b780342p-61},
          {0x1.8dcec2695b574p-57, 0x1.9c2bfe29d4952p-58},
          {0x1.ced40a35a1cacp-58, 0x1.63c4a0bb089a2p-59}}},
        // The edges of a triangle tens across up to its corner at zero pass a crossing of a
        // tiny bow-tie beside it only by rounding from their far corners.
        {{{{0, 0, 0}, {-0x1.2b742p+4f, -0x1.24408ap+5f, 0}, {-0x1.d66daap+4f, -0x1.ca4614p+4f, 0}},
          {{0x1.090ba4p-69f, -0x1.a61efcp-72f, 0},
           {0x1.d899dcp-71f, 0x1.e1aacep-75f, 0},
           {0x1.b2b8cp-70f, -0x1.d8e7c4p-71f, 0},
           {0x1.65c916p-70f, -0x1.1d457cp-71f, 0}}},
         {{0x1.5481a35f7ced9p-70, -0x1.6926eeab0f27bp-71},
          {0x1.636382cc01a37p-70, -0x1.27cbfb63b3a69p-71}}},
    };
    expect_each(cases, covers_as_its_rules_at);
}

TEST(ContourSet, APieceAtACrossingNearZeroOfLinesThroughOnePlaceStaysSimple) {
    // A diagonal and a nearly upright edge, both from corners a hair away from zero, meet at zero
    // itself, where a spike ends: worked out from those corners, their crossing came out a
    // rounding of their size beside zero, off the upright line as the exact tests see it, and a
    // piece from the crossing round by zero crossed itself.
    constexpr float a = 0x1.d3a842p-76f;
    constexpr float e = 0x1.82e450p-128f;
    const Polygons contours{{{-e, -a, 0}, {-a, e, 0}, {a, a, 0}, {-a, -a, 0}},
                            {{a, -e, 0}, {0, 0, 0}, {0, 0, 0}},
                            {{-e, -a, 0}, {e, a, 0}, {a, -e, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ALargeShapeAcrossShapesAFewFloatStepsWideNearZeroKeepsItsArea) {
    // Shapes a few float steps across a hair from zero, and a triangle tens of millions across
    // whose diagonal passes a hair beside them. Where a tiny edge that ends there meets the
    // diagonal, the crossing is taken on the levels both edges span, as the far corners' size
    // puts it: the level where the lines meet exactly lies on the tiny edge's end, and the
    // crossing there lost the large triangle's area.
    const Polygons contours{{{0x1.745c4ep-72f, -0x1.6fb9aep-77f, 0},
                             {0x1.745c48p-72f, -0x1.6fb9aep-77f, 0},
                             {0x1.745c58p-72f, -0x1.6fb9b6p-77f, 0},
                             {0x1.745c52p-72f, -0x1.6fb9a8p-77f, 0},
                             {0x1.745c48p-72f, -0x1.6fb9b6p-77f, 0}},
                            {{0x1.745c5p-72f, -0x1.6fb9aap-77f, 0},
                             {0x1.745c54p-72f, -0x1.6fb9bap-77f, 0},
                             {0x1.745c4cp-72f, -0x1.6fb9b8p-77f, 0}},
                            {{0x1.745c56p-72f, -0x1.6fb9a8p-77f, 0},
                             {0x1.745c58p-72f, -0x1.6fb9bap-77f, 0},
                             {0x1.745c48p-72f, -0x1.6fb9bap-77f, 0}},
                            {{-0x1.312dp+24f, -0x1.312dp+24f, 0},
                             {0x1.312dp+24f, -0x1.312dp+24f, 0},
                             {0x1.312dp+24f, 0x1.312dp+24f, 0}}};
    const Samples samples{{0x1.387bec8590b2p+23, -0x1.bb15590b2164p+21},
                          {0x1.6201p+23, 0x1.964p+15},
                          {0x1.fd858p+22, -0x1.01ef4p+23}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
}

TEST(ContourSet, ALargeShapeBesideShapesAFewSmallestFloatsWideKeepsItsArea) {
    // Shapes a few of the smallest floats wide across the sweep, at a level far from zero
    // beside that, a hair from the diagonal of a triangle tens of millions across: their places
    // hold as their level does, and a line is taken through their crossings as rounding of
    // that size allows. Held to a quarter of the smallest float, lines that pass through them
    // were taken to pass beside, and the large triangle's area was lost.
    const Polygons contours{{{-0x1.312dp+24f, -0x1.312dp+24f, 0},
                             {0x1.312dp+24f, -0x1.312dp+24f, 0},
                             {0x1.312dp+24f, 0x1.312dp+24f, 0}},
                            {{0x1.4p-147f, -0x1.900f5ep-75f, 0},
                             {0x1.8p-148f, -0x1.900f5cp-75f, 0},
                             {0x1p-149f, -0x1.900f52p-75f, 0}},
                            {{0x1p-146f, -0x1.900f5ep-75f, 0},
                             {-0x1p-149f, -0x1.900f64p-75f, 0},
                             {-0x1p-148f, -0x1.900f54p-75f, 0}},
                            {{0x1.8p-148f, -0x1.900f54p-75f, 0},
                             {0x1.cp-147f, -0x1.900f5ep-75f, 0},
                             {0, -0x1.900f56p-75f, 0},
                             {0x1.8p-147f, -0x1.900f5ap-75f, 0},
                             {0x1p-148f, -0x1.900f54p-75f, 0}}};
    const Samples samples{{0x1.387bec8590b2p+23, -0x1.bb15590b2164p+21},
                          {0x1.6201p+23, 0x1.964p+15},
                          {0x1.fd858p+22, -0x1.01ef4p+23}};
    EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
}

TEST(ContourSet, AnEdgeNearZeroIsNotTakenThroughACrossingBesideIt) {
    // Triangles units across with corners at or a hair from zero: an edge up to a crossing a
    // hair right of zero, the other crossings and corners a hair below it. The crossing holds
    // to its own size, and the edge from the corner a hair below zero, which passes a hair left
    // of it, went through it by the rounding of the far corners' size: the piece closed there
    // reached from that corner past zero and crossed itself.
    const Polygons contours{
        {{0x1.0051a4p-60f, 0x1.4p+2f, 0}, {0, -0x1.4p+2f, 0}, {0x1.4p+1f, 0x1.4p+2f, 0}},
        {{0, 0, 0}, {0x1.4p+2f, -0x1.4p+1f, 0}, {0x1.4p+2f, 0x1.4p+1f, 0}},
        {{0, -0x1.e8beccp-63f, 0}, {0x1.4p+2f, -0x1.055ff8p-49f, 0}, {-0x1.4p+1f, 0x1.4p+2f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, CrossingsOfATinyEdgeAHairFromALongLineStaySimple) {
    // Edges a hair long near zero cross lines from corners units away, a hair from those lines'
    // ends or from the lines themselves: the products the meeting is worked out from cancel, and
    // their rounding put a crossing's level far from where the lines meet; a piece from there
    // crossed itself.
    const Polygons contours{
        {{0, 0x1.cd4a9p-49f, 0}, {0, -0x1.fcc63cp-52f, 0}, {0x1.99999ap+0f, -0x1.99999ap-1f, 0}},
        {{0, 0, 0}, {-0x1.673e54p-51f, 0x1.76ab32p-58f, 0}, {-0x1.99999ap-1f, -0x1.90231ap-65f, 0}},
        {{-0x1.517f12p-65f, 0x1.99999ap-1f, 0},
         {-0x1.99999ap-1f, -0x1.99999ap+0f, 0},
         {0x1.99999ap-1f, 0x1.99999ap+0f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, AThinTriangleFromFarCornersToACornerNearZeroStaysSimpleAcrossAShapeThere) {
    // A thin triangle from corners units away to a corner a hair right of zero, and a triangle
    // whose lowest corner lies a hair below zero. The thin triangle's edges from a far corner part
    // in direction by less than a double step: rounded products took its corner near zero for
    // lying on its long edge's line and that edge for lying on the other, so that the long edge
    // was taken through a crossing far beside it, and a piece crossed itself.
    const Polygons contours{{{0x1.99999ap-2f, 0x1.99999ap-3f, 0},
                             {-0x1.99999ap-2f, -0x1.99999ap-3f, 0},
                             {0x1.aa7a78p-60f, 0, 0}},
                            {{0, 0x1.99999ap-4f, 0},
                             {0x1.ba995cp-65f, -0x1.481258p-55f, 0},
                             {-0x1.99999ap-3f, 0x1.42672ap-62f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ALineFromFarCornersCrossesAnUprightEdgeAHairBelowItsTop) {
    // A diagonal through zero from corners units away, and an upright edge along zero up to a
    // corner a hair above it: at that corner's level the diagonal lies a hair right of the upright
    // line, but worked out from its far corner it rounded onto that line, and the edges were not
    // crossed; a piece reached from the diagonal across the upright edge.
    const Polygons contours{
        {{0, -0x1.99999ap+0f, 0}, {0, 0x1.d18aaap-62f, 0}, {-0x1.99999ap+0f, 0x1.4c7b1ep-48f, 0}},
        {{-0x1.99999ap-1f, 0x1.99999ap-1f, 0},
         {-0x1.333334p+1f, -0x1.333334p+1f, 0},
         {0x1.99999ap-1f, 0x1.99999ap-1f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ASpikeFromFarCornersThroughATinyBowTieStaysOutOfItsPieces) {
    // A spike of no width from corners thousands of units away passes through a bow-tie a hair
    // across near zero. Where it meets an edge of the bow-tie near that edge's end, the products
    // the meeting is worked out from round to nothing, a rounding of the far corners' size away
    // from where the lines meet: the level was left at the edge's end, and a piece crossed itself.
    const Polygons contours{{{0x1.da4b86p+10f, 0x1.da4b86p+10f, 0},
                             {-0x1.da4b86p+10f, -0x1.da4b86p+10f, 0},
                             {-0x1.da4b86p+10f, -0x1.da4b86p+10f, 0}},
                            {{0x1.717ef2p-44f, 0x1.30cd44p-43f, 0},
                             {0x1.1041a6p-43f, 0x1.5fccfep-44f, 0},
                             {0x1.160982p-43f, 0x1.c70df6p-43f, 0},
                             {0x1.7de2d8p-43f, 0x1.54d06ep-43f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ANearlyLevelEdgeFromFarCornersCrossesTwoEdgesFromACornerNearZeroWhereTheyLie) {
    // A nearly level edge from corners tens of units away, a hair above zero, crosses both edges
    // from a corner a hair left of zero, an upright one and a diagonal, at levels that round
    // onto one. Measured along the nearly level line, the place across the sweep where it meets
    // the upright edge held only to the far corners' size, and the crossing was taken on the
    // nearly level line far left of the upright edge, past the other crossing; a piece crossed
    // itself.
    const Polygons contours{
        {{-0x1.3bf81ep-43f, 0, 0}, {-0x1.4p+5f, 0x1.4p+5f, 0}, {0, 0x1.ep+5f, 0}},
        {{0x1.4f91c2p-55f, -0x1.b67bb6p-49f, 0},
         {-0x1.ep+5f, 0x1.2ee23ap-59f, 0},
         {0x1.ep+5f, 0x1.3e1b1ep-51f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ALineFromFarCornersIsNotTakenThroughACrossingOfATinyBowTieBesideIt) {
    // A bow-tie a hair across near zero, and triangles thousands of units across whose diagonal
    // passes through zero, a hair beside the bow-tie's crossing. Measured from the diagonal's far
    // corner, rounded products took it for passing through the place where the bow-tie's edges
    // meet: it was taken through their crossing and cut there, and a piece crossed itself.
    const Polygons contours{{{0x1.bdcaap-44f, 0x1.bdcaap-44f, 0},
                             {-0x1.149a0cp-94f, -0x1.4e57f8p-42f, 0},
                             {-0x1.bdcaap-44f, -0x1.bdcaap-43f, 0},
                             {0x1.4e57f8p-42f, 0x1.bdcaap-44f, 0}},
                            {{-0x1.1b8e1p+12f, 0x1.1b8e1p+13f, 0},
                             {-0x1.1b8e1p+13f, -0x1.1b8e1p+13f, 0},
                             {0x1.1b8e1p+12f, 0x1.1b8e1p+12f, 0}},
                            {{-0x1.1b8e1p+13f, 0x1.1b8e1p+13f, 0},
                             {0x1.1b8e1p+12f, 0x1.1b8e1p+13f, 0},
                             {-0x1.d52b34p-41f, -0x1.1b8e1p+12f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, CrossingsOfANearlyLevelEdgeNearZeroAreTakenOnTheLinesThatHoldThemThere) {
    // A nearly level edge a hair off zero from corners units away crosses, at levels that round
    // onto one, an upright edge along zero and edges from corners a hair from
    // zero. Where each crossing lies across the sweep is held far more closely by the other line,
    // from its end near zero; measured by how far the lines reach instead, one crossing was
    // measured along the nearly level line, came out a rounding of its far corners' size off,
    // was taken on that line at zero, beside where it belongs, and a piece crossed itself.
    const Polygons contours{
        {{0x1p-3f, 0x1.25b052p-59f, 0}, {0x1p-3f, -0x1p-3f, 0}, {-0x1p-3f, 0, 0}},
        {{-0x1.7380bap-54f, 0x1p-3f, 0},
         {0, -0x1p-3f, 0},
         {0x1p-3f, 0x1p-3f, 0},
         {0x1.f0d164p-64f, -0x1.7e42f4p-66f, 0}},
        {{0x1.ae7bdap-51f, 0x1.e35f7cp-54f, 0}, {0, -0x1.81c9fap-54f, 0}, {0, 0x1p-3f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ACrossingNearZeroOfLinesFromCornersAFewHundredthsAcrossIsPutWhereTheyMeet) {
    // A nearly level edge from a corner a hair below zero crosses a diagonal through zero from
    // corners a few hundredths across, a hair above a corner's level, which the crossing rounds
    // onto. Both lines hold where they meet across the sweep only to their corners' size: worked
    // out in doubles the place lay nearer the nearly level line's point at that level, far along
    // the level, and the crossing taken there crossed a piece over itself.
    const Polygons contours{{{-0x1.440736p-55f, 0x1.99999ap-6f, 0},
                             {0x1.e2903p-64f, 0x1.99999ap-6f, 0},
                             {0, -0x1.99999ap-6f, 0}},
                            {{-0x1.99999ap-6f, 0, 0},
                             {0x1.99999ap-6f, 0x1.abac42p-60f, 0},
                             {-0x1.b14f38p-55f, -0x1.dcfb3cp-64f, 0}},
                            {{0, 0x1.99999ap-6f, 0},
                             {0x1.99999ap-6f, -0x1.99999ap-6f, 0},
                             {-0x1.99999ap-5f, 0x1.99999ap-5f, 0},
                             {-0x1.d61082p-63f, -0x1.99999ap-5f, 0}}};
    const Samples samples{{-0x1.aac6d580c2033p-73, 0x1.abb74e6d580c2p-61},
                          {-0x1.f4p-74, 0x1.ab9ca2p-61},
                          {-0x1.24e4a9fcf7f36p-75, 0x1.aba13592a7f3ep-61}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ACrossingRoundedOntoACornerOfTheSteeperEdgeStaysThereWhereTheFlatterLineLiesFar) {
    // Crossings near zero, rounded onto the level of the steeper edge's far corner, where the
    // flatter line's point at that level lies far from where the lines meet: the flatter edge
    // ends at a corner on that level too (a thin triangle from corners units away up to a corner
    // beside a zero-width spike's), or its line, nearly level though it rises many float steps
    // of the level, passes that level hundreds of thousands of float steps of its size aside
    // from the corner where they meet. Put on the flatter line, the crossings lay off both
    // edges, and the areas beside them were covered twice or left out.
    const Covered_Case cases[] = {
        {{{{0x1.201c82p-71f, -0x1.908c4ep-71f, 0},
           {0x1.201c82p-71f, -0x1.908c4ep-71f, 0},
           {0x1.5d1f3ep-70f, 0x1.32b5dp-76f, 0}},
          {{0x1.201c82p-71f, 0x1.32b5dp-76f, 0},
           {0x1.8180cap+3f, -0x1.8180cap+3f, 0},
           {0x1.8180cap+3f, -0x1.3eed06p-49f, 0}}},
         {{0x1.4205670cd701bp-70, -0x1.5038b0c1f40a1p-74},
          {0x1.429adb4c30fcfp-70, -0x1.598ff4a9003efp-74}}},
        {{{{-0x1.c88e4cp-80f, -0x1.c88e4cp-78f, 0},
           {0x1.c88e4cp-79f, -0x1.c88e4cp-78f, 0},
           {0, 0, 0}},
          {{-0x1.c88e4cp-80f, 0x1.79b5p-132f, 0},
           {0x1.c88e4cp-79f, -0x1.79b54p-131f, 0},
           {-0x1.c88e4cp-80f, -0x1.566ab8p-78f, 0}},
          {{0x1.9d0f8ap-42f, 0x1.f349fap+10f, 0},
           {0x1.f349fap+12f, -0x1.f349fap+10f, 0},
           {-0x1.f349fap+10f, -0x1.f349fap+10f, 0}}},
         {{0x1.feeb9b5718eb7p-131, -0x1.006fcdab8c75cp-129},
          {-0x1.36a4f258e628cp-138, -0x1.e52792c731454p-139}}},
    };
    for (const auto& [contours, samples] : cases) {
        for (const Polygon& piece : pieces_of(set_of(contours))) {
            EXPECT_FALSE(crosses_itself_exactly(piece));
        }
        EXPECT_TRUE(covers_as_its_rules_at(contours, samples));
        EXPECT_TRUE(covers_as_its_rules(contours));
    }
}

TEST(ContourSet, ACrossingThatRoundsEitherWayKeepsTheCornersOnItsLinesInsideThePieces) {
    // A long edge from corners far from zero passes exactly through a triangle's corner at zero,
    // and crosses another triangle's edge just below a level a hair above, less than a float step
    // beside that edge's corner at the level. The crossing rounds onto the level and, across the
    // sweep, lies between two floats. Taken at the nearer one, left of the long line, the piece's
    // edge from the far corner to it passed the corner at zero on its left, and the piece that
    // holds that corner crossed itself there.
    const Polygons contours{{{0, 0, 0},
                             {-0x1.8297fap-12f, -0x1.21f1fcp-10f, 0},
                             {-0x1.21f1fcp-10f, -0x1.21f1fcp-10f, 0}},
                            {{-0x1.6b9bp-36f, -0x1.49a1ep+17f, 0},
                             {0x1.6b9bp-36f, 0x1.49a1ep+17f, 0},
                             {-0x1.49a1ep+17f, 0x1.49a1ep+18f, 0}},
                            {{-0x1.8297fap-11f, 0x1.aa6ffep-64f, 0},
                             {-0x1.8297fap-12f, 0x1.8297fap-12f, 0},
                             {0x1.aa6ffep-65f, 0x1.8297fap-12f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, AnEdgeFromARoundedCrossingGoesThroughACornerOnItsLineInThePieces) {
    // Two edges cross a hair below zero, and the crossing is rounded off the line of one of them,
    // which goes on through a corner at zero of the other contour, whose edge from there lies on
    // that line too. As it stood, the edge from the crossing passed the corner on the far side of
    // the region between them, and the piece that holds the corner crossed itself there.
    const Polygons contours{{{0x1.d3fa02p-92f, 0x1.1ad59cp-39f, 0},
                             {0x1.1ad59cp-38f, 0x1.1ad59cp-39f, 0},
                             {-0x1.d3fa02p-91f, -0x1.1ad59cp-38f, 0}},
                            {{-0x1.1ad59cp-39f, -0x1.1ad59cp-38f, 0},
                             {0, 0, 0},
                             {0x1.d3fa02p-91f, 0x1.1ad59cp-38f, 0},
                             {0x1.1ad59cp-38f, 0x1.1ad59cp-38f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
}

TEST(ContourSet, ACrossingNearZeroAtALevelHalfAUnitOffTakesInNoEdgeAHairBesideIt) {
    // An edge from a corner a hair right of zero, a unit below it, crosses another contour's
    // edge just above that contour's corner half a unit below zero, a hair right of it, and the
    // crossing rounds onto the corner's level. The corner's other edge passes the crossing
    // there ten million float steps of their own size aside. Allowed the precision of places
    // half a unit off, it was taken through the crossing, and a piece crossed itself.
    const Polygons contours{
        {{0x1.7e6b7p-67f, -1, 0}, {-0x1.e0e206p-58f, 0, 0}, {1, 1, 0}, {0, 0, 0}},
        {{0x1.0f72a4p-58f, -0.5f, 0}, {-0x1.1d236ap-65f, 1, 0}, {-1, 1, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ACrossingNearZeroPutOnAnUprightLineHoldsAsThatLineDoes) {
    // A nearly upright edge from a corner a hair from zero crosses a long edge from a corner a
    // twentieth across, a fortieth up; the crossing, rounded onto a float level, is put on the
    // nearly upright line, where it holds to the precision of places a hair across. Another
    // nearly upright edge, from zero a twentieth below, passes it at that level billions of
    // float steps of the crossing's size aside. Allowed the precision of the long line's corner
    // a twentieth across, it was taken through the crossing, and a piece crossed itself.
    const Polygons contours{
        {{0x1.333334p-3f, 0, 0},
         {0, -0x1.99999ap-5f, 0},
         {-0x1.e14c8ap-56f, 0x1.99999ap-4f, 0},
         {-0x1.99999ap-5f, -0x1.99999ap-4f, 0}},
        {{0x1.99999ap-5f, 0x1.6b14bep-55f, 0},
         {0x1.99999ap-5f, -0x1.99999ap-4f, 0},
         {-0x1.333334p-3f, 0x1.99999ap-4f, 0}},
        {{0, 0x1.99999ap-4f, 0}, {0x1.637dc2p-64f, 0x1.a27008p-54f, 0}, {0, 0x1.dc4d62p-66f, 0}}};
    for (const Polygon& piece : pieces_of(set_of(contours))) {
        EXPECT_FALSE(crosses_itself_exactly(piece));
    }
    EXPECT_TRUE(covers_as_its_rules(contours));
}

TEST(ContourSet, ShapesNearZeroLieOnTheSideOfAFarLineThroughItThatTheirExactTurnsTell) {
    // Edges between corners units or thousands away on either side of zero pass there far nearer
    // than their ends' rounding, which said nothing of the side that shapes there lie on: worked
    // out in doubles from the far ends, and allowed for at those ends' size, shapes many float
    // steps of their own size across lay on the long lines, or crossings rounded onto them.
    const Covered_Case cases[] = {
        // A triangle whose edge runs through zero, an axis along another, and triangles 1e-14,
        // 1e-8 and 1e-2 across there: taken for lying on the long lines, the small shapes' corners
        // cut them again and again, and the unwinding gave up.
        {{{{0x0p+0f, -0x1.0070d4p+11f, 0},
           {-0x1.0070d4p+11f, -0x1.0070d4p+11f, 0},
           {0x1.0070d4p+11f, 0x1.0070d4p+11f, 0}},
          {{0x0p+0f, 0x0p+0f, 0}, {0x0p+0f, 0x1.0070d4p+11f, 0}, {0x0p+0f, -0x1.0070d4p+11f, 0}},
          {{-0x1.79c3bcp-46f, -0x1.6eb032p-48f, 0},
           {-0x1.09caa2p-46f, 0x1.81e966p-50f, 0},
           {-0x1.004046p-46f, -0x1.57d218p-50f, 0}},
          {{-0x1.d93808p-28f, 0x1.93f99ap-26f, 0},
           {-0x1.0c240ap-26f, 0x1.0ab592p-26f, 0},
           {0x1.cf737p-28f, 0x1.dd1dd2p-26f, 0}},
          {{-0x1.988f92p-5f, -0x1.547404p-5f, 0},
           {-0x1.ccac16p-5f, -0x1.2c6a26p-4f, 0},
           {0x1.7c6fb4p-7f, -0x1.6a1374p-4f, 0}}},
         {{-0x1.68c6eaaaaaaabp-28, 0x1.7e99aap-26},
          {-0x1.020a93aaaaaabp-5, -0x1.1592895555555p-4},
          {-0x1.0070d4p+10, -0x1.cd97e4p+10}}},
        // A quad 1e-23 across that an edge through zero from corners 624 away crosses. A guard:
        // where the quad is told off the edge's line by its exact turns, the crossings worked out
        // in doubles from the far corners fall where the quad's edges do not reach, and the edge
        // and the quad's edges lie on one line to the rounding of doubles, so nothing is cut.
        {{{{0x0p+0f, 0x0p+0f, 0}, {0x0p+0f, 0x0p+0f, 0}, {-0x1.38503ap+9f, 0x0p+0f, 0}},
          {{-0x1.38503ap+9f, 0x0p+0f, 0},
           {-0x1.38503ap+9f, 0x1.38503ap+9f, 0},
           {0x1.38503ap+9f, -0x1.38503ap+9f, 0}},
          {{0x1.11620ep-76f, -0x1.8392b6p-78f, 0},
           {-0x1.7e3b58p-80f, -0x1.8d796ap-76f, 0},
           {0x1.839d1ap-82f, -0x1.59959cp-77f, 0},
           {0x1.dd799cp-77f, -0x1.8a458ap-79f, 0}}},
         {{-0x1.7064bd83a847bp-80, -0x1.8c32123fc49fdp-76},
          {-0x1.43b034f93be24p-81, -0x1.791c2d5fdc9c5p-76}}},
        // A triangle's corner at zero on a diagonal, an axis through zero from corners two million
        // away, and shapes 1e-25 and 1e-10 across on it: their crossings with the axis, worked
        // out from its far corners, lay where doubles at that size put them.
        {{{{-0x1.3c19dcp+21f, 0x1.3c19dcp+21f, 0},
           {0x1.3c19dcp+21f, 0x1.3c19dcp+21f, 0},
           {0x0p+0f, 0x0p+0f, 0}},
          {{0x0p+0f, 0x1.3c19dcp+21f, 0}, {0x0p+0f, -0x1.3c19dcp+21f, 0}, {0x0p+0f, 0x0p+0f, 0}},
          {{-0x1.5ab404p-85f, -0x1.8bfa96p-84f, 0},
           {-0x1.38b00ep-85f, -0x1.59956ep-83f, 0},
           {0x1.82597ep-85f, -0x1.6e52d2p-83f, 0}},
          {{-0x1.05723ap-33f, -0x1.f1d9f8p-33f, 0},
           {0x1.8b4da8p-33f, -0x1.a8845ep-32f, 0},
           {0x1.378934p-33f, -0x1.c14e62p-32f, 0},
           {-0x1.1331f8p-34f, -0x1.18a374p-32f, 0}}},
         {{-0x1.6c0e1aaaaaaabp-87, -0x1.2f4c83aaaaaabp-83},
          {0x1.33cba6p-35, -0x1.5ed8ccp-32},
          {0x1p+20, 0x1.8p+20}}},
        // A thin triangle along a level edge through zero, its tip 1e-15 beside that edge. A guard:
        // off the edge's line by its exact turn, it crosses it, which doubles from the ends half a
        // unit away cannot tell, and told so the pair was neither cut nor joined.
        {{{{0x0p+0f, -0x1p-2f, 0}, {0x1p-2f, 0x1.171e66p-56f, 0}, {0x1p-2f, 0x1p-1f, 0}},
          {{0x1p-1f, -0x1.14ffbcp-67f, 0}, {0x0p+0f, -0x1p-1f, 0}, {-0x1p-1f, 0x0p+0f, 0}},
          {{-0x1p-1f, 0x1.9dd988p-50f, 0},
           {0x1.3c1562p-54f, -0x1.05ada4p-50f, 0},
           {-0x1p-1f, 0x0p+0f, 0}}},
         {{0x1.5555555555555p-3, 0x1.5555555555555p-4}, {0x0p+0, -0x1.5555555555555p-3}}},
        // Edges from corners near zero to corners eight or sixteen away cross a diagonal through
        // zero a hair from each other. A guard: their crossings, worked out in doubles from the
        // far corners, lay off the edges' lines by more than their sides of those lines allow.
        {{{{0x0p+0f, -0x1.0a7a98p-44f, 0}, {-0x1p+3f, 0x1p+3f, 0}, {0x1p+3f, 0x1p+4f, 0}},
          {{0x1.1090dep-52f, -0x1p+4f, 0}, {0x1p+3f, 0x1p+3f, 0}, {-0x1p+4f, -0x1p+4f, 0}},
          {{0x1.22290cp-57f, 0x1p+3f, 0}, {0x1p+4f, -0x1p+4f, 0}, {0x0p+0f, 0x0p+0f, 0}}},
         {{0x1.2b020c49ba65p-1, 0x1.6353f7ced90f5p+1},
          {0x1.3c2cf2fb5a18p+0, 0x1.035fef79394a8p+2}}},
        // A level edge to a corner near zero, beside an edge a few float steps off level. A guard:
        // a piece of the latter cut at a corner on the level, twenty away, lies on the level to
        // zero, off its contour edge's line there by as much as its end was bent off it.
        {{{{-0x1.4p+3f, 0x0p+0f, 0}, {-0x1.4p+4f, 0x0p+0f, 0}, {-0x1.4p+4f, 0x1.24626p-48f, 0}},
          {{0x1.4p+4f, 0x0p+0f, 0},
           {-0x1.4p+4f, 0x1.925bf6p-55f, 0},
           {-0x1.2c668p-57f, 0x0p+0f, 0}},
          {{0x1.4p+3f, 0x1.4p+4f, 0}, {-0x1.4p+3f, 0x1.4p+3f, 0}, {0x0p+0f, -0x1.4p+4f, 0}}},
         {{0x0p+0, 0x1.aaaaaaaaaaaabp+1}, {0x1p+0, 0x1p+2}}},
    };
    expect_each(cases, unwound_covers_the_non_zero_area_at);
}

TEST(ContourSet, UnwindsAlikeAtAnyScale) {
    std::mt19937 random(7);
    for (int round = 0; round < 100; ++round) {
        const Polygons contours = random_contours(random, 1 + round % 3, 4 + round % 5);
        const auto unwound_counts = [&](float scale) {
            Polygons scaled = contours;
            for (Polygon& contour : scaled) {
                for (VL_Point& point : contour) point = {point.x * scale, point.y * scale, 0};
            }
            const VL_Contour_Set set = set_of(scaled, Contour_Mode_Unwind);
            set->unwind();
            const VL_Contour_Set_Data& unwound = *set->unwound;
            return std::vector<int>(unwound.counts, unwound.counts + unwound.contour_count);
        };
        const std::vector<int> counts = unwound_counts(1);
        EXPECT_EQ(unwound_counts(1.0f / 1024), counts) << round;
        EXPECT_EQ(unwound_counts(1024), counts) << round;
    }
}

/// Two combs whose teeth cross one another's, every tooth each of the other's twice, and a square
/// above them.
Polygons crossing_combs_and_a_square(int teeth) {
    constexpr float tooth_height = 100;
    Polygon upright;
    Polygon level;
    for (int i = 0; i < teeth; ++i) {
        upright.push_back({float(i), 0, 0});
        upright.push_back({i + 0.25f, tooth_height, 0});
        upright.push_back({i + 0.5f, 0, 0});
        const float y = 0.5f + i * (tooth_height - 1) / teeth;
        level.push_back({-2, y, 0});
        level.push_back({teeth + 2.0f, y + 0.1f, 0});
        level.push_back({-2, y + 0.2f, 0});
    }
    upright.push_back({float(teeth), -1, 0});
    upright.push_back({0, -1, 0});
    level.push_back({-3, tooth_height + 1, 0});
    level.push_back({-3, 0.4f, 0});
    const Polygon square{{0, 200, 0}, {10, 200, 0}, {10, 210, 0}, {0, 210, 0}};
    return {upright, level, square};
}

TEST(ContourSet, ManyCrossingsLeaveTheAreaAboveThemWhole) {
    // Every tooth of each comb crosses each of the other's twice: the square above them is
    // covered whole, and the combs by the even-odd rule.
    constexpr int teeth = 12;
    constexpr double square_area = 100;
    const Polygons contours = crossing_combs_and_a_square(teeth);
    Polygons triangles = triangles_of(set_of(contours));
    const auto lies_below = [](const Polygon& triangle) {
        return std::ranges::any_of(triangle, [](const VL_Point& point) { return point.y < 200; });
    };
    std::erase_if(triangles, lies_below);
    EXPECT_NEAR(area_of(triangles), square_area, 1e-9);
    EXPECT_TRUE(covers_by_even_odd_at(contours, {{0.1, 50.3}, {3.37, 20.1}, {5, 205.5}}));
}

TEST(ContourSet, ACopyOwnsItsArrays) {
    Polygon points = square(0, 1);
    VL_Contour_Set borrowed(int(points.size()), points.data(), false);
    const VL_Contour_Set shared = borrowed;
    borrowed.set_mode(Contour_Mode_Unwind);
    points.assign(4, {9, 9, 9});
    EXPECT_NE(borrowed.data, shared.data);
    EXPECT_TRUE(borrowed->owns_arrays);
    EXPECT_EQ(borrowed->points[2], (VL_Point{1, 1, 0}));
    EXPECT_NEAR(area_of(triangles_of(borrowed)), 1, 1e-6);
}

TEST(ContourSet, TellsAPointInsideByTheEvenOddRule) {
    const VL_Contour_Set ring = set_of({square(0, 4), square(1, 3)});
    const VL_Contour_Set diamond = set_of({{{2, 0, 0}, {4, 2, 0}, {2, 4, 0}, {0, 2, 0}}});
    EXPECT_TRUE(ring->point_inside({0.5f, 0.5f, 0}));
    EXPECT_FALSE(ring->point_inside({2, 2, 0}));
    EXPECT_FALSE(ring->point_inside({5, 2, 0}));
    // On the line through a corner, the corner counts as above it.
    EXPECT_TRUE(diamond->point_inside({1, 2, 0}));
    EXPECT_FALSE(diamond->point_inside({-1, 2, 0}));
}

TEST(ContourSet, ALongOutlineNeedsNoPointsButItsOwn) {
    Polygon wavy;
    for (int i = 0; i < 100'000; ++i) {
        const double angle = 2 * std::numbers::pi * i / 100'000;
        const double radius = 1000 + 100 * std::sin(angle * 500);
        wavy.push_back({float(radius * std::cos(angle)), float(radius * std::sin(angle)), 0});
    }
    const Polygons triangles = triangles_of(set_of({wavy}));
    EXPECT_LE(triangles.size(), wavy.size() - 2);
    EXPECT_NEAR(area_of(triangles), area_of({wavy}), 1e-3);
}

TEST(ContourSet, ALongCombIsCutPromptly) {
    const Polygon teeth = comb(50'000);
    const Polygons triangles = triangles_of(set_of({teeth}));
    EXPECT_EQ(triangles.size(), teeth.size() - 2);
    EXPECT_EQ(area_of(triangles), area_of({teeth}));
    EXPECT_EQ(area_of(pieces_of(set_of({teeth}))), area_of({teeth}));
}

TEST(PolygonRank, TellsConvexFromConcaveAndWound) {
    Polygon pentagram;
    for (int i = 0; i < 5; ++i)
        pentagram.push_back({std::cos(i * 2.513f), std::sin(i * 2.513f), 0});
    const std::pair<Polygon, int> cases[] = {
        {square(0, 1), 0},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}}, 0},
        {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}},
         VL_Polygon_Rank::concave},
        {pentagram, VL_Polygon_Rank::complex},
        {Polygon(4, {1, 1, 1}), VL_Polygon_Rank::complex},
        {{}, VL_Polygon_Rank::complex},
        // An edge that runs straight back over the one before it.
        {{{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {0, 3, 0}}, VL_Polygon_Rank::complex},
        // Its one turn the other way is onto the first edge with length.
        {{{4, 5, 0}, {2, 6, 0}, {6, 1, 0}, {6, 5, 0}, {5, 4, 0}, {5, 0, 0}, {5, 0, 0}},
         VL_Polygon_Rank::concave},
        // A hair out of the plane y = 0, the turn between the edges along x = 1.5 stands across
        // that plane; the turn after it still goes the other way. The hair turns the edges' y
        // back and forth.
        {{{2.5f, 0, 3},
          {1.5f, -4.7683716e-7f, 0},
          {1.5f, 0, 0.49999985f},
          {1.5f, 0, 1},
          {0.5f, 0, 0}},
         VL_Polygon_Rank::concave | VL_Polygon_Rank::complex},
    };
    for (const auto& [polygon, flags] : cases) {
        EXPECT_EQ(VD_Rank_Polygon(int(polygon.size()), polygon.data()).flags, flags)
            << polygon.size();
    }
    // Fewer than two points are not read.
    EXPECT_EQ(VD_Rank_Polygon(1, nullptr).flags, VL_Polygon_Rank::complex);

    // A face's count of 3 is convex whatever follows; any other count leaves the points to the
    // indices up to the end.
    const Polygon l_shape = cases[2].first;
    const std::pair<std::vector<int>, int> faces[] = {
        {{6, 0, 1, 2, 3, 4, 5}, VL_Polygon_Rank::concave},
        {{3, 0, 1, 2, 3, 4, 5}, 0},
        {{7, 0, 1, 2, 3, 4, 5}, VL_Polygon_Rank::concave},
        {{4, 0}, VL_Polygon_Rank::complex},
    };
    for (const auto& [face, flags] : faces) {
        EXPECT_EQ(VD_Rank_Polygon(l_shape.data(), face.data(), face.data() + face.size()).flags,
                  flags)
            << face[0];
    }
}

TEST(SweepContext, DropsTheAxisOfLeastExtentUnlessThatLeavesALine) {
    const struct {
        Polygon quad;
        int minor_axis, sweep_axis;
    } cases[] = {
        // Equal extents: z is dropped.
        {{{0, 0, 0}, {1, 0, 1}, {1, 2, 1}, {0, 2, 0}}, 0, 1},
        {{{0, 0, 0}, {2, 1, 1}, {2, 0, 0}, {0, 1, 1}}, 0, 1},
        {{{0, 0, 0}, {2, 0, 1}, {2, 2, 1}, {0, 2, 0}}, 0, 1},
        {{{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}}, 0, 2},
        {{{5, 0, 0}, {5, 3, 0}, {5, 3, 3}, {5, 0, 3}}, 1, 2},
        // In the plane x = y with a small z extent, dropping z would leave a line.
        {{{0, 0, 0}, {4, 4, 0}, {4, 4, 1}, {2, 2, 0.5f}, {0, 0, 1}}, 0, 2},
    };
    for (const auto& [quad, minor_axis, sweep_axis] : cases) {
        Sweep_Context context;
        context.choose_axes(quad);
        EXPECT_EQ(context.minor_axis, minor_axis) << quad[1].x;
        EXPECT_EQ(context.sweep_axis, sweep_axis) << quad[1].x;
    }
}

TEST(Face, IsCutIntoTrianglesThatWindAsItDoes) {
    using Triangles = std::vector<std::array<long, 4>>;
    const Polygon points{{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}};
    const auto cut = [&](const std::vector<int>& face) {
        Triangles triangles;
        const auto keep = [](void* list, long flag, long a, long b, long c) {
            static_cast<Triangles*>(list)->push_back({flag, a, b, c});
        };
        VD_Triangulate_Face(points.data(), nullptr, face.data(), face.data() + face.size(), keep,
                            &triangles);
        return triangles;
    };
    EXPECT_EQ(cut({5, 0, 1, 2, 4, 5}), (Triangles{{1, 0, 1, 5}, {1, 1, 2, 5}, {1, 5, 2, 4}}));

    double signed_area = 0;
    const Triangles clockwise_l = cut({6, 0, 1, 2, 3, 4, 5});
    for (const auto& [flag, a, b, c] : clockwise_l) {
        EXPECT_EQ(flag, 0);
        signed_area += (points[b] - points[a]).cross(points[c] - points[a]).z / 2;
    }
    EXPECT_EQ(clockwise_l.size(), 4u);
    EXPECT_EQ(signed_area, -3);
}

using Face_Triangles = std::vector<std::array<long, 4>>;

Face_Triangles cut_face(const Polygon& points, const std::vector<int>& face,
                        const VL_Vector* normal = nullptr) {
    Face_Triangles triangles;
    const auto keep = [](void* list, long flag, long a, long b, long c) {
        static_cast<Face_Triangles*>(list)->push_back({flag, a, b, c});
    };
    VD_Triangulate_Face(points.data(), normal, face.data(), face.data() + face.size(), keep,
                        &triangles);
    return triangles;
}

/// The area in the plane z = 0, positive counter-clockwise, and the area counted unsigned.
std::pair<double, double> areas_of(const Polygon& points, const Face_Triangles& triangles) {
    double signed_area = 0;
    double area = 0;
    for (const auto& [flag, a, b, c] : triangles) {
        const double twice =
            (points[b] - points[a]).as<double>().cross((points[c] - points[a]).as<double>()).z;
        signed_area += twice / 2;
        area += std::abs(twice) / 2;
    }
    return {signed_area, area};
}

TEST(Face, LoopsWithHolesAreCutIntoTrianglesThatWindAlike) {
    std::mt19937 random(4);
    std::uniform_real_distribution<double> radius(4, 10);
    for (int round = 0; round < 200; ++round) {
        const int count = 5 + round % 30;
        Polygon points;
        std::vector<int> face{count};
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * std::numbers::pi * i / count * (round % 2 ? 1 : -1);
            const double r = radius(random);
            face.push_back(int(points.size()));
            points.push_back({float(r * std::cos(angle)), float(r * std::sin(angle)), 0});
        }
        // The outline's own area, as a fan from its first corner.
        double expected = 0;
        for (int i = 2; i < count; ++i) expected += areas_of(points, {{0, 0, i - 1, i}}).first;
        // A square hole that lies inside every such outline, wound either way.
        if (round % 3 == 0) {
            Polygon hole = square(-1, 1);
            if (round % 2) std::ranges::reverse(hole);
            face.push_back(-4);
            for (const VL_Point& corner : hole) {
                face.push_back(int(points.size()));
                points.push_back(corner);
            }
            expected += expected > 0 ? -4 : 4;
        }
        const auto [signed_area, area] = areas_of(points, cut_face(points, face));
        EXPECT_NEAR(area, std::abs(expected), 1e-3) << round;
        EXPECT_NEAR(signed_area, expected, 1e-3) << round;
    }
}

/// The face of the loops, one after another in one point array; a later loop's count is negative.
std::pair<Polygon, std::vector<int>> face_of(const Polygons& loops) {
    Polygon points;
    std::vector<int> face;
    for (const Polygon& loop : loops) {
        face.push_back(face.empty() ? int(loop.size()) : -int(loop.size()));
        for (const VL_Point& corner : loop) {
            face.push_back(int(points.size()));
            points.push_back(corner);
        }
    }
    return {points, face};
}

TEST(Face, CoversItsAreaWhereRegionsJoinAndGoOn) {
    // Two regions join at a corner, and the next corner arrives on the left or on the right
    // boundary of the joined region; a small hole lies above the join. Corners given twice in a
    // row count once.
    const Polygon left_join{{10, 7, 0}, {11, 0, 0}, {8, 2, 0}, {1, 1, 0}, {10, 4, 0}};
    const Polygon right_join{{3, 10, 0}, {3, 12, 0}, {1, 5, 0}, {4, 6, 0}, {7, 3, 0}};
    const Polygon low_right_join{{0, 10, 0}, {1, 0, 0}, {3, 1, 0}, {8, 0, 0}, {1, 3, 0}};
    const Polygon hole{{9, 3, 0}, {10, 3, 0}, {9.5f, 3.5f, 0}};
    const Polygon repeated_corner{{5, 11, 0}, {5, 5, 0}, {5, 5, 0}, {4, 6, 0},
                                  {5, 4, 0},  {7, 3, 0}, {7, 3, 0}, {5, 11, 0}};
    // The same loop, begun elsewhere: its last corner repeats its first.
    const Polygon repeated_across_the_end{{5, 5, 0}, {4, 6, 0},  {5, 4, 0}, {7, 3, 0},
                                          {7, 3, 0}, {5, 11, 0}, {5, 5, 0}};
    const struct {
        Polygons loops;
        double area;
    } cases[] = {
        {{left_join}, 12.5},        {{right_join}, 13},       {{low_right_join}, 8.5},
        {{left_join, hole}, 12.25}, {{repeated_corner}, 7.5}, {{repeated_across_the_end}, 7.5},
    };
    for (const auto& [loops, area] : cases) {
        const auto [points, face] = face_of(loops);
        EXPECT_EQ(areas_of(points, cut_face(points, face)).second, area) << loops[0][0].x;
    }
}

TEST(Face, ALongCombIsCutPromptly) {
    const auto [points, face] = face_of({comb(50'000)});
    const Face_Triangles triangles = cut_face(points, face);
    EXPECT_EQ(triangles.size(), points.size() - 2);
    const auto [signed_area, area] = areas_of(points, triangles);
    EXPECT_EQ(std::abs(signed_area), area);
    EXPECT_EQ(area, area_of({points}));
}

TEST(Face, WindsAsTheLoopThatTheSweepMeetsFirst) {
    // Two islands that wind apart, the lower one listed second, each around a hole.
    Polygon lower = square(0, 10);
    Polygon upper = square(20, 30);
    std::ranges::reverse(upper);
    const Polygon lower_hole{{2, 2, 0}, {2, 3, 0}, {3, 2, 0}};
    const Polygon upper_hole{{22, 22, 0}, {23, 22, 0}, {22, 23, 0}};
    for (const double sign : {1, -1}) {
        const auto [points, face] = face_of({upper, upper_hole, lower, lower_hole});
        const Face_Triangles triangles = cut_face(points, face);
        const auto [signed_area, area] = areas_of(points, triangles);
        EXPECT_EQ(area, 199);
        EXPECT_EQ(signed_area, sign * 199);
        std::ranges::reverse(lower);
        std::ranges::reverse(upper);
    }
}

TEST(Face, IsProjectedAlongItsNormalOrItsLeastExtent) {
    // An L in the plane x = 0, and the same L in the plane z = 0.
    const Polygon upright{{0, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 1, 1}, {0, 1, 2}, {0, 0, 2}};
    const Polygon flat{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    const std::vector<int> face{6, 0, 1, 2, 3, 4, 5};
    const VL_Vector along_x{1, 0, 0};
    const VL_Vector along_z{0, 0, 1};
    const VL_Vector none{0, 0, 0};
    for (const VL_Vector* normal : {&along_x, &none, static_cast<const VL_Vector*>(nullptr)}) {
        EXPECT_EQ(cut_face(upright, face, normal).size(), 4u);
    }
    EXPECT_EQ(cut_face(flat, face, &along_z).size(), 4u);
    EXPECT_EQ(areas_of(flat, cut_face(flat, face, &along_z)).second, 3);
    // Seen along y, the upright L is a line: nothing of it is drawn.
    const VL_Vector along_y{0, 1, 0};
    EXPECT_EQ(areas_of(upright, cut_face(upright, face, &along_y)).second, 0);

    // In the plane x = y, dropping z, the axis of least extent, would leave a line.
    Polygon slanted;
    for (const VL_Point& corner : flat) slanted.push_back({corner.x, corner.x, corner.y / 2});
    Polygons triangles;
    for (const auto& [flag, a, b, c] : cut_face(slanted, face)) {
        triangles.push_back({slanted[a], slanted[b], slanted[c]});
    }
    EXPECT_EQ(triangles.size(), 4u);
    EXPECT_NEAR(area_of(triangles), 3 * std::numbers::sqrt2 / 2, 1e-6);
}

TEST(Face, AFaceAHairOutOfItsPlaneIsCoveredOnce) {
    // Three corners on one line, one of them a float step or so off the face's plane.
    const struct {
        Polygon loop;
        double area;
    } cases[] = {
        {{{1.2500005f, -1.25f, 1.5308085e-16f},
          {0.75f, -0.25f, 3.061617e-17f},
          {0.75f, -0.5f, 6.123234e-17f},
          {0.75f, -0.75f, 9.184851e-17f},
          {0.5f, -0.75f, 9.184851e-17f}},
         0.1875},
        {{{2.5f, 0, 3},
          {1.5f, -4.7683716e-7f, 0},
          {1.5f, 0, 0.49999985f},
          {1.5f, 0, 1},
          {0.5f, 0, 0}},
         1},
    };
    const VL_Vector none{0, 0, 0};
    for (const auto& [loop, area] : cases) {
        const auto [points, face] = face_of({loop});
        VL_Vector_D twice_the_sum{};
        double twice_the_area = 0;
        for (const auto& [flag, a, b, c] : cut_face(points, face, &none)) {
            const VL_Point& corner = points[a];
            const VL_Vector_D twice =
                (points[b] - corner).as<double>().cross((points[c] - corner).as<double>());
            twice_the_sum = twice_the_sum + twice;
            twice_the_area += twice.length();
        }
        // Triangles that all wind one way and cover the face once.
        EXPECT_NEAR(twice_the_sum.length(), twice_the_area, 1e-6) << loop[0].x;
        EXPECT_NEAR(twice_the_area / 2, area, 1e-6) << loop[0].x;
    }
}

TEST(Face, ATriangleAndAConvexQuadTakeTheirShortCut) {
    const Polygon points = square(0, 1);
    EXPECT_EQ(cut_face(points, {3, 0, 1, 2}), (Face_Triangles{{0, 0, 1, 2}}));
    EXPECT_EQ(cut_face(points, {4, 0, 1, 2, 3}), (Face_Triangles{{1, 0, 1, 3}, {1, 1, 2, 3}}));
    EXPECT_TRUE(cut_face(points, {2, 0, 1}).empty());
}

/// Whether every use of the contours puts out only points within the box of their finite points:
/// triangles and pieces in each mode, and the triangles of the contours as the loops of a face.
bool stays_within_its_box(const Polygons& contours) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    VL_Point low{infinity, infinity, infinity};
    VL_Point high{-infinity, -infinity, -infinity};
    Polygon points;
    std::vector<int> face;
    for (const Polygon& contour : contours) {
        if (contour.size() >= 3 || !face.empty()) face.push_back(int(contour.size()));
        for (const VL_Point& point : contour) {
            if (!face.empty()) face.push_back(int(points.size()));
            points.push_back(point);
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
                continue;
            low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y),
                    std::max(high.z, point.z)};
        }
    }
    if (!stays_within(contours, low, high)) return false;
    const long point_count = long(points.size());
    const VL_Vector along_z{0, 0, 1};
    for (const VL_Vector* normal : {&along_z, static_cast<const VL_Vector*>(nullptr)}) {
        for (const auto& [flag, a, b, c] : cut_face(points, face, normal)) {
            for (const long index : {a, b, c}) {
                if (index < 0 || index >= point_count) return false;
            }
        }
    }
    return true;
}

/// Runs every use in a child that an alarm ends, so that one that does not end fails the test
/// and holds up no other.
void expect_every_use_to_end(const Polygons& contours) {
    constexpr unsigned most_seconds = 10;
    EXPECT_EXIT(
        {
            alarm(most_seconds);
            std::exit(stays_within_its_box(contours) ? EXIT_SUCCESS : EXIT_FAILURE);
        },
        ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}

TEST(ContourSet, EveryUseEndsWithinItsBoxOnAnyInput) {
    const Polygons cases[] = {
        // Corners a few float steps apart on the line x = 0: unwinding must take the crossings
        // beside them for the corners, or its cuts beget cuts.
        {{{0, 2.00000048f, 0}, {2, 2, 0}, {0, 2, 0}},
         {{1, 0, 0}, {0, 2, 0}, {1, 3, 0}, {0, 1, 0}},
         {{3, 3, 0}, {1, 0, 0}, {0, 1.99999976f, 0}}},
        // Edges a million long that nearly meet one of their corners, and a contour that passes
        // a corner twice: unwinding finds more edges on one segment than the contours have, and
        // falls back rather than cut them without end.
        {{{2000000, 2, 0}, {6, 5, 0}, {2, 0, 0}, {5, 3000000, 0}, {0, 0, 0}},
         {{5, 6000000, 0},
          {1000000, 1, 0},
          {1, 0, 0},
          {0, 2000000, 0},
          {1000000, 1, 0},
          {4, 1, 0},
          {2, 2, 0}}},
    };
    for (const Polygons& contours : cases) expect_every_use_to_end(contours);
}

}  // namespace
