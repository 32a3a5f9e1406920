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
    const ShxFont& fontOf(int code) const;
    double scaleOf(const ShxFont& font) const;

    // These answer false to end the character.
    bool viewShapeInterpret(int code);
    bool run(const ShxFont& font, int code, const ShapeDefinition& definition);
    bool runProgram(const ShxFont& font, const GlyphProgram& program);
    bool runOp(const ShxFont& font, const GlyphProgram& program, const GlyphOp& op);
    bool push();
    bool pop();
    bool drawBulges(const ShxFont& font, const GlyphBulge* bulges, uint32_t count);
    bool drawArc(const ShxFont& font, const GlyphArc& arc);
    bool drawSubshape(const ShxFont& font, const GlyphSubshape& subshape);

    ViewRecord& m_view;
    TextFonts m_fonts;
    bool m_isVertical;
    ShapePen m_pen;
    bool m_keepsPrograms;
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
