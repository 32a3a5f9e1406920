// A drawing whose whole extent is a small share of a unit shows and prints as the same figures
// scaled up do.

#include <string>

#include "tests/road/tests/road_pictures.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"

namespace test {
namespace {

using detail::addGroup;
using detail::addLine;
using detail::beginSection;
using detail::endSection;
using detail::preciseNumber;

constexpr int kPageDotsPerInch = 50;
/// The figures are 4 by 3 units before they are scaled.
constexpr double kTinyScale = 1e-8;
constexpr double kFarOffset = 1000.0;

/// A CIRCLE whose radius keeps every digit, however small it is.
void addPreciseCircle(std::string& text, double x, double y, double radius) {
    addGroup(text, 0, "CIRCLE");
    addGroup(text, 8, "0");
    addGroup(text, 10, preciseNumber(x));
    addGroup(text, 20, preciseNumber(y));
    addGroup(text, 40, preciseNumber(radius));
}

/// Four LINEs and a CIRCLE, 4 by 3 units before `scale`, their lower left corner at `offset`.
std::string figuresDxf(double scale, double offset) {
    const auto at = [&](double units) { return offset + units * scale; };
    std::string text;
    beginSection(text, "ENTITIES");
    addLine(text, at(0), at(0), at(4), at(0));
    addLine(text, at(4), at(0), at(4), at(3));
    addLine(text, at(4), at(3), at(0), at(0));
    addLine(text, at(0), at(3), at(4), at(3));
    addPreciseCircle(text, at(2), at(1.5), scale);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

struct Case {
    const char* name;
    double offset;
};

constexpr Case kCases[] = {{"near the origin", 0.0}, {"far from the origin", kFarOffset}};

class TinyDrawing : public RoadPicturesTest {};

TEST_F(TinyDrawing, TheWindowAtExtentsShowsWhatTheScaledUpDrawingShows) {
    const canvas::Image large = shown(write("large", figuresDxf(1.0, 0.0)));
    for (const Case& tiny : kCases) {
        const std::string name = std::string("tiny-") + (tiny.offset == 0 ? "near" : "far");
        const canvas::Image small = shown(write(name, figuresDxf(kTinyScale, tiny.offset)));
        EXPECT_TRUE(isSame(small, large)) << tiny.name;
    }
}

TEST_F(TinyDrawing, ThePrintShowsWhatTheScaledUpDrawingsPrintShows) {
    const QImage large = printedPage(write("large", figuresDxf(1.0, 0.0)), kPageDotsPerInch).pixels;
    ASSERT_FALSE(large.isNull());
    for (const Case& tiny : kCases) {
        const std::string name = std::string("tiny-") + (tiny.offset == 0 ? "near" : "far");
        const QImage small =
            printedPage(write(name, figuresDxf(kTinyScale, tiny.offset)), kPageDotsPerInch).pixels;
        EXPECT_EQ(small, large) << tiny.name;
    }
}

}  // namespace
}  // namespace test
