/*
 * Checks where KxGeHatch says curves meet its parallel lines, and with which configuration.
 * crossingsOf walks a hatch from just below its first line and gathers the crossings by line
 * number; expectCrossings holds that map against one worked out by hand. For closed loops with
 * random vertices, Loop supplies both the curves for the hatch and a fine polygon, and the spans
 * between crossings are compared with evenOddHolds on that polygon. The hatch is given addresses
 * of curves, so each test keeps its curves alive while it uses the hatch.
 */
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "geometry/curves/composite_curve.h"
#include "geometry/curves/hatch_lines.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"

// The crossings here are worked out by hand, or counted again by the even-odd rule.

namespace {

using KxGe::KxGeXConfig;

struct Crossing {
    double position;
    int config;
};

using Crossings = std::map<int, std::vector<Crossing>>;

// Seen along the line, left is the side of the lower line numbers. A curve running down through a
// line along +X therefore crosses from left to right, and an end marker tells on which side of the
// line the curve lies next to that end.
constexpr int kRight = KxGe::kXConfigCrossLeftToRight;
constexpr int kLeft = KxGe::kXConfigCrossRightToLeft;
constexpr int kEndOnLeft = KxGe::kXConfigEndOnLeft;
constexpr int kEndOnRight = KxGe::kXConfigEndOnRight;
constexpr int kStretchBegins = KxGe::kXConfigCommonStretchBegins;
constexpr int kStretchEnds = KxGe::kXConfigCommonStretchEnds;

/// The crossings of each line, by position; at one position by configuration, since the order of
/// exact ties is not part of the contract.
Crossings crossingsOf(KxGeHatch& hatch) {
    Crossings lines;
    int line = 0;
    int last = 0;
    if (!hatch.getIndexRange(line, last)) return lines;
    const KxGePoint2d origin = hatch.point();
    const KxGeVector2d along = hatch.direction();
    KxGePoint2dArray points;
    KxGeIntArray configs;
    KxGeIntArray curves;
    // getNextLine moves on from the number passed in, so the walk has to start one below the first
    // line.
    for (--line; line < last;) {
        hatch.getNextLine(line, points, configs, curves);
        // The step from line to line is at right angles to the direction and drops out of the dot
        // product. What remains is the distance along the line, because the callers use directions
        // of unit length. A line gets a key only with its first crossing, so a missing key means
        // that nothing was found there.
        for (int i = 0; i < points.length(); ++i)
            lines[line].push_back({(points[i] - origin).dotProduct(along), configs[i]});
    }
    // Positions are rounded to a millionth for the order: 3 and 3 - 1e-12 both become 3000000, so
    // the configuration decides and not rounding noise. Expected lists must name crossings at one
    // place by ascending configuration.
    for (auto& [number, crossings] : lines) {
        std::ranges::sort(crossings, {}, [](const Crossing& each) {
            return std::pair(std::round(each.position * 1e6), each.config);
        });
    }
    return lines;
}

// Equal map sizes together with a lookup of each expected line rule out extra lines. A failed
// ASSERT returns from this helper only; the calling test runs on.
void expectCrossings(const Crossings& found, const Crossings& expected, const char* what) {
    ASSERT_EQ(found.size(), expected.size()) << what;
    for (const auto& [line, crossings] : expected) {
        ASSERT_TRUE(found.contains(line)) << what << " line " << line;
        const std::vector<Crossing>& actual = found.at(line);
        ASSERT_EQ(actual.size(), crossings.size()) << what << " line " << line;
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            EXPECT_NEAR(actual[i].position, crossings[i].position, 1e-9) << what << " " << line;
            EXPECT_EQ(actual[i].config, crossings[i].config) << what << " line " << line;
        }
    }
}

// Each address becomes a KxGeCurve2d* before it is stored as a void pointer, so casting it back to
// KxGeCurve2d* is valid for derived classes too. The list owns nothing.
KxGeVoidPointerArray curveList(std::initializer_list<KxGeCurve2d*> curves) {
    KxGeVoidPointerArray list;
    for (KxGeCurve2d* curve : curves) list.append(curve);
    return list;
}

// Lines run along +X with space 1, so line k is y = -k and its left side is above it.
const KxGePoint2d kOrigin(0, 0);
const KxGeVector2d kAlongX(1, 0);

TEST(HatchCrossings, SidesOnLinesGiveStretchesBetweenEndMarkers) {
    KxGeLineSeg2d down(KxGePoint2d(0, 0), KxGePoint2d(0, -3));
    KxGeLineSeg2d bottom(KxGePoint2d(0, -3), KxGePoint2d(3, -3));
    KxGeLineSeg2d up(KxGePoint2d(3, -3), KxGePoint2d(3, 0));
    KxGeLineSeg2d top(KxGePoint2d(3, 0), KxGePoint2d(0, 0));
    KxGeHatch hatch(kOrigin, kAlongX, 1, curveList({&down, &bottom, &up, &top}));
    const Crossings expected = {
        {0, {{0, kEndOnRight}, {0, kStretchEnds}, {3, kEndOnRight}, {3, kStretchBegins}}},
        {1, {{0, kRight}, {3, kLeft}}},
        {2, {{0, kRight}, {3, kLeft}}},
        {3, {{0, kEndOnLeft}, {0, kStretchBegins}, {3, kEndOnLeft}, {3, kStretchEnds}}},
    };
    expectCrossings(crossingsOf(hatch), expected, "square");

    // The same outline as one polyline, or as a chain, meets the lines alike.
    KxGePolyline2d outline(KxGePoint2dArray{{0, 0}, {0, -3}, {3, -3}, {3, 0}, {0, 0}});
    KxGeCompositeCurve2d chain(curveList({&down, &bottom, &up, &top}));
    for (KxGeCurve2d* curve : std::initializer_list<KxGeCurve2d*>{&outline, &chain}) {
        KxGeHatch whole(kOrigin, kAlongX, 1, curveList({curve}));
        expectCrossings(crossingsOf(whole), expected, curve == &chain ? "chain" : "polyline");
    }

    int first = 0;
    int last = 0;
    ASSERT_TRUE(hatch.getIndexRange(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3);
    // Turning the hatch is expected to empty it: no range is left and getCurves gives an empty
    // list.
    hatch.setDirection({0, 1});
    EXPECT_FALSE(hatch.getIndexRange(first, last));
    KxGeVoidPointerArray curves;
    hatch.getCurves(curves);
    EXPECT_TRUE(curves.isEmpty());
}

TEST(HatchCrossings, OpenArcEndingOnALineMarksThatEnd) {
    // Radius 2 from angle 0 to 300 degrees: it starts on line 0, passes over the top (line -2)
    // and under the bottom (line 2), and ends at (1, -sqrt3), between lines 1 and 2.
    const double root3 = std::sqrt(3.0);
    KxGeCircArc2d arc(kOrigin, 2, 0, 5 * kPi / 3);
    KxGeLineSeg2d chord(KxGePoint2d(1, -root3), KxGePoint2d(2, 0));
    const Crossings arcOnly = {
        {-1, {{-root3, kRight}, {root3, kLeft}}},
        {0, {{-2, kRight}, {2, kEndOnLeft}}},
        {1, {{-root3, kRight}}},
    };
    KxGeHatch alone(kOrigin, kAlongX, 1, curveList({&arc}));
    expectCrossings(crossingsOf(alone), arcOnly, "arc");

    // Closed by the chord, whose end on line 0 completes the joint.
    KxGeHatch closed(kOrigin, kAlongX, 1, curveList({&arc, &chord}));
    // The chord climbs sqrt3 for each unit of x, so at y = -1 it is at 2 - 1/sqrt3, about 1.423.
    // It reaches (2, 0) from below and the arc leaves it upwards, which gives one end marker on
    // each side.
    const Crossings loop = {
        {-1, {{-root3, kRight}, {root3, kLeft}}},
        {0, {{-2, kRight}, {2, kEndOnLeft}, {2, kEndOnRight}}},
        {1, {{-root3, kRight}, {2 - 1 / root3, kLeft}}},
    };
    expectCrossings(crossingsOf(closed), loop, "loop");

    // The same arc run backwards crosses the other way and lies on the same side of its end.
    KxGeCircArc2d backwards(arc);
    backwards.reverseParam();
    const Crossings reversed = {
        {-1, {{-root3, kLeft}, {root3, kRight}}},
        {0, {{-2, kLeft}, {2, kEndOnLeft}}},
        {1, {{-root3, kLeft}}},
    };
    KxGeHatch back(kOrigin, kAlongX, 1, curveList({&backwards}));
    expectCrossings(crossingsOf(back), reversed, "reversed arc");
}

TEST(HatchCrossings, ArchesKeepTheirEndsAndClosedTouchesVanish) {
    // The upper half of the unit circle, as an arc and as a spline: both ends lie on line 0.
    KxGeCircArc2d arch(kOrigin, 1, 0, kPi);
    KxGeNurbCurve2d splineArch(arch);
    for (KxGeCurve2d* curve : std::initializer_list<KxGeCurve2d*>{&arch, &splineArch}) {
        KxGeHatch hatch(kOrigin, kAlongX, 1, curveList({curve}));
        expectCrossings(crossingsOf(hatch), {{0, {{-1, kEndOnLeft}, {1, kEndOnLeft}}}}, "arch");
    }

    // A closed spline that starts and ends where it touches line -1 from below.
    KxGeCircArc2d fromTop(kOrigin, 1, kHalfPi, kHalfPi + kTwoPi);
    KxGeNurbCurve2d closed(fromTop);
    KxGeHatch hatch(kOrigin, kAlongX, 1, curveList({&closed}));
    const Crossings found = crossingsOf(hatch);
    EXPECT_FALSE(found.contains(-1));
    ASSERT_TRUE(found.contains(0));
    expectCrossings({{0, found.at(0)}}, {{0, {{-1, kRight}, {1, kLeft}}}}, "closed spline");
}

TEST(HatchCrossings, WalkHandsOutEveryCrossingOnItsLine) {
    KxGeCircArc2d circle(KxGePoint2d(0.25, 0), 1);
    // The direction has length 2, yet the lines must stay 0.5 apart. The circle spans x from -0.75
    // to 1.25, so it meets lines -1 to 2, at x = -0.5, 0, 0.5 and 1, twice each: eight crossings.
    KxGeHatch hatch(KxGePoint2d(0, 0), KxGeVector2d(0, 2), 0.5, curveList({&circle}));
    int line = 0;
    int last = 0;
    ASSERT_TRUE(hatch.getIndexRange(line, last));
    EXPECT_EQ(line, -1);
    EXPECT_EQ(last, 2);
    int count = 0;
    for (--line; line <= last; ++count) {
        KxGePoint2d point;
        KxGeXConfig config{};
        KxGeCurve2d* curve = nullptr;
        hatch.getNextPoint(line, point, config, curve);
        // The ninth call finds no more crossings and sets the line to last + 1. Leaving by break
        // skips ++count, so that call is not counted.
        if (line > last) break;
        // Lines along +Y follow each other towards +X.
        EXPECT_NEAR(point.x, line * 0.5, 1e-12);
        EXPECT_NEAR(circle.distanceTo(point), 0, 1e-12);
        EXPECT_EQ(curve, &circle);
    }
    EXPECT_EQ(count, 8);
    EXPECT_EQ(line, last + 1);
}

TEST(HatchCrossings, LinesBeyondIntegerNumbersGiveNothing) {
    const double huge = std::ldexp(1.0, 31);
    KxGeLineSeg2d tall(KxGePoint2d(0, 0), KxGePoint2d(0, -huge));
    KxGeLineSeg2d far(KxGePoint2d(0, 1e300), KxGePoint2d(1, -1e300));
    KxGeCircArc2d wide(kOrigin, huge);
    // The curve itself, not just its control points, leaves the range: its y swings to about 1.15
    // times 2^31 either way.
    KxGeNurbCurve2d spline(3, KxGeDoubleArray{0, 0, 0, 0, 1, 1, 1, 1},
                           KxGePoint2dArray{{0, 0}, {1, -4 * huge}, {2, 4 * huge}, {3, 0}});
    KxGeNurbCurve2d lost(2, KxGeDoubleArray{0, 0, 0, 1, 1, 1},
                         KxGePoint2dArray{{0, 0}, {NAN, 1}, {2, INFINITY}});
    for (KxGeCurve2d* curve :
         std::initializer_list<KxGeCurve2d*>{&tall, &far, &wide, &spline, &lost}) {
        KxGeHatch hatch(kOrigin, kAlongX, 1, curveList({curve}));
        int first = 0;
        int last = 0;
        EXPECT_FALSE(hatch.getIndexRange(first, last));
    }
}

TEST(HatchCrossings, APolylineTouchingALineAtAVertexCrossesNothing) {
    // Roofs whose ridge lies on line 1, in frames turned so that the ridge's value is rounded.
    constexpr double kSpace = 0.7;
    for (double turn = 0.1; turn < kPi; turn += 0.3) {
        const KxGeVector2d along(std::cos(turn), std::sin(turn));
        const KxGeVector2d across(along.y, -along.x);
        // Places a point by its distance along the lines and its line number, which may be a
        // fraction; across points to the right, the way the numbers grow.
        const auto at = [&](double position, double line) {
            return KxGePoint2d(0, 0) + along * position + across * (line * kSpace);
        };
        for (const double side : {0.4, 1.6}) {
            KxGePolyline2d roof(KxGePoint2dArray{at(-1.3, side), at(0.3, 1), at(1.1, side)});
            KxGeHatch hatch(kOrigin, along, kSpace, curveList({&roof}));
            int first = 0;
            int last = 0;
            EXPECT_FALSE(hatch.getIndexRange(first, last)) << turn << " " << side;
        }
    }
}

TEST(HatchCrossings, ASplineTouchingALineCrossesNothingThere) {
    // A parabola whose apex lies on line -1, or a little above or below it.
    for (const double lift : {0.0, 1e-9, -1e-9, 3e-7, -3e-7}) {
        // The apex is at half the height of the middle control point, so at 1 + lift. With a lift
        // of 3e-7 the curve really passes line -1 at two places about 0.001 apart, and this must
        // still count as a touch.
        KxGeNurbCurve2d parabola(2, KxGeDoubleArray{0, 0, 0, 1, 1, 1},
                                 KxGePoint2dArray{{0, 0}, {1, 2 + 2 * lift}, {2, 0}});
        KxGeHatch hatch(kOrigin, kAlongX, 1, curveList({&parabola}));
        expectCrossings(crossingsOf(hatch), {{0, {{0, kEndOnLeft}, {2, kEndOnLeft}}}}, "parabola");
    }
}

/// Where the edges of a closed loop go: each runs to the next vertex, straight or bulged.
struct Loop {
    std::vector<KxGePoint2d> vertices;
    // bulges[i] belongs to the edge from vertices[i] to the next vertex, so both lists need the
    // same length; 0 means a straight edge.
    std::vector<double> bulges;

    // Each call builds new curves, which the caller owns and must keep while a hatch refers to
    // them. The last edge returns to the first vertex.
    std::vector<std::unique_ptr<KxGeCurve2d>> edges() const {
        std::vector<std::unique_ptr<KxGeCurve2d>> curves;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const KxGePoint2d& start = vertices[i];
            const KxGePoint2d& end = vertices[(i + 1) % vertices.size()];
            if (bulges[i] == 0) {
                curves.push_back(std::make_unique<KxGeLineSeg2d>(start, end));
            } else {
                curves.push_back(std::make_unique<KxGeCircArc2d>(start, end, bulges[i], false));
            }
        }
        return curves;
    }

    /// A fine polygon through the loop.
    std::vector<KxGePoint2d> outline() const {
        constexpr int kPiecesPerEdge = 1000;
        std::vector<KxGePoint2d> points;
        for (const auto& edge : edges()) {
            KxGeInterval range;
            edge->getInterval(range);
            // The end of each edge is left out, since the next edge begins with that point.
            for (int i = 0; i < kPiecesPerEdge; ++i)
                points.push_back(
                    edge->evalPoint(range.lowerBound() + range.length() * i / kPiecesPerEdge));
        }
        return points;
    }
};

/// The even-odd rule, by a ray along +X.
bool evenOddHolds(const std::vector<KxGePoint2d>& outline, const KxGePoint2d& point) {
    bool inside = false;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const KxGePoint2d& a = outline[i];
        const KxGePoint2d& b = outline[(i + 1) % outline.size()];
        // A vertex exactly at the height of the ray counts as below it. With the ray at 0, an edge
        // from -1 to 0 is skipped and the next one from 0 to 1 is counted, so passing through a
        // vertex flips once. Level edges are skipped, which keeps b.y - a.y from being zero in the
        // division.
        if ((a.y > point.y) != (b.y > point.y)) {
            const double x = a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y);
            if (x > point.x) inside = !inside;
        }
    }
    return inside;
}

/// A loop whose even vertices lie on hatch lines, no two neighbours on one line.
Loop randomLoop(std::mt19937& engine, const KxGeVector2d& along, double space) {
    constexpr int kVertices = 6;
    std::uniform_real_distribution<double> spread(-3, 3);
    std::uniform_int_distribution<int> line(-4, 4);
    std::uniform_real_distribution<double> unit(0, 1);
    const KxGeVector2d across(along.y, -along.x);
    Loop loop;
    for (int i = 0; i < kVertices; ++i) {
        // Even vertices land on one of the lines -4 to 4, odd ones anywhere within 3 of the origin
        // line.
        const double offset = i % 2 == 0 ? line(engine) * space : spread(engine);
        loop.vertices.push_back(KxGePoint2d(0, 0) + along * spread(engine) + across * offset);
        loop.bulges.push_back(unit(engine) < 0.5 ? 0 : spread(engine) / 3);
    }
    return loop;
}

TEST(HatchCrossings, InsideSpansFollowTheEvenOddRule) {
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> angle(0, kPi);
    for (int trial = 0; trial < 90; ++trial) {
        const double turn = angle(engine);
        const KxGeVector2d along(std::cos(turn), std::sin(turn));
        const double space = 0.7;
        Loop loop = randomLoop(engine, along, space);
        // Every third loop is straight and given as one polyline.
        const bool asPolyline = trial % 3 == 2;
        // This must come before edges() and outline() are called, or the polygon would keep arcs
        // that the polyline lacks.
        if (asPolyline) std::ranges::fill(loop.bulges, 0.0);
        const auto edges = loop.edges();
        KxGePoint2dArray corners;
        for (const KxGePoint2d& vertex : loop.vertices) corners.append(vertex);
        corners.append(loop.vertices.front());
        KxGePolyline2d polyline(corners);
        KxGeVoidPointerArray curves;
        for (const auto& edge : edges) curves.append(edge.get());
        if (asPolyline) curves = curveList({&polyline});
        KxGeHatch hatch(kOrigin, along, space, curves);
        const std::vector<KxGePoint2d> outline = loop.outline();

        for (const auto& [line, crossings] : crossingsOf(hatch)) {
            // Crossings at one place form a group; end markers come in pairs, one per edge.
            bool inside = false;
            for (std::size_t i = 0; i < crossings.size();) {
                std::size_t next = i;
                int toggles = 0;
                int ends = 0;
                for (; next < crossings.size() &&
                       crossings[next].position - crossings[i].position < 1e-7;
                     ++next) {
                    const int config = crossings[next].config;
                    // Stretch markers are not expected, because no edge runs along a line.
                    ASSERT_TRUE(config == kRight || config == kLeft || config == kEndOnLeft ||
                                config == kEndOnRight)
                        << trial << " line " << line << " config " << config;
                    // Counting left ends but not right ones settles a vertex on the line. Two left
                    // ends toggle twice and two right ends not at all, so a touch changes nothing;
                    // one of each toggles once, as a crossing does.
                    toggles += config == kEndOnRight ? 0 : 1;
                    ends += config == kEndOnLeft || config == kEndOnRight ? 1 : 0;
                }
                ASSERT_EQ(ends % 2, 0) << trial << " line " << line;
                inside = inside != (toggles % 2 == 1);
                // Past its last crossing the line has left the loop, so the count must have come
                // out even.
                if (next == crossings.size()) {
                    EXPECT_FALSE(inside) << trial << " line " << line;
                    break;
                }
                const double from = crossings[next - 1].position;
                const double to = crossings[next].position;
                // The polygon only approximates bulged edges, so in a very narrow gap the middle
                // could fall on its other side.
                if (to - from > 1e-3) {
                    const KxGePoint2d middle = KxGePoint2d(0, 0) + along * ((from + to) / 2) +
                                               KxGeVector2d(along.y, -along.x) * (line * space);
                    EXPECT_EQ(inside, evenOddHolds(outline, middle)) << trial << " line " << line;
                }
                i = next;
            }
        }
    }
}

}  // namespace
