/*
 * Fills polygons through PolygonSpans and compares the result, drawn as text, with the expected
 * rows of a 5 by 4 buffer. Pixel centres lie on whole coordinates, and both ends of a span belong
 * to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rasterentity/definition/polygon_spans.h"

namespace {

/// The buffer's rows as text, '#' for a pixel inside the polygon.
std::vector<std::string> filled(const std::vector<LmPolygonPointReal>& polygon, int width,
                                int height) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(width, '.'));
    PolygonSpans(polygon, width, height).forEachSpan([&](int32_t row, int32_t first, int32_t last) {
        // There is no range check here, so the spans must arrive already cut to the buffer, as for
        // the polygon that reaches from -9 to 9.
        for (int32_t x = first; x <= last; ++x) rows[row][x] = '#';
    });
    return rows;
}

}  // namespace

TEST(PolygonSpans, PixelCentresInsideTheEvenOddRuleAreFilled) {
    const double nan = std::nan("");
    // The square's x from 0.5 to 3.5 holds the centres 1, 2 and 3. The hole is a second loop in
    // the same point list; the line to it is walked there and back, so its crossings cancel. Row 1
    // crosses edges at -0.5, 1.5, 2.5 and 4.5, which leaves column 2 out.
    const struct {
        const char* name;
        std::vector<LmPolygonPointReal> polygon;
        std::vector<std::string> rows;
    } cases[] = {
        {"square",
         {{0.5, 0.5}, {3.5, 0.5}, {3.5, 2.5}, {0.5, 2.5}, {0.5, 0.5}},
         {".....", ".###.", ".###.", "....."}},
        {"beyond the buffer",
         {{-9, -9}, {9, -9}, {9, 1.5}, {-9, 1.5}, {-9, -9}},
         {"#####", "#####", ".....", "....."}},
        {"square with a hole",
         {{-0.5, -0.5},
          {4.5, -0.5},
          {4.5, 3.5},
          {-0.5, 3.5},
          {-0.5, -0.5},
          {1.5, 0.5},
          {2.5, 0.5},
          {2.5, 2.5},
          {1.5, 2.5},
          {1.5, 0.5},
          {-0.5, -0.5}},
         {"#####", "##.##", "##.##", "#####"}},
        {"left open by a point that is no number",
         {{0.5, -0.5}, {2.5, -0.5}, {nan, 1.5}, {0.5, 1.5}, {0.5, -0.5}},
         {".....", ".....", ".....", "....."}},
    };
    for (const auto& [name, polygon, rows] : cases) EXPECT_EQ(filled(polygon, 5, 4), rows) << name;
}
