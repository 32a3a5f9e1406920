// From the contents of a multi-line text to its fragments.
//
// Its twin is database/annotation/mtext/fragment_parser.cpp, which parses the same codes for the
// database's MTEXT entity. The two answer differently on purpose: this one cuts the text into the
// fixed-size fragments of the engine's text records, knows the frame codes %%t and %%v, and wraps
// lines itself; the database's hands runs, stacks and fractions with their formatting to a
// receiver that lays them out.

#include "platform/system/paths.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/number_text.h"
#include "viewengine/render/plane_geometry.h"
#include "viewengine/render/text/font_search.h"
#include "viewengine/render/text/mtext_layout.h"
#include "viewengine/render/text/text_measure.h"
#include "viewengine/render/text/text_symbols.h"

namespace tarvos {
namespace {

constexpr char kBackslash = '\\';
/// It introduces the fields of a font, and any other code as well.
constexpr char kBar = '|';
// A semicolon ends an argument and is consumed; a bar ends it too but stays to be read as the next
// introducer.
constexpr std::string_view kCodeEnds = ";|";
constexpr std::string_view kFrameStart = "%%t";
constexpr std::string_view kFrameCell = "%%v";
constexpr std::string_view kWideCode = "%%w";
// With "%%0655" the code is 065 and the last 5 is ordinary text.
constexpr size_t kMaxCodeDigits = 3;

/// It leaves room for the codes of an underline and an overline.
constexpr size_t kMaxRunLength = DWG_TEXT_SIZE - 1 - 2 * kCodeLength;
/// A line may overshoot the reference width a little.
constexpr double kWrapFactor = 1.025;
// In heights of the numerator: at height 2.5 it is raised by 3.333325.
constexpr double kNumeratorRise = 1.33333;
// The dividend is slightly less than two pi, so angles come out a trace smaller than with the
// exact constant.
constexpr double kRadiansPerDegree = 6.283184051513672 / 360;

/// What codes have set since the last group ended. 0 is nothing.
struct Remembered {
    // The values serve to carry a setting over to fragments made later: mtextFragmentInit knows
    // only the text's own settings, and startLine, wrap and closeGroup put these back. Since 0 and
    // false mean nothing, closeGroup never uses them to override a fragment.
    double height = 0;
    double widthFactor = 0;
    double oblique = 0;
    double spacing = 0;
    int colour = 0;
    bool isUnderlined = false;
    bool isOverlined = false;
};

template <class T>
void takeUnlessZero(T& field, T value) {
    if (value != T{}) field = value;
}

double realOf(std::string_view text) {
    // Parsed with float precision, and an infinity or a NaN becomes 0, so no such value reaches
    // the layout's sums.
    const float value = leadingNumber<float>(text);
    return std::isfinite(value) ? value : 0;
}

/// In decimal, in octal after a 0, or in hexadecimal after "0x".
int integerInAnyBase(std::string_view text) {
    constexpr int kOctal = 8;
    constexpr std::string_view kHexPrefix = "0x";
    // Tested before the octal case, because "0x10" starts with a 0 as well. It gives 16, while
    // "010" gives 8.
    if (platform::startsWithNoCase(text, kHexPrefix)) {
        return leadingNumber<int>(text.substr(kHexPrefix.size()), kHexadecimal);
    }
    return leadingNumber<int>(text, text.starts_with('0') ? kOctal : kDecimal);
}

bool isSignLetter(char letter) {
    return kUnicodeSigns.of(platform::asciiLower(letter)) != 0;
}

/// The font map is asked again when a font is bound, so a replacement that is too long for the name
/// of a text style can stay in it.
std::string styleNameOf(std::string_view font) {
    const std::string substitute = substitutedFont(font);
    return substitute.size() < DWG_NAME_SIZE ? substitute : std::string(font);
}

/// A style's font as the font map replaces it: by its whole name, else by its file name alone.
std::string styleFontOf(std::string_view font) {
    // Only the name to look up is answered, not its replacement; mtextStyleFonts passes it on to
    // styleNameOf, which substitutes it.
    if (substitutedFont(font) != font) return std::string(font);
    const std::string_view fileName = platform::fileNameOf(font);
    return substitutedFont(fileName) != fileName ? std::string(fileName) : std::string(font);
}

/// The fragment that is being filled is the last of the layout's.
class MTextParser {
public:
    // The pen starts one text height below the insertion point, on the first baseline. The fonts
    // must be looked up before m_styleFont copies the name. The layout is left with one empty
    // fragment, so current() has something to refer to from the start.
    MTextParser(MTextLayout& layout, const DwgRecord& dwg)
        : m_layout(layout),
          m_mtext(layout.mtext),
          m_dwg(dwg),
          m_rest(orEmpty(m_mtext.text)),
          m_pen{0, -m_mtext.height} {
        mtextStyleFonts();
        m_styleFont = m_font;
        m_layout.fragments = {mtextFragmentInit()};
    }

    // Each turn consumes at least one character. A single '%' falls through to addCharacter, and
    // so does any character without a special meaning. An opening brace saves no state; it only
    // makes the next code that calls flushPendingText start a new fragment.
    void parse() {
        while (!m_rest.empty()) {
            const char c = take(1).front();
            if (c == '%' && takeIf('%')) {
                readSequence();
            } else if (c == kBackslash || c == kBar) {
                readFormatCode(c);
            } else if (c == '{') {
                m_hasPendingText = true;
            } else if (c == '}') {
                closeGroup();
            } else {
                addCharacter(c);
            }
        }
    }

private:
    // Reading

    std::string_view take(size_t count) {
        // A count past the end, npos included, takes all that is left, which lets callers pass the
        // result of a failed search.
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    // The second operand is there to consume the character; it holds whenever the first does.
    bool takeIf(char c) { return m_rest.starts_with(c) && !take(1).empty(); }

    /// What follows a code letter. A bar stays, to introduce the next code.
    std::string_view takeArgument() {
        // In "\ftxt|b0;" the first call takes "txt" and leaves "|b0;" for readFormatCode. Without
        // either end sign the argument is the whole rest.
        const std::string_view argument = take(m_rest.find_first_of(kCodeEnds));
        takeIf(';');
        return argument;
    }

    // Fragments

    MTextFragment& current() { return m_layout.fragments.back(); }

    /// The finished fragments of the current one's line. The very first counts from the start.
    MTextLine listedLine() {
        // The current fragment is left out so that changeHeight can compare its new height with
        // what the line had before.
        const std::span all(m_layout.fragments);
        return mtextLine(all.first(std::max<size_t>(all.size() - 1, 1)), current().line);
    }

    // Starts from the text's own settings, not from those of the current fragment. Only the
    // alignment carries over, because a group's end does not reset it.
    MTextFragment mtextFragmentInit() const {
        MTextFragment fragment;
        fragment.height = m_mtext.height;
        fragment.widthFactor = m_mtext.widthFactor;
        fragment.oblique = m_mtext.oblique;
        fragment.colour = m_mtext.textColour;
        fragment.isVertical = m_layout.isVertical;
        fragment.lineHeight = m_mtext.height * kLineSpacing;
        fragment.alignment = m_alignment;
        return fragment;
    }

    void mtextFlush() {
        MTextFragment next = mtextFragmentInit();
        next.offset = {m_pen.x, current().offset.y};
        next.line = current().line;
        next.fontName = m_styleFont;
        // The vector may move its fragments here, so a reference obtained from current() must not
        // be used after a flush.
        m_layout.fragments.push_back(std::move(next));
    }

    void flushPendingText() {
        // Codes in a row share one fragment, since readFormatCode clears the flag after each of
        // them. The flag is also set by an opening brace, so this can close a fragment without
        // text, unlike flushUnlessEmpty.
        if (m_hasPendingText) mtextFlush();
    }

    void flushUnlessEmpty() {
        if (!current().text.empty()) mtextFlush();
    }

    /// Goes on in a fragment that looks the same, since a TEXT holds only so many characters.
    void continueRun() {
        // Both halves of the run need the font of a group that is still open, as closeGroup will
        // name it only in the last fragment.
        if (!m_pendingFont.empty()) current().fontName = m_pendingFont;
        MTextFragment next = current();
        const size_t lastBlank = next.text.rfind(' ');
        // The last word comes along with its blank, so that the line can still wrap there.
        const bool movesWord = lastBlank != next.text.npos && lastBlank > kMaxRunLength / 2;
        // The character before the blank moves as well, which puts the blank at index 1 of the new
        // run; wrap gives up on a blank at index 0. With the last blank at 200, 199 characters
        // stay.
        const size_t kept = movesWord ? lastBlank - 1 : next.text.size();
        next.text.erase(0, kept);
        next.advance = advanceOf(next.text, next);
        // The moved characters have already advanced the pen, so the new fragment starts that much
        // behind it.
        next.offset.x = m_pen.x - next.advance;
        current().text.resize(kept);
        current().advance -= next.advance;
        m_layout.fragments.push_back(std::move(next));
    }

    void append(std::string_view piece, double advance) {
        // A piece is added whole or not at all, so a code such as "%%c" is never split between two
        // fragments.
        if (current().text.size() + piece.size() > kMaxRunLength) continueRun();
        current().text += piece;
        current().advance += advance;
        current().offset.y = m_pen.y;
        m_pen.x += advance;
    }

    /// The fragment keeps the remembered height and width factor.
    void startLine() {
        // Reset before the flush, because mtextFlush takes the new fragment's x offset from the
        // pen.
        m_pen.x = 0;
        mtextFlush();
        MTextFragment& fragment = current();
        if (m_remembered.height > 0) fragment.height = m_remembered.height;
        if (m_remembered.widthFactor > 0) fragment.widthFactor = m_remembered.widthFactor;
        ++fragment.line;
        // At height 2.5 the baseline drops by 4.16665. The remembered height has to be in place by
        // now, as it sets this distance.
        m_pen.y -= fragment.height * kLineSpacing;
        fragment.offset.y = m_pen.y;
    }

    // Measuring

    void mtextStyleFonts() {
        // Without a valid style the text is measured with TXT.SHX and no big font.
        DwgTstyle style;
        const bool hasStyle = dwgTstyleGet(&m_dwg, m_mtext.style, &style) == DWG_OK;
        m_font = styleNameOf(styleFontOf(hasStyle ? textOf(style.font) : "TXT.SHX"));
        m_bigFont = hasStyle ? textOf(style.bigFont) : "";
    }

    double widthOf(std::string_view text, const MTextFragment& fragment) const {
        // The font comes from the parser's m_font, not from the fragment's fontName, which may not
        // be filled in until its group ends. The fragment supplies only the scale.
        if (text.empty()) return 0;
        return viewTextMeasure(textMeasureContext(), m_font, m_bigFont, text, m_measureKind) *
               fragment.widthScale();
    }

    double advanceOf(std::string_view text, const MTextFragment& fragment) const {
        // In vertical flow every character takes one line height down the column, whatever its
        // font.
        return m_layout.isVertical ? text.size() * fragment.lineHeight : widthOf(text, fragment);
    }

    double widthByCharacters(const MTextFragment& fragment) const {
        double width = 0;
        // Characters are measured singly, the way addCharacter does it in horizontal flow, so a
        // stacked part is as wide as the same characters in a run.
        for (const char& c : fragment.text) width += widthOf({&c, 1}, fragment);
        return width;
    }

    // Characters

    void addCharacter(char c) {
        m_hasPendingText = true;
        const bool isCentred =
            m_mtext.attachment == kTopCentre || m_mtext.attachment == kMiddleCentre;
        const bool startsLine = current().text.empty() && current().offset.x == 0;
        // Blanks at the start of a line are dropped for these two centred attachments; elsewhere
        // they are kept and advance the pen.
        if (c != ' ' || !isCentred || !startsLine) {
            append({&c, 1}, advanceOf({&c, 1}, current()));
            if (!m_layout.isVertical) dropLeftBearing();
        }
        // A reference width of 0 turns wrapping off. With a width of 100, the line wraps once the
        // pen is past 102.5.
        if (m_mtext.width != 0 && m_pen.x > kWrapFactor * m_mtext.width) wrap();
    }

    /// The first character of a frame's cell starts with its ink.
    void dropLeftBearing() {
        // Runs after append has measured the character with the kind that a frame code set.
        // Putting the kind back here limits the effect to that one character.
        if (std::exchange(m_measureKind, kMeasureAdvance) == kMeasureAdvance) return;
        current().offset.x -= viewTextMeasureLeftBearing() * current().widthScale();
    }

    void wrap() {
        MTextFragment& full = current();
        const size_t blank = full.text.rfind(' ');
        // Only the current fragment is searched. Without a blank after its first character the
        // line runs on past the reference width.
        if (blank == full.text.npos || blank == 0) return;

        // "one two" keeps "one" and carries "two" over, while the blank between them disappears.
        // The word is copied and measured first, because the text is cut next and startLine ends
        // the use of this reference.
        const std::string word = full.text.substr(blank + 1);
        full.advance -= widthOf(std::string_view(full.text).substr(blank), full);
        full.text.resize(blank);
        const double wordWidth = widthOf(word, full);
        if (!m_pendingFont.empty()) full.fontName = m_pendingFont;

        startLine();
        // startLine has restored height and width factor; the colour and the two lines are put
        // back here so that the word looks as it did before the wrap.
        takeUnlessZero(current().colour, m_remembered.colour);
        current().isUnderlined = m_remembered.isUnderlined;
        current().isOverlined = m_remembered.isOverlined;
        append(word, wordWidth);
    }

    // "%%" sequences

    void readSequence() {
        // The two percent signs are already consumed. Digits are tried first, then signs, whose
        // code stays in the text unresolved, then the frame codes in either case, and last a
        // literal percent sign.
        const std::string_view digits = leadingDigits(m_rest.substr(0, kMaxCodeDigits));
        const char letter = m_rest.empty() ? '\0' : m_rest.front();
        if (!digits.empty()) {
            addCodedCharacter(static_cast<char>(leadingNumber<int>(take(digits.size()))));
        } else if (isSignLetter(letter)) {
            const std::string sign = std::string(kCodePrefix).append(take(1));
            append(sign, widthOf(sign, current()));
            m_hasPendingText = true;
        } else if (takeIf(kFrameStartLetter) || takeIf(platform::asciiUpper(kFrameStartLetter))) {
            startFrame();
        } else if (takeIf(kFrameCellLetter) || takeIf(platform::asciiUpper(kFrameCellLetter))) {
            endFrameCell();
        } else {
            addCodedCharacter('%');
            // Unless this was "%%%", reading goes on at the second sign.
            if (!takeIf('%')) m_rest = {m_rest.data() - 1, m_rest.size() + 1};
        }
    }

    void addCodedCharacter(char c) {
        m_hasPendingText = true;
        if (!isSignLetter(c)) flushUnlessEmpty();
        // A code of 0 adds no character, though it still counts as pending text.
        if (c != '\0') addCharacter(c);
    }

    void startFrame() {
        flushPendingText();
        append(kFrameStart, m_mtext.cellGap);
        // Set after the frame code is appended, so that it applies to the first character of the
        // cell and not to the code.
        m_measureKind = kMeasureWithoutLeftBearing;
        m_layout.hasFrames = true;
        mtextFlush();
    }

    void endFrameCell() {
        flushPendingText();
        // Taking off the right bearing measures the gap from the end of the last character's ink
        // instead of from its advance.
        append(kFrameCell,
               m_mtext.cellGap - viewTextMeasureRightBearing() * current().widthScale());
        m_measureKind = kMeasureWithoutLeftBearing;
        current().offset.x = m_pen.x;
        current().colour = m_mtext.frameColour;
        // When the code opens its fragment, the gap is added to the pen once more, so the next
        // cell's text starts clear of the divider by the same distance.
        if (current().text.starts_with(kFrameCell)) m_pen.x += m_mtext.cellGap;
        mtextFlush();
    }

    // Format codes

    void readFormatCode(char introducer) {
        // An introducer at the very end of the contents is dropped.
        if (m_rest.empty()) return;
        const std::string_view atLetter = m_rest;
        const char letter = take(1).front();
        // Escaped signs and wide characters count as text, so they return before the pending flag
        // is cleared below.
        switch (platform::asciiUpper(letter)) {
            case kBackslash:
            case '{':
            case '}':
                return addCharacter(letter);
            case 'M':
                take(std::size("+n") - 1);
                return addWideCode();
            case 'U':
                take(std::size("+") - 1);
                return addWideCode();
        }
        if (applyCode(letter, introducer == kBar)) {
            m_hasPendingText = false;
        } else {
            // For an unknown letter only the introducer is lost: reading resumes at the letter,
            // and "\xy" comes out as "xy".
            m_rest = atLetter;
        }
    }

    void addWideCode() {
        const std::string code = std::string(kWideCode).append(take(kHexDigitCount));
        // The code stands for a single character, so in vertical flow it takes one line height and
        // not one for each of its letters, as advanceOf would count.
        append(code, m_layout.isVertical ? current().lineHeight : widthOf(code, current()));
        m_hasPendingText = true;
    }

    /// False for a letter that is no code.
    bool applyCode(char letter, bool isFontField) {
        const char code = platform::asciiUpper(letter);
        // Bold and italic are read and ignored, as are C and P after a bar. There they are fields
        // of a font: in "\ftxt|c0;" the c0 does not set a colour, whereas "\C1;" does.
        if (code == 'B' || code == 'I' || (isFontField && (code == 'C' || code == 'P'))) {
            takeArgument();
            return true;
        }
        switch (code) {
            case 'A':
                setAlignment();
                return true;
            case 'C':
                flushUnlessEmpty();
                set(&MTextFragment::colour, &Remembered::colour,
                    leadingNumber<int>(takeArgument()));
                return true;
            case 'F':
                // The name waits in m_pendingFont until closeGroup, wrap or continueRun gives it
                // to a fragment, while m_font changes at once so that the next characters are
                // measured with it.
                flushPendingText();
                m_pendingFont = takeArgument();
                m_font = styleNameOf(m_pendingFont);
                return true;
            case 'H':
                changeHeight();
                return true;
            case 'L':
                // A capital switches the line on and a small letter switches it off. No argument
                // is read, here or for O and P.
                flushUnlessEmpty();
                set(&MTextFragment::isUnderlined, &Remembered::isUnderlined, letter == code);
                return true;
            case 'O':
                flushUnlessEmpty();
                set(&MTextFragment::isOverlined, &Remembered::isOverlined, letter == code);
                return true;
            case 'P':
                startLine();
                return true;
            case 'Q':
                setInHorizontalFlow(&MTextFragment::oblique, &Remembered::oblique,
                                    kRadiansPerDegree);
                return true;
            case 'S':
                readStack();
                return true;
            case 'T':
                setInHorizontalFlow(&MTextFragment::spacing, &Remembered::spacing, 1);
                return true;
            case 'W':
                setInHorizontalFlow(&MTextFragment::widthFactor, &Remembered::widthFactor, 1);
                return true;
            default:
                return false;
        }
    }

    template <class T>
    void set(T MTextFragment::*field, T Remembered::*remembered, T value) {
        // Both are written: the current fragment shows the value now, and m_remembered hands it on
        // to later ones.
        current().*field = value;
        m_remembered.*remembered = value;
    }

    void setInHorizontalFlow(double MTextFragment::*field, double Remembered::*remembered,
                             double unit) {
        flushPendingText();
        // The argument is consumed in vertical flow too, where the value is ignored; otherwise it
        // would turn up as text.
        const double value = realOf(takeArgument()) * unit;
        if (!m_layout.isVertical) set(field, remembered, value);
    }

    void setAlignment() {
        flushUnlessEmpty();
        const int alignment = integerInAnyBase(m_rest);
        // Values above 3 count as bottom. The choice is kept in m_alignment and not among the
        // remembered values, so it outlasts the group.
        m_alignment = alignment > kAlignNone ? kAlignBottom : alignment;
        current().alignment = m_alignment;
        take(1);
        takeIf(';');
    }

    void setHeight(double height) {
        current().height = height;
        // The first line has no line above it to keep clear of, so its height goes without the
        // line spacing.
        current().lineHeight = current().line == 1 ? height : height * kLineSpacing;
    }

    void changeHeight() {
        flushPendingText();
        const std::string_view argument = takeArgument();
        // The search starts at the second character, as a factor needs a number before its x. With
        // a text height of 2.5, "\H2x;" gives 5, and "\H0.5x;" later in the same group goes back
        // to 2.5.
        const bool isRelative = argument.find_first_of("xX", 1) != argument.npos;
        const double base = m_remembered.height != 0 ? m_remembered.height : m_mtext.height;
        m_remembered.height = static_cast<float>(realOf(argument) * (isRelative ? base : 1));
        setHeight(m_remembered.height);

        // A line moves down to make room for its tallest text.
        const float lineHeight = static_cast<float>(mtextLineHeight(m_layout, listedLine()));
        // On a second line holding text of height 2.5, the line height is 4.16665. Changing to 5
        // makes it 8.3333, so the whole line and the pen go down by 4.16665. With nothing finished
        // in the line, the bare height is compared instead.
        const double lack =
            current().lineHeight - (lineHeight == 0 ? current().height : lineHeight);
        if (lack <= 0) return;
        for (MTextFragment& fragment : mtextLine(m_layout.fragments, current().line)) {
            fragment.offset.y -= lack;
        }
        m_pen.y -= lack;
    }

    // Groups are not stacked: any closing brace applies and forgets everything remembered so far,
    // even if an outer group is still open. The values go to the fragment being filled before it
    // is flushed, and an empty one stays current for the text that follows.
    void closeGroup() {
        m_hasPendingText = false;
        MTextFragment& fragment = current();
        if (m_pendingFont.empty()) mtextStyleFonts();
        fragment.fontName = std::exchange(m_pendingFont, {});

        const Remembered remembered = std::exchange(m_remembered, {});
        takeUnlessZero(fragment.oblique, remembered.oblique);
        takeUnlessZero(fragment.spacing, remembered.spacing);
        takeUnlessZero(fragment.widthFactor, remembered.widthFactor);
        takeUnlessZero(fragment.colour, remembered.colour);
        takeUnlessZero(fragment.isUnderlined, remembered.isUnderlined);
        takeUnlessZero(fragment.isOverlined, remembered.isOverlined);
        if (remembered.height != 0) setHeight(remembered.height);
        flushUnlessEmpty();
    }

    // Stacked fractions

    void readStack() {
        const std::string_view stack = m_rest.substr(0, m_rest.find(';'));
        // A caret anywhere means a stack without a bar, even if there is a slash as well. With
        // neither sign no parts are made and the contents are skipped.
        const bool hasBar = stack.find('^') == stack.npos;
        const size_t separator = stack.find(hasBar ? '/' : '^');
        if (separator != stack.npos) {
            mtextStack(stackPart(stack.substr(0, separator)),
                       stackPart(stack.substr(separator + 1)), hasBar);
        }
        // mtextStack adds fragments without moving the pen, so the pen is set from the advances of
        // the line, where the stack counts with its wider part.
        m_pen.x = mtextLineWidth(mtextLine(m_layout.fragments, current().line));
        current().offset.x = m_pen.x;
        m_layout.hasStacks = true;
        takeArgument();
    }

    MTextFragment stackPart(std::string_view text) {
        const MTextFragment& before = current();
        MTextFragment part;
        part.text = text.substr(0, kMaxRunLength);
        part.height = before.height;
        part.widthFactor = before.widthFactor;
        part.oblique = before.oblique;
        part.spacing = before.spacing;
        part.colour = before.colour;
        part.line = before.line;
        // Both parts start at the pen with the look of the current fragment; mtextStack then moves
        // them apart.
        part.offset = {m_pen.x, before.offset.y};
        part.advance = widthByCharacters(part);
        return part;
    }

    void mtextStack(MTextFragment numerator, MTextFragment denominator, bool hasBar) {
        const bool isWiderAbove = numerator.advance > denominator.advance;
        // The wider part carries the bar so that it spans the whole fraction: a line under the
        // numerator or one over the denominator.
        if (hasBar) {
            (isWiderAbove ? numerator.isUnderlined : denominator.isOverlined) = true;
        }
        MTextFragment& narrower = isWiderAbove ? denominator : numerator;
        // Parts 6 and 2 wide put the narrower one 2 further right. This has to come before its
        // advance is cleared, which keeps the stack from counting twice in the line's width.
        if (hasBar) narrower.offset.x += std::abs(numerator.advance - denominator.advance) / 2;
        narrower.advance = 0;

        // The numerator's offset already places it, so the alignment within the line must not
        // raise it again.
        numerator.alignment = kAlignNone;
        numerator.offset.y += kNumeratorRise * numerator.height;
        numerator.lineHeight = numerator.height * kLineSpacing;
        denominator.lineHeight = denominator.height * kNumeratorRise + numerator.lineHeight;
        // A stack that opens a later line has only startLine's drop above it, so both parts and
        // the current fragment go further down to make room for the numerator.
        if (m_pen.x == 0 && current().line > 1) {
            for (MTextFragment* fragment : {&numerator, &denominator, &current()}) {
                fragment->offset.y -= denominator.lineHeight * kLineSpacing;
            }
        }
        m_pen.y = denominator.offset.y;
        if (m_layout.isVertical) {
            // Along and across change places. With equal widths and a height of 2.5 the
            // denominator is 3.333325 lower, which becomes 3.333325 further along the column.
            const Vec2 apart = denominator.offset - numerator.offset;
            denominator.offset = numerator.offset - Vec2{apart.y, apart.x};
        }

        MTextFragment next = mtextFragmentInit();
        next.line = current().line;
        next.offset.y = current().offset.y;
        // An empty fragment follows the parts, since the last one is always the one being filled.
        // The current fragment stays in front of them, even without text.
        m_layout.fragments.insert(m_layout.fragments.end(), {numerator, denominator, next});
    }

    MTextLayout& m_layout;
    const DwgMText& m_mtext;
    const DwgRecord& m_dwg;
    // A view into the contents that m_mtext points to, which must stay unchanged while parsing.
    std::string_view m_rest;
    // x runs along the line; y is the baseline, negative below the insertion point.
    Vec2 m_pen;
    Remembered m_remembered;
    int m_alignment = kAlignBottom;
    /// Text, or an opening brace, has come since the last code.
    bool m_hasPendingText = false;
    /// The font of the last code, until its group ends.
    std::string m_pendingFont;
    // The style's own font, kept from construction; mtextFlush names it in each fragment it opens.
    std::string m_styleFont;
    /// What characters are measured with.
    std::string m_font;
    std::string m_bigFont;
    // Differs from the plain advance only between a frame code and the character that follows it.
    TextMeasureKind m_measureKind = kMeasureAdvance;
};

}  // namespace

// Replaces whatever fragments the layout had. At least one is left even for empty contents, and
// the last may have no text.
void mtextParse(MTextLayout& layout, const DwgRecord& dwg) {
    MTextParser(layout, dwg).parse();
}

}  // namespace tarvos
