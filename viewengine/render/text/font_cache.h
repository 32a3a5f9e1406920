#pragma once

#include "viewengine/render/text/shx_font.h"

namespace tarvos {

/// What a text is drawn with. Either may be null.
struct TextFonts {
    const ShxFont* main = nullptr;
    const ShxFont* big = nullptr;
};

/// The cached fonts of those names, with the default font for a main font that is missing.
TextFonts cachedFonts(std::string_view font, std::string_view bigFont);

}  // namespace tarvos
