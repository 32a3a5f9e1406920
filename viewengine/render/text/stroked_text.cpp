/*
 * Draws one TEXT's string as strokes. The text is eaten from the front, one escape, one code
 * sequence or one byte at a time, and each character ends as a code for the shape interpreter.
 * Overlines, underlines and frames bypass the interpreter and go straight to the device, so its
 * pen is handed over before them and put back afterwards. Positions are in text units, where a
 * capital is 1 high, until localPixel turns them into pixels.
 */
#include "viewengine/render/text/stroked_text.h"

#include "viewengine/model/fixed_text.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/number_text.h"
#include "viewengine/render/text/shape_interpreter.h"
#include "viewengine/render/text/text_symbols.h"

using namespace tarvos;

// In the units of a text's height. frameEdgeAtPen divides it by that height, so the gap looks the
// same around small and large texts.
double viewTextFrameGap = 0;

namespace {

constexpr SignCodes kShapes10Signs{0x7F, 0x80, 0x81};
// These lie past kDirectCodes, so viewShxGetDef finds them by a search and not in its table.
constexpr SignCodes kShapes11Signs{0x100, 0x101, 0x102};

constexpr std::string_view kUnicodeEscape = "\\U+";
/// A digit follows, which names a code page.
constexpr std::string_view kMultiByteEscape = "\\M+";

// In text units. The negative x sets both ends of a line slightly left of the pen.
constexpr Vec2 kOverlineOffset{-0.15, 1.2};
constexpr Vec2 kUnderlineOffset{-0.15, -0.2};
// A heightScale outside these limits leaves the spacing as the font has it.
constexpr double kLeastSpacing = 0.75;
constexpr double kGreatestSpacing = 4;

/// In pixels.
struct FrameEdge {
    Vec2 top;
    Vec2 bottom;
};

/// The cells of one frame are texts of their own, so it outlives each.
FrameEdge leftFrameEdge;

// The result refers to a constant that lives as long as the program, so StrokedText can keep the
// reference.
const SignCodes& signsOf(FontKind kind) {
    if (kind == FontKind::Unicode) return kUnicodeSigns;
    return kind == FontKind::Shapes11 ? kShapes11Signs : kShapes10Signs;
}

class StrokedText {
public:
    StrokedText(ViewRecord& view, const DwgEntRecord& record, TextFonts fonts, bool isVertical)
        : m_view(view),
          m_text(record.text),
          m_fonts(fonts),
          m_signs(signsOf(fonts.main->kind)),
          m_shapes(view, record.header, fonts, isVertical),
          m_rest(textOf(record.text.text)) {}

    // Each round takes at least one byte, so the loop ends. A line that the text never closes is
    // drawn up to the last pen position.
    void draw() {
        while (!m_rest.empty()) drawNext();
        if (m_overlineStart) toggleLine(m_overlineStart, kOverlineOffset);
        if (m_underlineStart) toggleLine(m_underlineStart, kUnderlineOffset);
        m_shapes.pen().handOver();
    }

private:
    // A count beyond the end takes what is left, so an escape that is cut short yields fewer
    // characters.
    std::string_view take(size_t count) {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    // Takes the prefix only on a match. The second half is true for any prefix that is not empty,
    // and is there to consume it.
    bool takeIf(std::string_view prefix) {
        return m_rest.starts_with(prefix) && !take(prefix.size()).empty();
    }

    // The cast keeps bytes from 0x80 up positive. At the end of the text the result is 0, which
    // drawCode ignores.
    int takeByte() { return m_rest.empty() ? 0 : static_cast<uint8_t>(take(1).front()); }

    void drawNext() {
        if (takeIf(kUnicodeEscape)) {
            drawWideCode();
        } else if (takeIf(kMultiByteEscape)) {
            // Drops the code page digit: the code that follows is looked up in the same way for
            // every page.
            take(1);
            drawWideCode();
        } else if (takeIf(kCodePrefix)) {
            drawSequence();
        } else {
            drawByte();
        }
    }

    bool isLeadByte(int byte) const {
        return m_fonts.big &&
               std::ranges::any_of(m_fonts.big->escapeRanges, [byte](EscapeRange range) {
                   return range.first <= byte && byte <= range.last;
               });
    }

    // With a big font, the bytes 0x83 and 0x41 become the code 0x8341 if 0x83 is a lead byte. A
    // lead byte at the very end is paired with 0.
    void drawByte() {
        const int byte = takeByte();
        if (isLeadByte(byte)) {
            drawCode(byte << 8 | takeByte());
        } else {
            drawCode(byte == kUnicodeSigns.degree ? m_signs.degree : byte);
        }
    }

    // Of the codes written this way only the diameter sign is moved, and only for a Shapes10 font.
    // The others go to the font unchanged.
    void drawWideCode() {
        const int code = leadingNumber<uint16_t>(take(kHexDigitCount), kHexadecimal);
        const bool isMoved =
            code == kUnicodeSigns.diameter && m_fonts.main->kind == FontKind::Shapes10;
        drawCode(isMoved ? m_signs.diameter : code);
    }

    void drawSequence() {
        // Digits come before letters: a number names a shape directly, without passing through the
        // sign table.
        if (const size_t digits = leadingDigits(m_rest).size()) {
            drawCode(leadingNumber<uint16_t>(take(digits)));
            return;
        }
        switch (const char letter = platform::asciiLower(static_cast<char>(takeByte()))) {
            case '%':
                return drawCode(letter);
            case kWideCodeLetter:
                return drawWideCode();
            case kOverlineLetter:
                return toggleLine(m_overlineStart, kOverlineOffset);
            case kUnderlineLetter:
                return toggleLine(m_underlineStart, kUnderlineOffset);
            case kFrameStartLetter:
                // Only notes the edge. Nothing is drawn until a cell is closed.
                leftFrameEdge = frameEdgeAtPen();
                return;
            case kFrameCellLetter:
                return closeFrameCell();
            default:
                return drawCode(m_signs.of(letter));
        }
    }

    void drawCode(int code) {
        if (code == 0) return;
        m_shapes.viewShapeChar(code);
        // The pen has already advanced, so only the difference from 1 is added: 1.5 moves it on by
        // 0.5, and 0.8 moves it back by 0.2.
        const double spacing = m_text.heightScale;
        if (spacing != 1 && spacing >= kLeastSpacing && spacing <= kGreatestSpacing) {
            m_shapes.pen().moveTo(m_shapes.pen().position() + Vec2{spacing - 1, 0});
        }
    }

    // The first call notes the start in pixels, and the second draws from there and clears it,
    // which makes the next call a start again.
    void toggleLine(std::optional<Vec2>& start, Vec2 offset) {
        const Vec2 pen = m_shapes.pen().position();
        const Vec2 here = localPixel(m_view, {pen.x + offset.x, pen.y + offset.y, 0});
        if (!start) {
            start = here;
            return;
        }
        m_shapes.pen().handOver();
        m_view.dev->ops.moveTo(m_view.dev, *start);
        m_view.dev->ops.lineTo(m_view.dev, here);
        // Drawing the line moved the device's point, so the pen returns to where the next
        // character begins.
        m_shapes.pen().moveTo(pen);
        start.reset();
    }

    FrameEdge frameEdgeAtPen() {
        const Vec2 pen = m_shapes.pen().position();
        // A height of 0 gets no gap, which avoids a division by zero. A gap of 0.1 around a text
        // 0.5 high is 0.2 text units, so the top lies at 1.2.
        const double gap = m_text.height == 0 ? 0 : viewTextFrameGap / m_text.height;
        const double z = m_text.insertion.z;
        return {localPixel(m_view, {pen.x, 1 + gap, z}),
                localPixel(m_view, {pen.x, pen.y - gap, z})};
    }

    void closeFrameCell() {
        const FrameEdge right = frameEdgeAtPen();
        m_shapes.pen().handOver();
        viewQuadLines(&m_view, leftFrameEdge.top, right.top, right.bottom, leftFrameEdge.bottom);
        // The right edge serves as the left edge of the next cell, so a row of cells needs only
        // one frame start.
        leftFrameEdge = right;
        m_shapes.pen().moveTo(m_shapes.pen().position());
    }

    ViewRecord& m_view;
    const DwgText& m_text;
    TextFonts m_fonts;
    const SignCodes& m_signs;
    ShapeInterpreter m_shapes;
    std::string_view m_rest;
    // In pixels, and empty while no such line is open.
    std::optional<Vec2> m_overlineStart;
    std::optional<Vec2> m_underlineStart;
};

}  // namespace

// `fonts.main` must not be null, since its kind picks the sign codes. `fonts.big` may be. The
// record must stay unchanged during the call, because the text is read in place.
void tarvos::drawStrokedText(ViewRecord& view, const DwgEntRecord& record, TextFonts fonts,
                             bool isVertical) {
    StrokedText(view, record, fonts, isVertical).draw();
}

// Takes pixels. The first corner comes again at the end to close the outline: one move and four
// lines.
int viewQuadLines(ViewRecord* view, Vec2 first, Vec2 second, Vec2 third, Vec2 fourth) {
    DevRecord* dev = view->dev;
    dev->ops.moveTo(dev, first);
    for (const Vec2 corner : {second, third, fourth, first}) dev->ops.lineTo(dev, corner);
    return 1;
}
