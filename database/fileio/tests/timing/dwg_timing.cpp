// Times reading a drawing of a million LINE entities, or of a million of mixed kinds, as a drawing
// file, and writing it, against reading the text DXF. It prints the figures and fails on no time;
// an optimised build gives the figures that count.

#include <algorithm>
#include <cstdio>
#include <limits>

#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/timing/million_lines.h"
#include "platform/system/tests/timing/bench_line.h"

namespace {

constexpr int kRounds = 3;
constexpr int kBlocks = 500;
constexpr double kReadTarget = 0.5;
constexpr double kWriteTarget = 1;

using DwgTiming = FileTest;

TEST_F(DwgTiming, ReadingAndWritingAgainstTextDxf) {
    for (const bool isMixed : {false, true}) {
        const std::string dxf = writeFile("million.dxf", timing::millionEntities(isMixed, kBlocks));
        const std::string dwg = pathOf("million.dwg");
        // The three are taken in turn, so that a change in the load of the machine meets all.
        constexpr double kNoTimeYet = std::numeric_limits<double>::infinity();
        double readDxf = kNoTimeYet;
        double write = kNoTimeYet;
        double readDwg = kNoTimeYet;
        size_t entities = 0;
        for (int round = 0; round < kRounds; ++round) {
            db = std::make_unique<KxDbDatabase>(false);
            readDxf = std::min(readDxf, timing::secondsOf([&] {
                                   ASSERT_EQ(db->dxfIn(dxf.c_str()), Ozra::eOk) << messages;
                               }));
            entities = modelSpace().size();
            write = std::min(
                write, timing::secondsOf([&] { ASSERT_EQ(db->saveAs(dwg.c_str()), Ozra::eOk); }));
            db = std::make_unique<KxDbDatabase>(false);
            readDwg = std::min(readDwg, timing::secondsOf([&] {
                                   ASSERT_EQ(db->readDwgFile(dwg.c_str(), KxDbDatabase::kShareAll),
                                             Ozra::eOk);
                               }));
        }
        EXPECT_EQ(modelSpace().size(), entities);
        std::printf(
            "%s, %zu entities: read text DXF %.3f s; read DWG %.3f s (%.2f of it); "
            "write DWG %.3f s (%.2f of it)\n",
            isMixed ? "mixed" : "LINE", entities, readDxf, readDwg, readDwg / readDxf, write,
            write / readDxf);
        if (isMixed) continue;
        timing::benchLine("read DWG, 1M LINEs (read text DXF)", readDwg, readDxf, kReadTarget, "s");
        timing::benchLine("write DWG, 1M LINEs (read text DXF)", write, readDxf, kWriteTarget, "s");
    }
}

}  // namespace
