/*
 * Hands made-up platform metrics to the engine's conversion functions and compares the results
 * with literal numbers, so those checks do not hang on the installed fonts. The structures leave
 * out the fields that a case does not need. Only the last test opens a real font, to ask
 * has_own_glyph about single characters. The tests share no state.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "graphics/engine/gdi_font/engine.h"

namespace {

// With capitals the expected character ascent is 65536 whatever the two ascents are. Without them
// the outline ascent counts, held to the em square: 3000 becomes 2048, while 1500 stays.
TEST(FontMetrics, TheCharacterHeightAndAscentComeFromTheCapitalOrElseFromTheOutlineAscent) {
    const struct {
        int ascent;
        int outline_ascent;
        bool has_capitals;
        float character_height;
        float character_ascent;
    } cases[] = {
        {30, 30, true, 2048, 65536},
        {30, 30, false, 2048, 30},
        {3000, 3000, false, 2048, 2048},
        // The typographic ascent tells, not the whole one.
        {1900, 1500, false, 2048, 1500},
        {1900, 1500, true, 2048, 65536},
        // A font with no outline ascent goes by its cell, less what lies above the em square.
        {0, 0, false, 40 - 6, -6},
        {30, 0, false, 40 - 6, 30 - 6},
    };
    for (const auto& [ascent, outline_ascent, has_capitals, character_height, character_ascent] :
         cases) {
        // Where the outline ascent is 0 the cell decides: the height is 40 less the leading of 6,
        // which is 34, and an ascent of 30 becomes 24.
        const canvas::FontMetrics font{.height = 40,
                                       .ascent = ascent,
                                       .outlineAscent = outline_ascent,
                                       .internalLeading = 6,
                                       .emSquare = 2048,
                                       .hasOutlineMetrics = true};
        const VL_Font_Metrics metrics = font_metrics_of(font, has_capitals);
        EXPECT_EQ(metrics.character_height, character_height) << ascent << outline_ascent;
        EXPECT_EQ(metrics.character_ascent, character_ascent) << ascent << outline_ascent;
        EXPECT_EQ(metrics.em_square, 2048);
        // The plain ascent is not held to the em square: 3000 stays 3000 in the row whose
        // character ascent stops at 2048.
        EXPECT_EQ(metrics.ascent, float(ascent));
    }
}

// The em square of 1000 and the slant of -120 are given to be ignored: the results are 40 - 6 = 34
// and 0. The line spacing is the height and external leading, 40 + 2 = 42.
TEST(FontMetrics, AFontWithoutOutlineMetricsGoesByItsCellAndKeepsItsOwnCharacters) {
    const canvas::FontMetrics font{.height = 40,
                                   .ascent = 32,
                                   .descent = 8,
                                   .internalLeading = 6,
                                   .externalLeading = 2,
                                   .emSquare = 1000,
                                   .italicAngle = -120,
                                   .firstCharacter = u'!',
                                   .lastCharacter = u'\u2122',
                                   .defaultCharacter = u'?',
                                   .breakCharacter = u'\u00A0'};
    for (const bool has_capitals : {true, false}) {
        const VL_Font_Metrics metrics = font_metrics_of(font, has_capitals);
        EXPECT_EQ(metrics.em_square, 34);
        EXPECT_EQ(metrics.character_height, 34);
        EXPECT_EQ(metrics.character_ascent, 26);
        EXPECT_EQ(metrics.line_spacing, 42);
        EXPECT_EQ(metrics.italic_angle, 0);
        EXPECT_EQ(metrics.first_character, u'!');
        EXPECT_EQ(metrics.last_character, u'\u2122');
        EXPECT_EQ(metrics.default_character, u'?');
        EXPECT_EQ(metrics.break_character, u'\u00A0');
    }
}

TEST(FontMetrics, DesignMetricsAreMeasuredAtTheEmSquareWithinOneTurn) {
    constexpr float full_turn = 6.2831855f;
    const struct {
        bool has_outline_metrics;
        float rotation;
        float height;
        float design_rotation;
    } cases[] = {
        {true, 0, 2048, 0},
        {true, -std::numbers::pi_v<float> / 2, 2048, 3 * std::numbers::pi_v<float> / 2},
        {true, 2.5f * full_turn, 2048, full_turn / 2},
        {false, 1, 1000, 1},
    };
    for (const auto& [has_outline_metrics, rotation, height, design_rotation] : cases) {
        VL_Rendition rendition;
        rendition.modify_text().height = 12;
        rendition.modify_text().rotation = rotation;
        rendition.modify_text().spacing = 1.5f;
        // The last row's font has an em square of 2048 as well, so the 1000 expected there does
        // not come from it.
        const canvas::FontMetrics font{.emSquare = 2048, .hasOutlineMetrics = has_outline_metrics};
        const VL_Rendition design = design_rendition_of(rendition, font);
        EXPECT_EQ(design.text().height, height) << rotation;
        EXPECT_NEAR(design.text().rotation, design_rotation, 1e-5) << rotation;
        EXPECT_EQ(design.text().spacing, 1);
        // The rendition that was passed in keeps its height, so the design rendition must not
        // share its text attributes.
        EXPECT_EQ(rendition.text().height, 12);
    }
}

TEST(FontMetrics, ACharacterThatShowsTheDefaultGlyphHasNoneOfItsOwn) {
    const canvas::Font font(canvas::FontRequest{.height = -40});
    const char16_t fallback = font.metrics().defaultCharacter;
    EXPECT_TRUE(has_own_glyph(font, u'A'));
    EXPECT_TRUE(has_own_glyph(font, u' '));
    EXPECT_FALSE(has_own_glyph(font, u'\uFFF0'));
    // The default character shows the default glyph by definition, so it counts as having none of
    // its own.
    EXPECT_FALSE(has_own_glyph(font, fallback));
}

}  // namespace
