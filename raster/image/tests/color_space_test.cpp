/*
 * Checks colour spaces, their palettes and the library's error reports. Tests of the fixture run
 * between csInit and csExit, which set up and close the library that the built-in spaces and csRep
 * belong to. Spaces are handles on a representation they may share, so several tests look at one
 * space after another has been changed. The report tests install plain functions as callbacks and
 * read what these leave in global variables.
 */
#include <gtest/gtest.h>

#include <string>

#include "raster/image/color_library.h"
#include "raster/image/color_space.h"

namespace {

class ColorSpaces : public testing::Test {
protected:
    void SetUp() override { csInit(); }
    void TearDown() override { csExit(); }
};

// The callbacks are plain functions without an argument for state, so they keep it in these
// globals. A test sets those it relies on first, because values stay from one test to the next.
std::string g_printed;
std::int32_t g_printAnswer = 1;
int g_fatalCalls = 0;

// The return value decides how a report ends: 0 makes it fatal, and 1 lets the caller go on.
std::int32_t recordPrint(const char* text) {
    g_printed = text;
    return g_printAnswer;
}

void recordFatal() {
    ++g_fatalCalls;
}

TEST_F(ColorSpaces, PixelTypesFollowTheKindOfSpace) {
    EXPECT_EQ(lmPixTypFromCsSpace(csBitonal, 0), LmPixTyp(LmPixTyp::Bitonal));
    EXPECT_EQ(lmPixTypFromCsSpace(csGray, 0), LmPixTyp(LmPixTyp::Byte));
    EXPECT_EQ(lmPixTypFromCsSpace(csRgb, 0), LmPixTyp(LmPixTyp::Rgb));
    // A second argument of 1 turns RGB into the type with alpha.
    EXPECT_EQ(lmPixTypFromCsSpace(csRgb, 1), LmPixTyp(LmPixTyp::Rgba));
    EXPECT_EQ(lmPixTypFromCsSpace(csNone, 0), LmPixTyp(LmPixTyp::Invalid));

    const struct {
        std::int32_t type;
        const CsSpace* space;
        std::int32_t compatible;
    } cases[] = {
        {LmPixTyp::Byte, &csBitonal, 1}, {LmPixTyp::Bitonal, &csBitonal, 1},
        {LmPixTyp::Rgb, &csGray, 0},     {LmPixTyp::Rgba, &csNone, 1},
        {LmPixTyp::Bitonal, &csRgb, 0},  {LmPixTyp::Rgba, &csRgb, 1},
    };
    for (const auto& [type, space, compatible] : cases) {
        EXPECT_EQ(lmPixTypIsCompatible(type, *space), compatible) << type << space->rep()->name();
    }
}

TEST_F(ColorSpaces, BuiltInSpacesHaveTheirKindsAndBitonalIsBlackThenWhite) {
    EXPECT_EQ(csNone.kind(), kCsNonVisual);
    EXPECT_EQ(csRgb.channelCount(), 3);
    EXPECT_EQ(csGray.kind(), kCsGray);
    EXPECT_EQ(csBitonal.kind(), kCsBitonal);
    EXPECT_TRUE(csBitonal.isBitonal());
    EXPECT_EQ(csBitonal.paletteColor(0), CsRgb8(0, 0, 0, 255));
    EXPECT_EQ(csBitonal.paletteColor(1), CsRgb8(255, 255, 255, 255));
    EXPECT_TRUE(csBitonal.rep()->baseSpace().isSame(csGray));
}

TEST_F(ColorSpaces, AnEmptyPaletteOfRgbIsBlackWithoutAlphaAndGray) {
    CsSpace palette(csSpaceRepConstructor1(csRgb, 256, 0, nullptr, "palette"));
    EXPECT_EQ(palette.kind(), kCsPalette);
    EXPECT_EQ(palette.entryCount(), 256);
    EXPECT_EQ(palette.paletteColor(255), CsRgb8(0, 0, 0, 0));
    EXPECT_TRUE(palette.isGray());
    // One entry with unequal bands is enough to end the palette's being gray.
    palette.setPaletteColor(7, CsRgb8(1, 2, 3, 255));
    EXPECT_FALSE(palette.isGray());
}

TEST_F(ColorSpaces, TwoGrayLevelsAreBitonalOnlyFromIndexZero) {
    const std::int32_t levels = 2;
    CsSpace atZero(csSpaceRepConstructor2(csGray, &levels, 0, csBlack, csWhite, nullptr));
    // With first index 1 the two entries are 1 (black) and 2 (white). The colours are those of a
    // bitonal space, but a 1-bit pixel can only be 0 or 1, so the space remains a palette.
    CsSpace atOne(csSpaceRepConstructor2(csGray, &levels, 1, csBlack, csWhite, nullptr));
    EXPECT_EQ(atZero.kind(), kCsBitonal);
    EXPECT_TRUE(atZero.isBitonal());
    EXPECT_EQ(atOne.kind(), kCsPalette);
    EXPECT_FALSE(atOne.isBitonal());
    EXPECT_EQ(atOne.paletteColor(2), csWhite);
}

TEST_F(ColorSpaces, ColourCubeRunsRedFastest) {
    // Six levels a band lie 255 / 5 = 51 apart. Index r + 6g + 36b finds a colour: 1 is red 51, 6
    // is green 51, and 215 = 5 + 30 + 180 is white.
    const std::int32_t counts[3] = {6, 6, 6};
    CsSpace cube(csSpaceRepConstructor2(csRgb, counts, 0, csBlack, csWhite, nullptr));
    EXPECT_EQ(cube.entryCount(), 216);
    EXPECT_EQ(cube.paletteColor(215), CsRgb8(255, 255, 255, 255));
    EXPECT_EQ(cube.paletteColor(1).red(), 51);
    EXPECT_EQ(cube.paletteColor(6), CsRgb8(0, 51, 0, 255));
    EXPECT_EQ(cube.rep()->rampKind(), kCsRampCube);
    EXPECT_EQ(cube.rep()->rampLevel(2, 1), 51);
}

TEST_F(ColorSpaces, ChangingASharedPaletteCopiesItFirst) {
    CsSpace first(csSpaceRepConstructor1(csRgb, 4, 0, nullptr, nullptr));
    CsSpace second = first;
    EXPECT_TRUE(first.isSame(second));
    // Copying a space shares its palette, and the first write through either handle gives that
    // handle a palette of its own. Without this, first would change along with second.
    second.setPaletteColor(2, CsRgb8(9, 9, 9, 255));
    EXPECT_FALSE(first.isSame(second));
    EXPECT_EQ(first.paletteColor(2), CsRgb8(0, 0, 0, 0));
    EXPECT_EQ(second.paletteColor(2), CsRgb8(9, 9, 9, 255));
    // A clone is separate from the start, before anything is written to it.
    CsSpace clone(first.rep()->clone());
    EXPECT_FALSE(clone.isSame(first));
}

TEST_F(ColorSpaces, EntriesOutsideThePaletteAreNotWritten) {
    CsSpace palette(csSpaceRepConstructor1(csRgb, 2, 254, nullptr, nullptr));
    const CsRgb8 colours[4] = {CsRgb8(1, 1, 1, 1), CsRgb8(2, 2, 2, 2), CsRgb8(3, 3, 3, 3),
                               CsRgb8(4, 4, 4, 4)};
    // The palette holds only the indexes 254 and 255, so two of the four colours have no place,
    // and the call answers 255, the last index it could fill.
    EXPECT_EQ(palette.setColors(4, 254, colours), 255);
    // A write at 300 neither stores a colour nor extends the palette; reading there gives black.
    palette.setPaletteColor(300, CsRgb8(5, 5, 5, 5));
    EXPECT_EQ(palette.firstIndex(), 254);
    EXPECT_EQ(palette.entryCount(), 2);
    EXPECT_EQ(palette.paletteColor(300), csBlack);
}

TEST_F(ColorSpaces, ReportsAreWordedByKindAndAZeroAnswerIsFatal) {
    csRep->setPrintCallback(recordPrint);
    csRep->setFatalCallback(recordFatal);
    g_fatalCalls = 0;
    g_printAnswer = 1;
    // The wording follows the arguments: no source file makes a run-time error, a file with a
    // condition an internal error, and a file with a message alone a failed argument check.
    csRep->report("LM", nullptr, 0, nullptr, "bad file");
    EXPECT_EQ(g_printed, "LM run-time error: bad file\n");
    csRep->report("LM", "tile.cpp", 12, "count > 0", nullptr);
    EXPECT_EQ(g_printed, "LM internal error\n(tile.cpp - 12 - count > 0)\n");
    csRep->report("LM", "image.cpp", 3, nullptr, "width");
    EXPECT_EQ(g_printed, "LM API argument check failed: width\n(image.cpp - 3)\n");
    EXPECT_EQ(g_fatalCalls, 0);

    g_printAnswer = 0;
    // The text with its heading is longer than the report buffer and is cut to leave one byte for
    // the terminating zero.
    csRep->report("LM", nullptr, 0, nullptr, std::string(400, 'x').c_str());
    EXPECT_EQ(g_printed.size(), CsLibrary::kReportBytes - 1);
    EXPECT_EQ(g_fatalCalls, 1);
}

TEST_F(ColorSpaces, TheDefaultPrintGoesOnWhereNobodyCanAnswer) {
    g_fatalCalls = 0;
    // The counting callback takes the place of the default one, which would end the test process
    // if the report were fatal.
    csRep->setFatalCallback(recordFatal);
    EXPECT_EQ(csRep->setPrintCallback(nullptr), csRep->setPrintCallback(nullptr));
    testing::internal::CaptureStderr();
    lmReportError("nobody reads this");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("nobody reads this"), std::string::npos);
    EXPECT_EQ(g_fatalCalls, 0);
}

// The block runs in a child process, which calls csInit itself; that is why this test does not use
// the fixture. Its print callback answers 0 and the default fatal callback is left in place, so
// the exit code can be checked.
TEST(ColorSpaceFatalPath, EndsTheProcessWithCode42) {
    EXPECT_EXIT(
        {
            csInit();
            csRep->setPrintCallback([](const char*) { return std::int32_t{0}; });
            lmReportError("fatal");
        },
        testing::ExitedWithCode(kCsFatalExitCode), "");
}

}  // namespace
