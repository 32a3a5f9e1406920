// The boxes of a feature control frame. Their texts are measured and drawn as multiline texts.

#include <algorithm>

#include "database/annotation/fcf/fcf_impl.h"
#include "database/annotation/pushed_reference.h"
#include "database/core/database_impl.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/include/mtext.h"
#include "database/include/text_style_table.h"

namespace {

using Texts = std::vector<std::string_view>;

constexpr std::string_view kBoxSeparator = "%%v";
constexpr std::string_view kSymbolStart = "{\\Fgdt;";
// The start has 7 characters, so a whole symbol has 9, as in "{\Fgdt;j}".
constexpr size_t kSymbolLength = kSymbolStart.size() + 2;  // the symbol and the closing brace

// The parts are views into the text and are valid only as long as it is. Empty parts are kept, so
// "a%%v%%vb" gives "a", "" and "b", and an empty text gives one empty part.
Texts split(std::string_view text, std::string_view separator) {
    Texts parts;
    for (size_t end; (end = text.find(separator)) != text.npos;
         text.remove_prefix(end + separator.size()))
        parts.push_back(text.substr(0, end));
    parts.push_back(text);
    return parts;
}

Texts boxesOf(std::string_view line) {
    Texts boxes = split(line, kBoxSeparator);
    // Separators at an end or next to each other make no empty box: "a%%v%%vb" has two boxes.
    std::erase(boxes, "");
    return boxes;
}

/// CECOLOR of the drawing: the engine holds it while the drawing is current. Without a drawing,
/// the current drawing's.
KxCmColor currentColorOf(const KxDbDatabase* drawing) {
    if (!drawing) return kxdbLegacy().header.cecolor;
    if (const KxDbLegacyState* legacy = drawing->imp()->legacyState())
        return legacy->header.cecolor;
    return drawing->imp()->header().cecolor();
}

/// A ByBlock colour shows as the colour that new entities of the drawing take.
int16_t shownColor(const KxCmColor& color, const KxDbDatabase* drawing) {
    const bool isByBlock = color.colorIndex() == KxDb::kColorByBlock;
    return int16_t((isByBlock ? currentColorOf(drawing) : color).colorIndex());
}

// Measures and draws one frame from its texts, sizes and axes. It refers to the frame and holds
// views into its text, so the frame must outlive it and keep its text unchanged meanwhile. The
// draw pointer may be null for getBoundingPoints(), but draw() needs one.
class FrameLayout {
public:
    FrameLayout(const KxDbImpFcf& frame, KxGiWorldDraw* draw)
        : m_frame(frame),
          m_draw(draw),
          m_sizes(frame.sizes()),
          m_lines(frame.lines()),
          m_up(frame.normal.crossProduct(frame.direction).normal()) {}

    // Gives the corners from the top left one clockwise, as seen with the text upright. The width
    // is that of the widest line and the height is the sum of the lines. Without any line, the
    // four points fall together at the location.
    void getBoundingPoints(KxGePoint3dArray& points) const {
        double width = 0;
        double height = 0;
        for (const std::string_view line : m_lines) {
            width = std::max(width, lineWidth(line));
            height += lineHeight(line);
        }
        const KxGePoint3d topLeft = firstCorner();
        points.append(topLeft);
        points.append(topLeft + along(width));
        points.append(topLeft + along(width) - m_up * height);
        points.append(topLeft - m_up * height);
    }

    void draw(const KxDbDimVars& variables) {
        const KxDbDatabase* drawing = shownDrawing();
        m_textColor = shownColor(variables.dimclrt, drawing);
        m_lineColor = shownColor(variables.dimclrd, drawing);
        KxGePoint3d topLeft = firstCorner();
        // The abort is asked for before each line, so a long frame can stop between two lines.
        for (size_t index = 0; index < m_lines.size() && !m_draw->regenAbort(); ++index) {
            // Leads from the top edge of this line to its bottom edge. Lines may differ in height,
            // so it is computed anew, and the next line starts where this one ends.
            const KxGeVector3d down = m_up * -lineHeight(m_lines[index]);
            drawLine(index, topLeft, down);
            topLeft += down;
        }
    }

private:
    // The direction has unit length, so the factor is a true distance.
    KxGeVector3d along(double distance) const { return m_frame.direction * distance; }

    /// A box's text, with the middle of its left edge one gap after a point.
    std::unique_ptr<KxDbMText> boxText(std::string_view contents,
                                       const KxGePoint3d& edge = {}) const {
        const auto* style = kxdbPeek<KxDbTextStyleTableRecord>(m_sizes.textStyle);
        auto text = std::make_unique<KxDbMText>();
        text->setNormal(m_frame.normal);
        text->setDirection(m_frame.direction);
        text->setLocation(edge + along(m_sizes.gap));
        text->setAttachment(KxDbMText::kMiddleLeft);
        text->setTextStyle(m_sizes.textStyle);
        // A text style with a fixed height wins over the height from the dimension variables.
        text->setTextHeight(style && style->textSize() > 0 ? style->textSize()
                                                           : m_sizes.textHeight);
        text->setContents(std::string(contents).c_str());
        return text;
    }

    // One gap is left on either side of the text; boxText() has already moved the text by the left
    // one.
    double boxWidth(const KxDbMText& text) const { return text.actualWidth() + 2 * m_sizes.gap; }

    double lineWidth(std::string_view line) const {
        double width = 0;
        for (const std::string_view box : boxesOf(line)) width += boxWidth(*boxText(box));
        return width;
    }

    // The boxes of a line share one height. Their contents are measured as a single text, so the
    // tallest of them decides.
    double lineHeight(std::string_view line) const {
        std::string joined;
        for (const std::string_view box : boxesOf(line)) joined += box;
        return boxText(joined)->actualHeight(m_draw) + 2 * m_sizes.gap;
    }

    KxGePoint3d firstCorner() const {
        return m_frame.location + m_up * (m_lines.empty() ? 0 : lineHeight(m_lines[0]) / 2);
    }

    /// The symbol that the first two lines share, in one box as high as both; else empty.
    std::string_view compositeSymbol() const {
        if (m_lines.size() < 2 || !m_lines[0].starts_with(kSymbolStart)) return {};
        const std::string_view symbol = m_lines[0].substr(0, kSymbolLength);
        return symbol == m_lines[1].substr(0, kSymbolLength) ? symbol : std::string_view();
    }

    // Draws the boxes of one line and its outline. For a shared symbol it leaves an opening at the
    // left, as wide as the symbol's box, so that no stroke cuts through that box.
    void drawLine(size_t index, const KxGePoint3d& topLeft, const KxGeVector3d& down) const {
        const std::string_view symbol = index < 2 ? compositeSymbol() : std::string_view();
        KxGeVector3d opening;
        if (!symbol.empty()) {
            // For the first line, topLeft + down is the border between the first two lines, which
            // centers the symbol on it. The second line builds the text for its width alone.
            const auto text = boxText(symbol, topLeft + down);
            if (index == 0) drawText(*text);
            opening = along(boxWidth(*text));
        }

        KxGePoint3d top = topLeft + opening;
        bool followsBox = !symbol.empty();
        // Past the symbol the line usually goes on with a separator, whose empty box boxesOf()
        // drops.
        for (const std::string_view box : boxesOf(m_lines[index].substr(symbol.size()))) {
            // A stroke is drawn to the left of a box only if another one precedes it. The shared
            // symbol counts as such, so the first box after it gets a stroke too.
            if (std::exchange(followsBox, true)) drawStroke({top, top + down});
            const auto text = boxText(box, top + down / 2);
            drawText(*text);
            top += along(boxWidth(*text));
        }

        const KxGePoint3d bottomLeft = topLeft + down;
        if (index == 0) {
            drawStroke({bottomLeft, topLeft, top, top + down, bottomLeft + opening});
        } else {
            drawStroke({topLeft + opening, top, top + down, bottomLeft, topLeft});
        }
    }

    void drawText(KxDbMText& text) const {
        text.setColorIndex(m_textColor);
        text.worldDraw(m_draw);
    }

    /// The frame's own drawing; for a frame in none, the drawing that it is drawn for, if known.
    const KxDbDatabase* shownDrawing() const {
        if (m_frame.database()) return m_frame.database();
        const KxGiContext* context = m_draw->context();
        return context ? context->database() : nullptr;
    }

    void drawStroke(std::initializer_list<KxGePoint3d> points) const {
        // The traits are set anew for each stroke, since the texts drawn in between go through the
        // same draw object and may have left others.
        m_draw->subEntityTraits().setColor(m_lineColor);
        m_draw->subEntityTraits().setLineType(m_frame.linetypeId());
        m_draw->geometry().polyline(points.size(), points.begin());
    }

    const KxDbImpFcf& m_frame;
    KxGiWorldDraw* m_draw;
    KxDbImpFcf::Sizes m_sizes;
    // Views into the frame's text, not copies.
    Texts m_lines;  ///< up to the first empty one
    KxGeVector3d m_up;
    int16_t m_textColor = 0;
    int16_t m_lineColor = 0;
};

}  // namespace

Texts KxDbImpFcf::lines() const {
    Texts lines = split(text, "\n");
    // An empty line ends the frame: of "A\nB\n\nC" the lines A and B remain. A newline at the end
    // adds no line either.
    lines.erase(std::ranges::find(lines, ""), lines.end());
    return lines;
}

void KxDbImpFcf::getBoundingPoints(KxGePoint3dArray& points) const {
    FrameLayout(*this, nullptr).getBoundingPoints(points);
}

bool KxDbImpFcf::worldDraw(KxGiWorldDraw* draw) {
    // The frame's texts are in no drawing: they take their styles and fonts from the frame's.
    const KxDbDrawingContextInUse served(database());
    if (m_needsStyle) {
        // Its own sizes stay, to become overrides at its next change.
        m_dimStyle = firstDimStyle();
    } else {
        // Makes sizes() work out its values again when the layout below asks for them, so changes
        // of the style since the last drawing show.
        m_isStyleApplied = false;
    }

    KxDbBlockReference reference;
    reference.setPropertiesFrom(entity());
    // Stays pushed until the function returns. The reference is declared before it and therefore
    // outlives it.
    const KxDbPushedReference pushed(draw, reference);
    FrameLayout(*this, draw).draw(dimVars());
    return true;
}
