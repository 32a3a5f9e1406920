/*
 * Asks for fonts by family, height and character set, and checks which family is found and what
 * its metrics say. Two fonts of known design are set up before the tests run, one with a symbol
 * character map and one whose two ascents differ, so that the expected numbers follow from the
 * design. Nearly every request has a height of minus the em square, 1000, at which the plain
 * font's measures equal its design units.
 */
#include <gtest/gtest.h>

#include "platform/canvas/font.h"
#include "tests/support/installed_test_fonts.h"

namespace canvas {
namespace {

constexpr int kAnsi = 0;
constexpr int kSymbol = 2;
constexpr int kEmSquare = 1000;

const test::TrueTypeFontDesign kSymbolFont{.family = "Brisca Test Symbol", .isSymbol = true};
const test::TrueTypeFontDesign kPlainFont{
    .family = "Brisca Test Plain", .ascent = 900, .typographicAscent = 700};

// Googletest takes ownership of the environment, so nothing here deletes it, and sets it up when
// the tests are run. The variable has no reader: it is there so that the registration happens
// during static initialisation.
[[maybe_unused]] testing::Environment* const kFonts =
    testing::AddGlobalTestEnvironment(new test::InstalledTestFonts({kSymbolFont, kPlainFont}));

TEST(Font, TheCharacterSetComesFromTheFontsOwnCharacterMap) {
    const struct {
        const char* family;
        int characterSet;
    } cases[] = {
        {"Brisca Test Symbol", kSymbol},
        {"Brisca Test Plain", kAnsi},
        {"DejaVu Sans", kAnsi},
    };
    for (const auto& [family, characterSet] : cases) {
        const Font font({.family = family, .height = -kEmSquare});
        EXPECT_EQ(font.family(), family);
        EXPECT_EQ(font.metrics().characterSet, characterSet) << family;
    }
}

TEST(Font, ACharacterSetThatTheTakenFontHasNotLeadsToAnInstalledFontOfThatSet) {
    const struct {
        std::string family;
        int characterSet;
        std::string found;
    } cases[] = {
        {"", kSymbol, "Brisca Test Symbol"},
        {"No Such Family", kSymbol, "Brisca Test Symbol"},
        // A family that is named and installed is kept, whatever its character set.
        {"Brisca Test Symbol", kAnsi, "Brisca Test Symbol"},
        {"DejaVu Sans", kSymbol, "DejaVu Sans"},
    };
    for (const auto& [family, characterSet, found] : cases) {
        const Font font({.family = family, .height = -kEmSquare, .characterSet = characterSet});
        EXPECT_EQ(font.family(), found) << family << " " << characterSet;
    }
    // Without a character set, the toolkit's choice stands.
    const Font fallback({.family = "No Such Family", .height = -kEmSquare});
    EXPECT_EQ(fallback.metrics().characterSet, kAnsi) << fallback.family();
    const Font ansi({.family = "No Such Family", .height = -kEmSquare, .characterSet = kAnsi});
    EXPECT_EQ(ansi.metrics().characterSet, kAnsi) << ansi.family();
}

TEST(Font, TheOutlineAscentIsTheTypographicOneAndTheAscentTheWholeOne) {
    const FontMetrics plain = Font({.family = "Brisca Test Plain", .height = -kEmSquare}).metrics();
    EXPECT_EQ(plain.ascent, 900);
    EXPECT_EQ(plain.outlineAscent, 700);
    EXPECT_EQ(plain.emSquare, kEmSquare);
    // Half the em square halves both ascents: 900 * 500 / 1000 = 450 and 700 * 500 / 1000 = 350.
    const FontMetrics half = Font({.family = "Brisca Test Plain", .height = -500}).metrics();
    EXPECT_EQ(half.ascent, 450);
    EXPECT_EQ(half.outlineAscent, 350);
    const FontMetrics same = Font({.family = "Brisca Test Symbol", .height = -kEmSquare}).metrics();
    EXPECT_EQ(same.outlineAscent, same.ascent);
}

}  // namespace
}  // namespace canvas
