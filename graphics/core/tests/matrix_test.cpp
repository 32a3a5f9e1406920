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
    EXPECT_TRUE(near(VL_Vector{1e-40f, 1e-40f, 1e-40f}.normalized(), {.57735, .57735, .57735}));
    EXPECT_TRUE(near(VL_Vector_D{3e300, 0, 4e300}.normalized(), {0.6, 0, 0.8}, 1e-15));
    EXPECT_TRUE(std::isnan(VL_Vector{1, NAN, 0}.normalized().y));
    for (float y = 0; y < 2; y += 0.0137f) {
        EXPECT_NEAR((VL_Vector{1, y, y * y}.normalized().length()), 1, 3e-5);
    }
}

TEST(ArcCosine, TableAndRange) {
    const std::pair<float, double> cases[] = {
        {1, 0},          {0, pi / 2}, {-1, pi}, {1.5f, 0},
        {-1.00005f, pi}, {-2, 0},     {NAN, 0}, {0.999f, std::acos(0.996) / 4},
    };
    for (const auto& [cosine, angle] : cases) EXPECT_NEAR(VD_ACos(cosine), angle, 1e-5) << cosine;
}

/// Applies one builder to the matrix, and the same step by its formula to the point.
template <class T>
void random_step(std::mt19937& random, VL_Matrix& matrix, VL_Vector_D& p) {
    const auto pick = [&] { return static_cast<T>(0.5 + 0.25 * (random() % 4)); };
    const T a = pick();
    const T b = pick();
    const T k = pick();
    const double c = std::cos(double{a});
    const double s = std::sin(double{a});
    const double ta = s / c;
    const double tb = std::tan(double{b});
    const VL_Vector_D axis = VL_Vector_D{a, b, k}.normalized();
    const struct {
        std::function<void()> build;
        VL_Vector_D moved;
    } steps[] = {
        {[&] { matrix.rotate_x(a); }, {p.x, p.y * c - p.z * s, p.y * s + p.z * c}},
        {[&] { matrix.rotate_y(a); }, {p.x * c + p.z * s, p.y, p.z * c - p.x * s}},
        {[&] { matrix.rotate_z(a); }, {p.x * c - p.y * s, p.x * s + p.y * c, p.z}},
        {[&] {
             matrix.rotate<T>({a, b, k}, a);
         },
         p * c + axis.cross(p) * s + axis * (axis.dot(p) * (1 - c))},
        {[&] { matrix.scale(a, b, k); }, {p.x * a, p.y * b, p.z * k}},
        {[&] { matrix.scale(-a, a, a); }, {p.x * -a, p.y * a, p.z * a}},
        {[&] { matrix.translate(a, b, k - 1); }, {p.x + a, p.y + b, p.z + k - 1}},
        {[&] { matrix.shear_x(a, b); }, {p.x, p.y + p.x * ta, p.z + p.x * tb}},
        {[&] { matrix.shear_y(a, b); }, {p.x + p.y * ta, p.y, p.z + p.y * tb}},
        {[&] { matrix.shear_z(a, b); }, {p.x + p.z * ta, p.y + p.z * tb, p.z}},
        {[&] { matrix.project(a, a, -a / 2, false); }, {p.x * 2 / a, p.y * 2 / a, p.z * -2 / a}},
        // Axes of one length that are not perpendicular.
        {[&] {
             matrix.change_basis<T>({1, 1, 0}, {0, 1, 1}, {1, 0, 1});
         },
         {p.x + p.z, p.x + p.y, p.y + p.z}},
    };
    const auto& step = steps[random() % std::size(steps)];
    step.build();
    p = step.moved;
}

template <class T>
void check_builder_chains(double tolerance) {
    std::mt19937 random(7);
    for (int chain = 0; chain < 2000; ++chain) {
        const VL_Basic_Point<T> start{1, -2, 3};
        VL_Vector_D expected{1, -2, 3};
        VL_Matrix matrix;
        for (int i = 0; i <= chain % 4; ++i) random_step<T>(random, matrix, expected);

        VL_Basic_Point<T> moved;
        VL_Basic_Point<T> back;
        matrix.transform(start, moved);
        matrix.adjoint().transform(moved, back);
        const double bound = tolerance * (4 + expected.length());
        ASSERT_TRUE(near(moved, expected, bound)) << chain;
        ASSERT_TRUE(near(back, {1, -2, 3}, 10 * bound)) << chain;
    }
}

TEST(Matrix, BuilderChainsFollowTheirFormulas) {
    check_builder_chains<float>(1e-4);
    check_builder_chains<double>(1e-12);
}

TEST(Matrix, KindsAndSharing) {
    const float rows[4][4] = {{2, 0, 0, 9}, {0, 2, 0, 9}, {0, 0, 2, 9}, {0, 0, 0, 9}};
    const VL_Matrix doubling(rows);
    EXPECT_EQ(doubling->kind, 9u);
    EXPECT_EQ(doubling->uniform_scale, 2);
    EXPECT_EQ((VL_Matrix() * doubling).data, doubling.data);

    VL_Matrix changed = doubling;
    changed.rotate_z(0.0f);
    EXPECT_EQ(changed.data, doubling.data);
    changed.adjoint();
    changed.translate(1.0, 0.0, 0.0);
    changed.scale(1.0f, 3.0f, 1.0f);
    EXPECT_TRUE(changed->double_elements);
    EXPECT_FALSE(changed->adjoint);
    EXPECT_EQ(changed->kind, 13u);
    EXPECT_EQ(doubling->elements(3, 0), 0);

    changed.reset();
    EXPECT_FALSE(changed->double_elements);
    EXPECT_EQ(changed->kind, 0u);
}

TEST(Matrix, DividesOnlyAboveTheWLimit) {
    VL_Matrix matrix;
    matrix.translate(0.0f, 0.0f, 2.0f);
    matrix.project(4.0f, 4.0f, 2.0f, true);
    EXPECT_EQ(matrix->elements(3, 3), 1) << "the product is normalised";

    const VL_Point in[] = {{4, 0, 4}, {4, 0, -3.96f}};
    VL_Point out[2];
    float w[2];
    matrix.transform(2, in, out, w, 0.05f);
    EXPECT_TRUE(near(out[0], {0.5, 0, 0.75}));
    EXPECT_TRUE(near(out[1], {1, 0, -0.49}));
    EXPECT_NEAR(w[1], 0.01, 1e-6);
}

TEST(Matrix, AdjointCarriesNormalsAndPlanes) {
    VL_Matrix matrix;
    matrix.scale(2.0f, 1.0f, 1.0f);
    matrix.translate(0.0f, 0.0f, 3.0f);
    VL_Vector normal{1, 1, 0};
    matrix.adjoint().transform(normal, normal);
    EXPECT_TRUE(near(normal, VL_Vector_D{1, 2, 0}.normalized()));

    VL_Plane plane;
    matrix.adjoint().transform(VL_Plane_D{0, 0, 2, -2}, plane);
    EXPECT_EQ(plane.c, 1);
    EXPECT_EQ(plane.d, -4);
}

}  // namespace
