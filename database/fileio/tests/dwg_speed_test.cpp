// Times reading a drawing of a million DXF lines as a drawing file, every object brought in,
// and writing it, against reading the text DXF. It prints the figures and fails on no time: run it
// by name in an optimised build, as
//   database_fileio_tests --gtest_also_run_disabled_tests --gtest_filter='*DwgSpeed*'

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "database/fileio/tests/file_fixture.h"

namespace {

constexpr int kRounds = 5;
constexpr int kLines = 1'000'000;
constexpr int kLayers = 50;
constexpr int kBlocks = 500;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The time that the work takes.
template <class Work>
double secondsOf(Work work) {
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

/// Lines only, or lines, circles, texts, polylines and block references on many layers.
std::string millionLines(bool isMixed) {
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$OZRAVER\n1\nKX1009\n0\nENDSEC\n";
    char entity[512];
    const auto append = [&](const char* format, auto... values) {
        text.append(entity, std::snprintf(entity, sizeof entity, format, values...));
    };
    if (isMixed) {
        text += "0\nSECTION\n2\nBLOCKS\n";
        for (int block = 0; block < kBlocks; ++block) {
            append(
                "0\nBLOCK\n8\n0\n2\nB%d\n70\n0\n10\n0.0\n20\n0.0\n"
                "0\nCIRCLE\n8\n0\n10\n0.0\n20\n0.0\n40\n%d.5\n0\nENDBLK\n8\n0\n",
                block, block);
        }
        text += "0\nENDSEC\n";
    }
    text += "0\nSECTION\n2\nENTITIES\n";
    int lines = static_cast<int>(std::ranges::count(text, '\n'));
    for (int index = 0; lines < kLines; ++index) {
        const size_t before = text.size();
        const double x = index * 0.125;
        const int layer = index % kLayers;
        switch (isMixed ? index % 5 : 0) {
            case 0:
                append(
                    "0\nLINE\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n",
                    layer, x, x / 3, x + 1, x / 7);
                break;
            case 1:
                append("0\nCIRCLE\n8\nL%d\n62\n3\n10\n%.6f\n20\n%.6f\n40\n2.5\n", layer, x, x / 3);
                break;
            case 2:
                append("0\nTEXT\n8\nL%d\n10\n%.6f\n20\n%.6f\n40\n2.5\n1\nText %d\n50\n30.0\n",
                       layer, x, x / 3, index);
                break;
            case 3:
                append(
                    "0\nPOLYLINE\n8\nL%d\n66\n1\n70\n1\n0\nVERTEX\n8\nL%d\n10\n%.6f\n20\n0.0\n"
                    "0\nVERTEX\n8\nL%d\n10\n0.0\n20\n%.6f\n0\nSEQEND\n8\nL%d\n",
                    layer, layer, x, layer, x, layer);
                break;
            default:
                append("0\nINSERT\n8\nL%d\n2\nB%d\n10\n%.6f\n20\n%.6f\n50\n45.0\n", layer,
                       index % kBlocks, x, x / 3);
        }
        lines += static_cast<int>(std::count(text.begin() + before, text.end(), '\n'));
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

using DwgSpeed = FileTest;

TEST_F(DwgSpeed, DISABLED_ReadingAndWritingAgainstTextDxf) {
    for (const bool isMixed : {false, true}) {
        const std::string dxf = writeFile("million.dxf", millionLines(isMixed));
        const std::string dwg = pathOf("million.dwg");
        // The three are taken in turn, so that a change in the load of the machine meets all.
        double readDxf = 1e9;
        double write = 1e9;
        double readDwg = 1e9;
        size_t entities = 0;
        for (int round = 0; round < kRounds; ++round) {
            db = std::make_unique<KxDbDatabase>(false);
            readDxf = std::min(readDxf, secondsOf([&] {
                                   ASSERT_EQ(db->dxfIn(dxf.c_str()), Ozra::eOk) << messages;
                               }));
            entities = modelSpace().size();
            write =
                std::min(write, secondsOf([&] { ASSERT_EQ(db->saveAs(dwg.c_str()), Ozra::eOk); }));
            db = std::make_unique<KxDbDatabase>(false);
            readDwg = std::min(readDwg, secondsOf([&] {
                                   ASSERT_EQ(db->readDwgFile(dwg.c_str(), KxDbDatabase::kShareAll),
                                             Ozra::eOk);
                               }));
        }
        EXPECT_EQ(modelSpace().size(), entities);
        std::printf(
            "%s, %zu entities: read text DXF %.3f s; read DWG %.3f s (%.2f of it); "
            "write DWG %.3f s (%.2f of it)\n",
            isMixed ? "mixed" : "lines", entities, readDxf, readDwg, readDwg / readDxf, write,
            write / readDxf);
    }
}

}  // namespace
