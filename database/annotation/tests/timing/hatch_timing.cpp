// Times making the lines of a pattern hatch of 100 nested square loops, some 27 million of them,
// against a plain scan that cuts each line of the pattern with every edge of the squares and pairs
// what it finds: the least real work of the same job. It reports how far the memory of the process
// grew while the hatch made its lines. It prints the figures and fails on no time; an optimised
// build gives the figures that count.

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "database/annotation/hatch/hatch_impl.h"
#include "database/annotation/tests/annotation_fixture.h"
#include "database/annotation/tests/nested_squares_hatch.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"

namespace {

using HatchTiming = AnnotationTest;

constexpr int kLoops = 100;
constexpr double kTimeTarget = 2;
constexpr double kMemoryTargetMegabytes = 64;
constexpr double kKilobytesPerMegabyte = 1024;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / kKilobytesPerMegabyte;
}

/// Each line of the pattern across the squares, the places where it meets their edges, sorted
/// along it and taken in pairs: the pieces that lie inside.
int64_t scannedPieces(int loops, double spacing) {
    const double turn = std::numbers::pi / 4;
    const double along[2] = {std::cos(turn), std::sin(turn)};
    const double across[2] = {along[1], -along[0]};
    const double reach = test::kOuterHalfSize * std::numbers::sqrt2;
    const auto lines = int64_t(std::ceil(reach / spacing));
    int64_t pieces = 0;
    std::vector<double> places;
    for (int64_t line = -lines; line <= lines; ++line) {
        const double offset = double(line) * spacing;
        places.clear();
        for (int loop = 0; loop < loops; ++loop) {
            const double half = test::kOuterHalfSize - loop;
            const double corners[5][2] = {
                {-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}};
            for (int edge = 0; edge < 4; ++edge) {
                const double* from = corners[edge];
                const double* to = corners[edge + 1];
                const double fromOffset = from[0] * across[0] + from[1] * across[1];
                const double toOffset = to[0] * across[0] + to[1] * across[1];
                // Each edge owns its start and not its end, so that a corner counts once.
                const bool meets = (fromOffset <= offset) != (toOffset <= offset);
                if (!meets) continue;
                const double share = (offset - fromOffset) / (toOffset - fromOffset);
                const double x = from[0] + share * (to[0] - from[0]);
                const double y = from[1] + share * (to[1] - from[1]);
                places.push_back(x * along[0] + y * along[1]);
            }
        }
        std::sort(places.begin(), places.end());
        pieces += int64_t(places.size() / 2);
    }
    return pieces;
}

TEST_F(HatchTiming, MakingTheLinesOfManyIslandsAgainstAPlainScan) {
    const KxDbObjectId id = append(test::nestedSquaresHatch(kLoops));
    const KxDbOpened<KxDbHatch> hatch(id, KxDb::kForWrite);
    const double before = peakMegabytes();
    Ozra::ErrorStatus status = Ozra::eOk;
    const double made = timing::secondsOf([&] { status = hatch->evaluateHatch(); });
    ASSERT_EQ(status, Ozra::eOk);
    const double grown = peakMegabytes() - before;
    volatile int64_t scanned = 0;
    const double scan =
        timing::secondsOf([&] { scanned = scannedPieces(kLoops, test::kNestedHatchSpacing); });

    std::printf("%d loops: %d hatch lines, %lld pieces scanned\n", kLoops, hatch->numHatchLines(),
                static_cast<long long>(scanned));
    timing::benchLine("making the lines of a HATCH of 100 nested squares (plain scan)", made, scan,
                      kTimeTarget, "s");
    timing::benchLine("memory grown making the lines of a HATCH of 100 nested squares", grown, 0,
                      kMemoryTargetMegabytes, "MB");
}

}  // namespace
