#pragma once

// What a font engine answers about texts, glyphs and fonts, in the units of its surface.

struct VL_Extent_Metrics {
    float greatest_height = 0;  ///< of any glyph, above the baseline
    float greatest_depth = 0;   ///< below it
    float leading_bearing = 0;
    float trailing_bearing = 0;
    float* advances = nullptr;  ///< if the caller gives an array: one for each character
};

struct VL_Glyph_Metrics {
    float black_box_width = 0;
    float black_box_height = 0;
    float origin_x = 0;  ///< the top-left corner of the black box
    float origin_y = 0;
    float origin_z = 0;
    float advance_x = 0;
    float advance_y = 0;
};

struct VL_Font_Metrics {
    float em_square = 0;
    float character_height = 0;
    float character_ascent = 0;
    float height = 0;
    float ascent = 0;
    float descent = 0;
    float internal_leading = 0;
    float line_spacing = 0;
    float italic_angle = 0;  ///< in tenths of a degree
    char16_t first_character = 0;
    char16_t last_character = 0;
    char16_t default_character = 0;
    char16_t break_character = 0;
};
