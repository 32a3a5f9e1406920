#pragma once

#include <cstdint>

/// A glyph is five bytes, and then commands with their operands up to `end`. All are signed.
namespace VL_Glyph {

/// Where each of the first five bytes is. The extents are the glyph units in one marker size.
enum Header : int { format, anchor_x, anchor_y, extent_x, extent_y, header_size };

/// How far, in pixels, an ellipse's radii reach beyond the corners of its box.
inline constexpr float ellipse_margin = 0.5f;

/// From 2 up, a command is a polyline through that many points.
enum Command : std::int8_t {
    end = 0,
    dot = 1,  ///< one point
    start_filling = -1,
    close_figure = -2,
    stop_filling = -3,
    ellipse = -4,  ///< two opposite corners of its box
    arc = -5,      ///< three points on it
    use_contrast_color = -6,
    use_own_color = -7,
};

}  // namespace VL_Glyph

/// One of the 38 built-in glyphs, or null.
const std::int8_t* VD_Standard_Marker_Glyph(int symbol);
