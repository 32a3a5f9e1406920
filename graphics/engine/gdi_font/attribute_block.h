#pragma once

#include "graphics/core/math/value_types.h"

/// The font engine's options.
namespace GDI_Font_Option {

/// 0 for plain text, `default_attributes`, or the address of the next text's Ozra_Attribute_Block.
inline constexpr char attributes[] = "OZRA Font Attributes";
inline constexpr long default_attributes = -1;

/// With `twips`, text is measured and drawn at 1440 units to the inch.
inline constexpr char mapping_mode[] = "Mapping Mode";
inline constexpr long twips = 1;

}  // namespace GDI_Font_Option

/// How a drawing places one text. The caller owns it, and all that it points to.
struct Ozra_Attribute_Block {
    enum Flag : int {
        backwards = 0x2,
        upside_down = 0x4,
        scored = 0x8 | 0x10,  ///< either bit
        greeked = 0x1000,     ///< each word is drawn as a box
        outlined = 0x2000,
        hollow = 0x4000,  ///< outlines that are stroked and not filled
    };

    int flags = 0;
    const float* width_factor = nullptr;
    const float* oblique_angle = nullptr;  ///< in radians

    // The indices of the characters at which a line begins or ends.
    int overline_count = 0;
    const int* overlines = nullptr;
    int underline_count = 0;
    const int* underlines = nullptr;

    /// One for each character, and then the text's height in the same units; or null.
    const float* advances = nullptr;
    /// Bottom left, bottom right, top right and top left of the text as placed, with y upwards.
    const VL_Point* box = nullptr;
};
