/*
 * Tests offset curves, both as objects that evaluate from a base curve and as exact or trimmed
 * offsets that return new curves. With the Z axis as normal a positive distance goes to the left
 * of the running direction, so it leads inwards on the counter-clockwise outlines used here and a
 * negative one leads outwards. The first test runs extreme input and relies on the calls
 * returning; the others compare with lengths and points worked out by hand. Trimmed offsets arrive
 * as untyped pointers owned by the caller, which the tests cast back and wrap in unique pointers.
 */
#include <cmath>
#include <memory>

#include "geometry/curves/composite_curve.h"
#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/curves/offset_curve_impl.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"

// Offsets of absurd distances and of curves without extent end, and leave nothing owned behind.

namespace {

TEST(OffsetLimits, AbsurdDistancesEndEveryOffset) {
    const KxGePolyline3d square(
        KxGePoint3dArray{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
    const KxGeCircArc3d circle;
    // A circle of radius 0 and a segment with equal ends have no tangent direction to offset
    // along.
    const KxGeCircArc3d dot(KxGePoint3d(1, 1, 0), KxGeVector3d::kZAxis, 0);
    const KxGeLineSeg3d stop(KxGePoint3d(1, 1, 0), KxGePoint3d(1, 1, 0));
    const KxGeNurbCurve3d spline(2, KxGeDoubleArray{0, 0, 0, 1, 1, 1},
                                 KxGePoint3dArray{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    KxGeLineSeg3d first(KxGePoint3d(0, 0, 0), KxGePoint3d(2, 0, 0));
    KxGeLineSeg3d second(KxGePoint3d(2, 0, 0), KxGePoint3d(2, 0, 0));
    // The piece without length comes first although it lies at the far end of the other, so
    // consecutive pieces do not join.
    const KxGeCompositeCurve3d chain(KxGeVoidPointerArray{&second, &first});
    const KxGeCurve3d* curves[] = {&square, &circle, &dot, &stop, &spline, &chain};
    for (const KxGeCurve3d* curve : curves) {
        // INFINITY and NAN are float constants; the braces make them double, so that the list has
        // a single element type.
        for (const double distance : {0.0, 1e300, -1e300, double{INFINITY}, double{NAN}}) {
            for (const auto extType : {KxGe::kOffsetCrvExtFillet, KxGe::kOffsetCrvExtChamfer,
                                       KxGe::kOffsetCrvExtExtend}) {
                KxGeVoidPointerArray pieces;
                curve->getTrimmedOffset(distance, KxGeVector3d::kZAxis, pieces, extType);
                for (void* piece : pieces) {
                    // Taking each piece over here frees it at the end of the pass, and evaluating
                    // it touches the returned object once.
                    const std::unique_ptr<KxGeCurve3d> owned(static_cast<KxGeCurve3d*>(piece));
                    owned->evalPoint(0);
                }
            }
            // The object is built even for infinite and undefined distances, so evaluation, the
            // closest point search and the bounding block must each come to an end with them.
            const KxGeOffsetCurve3d offset(*curve, KxGeVector3d::kZAxis, distance);
            KxGeVector3dArray derivatives;
            offset.evalPoint(0.5, 2, derivatives);
            offset.closestPointTo(KxGePoint3d(3, 3, 0));
            offset.boundBlock();
        }
    }
}

TEST(OffsetLimits, AChamferCutsTheCornerAtEqualDistances) {
    const KxGePolyline3d corner(KxGePoint3dArray{{-4, 0, 0}, {0, 0, 0}, {0, 4, 0}});
    KxGeVoidPointerArray pieces;
    // The path turns left, so -1 lies on the outside of the corner. The shifted sides are y = -1
    // and x = 1.
    corner.getTrimmedOffset(-1, KxGeVector3d::kZAxis, pieces, KxGe::kOffsetCrvExtChamfer);
    ASSERT_EQ(pieces.length(), 1);
    const std::unique_ptr<KxGeCurve3d> loop(static_cast<KxGeCurve3d*>(pieces[0]));
    // The chamfer touches the circle of radius 1 around the corner. It leaves the sides at
    // tan(22.5°), about 0.414, past the corner, and its middle is near (0.707, -0.707), at
    // distance 1.
    const double cut = std::tan(kPi / 8);
    for (const KxGePoint3d& point : {KxGePoint3d(cut, -1, 0), KxGePoint3d(1, -cut, 0),
                                     KxGePoint3d(0.5 * (1 + cut), -0.5 * (1 + cut), 0)})
        EXPECT_LT(loop->distanceTo(point), 1e-9);

    const KxGePolyline3d rectangle(
        KxGePoint3dArray{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}});
    // Outwards the sides keep their length of 32 and four quarter circles of radius 1 add one full
    // turn. Inwards an 8 by 4 rectangle remains, 24 around.
    const std::pair<double, double> cases[] = {{-1, 32 + kTwoPi}, {1, 24}};
    for (const auto& [distance, length] : cases) {
        KxGeVoidPointerArray loops;
        rectangle.getTrimmedOffset(distance, KxGeVector3d::kZAxis, loops,
                                   KxGe::kOffsetCrvExtFillet);
        ASSERT_EQ(loops.length(), 1) << distance;
        const std::unique_ptr<KxGeCurve3d> owned(static_cast<KxGeCurve3d*>(loops[0]));
        KxGeInterval range;
        owned->getInterval(range);
        EXPECT_NEAR(owned->length(range.lowerBound(), range.upperBound()), length, 1e-8);
        EXPECT_TRUE(owned->isClosed());
    }
}

TEST(OffsetCurveForms, SumsDistancesReversesAndMoves) {
    const KxGeLine3d axis(KxGePoint3d::kOrigin, KxGeVector3d::kXAxis);
    const KxGeVector3d up = KxGeVector3d::kZAxis;
    for (const double distance : {2.0, -2.0}) {
        const KxGeOffsetCurve3d offset(axis, up, distance);
        KxGeVector3dArray derivatives;
        EXPECT_EQ(offset.evalPoint(5, 1, derivatives), KxGePoint3d(5, distance, 0));
        // The base is straight, so the offset has the same first derivative as the base.
        EXPECT_EQ(derivatives[0], KxGeVector3d::kXAxis);
    }

    const KxGeOffsetCurve3d once(axis, up, 2);
    EXPECT_EQ(KxGeOffsetCurve3d(once, up, 0.5).evalPoint(1), KxGePoint3d(1, 2.5, 0));
    // The opposite normal turns the second distance round: 2 - 0.5 = 1.5.
    EXPECT_EQ(KxGeOffsetCurve3d(once, -up, 0.5).evalPoint(1), KxGePoint3d(1, 1.5, 0));

    KxGeLineSeg3d longBase(KxGePoint3d(0, 0, 0), KxGePoint3d(1, 0, 0));
    longBase.setInterval(KxGeInterval(0, 10));
    KxGeOffsetCurve3d part(longBase, up, 1);
    part.setInterval(KxGeInterval(2, 5));
    const KxGePoint3d before = part.evalPoint(3);
    // The parameter is mirrored within the base interval 0 to 10, not within 2 to 5: p becomes 10
    // - p. The range turns into 5 to 8, and the point once at 3 is found at 7.
    part.reverseParam();
    KxGeInterval range;
    part.getInterval(range);
    EXPECT_EQ(range.lowerBound(), 5);
    EXPECT_EQ(range.upperBound(), 8);
    EXPECT_EQ(part.evalPoint(7), before);

    KxGeOffsetCurve3d moved(longBase, up, 1);
    const KxGeVector3d shift(3, 4, 5);
    // The shift belongs to the offset curve, so evaluating directly and through a point on the
    // curve must both include it.
    moved.translateBy(shift);
    KxGePointOnCurve3d onMoved(moved, 2);
    EXPECT_EQ(onMoved.point(), KxGeOffsetCurve3d(longBase, up, 1).evalPoint(2) + shift);
    EXPECT_EQ(moved.evalPoint(2), onMoved.point());
    EXPECT_EQ(longBase.evalPoint(2), KxGePoint3d(2, 0, 0));  // the base stays
}

TEST(OffsetCurveForms, RunsBackwardsWhereTheDistanceExceedsTheRadius) {
    const KxGeCircArc3d circle;
    const struct {
        double distance;
        // How many parameter ranges are expected in which the offset runs backwards or stands
        // still.
        int ranges;
    } cases[] = {{2, 1}, {-2, 0}, {0.5, 0}};
    for (const auto& [distance, ranges] : cases) {
        const KxGeOffsetCurve3d offset(circle, KxGeVector3d::kZAxis, distance);
        KxGeDoubleArray starts;
        KxGeDoubleArray ends;
        impOf(offset).vanishDerivs(starts, ends, 8);
        ASSERT_EQ(starts.length(), ranges) << distance;
        ASSERT_EQ(ends.length(), ranges) << distance;
        if (ranges == 0) continue;
        EXPECT_NEAR(starts[0], 0, 1e-9);
        EXPECT_NEAR(ends[0], kTwoPi, 1e-9);
    }
}

TEST(OffsetCurveForms, ExplodesIntoOneOffsetPerPiece) {
    const KxGePoint3dArray vertices{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}};
    const KxGePolyline3d zigzag(vertices);
    const std::pair<double, int> cases[] = {{0, 1}, {0.5, 1}};
    for (const auto& [distance, owned] : cases) {
        const KxGeOffsetCurve3d offset(zigzag, KxGeVector3d::kZAxis, distance);
        KxGeVoidPointerArray pieces;
        KxGeIntArray isNew;
        ASSERT_TRUE(offset.explode(pieces, isNew));
        ASSERT_EQ(pieces.length(), 3) << distance;
        for (int i = 0; i < pieces.length(); ++i) {
            std::unique_ptr<KxGeCurve3d> piece;
            // The flag tells whether the caller owns the piece; taking over one that is not new
            // would delete a curve that belongs to something else.
            if (isNew[i]) piece.reset(static_cast<KxGeCurve3d*>(pieces[i]));
            EXPECT_EQ(isNew[i], owned) << distance;
            const auto* curve = static_cast<const KxGeCurve3d*>(pieces[i]);
            KxGeInterval range;
            KxGePoint3d start;
            KxGePoint3d end;
            curve->getInterval(range, start, end);
            // Each piece is offset by itself and is not trimmed at the corners, so its ends lie
            // exactly the distance from their vertices. Trimmed to its neighbour at the first
            // corner, a piece would end 0.5 times the root of 2 away.
            EXPECT_NEAR(vertices[i].distanceTo(start), distance, 1e-12) << i;
            EXPECT_NEAR(vertices[i + 1].distanceTo(end), distance, 1e-12) << i;
        }
    }
}

/// The exact offset of the left turn from (-1, 0) over the origin to (0, 1).
std::unique_ptr<KxGeImpCompositeCurve3d> offsetTurn(double distance,
                                                    KxGe::OffsetCrvExtType extType) {
    KxGeLineSeg3d first(KxGePoint3d(-1, 0, 0), KxGePoint3d(0, 0, 0));
    KxGeLineSeg3d second(KxGePoint3d(0, 0, 0), KxGePoint3d(0, 1, 0));
    const KxGeCompositeCurve3d turn(KxGeVoidPointerArray{&first, &second});
    KxGeImpEntity3d* offset = impOf(turn).exactOffset(distance, KxGeVector3d::kZAxis, nullptr,
                                                      nullptr, extType, KxGeContext::gTol);
    // Another kind of result becomes null here, so callers must assert on the pointer before they
    // use it.
    return std::unique_ptr<KxGeImpCompositeCurve3d>(dynamic_cast<KxGeImpCompositeCurve3d*>(offset));
}

// The bounds are read from the curve because an arc or a trimmed piece need not start at parameter
// 0.
KxGePoint3d startOf(const KxGeImpCurve3d& curve) {
    return curve.evalPoint(curve.interval().lowerBound());
}

KxGePoint3d endOf(const KxGeImpCurve3d& curve) {
    return curve.evalPoint(curve.interval().upperBound());
}

TEST(CompositeOffset, JoinsTheOutsideOfACornerAsAskedAndMarksTheInside) {
    const double cut = std::tan(kPi / 8);
    using Ends = std::vector<std::pair<KxGePoint3d, KxGePoint3d>>;
    // The shifted sides end at (0, -1) and start at (1, 0). A fillet bridges them with an arc, an
    // extension lengthens both to (1, -1) without an extra piece, and a chamfer lengthens both by
    // `cut` and joins them with a third piece.
    const std::pair<KxGe::OffsetCrvExtType, Ends> cases[] = {
        {KxGe::kOffsetCrvExtFillet,
         {{{-1, -1, 0}, {0, -1, 0}}, {{0, -1, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}}},
        {KxGe::kOffsetCrvExtExtend, {{{-1, -1, 0}, {1, -1, 0}}, {{1, -1, 0}, {1, 1, 0}}}},
        {KxGe::kOffsetCrvExtChamfer,
         {{{-1, -1, 0}, {cut, -1, 0}}, {{cut, -1, 0}, {1, -cut, 0}}, {{1, -cut, 0}, {1, 1, 0}}}},
    };
    for (const auto& [extType, ends] : cases) {
        const auto offset = offsetTurn(-1, extType);
        ASSERT_TRUE(offset) << extType;
        ASSERT_EQ(offset->numCurves(), static_cast<int>(ends.size())) << extType;
        for (int i = 0; i < offset->numCurves(); ++i) {
            EXPECT_EQ(startOf(offset->curveAt(i)), ends[i].first) << extType << " " << i;
            EXPECT_EQ(endOf(offset->curveAt(i)), ends[i].second) << extType << " " << i;
        }
        KxGeVoidPointerArray invalid;
        offset->getInvalidArcs(invalid);
        EXPECT_TRUE(invalid.isEmpty());
    }

    for (const auto extType :
         {KxGe::kOffsetCrvExtFillet, KxGe::kOffsetCrvExtChamfer, KxGe::kOffsetCrvExtExtend}) {
        const auto inside = offsetTurn(1, extType);
        ASSERT_TRUE(inside);
        // On the inside the shifted sides cross, so nothing has to be filled whatever the type. A
        // piece from (0, 1) to (-1, 0) keeps the chain connected instead, and both sides keep
        // their full length.
        ASSERT_EQ(inside->numCurves(), 3);
        EXPECT_EQ(startOf(inside->curveAt(0)), KxGePoint3d(-1, 1, 0));
        EXPECT_EQ(startOf(inside->curveAt(1)), KxGePoint3d(0, 1, 0));
        EXPECT_EQ(endOf(inside->curveAt(1)), KxGePoint3d(-1, 0, 0));
        EXPECT_EQ(endOf(inside->curveAt(2)), KxGePoint3d(-1, 1, 0));
        KxGeVoidPointerArray invalid;
        inside->getInvalidArcs(invalid);
        ASSERT_EQ(invalid.length(), 1);
        // The array refers to the composite's own piece and not to a copy, so addresses can be
        // compared and nothing has to be deleted.
        EXPECT_EQ(invalid[0], &inside->curveAt(1));
    }
}

TEST(CompositeOffset, InwardSwallowtailsOfRoundedCornersAreCutAway) {
    constexpr double kRadius = 0.5;
    // Centres of the corner arcs, counter-clockwise from the lower right. With a radius of 0.5
    // they describe a 10 by 6 outline.
    const KxGePoint3d corners[] = {{9.5, 0.5, 0}, {9.5, 5.5, 0}, {0.5, 5.5, 0}, {0.5, 0.5, 0}};
    // Keeps the pieces alive while the outline refers to them by raw pointer. It is declared
    // before the composite and so is destroyed after it.
    std::vector<std::unique_ptr<KxGeCurve3d>> sides;
    KxGeVoidPointerArray outline;
    for (int i = 0; i < 4; ++i) {
        const double start = -kHalfPi + i * kHalfPi;
        auto bend =
            std::make_unique<KxGeCircArc3d>(corners[i], KxGeVector3d::kZAxis, KxGeVector3d::kXAxis,
                                            kRadius, start, start + kHalfPi);
        // Where the next arc begins: the next centre plus the radius at this arc's end angle. For
        // the first corner that is angle 0 around (9.5, 5.5), so the side runs from (10, 0.5) to
        // (10, 5.5).
        const KxGePoint3d next =
            corners[(i + 1) % 4] +
            KxGeVector3d(std::cos(start + kHalfPi), std::sin(start + kHalfPi), 0) * kRadius;
        auto side = std::make_unique<KxGeLineSeg3d>(bend->endPoint(), next);
        // The pointers are taken before the moves, which empty the local owners but leave the
        // curves at the same addresses.
        outline.append(bend.get());
        outline.append(side.get());
        sides.push_back(std::move(bend));
        sides.push_back(std::move(side));
    }
    const KxGeCompositeCurve3d rounded(outline);
    ASSERT_TRUE(rounded.isClosed());

    KxGeVoidPointerArray loops;
    // A distance of 1 exceeds the corner radius of 0.5, so the arcs turn inside out. Once these
    // loops are cut away, the rectangle from (1, 1) to (9, 5) remains, 24 around.
    rounded.getTrimmedOffset(1, KxGeVector3d::kZAxis, loops, KxGe::kOffsetCrvExtFillet);
    ASSERT_EQ(loops.length(), 1);
    const std::unique_ptr<KxGeCurve3d> loop(static_cast<KxGeCurve3d*>(loops[0]));
    KxGeInterval range;
    loop->getInterval(range);
    EXPECT_NEAR(loop->length(range.lowerBound(), range.upperBound()), 24, 1e-7);
    EXPECT_TRUE(loop->isClosed());
    // A remainder of a flipped arc would stick out of that rectangle even if the length happened
    // to fit, so points along the loop are checked as well.
    for (const KxGePoint3d& point : densePoints(*loop, 200)) {
        EXPECT_GE(point.x, 1 - 1e-9);
        EXPECT_LE(point.x, 9 + 1e-9);
        EXPECT_GE(point.y, 1 - 1e-9);
        EXPECT_LE(point.y, 5 + 1e-9);
    }

    // Outwards the corners grow to a radius of 1.5.
    KxGeVoidPointerArray outer;
    rounded.getTrimmedOffset(-1, KxGeVector3d::kZAxis, outer, KxGe::kOffsetCrvExtFillet);
    ASSERT_EQ(outer.length(), 1);
    const std::unique_ptr<KxGeCurve3d> grown(static_cast<KxGeCurve3d*>(outer[0]));
    grown->getInterval(range);
    // The straight sides are 9, 5, 9 and 5 long, 28 in sum, and the four arcs make one turn of
    // radius 1.5, which is 3 pi.
    EXPECT_NEAR(grown->length(range.lowerBound(), range.upperBound()), 28 + 3 * kPi, 1e-7);
}

TEST(OffsetCurveForms, AnswersItsShapeFromItsBase) {
    const KxGeVector3d up = KxGeVector3d::kZAxis;
    const KxGeLineSeg3d rail(KxGePoint3d(0, 0, 0), KxGePoint3d(4, 0, 0));
    const KxGeOffsetCurve3d beside(rail, up, 1.5);
    KxGeLine3d line;
    ASSERT_TRUE(beside.isLinear(line));
    // The rail ends at x = 4, but the reported line is unbounded, so x = 7 lies on it.
    EXPECT_TRUE(line.isOn(KxGePoint3d(7, 1.5, 0)));
    EXPECT_TRUE(line.direction().isParallelTo(KxGeVector3d::kXAxis));

    const KxGeCircArc3d circle;
    const KxGeOffsetCurve3d ring(circle, up, 0.5);
    EXPECT_TRUE(ring.isClosed());
    double period = 0;
    EXPECT_TRUE(ring.isPeriodic(period));
    EXPECT_NEAR(period, kTwoPi, 1e-12);
    // Nested offsets compare by their sum: 0.2 + 0.3 equals the single distance 0.5.
    EXPECT_TRUE(ring.isEqualTo(KxGeOffsetCurve3d(KxGeOffsetCurve3d(circle, up, 0.2), up, 0.3)));
    EXPECT_FALSE(ring.isEqualTo(KxGeOffsetCurve3d(circle, up, 0.25)));
    EXPECT_FALSE(KxGeOffsetCurve3d(rail, up, 1).isClosed());

    KxGeCurve3d* halves[2] = {};
    // A quarter of the rail's length of 4 puts the cut at x = 1, and both halves keep the distance
    // of 1.5.
    beside.getSplitCurves(0.25, halves[0], halves[1]);
    const std::unique_ptr<KxGeCurve3d> first(halves[0]);
    const std::unique_ptr<KxGeCurve3d> second(halves[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->type(), KxGe::kOffsetCurve3d);
    KxGeInterval range;
    KxGePoint3d start;
    KxGePoint3d end;
    first->getInterval(range, start, end);
    EXPECT_EQ(end, KxGePoint3d(1, 1.5, 0));
    second->getInterval(range, start, end);
    EXPECT_EQ(start, KxGePoint3d(1, 1.5, 0));
    // Parameter 3 is outside 0 to 1, so both pointers are overwritten with null. The earlier
    // halves are already held by their owners and are not lost.
    beside.getSplitCurves(3, halves[0], halves[1]);
    EXPECT_EQ(halves[0], nullptr);
    EXPECT_EQ(halves[1], nullptr);
}

}  // namespace
