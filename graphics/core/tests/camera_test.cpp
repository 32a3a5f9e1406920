#include "graphics/core/math/camera.h"

#include <numbers>

#include "graphics/core/tests/near.h"

namespace {

using test::near;

template <class T>
class Camera : public testing::Test {};

using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(Camera, Precisions);

TYPED_TEST(Camera, Motions) {
    constexpr TypeParam quarter = std::numbers::pi_v<TypeParam> / 2;
    const VL_Camera original;
    VL_Camera camera = original;
    camera.orbit<TypeParam>(quarter, 0);
    EXPECT_TRUE(near(camera->position, {-5, 0, 0}));
    EXPECT_TRUE(near(camera->back, {-1, 0, 0}));

    camera = original;
    camera.orbit<TypeParam>(0, quarter);
    EXPECT_TRUE(near(camera->position, {0, -5, 0}));
    EXPECT_TRUE(near(camera->up_vector, {0, 0, -1}));

    camera = original;
    camera.pan<TypeParam>(quarter, 0);
    camera.dolly<TypeParam>(1, 2, 3);
    EXPECT_TRUE(near(camera->target, {-4, 2, -2}));

    camera = original;
    camera.roll(quarter);
    camera.zoom(TypeParam{2});
    EXPECT_TRUE(near(camera->up_vector, {-1, 0, 0}));
    EXPECT_TRUE(near(camera->right, {0, 1, 0}));
    EXPECT_EQ(camera->field.width, 1);
    EXPECT_EQ(camera->double_copy.has_value(), (std::is_same_v<TypeParam, double>));
}

TYPED_TEST(Camera, MovingTheEyeKeepsTheAngleOfView) {
    VL_Camera camera;
    const VL_Serial serial = camera->serial;
    camera.set_position<TypeParam>({0, 0, -5});
    EXPECT_EQ(camera->serial, serial);

    camera.set_position<TypeParam>({0, 10, 0});
    EXPECT_FLOAT_EQ(camera->field.height, 4);
    EXPECT_TRUE(near(camera->up_vector, {0, 0, 1}));

    camera.set_position<TypeParam>({0, 0, 0});
    camera.set_target<TypeParam>({0, -1, 0});
    EXPECT_FLOAT_EQ(camera->field.height, 4) << "the eye was on the target in between";

    camera.set_projection(VL_Camera_Projection::orthographic);
    camera.set_target<TypeParam>({0, -9, 0});
    camera.set_up_vector<TypeParam>({1, 1, 0});
    EXPECT_FLOAT_EQ(camera->field.height, 4);
    EXPECT_TRUE(near(camera->up_vector, {1, 0, 0}));
}

TEST(CameraMatrices, DoublePrecisionStaysTheMaster) {
    VL_Camera camera;
    camera.dolly(1e9, 0.0, 0.0);
    camera.dolly(0.5f, 0.0f, 0.0f);
    camera.set_obliquity(VL_Camera_Obliquity{0, std::numbers::pi_v<float> / 4});
    VL_Point_D seen;
    (camera.viewing_matrix() * camera.projection_matrix()).transform(VL_Point_D{1e9, 0, 5}, seen);
    EXPECT_TRUE(near(seen, {-0.25, 2.5, 0.5}));
}

}  // namespace
