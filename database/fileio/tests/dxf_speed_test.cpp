// Times reading and writing a text DXF file of a million lines against a bare pass over it. It
// prints the figures and fails on no time: run it by name in an optimised build, as
//   database_fileio_tests --gtest_also_run_disabled_tests --gtest_filter='*DxfSpeed*'

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "database/fileio/tests/file_fixture.h"

namespace {

/// The processor time of this thread, which other work on a busy machine disturbs less.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
using DxfSpeed = FileTest;

constexpr int kRepeats = 5;

// This is a floor, not an exact length. The lines-only file takes 16 lines for an entity and grows
// by 1000 entities at a time, so it stops after 63 batches with 63,000 entities and a little over
// 1,008,000 lines.
constexpr int kLines = 1'000'000;
constexpr int kBlocks = 2'000;
constexpr int kLayers = 50;

/// A file of lines only, or of a mixture of entities on many layers with many blocks.
std::string millionLines(bool isMixed) {
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$OZRAVER\n1\nKX1009\n0\nENDSEC\n";
    char entity[512];
    // `snprintf` returns the full length it needed even when the buffer is too small, and that
    // length is what gets appended. A format added here must therefore stay below 512 characters
    // once filled in.
    const auto append = [&](const char* format, auto... values) {
        text.append(entity, std::snprintf(entity, sizeof entity, format, values...));
    };
    if (isMixed) {
        text += "0\nSECTION\n2\nBLOCKS\n";
        // The blocks come before the entities because the INSERT records below refer to them by
        // name, B0 to B1999.
        for (int block = 0; block < kBlocks; ++block) {
            append(
                "0\nBLOCK\n8\n0\n2\nB%d\n70\n0\n10\n0.0\n20\n0.0\n"
                "0\nCIRCLE\n8\n0\n10\n0.0\n20\n0.0\n40\n%d.5\n0\nENDBLK\n8\n0\n",
                block, block);
        }
        text += "0\nENDSEC\n";
    }
    text += "0\nSECTION\n2\nENTITIES\n";
    // Counting scans the whole text, so it is done once per thousand entities. Both loops advance
    // `index`, so the second batch starts at 1001 rather than 1000.
    for (int index = 0; std::ranges::count(text, '\n') < kLines; ++index) {
        for (int step = 0; step < 1000; ++step, ++index) {
            // Multiples of 0.125 print exactly in six decimals, while most of the quotients by 3
            // and 7 fill all six places, which gives the number parser both short and long
            // fractions.
            const double x = index * 0.125;
            const int layer = index % kLayers;
            // The layer count is a multiple of 5, so in the mixed file a layer holds one kind of
            // entity: L7 gets indices 7, 57, 107 and so on, which are all TEXT.
            switch (isMixed ? index % 5 : 0) {
                case 0:
                    append(
                        "0\nLINE\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n"
                        "31\n0.0\n",
                        layer, x, x / 3, x + 1, x / 7);
                    break;
                case 1:
                    append("0\nCIRCLE\n8\nL%d\n62\n3\n10\n%.6f\n20\n%.6f\n40\n2.5\n", layer, x,
                           x / 3);
                    break;
                case 2:
                    append(
                        "0\nTEXT\n8\nL%d\n10\n%.6f\n20\n%.6f\n40\n2.5\n1\nText %d\n"
                        "50\n30.0\n",
                        layer, x, x / 3, index);
                    break;
                case 3:
                    append(
                        "0\nPOLYLINE\n8\nL%d\n66\n1\n70\n1\n0\nVERTEX\n8\nL%d\n10\n%.6f\n"
                        "20\n0.0\n0\nVERTEX\n8\nL%d\n10\n0.0\n20\n%.6f\n0\nSEQEND\n8\nL%d\n",
                        layer, layer, x, layer, x, layer);
                    break;
                default:
                    // The index leaves a remainder of 4 by 5 here and 2000 is a multiple of 5, so
                    // the blocks used are B4, B9 and so on up to B1999.
                    append("0\nINSERT\n8\nL%d\n2\nB%d\n10\n%.6f\n20\n%.6f\n50\n45.0\n", layer,
                           index % kBlocks, x, x / 3);
            }
        }
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

/// Reads the file, cuts it into lines and converts every number: what no reader can do without.
double barePass(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    double sum = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    int code = 0;
    // Lines come in pairs, a group code and then its value, and the flag flips with each line.
    // `code` keeps its number for the value line that follows.
    for (bool isCode = true; at < end; isCode = !isCode) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        // A last line without a line end runs to the end of the bytes. Stepping past it then puts
        // `at` beyond `end`, which stops the loop.
        if (!lineEnd) lineEnd = end;
        // `from_chars` does not skip leading blanks, and the codes in a written file are padded
        // with them. A carriage return at the end needs no care, since parsing stops there.
        const char* first = at;
        while (first < lineEnd && *first == ' ') ++first;
        if (isCode) {
            std::from_chars(first, lineEnd, code);
        } else if (code >= 10 && code < 60) {
            double value = 0;
            std::from_chars(first, lineEnd, value);
            sum += value;
        } else if (code >= 60 && code < 100) {
            int value = 0;
            std::from_chars(first, lineEnd, value);
            sum += value;
        }
        at = lineEnd + 1;
    }
    return sum;
}

/// The best of a few rounds. What `prepare` does is not timed.
template <class Work, class Prepare>
double fastestSeconds(Work work, Prepare prepare) {
    double best = 1e9;
    for (int round = 0; round < kRepeats; ++round) {
        prepare();
        const double start = threadSeconds();
        work();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

template <class Work>
double fastestSeconds(Work work) {
    return fastestSeconds(work, [] {});
}

TEST_F(DxfSpeed, DISABLED_ReadingAndWritingAgainstABarePass) {
    for (const bool isMixed : {false, true}) {
        const std::string path = writeFile("million.dxf", millionLines(isMixed));
        volatile double sink = 0;
        const double bare = fastestSeconds([&] { sink = sink + barePass(path); });
        // A drawing that has been read into refuses a second read, so each round needs a new one.
        // Destroying the old drawing also happens here, outside the timed part.
        const auto freshDrawing = [&] {
            db.reset();
            db = std::make_unique<KxDbDatabase>(false);
        };
        // A failed assertion leaves only the lambda, so the test is marked as failed while the
        // remaining rounds still run.
        const double read = fastestSeconds(
            [&] { ASSERT_EQ(db->dxfIn(path.c_str()), Ozra::eOk) << messages; }, freshDrawing);
        const size_t entities = modelSpace().size();
        const std::string text = pathOf("text.dxf");
        // Both writes save the drawing left by the last timed read. They must stay ahead of
        // `readOwn`, which replaces that drawing and reads the text file written here.
        const double writeText = fastestSeconds([&] { db->dxfOut(text.c_str(), 16); });
        const double writeBinary =
            fastestSeconds([&] { db->dxfOut(pathOf("binary.dxf").c_str(), -1); });
        const double readOwn = fastestSeconds(
            [&] { ASSERT_EQ(db->dxfIn(text.c_str()), Ozra::eOk) << messages; }, freshDrawing);
        // The saved text differs in length from the generated file, so its reading time is
        // compared with a bare pass of its own.
        const double bareOwn = fastestSeconds([&] { sink = sink + barePass(text); });
        std::printf(
            "%s, %zu entities: bare pass %.3f s, read %.3f s (%.1f times); "
            "write text %.3f s, binary %.3f s\n",
            isMixed ? "mixed" : "lines", entities, bare, read, read / bare, writeText, writeBinary);
        std::printf("  its own release-14 text: bare pass %.3f s, read %.3f s (%.1f times)\n",
                    bareOwn, readOwn, readOwn / bareOwn);
    }
}

}  // namespace
