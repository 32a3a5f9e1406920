/*
 * Checks dwg13BulgeArc against a plain trigonometric calculation of the same arc, bit for bit.
 * Each segment goes both through the engine into an entity record and through the local
 * calculation, and the two arcs are compared as raw bits. Segments run in sequence, alike ones
 * next to slightly different ones, so an answer carried over from an earlier segment would show
 * up.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "viewengine/bridge/views/figures.h"
#include "viewengine/include/renderers.h"
#include "viewengine/model/vector_operators.h"

namespace {

using tarvos::kNegligible;
using tarvos::kPi;

/// The arc of a bulged segment worked out from its ends and bulge in full, each time.
DwgArc arcInFull(Vec3 start, Vec3 end, double bulge) {
    // The bulge is the tangent of a quarter of the arc's sweep, so this is half the sweep: 0.5
    // gives about 0.927 radians.
    const double halfAngle = 2 * std::atan(std::abs(bulge));
    const Vec3 chord = end - start;
    const double halfChord = std::hypot(chord.x, chord.y) / 2;
    // Past a bulge of 1 the half angle exceeds a right angle, the tangent turns negative, and the
    // centre moves to the chord's other side.
    const double toChord = halfChord / std::tan(halfAngle);
    double direction = std::atan2(chord.y, chord.x) + kPi / 2 + (bulge > 0 ? kPi : 0);
    // A level chord gets an exact quarter-turn direction. From (0,0) to (4,0) with bulge 0.5 it is
    // 3π/2, giving centre (2,1.5) and radius 2.5.
    if (std::abs(chord.y) < kNegligible && std::abs(chord.x) >= kNegligible) {
        const bool pointsDown = (chord.x > 0) == (bulge > 0);
        direction = pointsDown ? 3 * kPi / 2 : kPi / 2;
    }
    DwgArc arc{};
    arc.radius = halfChord / std::sin(halfAngle);
    arc.centre = {(start.x + end.x) / 2 - toChord * std::cos(direction),
                  (start.y + end.y) / 2 - toChord * std::sin(direction), start.z};
    arc.startAngle = direction - halfAngle;
    arc.endAngle = direction + halfAngle;
    return arc;
}

// Comparing bits tells 0.0 from -0.0 and lets identical NaNs match, neither of which == on doubles
// would do.
std::vector<std::uint64_t> bitsOf(const DwgArc& arc) {
    const double values[] = {arc.centre.x, arc.centre.y,   arc.centre.z,
                             arc.radius,   arc.startAngle, arc.endAngle};
    std::vector<std::uint64_t> bits;
    for (const double value : values) bits.push_back(std::bit_cast<std::uint64_t>(value));
    return bits;
}

struct Segment {
    Vec3 start;
    Vec3 end;
    double bulge;
};

DwgArc arcOf(const Segment& segment) {
    DwgEntRecord record;
    dwgEntDefault(&record, DWG_ENT_ARC);
    dwg13BulgeArc(segment.start, segment.end, segment.bulge, &record);
    return record.arc;
}

// Segments one after another of one shape in many places, and shapes that differ from the one
// before only in a bit: a zero's sign, the bulge's sign, the chord's other axis.
TEST(BulgeArc, EverySegmentGetsTheArcOfItsOwnEndsAndBulgeToTheBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // An end x of -0.0 matters because atan2(0, -0.0) is π, while atan2(0, 0) is 0.
    const std::vector<Segment> segments = {
        {{0, 0, 0}, {4, 0, 0}, 0.5},
        {{10, 20, 3}, {14, 20, 3}, 0.5},
        {{-7.25, 1e6, 0}, {-3.25, 1e6, 0}, 0.5},
        {{10, 20, 3}, {14, 20, 3}, -0.5},
        {{0, 0, 0}, {0, 4, 0}, 0.5},
        {{0, 0, 0}, {4, 0, 0}, 0.5000000000000001},
        {{0, 0, 0}, {0, 0, 0}, 1},
        {{0, 0, 0}, {-0.0, 0, 0}, 1},
        {{0, 0, 0}, {0, -0.0, 0}, 1},
        {{0, 0, 0}, {0, 0, 0}, 1},
        {{1, 1, 0}, {1, 1 + 1e-12, 0}, 1},
        {{1, 1, 0}, {1 + 1e-12, 1, 0}, -1},
        {{0, 0, 0}, {3, 4, 0}, 1e-9},
        {{0, 0, 0}, {3, 4, 0}, 1e9},
        {{0, 0, 0}, {3, 4, 0}, -0.0},
        {{0, 0, 0}, {3, 4, 0}, nan},
        {{0, 0, 0}, {3, 4, 0}, nan},
        {{0, 0, 0}, {infinity, 4, 0}, 0.3},
        {{0, 0, 0}, {nan, 4, 0}, 0.3},
        {{5, 5, 0}, {nan, 9, 0}, 0.3},
    };
    for (const Segment& segment : segments) {
        EXPECT_EQ(bitsOf(arcOf(segment)),
                  bitsOf(arcInFull(segment.start, segment.end, segment.bulge)))
            << segment.start.x << ' ' << segment.start.y << " to " << segment.end.x << ' '
            << segment.end.y << " bulge " << segment.bulge;
    }
}

TEST(BulgeArc, RandomRunsOfSegmentsGetTheArcsOfTheirOwnEndsAndBulges) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> place(-1000, 1000);
    const double bulges[] = {0.25, -0.25, 0.4142135623730951, 1, -3, 1e-7};
    Vec3 chord{3, 4, 0};
    double bulge = 0.25;
    for (int round = 0; round < 20000; ++round) {
        // Chord and bulge change independently, each in about a quarter of the rounds, so runs of
        // one shape form at new places.
        if (random() % 4 == 0) chord = {double(int(random() % 9)) - 4, place(random) / 100, 0};
        if (random() % 4 == 0) bulge = bulges[random() % std::size(bulges)];
        const Vec3 start{place(random), place(random), place(random)};
        // Adding the chord to a start rounds, so the chord recovered from the ends can differ in
        // its last bits within a run.
        const Segment segment{start, start + chord, bulge};
        ASSERT_EQ(bitsOf(arcOf(segment)), bitsOf(arcInFull(segment.start, segment.end, bulge)))
            << "round " << round;
    }
}

}  // namespace
