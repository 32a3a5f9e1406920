/*
 * Checks the arithmetic behind a printed page without a printer: where the print port lies in
 * device pixels, which part of the drawing a fixed scale shows in it, and what text the stamps
 * become. The options hold lengths in inches or millimetres, and the expected results follow from
 * the page's 300 dots an inch.
 */
#include "viewer/docview/print_layout.h"

#include <gtest/gtest.h>

#include "viewer/services/option_groups.h"

namespace test {
namespace {

constexpr double kDotsPerInch = 300;
// The corners are inclusive pixels, so this area is 2400 by 3200.
const PrintPage kLetter{{0, 0, 2399, 3199}, kDotsPerInch, kDotsPerInch};

void expectRect(const Rect2& actual, const Rect2& expected) {
    EXPECT_NEAR(actual.x0, expected.x0, 1e-3);
    EXPECT_NEAR(actual.y0, expected.y0, 1e-3);
    EXPECT_NEAR(actual.x1, expected.x1, 1e-3);
    EXPECT_NEAR(actual.y1, expected.y1, 1e-3);
}

TEST(PrintLayout, PortFollowsMarginsAndSizeAndStopsAtThePrintableArea) {
    CPrintOptGroup options;  // margins 0.5 and 1, size 7 by 9 inches
    // 0.5 inch is 150 pixels and 7 more inches end at 2250. The raster case below moves the port
    // by 75 and 18.75 pixels, a quarter and a sixteenth of an inch, and keeps its size.
    expectRect(QvPrintPort(options, kLetter, false), {150, 300, 2250, 3000});
    // A raster printer's margins shrink by a quarter and a sixteenth.
    expectRect(QvPrintPort(options, kLetter, true), {75, 281.25, 2175, 2981.25});

    options.m_fWidth = 20;
    options.m_fHeight = 20;
    expectRect(QvPrintPort(options, kLetter, false), {150, 300, 2399, 3199});

    options.m_nMillimetres = 1;
    options.m_fLeftMargin = 25.4f;
    options.m_fTopMargin = 0;
    options.m_fWidth = 50.8f;
    options.m_fHeight = 76.2f;
    expectRect(QvPrintPort(options, kLetter, false), {300, 0, 900, 900});
}

TEST(PrintLayout, AFixedScaleGivesDrawingUnitsPerPaperUnit) {
    CPrintOptGroup options;
    options.m_fScaleNumerator = 6;
    options.m_fScaleDenominator = 1;
    EXPECT_DOUBLE_EQ(QvPrintScaleFactor(options), 6);
    // 1500 pixels at 300 dots an inch are 5 inches, which show 30 units at 6:1.
    const Rect2 port{100, 100, 1599, 1099};
    const Rect2 window = QvScaleWindow({50, 20}, port, kLetter, QvPrintScaleFactor(options));
    expectRect(window, {35, 10, 65, 30});

    options.m_nMillimetres = 1;
    // The factor is in units per inch: 6 units per millimetre are 152.4. A zero denominator gives
    // 0 instead of a division.
    EXPECT_DOUBLE_EQ(QvPrintScaleFactor(options), 6 * 25.4);
    options.m_fScaleDenominator = 0;
    EXPECT_EQ(QvPrintScaleFactor(options), 0);
}

TEST(PrintLayout, StampsExpandTheirPlaceholdersInAnyCase) {
    CPrintOptGroup options;
    options.m_nArea = kPrintToScale;
    options.m_fScaleNumerator = 6;
    options.m_fScaleDenominator = 1;
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    // Months count from 0, so 11 is December.
    noon.tm_mon = 11;
    noon.tm_mday = 3;
    noon.tm_hour = 15;
    noon.tm_min = 7;
    noon.tm_isdst = -1;
    const std::time_t when = std::mktime(&noon);

    const struct {
        const char* stamp;
        bool inMillimetres;
        float denominator;
        const char* expected;
    } cases[] = {
        {"%date% %Time%", false, 1, "December 03, 2026 03:07PM"},
        {"%FILE% / %file%", false, 1, "plan.dxf / plan.dxf"},
        {"%SCALE%", false, 1, "1in.=6.000in."},
        // The scale is of paper millimetres: 6:1 is not 152.4:1.
        {"Scale %SCALE%", true, 1, "Scale 1mm=6.000mm"},
        {"[%SCALE%]", false, 0, "[]"},
        {"100% %DATE", false, 1, "100% %DATE"},
    };
    for (const auto& [stamp, inMillimetres, denominator, expected] : cases) {
        options.m_nMillimetres = inMillimetres;
        options.m_fScaleDenominator = denominator;
        EXPECT_EQ(QvExpandPrintStamp(stamp, "plan.dxf", options, when), expected) << stamp;
    }
    // The last case left inches and a denominator of 1, so the empty text comes from the area
    // alone.
    options.m_nArea = kPrintExtents;
    EXPECT_EQ(QvExpandPrintStamp("%SCALE%", "plan.dxf", options, when), "");
}

}  // namespace
}  // namespace test
