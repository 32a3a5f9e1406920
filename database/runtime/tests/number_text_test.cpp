#include "database/runtime/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "database/runtime/formatted_output.h"

namespace {

using namespace KxUnits;

constexpr double kDegree = std::numbers::pi / 180;

TEST(FormattedOutput, DiffersFromPrintfWhereItShould) {
    EXPECT_EQ(kxdbFormat("%5.2d|%x|%b|%-5d|%05d|%.0d|%u", 7, 255, 5, 3, -42, 9, -1),
              " 0.07|FF|101|3    |-0042|9.|4294967295");
    EXPECT_EQ(kxdbFormat("%E%%%c%.2s%*s%", 'x', "abc", 3, "z"), "E%xab  z");
    EXPECT_EQ(kxdbFormat("%2$s %1$.*3$f %2$s", 1.25, "b", 1), "b 1.3 b");

    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"%e", 1234.5, "1.234500E+003"},
        {"%g", 0.0001, "0.000100"},
        {"%g", 123456, "1.234560E+005"},
        {"%+f", 2, "+2.000000"},
        {"%.2f", 2.675, "2.68"},
        {"%.0f", -0.5, "-1"},
        {"%.2f", 0.0004, "0.00"},
        {"%.2f", 0.005, "0.01"},
        {"%.2f", 99.999, "100.00"},
        {"%.1e", 9.96e-300, "1.0E-299"},
        {"%.16f", 1234.5, "1234.500000000000"},
        {"%f", 1e20, "100000000000000000000"},
        {"%.1f", 1e200, "1.0E+200"},
        {"%q0", -0.00001, "0.0000"},
        {"%.8q0", 1e9, "1.00E+09"},
    };
    for (const auto& [format, value, text] : cases) EXPECT_EQ(kxdbFormat(format, value), text);

    char digits[34];
    EXPECT_STREQ(kxdbIntToText(-255, digits, -16), "-FF");
    EXPECT_STREQ(kxdbIntToText(-1, digits, 16), "FFFFFFFF");
}

TEST(FormattedInput, ScansWholeExponentsAndCountsAssignments) {
    double large = 0, tiny = 0;
    int hex = 0, octal = 0, used = 0;
    short pair = 0;
    char word[8];
    EXPECT_EQ(kxdbSscanf(" 1e100,-1e-300 0x1f 017 123% end", "%lf,%E%i%i%2hd%*d%% %s%n", &large,
                         &tiny, &hex, &octal, &pair, word, &used),
              6);
    EXPECT_EQ(large, 1e100);
    EXPECT_EQ(tiny, -1e-300);
    EXPECT_EQ(kxdbFormat("%d %d %d %s %d", hex, octal, pair, word, used), "31 15 12 end 32");
    EXPECT_EQ(kxdbSscanf("x", "%d", &hex), 0);
    EXPECT_EQ(kxdbSscanf("  ", "%d", &hex), -1);
}

TEST(NumberText, ReadsFractions) {
    const struct {
        const char* text;
        bool trailing;
        int used;
        double value;
    } cases[] = {
        {"3/4", false, 3, 0.75}, {"-1-1/2", false, 6, -1.5}, {"1 3/2", false, 0, 0},
        {"3/0", false, 0, 0},    {"12.5e1", false, 6, 125},  {"12abc", false, 0, 0},
        {"12abc", true, 2, 12},  {"+-1", false, 0, 0},       {".5x", true, 2, 0.5},
        {"1e999", false, 0, 0},
    };
    for (const auto& [text, trailing, used, expected] : cases) {
        double value = 0;
        EXPECT_EQ(kxdbParseFractionalReal(text, &value, trailing), used) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

TEST(NumberText, ReadsAngles) {
    const KxUnitSettings plain;
    const KxUnitSettings odd{.aunits = kGrads, .angbase = 10 * kDegree, .angdir = 1};
    const struct {
        const char* text;
        const KxUnitSettings& settings;
        std::optional<double> degrees;
    } cases[] = {
        {"45", plain, 45},     {"-45d30'", plain, 314.5}, {"1D0'36.0\"", plain, 1.01},
        {"30'", plain, 0.5},   {"N45dE", plain, 45},      {"_s 30d _w", plain, 240},
        {"S", plain, 270},     {"100g", plain, 90},       {"100", odd, 280},
        {"<<90", odd, 90},     {"<<<100", odd, 90},       {"<<<<1", plain, {}},
        {"N91E", plain, {}},   {"N1gE", plain, {}},       {"1.5d30'", plain, {}},
        {"30'45d", plain, {}}, {"1e9r", plain, {}},       {"", plain, {}},
        {"NE", plain, {}},
    };
    for (const auto& [text, settings, degrees] : cases) {
        double radians = -kDegree;
        EXPECT_EQ(kxdbParseAngle(text, 0, &radians, nullptr, settings), degrees.has_value())
            << text;
        EXPECT_NEAR(radians / kDegree, degrees.value_or(-1), 1e-9) << text;
    }
}

TEST(NumberText, WritesDistances) {
    const struct {
        int units;
        int precision;
        int flags;
        double value;
        const char* text;
    } cases[] = {
        {kArchitectural, 2, 0, 18.5, "1'-6 1/2\""},
        {kArchitectural, 1, 0, 11.99, "1'-0\""},
        {kArchitectural, 2, kSuppressZeroInches, 12, "1'"},
        {kArchitectural, 2, kSuppressZeroFeet, 0.5, "1/2\""},
        {kArchitectural, 2, kSuppressZeroFeet | kSuppressZeroInches, 0, "0\""},
        {kArchitectural, 2, kMTextOutput, 12.25, "1'-0 {\\H1.000000x;\\S1/4;}\""},
        {kFractional, 500, 0, -18.75, "-18 3/4"},
        {kEngineering, 2, kSuppressTrailingZeros, 18.5, "1'-6.5\""},
        {kDecimal, 3, kSuppressLeadingZero | kSuppressTrailingZeros, -0.5, "-.5"},
        {kDecimal, 3, kSuppressTrailingZeros, 100, "100"},
        {kDecimal, 2, 0, 1e30, "1.00E+30"},
        {kScientific, 1, 0, 1.5e105, "1.5E+99"},
        {kArchitectural, 1, 0, NAN, "NaN"},
    };
    for (const auto& [units, precision, flags, value, text] : cases) {
        EXPECT_EQ(kxdbFormatReal(modeWord(kDistance, flags), value, 20, {units, precision}), text);
    }
    const KxUnitSettings input{.lunits = kArchitectural, .unitmode = kInputStyle};
    EXPECT_EQ(kxdbFormatReal(kDistance, 18.5, 20, input), "1'6-1/2\"");
}

TEST(NumberText, WritesAngles) {
    const struct {
        int kind;
        int units;
        int precision;
        double degrees;
        const char* text;
    } cases[] = {
        {kDrawingAngle, kDegreesMinutesSeconds, 4, 45, "45d0'0\""},
        {kDrawingAngle, kDegreesMinutesSeconds, 4, 359.99999, "0d0'0\""},
        {kDrawingAngle, kDegreesMinutesSeconds, 2, 10.51, "10d31'"},
        {kAbsoluteAngle, kDegrees, 0, 360, "0"},
        {kAbsoluteAngle, kGrads, 1, -90, "-100.0g"},
        {kDrawingAngle, kSurveyor, 0, 200, "S 70d W"},
        {kDrawingAngle, kSurveyor, 0, 30, "N 60d E"},
        {kDrawingAngle, kSurveyor, 4, 90, "N"},
        {kDrawingAngle, kSurveyor, 4, 180, "W"},
        {kAbsoluteAngle, kSurveyor, 0, 200, "200d"},
    };
    for (const auto& [kind, units, precision, degrees, text] : cases) {
        EXPECT_EQ(
            kxdbFormatReal(kind, degrees * kDegree, 20, {.aunits = units, .auprec = precision}),
            text);
    }

    // The sign of an angle takes nothing from the room for its decimals.
    const KxUnitSettings degrees{.aunits = kDegrees, .auprec = 4};
    EXPECT_EQ(kxdbFormatReal(kAbsoluteAngle, -45 * kDegree, 8, degrees), "-45.0000");
    EXPECT_EQ(kxdbFormatReal(kAbsoluteAngle, -45 * kDegree, 7, degrees), "-45.000");
}

}  // namespace
