#pragma once

#include "viewengine/render/text/shx_font.h"

namespace tarvos {

/// What a text is drawn with. Either may be null.
struct TextFonts {
    const ShxFont* main = nullptr;
    const ShxFont* big = nullptr;
};

/// The cached fonts of those names. A main font that is missing is the default font, or without
/// one the program's own txt.shx: null only when that is missing too.
TextFonts cachedFonts(std::string_view font, std::string_view bigFont);

}  // namespace tarvos
