/*
 * Checks the value types: versions, tolerance, vectors, matrices, quaternions, scales and arrays.
 * Random rounds verify identities, such as a matrix times its inverse, while fixed cases pin down
 * limits, ties and degenerate input. Two tests replace global state in KxGeContext, the tolerance
 * and the allocation function, and must put it back, because the comparison operators and arrays
 * used by the other tests depend on it.
 */
#include "geometry/foundation/build_id.h"
#include "geometry/foundation/lib_version.h"
#include "geometry/foundation/quaternion.h"
#include "geometry/foundation/tests/samples.h"

using KxGe::kHalfPi;
using KxGe::kPi;

TEST(Context, VersionsCompareFieldByField) {
    EXPECT_EQ(KxGeLibVersion(), KxGe::gLibVersion);
    // The first field decides: 255 in the three later ones does not lift a version above
    // kReleaseSke.
    EXPECT_GT(KxGeLibVersion::kReleaseSke, KxGeLibVersion(0, 255, 255, 255));
    EXPECT_GT(KxGeLibVersion(0, 0, 0, 1), KxGeLibVersion::kRelease0_95);
    char* empty = KvIdString_3();
    EXPECT_STREQ(empty, "");
    // The string is handed back through KvIdDeletePointer(), and only after the comparison has
    // read it.
    KvIdDeletePointer(empty);
}

TEST(Context, TheGlobalToleranceDrivesTheOperatorsOnly) {
    const KxGePoint3d near(0.3, 0, 0);
    KxGeContext::gTol.setEqualPoint(0.5);
    // The operator reads the global tolerance, so 0.3 is within 0.5. The named call below gets a
    // default tolerance of 1e-10 and still tells the points apart.
    EXPECT_TRUE(near == KxGePoint3d::kOrigin);
    EXPECT_FALSE(near.isEqualTo(KxGePoint3d::kOrigin, KxGeTol()));
    // Left in place, the 0.5 would loosen point comparisons in whatever test runs next in this
    // process.
    KxGeContext::gTol = KxGeTol();
}

TEST(Vector, PerpendicularFollowsTheArbitraryAxisRule) {
    // When x and y are both below 1/64 in size the result is Y x v, otherwise Z x v, then
    // normalised. The components are compared as given: (0.01, 0.01, 0) takes the first branch
    // although its unit vector would not, and 1/64 itself already takes the second. The zero
    // vector gives zero.
    const std::pair<KxGeVector3d, KxGeVector3d> cases[] = {
        {{0, 0, 1}, {1, 0, 0}},        {{1, 0, 0}, {0, 1, 0}}, {{0.01, 0.01, 0}, {0, 0, -1}},
        {{1.0 / 64, 0, 5}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(given.perpVector(), expected);
}

TEST(Vector, AnglesAndDegenerateVectors) {
    // The length 5e-11 is below the point tolerance but above the vector tolerance of 1e-12, so it
    // still has a direction.
    const std::pair<KxGeVector2d, double> cases[] = {
        {{0, 0}, 3 * kHalfPi}, {{0, 5e-11}, kHalfPi}, {{-1, 0}, kPi}, {{1, -1}, 1.75 * kPi}};
    for (const auto& [v, angle] : cases) EXPECT_DOUBLE_EQ(v.angle(), angle);

    const KxGeVector3d x = KxGeVector3d::kXAxis;
    EXPECT_EQ(x.angleTo({}), kPi);
    // Seen along -Z the sense of turning is reversed, so the quarter turn from X to Y counts as
    // three quarters.
    EXPECT_DOUBLE_EQ(x.angleTo({0, 1, 0}, {0, 0, -1}), 3 * kHalfPi);
    EXPECT_TRUE(x.isParallelTo(-3 * x));
    EXPECT_FALSE(x.isCodirectionalTo(-3 * x));
    EXPECT_TRUE(x.isPerpendicularTo({}));
    // A vector shorter than 1e-12 counts as zero and is returned unscaled. The next two lines show
    // that the limit itself is still zero length.
    EXPECT_EQ((1e-13 * x).normal().x, 1e-13);
    EXPECT_TRUE((1e-12 * x).isZeroLength());
    EXPECT_FALSE((1.1e-12 * x).isZeroLength());
    EXPECT_EQ(KxGeVector3d(0, 2, -2).largestElement(), 1u);
}

TEST(Matrix, InverseUndoesAffineAndProjectiveMaps) {
    RandomGeometry random;
    for (int round = 0; round < 200; ++round) {
        KxGeMatrix3d matrix;
        KxGeMatrix2d flat;
        // Even rounds fill three rows and keep the default bottom row 0, 0, 0, 1, which is an
        // affine map; odd rounds fill the bottom row too and make it projective. The wrapped
        // indices fill the whole 3 by 3 matrix in both cases, with later draws overwriting earlier
        // ones.
        for (unsigned row = 0; row < (round % 2 ? 4u : 3u); ++row) {
            for (unsigned col = 0; col < 4; ++col)
                flat(row % 3, col % 3) = matrix(row, col) = random.number();
        }
        const KxGeMatrix3d products[] = {matrix * matrix.inverse(),
                                         KxGe::to3d(flat * flat.inverse())};
        for (const KxGeMatrix3d& product : products) {
            // Indices 0, 5, 10 and 15 are the diagonal, so i % 5 == 0 yields the identity's 1 or
            // 0.
            for (unsigned i = 0; i < 16; ++i) EXPECT_NEAR(product(i / 4, i % 4), i % 5 == 0, 1e-9);
        }
    }
}

TEST(Matrix, OnlyPointsTakeThePerspectiveDivision) {
    KxGeMatrix3d perspective;
    perspective(3, 2) = 1;
    // The bottom row gives w = z + 1 = 2, which halves the point; a vector skips that division.
    EXPECT_EQ(perspective * KxGePoint3d(2, 4, 1), KxGePoint3d(1, 2, 0.5));
    EXPECT_EQ(perspective * KxGeVector3d(2, 4, 1), KxGeVector3d(2, 4, 1));
    // Equality leaves the bottom row out, so this matrix equals the identity although it maps
    // points differently.
    EXPECT_TRUE(perspective == KxGeMatrix3d::kIdentity);
}

TEST(Matrix, CoplanarAxesAreSingularButSmallOnesAreNot) {
    EXPECT_TRUE(KxGeMatrix3d().setColumn(2, {1, 1, 0}).isSingular());
    EXPECT_TRUE(KxGeMatrix3d().setColumn(1, {2, 0, 0}).isSingular());
    // The determinant here is 1e-24, so singularity has to be judged by the directions of the axes
    // and not by the bare determinant.
    EXPECT_FALSE(KxGeMatrix3d::scaling(1e-8).isSingular());
}

TEST(Matrix, RotationsAgreeWithVectorsAndQuaternions) {
    RandomGeometry random;
    for (int round = 0; round < 100; ++round) {
        const double angle = random.number(kPi);
        const KxGeVector3d axis = random.vector();
        const KxGePoint3d center = random.point();
        KxGePoint3d point = random.point();
        const KxGeMatrix3d matrix = KxGeMatrix3d::rotation(angle, axis, center);
        const KxGePoint3d image = matrix * point;
        EXPECT_EQ(image, point.rotateBy(angle, axis, center));

        const KxGeQuaternion turn = KxGeQuaternion().extractRotation(matrix);
        // The axis goes in as a hint and comes out as the answer, so it starts as the original
        // one.
        KxGeVector3d foundAxis = axis;
        // The angle may come back a full turn away, for instance 2 pi - 1 for -1; the remainder
        // removes that difference.
        EXPECT_NEAR(std::remainder(turn.getAngleAndAxis(foundAxis) - angle, 2 * kPi), 0, 1e-9);
        const KxGeQuaternion other(1, point.asVector());
        // In a product the right-hand quaternion acts first, as with matrices.
        EXPECT_EQ(KxGeMatrix3d(turn * other) * axis, matrix * (KxGeMatrix3d(other) * axis));
        EXPECT_TRUE((axis.rotateTo(center.asVector()) * axis).isCodirectionalTo(center.asVector()));
    }
    EXPECT_EQ(KxGeMatrix3d::rotation(kHalfPi, {0, 0, 2}) * KxGeVector3d::kXAxis,
              KxGeVector3d::kYAxis);
    EXPECT_EQ(KxGeMatrix2d::rotation(kHalfPi, {1, 0}) * KxGePoint2d(2, 0), KxGePoint2d(1, 1));
    // Opposite directions leave the axis open and the one given is zero, so a perpendicular of X
    // is used, here Y.
    EXPECT_EQ(KxGeQuaternion({1, 0, 0}, {-1, 0, 0}, {}), KxGeQuaternion(kPi, {0, 1, 0}));
}

TEST(Quaternion, TheAxisPassedInPicksOneOfTwoEqualAnswers) {
    const KxGeQuaternion quarter(kHalfPi, KxGeVector3d::kZAxis);
    EXPECT_EQ(KxGeMatrix3d(quarter) * KxGeVector3d::kXAxis, KxGeVector3d::kYAxis);
    // A quarter turn about Z equals three quarters about -Z; the answer follows the side the
    // passed axis points to.
    for (const double sense : {1.0, -1.0}) {
        KxGeVector3d axis(0, 0, sense);
        EXPECT_DOUBLE_EQ(quarter.getAngleAndAxis(axis), sense > 0 ? kHalfPi : 3 * kHalfPi);
        EXPECT_EQ(axis, KxGeVector3d(0, 0, sense));
    }
    KxGeVector3d untouched(1, 2, 3);
    // No turn has no axis, so the argument keeps its value.
    EXPECT_EQ(KxGeQuaternion().getAngleAndAxis(untouched), 0);
    EXPECT_EQ(untouched, KxGeVector3d(1, 2, 3));
    // The matrix of a half turn is symmetric, so the usual differences of mirrored entries vanish
    // and the axis has to be found another way.
    const KxGeMatrix3d halfTurn = KxGeMatrix3d::rotation(kPi, KxGeVector3d::kXAxis);
    EXPECT_EQ(KxGeQuaternion().extractRotation(halfTurn), KxGeQuaternion(kPi, {1, 0, 0}));
    EXPECT_EQ(KxGeQuaternion().extractRotation(KxGeMatrix3d::kIdentity), KxGeQuaternion());
}

TEST(Matrix, PlaneCoordinatesFollowATransform) {
    // For -Z the plane's x axis is Y x (-Z) = -X and its y axis is Y, hence (-1, 2, -3).
    EXPECT_EQ(KxGeMatrix3d::worldToPlane(-KxGeVector3d::kZAxis) * KxGePoint3d(1, 2, 3),
              KxGePoint3d(-1, 2, -3));
    RandomGeometry normals;
    for (int round = 0; round < 200; ++round) {
        // Every fifth normal lies close to the Z axis, where the other branch of the rule decides.
        KxGeVector3d normal = normals.vector();
        // Dividing by 100 leaves x and y at 0.01 or less in size, below the limit of 1/64.
        if (round % 5 == 0) normal.set(normal.x / 100, normal.y / 100, normal.z);
        const KxGeMatrix3d toWorld = KxGeMatrix3d::planeToWorld(normal);
        const KxGeMatrix3d product = KxGeMatrix3d::worldToPlane(normal) * toWorld;
        for (unsigned i = 0; i < 16; ++i) EXPECT_NEAR(product(i / 4, i % 4), i % 5 == 0, 1e-12);
        EXPECT_TRUE(toWorld.column(2).isCodirectionalTo(normal));
        EXPECT_NEAR(toWorld.det(), 1, 1e-12);
    }

    RandomGeometry random;
    for (int round = 0; round < 50; ++round) {
        KxGeMatrix3d matrix;
        matrix.setCoordSystem(random.point(), random.vector(), random.vector(), random.vector());
        KxGeVector3d normal = random.vector().normal();
        double elevation = random.number();
        // This has to be computed before convertToLocal(), which replaces the normal and the
        // elevation with those of the transformed plane. The matrix it returns maps old plane
        // coordinates to new ones, so both routes end at the same point.
        const KxGePoint3d image =
            matrix * KxGeMatrix3d::planeToWorld(normal) * KxGePoint3d(2, 3, elevation);
        const KxGePoint2d local = matrix.convertToLocal(normal, elevation) * KxGePoint2d(2, 3);
        EXPECT_EQ(KxGeMatrix3d::planeToWorld(normal) * KxGePoint3d(local.x, local.y, elevation),
                  image);
    }
}

TEST(Matrix, ConformalMapsAreTakenApart) {
    double scale = 0;
    double angle = 0;
    bool isMirror = true;
    KxGeVector2d reflex;
    ASSERT_TRUE((KxGeMatrix2d::rotation(kPi / 6) * KxGeMatrix2d::scaling(2))
                    .isConformal(scale, angle, isMirror, reflex));
    EXPECT_DOUBLE_EQ(scale, 2);
    EXPECT_DOUBLE_EQ(angle, kPi / 6);
    EXPECT_FALSE(isMirror);
    ASSERT_TRUE(KxGeMatrix2d(KxGeScale2d(-1, 1)).isConformal(scale, angle, isMirror, reflex));
    EXPECT_TRUE(isMirror);
    // The reflex vector is the direction the mirror leaves alone: negating x keeps Y.
    EXPECT_EQ(reflex, KxGeVector2d::kYAxis);
    EXPECT_FALSE(KxGeMatrix2d(KxGeScale2d(2, 1)).isConformal(scale, angle, isMirror, reflex));
}

TEST(Scale, AMirrorGoesToOneFixedAxis) {
    KxGeMatrix3d matrix = KxGeScale3d(-2, 3, 4);
    // The mirror is moved to z and the rest becomes a rotation: diag(-1, 1, -1) times (2, 3, -4)
    // gives back (-2, 3, 4). In two dimensions it goes to x.
    EXPECT_EQ(KxGeScale3d().removeScale(matrix), KxGeScale3d(2, 3, -4));
    EXPECT_EQ(matrix, KxGeMatrix3d::rotation(kPi, KxGeVector3d::kYAxis));
    EXPECT_EQ(KxGeScale2d().extractScale(KxGeScale2d(2, -3)), KxGeScale2d(-2, 3));
    EXPECT_TRUE(KxGeScale2d(2, -2).isProportional());
}

TEST(Array, ReportsThePhysicalLengthOfTheFixedIncrementRule) {
    KxGeDoubleArray grown;
    EXPECT_EQ(grown.physicalLength(), 0);
    EXPECT_EQ(grown.growLength(), 8);
    // The ninth append exceeds 8 and adds another 8.
    const int expected[] = {8, 8, 8, 8, 8, 8, 8, 8, 16};
    for (const int physicalLength : expected) {
        grown.append(1);
        EXPECT_EQ(grown.physicalLength(), physicalLength) << grown.length();
    }

    KxGeIntArray values;
    values.setLogicalLength(3).append(1);
    // Growth adds 8 to the length of 3 and does not round up to a multiple of 8; a copy reports
    // the same 11.
    EXPECT_EQ(values.physicalLength(), 11);
    EXPECT_EQ(KxGeIntArray(values).physicalLength(), 11);

    KxGeIntArray roomy(10, 4);
    // Four values fit in 10, so assignment keeps the target's own physical and grow lengths.
    // Shrinking below the logical length then cuts the contents.
    roomy = values;
    EXPECT_EQ(roomy.physicalLength(), 10);
    EXPECT_EQ(roomy.growLength(), 4);
    EXPECT_EQ(roomy.setPhysicalLength(2).length(), 2);
}

TEST(Array, EditsMayReferToTheArrayItself) {
    KxGeDoubleArray values{1, 2, 3};
    // The argument lives inside the array being shifted, so its value has to survive the move: the
    // first step gives 3, 1, 2, 3, and the append doubles that.
    values.insertAt(0, values[2]).append(values);
    EXPECT_EQ(values, KxGeDoubleArray({3, 1, 2, 3, 3, 1, 2, 3}));
    // Both ends are inclusive and the end is clipped: removing 1 to 3 leaves 3, 3, 1, 2, 3, and
    // removing 3 to 100 leaves 3, 3, 1.
    values.removeSubArray(1, 3).removeSubArray(3, 100).reverse();
    EXPECT_EQ(values, KxGeDoubleArray({1, 3, 3}));
    // The search starts at index 1, but the value 1 stands only at index 0.
    EXPECT_FALSE(values.remove(1, 1));
}

TEST(Array, AMillionAppendsTakeFewAllocationsFromTheHook) {
    static int allocations = 0;
    const auto original = std::exchange(KxGeContext::gAllocMem, [](std::size_t bytes) {
        ++allocations;
        return std::malloc(bytes);
    });
    KxGePoint3dArray points;
    for (int i = 0; i < 1'000'000; ++i) points.append({1.0 * i, 0, 0});
    EXPECT_GT(allocations, 0);
    // Steps of 8 would take 125,000 allocations, so the real buffer must grow by a factor;
    // doubling from 8 passes a million after 18. The reported physical length is thus not the size
    // of the real buffer.
    EXPECT_LT(allocations, 32);
    EXPECT_TRUE(points.contains({999'999, 1e-11, 0}));

    KxGeContext::gAllocMem = [](std::size_t) -> void* { return nullptr; };
    // With no memory to be had, copying ends in an empty array without an exception, while
    // append() throws.
    EXPECT_TRUE(KxGePoint3dArray(points).isEmpty());
    EXPECT_THROW(points.append(points), std::bad_alloc);
    KxGeContext::gAllocMem = original;
}
