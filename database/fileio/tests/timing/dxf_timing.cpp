// Times reading and writing a text DXF file of a million lines against a bare pass over it. It
// prints the figures and fails on no time; an optimised build gives the figures that count.

#include <cstdio>

#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/timing/million_lines.h"
#include "platform/system/tests/timing/bench_line.h"

namespace {

using DxfTiming = FileTest;

constexpr int kRepeats = 5;
constexpr int kBlocks = 2'000;
constexpr double kReadTarget = 8;
constexpr double kWriteTarget = 1;

/// The best of a few rounds. What `prepare` does is not timed.
template <class Work, class Prepare>
double fastestSeconds(Work work, Prepare prepare) {
    return timing::bestSecondsOf(kRepeats, work, timing::threadSeconds, prepare);
}

template <class Work>
double fastestSeconds(Work work) {
    return timing::bestSecondsOf(kRepeats, work, timing::threadSeconds);
}

TEST_F(DxfTiming, ReadingAndWritingAgainstABarePass) {
    for (const bool isMixed : {false, true}) {
        const std::string path = writeFile("million.dxf", timing::millionLines(isMixed, kBlocks));
        volatile double sink = 0;
        const double bare = fastestSeconds([&] { sink = sink + timing::barePass(path); });
        const auto freshDrawing = [&] {
            db.reset();
            db = std::make_unique<KxDbDatabase>(false);
        };
        const double read = fastestSeconds(
            [&] { ASSERT_EQ(db->dxfIn(path.c_str()), Ozra::eOk) << messages; }, freshDrawing);
        const size_t entities = modelSpace().size();
        const std::string text = pathOf("text.dxf");
        const double writeText = fastestSeconds([&] { db->dxfOut(text.c_str(), 16); });
        const double writeBinary =
            fastestSeconds([&] { db->dxfOut(pathOf("binary.dxf").c_str(), -1); });
        const double readOwn = fastestSeconds(
            [&] { ASSERT_EQ(db->dxfIn(text.c_str()), Ozra::eOk) << messages; }, freshDrawing);
        const double bareOwn = fastestSeconds([&] { sink = sink + timing::barePass(text); });
        std::printf(
            "%s, %zu entities: bare pass %.3f s, read %.3f s (%.1f times); "
            "write text %.3f s, binary %.3f s\n",
            isMixed ? "mixed" : "lines", entities, bare, read, read / bare, writeText, writeBinary);
        std::printf("  its own release-14 text: bare pass %.3f s, read %.3f s (%.1f times)\n",
                    bareOwn, readOwn, readOwn / bareOwn);
        if (isMixed) continue;
        timing::benchLine("read text DXF, 1M lines (bare pass)", read, bare, kReadTarget, "s");
        timing::benchLine("write text DXF (read text DXF)", writeText, read, kWriteTarget, "s");
    }
}

}  // namespace
