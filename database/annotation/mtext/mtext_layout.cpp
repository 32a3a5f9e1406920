/*
 * Breaks a text into lines or columns, measures them and hands out its pieces with their
 * positions. The constructor does the measuring: a first pass wraps, a second collects the metrics
 * of each line, and then the lines are stacked, which sets their origins and writes the sizes into
 * the text. forEachPiece parses once more and places each run from those origins with a moving
 * pen. Each pass runs through parse, which picks the style of a run and resets pen and pending gap
 * on a new line. In vertical text a "line" is a column, and its pitch is its length.
 */
#include "database/annotation/mtext/mtext_layout.h"

#include <algorithm>

#include "database/core/legacy/drawing_context.h"

namespace {

using Size = MTextRunGauge::Size;
constexpr auto kInkOnly = MTextRunGauge::kInkOnly;
constexpr auto kWithBlanks = MTextRunGauge::kWithBlanks;

// As shares of the text height.
constexpr double kLineGap = 1.0 / 3;
// Lies between neighbouring columns, whereas kGapInColumn separates the runs within one.
constexpr double kColumnGap = 2.0 / 3;
constexpr double kGapInColumn = 1.0 / 2;
constexpr double kStackGap = 1.0 / 3;
// Strokes are measured from the baseline: at height 3 the underline lies 0.6 below it and the
// overline 3.6 above it.
constexpr double kUnderlineRise = -0.2;
constexpr double kOverlineRise = 1.2;
constexpr double kLeastDescent = 0.05;

Size stacked(const Size& upper, const Size& lower, double textHeight) {
    // At text height 3, parts of 4 by 2 and 6 by 2 make a stack of 6 by 5: the wider part sets the
    // width, and a gap of 1 joins the two heights.
    return {.width = std::max(upper.width, lower.width),
            .height = kStackGap * textHeight + upper.height + lower.height};
}

Size tightSize(const MTextRunGauge& gauge, const MTextRun& run) {
    // Blanks at the ends of a plain run do not count here, which lets wrap accept a word whose
    // trailing blank passes the limit.
    if (!run.isStacked()) return gauge.measure(run.text, kInkOnly);
    return stacked(gauge.measureStackPart(run.text), gauge.measureStackPart(run.lower),
                   run.format.height);
}

Size fullSize(const MTextRunGauge& gauge, const MTextRun& run) {
    const Size size = gauge.measure(run.text, kWithBlanks);
    return run.isStacked() ? stacked(size, gauge.measure(run.lower, kWithBlanks), run.format.height)
                           : size;
}

/// The blanks at the end of a text that is not empty, or else its last character.
std::string_view tailOf(std::string_view text) {
    // In a text of blanks alone the search finds nothing, and adding 1 to npos gives 0, so the
    // whole text is the tail. "ab" with two blanks gives the two blanks, and "abc" gives "c".
    if (text.ends_with(' ')) return text.substr(text.find_last_not_of(' ') + 1);
    while (kxdbCharacterLength(text) < text.size()) text.remove_prefix(kxdbCharacterLength(text));
    return text;
}

}  // namespace

KxDbImpMText::Layout::Layout(const KxDbImpMText& text, KxGiWorldDraw* draw)
    : m_text(text),
      m_units(kxdbUnitSettingsOf(text.database())),
      m_contents(text.m_contents),
      m_base(text.baseFormat()),
      m_isVertical(text.isVertical()),
      m_up(text.upDirection()) {
    // Without a base format there is no gauge, and parse returns before it would need one.
    if (m_base) m_gauge.emplace(*m_base, draw);
    computeLayout();
}

void KxDbImpMText::Layout::computeLayout() {
    // This pass puts breaks in where the words overrun the width, so that the next one meets each
    // line under its own number.
    if (m_text.wraps()) {
        parse(MTextFragmentParser::kWords,
              [&](const MTextRun& run, MTextLineMetrics& line) { return wrap(run, line); });
    }

    // The wrapping pass used these metrics as running totals, so they start afresh. One line
    // remains even for an empty text, and stackLines relies on that when it takes the last one.
    m_lines.assign(1, {});
    const auto measure = m_isVertical ? &Layout::measureInColumn : &Layout::measureInLine;
    parse(MTextFragmentParser::kRuns, [&](const MTextRun& run, MTextLineMetrics& line) {
        (this->*measure)(run, line);
        return MTextReply::kGoOn;
    });

    if (m_isVertical) {
        stackColumns();
    } else {
        stackLines();
    }
}

void KxDbImpMText::Layout::parse(MTextFragmentParser::Mode mode, const Step& step) {
    if (!m_base) return;

    std::optional<size_t> line;
    const auto receive = [&](const MTextRun& run) {
        // The number starts out unset, so the first run resets the pen as well.
        if (line != run.line) {
            line = run.line;
            m_penOffset = {};
            m_pendingGap = 0;
        }
        // The parts of a stack are set horizontally even inside a column.
        m_style = m_gauge->fragmentTextStyle(run.format, m_isVertical && !run.isStacked());
        // A run without a style ends the pass. The step may therefore use the gauge and m_style
        // without a test.
        return m_style ? step(run, reserveLines(run.line)) : MTextReply::kStop;
    };
    MTextFragmentParser(m_contents, *m_base, mode, receive, m_units).parseFragments();
}

MTextLineMetrics& KxDbImpMText::Layout::reserveLines(size_t line) {
    // Growing can move the metrics, so the returned reference holds only until a later call.
    if (line >= m_lines.size()) m_lines.resize(line + 1);
    return m_lines[line];
}

MTextReply KxDbImpMText::Layout::wrap(const MTextRun& run, MTextLineMetrics& line) {
    // A break before nothing would leave an empty line after each that is full.
    if (run.text.empty() && run.lower.empty()) return MTextReply::kGoOn;

    const Size tight = tightSize(*m_gauge, run);
    double& used = m_isVertical ? line.pitch : line.width;
    // With a limit of 10 and 7 used, a word with 3.5 of ink moves to the next line. One with 3 of
    // ink and a trailing blank of 1 stays and brings the total to 11. The first word of a line is
    // accepted whatever its size; otherwise a word wider than the limit would be broken before
    // again and again.
    if (used > 0 && used + (m_isVertical ? tight.height : tight.width) > m_text.width)
        return MTextReply::kBreakBefore;

    const Size full = fullSize(*m_gauge, run);
    const double height = run.isStacked() ? tight.height : full.height;
    used += m_isVertical ? kGapInColumn * run.format.height + height : full.width;
    return MTextReply::kGoOn;
}

void KxDbImpMText::Layout::measureInColumn(const MTextRun& run, MTextLineMetrics& column) {
    const Size size = fullSize(*m_gauge, run);
    // The gap left by the run before counts only once something with height follows it.
    if (!run.text.empty() && size.height > 0) column.pitch += m_pendingGap;

    m_pendingGap = kGapInColumn * run.format.height;
    column.width = std::max(column.width, size.width);
    // The measured height of a plain run includes the gap after it, which is held back as pending.
    // Two runs of height 2 that measure 6 and 4 make a column of 5 + 1 + 3 = 9. A stack includes
    // no such gap.
    column.pitch += run.isStacked() ? size.height : size.height - m_pendingGap;
}

void KxDbImpMText::Layout::measureInLine(const MTextRun& run, MTextLineMetrics& line) {
    const Size full = m_gauge->measure(run.text, kWithBlanks);
    // The exchange spends the gap once. It has to come before widthInLine, which sets the next
    // one; a run without width leaves it waiting.
    if (full.width > 0) line.width += std::exchange(m_pendingGap, 0);

    if (run.isStacked()) {
        const Size size = tightSize(*m_gauge, run);
        m_pendingGap = m_gauge->blankMargin();
        line.width += size.width;
        line.height = std::max(line.height, size.height);
        line.pitch = std::max(line.pitch, size.height);
        return;
    }

    // Letters that rise above the nominal height make the line taller, but low ones do not shrink
    // it. At height 3 with a top of 2.5 the line keeps 3, and its pitch is 4.
    const double height = std::max(run.format.height, full.top);
    if (full.width > 0) line.width += widthInLine(run.text, full.width, line);
    line.height = std::max(line.height, height);
    line.pitch = std::max(line.pitch, height + kLineGap * run.format.height);
    line.descent = std::max(line.descent, full.depth);
}

/// A line is as wide as its ink, and its leading blanks: the room after a run becomes the pending
/// gap, which counts only when more text follows.
double KxDbImpMText::Layout::widthInLine(std::string_view text, double fullWidth,
                                         MTextLineMetrics& line) {
    double width = fullWidth;
    const size_t leadingBlanks = text.find_first_not_of(' ');
    if (line.width == 0 && leadingBlanks != text.npos) {
        // The first run of a line starts at its ink, so the bearing is dropped. Leading blanks do
        // count, so their width is added again. placePlain shifts the first run by its bearing to
        // match.
        width -= m_gauge->measure(text, kInkOnly).leftBearing;
        width += m_gauge->measure(text.substr(0, leadingBlanks), kWithBlanks).width;
    }
    // With a full width of 10 and 1.5 of room after the last character, the line grows by 8.5 and
    // the 1.5 waits for the next run.
    m_pendingGap = m_gauge->roomAfter(tailOf(text));
    return width - m_pendingGap;
}

void KxDbImpMText::Layout::stackLines() {
    const double gap = kLineGap * m_text.height;
    const MTextLineMetrics& last = m_lines.back();
    double width = 0;
    // Starting one gap below zero leaves gaps between the lines alone, not after the last.
    double height = -gap;
    for (const MTextLineMetrics& line : m_lines) {
        width = std::max(width, line.width);
        height += line.pitch + gap;
    }
    // At text height 3, two lines of height 3 and pitch 4 add up to -1 + 5 + 5 = 9. If the last
    // has next to no descent, its line gap of 1 is taken off, and the 8 left reaches exactly to
    // its baseline. A single line counts its height and descent instead.
    if (m_lines.size() == 1) {
        height = last.height + last.descent;
    } else if (last.descent < kLeastDescent * last.height) {
        height -= kLineGap * last.height;
    }
    m_text.m_actualWidth = width;
    m_text.m_actualHeight = height;

    double top = m_text.shareAbove() * height;
    for (MTextLineMetrics& line : m_lines) {
        // The origin is an offset from the location to the start of the baseline. Each line is
        // shifted by its own width, which aligns them one by one. In the example above, attached
        // at the top, the baselines lie 3 and 8 below the location.
        line.origin =
            m_up * (top - line.height) - m_text.direction * (m_text.shareBefore() * line.width);
        top -= line.pitch + gap;
    }
}

void KxDbImpMText::Layout::stackColumns() {
    const double gap = kColumnGap * m_text.height;
    // Columns are counted like lines, with no gap after the last: two of width 3 at text height 3
    // take -2 + 5 + 5 = 8.
    double width = -gap;
    double height = 0;
    for (const MTextLineMetrics& column : m_lines) {
        width += column.width + gap;
        height = std::max(height, column.pitch);
    }
    m_text.m_actualWidth = width;
    m_text.m_actualHeight = height;

    double left = -m_text.shareBefore() * width;
    for (MTextLineMetrics& column : m_lines) {
        // Columns follow each other along the direction, and each is shifted up by a share of its
        // own length, so short ones are aligned separately.
        column.origin = m_text.direction * left + m_up * (m_text.shareAbove() * column.pitch);
        left += column.width + gap;
    }
}

void KxDbImpMText::Layout::forEachPiece(const Receiver& receive, bool alongLines) {
    // A caller may ask for positions along the lines although the text was measured in columns.
    m_isPenVertical = m_isVertical && !alongLines;
    parse(MTextFragmentParser::kRuns, [&](const MTextRun& run, MTextLineMetrics& line) {
        if (run.kind == MTextRun::kPlain && run.text.empty()) return MTextReply::kGoOn;

        const auto place = run.isStacked() ? &Layout::placeStack : &Layout::placePlain;
        // A paragraph break is passed on as a null piece, so that a receiver can tell paragraphs
        // apart.
        const bool goesOn = run.kind == MTextRun::kParagraphBreak
                                ? receive(nullptr)
                                : (this->*place)(run, line, receive);
        // Placement and receiver both work with the run's style, so it is let go only after they
        // are done.
        m_gauge->forgetStyle();
        return goesOn ? MTextReply::kGoOn : MTextReply::kStop;
    });
}

bool KxDbImpMText::Layout::placePlain(const MTextRun& run, const MTextLineMetrics& line,
                                      const Receiver& receive) {
    const MTextFormatState& format = run.format;
    const Size size = m_gauge->measure(run.text, kWithBlanks);
    const std::string_view first = run.text.substr(0, kxdbCharacterLength(run.text));
    // Only a pen that has not moved yet is at the start of a line, where the ink should begin
    // exactly at the origin.
    const double bearing =
        m_penOffset.isZeroLength() ? m_gauge->measure(first, kInkOnly).leftBearing : 0;

    KxGePoint3d position = m_text.location + line.origin + m_penOffset - m_text.direction * bearing;
    if (!m_isPenVertical)
        position += m_up * ((line.height - format.height) * int{format.alignment} / 2);

    MTextPiece piece{MTextPiece::kPlain, run.text, format, *m_style, position, size};
    if (format.isUnderlined)
        piece.underline = stroke(position, kUnderlineRise * format.height, size.width);
    if (format.isOverlined)
        piece.overline = stroke(position, kOverlineRise * format.height, size.width);
    // The bearing was already taken off the position, so the pen moves that much less.
    advancePen(size.width - bearing, size.height);
    return receive(&piece);
}

bool KxDbImpMText::Layout::placeStack(const MTextRun& run, const MTextLineMetrics& line,
                                      const Receiver& receive) {
    const MTextFormatState& format = run.format;
    const Size upper = m_gauge->measureStackPart(run.text);
    const Size lower = m_gauge->measureStackPart(run.lower);
    const Size whole = stacked(upper, lower, format.height);
    const double gap = kStackGap * format.height;

    // The pen stands on the baseline of the upper part.
    const double rises[] = {gap + lower.height, (line.height + gap) / 2,
                            line.height - format.height};
    const double rise = m_isPenVertical ? -upper.height : rises[format.alignment];
    const KxGePoint3d pen = m_text.location + line.origin + m_penOffset + m_up * rise;

    const bool hasBar = run.kind == MTextRun::kFraction;
    const auto startOf = [&](const Size& part) {
        // A fraction centres its narrower part: widths of 4 and 6 indent the upper part by 1.
        // Other stacks align both parts at the left.
        const double indent = hasBar ? (whole.width - part.width) / 2 : 0;
        return pen + m_text.direction * (indent - part.leftBearing);
    };
    MTextPiece top{MTextPiece::kUpper, run.text,       format,
                   *m_style,           startOf(upper), m_gauge->measure(run.text, kWithBlanks)};
    const MTextPiece bottom{MTextPiece::kLower,
                            run.lower,
                            format,
                            *m_style,
                            startOf(lower) - m_up * (gap + lower.height),
                            m_gauge->measure(run.lower, kWithBlanks)};
    // The bar runs through the middle of the gap, as wide as the wider part, and travels as the
    // underline of the upper piece.
    if (hasBar) top.underline = stroke(pen, -gap / 2, whole.width);

    advancePen(whole.width + m_gauge->blankMargin(), whole.height + kGapInColumn * format.height);
    // The lower part is not offered when the receiver stops at the upper one.
    return receive(&top) && receive(&bottom);
}

MTextPiece::Stroke KxDbImpMText::Layout::stroke(const KxGePoint3d& from, double rise,
                                                double length) const {
    const KxGePoint3d start = from + m_up * rise;
    return {start, start + m_text.direction * length};
}

void KxDbImpMText::Layout::advancePen(double width, double height) {
    // In a column the pen moves down, against the up direction, and the width is not used.
    m_penOffset += m_isPenVertical ? m_up * -height : m_text.direction * width;
}
