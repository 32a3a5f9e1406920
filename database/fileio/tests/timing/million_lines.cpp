#include "database/fileio/tests/timing/million_lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string_view>
#include <utility>

// GCC folds functions of the same code into one; clang leaves that to the linker, which does not
// here.
#if defined(__GNUC__) && !defined(__clang__)
#define BRISCA_NOT_FOLDED [[gnu::no_icf]]
#else
#define BRISCA_NOT_FOLDED
#endif

namespace timing {
namespace {

constexpr int kMillion = 1'000'000;
constexpr int kLayers = 50;
constexpr int kKinds = 5;
constexpr int kEntitySize = 512;
constexpr double kLongestLine = 16;
constexpr unsigned kSeed = 1;
constexpr const char* kHeader = "0\nSECTION\n2\nHEADER\n9\n$OZRAVER\n1\nKX1009\n0\nENDSEC\n";

/// How a binary DXF file starts: this mark, then a few bytes up to the first group.
constexpr std::string_view kBinaryMark = "Tessary Binary DXF";
constexpr size_t kBinarySentinelSize = 22;
/// A one-byte group code of this value is followed by the code in two bytes.
constexpr int kLongCodeEscape = 255;
/// Group codes of a class of ten share their kind of value.
constexpr int kCodesPerClass = 10;
/// In a binary file, the codes of these hold a chunk of bytes that starts with its length.
constexpr int kChunkClass = 31;
constexpr int kXDataChunkCode = 1004;
constexpr int kXDataLongCode = 1071;

enum class GroupKind { kText, kShort, kLong, kReal };

/// The kind of the value of a group of this code.
GroupKind kindOf(int code) {
    switch (code / kCodesPerClass) {
        case 1 ... 5:
        case 14:
        case 21 ... 23:
        case 101 ... 104:
            return GroupKind::kReal;
        case 6:
        case 7:
        case 17:
        case 27:
        case 28:
        case 106:
            return GroupKind::kShort;
        case 9:
            return GroupKind::kLong;
        case 107:
            return code == kXDataLongCode ? GroupKind::kLong : GroupKind::kShort;
        default:
            return GroupKind::kText;
    }
}

/// The bytes of the file, read in one call.
std::string wholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string bytes(file ? static_cast<size_t>(file.tellg()) : 0, '\0');
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

/// The number at `at` in the bytes of the file, and `at` behind it; 0 at the end of the file.
template <class Number>
Number numberAt(const char*& at, const char* end) {
    Number value = 0;
    if (end - at < static_cast<std::ptrdiff_t>(sizeof value)) {
        at = end;
        return value;
    }
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

/// Behind the text or the chunk of a group at `at`.
const char* pastText(int code, const char* at, const char* end) {
    if (code / kCodesPerClass == kChunkClass || code == kXDataChunkCode) {
        const int length = at < end ? static_cast<unsigned char>(*at) : 0;
        return std::min(end, at + 1 + length);
    }
    const char* terminator = static_cast<const char*>(std::memchr(at, 0, end - at));
    return terminator ? terminator + 1 : end;
}

}  // namespace

std::string millionEntities(bool isMixed, int blocks) {
    return drawingOfEntities(kMillion, isMixed, blocks);
}

std::string drawingOfEntities(int entityCount, bool isMixed, int blocks) {
    std::string text = kHeader;
    char entity[kEntitySize];
    const auto append = [&](const char* format, auto... values) {
        text.append(entity, std::snprintf(entity, sizeof entity, format, values...));
    };
    if (isMixed) {
        text += "0\nSECTION\n2\nBLOCKS\n";
        for (int block = 0; block < blocks; ++block) {
            append(
                "0\nBLOCK\n8\n0\n2\nB%d\n70\n0\n10\n0.0\n20\n0.0\n"
                "0\nCIRCLE\n8\n0\n10\n0.0\n20\n0.0\n40\n%d.5\n0\nENDBLK\n8\n0\n",
                block, block);
        }
        text += "0\nENDSEC\n";
    }
    text += "0\nSECTION\n2\nENTITIES\n";
    for (int index = 0; index < entityCount; ++index) {
        const double x = index * 0.125;
        const int layer = index % kLayers;
        switch (isMixed ? index % kKinds : 0) {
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
                       index % blocks, x, x / 3);
        }
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

namespace {

/// The loop of the bare read over the bytes of a text DXF file. Where the link puts a loop's code
/// changes its time on this kind of processor by up to a sixth, by where it lies against the
/// library code that it calls, whose place the loader keeps: so the same loop is built at a few
/// places one after the other, and each pass runs the next of them. The compiler must not fold
/// the copies into one.
template <int kPlace>
[[gnu::noinline]] BRISCA_NOT_FOLDED double bareLoopAt(const char* at, const char* end) {
    double sum = 0;
    int code = 0;
    for (bool isCode = true; at < end; isCode = !isCode) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (!lineEnd) lineEnd = end;
        const char* first = at;
        while (first < lineEnd && *first == ' ') ++first;
        if (isCode) {
            std::from_chars(first, lineEnd, code);
        } else if (kindOf(code) == GroupKind::kReal) {
            double value = 0;
            std::from_chars(first, lineEnd, value);
            sum += value;
        } else if (kindOf(code) != GroupKind::kText) {
            int32_t value = 0;
            std::from_chars(first, lineEnd, value);
            sum += value;
        }
        at = lineEnd + 1;
    }
    return sum;
}

using BareLoop = double (*)(const char*, const char*);

template <int... kPlaces>
constexpr std::array<BareLoop, sizeof...(kPlaces)> bareLoopsAt(
    std::integer_sequence<int, kPlaces...>) {
    return {bareLoopAt<kPlaces>...};
}

constexpr auto kBareLoops = bareLoopsAt(std::make_integer_sequence<int, kBarePassPlaces>());

}  // namespace

double barePass(const std::string& path) {
    // Timings run on one thread.
    static int nextPlace = 0;
    const BareLoop loop = kBareLoops[nextPlace];
    nextPlace = (nextPlace + 1) % kBarePassPlaces;
    const std::string bytes = wholeFile(path);
    return loop(bytes.data(), bytes.data() + bytes.size());
}

double binaryBarePass(const std::string& path) {
    const std::string bytes = wholeFile(path);
    if (!bytes.starts_with(kBinaryMark) || bytes.size() < kBinarySentinelSize) return 0;
    const char* at = bytes.data() + kBinarySentinelSize;
    const char* const end = bytes.data() + bytes.size();
    const bool hasTwoByteCodes = end - at >= 2 && at[0] == 0 && at[1] == 0;
    double sum = 0;
    while (at < end) {
        int code = 0;
        if (hasTwoByteCodes) {
            code = numberAt<int16_t>(at, end);
        } else {
            code = static_cast<unsigned char>(*at++);
            if (code == kLongCodeEscape) code = numberAt<int16_t>(at, end);
        }
        switch (kindOf(code)) {
            case GroupKind::kText:
                at = pastText(code, at, end);
                break;
            case GroupKind::kShort:
                sum += numberAt<int16_t>(at, end);
                break;
            case GroupKind::kLong:
                sum += numberAt<int32_t>(at, end);
                break;
            case GroupKind::kReal:
                sum += numberAt<double>(at, end);
                break;
        }
    }
    return sum;
}

std::vector<Line> randomLines(int count, double width, double height) {
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> across(0, width);
    std::uniform_real_distribution<double> up(0, height);
    std::uniform_real_distribution<double> reach(-kLongestLine, kLongestLine);
    std::vector<Line> lines(count);
    for (Line& line : lines) {
        line.x0 = across(random);
        line.y0 = up(random);
        line.x1 = line.x0 + reach(random);
        line.y1 = line.y0 + reach(random);
    }
    return lines;
}

std::string lineDrawing(const std::vector<Line>& lines) {
    std::string text = kHeader;
    text += "0\nSECTION\n2\nENTITIES\n";
    char entity[kEntitySize];
    for (const Line& line : lines) {
        text.append(entity, std::snprintf(entity, sizeof entity,
                                          "0\nLINE\n8\n0\n10\n%.6f\n20\n%.6f\n11\n%.6f\n21\n%.6f\n",
                                          line.x0, line.y0, line.x1, line.y1));
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace timing
