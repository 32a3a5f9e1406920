/*
 * Feeds curves with NaN, infinite, huge and degenerate numbers and checks that their queries come
 * back with bounded output, mostly without judging the answers. A table of named factories
 * supplies damaged splines; a parameterised test builds each one and hands it to a helper that
 * puts its questions to it, making edits on copies so that the damage stays as given. Further
 * tests take polylines, grids and fit data, absurd counts, and parameters far round a closed
 * curve, where some finite results are compared as well.
 */
#include <gtest/gtest.h>

#include "geometry/curves/intersection_record.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/splines/discrete_spline_impl.h"
#include "geometry/splines/nurb_curve_impl.h"

// Splines whose numbers come straight from a drawing: every query must return.

namespace {

using Nurb = KxGeImpNurbCurve3d;
using Values = KxGeDoubleArray;

constexpr double kInf = INFINITY;
/// More samples than this means a query ran away with its input.
constexpr int kMostSamples = 2'000'000;

// Six points at degree 3 need 6 + 3 + 1 = 10 knots. Callers of knotsWith rely on the indices: 5 is
// the inner knot 2.5, 9 is the last of the four closing copies.
const Values kKnots{0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4};
const KxGePoint3dArray kWave{{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 3, 0}, {6, 0, 2}, {7, 1, 0}};

template <class T>
KxGeArray<T> repeated(const T& value, int count) {
    KxGeArray<T> values;
    for (int i = 0; i < count; ++i) values.append(value);
    return values;
}

KxGePoint3dArray waveWith(int index, const KxGePoint3d& point) {
    KxGePoint3dArray points = kWave;
    points[index] = point;
    return points;
}

// The order is not restored: knotsWith(5, 1e300) leaves 1e300 standing before the four closing 4s.
Values knotsWith(int index, double knot) {
    Values knots = kKnots;
    knots[index] = knot;
    return knots;
}

void expectBoundedSamples(const Nurb& curve, double from, double to) {
    KxGePoint3dArray points;
    Values params;
    curve.getSamplePoints(from, to, 0.01, points, params);
    EXPECT_LE(points.length(), kMostSamples);
    EXPECT_EQ(points.length(), params.length());
}

/// Every spline query and edit, asked once on copies. Only that they return matters here.
void askEverything(const Nurb& curve) {
    const double params[] = {NAN, kInf, -kInf, 1e300, -1e300, 0, 0.5, 2.5};
    // With damaged knots these ends may themselves be NaN, infinite or out of order, so the ranges
    // built from them are part of the damage.
    const double ends[] = {curve.startParam(), curve.endParam()};
    for (const double param : params) {
        KxGeVector3dArray derivatives;
        curve.evalPoint(param);
        curve.evalPoint(param, 2, derivatives);
        expectBoundedSamples(curve, ends[0], param);

        // Each parameter gets new copies, so an edit meets the definition as it was made and not
        // the result of the edit before.
        Nurb edited = curve;
        edited.insertKnot(param, 2);
        edited.addKnot(param, 1);
        Nurb trimmed = curve;
        trimmed.hardTrimByParams(ends[0], param);
        // The caller owns the halves. They start as null, so deleting them does no harm if the
        // split gives none.
        KxGeImpCurve3d* halves[2] = {};
        curve.getSplitCurves(param, halves[0], halves[1]);
        for (const KxGeImpCurve3d* half : halves) delete half;
    }
    expectBoundedSamples(curve, ends[0], ends[1]);
    // NAN is a float, and a braced list in a range-for needs one element type, hence the cast.
    for (const double param : {ends[1], double(NAN), kInf, 1e300}) {
        curve.length(ends[0], param, 1e-9);
        // The flag gives the direction: true measures forward from the start, false backward from
        // the end.
        curve.paramAtLength(ends[0], param, true, 1e-9);
        curve.paramAtLength(ends[1], param, false, 1e-9);
    }
    const KxGePoint3d points[] = {{1, 1, 1}, {NAN, 0, 0}, {1e300, 0, 0}};
    for (const KxGePoint3d& point : points) {
        curve.distanceTo(point);
        curve.isOn(point);
    }
    curve.boundBlock(3, true);
    curve.boundBlock(3, false);
    curve.isClosed();
    KxGe::EntityId kind{};
    curve.isDegenerate(kind);
    Values corners;
    curve.getParamsOfC1Discontinuity(corners);
    curve.getParamsOfG1Discontinuity(corners);
    KxGeCurveIntData record;
    curve.intersectWith(KxGeImpLinearEnt3d(KxGePoint3d(0, -1, 0), KxGePoint3d(4, 3, 0), true, true),
                        KxGeVector3d::kZAxis, record);

    int degree = 0;
    bool isRational = false;
    bool isPeriodic = false;
    KxGeKnotVector knots;
    KxGePoint3dArray controls;
    Values weights;
    curve.getDefinitionData(degree, isRational, isPeriodic, knots, controls, weights);
    Nurb(curve).reverseParam();
    Nurb(curve).elevateDegree(2);
    // These two share one copy on purpose: the opening has to work on whatever the closing left
    // behind.
    Nurb(curve).makePeriodic().makeNonPeriodic();
    Nurb(curve).joinWith(curve);
    Nurb(curve).makeRational(2);
}

/// A spline definition as a damaged file may give it, named as its test is.
struct DamagedDefinition {
    const char* name;
    // A function rather than a ready curve, so that the constructor runs inside the test and not
    // while the table is initialised.
    Nurb (*make)();
};

// The test library finds this by argument-dependent lookup; without it a failing parameter would
// be printed as raw bytes.
void PrintTo(const DamagedDefinition& definition, std::ostream* out) {
    *out << definition.name;
}

// Counts fit in each row that gives knots, so the values do the damage and not a mismatch of
// lengths. Ordinary rows hold points + degree + 1 knots, as in 6 + 5 + 1 = 12 for degree 5;
// periodic rows hold one knot for each point.
const DamagedDefinition kDamagedDefinitions[] = {
    {"KnotNaN", [] { return Nurb(3, knotsWith(5, NAN), kWave, false); }},
    {"KnotInfinite", [] { return Nurb(3, knotsWith(9, kInf), kWave, false); }},
    {"KnotHuge", [] { return Nurb(3, knotsWith(5, 1e300), kWave, false); }},
    {"KnotsOfNoLength", [] { return Nurb(3, repeated(0.0, 10), kWave, false); }},
    {"KnotsFalling",
     [] {
         return Nurb(3, Values{4, 4, 4, 4, 2.5, 1, 0, 0, 0, 0}, kWave, false);
     }},
    {"PointNaN",
     [] {
         return Nurb(3, kKnots, waveWith(2, {NAN, 0, 0}), false);
     }},
    {"PointInfinite",
     [] {
         return Nurb(3, kKnots, waveWith(0, {kInf, 0, 0}), false);
     }},
    {"PointHuge",
     [] {
         return Nurb(3, kKnots, waveWith(3, {1e300, -1e300, 0}), false);
     }},
    {"AllPointsEqual", [] { return Nurb(3, kKnots, repeated(KxGePoint3d(1, 2, 3), 6), false); }},
    {"WeightZero",
     [] {
         return Nurb(3, kKnots, kWave, Values{1, 0, 1, 1, 0, 1}, false);
     }},
    {"WeightNegative",
     [] {
         // A negative weight takes the divisor through zero inside the curve: it is 1 at the
         // start, and at 0.4 the second point's share is about 0.63, which gives 1 - 3 * 0.63,
         // about -0.9.
         return Nurb(3, kKnots, kWave, Values{1, -2, 1, 1, 1, 1}, false);
     }},
    {"WeightNaN",
     [] {
         return Nurb(3, kKnots, kWave, Values{1, NAN, 1, 1, 1, 1}, false);
     }},
    {"WeightInfinite",
     [] {
         return Nurb(3, kKnots, kWave, Values{kInf, 1, 1, 1, 1, 1}, false);
     }},
    {"PeriodicOfNoPeriod", [] { return Nurb(3, repeated(1.0, 6), kWave, true); }},
    {"PeriodicHuge",
     [] {
         return Nurb(3, Values{0, 1, 2, 3, 4, 1e300}, kWave, true);
     }},
    {"DegreeTooHigh", [] { return Nurb(5, repeated(0.5, 12), kWave, false); }},
    {"FitNaN",
     [] {
         return Nurb(3, waveWith(1, {NAN, 1, 1}), KxGeTol(), false);
     }},
    {"FitHuge",
     [] {
         return Nurb(waveWith(4, {1e300, 0, 0}), KxGeTol());
     }},
    {"FitInfinite",
     [] {
         return Nurb(waveWith(4, {kInf, 0, 0}), KxGeTol());
     }},
};

// One test for each definition, so that each has the time of a test of its own.
class DamagedSpline : public testing::TestWithParam<DamagedDefinition> {};

TEST_P(DamagedSpline, EndsEveryQuery) {
    askEverything(GetParam().make());
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(SplineLimits, DamagedSpline, testing::ValuesIn(kDamagedDefinitions),
                         [](const testing::TestParamInfo<DamagedDefinition>& info) {
                             return std::string(info.param.name);
                         });

// Polylines, fit data and grids of damaged numbers answer too, with bounded output.
TEST(SplineLimits, DamagedVerticesAndGridsEndEveryQuery) {
    const double nan = NAN;
    // The last two sets hold finite numbers but have no length: four equal points, and a single
    // vertex.
    const KxGePoint3dArray vertexSets[] = {
        waveWith(2, {nan, 0, 0}),
        waveWith(5, {kInf, 0, 0}),
        waveWith(1, {1e300, 1e300, 0}),
        repeated(KxGePoint3d(1, 2, 3), 4),
        {{1, 1, 1}},
    };
    for (const KxGePoint3dArray& vertices : vertexSets) {
        const KxGeImpPolyline3d line(vertices);
        for (const double param : {nan, kInf, -1e300, 0.5}) {
            line.evalPoint(param);
            KxGeImpCurve3d* halves[2] = {};
            line.getSplitCurves(param, halves[0], halves[1]);
            for (const KxGeImpCurve3d* half : halves) delete half;
        }
        line.paramOf({1, 1, 1});
        line.distanceTo(KxGePoint3d(1, 1, 1));
        line.length(line.startParam(), line.endParam(), 1e-9);
        // Compressing changes the polyline, so it is done on a temporary while line stays const.
        KxGeImpPolyline3d(vertices).compressFitData(KxGeTol());

        KxGeTol loose;
        loose.setEqualPoint(1e-3);
        const Nurb fitted(vertices, loose);
        fitted.evalPoint(0.5);
        expectBoundedSamples(fitted, fitted.startParam(), fitted.endParam());
    }
    Nurb damaged(3, kKnots, waveWith(2, {nan, 0, 0}), false);
    Nurb huge(3, knotsWith(5, 1e300), kWave, false);
    for (Nurb* curve : {&damaged, &huge}) {
        // Zero, negative and NaN are no usable deviations, and 1e-300 taken literally would ask
        // for more steps than memory holds.
        for (const double deviation : {0.0, -1.0, nan, 1e-300, kInf}) {
            const KxGeImpDiscreteSpline3d grid(*curve, deviation);
            EXPECT_LE(grid.numGridPoints(), kMostSamples) << deviation;
        }
        const KxGeImpFitData3d samples(*curve, 1e-9);
        EXPECT_LE(samples.numFitPoints(), kMostSamples);
    }
    // Where the numbers are lost from the start, no error can be measured: one step, both ends.
    EXPECT_EQ(KxGeImpFitData3d(damaged, 1e-9).numFitPoints(), 2);
}

// Counts from a file must not take all memory: raising the degree by them, inserting knots that
// often, or a degree whose tables would not fit.
TEST(SplineLimits, AbsurdCountsAreRefused) {
    const Nurb model(3, kKnots, kWave, false);
    for (const int count : {-5, 0, 1 << 30, INT32_MAX}) {
        Nurb curve = model;
        curve.elevateDegree(count);
        curve.insertKnot(1.5, count);
        curve.addKnot(1.7, count);
        // Even with both knots filled to the order, four copies each, six points would become 14.
        // The limit leaves room for that but not for the counts asked.
        EXPECT_LE(curve.numControlPoints(), 20) << count;
    }
    // Clamps both ends with degree + 1 copies, so degree 3 gives 0, 0, 0, 0, 1, 1, 1, 1 for four
    // points. As the points are equal, the curve is that point at any parameter.
    const auto bezier = [](int degree) {
        KxGeKnotVector knots(repeated(0.0, degree + 1));
        knots.insertAt(knots.length(), 1, degree + 1);
        return Nurb(degree, knots, repeated(KxGePoint3d(1, 2, 3), degree + 1), false);
    };
    EXPECT_EQ(bezier(Nurb::kHighestDegree).evalPoint(0.5), KxGePoint3d(1, 2, 3));
    EXPECT_TRUE(bezier(Nurb::kHighestDegree + 1).isEmpty());
    // Fitting lowers an excessive degree instead of giving an empty curve: six points carry degree
    // 5 at most.
    EXPECT_EQ(Nurb(INT32_MAX, kWave, KxGeTol(), false).degree(), kWave.length() - 1);
}

// A parameter a long way round a closed curve wraps by division, to the same point.
TEST(SplineLimits, PeriodicParametersWrapWithoutStepping) {
    const Nurb loop(3, Values{0, 1, 1.5, 2.5, 3, 4},
                    {{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}, {-1, 2, 0}, {0, 0, 0}}, true);
    // The period is 4, so these lie 1e9 and 1e12 turns away. Neighbouring doubles are about 5e-7
    // apart near 4e9 and 5e-4 near 4e12, and the bounds widen accordingly.
    EXPECT_LT(loop.evalPoint(1.25 + 4e9).distanceTo(loop.evalPoint(1.25)), 1e-5);
    EXPECT_LT(loop.evalPoint(1.25 - 4e12).distanceTo(loop.evalPoint(1.25)), 1e-2);
    // At 1e300 subtracting a period changes nothing, so a loop that stepped back by periods would
    // never end.
    for (const double param : {1e300, -1e300, kInf, -kInf}) loop.evalPoint(param);
}

}  // namespace
