#include <gtest/gtest.h>

#include "graphics/engine/gdi_font/engine.h"

namespace {

TEST(FontMetrics, TheCharacterHeightAndAscentComeFromTheCapitalOrElseFromTheAscent) {
    const struct {
        int ascent;
        bool has_capitals;
        float character_height;
        float character_ascent;
    } cases[] = {
        {30, true, 2048, 65536},
        {30, false, 2048, 30},
        {3000, false, 2048, 2048},
        // A font with no ascent goes by its cell, less what lies above the em square.
        {0, false, 40 - 6, -6},
    };
    for (const auto& [ascent, has_capitals, character_height, character_ascent] : cases) {
        const canvas::FontMetrics font{
            .height = 40, .ascent = ascent, .internalLeading = 6, .emSquare = 2048};
        const VL_Font_Metrics metrics = font_metrics_of(font, has_capitals);
        EXPECT_EQ(metrics.character_height, character_height) << ascent << has_capitals;
        EXPECT_EQ(metrics.character_ascent, character_ascent) << ascent << has_capitals;
        EXPECT_EQ(metrics.em_square, 2048);
    }
}

}  // namespace
