/*
 * Checks the text of lengths and areas against tables worked out by hand, for each kind of unit,
 * for a view that overrides the drawing's units, for numbers too long for the buffer and for a
 * locale with a decimal comma. Most tests go through formatted(), which also checks that the text
 * is terminated inside the buffer.
 */
#include "viewer/markup/measure/length_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/decimal_comma_locale.h"
#include "tests/support/scratch_folder.h"

namespace {

using test::DecimalCommaLocale;
using test::ScratchFolder;

struct Case {
    int kind;
    int value;  ///< decimal places or denominator
    double number;
    int isArea;
    const char* text;
};

// The buffer is filled with a visible character first, so a terminator found in it must have been
// written by the call and is not a stray zero.
std::string formatted(const Case& c) {
    QvUnitSettings units;
    units.documentKind = c.kind;
    units.documentValue = c.value;
    char buffer[kFormattedLengthSize];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(QvFormatLength(units, buffer, c.number, c.isArea), 1);
    EXPECT_NE(std::memchr(buffer, '\0', sizeof buffer), nullptr);
    return buffer;
}

// Feet are split off at 12 inches and square feet at 144: 30 gives 2' 6, 180 gives 1 2/8 sq.ft.,
// and 100 stays in square inches. Architectural lengths reduce their fraction, 8/16 to 1/2, while
// areas keep it as 2/8. Architectural fractions are cut, not rounded: 0.99 is 15.84 sixteenths and
// gives 15/16.
TEST(LengthFormat, EveryKindGivesTheHandComputedText) {
    // Fractional lengths can round up, so 1.3 in halves is 0.6 of a half and gives 1 1/2, but
    // 0.999 stays at 15/16 and is not carried to 1. With denominator 1, a length of 2.6 gives 3
    // and an area gives 2. A negative number below one keeps its sign on the zero, as in -0 1/4.
    const Case cases[] = {
        {kUnitsDecimal, 2, 3.14159, 0, "3.14"},
        {kUnitsDecimal, 0, 2.5, 0, "2"},
        {kUnitsDecimal, 3, 4.0, 1, "4.000"},
        {kUnitsScientific, 3, 1500, 0, "1.500E+03"},
        {kUnitsScientific, 2, -0.00125, 1, "-1.25E-03"},
        {kUnitsEngineering, 2, 30, 0, "2' 6.00\""},
        {kUnitsEngineering, 2, -15, 0, "-1' -3.00\""},
        {kUnitsEngineering, 1, 288, 1, "2.0 sq.ft."},
        {kUnitsEngineering, 1, 100, 1, "100.0 sq.in."},
        {kUnitsArchitectural, 16, 30.5, 0, "2' 6 1/2\""},
        {kUnitsArchitectural, 16, 24, 0, "2' 0\""},
        {kUnitsArchitectural, 16, -15.5, 0, "-1' 3 1/2\""},
        {kUnitsArchitectural, 16, 30.99, 0, "2' 6 15/16\""},
        {kUnitsArchitectural, 8, 180, 1, "1 2/8 sq.ft."},
        {kUnitsArchitectural, 8, 100.5, 1, "100 4/8 sq.in."},
        {kUnitsArchitectural, 8, 288, 1, "2 sq.ft."},
        {kUnitsFractional, 1, 2.4, 0, "2"},
        {kUnitsFractional, 1, 2.6, 0, "3"},
        {kUnitsFractional, 1, -2.6, 0, "-3"},
        {kUnitsFractional, 2, 1.3, 0, "1 1/2"},
        {kUnitsFractional, 2, 1.2, 0, "1"},
        {kUnitsFractional, 2, -1.3, 0, "-1 1/2"},
        {kUnitsFractional, 8, -2.25, 0, "-2 1/4"},
        {kUnitsFractional, 16, 0.999, 0, "0 15/16"},
        {kUnitsFractional, 4, -0.25, 0, "-0 1/4"},
        {kUnitsFractional, 1, 2.6, 1, "2"},
        {kUnitsFractional, 16, 1.5, 1, "1 1/2"},
        {kUnitsOfNoDrawing, 0, 2.5, 0, "2"},
        {kUnitsOfNoDrawing, 3, 1.25, 0, "1.250"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatted(c), c.text) << c.kind << " " << c.value << " " << c.number;
    }
}

TEST(LengthFormat, TheViewsChoiceOverridesTheDrawingsUnits) {
    QvUnitSettings units;
    units.documentKind = kUnitsDecimal;
    units.documentValue = 2;
    units.overrideKind = kUnitsArchitectural;
    units.overrideDenominator = 4;
    units.overridePrecision = 6;
    char buffer[kFormattedLengthSize];
    QvFormatLength(units, buffer, 30.5, 0);
    EXPECT_STREQ(buffer, "2' 6 1/2\"");
    // Each override kind reads its own setting: the denominator 4 counted above, and the precision
    // of six places counts now.
    units.overrideKind = kUnitsDecimal;
    QvFormatLength(units, buffer, 30.5, 0);
    EXPECT_STREQ(buffer, "30.500000");
}

TEST(LengthFormat, ValuesTooLongForTheBufferTurnScientific) {
    // The engineering case keeps its two places, but architectural and fractional values are
    // denominators, so those fall back to six. Asking for 50 or 200 places gives only part of
    // them.
    const Case cases[] = {
        {kUnitsDecimal, 2, 1e40, 0, "1.00E+40"},
        {kUnitsEngineering, 2, 1e40, 0, "1.00E+40"},
        {kUnitsArchitectural, 16, -1e30, 0, "-1.000000E+30"},
        {kUnitsFractional, 8, 1e300, 1, "1.000000E+300"},
        {kUnitsDecimal, 50, 1.0, 0, "1.0000000000000000000000000000000E+00"},
        {kUnitsScientific, 200, 2.0, 0, "2.0000000000000000000000000000000E+00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatted(c), c.text) << c.kind << " " << c.number;
    }
}

TEST(LengthFormat, ADecimalCommaLocaleChangesNothing) {
    // Declared before the locale, whose files lie in it, so the folder is removed last.
    const ScratchFolder folder;
    const DecimalCommaLocale locale(folder.file("locales"));
    // Without this the test would pass unnoticed where the comma locale did not take effect.
    ASSERT_TRUE(locale.hasComma());
    EXPECT_EQ(formatted({kUnitsDecimal, 2, 3.14159, 0, ""}), "3.14");
}

}  // namespace
