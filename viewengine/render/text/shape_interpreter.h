#pragma once

#include <vector>

#include "viewengine/render/text/font_cache.h"
#include "viewengine/render/text/shape_pen.h"

namespace tarvos {

/// Draws the characters of one text, one after the other from the origin of its units.
class ShapeInterpreter {
public:
    /// There must be a main font. The text runs downwards only if its fonts allow that.
    ShapeInterpreter(ViewRecord& view, const DwgEntHeader& text, TextFonts fonts, bool isVertical);

    /// A character that the fonts lack is drawn as '?'. A damaged one ends where the damage is.
    void viewShapeChar(int code);

    ShapePen& pen() { return m_pen; }

private:
    /// A definition that is being run.
    struct Frame {
        const ShxFont& font;
        platform::ByteReader bytes;
    };

    /// The operands of a call of a subshape.
    struct Subshape {
        int code = 0;
        bool isPlaced = false;
        Vec2 origin{};
        Vec2 factors{1, 1};
    };

    const ShxFont& fontOf(int code) const;
    double scaleOf(const Frame& frame) const;

    // These answer false to end the character.
    bool viewShapeInterpret(int code);
    bool run(const ShxFont& font, const ShapeDefinition& definition);
    bool execute(int command, Frame& frame);
    bool divideScale(int divisor);
    bool push();
    bool pop();
    bool drawSegments(Frame& frame, bool hasBulges, bool isList);
    bool drawArc(Frame& frame, bool isFractional);
    bool drawSubshape(Frame& frame);

    static Subshape readSubshape(Frame& frame);
    static void skipCommand(Frame& frame);

    ViewRecord& m_view;
    TextFonts m_fonts;
    bool m_isVertical;
    ShapePen m_pen;
    double m_baseScale = 1;
    /// The last scale, and what it was found from: the segments of a character mostly take the
    /// same one, one after the other.
    struct KeptScale {
        double base = 0;
        double above = 0;
        double scale = 0;
        bool isKept = false;
    };
    mutable KeptScale m_keptScale;
    std::vector<Vec2> m_positions;
    std::vector<const ShapeDefinition*> m_running;
    size_t m_bytesLeft = 0;
};

}  // namespace tarvos
