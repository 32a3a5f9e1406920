/*
 * Holds the vector, arc cosine and matrix code to results worked out by formula or written down as
 * exact floats. The first tests pin down rounding and table reads. The chain test applies random
 * builder steps to a VL_Matrix and, by formula, to a plain matrix of doubles, then compares
 * elements, adjoint and moved points. Points are rows multiplied from the left, so a later step
 * stands on the right of the product. The remaining tests look at shared data, the cached adjoint
 * and the division by w.
 */
#include "graphics/core/math/matrix.h"

#include <functional>
#include <numbers>
#include <random>

#include "graphics/core/tests/near.h"

namespace {

using std::numbers::pi;
using test::near;

TEST(Vector, NormalizesEveryMagnitude) {
    EXPECT_EQ((VL_Vector{-3, 0, 0}.normalized()), (VL_Vector{-1, 0, 0}));
    EXPECT_EQ(VL_Vector{}.normalized(), VL_Vector{});
    // The table is read at the squares of the two smaller components alone: taken from the whole
    // squared length less one, their sum loses its last bits.
    EXPECT_EQ((VL_Vector{3, 1, 1}.normalized()),
              (VL_Vector{0.9045313f, 0.301510453f, 0.301510453f}));
    // The place in the table and the factor are each rounded to float once.
    EXPECT_EQ((VL_Vector{5, 2, 4}.normalized()),
              (VL_Vector{0.745355189f, 0.298142076f, 0.596284151f}));
    // The two smaller components are rounded to float before they are squared.
    EXPECT_EQ((VL_Vector{2, 3, 5}.normalized()),
              (VL_Vector{0.324442238f, 0.486663342f, 0.811105549f}));
    // The square of 1e-40 underflows to zero in a float, and that of 3e300 on the next line
    // overflows a double, so the length cannot come from the plain squares.
    EXPECT_TRUE(near(VL_Vector{1e-40f, 1e-40f, 1e-40f}.normalized(), {.57735, .57735, .57735}));
    EXPECT_TRUE(near(VL_Vector_D{3e300, 0, 4e300}.normalized(), {0.6, 0, 0.8}, 1e-15));
    EXPECT_TRUE(std::isnan(VL_Vector{1, NAN, 0}.normalized().y));
    // A vector with an infinite component comes back unchanged, where dividing by its length would
    // give NaN.
    EXPECT_EQ((VL_Vector{INFINITY, 1, 0}.normalized()), (VL_Vector{INFINITY, 1, 0}));
    for (float y = 0; y < 2; y += 0.0137f) {
        EXPECT_NEAR((VL_Vector{1, y, y * y}.normalized().length()), 1, 3e-5);
    }
}

TEST(ArcCosine, TableAndRange) {
    // A cosine just below -1 still gives pi, but one as far out as -2 gives 0. For 0.999 the place
    // in the table is 250 - 249.75 = 0.25, a quarter of the way from entry 0 to entry 1. Entry 1
    // belongs to 0.996, hence acos(0.996) / 4.
    const std::pair<float, double> cases[] = {
        {1, 0},          {0, pi / 2}, {-1, pi}, {1.5f, 0},
        {-1.00005f, pi}, {-2, 0},     {NAN, 0}, {0.999f, std::acos(0.996) / 4},
    };
    for (const auto& [cosine, angle] : cases) EXPECT_NEAR(VD_ACos(cosine), angle, 1e-5) << cosine;
    // 250 - 250 x is 116.5000052 for the float nearest 0.534, and rounds once to a float just
    // above the half: the nearest entry is 117, and an entry is never interpolated downward.
    EXPECT_EQ(VD_ACos(0.534f), SHARED.acos_table[117]);
}

using Plain_Matrix = VL_General_Matrix_D;

/// The matrix of a step that moves points affinely, from where it takes the origin and the axes.
Plain_Matrix matrix_of(const std::function<VL_Vector_D(const VL_Vector_D&)>& move) {
    // The images of the axes, less that of the origin, become the first three rows, and the image
    // of the origin becomes the fourth. The last column keeps the identity values a new matrix
    // starts with, so a step that divides by w cannot be described this way.
    const VL_Vector_D origin = move({0, 0, 0});
    const VL_Vector_D axes[3] = {move({1, 0, 0}) - origin, move({0, 1, 0}) - origin,
                                 move({0, 0, 1}) - origin};
    Plain_Matrix matrix;
    for (int row = 0; row < 3; ++row) {
        matrix(row, 0) = axes[row].x;
        matrix(row, 1) = axes[row].y;
        matrix(row, 2) = axes[row].z;
    }
    matrix(3, 0) = origin.x;
    matrix(3, 1) = origin.y;
    matrix(3, 2) = origin.z;
    return matrix;
}

/// A plain product of row-major 4 x 4 matrices.
Plain_Matrix product(const Plain_Matrix& a, const Plain_Matrix& b) {
    Plain_Matrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
            result(row, column) = sum;
        }
    }
    return result;
}

// Double elements win where the data holds them, and float ones are widened where it does not, so
// chains of either precision compare as doubles.
Plain_Matrix elements_of(const VL_Matrix_Data& data) {
    if (data.double_elements) return *data.double_elements;
    Plain_Matrix result;
    for (int i = 0; i < 16; ++i) result.elements[i] = data.elements.elements[i];
    return result;
}

testing::AssertionResult near(const Plain_Matrix& actual, const Plain_Matrix& expected,
                              double tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (std::abs(actual.elements[i] - expected.elements[i]) > tolerance) {
            return testing::AssertionFailure() << "element " << i << " is " << actual.elements[i]
                                               << ", not " << expected.elements[i];
        }
    }
    return testing::AssertionSuccess();
}

/// Applies one builder to the matrix, and the same step by its formula to the plain matrix.
template <class T>
void random_step(std::mt19937& random, VL_Matrix& matrix, Plain_Matrix& plain) {
    // Picks 0.5, 0.75, 1 or 1.25, which a float holds exactly. As angles they stay below pi / 2,
    // so the tangents are finite, and as scales they are never 0, so each step can be undone.
    const auto pick = [&] { return static_cast<T>(0.5 + 0.25 * (random() % 4)); };
    const T a = pick();
    const T b = pick();
    const T k = pick();
    const double c = std::cos(double{a});
    const double s = std::sin(double{a});
    const double ta = s / c;
    const double tb = std::tan(double{b});
    // The builder is handed the axis as picked, not at unit length, so it has to normalise it for
    // the two results to agree.
    const VL_Vector_D axis = VL_Vector_D{a, b, k}.normalized();
    using Move = std::function<VL_Vector_D(const VL_Vector_D&)>;
    const struct {
        std::function<void()> build;
        Move move;
    } steps[] = {
        {[&] { matrix.rotate_x(a); },
         [&](auto p) {
             return VL_Vector_D{p.x, p.y * c - p.z * s, p.y * s + p.z * c};
         }},
        {[&] { matrix.rotate_y(a); },
         [&](auto p) {
             return VL_Vector_D{p.x * c + p.z * s, p.y, p.z * c - p.x * s};
         }},
        {[&] { matrix.rotate_z(a); },
         [&](auto p) {
             return VL_Vector_D{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
         }},
        {[&] {
             matrix.rotate<T>({a, b, k}, a);
         },
         [&](auto p) { return p * c + axis.cross(p) * s + axis * (axis.dot(p) * (1 - c)); }},
        {[&] { matrix.scale(a, b, k); },
         [&](auto p) {
             return VL_Vector_D{p.x * a, p.y * b, p.z * k};
         }},
        {[&] { matrix.scale(-a, a, a); },
         [&](auto p) {
             // The three factors have one size but the first is negative, so the step mirrors as
             // well as scales.
             return VL_Vector_D{p.x * -a, p.y * a, p.z * a};
         }},
        {[&] { matrix.translate(a, b, k - 1); },
         [&](auto p) {
             return VL_Vector_D{p.x + a, p.y + b, p.z + k - 1};
         }},
        {[&] { matrix.shear_x(a, b); },
         [&](auto p) {
             return VL_Vector_D{p.x, p.y + p.x * ta, p.z + p.x * tb};
         }},
        {[&] { matrix.shear_y(a, b); },
         [&](auto p) {
             return VL_Vector_D{p.x + p.y * ta, p.y, p.z + p.y * tb};
         }},
        {[&] { matrix.shear_z(a, b); },
         [&](auto p) {
             return VL_Vector_D{p.x + p.z * ta, p.y + p.z * tb, p.z};
         }},
        {[&] { matrix.project(a, a, -a / 2, false); },
         [&](auto p) {
             // The depth of -a / 2 makes all three factors equally large with z reversed: for a =
             // 0.5 they are 4, 4 and -4.
             return VL_Vector_D{p.x * 2 / a, p.y * 2 / a, p.z * -2 / a};
         }},
        // Axes of one length that are not perpendicular.
        {[&] {
             matrix.change_basis<T>({1, 1, 0}, {0, 1, 1}, {1, 0, 1});
         },
         [&](auto p) {
             // The coordinates weigh the three axes, so {1, 0, 0} goes to {1, 1, 0} and {0, 0, 1}
             // to {1, 0, 1}.
             return VL_Vector_D{p.x + p.z, p.x + p.y, p.y + p.z};
         }},
    };
    const auto& step = steps[random() % std::size(steps)];
    step.build();
    plain = product(plain, matrix_of(step.move));
}

/// Whether a matrix times its adjoint is a multiple of the identity.
testing::AssertionResult is_scaled_identity(const Plain_Matrix& matrix, double tolerance) {
    // The adjoint need only be the inverse up to a factor, which is read from the first element. A
    // factor near 0 is refused, since a matrix of zeros would otherwise pass as a multiple of the
    // identity.
    const double factor = matrix(0, 0);
    if (std::abs(factor) < tolerance) return testing::AssertionFailure() << "the factor is 0";
    Plain_Matrix identity;
    identity.scale_elements(factor);
    return near(matrix, identity, tolerance * std::abs(factor));
}

// Runs chains of one to four random steps and checks three things on each: the elements, the
// adjoint, and a point moved there and back. The fixed seed makes a failing chain number
// repeatable.
template <class T>
void check_builder_chains(double tolerance) {
    std::mt19937 random(7);
    for (int chain = 0; chain < 2000; ++chain) {
        VL_Matrix matrix;
        Plain_Matrix expected;
        for (int i = 0; i <= chain % 4; ++i) random_step<T>(random, matrix, expected);
        // Rounding errors grow with the elements, so the tolerance is scaled by the largest of
        // them, but never below its plain value.
        double size = 1;
        for (const double element : expected.elements) size = std::max(size, std::abs(element));
        ASSERT_TRUE(near(elements_of(*matrix.data), expected, tolerance * size)) << chain;

        const Plain_Matrix adjoint = elements_of(*matrix.adjoint().data);
        ASSERT_TRUE(is_scaled_identity(product(expected, adjoint), 10 * tolerance * size)) << chain;

        const VL_Basic_Point<T> start{1, -2, 3};
        VL_Basic_Point<T> moved;
        VL_Basic_Point<T> back;
        matrix.transform(start, moved);
        matrix.adjoint().transform(moved, back);
        // This is the row (1, -2, 3, 1) times the expected matrix. The steps are all affine, so
        // there is no w to divide by.
        const VL_Vector_D expected_point{
            expected(0, 0) - 2 * expected(1, 0) + 3 * expected(2, 0) + expected(3, 0),
            expected(0, 1) - 2 * expected(1, 1) + 3 * expected(2, 1) + expected(3, 1),
            expected(0, 2) - 2 * expected(1, 2) + 3 * expected(2, 2) + expected(3, 2)};
        const double bound = tolerance * (4 + expected_point.length());
        ASSERT_TRUE(test::near(moved, expected_point, bound)) << chain;
        ASSERT_TRUE(test::near(back, {1, -2, 3}, 10 * bound)) << chain;
    }
}

TEST(Matrix, BuilderChainsFollowTheirFormulas) {
    check_builder_chains<float>(1e-4);
    check_builder_chains<double>(1e-12);
}

TEST(Matrix, KindsAndSharing) {
    // The 9s in the fourth column do not count: the matrix is still taken as a uniform scale by 2.
    const float rows[4][4] = {{2, 0, 0, 9}, {0, 2, 0, 9}, {0, 0, 2, 9}, {0, 0, 0, 9}};
    const VL_Matrix doubling(rows);
    EXPECT_EQ(doubling->kind, 9u);
    EXPECT_EQ(doubling->uniform_scale, 2);
    // Multiplying by the identity hands on the other matrix's data instead of building an equal
    // copy.
    EXPECT_EQ((VL_Matrix() * doubling).data, doubling.data);

    VL_Matrix changed = doubling;
    // A turn by 0 changes nothing, so the data stays shared. The first real change below splits
    // it, which is why doubling still has no translation at the end.
    changed.rotate_z(0.0f);
    EXPECT_EQ(changed.data, doubling.data);
    // Asking for the adjoint stores it with the data, so the changes that follow have to drop it.
    changed.adjoint();
    changed.translate(1.0, 0.0, 0.0);
    // A float step after a double one keeps the double elements.
    changed.scale(1.0f, 3.0f, 1.0f);
    EXPECT_TRUE(changed->double_elements);
    EXPECT_FALSE(changed->adjoint);
    EXPECT_EQ(changed->kind, 13u);
    EXPECT_EQ(doubling->elements(3, 0), 0);

    changed.reset();
    EXPECT_FALSE(changed->double_elements);
    EXPECT_EQ(changed->kind, 0u);

    changed.adjoint();
    changed.translate(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(changed->adjoint) << "a translation by nothing returns before it drops the adjoint";
    changed.shear_x(0.0f, 0.0f);
    EXPECT_FALSE(changed->adjoint) << "a shear drops it even when both of its angles are 0";
}

TEST(Matrix, DividesOnlyAboveTheWLimit) {
    VL_Matrix matrix;
    matrix.translate(0.0f, 0.0f, 2.0f);
    // Before normalising, w is 1 + (z + 2) / 2, which is 2 at the origin. The whole product is
    // halved to bring that element to 1, which makes w = 1 + z / 4 and leaves the divided points
    // the same.
    matrix.project(4.0f, 4.0f, 2.0f, true);
    EXPECT_EQ(matrix->elements(3, 3), 1) << "the product is normalised";

    // For z = 4, w is 2, so x' = 1 and z' = 1.5 become 0.5 and 0.75. For z = -3.96, w is 0.01,
    // below the limit of 0.05, so x' = 1 and z' = -0.49 stay undivided while w is still reported.
    const VL_Point in[] = {{4, 0, 4}, {4, 0, -3.96f}};
    VL_Point out[2];
    float w[2];
    matrix.transform(2, in, out, w, 0.05f);
    EXPECT_TRUE(near(out[0], {0.5, 0, 0.75}));
    EXPECT_TRUE(near(out[1], {1, 0, -0.49}));
    EXPECT_NEAR(w[1], 0.01, 1e-6);

    // Float coordinates are rounded before the division: x' to 3.95870256, w to 0.380530924.
    VL_Matrix perspective;
    perspective.translate(0.1f, 0.2f, 0.3f);
    perspective.project(3.0f, 7.0f, 11.0f, true);
    VL_Point divided;
    float divisor = 0;
    perspective.transform(VL_Point{6, -4, -7}, divided, &divisor, 0.05f);
    EXPECT_EQ(divisor, 0.380530924f);
    EXPECT_EQ(divided.x, 10.4031038f) << "not 10.4031029, from x' divided unrounded";
}

TEST(Matrix, AdjointCarriesNormalsAndPlanes) {
    VL_Matrix matrix;
    matrix.scale(2.0f, 1.0f, 1.0f);
    matrix.translate(0.0f, 0.0f, 3.0f);
    VL_Vector normal{1, 1, 0};
    // Normals go by the inverse, so doubling x halves that component: {1, 1, 0} becomes {0.5, 1,
    // 0}, in the direction of {1, 2, 0}. The translation has no effect, and input and output may
    // be the same vector.
    matrix.adjoint().transform(normal, normal);
    EXPECT_TRUE(near(normal, VL_Vector_D{1, 2, 0}.normalized()));

    VL_Plane plane;
    // The plane 2z - 2 = 0 lies at z = 1 and moves to z = 4. It comes back with a normal of unit
    // length, so c is 1 and d is -4.
    matrix.adjoint().transform(VL_Plane_D{0, 0, 2, -2}, plane);
    EXPECT_EQ(plane.c, 1);
    EXPECT_EQ(plane.d, -4);
}

}  // namespace
