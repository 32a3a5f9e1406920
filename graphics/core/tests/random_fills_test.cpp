// Random sets of two contours of seven corners, of the kinds that drawings hold: corners on a
// small grid, contours that share edges or touch each other, corners a few float steps apart,
// far out, and near zero beside unit-sized ones. At points of a lattice over each set, away from
// its edges, the triangles and the pieces must cover each point as often as the even-odd rule
// says, and the unwound triangles as the non-zero rule says, both counted here from the contours
// alone.
//
// The normal run is a short round. BRISCA_SWEEP_SETS sets the number of sets of each kind (a
// long round runs 10000).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "graphics/core/math/contour_set.h"
#include "graphics/core/tests/contour_outputs.h"

namespace {

using test::pieces_of;
using test::Polygon;
using test::Polygons;
using test::set_of;
using test::triangles_of;

constexpr int short_round = 1000;
constexpr int contours_per_set = 2;
constexpr int corners_per_contour = 7;
constexpr int grid_size = 4;
constexpr int lattice_size = 40;
constexpr std::uint32_t seed = 20261230;

int sets_of_each_kind() {
    const char* value = std::getenv("BRISCA_SWEEP_SETS");
    return value && *value ? std::atoi(value) : short_round;
}

/// A corner of the small grid, in grid units.
struct Grid_Corner {
    double x;
    double y;
};

enum class Kind { small_grid, shared_edges, touching, float_steps, far_out, near_zero };

constexpr std::array kinds{Kind::small_grid,  Kind::shared_edges, Kind::touching,
                           Kind::float_steps, Kind::far_out,      Kind::near_zero};

const char* name_of(Kind kind) {
    switch (kind) {
        case Kind::small_grid:
            return "small grid";
        case Kind::shared_edges:
            return "shared edges";
        case Kind::touching:
            return "touching";
        case Kind::float_steps:
            return "float steps";
        case Kind::far_out:
            return "far out";
        case Kind::near_zero:
            return "near zero";
    }
    return "";
}

/// How grid units become drawing units for a kind.
struct Placement {
    double origin;
    double unit;
};

Placement placement_of(Kind kind) {
    constexpr double far_origin = 1e6;
    constexpr double far_unit = 64;  // a thousand float steps there
    if (kind == Kind::far_out) return {far_origin, far_unit};
    return {0, 1};
}

Grid_Corner random_corner(std::mt19937& random) {
    std::uniform_int_distribution<int> coordinate(0, grid_size);
    return {double(coordinate(random)), double(coordinate(random))};
}

/// Moves a float by a few float steps either way, or leaves it.
float nudged(float value, std::mt19937& random) {
    constexpr int most_steps = 2;
    std::uniform_int_distribution<int> steps(-most_steps, most_steps);
    const int count = steps(random);
    const float towards = count < 0 ? -std::numeric_limits<float>::infinity()
                                    : std::numeric_limits<float>::infinity();
    for (int i = 0; i < std::abs(count); ++i) value = std::nextafter(value, towards);
    return value;
}

/// A coordinate at zero goes a hair to one side of it, many float exponents below the unit.
float near_zero(float value, std::mt19937& random) {
    if (value != 0) return value;
    constexpr int hair_exponent = -90;
    std::uniform_int_distribution<int> hairs(-3, 3);
    return float(std::ldexp(double(hairs(random)), hair_exponent));
}

std::vector<std::vector<Grid_Corner>> grid_contours(Kind kind, std::mt19937& random) {
    std::vector<Grid_Corner> first(corners_per_contour);
    for (Grid_Corner& corner : first) corner = random_corner(random);
    std::vector<Grid_Corner> second;
    std::uniform_int_distribution<int> corner_index(0, corners_per_contour - 1);
    if (kind == Kind::shared_edges) {
        // A run of the first contour's corners, either way round, then corners of its own.
        std::uniform_int_distribution<int> run_length(2, 4);
        const int start = corner_index(random);
        const int length = run_length(random);
        const bool is_reversed = random() % 2 == 0;
        for (int i = 0; i < length; ++i) {
            const int step = is_reversed ? -i : i;
            second.push_back(
                first[std::size_t((start + step + corners_per_contour * 2) % corners_per_contour)]);
        }
    } else if (kind == Kind::touching) {
        // Corners on the first contour's edges and at its corners.
        for (int i = 0; i < corners_per_contour / 2; ++i) {
            const int from = corner_index(random);
            const Grid_Corner& a = first[std::size_t(from)];
            const Grid_Corner& b = first[std::size_t((from + 1) % corners_per_contour)];
            second.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
            second.push_back(first[std::size_t(corner_index(random))]);
        }
    }
    while (int(second.size()) < corners_per_contour) second.push_back(random_corner(random));
    return {first, second};
}

Polygons random_set(Kind kind, std::mt19937& random) {
    const Placement place = placement_of(kind);
    Polygons contours;
    for (const std::vector<Grid_Corner>& corners : grid_contours(kind, random)) {
        Polygon contour;
        for (const Grid_Corner& corner : corners) {
            float x = float(place.origin + place.unit * corner.x);
            float y = float(place.origin + place.unit * corner.y);
            if (kind == Kind::float_steps || kind == Kind::far_out) {
                x = nudged(x, random);
                y = nudged(y, random);
            }
            if (kind == Kind::near_zero) {
                x = near_zero(x, random);
                y = near_zero(y, random);
            }
            contour.push_back({x, y, 0});
        }
        contours.push_back(contour);
    }
    return contours;
}

/// The winding number of a contour at a point, from the edges that cross the ray towards +x.
int winding_at(const Polygon& contour, double x, double y) {
    int winding = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const VL_Point& a = contour[i];
        const VL_Point& b = contour[(i + 1) % contour.size()];
        const bool rises = a.y <= y && b.y > y;
        const bool falls = b.y <= y && a.y > y;
        if (!rises && !falls) continue;
        const double crossing_x = a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
        if (crossing_x > x) winding += rises ? 1 : -1;
    }
    return winding;
}

int winding_at(const Polygons& contours, double x, double y) {
    int winding = 0;
    for (const Polygon& contour : contours) winding += winding_at(contour, x, y);
    return winding;
}

double squared_distance_to_segment(double x, double y, const VL_Point& a, const VL_Point& b) {
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length_squared = dx * dx + dy * dy;
    double t = length_squared > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length_squared : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double across_x = x - (a.x + t * dx);
    const double across_y = y - (a.y + t * dy);
    return across_x * across_x + across_y * across_y;
}

bool is_near_an_edge(const Polygons& contours, double x, double y, double margin) {
    const double squared_margin = margin * margin;
    for (const Polygon& contour : contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const VL_Point& a = contour[i];
            const VL_Point& b = contour[(i + 1) % contour.size()];
            const bool is_beside =
                std::min(a.x, b.x) - margin > x || std::max(a.x, b.x) + margin < x ||
                std::min(a.y, b.y) - margin > y || std::max(a.y, b.y) + margin < y;
            if (is_beside) continue;
            if (squared_distance_to_segment(x, y, a, b) < squared_margin) return true;
        }
    }
    return false;
}

/// Polygons with their bounds, so that a point far from most of them is counted quickly.
class Covering {
public:
    explicit Covering(Polygons polygons) : m_polygons(std::move(polygons)) {
        for (const Polygon& polygon : m_polygons) {
            Bounds bounds{polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y};
            for (const VL_Point& point : polygon) {
                bounds.least_x = std::min(bounds.least_x, double(point.x));
                bounds.least_y = std::min(bounds.least_y, double(point.y));
                bounds.most_x = std::max(bounds.most_x, double(point.x));
                bounds.most_y = std::max(bounds.most_y, double(point.y));
            }
            m_bounds.push_back(bounds);
        }
    }

    /// The number of polygons that hold a point, each simple: a polygon holds it where its
    /// winding number there is not zero.
    int cover_at(double x, double y) const {
        int cover = 0;
        for (std::size_t i = 0; i < m_polygons.size(); ++i) {
            const Bounds& bounds = m_bounds[i];
            const bool is_outside =
                x < bounds.least_x || x > bounds.most_x || y < bounds.least_y || y > bounds.most_y;
            if (is_outside) continue;
            cover += winding_at(m_polygons[i], x, y) != 0;
        }
        return cover;
    }

private:
    struct Bounds {
        double least_x;
        double least_y;
        double most_x;
        double most_y;
    };

    Polygons m_polygons;
    std::vector<Bounds> m_bounds;
};

std::string described(const Polygons& contours) {
    std::string text;
    char corner[64];
    for (const Polygon& contour : contours) {
        text += "{";
        for (const VL_Point& point : contour) {
            std::snprintf(corner, sizeof corner, "{%a, %a} ", double(point.x), double(point.y));
            text += corner;
        }
        text += "} ";
    }
    return text;
}

/// The outputs of a set and whether they cover every lattice point as the rules say.
::testing::AssertionResult covers_by_the_rules(const Polygons& contours, Kind kind) {
    const Covering triangles(triangles_of(set_of(contours, Contour_Mode_Plain)));
    const Covering pieces(pieces_of(set_of(contours, Contour_Mode_Plain)));
    const Covering unwound(triangles_of(set_of(contours, Contour_Mode_Unwind)));
    const Placement place = placement_of(kind);
    // Far from the edges by more than the rounding of a crossing to floats.
    constexpr double margin_in_units = 4e-3;
    const double margin = place.unit * margin_in_units;
    // Off every line through two corners of the grid, or their midpoints.
    constexpr double offset_x = 0.01937;
    constexpr double offset_y = 0.02741;
    constexpr double lattice_step = double(grid_size) / lattice_size;
    for (int i = 0; i < lattice_size; ++i) {
        for (int j = 0; j < lattice_size; ++j) {
            const double x = place.origin + place.unit * (offset_x + i * lattice_step);
            const double y = place.origin + place.unit * (offset_y + j * lattice_step);
            if (is_near_an_edge(contours, x, y, margin)) continue;
            const int winding = winding_at(contours, x, y);
            const int even_odd = winding % 2 != 0;
            const int non_zero = winding != 0;
            const char* output = nullptr;
            if (triangles.cover_at(x, y) != even_odd) output = "triangles";
            if (pieces.cover_at(x, y) != even_odd) output = "pieces";
            if (unwound.cover_at(x, y) != non_zero) output = "unwound triangles";
            if (output) {
                return ::testing::AssertionFailure()
                       << "the " << output << " of " << described(contours) << "at " << x << ", "
                       << y << " (winding " << winding << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

/// Each kind is a test of its own, so that the kinds run side by side.
class RandomFills : public ::testing::TestWithParam<Kind> {};

TEST_P(RandomFills, CoverTheAreaOfTheEvenOddAndNonZeroCounts) {
    const Kind kind = GetParam();
    const int set_count = sets_of_each_kind();
    std::mt19937 random(seed + std::uint32_t(kind));
    int failures = 0;
    for (int i = 0; i < set_count; ++i) {
        const Polygons contours = random_set(kind, random);
        const ::testing::AssertionResult covered = covers_by_the_rules(contours, kind);
        if (covered) continue;
        constexpr int failures_shown = 3;
        if (++failures <= failures_shown)
            ADD_FAILURE() << name_of(kind) << ": " << covered.message();
    }
    EXPECT_EQ(failures, 0) << name_of(kind) << " sets wrongly filled, of " << set_count;
}

INSTANTIATE_TEST_SUITE_P(EachKind, RandomFills, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             std::string name = name_of(info.param);
                             std::ranges::replace(name, ' ', '_');
                             return name;
                         });

}  // namespace
