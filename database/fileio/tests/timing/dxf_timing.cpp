// Times reading and writing a text DXF file of a million lines against a bare pass over it. It
// prints the figures and fails on no time; an optimised build gives the figures that count.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/timing/million_lines.h"

namespace {

using DxfTiming = FileTest;

constexpr int kRepeats = 5;
constexpr int kBlocks = 2'000;

/// Reads the file, cuts it into lines and converts every number: what no reader can do without.
double barePass(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    double sum = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    int code = 0;
    for (bool isCode = true; at < end; isCode = !isCode) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (!lineEnd) lineEnd = end;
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
        best = std::min(best, timing::secondsOf(work));
    }
    return best;
}

template <class Work>
double fastestSeconds(Work work) {
    return fastestSeconds(work, [] {});
}

TEST_F(DxfTiming, ReadingAndWritingAgainstABarePass) {
    for (const bool isMixed : {false, true}) {
        const std::string path = writeFile("million.dxf", timing::millionLines(isMixed, kBlocks));
        volatile double sink = 0;
        const double bare = fastestSeconds([&] { sink = sink + barePass(path); });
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
