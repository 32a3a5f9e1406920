// Times reading a text DXF file of a million LINE entities into a drawing against a bare read of
// that file, reading the binary DXF of the same drawing against a bare read of the binary file, and
// writing both. It prints the figures and fails on no time; an optimised build gives the figures
// that count.

#include <cstdio>

#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/timing/million_lines.h"
#include "platform/system/tests/timing/bench_line.h"

namespace {

using DxfTiming = FileTest;

constexpr int kRepeats = 3;
constexpr int kBlocks = 2'000;
constexpr double kReadTextTarget = 3;
constexpr double kReadBinaryTarget = 1.5;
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

TEST_F(DxfTiming, ReadingAndWritingAgainstABareRead) {
    for (const bool isMixed : {false, true}) {
        const std::string path =
            writeFile("million.dxf", timing::millionEntities(isMixed, kBlocks));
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
        const std::string binary = pathOf("binary.dxf");
        const double writeText = fastestSeconds([&] { db->dxfOut(text.c_str(), 16); });
        const double writeBinary = fastestSeconds([&] { db->dxfOut(binary.c_str(), -1); });
        const double readOwn = fastestSeconds(
            [&] { ASSERT_EQ(db->dxfIn(text.c_str()), Ozra::eOk) << messages; }, freshDrawing);
        const double bareOwn = fastestSeconds([&] { sink = sink + timing::barePass(text); });
        const double readBinary = fastestSeconds(
            [&] { ASSERT_EQ(db->dxfIn(binary.c_str()), Ozra::eOk) << messages; }, freshDrawing);
        EXPECT_EQ(modelSpace().size(), entities);
        const double bareBinary =
            fastestSeconds([&] { sink = sink + timing::binaryBarePass(binary); });
        std::printf(
            "%s, %zu entities: bare read %.3f s, read %.3f s (%.1f times); "
            "write text %.3f s, binary %.3f s\n",
            isMixed ? "mixed" : "LINE", entities, bare, read, read / bare, writeText, writeBinary);
        std::printf("  its own release-14 text: bare read %.3f s, read %.3f s (%.1f times)\n",
                    bareOwn, readOwn, readOwn / bareOwn);
        std::printf("  its own binary: bare read %.3f s, read %.3f s (%.1f times)\n", bareBinary,
                    readBinary, readBinary / bareBinary);
        if (isMixed) continue;
        timing::benchLine("read text DXF, 1M LINEs (bare read)", read, bare, kReadTextTarget, "s");
        timing::benchLine("read binary DXF, 1M LINEs (bare read of binary)", readBinary, bareBinary,
                          kReadBinaryTarget, "s");
        timing::benchLine("write text DXF, 1M LINEs (read text DXF)", writeText, read, kWriteTarget,
                          "s");
    }
}

}  // namespace
