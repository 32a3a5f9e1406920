/*
 * Checks the generic curve algorithms and the curve intersections against answers known in closed
 * form. A test curve that supplies only its evaluation is wrapped in a borrowing envelope and
 * asked the same questions as an exact circle, or is crossed with itself. Further tests set
 * ellipses, arcs and lines against each other and compare counts, places, crossing directions and
 * shared ranges. The envelopes borrow the curve, so it is declared first and has to outlive them.
 */
#include "geometry/curves/curve_impl.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/point_on_curve_data.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/curves/tests/evaluated_curve.h"
#include "geometry/foundation/point_sets.h"

namespace {

/// The curve (cos t, sin(n t)): a circle for n = 1 and -1, a figure of eight for 2. It supplies
/// evaluation only, so every answer comes from the generic algorithms.
class Lissajous : public KxGeEvaluatedCurve {
public:
    explicit Lissajous(int waves) : m_waves(waves) {}

    Lissajous* copy() const override { return new Lissajous(*this); }
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override {
        // Each new motion is applied after those already gathered, so repeated rotations add up.
        // The notification follows once the new place is stored, so that whoever reacts to it
        // evaluates the moved curve.
        m_place.preMultBy(matrix);
        notifyTransformed(matrix);
        return *this;
    }
    void getInterval(KxGeInterval& interval) const override { interval.set(0, kTwoPi); }
    // The requested order is ignored: the point and three derivatives are filled in each time. A
    // transform carried by the data acts on top of the curve's own place.
    void evaluate(int, KxGePointOnCurve3dData& data, bool) const override {
        const KxGeMatrix3d place = data.transform() ? *data.transform() * m_place : m_place;
        const auto derivative = [&](int order) {
            // Each derivative of a sine or cosine advances its phase by a quarter turn, and the
            // chain rule brings out one factor n in y. For n = 2 and order 1 this gives (-sin t, 2
            // cos 2t); order 0 is the position itself.
            const double phase = order * kHalfPi;
            return KxGeVector3d(
                std::cos(data.parameter() + phase),
                std::pow(m_waves, order) * std::sin(m_waves * data.parameter() + phase), 0);
        };
        // The position goes through the matrix as a point and the derivatives as vectors, because
        // a shift of the curve must not alter its derivatives.
        data.setPoint(place * (KxGePoint3d::kOrigin + derivative(0)));
        for (int order = 1; order <= 3; ++order) data.setDeriv(order, place * derivative(order));
    }

private:
    int m_waves;
    KxGeMatrix3d m_place;
};

KxGe::KxGeXConfig firstConfig(const KxGeCurveCurveInt3d& meetings, int index) {
    KxGe::KxGeXConfig configs[2];
    meetings.getIntConfigs(index, configs[0], configs[1]);
    return configs[0];
}

}  // namespace

TEST(GenericCurve, AnswersAsTheCircleThatItIs) {
    Lissajous curve(1);
    const KxGeCurve3d circle(KxGeBinding::borrowing(curve));
    double area = 0;
    EXPECT_TRUE(circle.area(0, kPi, area));
    // From 0 to pi the chord is a diameter, so the area is half the unit disc, pi / 2. The sign is
    // left open.
    EXPECT_NEAR(std::abs(area), kHalfPi, 1e-9);
    // The height 1 drops out, and (3, 4) at distance 5 from the centre is scaled down to (0.6,
    // 0.8).
    EXPECT_EQ(circle.closestPointTo({3, 4, 1}), KxGePoint3d(0.6, 0.8, 0));
    // Going back once along (1, 0, 1) takes (1.6, 0.8, 1) to (0.6, 0.8, 0), which is already on
    // the circle.
    EXPECT_EQ(circle.projClosestPointTo({1.6, 0.8, 1}, {1, 0, 1}), KxGePoint3d(0.6, 0.8, 0));
    // The line's direction is square to (3, 4), so it passes the centre at distance 5, and 5 - 1
    // leaves 4. For the circle of radius 2 about the same point, 5 - 1 - 2 leaves 2.
    EXPECT_NEAR(circle.distanceTo(KxGeLine3d(KxGePoint3d(3, 4, 0), KxGeVector3d(-4, 3, 0))), 4,
                1e-7);
    EXPECT_NEAR(circle.distanceTo(KxGeCircArc3d({3, 4, 0}, KxGeVector3d::kZAxis, 2)), 2, 1e-7);
    // The normals through (3, 4) meet the circle at the parameters 0.927 and 4.069. Starting from
    // 4, the search has to settle on the second, which is the far side of the circle.
    KxGePointOnCurve3d foot(circle, 4);
    EXPECT_TRUE(circle.getNormalPoint({3, 4, 0}, foot));
    EXPECT_EQ(foot.point(), KxGePoint3d(-0.6, -0.8, 0));

    KxGePoint3dArray points;
    KxGeDoubleArray params;
    circle.getSamplePoints(0, kTwoPi, 1e-3, points, params);
    // 129 points are 128 equal pieces. With 64 pieces the chords would stray by 1 - cos(pi / 64),
    // about 0.0012, which is over the tolerance; with 128 they stray by about 0.0003.
    EXPECT_EQ(points.length(), 129);
    // The rotation is made on the borrowed curve, behind the envelope. The second pass therefore
    // fails if the envelope still answers with the block from before the motion.
    for (int pass = 0; pass < 2; ++pass) {
        const KxGeBoundBlock3d block = circle.boundBlock();
        for (const KxGePoint3d& point : densePoints(circle, 50)) EXPECT_TRUE(block.contains(point));
        curve.rotateBy(1, {1, 2, 3}, {4, 5, 6});
    }
}

TEST(GenericCurve, KnowsItsInsideAndItsSense) {
    // With -1 the curve is (cos t, -sin t), the same circle run clockwise.
    for (const int sense : {1, -1}) {
        Lissajous circle(sense);
        RandomGeometry random;
        for (int i = 0; i < 50; ++i) {
            // Turning about the centre leaves the circle and its sense alone but moves its seam,
            // so the random points meet the seam at many angles.
            circle.rotateBy(1, KxGeVector3d::kZAxis, KxGePoint3d::kOrigin);
            EXPECT_EQ(circle.isCounterClock(), sense > 0);
            const KxGePoint3d point(random.number(1.3), random.number(1.3), 0);
            const bool inside = point.asVector().length() < 1;
            // The flag starts with the wrong answer for an enclosed point, so it must be written
            // there. For a point outside, the value expected below equals this start, which means
            // that the flag is left alone.
            bool counterClockwise = sense < 0;
            EXPECT_EQ(circle.contains(point, counterClockwise),
                      inside ? KxGe::kPointEnclosed : KxGe::kPointNotEnclosed);
            EXPECT_EQ(counterClockwise, inside == (sense > 0));
            EXPECT_EQ(circle.contains(circle.evalPoint(i % 6), counterClockwise),
                      KxGe::kPointOnCurve);
        }
    }
}

TEST(Intersection, FigureOfEightCrossesItselfOnce) {
    KxGeCurveIntData record;
    // The curve passes through the origin at t = pi / 2 and again at 3 pi / 2, and that pair
    // counts as one point. Its ends also coincide, at (1, 0), but the closing of a curve is not a
    // crossing; for the plain circle the answer is therefore false.
    Lissajous(2).intersectSelf(record, KxGeVector3d::kZAxis, 0);
    ASSERT_EQ(record.numIntPoints(), 1);
    EXPECT_LT(record.intPnt(0).asVector().length(), 1e-9);
    EXPECT_FALSE(Lissajous(1).intersectSelf(record, KxGeVector3d::kZAxis, 0));
}

TEST(Intersection, CrossedEllipsesMeetInFourPointsInAnyPlane) {
    KxGeEllipArc3d wide = ellipse(2, 1);
    KxGeEllipArc3d tall = ellipse(1, 2);
    for (const int keepsSamples : {1, 1, 0}) {
        // This value is static and outlives the loop, which leaves it at 0. The answers must be
        // the same under either setting, and also when the first setting is repeated on moved
        // curves.
        KxGeUtil::exactOffset = keepsSamples;
        const KxGeCurveCurveInt3d above(wide, tall, wide.normal());
        // Seen from the other side of the plane, left and right change places, so each
        // configuration must differ from the one found above.
        const KxGeCurveCurveInt3d below(wide, tall, -wide.normal());
        ASSERT_EQ(above.numIntPoints(), 4);
        ASSERT_EQ(below.numIntPoints(), 4);
        for (int i = 0; i < 4; ++i) {
            // Coordinates along the ellipse's own axes do not change when both ellipses are moved
            // together, so one check serves in each plane.
            const double x = (above.intPoint(i) - wide.center()).dotProduct(wide.majorAxis());
            const double y = (above.intPoint(i) - wide.center()).dotProduct(wide.minorAxis());
            // From x^2 / 4 + y^2 = 1 and x^2 + y^2 / 4 = 1 follows x^2 = y^2 = 0.8, hence |x y| =
            // 0.8 at all four points.
            EXPECT_NEAR(std::abs(x * y), 0.8, 1e-9);
            // Where x y > 0 the wide ellipse, run counterclockwise, enters the tall one, whose
            // inside is on the left of its own path. That is a crossing from right to left; in the
            // other two quadrants it leaves again.
            EXPECT_EQ(firstConfig(above, i),
                      x * y > 0 ? KxGe::kXConfigCrossRightToLeft : KxGe::kXConfigCrossLeftToRight);
            EXPECT_NE(firstConfig(below, i), firstConfig(above, i));
        }
        wide.rotateBy(1, {1, 2, 3}, {4, 5, 6});
        tall.rotateBy(1, {1, 2, 3}, {4, 5, 6});
    }
}

TEST(Intersection, SubdivisionAgreesWithTheClosedForms) {
    const Lissajous curve(1);
    const KxGeCurve3d generic(KxGeBinding::borrowing(curve));
    // The default arc has to be the unit circle about the origin, as the generic curve is, or the
    // comparison means nothing.
    const KxGeCircArc3d exact;
    RandomGeometry random;
    for (int i = 0; i < 100; ++i) {
        const KxGePoint3d point(random.number(1.5), random.number(1.5), 0);
        const KxGeLine3d line(point, KxGeVector3d(random.number(), random.number(), 0));
        const KxGeCircArc3d circle(point, KxGeVector3d::kZAxis, 1 + random.number(0.5));
        for (const KxGeCurve3d* other : std::initializer_list<const KxGeCurve3d*>{&line, &circle}) {
            const KxGeCurveCurveInt3d found(generic, *other, KxGeVector3d::kZAxis);
            const KxGeCurveCurveInt3d expected(exact, *other, KxGeVector3d::kZAxis);
            ASSERT_EQ(found.numIntPoints(), expected.numIntPoints()) << i;
            for (int k = 0; k < found.numIntPoints(); ++k) {
                // The two results may list their points in different orders. At most two points
                // occur, so one that is not the first expected point has to be the second.
                const int match = found.intPoint(k).distanceTo(expected.intPoint(0)) < 1e-8 ? 0 : 1;
                EXPECT_LT(found.intPoint(k).distanceTo(expected.intPoint(match)), 1e-8);
                EXPECT_EQ(firstConfig(found, k), firstConfig(expected, match));
            }
        }
    }
}

TEST(Intersection, ArcsOfOneCircleOverlapOrTouch) {
    const struct {
        double start;
        double end;
        int points;
        int overlaps;
    } cases[] = {{1, 2, 0, 1}, {2, 1, 0, 2}, {kPi, kTwoPi, 2, 0}, {4, 5, 0, 0}, {2, kTwoPi, 1, 1}};
    const KxGeEllipArc3d upperHalf = ellipse(1, 1, 0, kPi);
    for (const auto& [start, end, points, overlaps] : cases) {
        const KxGeEllipArc3d other = ellipse(1, 1, start, end);
        KxGeCurveCurveInt3d common(upperHalf, other);
        EXPECT_EQ(common.numIntPoints(), points) << start;
        // Exchanging the two curves must not change what they share.
        common.changeCurveOrder();
        EXPECT_EQ(common.overlapCount(), overlaps) << start;
    }
}

TEST(Intersection, FollowsItsCurvesAndOutlivesThem) {
    const KxGeCircArc2d circle;
    auto line = std::make_unique<KxGeLine2d>();
    const KxGeCurveCurveInt2d meetings(circle, *line);
    EXPECT_EQ(meetings.numIntPoints(), 2);
    line->translateBy({0, 1});
    // The intersection is not rebuilt: it has to notice that the line moved. At height 1 the line
    // only touches the circle.
    ASSERT_EQ(meetings.numIntPoints(), 1);
    EXPECT_TRUE(meetings.isTangential(0));
    line.reset();
    // Once one of its curves is gone the intersection answers as empty, and it gives no first
    // curve either, although the circle still exists.
    EXPECT_EQ(meetings.numIntPoints(), 0);
    EXPECT_EQ(meetings.curve1(), nullptr);
}

TEST(Intersection, OneCurveMeetsItselfOverOneRangeOrTwo) {
    const Lissajous eight(2);
    const KxGeCurve3d curve(KxGeBinding::borrowing(eight));
    const KxGeCurveCurveInt3d itself(curve, curve, KxGeVector3d::kZAxis);
    ASSERT_EQ(itself.numIntPoints(), 1);
    EXPECT_LT(itself.intPoint(0).asVector().length(), 1e-9);
    // A curve set against itself reports its self crossings, not an overlap of the whole curve.
    EXPECT_EQ(itself.overlapCount(), 0);
    EXPECT_TRUE(itself.overlapDirection());

    const KxGeCurveCurveInt3d halves(curve, curve, KxGeInterval(0, kPi), KxGeInterval(kPi, kTwoPi),
                                     KxGeVector3d::kZAxis);
    // The halves share their ends and cross in the middle.
    ASSERT_EQ(halves.numIntPoints(), 3);
    for (int i = 0; i < 3; ++i) {
        double params[2];
        halves.getIntParams(i, params[0], params[1]);
        // The pairs of parameters are 0 with 2 pi, pi with pi, and pi / 2 with 3 pi / 2, so each
        // adds up to 2 pi in whatever order the points come.
        EXPECT_NEAR(params[0] + params[1], kTwoPi, 1e-9) << i;
        EXPECT_EQ(curve.evalPoint(params[0]), curve.evalPoint(params[1]));
    }
    EXPECT_EQ(KxGeCurveCurveInt2d().type(), KxGe::kCurveCurveInt2d);
    EXPECT_EQ(KxGeCurveCurveInt2d().numIntPoints(), 1);
}

namespace {

/// The stretches, in angle, that two arcs of the unit circle about +Z share, from the closed form
/// of the intersection of intervals taken a whole turn either way.
std::vector<std::pair<double, double>> commonAngles(double start1, double end1, double start2,
                                                    double end2) {
    std::vector<std::pair<double, double>> stretches;
    // The callers' ranges end below 11.8, which is less than two turns, so these shifts reach
    // every place where the ranges can meet. Equal bounds are kept as a touch.
    for (int turn = -2; turn <= 2; ++turn) {
        const double low = std::max(start1, start2 + turn * kTwoPi);
        const double high = std::min(end1, end2 + turn * kTwoPi);
        if (low <= high) stretches.emplace_back(low, high);
    }
    // Where a full circle comes round to its start, a stretch may also touch.
    const auto onAnEnd = [&](double angle) {
        return std::ranges::any_of(stretches, [&](const auto& stretch) {
            const auto& [low, high] = stretch;
            const auto same = [](double a, double b) {
                return std::abs(std::remainder(a - b, kTwoPi)) < 1e-12;
            };
            // Only stretches with some length count here; otherwise each touch would find itself
            // and be dropped.
            return low < high && (same(angle, low) || same(angle, high));
        });
    };
    // For 0 to 2 pi against 0 to 2, turn 0 gives the stretch 0 to 2 and turn 1 gives the single
    // angle 2 pi. That is the stretch's own start seen again, so it is no separate touch.
    std::erase_if(stretches, [&](const auto& stretch) {
        return stretch.first == stretch.second && onAnEnd(stretch.first);
    });
    return stretches;
}

}  // namespace

// On one circle, what two arcs share is where their ranges of angle meet.
TEST(Intersection, ArcsOfOneCircleShareTheCommonAngles) {
    const double starts[] = {0, 1, 2.5, 4, 5.5};
    const double sweeps[] = {0.5, 2, kPi, 4.5, 6, kTwoPi};
    for (const double start1 : starts) {
        for (const double sweep1 : sweeps) {
            for (const double start2 : starts) {
                for (const double sweep2 : sweeps) {
                    for (const bool reversed : {false, true}) {
                        SCOPED_TRACE(testing::Message() << start1 << ' ' << sweep1 << ' ' << start2
                                                        << ' ' << sweep2 << ' ' << reversed);
                        const KxGeEllipArc3d first = ellipse(1, 1, start1, start1 + sweep1);
                        KxGeEllipArc3d second = ellipse(1, 1, start2, start2 + sweep2);
                        // Reversing changes the parameters but not the points, so the expected
                        // angles still come from the unreversed numbers.
                        if (reversed) second.reverseParam();
                        const auto stretches =
                            commonAngles(start1, start1 + sweep1, start2, start2 + sweep2);
                        int pieces = 0;
                        int touches = 0;
                        for (const auto& [low, high] : stretches) (low < high ? pieces : touches)++;
                        const KxGeCurveCurveInt3d common(first, second);
                        ASSERT_EQ(common.overlapCount(), pieces);
                        ASSERT_EQ(common.numIntPoints(), touches);
                        for (int k = 0; k < pieces; ++k) {
                            KxGeInterval ranges[2];
                            common.getOverlapRanges(k, ranges[0], ranges[1]);
                            // The overlaps may come in any order. The first arc is never reversed
                            // and its parameters are the angles themselves, so its ranges compare
                            // directly; of the second range only the length is compared.
                            const bool found = std::ranges::any_of(stretches, [&](auto stretch) {
                                return std::abs(stretch.first - ranges[0].lowerBound()) < 1e-9 &&
                                       std::abs(stretch.second - ranges[0].upperBound()) < 1e-9;
                            });
                            EXPECT_TRUE(found) << k;
                            EXPECT_NEAR(ranges[1].length(), ranges[0].length(), 1e-9) << k;
                            // Equal lengths do not show that the stretch lies in the right place,
                            // so its middle is also tried on the second arc.
                            const KxGePoint3d middle = first.evalPoint(
                                (ranges[0].lowerBound() + ranges[0].upperBound()) / 2);
                            EXPECT_TRUE(second.isOn(middle)) << k;
                        }
                    }
                }
            }
        }
    }
}
