#pragma once

#include <memory>

#include "database/annotation/mtext/fragment_parser.h"
#include "database/include/gi_text_style.h"

/// Measures the runs of one multiline text.
class MTextRunGauge {
public:
    enum Blanks { kInkOnly, kWithBlanks };

    /// The box of a text that starts at the origin.
    struct Size {
        double width = 0;
        double height = 0;
        double leftBearing = 0;
        double top = 0;
        double depth = 0;
    };

    /// The base format supplies the fonts that stand in for missing ones.
    MTextRunGauge(const MTextFormatState& base, KxGiWorldDraw* draw) : m_base(base), m_draw(draw) {}

    /// Loads the style in which the operations below measure. Null when no font can be had.
    const KxGiTextStyle* fragmentTextStyle(const MTextFormatState& format, bool isVertical);
    /// For after anybody else may have used the shape engine.
    void forgetStyle() { m_style.reset(); }

    Size measure(std::string_view text, Blanks blanks) const;
    /// One part of a stack, without the room after its last character.
    Size measureStackPart(std::string_view text) const;
    /// The room between the end of the ink and the start of the next character.
    double roomAfter(std::string_view text) const;
    double blankMargin() const { return roomAfter("0"); }

private:
    const MTextFormatState& m_base;
    KxGiWorldDraw* m_draw;
    std::unique_ptr<KxGiTextStyle> m_style;
    MTextFormatState m_format;  ///< from which the style was made
};
