#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/canvas/font.h"

class QPainter;

namespace canvas {

struct DrawState;
struct TextRun;

struct Font::Face {
    /// What the font says of its lines, in pixels. Qt cannot tell it of the largest sizes.
    struct Lines {
        double ascent = 0;
        double outlineAscent = 0;  ///< The typographic ascent.
        double descent = 0;
        double leading = 0;
        double averageWidth = 0;
        double maxWidth = 0;
        double capitalHeight = 0;
    };

    /// The font's own characters, as FontMetrics gives them.
    struct Characters {
        char16_t first = 0;
        char16_t last = 0;
        char16_t missing = 0;
        char16_t wordBreak = u' ';
        bool hasOutlineMetrics = false;
    };

    QRawFont glyphs;
    Lines lines;  ///< Without the stretch.
    Characters characters;
    double stretch = 1;  ///< Applies to all that `glyphs` and `lines` say of widths.
    bool isFixedPitch = false;
    int characterSet = 0;

    /// The font's measures and those of each character asked for so far, once found: a glyph's
    /// outline and the font's tables are costly to read, and a text is measured each time that it
    /// is drawn.
    struct MeasuredGlyphs {
        std::mutex guard;
        std::optional<FontMetrics> font;
        std::unordered_map<char16_t, GlyphMetrics> metrics;
        std::unordered_map<char16_t, int> advances;  ///< unkerned
    };
    mutable MeasuredGlyphs measured;

    quint32 glyphOf(char16_t character) const;
};

/// Qt knows fonts only within an application. A program that has none gets one with no display.
void requireApplication();

/// The outlines of a run in its own coordinates, before its `placement`.
QPainterPath outlinesOf(const TextRun& run, const Font& font);

/// Draws a run in the state's font and text colour. The painter works in device pixels.
void paintText(QPainter& painter, const TextRun& run, const DrawState& state);

}  // namespace canvas
