/*
 * Drives the generic curve algorithms with a circle known only by its evaluation, first with
 * numbers that are no sensible curve and then with ordinary ones. For the absurd input the tests
 * ask mostly that each query comes back; for the ordinary input they compare lengths, areas,
 * samples, containment, projections and intersections with closed forms. Random arcs are checked
 * against dense samples or against the crossing points of full circles. The circles are borrowed
 * by the envelopes and points on curves built over them, so they are declared first.
 */
#include "geometry/curves/curve_impl.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_data.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/curves/tests/evaluated_curve.h"

namespace {

/// A circle of any size, centred anywhere, over any parameter range, known to the library only
/// by its evaluation: what a drawing's numbers make of a curve class without closed forms.
class PlainCircle : public KxGeEvaluatedCurve {
public:
    // The numbers are stored as they come, so a NaN radius, an infinite bound or a range of no
    // length reaches the algorithms unchanged.
    PlainCircle(double radius, double low, double high, KxGePoint3d center = {})
        : m_radius(radius), m_center(center), m_low(low), m_high(high) {}

    PlainCircle* copy() const override { return new PlainCircle(*this); }
    // The circle ignores attempts to move it. Only a transform carried by the evaluation data can
    // place it elsewhere.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d&) override { return *this; }
    void getInterval(KxGeInterval& interval) const override { interval.set(m_low, m_high); }
    void evaluate(int, KxGePointOnCurve3dData& data, bool) const override {
        const double t = data.parameter();
        const auto turned = [&](int order) {
            // Each derivative of the circle is the radius vector turned on by another quarter
            // turn: at t = 0 the position offset is (r, 0) and the first derivative (0, r). The
            // length stays r because the parameter is the angle.
            const double phase = t + order * kHalfPi;
            return KxGeVector3d(std::cos(phase), std::sin(phase), 0) * m_radius;
        };
        const KxGeMatrix3d place = data.transform() ? *data.transform() : KxGeMatrix3d::kIdentity;
        data.setPoint(place * (m_center + turned(0)));
        for (int order = 1; order <= 3; ++order) data.setDeriv(order, place * turned(order));
    }

private:
    double m_radius;
    KxGePoint3d m_center;
    double m_low;
    double m_high;
};

/// Every generic query of a curve, asked once. Only that they return matters here.
void askEverything(const KxGeImpCurve3d& curve) {
    // The envelope borrows the curve, so the caller's object has to live until this function
    // returns. A temporary passed in the call does.
    const KxGeCurve3d envelope(KxGeBinding::borrowing(curve));
    const PlainCircle unit(1, 0, kTwoPi);
    const KxGeCurve3d other(KxGeBinding::borrowing(unit));
    const KxGeLine3d line({0.5, -3, 0}, KxGeVector3d::kYAxis);
    const KxGePoint3d point(0.3, 0.2, 0);

    envelope.boundBlock();
    envelope.orthoBoundBlock();
    // The parameters asked for are the same for each curve, so for a range such as 1 to 1 they
    // also lie outside the interval.
    envelope.length(0, 1);
    envelope.paramAtLength(0, 2);
    double area = 0;
    envelope.area(0, 1, area);
    KxGePoint3dArray points;
    KxGeDoubleArray params;
    envelope.getSamplePoints(0, 1, 1e-3, points, params);
    envelope.getSamplePoints(9, points);
    envelope.closestPointTo(point);
    envelope.distanceTo(other);
    envelope.distanceTo(line);
    envelope.projClosestPointTo(point, KxGeVector3d::kZAxis);
    KxGePoint3d onOther;
    envelope.projClosestPointTo(other, KxGeVector3d(0, 1, 1), onOther);
    KxGePointOnCurve3d foot(envelope, 0.5);
    envelope.getNormalPoint(point, foot);
    bool counterClockwise = false;
    curve.contains(point, counterClockwise);
    curve.isCounterClock();
    KxGeCurveIntData record;
    curve.intersectSelf(record, KxGeVector3d::kZAxis, 0);
    KxGeCurveCurveInt3d(envelope, other).numIntPoints();
    KxGeCurveCurveInt3d(envelope, line).numIntPoints();
    KxGePlane plane;
    envelope.isPlanar(plane);
    KxGeLine3d carrier;
    envelope.isLinear(carrier);
    KxGeLineSeg3d tangent;
    bool success = false;
    // Both tangent constructions start from given parameters, and whether they succeed is not
    // looked at.
    double starts[] = {0.5, 0.5};
    tangent.set(envelope, KxGePoint3d(0, 5, 0), starts[0], success);
    tangent.set(envelope, other, starts[0], starts[1], success);
}

}  // namespace

// The drawing's numbers reach these searches unchecked.
TEST(GenericLimits, AbsurdCurvesEndEveryQuery) {
    constexpr double kInf = INFINITY;
    // The first four rows spoil the radius: no number, infinite, so large that its square
    // overflows, and zero. The others spoil the range: no length, one or two bounds that are no
    // numbers, infinite bounds, and sizes at which adding a turn is lost in rounding.
    const struct {
        double radius;
        double low;
        double high;
    } cases[] = {
        {NAN, 0, kTwoPi}, {kInf, 0, kTwoPi}, {1e300, 0, kTwoPi}, {0, 0, kTwoPi}, {1, 1, 1},
        {1, 0, NAN},      {1, NAN, NAN},     {1, -kInf, kInf},   {1, 0, 1e300},  {1, 1e300, 1e300},
    };
    for (const auto& [radius, low, high] : cases) {
        SCOPED_TRACE(testing::Message() << radius << " " << low << " " << high);
        // Nothing is expected of the answers. The test fails when a query crashes or does not end.
        askEverything(PlainCircle(radius, low, high));
    }
}

// The block of a curve whose numbers are partly lost holds the points that remain.
TEST(GenericLimits, BlockOfLostNumbersIsFinite) {
    // With this radius each coordinate is NaN, z included, since 0 times NaN is NaN.
    const PlainCircle lost(NAN, 0, kTwoPi);
    KxGePoint3d lowest;
    KxGePoint3d highest;
    lost.boundBlock(3, false).getMinMaxPoints(lowest, highest);
    // A NaN or an infinity in either corner makes the distance not finite, so this one test covers
    // both corners.
    EXPECT_TRUE(std::isfinite(lowest.distanceTo(highest)));
}

// A range of no length gives its one point for every search that runs over a grid.
TEST(GenericLimits, RangeOfNoLengthAnswersItsPoint) {
    const PlainCircle dot(2, 1, 1);
    const PlainCircle unit(1, 0, kTwoPi, {5, 0, 0});
    // The range is the single parameter 1, so with radius 2 this is the only point that any search
    // can return.
    const KxGePoint3d only(2 * std::cos(1), 2 * std::sin(1), 0);
    KxGeImpPointOnCurve3d onDot(dot);
    KxGeImpPointOnCurve3d onUnit(unit);
    dot.getClosestPointTo(unit, onDot, onUnit);
    EXPECT_EQ(onDot.point(), only);
    // The nearest point of the other circle lies on the line to its centre (5, 0, 0), one radius
    // short of it.
    EXPECT_NEAR(onUnit.point().distanceTo(only), only.distanceTo({5, 0, 0}) - 1, 1e-9);
    EXPECT_EQ(dot.closestPointTo(KxGePoint3d(9, 9, 9)), only);
    EXPECT_EQ(dot.projClosestPointTo(KxGePoint3d(9, 9, 9), KxGeVector3d::kZAxis), only);
}

// The circle's closed forms: length r t, area r^2 t / 2 less the triangle of the chord.
TEST(GenericMeasures, MatchTheClosedFormsOfTheCircle) {
    const PlainCircle circle(2, 0, kTwoPi);
    // Radius 2 times an angle of 1.5 gives 3. With the bounds exchanged the length turns negative.
    EXPECT_NEAR(circle.length(0.5, 2, 1e-10), 3, 1e-9);
    EXPECT_NEAR(circle.length(2, 0.5, 1e-10), -3, 1e-9);
    // This undoes the length above. The flag picks the direction, so from 0.5 forward by 3 leads
    // to 2, and from 2 backward by 3 leads to 0.5.
    EXPECT_NEAR(circle.paramAtLength(0.5, 3, true, 1e-10), 2, 1e-9);
    EXPECT_NEAR(circle.paramAtLength(2, 3, false, 1e-10), 0.5, 1e-9);
    // No length to travel gives back the start itself, compared here without a tolerance.
    EXPECT_EQ(circle.paramAtLength(2, 0, true, 1e-10), 2);
    for (const auto& [from, to] : {std::pair{0.5, 2.0}, std::pair{2.0, 0.5}}) {
        double area = 0;
        ASSERT_TRUE(circle.area(from, to, area));
        // The sector is 4 * 1.5 / 2 = 3 and the triangle 4 * sin(1.5) / 2, about 1.995, which
        // leaves about 1.005. Unlike the length, the area has the same sign in both directions.
        EXPECT_NEAR(area, 2 * 1.5 - 2 * std::sin(1.5), 1e-9);
    }
    double untouched = 7;
    // The bound -1 lies outside the circle's range. The call has to refuse it and leave the
    // caller's value as it was.
    EXPECT_FALSE(circle.area(-1, 2, untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(GenericMeasures, SamplesKeepWithinTheirTolerance) {
    const PlainCircle circle(2, 0, kTwoPi);
    KxGeImpPointOnCurve3d walker(circle);
    KxGePoint3dArray points;
    KxGeDoubleArray params;
    for (const double eps : {1e-1, 1e-3, 1e-6}) {
        // The arrays are used again for each tolerance and have to be refilled, not extended:
        // appended parameters would drop from 3 back to 0 and fail the check that they rise.
        circle.getSamplePoints(0, 3, eps, walker, points, params, nullptr, nullptr);
        ASSERT_GE(points.length(), 2);
        EXPECT_EQ(params.first(), 0);
        EXPECT_EQ(params.last(), 3);
        for (int i = 1; i < points.length(); ++i) {
            const double half = (params[i] - params[i - 1]) / 2;
            EXPECT_GT(half, 0);
            // A chord over the angle 2 h stays within r (1 - cos h) of its arc. For a tolerance of
            // 1e-3 and radius 2, h must be below about 0.0316.
            EXPECT_LT(2 * (1 - std::cos(half)), eps);
        }
    }
    const KxGeImpLinearEnt3d straight(KxGePoint3d::kOrigin, KxGeVector3d(1, 2, 3), true, true);
    straight.getSamplePoints(0, 1, 1e-9, walker, points, params, nullptr, nullptr);
    // A straight curve needs no points between its ends, however small the tolerance.
    EXPECT_EQ(points.length(), 2);
}

// The ray from the point along +X crosses a circle once, also where the circle has its seam.
TEST(GenericContainment, CountsWindingsByTheEvenOddRule) {
    // The second row moves the seam a quarter turn on. The third runs round twice, so the ray is
    // crossed twice, and an even count means outside.
    const struct {
        double low;
        double high;
        KxGe::PointContainment expected;
    } cases[] = {{0, kTwoPi, KxGe::kPointEnclosed},
                 {kHalfPi, kHalfPi + kTwoPi, KxGe::kPointEnclosed},
                 {0, 2 * kTwoPi, KxGe::kPointNotEnclosed}};
    for (const auto& [low, high, expected] : cases) {
        const PlainCircle circle(1, low, high);
        bool counterClockwise = false;
        // The point is 7 above the circle's plane and still counts as enclosed: containment looks
        // at x and y only.
        EXPECT_EQ(circle.contains(KxGePoint3d(0, 0, 7), counterClockwise), expected) << low;
        // When the point is not enclosed the flag keeps its starting value, false.
        EXPECT_EQ(counterClockwise, expected == KxGe::kPointEnclosed);
        // The sense is demanded only of the circles that run round once.
        EXPECT_TRUE(circle.isCounterClock() || expected == KxGe::kPointNotEnclosed);
    }
}

// Left and right are told only in a common plane, and they follow the normal given.
TEST(GenericIntersection, ConfigurationsFollowThePlaneAndItsNormal) {
    const PlainCircle unit(1, 0, kTwoPi);
    const KxGeCurve3d circle(KxGeBinding::borrowing(unit));
    // This circle stands in the XZ plane and passes z = 0 at x = 3 and x = -1. Only the second of
    // these is on the unit circle.
    const KxGeCircArc3d upright(KxGePoint3d(1, 0, 0), KxGeVector3d::kYAxis, 2);
    const KxGeCurveCurveInt3d across(circle, upright);
    ASSERT_EQ(across.numIntPoints(), 1);
    EXPECT_EQ(across.intPoint(0), KxGePoint3d(-1, 0, 0));
    KxGe::KxGeXConfig configs[2];
    across.getIntConfigs(0, configs[0], configs[1]);
    // The two planes cross, so there is no common normal from which to tell left and right.
    EXPECT_EQ(configs[0], KxGe::kXConfigSideUnset);
    EXPECT_EQ(configs[1], KxGe::kXConfigSideUnset);

    // The centres are 3 apart and the radii add up to 3, so the circles touch from outside at (1,
    // 0, 0).
    const PlainCircle outside(2, 0, kTwoPi, {3, 0, 0});
    const KxGeCurve3d touching(KxGeBinding::borrowing(outside));
    const KxGeCurveCurveInt3d above(circle, touching, KxGeVector3d::kZAxis);
    const KxGeCurveCurveInt3d below(circle, touching, -KxGeVector3d::kZAxis);
    ASSERT_EQ(above.numIntPoints(), 1);
    ASSERT_EQ(below.numIntPoints(), 1);
    // The tolerance is wider than for a crossing: near a touch the gap grows only with the square
    // of the distance, so the place is less sharply fixed.
    EXPECT_LT(above.intPoint(0).distanceTo({1, 0, 0}), 1e-6);
    KxGe::KxGeXConfig reversed[2];
    above.getIntConfigs(0, configs[0], configs[1]);
    below.getIntConfigs(0, reversed[0], reversed[1]);
    // At (1, 0, 0) the unit circle heads along +Y with the other circle on its right. The other
    // heads along -Y there and has the unit circle on its right too. Seen from below, both become
    // left.
    EXPECT_EQ(configs[0], KxGe::kXConfigTouchOnRight);
    EXPECT_EQ(configs[1], KxGe::kXConfigTouchOnRight);
    EXPECT_EQ(reversed[0], KxGe::kXConfigTouchOnLeft);
    EXPECT_EQ(reversed[1], KxGe::kXConfigTouchOnLeft);
}

// Where one closed curve has its seam, the other crosses it once, not once at each end.
TEST(GenericIntersection, ASeamIsCrossedOnce) {
    const PlainCircle unit(1, 0, kTwoPi);
    const PlainCircle through(1, 0, kTwoPi, {1, 1, 0});
    const KxGeCurve3d generic(KxGeBinding::borrowing(through));
    const KxGeCircArc3d circle(KxGePoint3d(1, 1, 0), KxGeVector3d::kZAxis, 1);
    // The same crossing is asked once of the generic curve and once of the closed-form arc, as
    // each may take its own path through the library.
    for (const KxGeCurve3d* other : {&generic, static_cast<const KxGeCurve3d*>(&circle)}) {
        const KxGeCurveCurveInt3d meetings(KxGeCurve3d(KxGeBinding::borrowing(unit)), *other);
        ASSERT_EQ(meetings.numIntPoints(), 2);
        // The order of the points is left open. The one at height 0 is the seam of the unit
        // circle, where its parameter is both 0 and 2 pi.
        const int seam = meetings.intPoint(0).y < 0.5 ? 0 : 1;
        EXPECT_EQ(meetings.intPoint(seam), KxGePoint3d(1, 0, 0));
        EXPECT_EQ(meetings.intPoint(1 - seam), KxGePoint3d(0, 1, 0));
    }
}

TEST(GenericProjection, NearestAsSeenAlongADirection) {
    const PlainCircle unit(1, 0, kTwoPi);
    const KxGePoint3d far(5, 0, 0);
    // The circle's nearest point to (5, 0, 0) is at parameter 0. A range without 0 answers with
    // its nearer end exactly, and a range around 0 with the inner minimum. The ranges may start
    // below the circle's own interval.
    EXPECT_EQ(unit.minimalPoint(far, 0.5, 1, KxGeVector3d::kIdentity, 1e-10), 0.5);
    EXPECT_EQ(unit.minimalPoint(far, -1, -0.5, KxGeVector3d::kIdentity, 1e-10), -0.5);
    EXPECT_NEAR(unit.minimalPoint(far, -1, 0.5, KxGeVector3d::kIdentity, 1e-10), 0, 1e-9);

    const KxGePoint3d above(0.6, 2, 7);
    // With kIdentity as the direction the point is measured in space, so the answer equals that of
    // closestPointTo.
    EXPECT_EQ(unit.projClosestPointTo(above, KxGeVector3d::kIdentity), unit.closestPointTo(above));
    // The direction need not have length 1. Along Z the height 7 drops out, and (0.6, 2) is scaled
    // onto the unit circle.
    EXPECT_EQ(unit.projClosestPointTo(above, KxGeVector3d(0, 0, 3)),
              KxGePoint3d::kOrigin + KxGeVector3d(0.6, 2, 0).normal());

    // A curve with no projection of its own is measured in space.
    const PlainCircle apart(1, 0, kTwoPi, {3, 0, 4});
    KxGePoint3d onApart;
    // The second circle lies 4 higher with its centre at x = 3, so its nearest point is at x = 2
    // and the nearest of this circle at x = 1.
    EXPECT_EQ(unit.projClosestPointTo(apart, KxGeVector3d::kZAxis, onApart), KxGePoint3d(1, 0, 0));
    EXPECT_EQ(onApart, KxGePoint3d(2, 0, 4));

    // A segment along the direction is seen as its end point.
    const KxGeImpLinearEnt3d upright(KxGePoint3d(2, 0, 1), KxGePoint3d(2, 0, 3), true, true);
    const KxGeCircArc3d circle;
    KxGePoint3d onCircle;
    const KxGeCurve3d sight(KxGeBinding::borrowing(upright));
    // Seen along Z the whole segment falls on (2, 0), so each of its points is equally near. The
    // answer has to be the end at height 3.
    EXPECT_EQ(sight.projClosestPointTo(circle, KxGeVector3d::kZAxis, onCircle),
              KxGePoint3d(2, 0, 3));
    EXPECT_EQ(onCircle, KxGePoint3d(1, 0, 0));
}

// On a closed curve the foot across the seam is the nearer one in parameter.
TEST(GenericProjection, NormalPointPrefersTheNearerFoot) {
    const PlainCircle unit(1, 0, kTwoPi);
    KxGeImpPointOnCurve3d foot(unit, 6.2);
    // The feet for this point are at 0.05 and at 0.05 + pi. Counted without the seam, 6.2 is
    // nearer to the second, at 3.19; across the seam the first is also at 6.33, only 0.13 away, so
    // it wins.
    ASSERT_TRUE(unit.getNormalPoint(KxGePoint3d(2 * std::cos(0.05), 2 * std::sin(0.05), 0), foot));
    EXPECT_NEAR(foot.parameter(), 0.05, 1e-9);
    // From 3 the foot at 3.19 is the nearer one, although it lies on the far side of the circle.
    foot.setParameter(3);
    ASSERT_TRUE(unit.getNormalPoint(KxGePoint3d(2 * std::cos(0.05), 2 * std::sin(0.05), 0), foot));
    EXPECT_NEAR(foot.parameter(), 0.05 + kPi, 1e-9);
}

// Segments from a drawing may have any coordinates, or none that are numbers.
TEST(GenericLimits, AbsurdSegmentsEndEveryQuery) {
    constexpr double kInf = INFINITY;
    // NAN is a float, and the list needs one element type, hence the explicit double.
    for (const double bad : {double{NAN}, kInf, -kInf, 1e300, 0.0}) {
        SCOPED_TRACE(bad);
        // The bad number stands in one coordinate, in a whole end point, or in both ends alike.
        // The third segment thus has equal ends, and with 0.0 both it and the second shrink to a
        // point.
        const KxGeLineSeg3d segments[] = {{KxGePoint3d(bad, 0, 0), KxGePoint3d(1, 1, 0)},
                                          {KxGePoint3d(0, 0, 0), KxGePoint3d(bad, bad, bad)},
                                          {KxGePoint3d(bad, 0, 0), KxGePoint3d(bad, 0, 0)}};
        const KxGeLineSeg3d sound(KxGePoint3d(0, 1, 0), KxGePoint3d(2, -1, 0));
        for (const KxGeLineSeg3d& piece : segments) {
            KxGePoint3d point;
            piece.intersectWith(sound, point);
            piece.closestPointTo(sound, point);
            piece.projIntersectWith(sound, KxGeVector3d::kZAxis, point, point);
            // An overlap may be handed out as a new object that belongs to the caller. The pointer
            // starts as null, so deleting it does no harm when none was made.
            KxGeLinearEnt3d* common = nullptr;
            piece.overlap(piece, common);
            delete common;
            KxGeCurveCurveInt3d(piece, sound).numIntPoints();
            KxGeCurveCurveInt3d(piece, KxGeCircArc3d()).numIntPoints();
            KxGeCurveCurveInt3d(piece, piece).overlapCount();
            piece.boundBlock();
            // The projection also comes as a new object, which the unique pointer releases even
            // though its value is not read.
            const std::unique_ptr<KxGeEntity3d> shadow(
                piece.project(KxGePlane::kXYPlane, KxGeVector3d(1, 1, 1)));
            piece.paramOf(KxGePoint3d(1, 2, 3));
            piece.isOn(KxGePlane::kXYPlane);
        }
    }
}

// The nearest points of two arcs, against the nearest of their dense samples.
TEST(GenericClosestPoints, TwoArcsBeatTheirDenseSamples) {
    constexpr int kPieces = 300;
    RandomGeometry random;
    for (int i = 0; i < 40; ++i) {
        const double starts[] = {random.number(3), random.number(3)};
        const PlainCircle first(1 + random.number(0.5), starts[0],
                                starts[0] + 2 + random.number(1));
        const PlainCircle second(1 + random.number(0.5), starts[1],
                                 starts[1] + 2 + random.number(1),
                                 KxGePoint3d(2, 0, 0) + random.vector(1.5));
        KxGeImpPointOnCurve3d onFirst(first);
        KxGeImpPointOnCurve3d onSecond(second);
        first.getClosestPointTo(second, onFirst, onSecond);
        const KxGeInterval ranges[] = {first.interval(), second.interval()};
        const auto samplesOf = [&](const PlainCircle& circle, const KxGeInterval& range) {
            std::vector<KxGePoint3d> points;
            for (int k = 0; k <= kPieces; ++k)
                points.push_back(circle.evalPoint(
                    std::lerp(range.lowerBound(), range.upperBound(), double(k) / kPieces)));
            return points;
        };
        const std::vector<KxGePoint3d> theirs = samplesOf(second, ranges[1]);
        double least = INFINITY;
        for (const KxGePoint3d& ours : samplesOf(first, ranges[0])) {
            for (const KxGePoint3d& other : theirs) least = std::min(least, ours.distanceTo(other));
        }
        EXPECT_TRUE(ranges[0].contains(onFirst.parameter())) << i;
        EXPECT_TRUE(ranges[1].contains(onSecond.parameter())) << i;
        // The sampled pairs lie on the two arcs, so their least distance cannot be below the true
        // one. The search must do at least as well; the small margin is for rounding, and there is
        // no check from the other side.
        EXPECT_LE(onFirst.point().distanceTo(onSecond.point()), least + 1e-9) << i;
    }
}

namespace {

/// Where two circles in the XY plane cross, by the closed form.
std::vector<KxGePoint3d> circleCrossings(const KxGePoint3d& center1, double radius1,
                                         const KxGePoint3d& center2, double radius2) {
    const KxGeVector3d between = center2 - center1;
    const double distance = between.length();
    // This is the distance from the first centre, towards the second, to the chord through both
    // crossings. Two unit circles 1 apart give 0.5, and a squared half chord of 0.75.
    const double along =
        (distance * distance + radius1 * radius1 - radius2 * radius2) / (2 * distance);
    const double squaredHeight = radius1 * radius1 - along * along;
    // Written as a negation so that NaN, which equal circles on one centre produce from 0 / 0,
    // also gives no points. Circles that only touch, or miss each other, end here too.
    if (!(squaredHeight > 0)) return {};
    const KxGeVector3d unit = between / distance;
    const KxGeVector3d across(-unit.y, unit.x, 0);
    const KxGePoint3d foot = center1 + unit * along;
    const double height = std::sqrt(squaredHeight);
    return {foot + across * height, foot - across * height};
}

/// Whether the circle's point lies on its arc, and how far it is from the arc's ends in angle.
double angleInside(const KxGePoint3d& point, const KxGePoint3d& center, double low, double high) {
    // atan2 gives an angle from -pi to pi, and the loop only raises it, so low must not lie below
    // -pi. For an arc from 1 to 4 the angle 3 gives 1, and the angle 5 gives -1: a negative result
    // means off the arc.
    double angle = std::atan2(point.y - center.y, point.x - center.x);
    while (angle < low) angle += kTwoPi;
    return std::min(angle - low, high - angle);
}

}  // namespace

TEST(GenericIntersection, ArcsCrossWhereTheClosedFormSays) {
    constexpr double kClearOfEnds = 1e-6;
    RandomGeometry random;
    for (int i = 0; i < 200; ++i) {
        const double radii[] = {1 + random.number(0.5), 1 + random.number(0.5)};
        const double starts[] = {random.number(3), random.number(3)};
        const double sweeps[] = {3.5 + random.number(2.5), 3.5 + random.number(2.5)};
        const KxGePoint3d centers[] = {KxGePoint3d::kOrigin,
                                       KxGePoint3d(random.number(2), random.number(2), 0)};
        const PlainCircle first(radii[0], starts[0], starts[0] + sweeps[0], centers[0]);
        const PlainCircle second(radii[1], starts[1], starts[1] + sweeps[1], centers[1]);
        std::vector<KxGePoint3d> expected;
        bool nearAnEnd = false;
        for (const KxGePoint3d& point :
             circleCrossings(centers[0], radii[0], centers[1], radii[1])) {
            const double margins[] = {
                angleInside(point, centers[0], starts[0], starts[0] + sweeps[0]),
                angleInside(point, centers[1], starts[1], starts[1] + sweeps[1])};
            // So close to an end, rounding alone decides whether the crossing counts, so a round
            // with such a point is skipped instead of compared.
            nearAnEnd |= std::abs(margins[0]) < kClearOfEnds || std::abs(margins[1]) < kClearOfEnds;
            // A crossing of the full circles belongs to the arcs only if it lies on both of them.
            if (margins[0] > 0 && margins[1] > 0) expected.push_back(point);
        }
        if (nearAnEnd) continue;
        KxGeCurveIntData record;
        first.intersectWith(second, KxGeVector3d::kZAxis, record);
        ASSERT_EQ(record.numIntPoints(), static_cast<int>(expected.size())) << i;
        for (int k = 0; k < record.numIntPoints(); ++k) {
            double nearest = INFINITY;
            // The order of the recorded points is left open, so each is compared with the nearest
            // expected one. The counts were found equal before.
            for (const KxGePoint3d& point : expected)
                nearest = std::min(nearest, point.distanceTo(record.intPnt(k)));
            EXPECT_LT(nearest, 1e-9) << i;
        }
    }
}
