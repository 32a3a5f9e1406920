#include "viewengine/model/tests/test_drawing.h"

using namespace tarvos;
using test::isAt;

TEST(LinearAlgebra, StepsActInTheOrderOfTheCallsAndInvert) {
    Mat4 m = kIdentity;
    mat4Translate(1, 0, 0, &m);
    mat4RotateZ(kPi / 2, &m);
    mat4Scale(2, 3, 4, &m);
    mat4RotateX(kPi / 2, &m);
    mat4RotateY(kPi / 2, &m);
    EXPECT_EQ(kXAxis * m, (Vec3{6, 0, 0}));

    Mat4 inverse;
    mat4Invert(&m, &inverse);
    EXPECT_THAT((Vec3{1, 2, 3}) * m * inverse, isAt({1, 2, 3}));
}

TEST(LinearAlgebra, ExtrusionsAndViewDirections) {
    EXPECT_THAT((Vec3{1, 2, 3}) * objectToWorld({0, 0, -1}), isAt({-1, 2, -3}));
    EXPECT_THAT((Vec3{1, 2, 3}) * objectToWorld(kXAxis), isAt({3, 1, 2}));

    const Vec3 direction{2.0 / 7, 3.0 / 7, 6.0 / 7};
    Mat4 view;
    mat4FromViewDir(&view, &direction);
    mat4AlignExtrusionX(&view, &view, &direction);
    EXPECT_THAT(direction * view, isAt(kZAxis));
    EXPECT_THAT(kXAxis * objectToWorld(direction) * view, isAt(kXAxis));
}

TEST(LinearAlgebra, AFlatWindowIsFittedAndMappedOntoAMirroredPort) {
    const Rect2 port{0, 0, 199, 99};
    Rect2 window{5, 0, 5, 10};
    rect2FitAspect(&window, &window, 0, &port, 0);
    EXPECT_EQ(window.x0, -5);
    EXPECT_EQ(window.x1, 15);

    Mat2 m;
    mat2FromRects(&window, 0, &port, 1, &m);
    Vec2 corner{window.x0, window.y0};
    mat2XformPoint(&corner, &corner, &m);
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(corner.y, 99, 1e-9);
}

TEST(LinearAlgebra, AWindowOfASmallShareOfAUnitIsMappedAtItsOwnScale) {
    const Rect2 port{0, 0, 400, 300};
    const Rect2 window{1000, 1000, 1000 + 4e-8, 1000 + 3e-8};
    Mat2 m;
    mat2FromRects(&window, 0, &port, 0, &m);
    EXPECT_DOUBLE_EQ(m.a, 400 / (window.x1 - window.x0));
    Vec2 corner{window.x1, window.y1};
    mat2XformPoint(&corner, &corner, &m);
    EXPECT_NEAR(corner.x, 400, 1e-3);
    EXPECT_NEAR(corner.y, 300, 1e-3);
}

TEST(LinearAlgebra, ASideWithNoLengthTakesTheStandInForAnInfiniteScale) {
    constexpr double kInfinite = 1.8e18;
    const Rect2 port{0, 0, 400, -300};
    const Rect2 point{5, 5, 5, 5};
    Mat2 m;
    mat2FromRects(&point, 0, &port, 0, &m);
    EXPECT_EQ(m.a, kInfinite);
    EXPECT_EQ(m.d, -kInfinite);

    const Rect2 sliver{5, 5, 5 + 1e-300, 5 + 1e-300};
    mat2FromRects(&sliver, 0, &port, 0, &m);
    EXPECT_EQ(m.a, kInfinite);
    EXPECT_EQ(m.d, -kInfinite);
}
