#pragma once

#include <span>

namespace res {

/// A picture on a grid of 24 by 24, as SVG path data.
struct IconShape {
    const char* name;
    const char* outline;      ///< stroked in the colour of text
    const char* accent = "";  ///< stroked in the accent colour
    const char* tint = "";    ///< filled with the accent colour, thinly
    bool isMarkup = false;    ///< the accent is red, not blue
    const char* themeName = "";
};

std::span<const IconShape> iconShapes();

}  // namespace res
