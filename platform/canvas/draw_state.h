#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/canvas/color.h"
#include "platform/canvas/font.h"
#include "platform/canvas/geometry.h"

namespace canvas {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, None };
enum class PenCap { Round, Square, Flat };
enum class PenJoin { Round, Bevel, Miter };

struct Pen {
    Color color = kBlack;
    int width = 0;  ///< In logical units. One of 0 is always one pixel wide.
    PenStyle style = PenStyle::Solid;
    PenCap cap = PenCap::Round;
    PenJoin join = PenJoin::Round;

    static constexpr Pen none() { return {.style = PenStyle::None}; }
    bool operator==(const Pen&) const = default;
};

enum class BrushStyle { Solid, Pattern, None };

struct Brush {
    /// Eight rows from the top, the leftmost pixel in the high bit, repeated from the surface's
    /// origin. A clear bit is drawn in the text colour, and a set bit in the background colour.
    using Pattern = std::array<std::uint8_t, 8>;

    Color color = kWhite;
    BrushStyle style = BrushStyle::Solid;
    Pattern pattern = {};

    static constexpr Brush none() { return {.style = BrushStyle::None}; }
    static constexpr Brush patterned(const Pattern& rows) {
        return {.style = BrushStyle::Pattern, .pattern = rows};
    }
    bool operator==(const Brush&) const = default;
};

enum class FillRule { Alternate, Winding };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Baseline, Bottom };

/// All that decides how a surface draws. It is a plain value: copy it to come back to it.
struct DrawState {
    Pen pen;
    Brush brush;
    Mix mix = Mix::Copy;  ///< For the pen and the brush. Only an image has any but `Copy`.
    FillRule fillRule = FillRule::Alternate;

    /// When opaque, it fills the gaps of a thin dashed line and the cell behind a text.
    Color backgroundColor = kWhite;
    bool isBackgroundOpaque = false;

    Font font;
    Color textColor = kBlack;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    int characterExtra = 0;  ///< Added to every character's advance.

    Transform transform;       ///< From logical units to device pixels.
    std::optional<Rect> clip;  ///< In device pixels.
    Point position;            ///< Where `lineTo` starts.
};

}  // namespace canvas
