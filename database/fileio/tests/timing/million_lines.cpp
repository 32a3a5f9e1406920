#include "database/fileio/tests/timing/million_lines.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace timing {
namespace {

constexpr int kLines = 1'000'000;
constexpr int kLayers = 50;
constexpr int kKinds = 5;
constexpr int kEntitySize = 512;
constexpr double kLongestLine = 16;
constexpr unsigned kSeed = 1;
constexpr const char* kHeader = "0\nSECTION\n2\nHEADER\n9\n$OZRAVER\n1\nKX1009\n0\nENDSEC\n";

}  // namespace

std::string millionLines(bool isMixed, int blocks) {
    return drawingOfLines(kLines, isMixed, blocks);
}

std::string drawingOfLines(int lineCount, bool isMixed, int blocks) {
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
    int lines = static_cast<int>(std::ranges::count(text, '\n'));
    for (int index = 0; lines < lineCount; ++index) {
        const size_t before = text.size();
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
        lines += static_cast<int>(std::count(text.begin() + before, text.end(), '\n'));
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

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
