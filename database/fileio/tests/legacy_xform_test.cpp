/*
 * Checks the legacy transform, vector and frame-buffer helpers against results worked out by hand
 * or by KxGeMatrix3d. Transforms are built from rows or as a translation, go through multiply,
 * invert, push or pop, and are then compared by cell and in places by kind, the marks that travel
 * beside the cells. A test that writes cells itself has to set the kind afterwards. The draw state
 * and the buffer both give back last in, first out, and tell by their return value when nothing is
 * left.
 */
#include "database/core/legacy/legacy_xform.h"

#include <gtest/gtest.h>

#include <array>

#include "database/core/legacy_math.h"
#include "database/fileio/legacy/draw_state.h"
#include "database/fileio/legacy/memory_buffer.h"

namespace {

KxDbXform general(std::initializer_list<std::initializer_list<double>> rows) {
    KxDbXform xform;
    unsigned row = 0;
    for (const auto& values : rows) {
        unsigned column = 0;
        for (const double value : values) xform.m[row][column++] = value;
        ++row;
    }
    // The cells were written directly, which leaves the kind as it was, so the mark has to follow
    // the last write.
    kxdbMarkMatrixGeneral(xform);
    return xform;
}

KxDbXform translation(double x, double y, double z) {
    KxDbXform xform;
    kxdbSetXformTranslation(xform, {x, y, z});
    return xform;
}

// Compares three rows of four, with 1e-12 for rounding. A failure prints row and column run
// together: 12 is row 1, column 2.
void expectNear(const KxDbXform& actual, const KxGeMatrix3d& expected) {
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected(row, column), 1e-12) << row << column;
    }
}

TEST(LegacyXform, EveryReducedProductEqualsTheFullOne) {
    const KxDbXform full = general({{0.8, -0.6, 0.1, 4}, {0.6, 0.8, 0.2, -3}, {0.3, 0.1, 2, 7}});
    const KxDbXform operands[] = {
        general({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 0.5, 0}}),  // diagonal
        general({{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}}),   // in the XY block
        translation(1, 2, 3),
        full,
    };
    for (const KxDbXform& operand : operands) {
        for (const bool operandFirst : {false, true}) {
            const KxDbXform& first = operandFirst ? operand : full;
            const KxDbXform& second = operandFirst ? full : operand;
            KxDbXform product;
            kxdbMultiplyMatrix(product, first, second);
            // The first argument acts first, so it stands on the right of the product. With the
            // translation first, the x offset is 0.8 - 1.2 + 0.3 + 4 = 3.9; with it second, 4 + 1
            // = 5. Swapped operands therefore fail.
            expectNear(product, second.asMatrix() * first.asMatrix());
        }
    }
}

TEST(LegacyXform, AProductWithTheIdentityKeepsTheMarksOfBoth) {
    KxDbXform identity;
    // Only the mark changes, not the cells, so the product's kind shows whether marks are taken
    // from both operands.
    identity.kind = KxDbXform::kGeneral;
    KxDbXform product;
    kxdbMultiplyMatrix(product, identity, translation(1, 2, 3));
    EXPECT_EQ(product.kind, 0x2888);
    EXPECT_EQ(product.m[1][3], 2);
}

TEST(LegacyXform, AnInverseByEliminationTimesItsTransformIsTheIdentity) {
    // A zero first pivot needs a row swap.
    const KxDbXform sheared = general({{0, 2, 1, 5}, {3, 1, 0, -1}, {1, 0, 4, 2}});
    KxDbXform inverse;
    const uint16_t kind = kxdbInvertMatrix(inverse, sheared);
    EXPECT_EQ(kind, inverse.kind);
    EXPECT_TRUE(inverse.kind & KxDbXform::kGeneral);
    KxDbXform product;
    kxdbMultiplyMatrix(product, sheared, inverse);
    expectNear(product, KxGeMatrix3d());

    // A rigid one is inverted by transposition.
    KxDbXform rotated = general({{0, -1, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 0}});
    // The helper marked the rotation as general whatever its cells are. The kind has to be worked
    // out anew before inverting, or the transposing branch would not be reached.
    kxdbXformUpdateKind(rotated);
    kxdbInvertMatrix(inverse, rotated);
    kxdbMultiplyMatrix(product, rotated, inverse);
    EXPECT_EQ(product.kind & KxDbXform::kLinearPart, 0);
    expectNear(product, KxGeMatrix3d());
}

TEST(LegacyMath, AnglesAndTheArbitraryAxisKeepTheirEdges) {
    const struct {
        double angle;
        double normal;
    } angles[] = {{-KxGe::kHalfPi, 3 * KxGe::kHalfPi}, {KxGe::kTwoPi, 0}, {1e300, 0}};
    // A full turn becomes 0, so the range leaves out its upper end. At 1e300 neighbouring doubles
    // lie far more than a turn apart, and 0 is expected.
    for (const auto& [angle, normal] : angles)
        EXPECT_NEAR(kxdbNormalizeAngle(angle), normal, 1e-15) << angle;

    EXPECT_EQ(kxdbAtan2(0, -1), KxGe::kPi);
    EXPECT_DOUBLE_EQ(kxdbAtan2(-0.5, -1), -KxGe::kPi + std::atan(0.5));

    const struct {
        KxGeVector3d normal;
        KxGeVector3d axis;
    } axes[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& [normal, axis] : axes)
        EXPECT_TRUE(kxdbArbitraryXAxis(normal).isEqualTo(axis)) << normal.x << normal.z;
}

TEST(LegacyMath, VectorHelpersMayWriteOverWhatTheyRead) {
    const KxGeVector3d x(3, 0, 0);
    const KxGeVector3d y(0, 4, 0);
    EXPECT_EQ(kxdbVectorLength(x + y), 5);
    EXPECT_EQ(kxdbVector3dLengthSq(x + y), 25);
    EXPECT_EQ(kxdbDotProduct(x + y, x), 9);
    EXPECT_EQ(kxdbDistance2dSq(KxGePoint3d(1, 1, 7), KxGePoint3d(4, 5, -7)), 25);
    EXPECT_EQ(kxdbCross2d({3, 0}, {0, 4}), 12);
    EXPECT_EQ(kxdbCross2d({0, 4}, {3, 0}), -12);

    KxGeVector3d product = x;
    // The result is also an operand. Storing its x, which is 0, before z is computed would make z
    // 0 * 4 = 0 and not 3 * 4 = 12.
    kxdbCrossProduct(product, product, y);
    EXPECT_EQ(product, KxGeVector3d(0, 0, 12));
    product = y;
    kxdbCrossProduct(product, x, product);
    EXPECT_EQ(product, KxGeVector3d(0, 0, 12));

    KxGeVector3d scaled = x;
    kxdbScaleVector3d(scaled, -2, scaled);
    EXPECT_EQ(scaled, KxGeVector3d(-6, 0, 0));

    KxGeVector3d unit(0, -2, 2);
    kxdbUnitizeVector(unit);
    EXPECT_DOUBLE_EQ(unit.y, -std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(unit.z, std::sqrt(0.5));
}

TEST(LegacyXform, TwoPushesPoppedGiveBackTheTransformBefore) {
    KxDbLegacyDrawState state;
    const KxDbXform before = state.current.xform;
    kxdbPushTransform(state, translation(1, 2, 3));
    kxdbPushTransform(state, general({{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}}));
    // The pushed scale acts before the translation already there, so the offset stays 1; in the
    // other order it would be 2.
    EXPECT_NEAR(state.current.xform.m[0][3], 1, 1e-12);
    EXPECT_NEAR(state.current.xform.m[0][0], 2, 1e-12);

    EXPECT_TRUE(kxdbPopTransform(state));
    EXPECT_TRUE(kxdbPopTransform(state));
    EXPECT_FALSE(kxdbPopTransform(state));
    EXPECT_EQ(state.current.xform.kind, before.kind);
    // Compared exactly, since a pop has to restore the earlier cells and not come near them by
    // arithmetic.
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned column = 0; column < 4; ++column)
            EXPECT_EQ(state.current.xform.m[row][column], before.m[row][column]);
    }
}

TEST(LegacyMemBuf, TakesThreeFramesIntoAnEmptyBufferAndPopsThemBackwards) {
    constexpr size_t kFrameSize = 224;
    KxDbMemBuf buffer;
    kxdbMemBufInit(buffer, 0, kFrameSize);
    for (char mark : {'a', 'b', 'c'}) {
        const std::array<char, kFrameSize> frame = [&] {
            std::array<char, kFrameSize> filled;
            filled.fill(mark);
            return filled;
        }();
        kxdbMemBufAppend(buffer, frame.data(), frame.size());
    }
    std::array<char, kFrameSize> frame{};
    for (char mark : {'c', 'b', 'a'}) {
        // 0 means that a whole frame came back, 1 that the buffer had none to give.
        ASSERT_EQ(kxdbMemBufPop(buffer, frame.data(), frame.size()), 0);
        EXPECT_EQ(frame.front(), mark);
        EXPECT_EQ(frame.back(), mark);
    }
    EXPECT_EQ(kxdbMemBufPop(buffer, frame.data(), frame.size()), 1);
    EXPECT_EQ(kxdbMemBufRead(buffer, frame.data(), 1), 1);
}

}  // namespace
