// Turns a text into the numbers of its shapes, and draws or measures them.

#include <cstring>

#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/style_fonts.h"
#include "database/include/code_page_escapes.h"
#include "database/runtime/characters.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/escape_conversion.h"
#include "database/runtime/locale_info.h"
#include "database/vectorize/fonts/current_fonts.h"
#include "database/vectorize/fonts/shape_pen.h"

namespace {

// One element of the text. The code is a Unicode value if isUnicode is set, and otherwise a number
// to look up as a shape.
struct Character {
    int code;
    bool isUnicode = false;
    /// An escape never takes part in a "%%" sequence.
    bool isEscaped = false;

    bool is(char plain) const { return code == plain && !isEscaped; }
    bool isDigit() const { return code >= '0' && code <= '9' && !isEscaped; }
};

using Characters = std::vector<Character>;

struct Sign {
    char letter;
    char16_t unicode;
    int shape;
};

constexpr Sign kSigns[] = {
    {'d', 0x00B0, KxDbShapeFont::kDegreeShape},
    {'p', 0x00B1, KxDbShapeFont::kPlusMinusShape},
    {'c', 0x2205, KxDbShapeFont::kDiameterShape},
};

const Sign* signOf(std::optional<char16_t> unicode) {
    for (const Sign& sign : kSigns) {
        // An empty optional equals no sign, so a code without a Unicode counterpart gives null.
        if (sign.unicode == unicode) return &sign;
    }
    return nullptr;
}

Character characterOf(const Sign& sign) {
    return kxdbUnifontActive() ? Character{sign.unicode, true} : Character{sign.shape};
}

/// A character of the code page. Shape files keep the three signs at numbers of their own.
Character codePageCharacter(int code) {
    const Sign* sign = signOf(kxdbDrawingCharacter(code));
    // A shape of the big font for this very code has precedence over the sign's own number.
    return sign && !kxdbUnifontActive() && !shfindbig(code) ? Character{sign->shape}
                                                            : Character{code};
}

Character unicodeCharacter(char16_t unicode) {
    // Without a big font there is no code to look for, and the character stays Unicode unless it
    // is one of the signs.
    const std::optional<uint16_t> code =
        kxdbBigFontActive() ? kxdbLocaleInfo().page().codeOf(unicode) : std::nullopt;
    if (const Sign* sign = signOf(unicode)) {
        return code && !kxdbUnifontActive() && shfindbig(*code) ? Character{*code}
                                                                : characterOf(*sign);
    }
    return code ? Character{*code} : Character{unicode, true};
}

/// Takes one byte, or a lead byte and the byte after it, off the text.
int takeCode(std::string_view& text) {
    const platform::ByteView bytes = platform::asBytes(text);
    const bool isPair = bytes.size() > 1 && shisleadbyte(bytes[0]);
    text.remove_prefix(isPair ? 2 : 1);
    return isPair ? bytes[0] << 8 | bytes[1] : bytes[0];
}

Character takeEscape(std::string_view& text, size_t length, Character character) {
    text.remove_prefix(length);
    character.isEscaped = true;
    return character;
}

Character takeShapeFileCharacter(std::string_view& text) {
    // In a code page where the backslash is a lead byte, it belongs to a pair and can't open an
    // escape.
    if (text[0] == '\\' && !shisleadbyte('\\')) {
        if (const auto unicode = kxdbUnicodeEscapeAt(text)) {
            return takeEscape(text, kCifLength, unicodeCharacter(*unicode));
        }
        // Without a big font this escape isn't resolved, and its backslash is taken as an ordinary
        // character.
        if (const auto escape = kxdbMultibyteEscapeAt(text); escape && kxdbBigFontActive()) {
            return takeEscape(text, kMifLength, codePageCharacter(escape->code));
        }
    }
    return codePageCharacter(takeCode(text));
}

Character takePackedCharacter(std::string_view& text) {
    if (const auto escape = kxdbMultibyteEscapeAt(text)) {
        return takeEscape(text, kMifLength, {escape->code, true});
    }
    return {takeCode(text), true};
}

Characters unicodeCharacters(std::string_view text) {
    // Without the tables of the code page nothing can be converted, so the text comes out empty
    // after the message.
    const platform::CodePage* page = kxdbCodePageTables(codePageNumber(currentCodePage()));
    if (!page) {
        reportCodePageError(kCodePageNotAvailable);
        return {};
    }
    Characters characters;
    for (const char16_t unicode : kxdbEscapedToWide(text, *page))
        characters.push_back({unicode, true});
    return characters;
}

/// `unifont` is the one that takes the whole text, if any does.
Characters charactersOf(std::string_view text, const KxDbUnifont* unifont) {
    if (unifont && unifont->encoding() != KxDbUnifont::kPackedDoubleBytes) {
        return unicodeCharacters(text);
    }
    Characters characters;
    while (!text.empty()) {
        characters.push_back(unifont ? takePackedCharacter(text) : takeShapeFileCharacter(text));
    }
    return characters;
}

/// A line over or under the text, from where it is turned on to where it is turned off.
class ScoreLine {
public:
    explicit ScoreLine(double height) : m_offset(kOverhang, height, 0) {}

    // The first call notes where the pen is, and the second draws from there to where the pen is
    // by then.
    void toggle() {
        if (m_start) return end();
        m_start = kxdbPen().position;
    }

    // May be called with no line open, as run does at the end of a text; it then does nothing.
    void end() {
        KxDbShapePen& pen = kxdbPen();
        if (m_start && !pen.isStopped()) pen.line(*m_start + m_offset, pen.position + m_offset);
        m_start.reset();
    }

private:
    static constexpr double kOverhang = -0.15;

    KxGeVector3d m_offset;
    std::optional<KxGePoint3d> m_start;
};

// Splits the text into characters up front, then walks through them, resolving "%%" sequences and
// handing each result to shdraw. With drawing off it merely counts.
class TextWalk {
public:
    TextWalk(std::string_view text, bool drawing, KxGiWorldDraw* draw)
        : m_unifont(kxdbBigFontActive() ? nullptr : kxdbCurrentFonts().unifont()),
          m_text(charactersOf(text, m_unifont)),
          m_drawing(drawing),
          m_draw(draw) {}

    /// Answers the number of characters.
    int run(bool literal) {
        kxdbPen().target = m_draw;
        while (m_next < m_text.size() && !(m_drawing && kxdbPen().isStopped())) {
            if (!literal && isAt(m_next, '%') && isAt(m_next + 1, '%')) {
                m_next += 2;
                controlSequence();
            } else {
                emit(m_text[m_next++]);
            }
        }
        // Closes lines that the text turned on but not off. Without drawing the pen hasn't moved,
        // so there is nothing to close.
        if (m_drawing) {
            m_overscore.end();
            m_underscore.end();
        }
        return m_count;
    }

private:
    static constexpr double kOverscoreHeight = 1.2;
    static constexpr double kUnderscoreHeight = -0.2;

    bool isAt(size_t index, char plain) const {
        return index < m_text.size() && m_text[index].is(plain);
    }

    void controlSequence() {
        if (m_next == m_text.size()) return;
        // The number is a Unicode value if a unifont takes the text and a shape number otherwise.
        if (m_text[m_next].isDigit()) return emit({takeNumber(), m_unifont != nullptr});

        const Character selector = m_text[m_next++];
        const auto selects = [&](char letter) {
            return selector.is(letter) || selector.is(platform::asciiUpper(letter));
        };
        for (const Sign& sign : kSigns) {
            if (selects(sign.letter)) return emit(characterOf(sign));
        }
        if (selects('o')) {
            m_overscore.toggle();
        } else if (selects('u')) {
            // "%%%" gives a single percent sign. After any other unknown selector, a unifont shows
            // the selector, and a shape file font drops the sequence.
            m_underscore.toggle();
        } else if (selects('%') || m_unifont) {
            emit(selector);
        }
    }

    int takeNumber() {
        constexpr size_t kMaxDigits = 3;
        // Stops after three digits, so "%%0651" gives character 65 followed by an ordinary "1".
        const size_t end = std::min(m_next + kMaxDigits, m_text.size());
        int number = 0;
        for (; m_next < end && m_text[m_next].isDigit(); ++m_next) {
            number = number * 10 + KxChar::digitValue(static_cast<char>(m_text[m_next].code));
        }
        return number;
    }

    void emit(const Character& character) {
        ++m_count;
        if (!m_drawing) return;

        int& mode = kxdbPen().measureMode;
        const int leastMode = m_unifont ? KxDbShapePen::kMeasuring : KxDbShapePen::kMeasuringSpaces;
        // Lifts the mode for the length of one space, so that its moves with the pen up count for
        // the box. A shape file font measured with kMeasuring is below its least mode, and its
        // spaces get no such lift.
        const int rise = character.code == ' ' && mode >= leastMode ? 1 : 0;
        mode += rise;
        // The result is dropped, so a character that fails doesn't keep the rest of the text from
        // being drawn.
        shdraw(character.code, character.isUnicode, m_draw);
        mode -= rise;
    }

    // Must stay ahead of m_text, whose initializer uses it.
    const KxDbUnifont* const m_unifont;
    const Characters m_text;
    const bool m_drawing;
    KxGiWorldDraw* const m_draw;
    size_t m_next = 0;
    int m_count = 0;
    ScoreLine m_overscore{kOverscoreHeight};
    ScoreLine m_underscore{kUnderscoreHeight};
};

/// Leaves the box of what `drawing` draws in kxdbTextExtents.
template <class Drawing>
int measure(KxDbShapePen::MeasureMode mode, Drawing drawing) {
    KxDbShapePen& pen = kxdbPen();
    pen.box = {};
    pen.measureMode = mode;
    drawing();
    // The pen is shared, so a mode left on would make later drawing go into the box.
    pen.measureMode = KxDbShapePen::kDrawing;

    kxdbTextExtents() = {};
    // The extents are already cleared here, so a failed measurement doesn't leave those of an
    // earlier text.
    if (pen.box.isEmpty()) return -1;
    const KxGePoint3d& low = pen.box.minPoint();
    const KxGePoint3d& high = pen.box.maxPoint();
    kxdbTextExtents() = {{low.x, low.y}, {high.x, high.y}};
    return 0;
}

}  // namespace

// Answers -1 for TrueType text and 0 for a null text or literal drawing. Otherwise it gives the
// count after "%%" sequences are resolved: "%%d5" counts as 2.
int shtext(const char* text, bool drawing, int length, bool literal, KxGiWorldDraw* draw) {
    if (is_tt_text()) return -1;
    if (!text) return 0;

    // A negative length means up to the terminator. Any other length is an upper limit, and a
    // terminator before it still ends the text.
    const std::string_view whole(text, length < 0 ? std::strlen(text) : strnlen(text, length));
    const int count = TextWalk(whole, drawing, draw).run(literal);
    return drawing && literal ? 0 : count;
}

KxDbTextExtents& kxdbTextExtents() {
    static KxDbTextExtents extents;
    return extents;
}

// The style has to be loaded before its factors are read, and the pen placed before measuring,
// since each point goes through the placement on its way into the box. With rotation 0 and
// insertion at the origin, the box is relative to the start of the text.
int kxdbTextBox(const char* text, double height, bool measureSpaces, int length, bool literal,
                KxGiWorldDraw* /*draw*/) {
    kxdbTextExtents() = {};
    if (smioLoadTextStyle(kxdbLegacy().textStyleIndex) <= 0 || is_tt_text()) return -1;

    const KxDbLegacyTextStyle& style = kxdbLegacyTextStyle();
    shpset(0, height, {}, style.widthFactor, style.oblique, style.generation, nullptr, 0, nullptr);
    // Drawing is on although there is no target, because the walk runs no shapes without it. The
    // pen's measure mode turns the strokes into a box.
    return measure(measureSpaces ? KxDbShapePen::kMeasuringSpaces : KxDbShapePen::kMeasuring,
                   [&] { shtext(text, true, length, literal, nullptr); });
}

// Measures a single shape, without mirroring and without reading the current style for its
// proportions.
int kxdbShapeBox(int number, double height, double widthFactor, double oblique) {
    shpset(0, height, {}, widthFactor, oblique, 0, nullptr, 0, nullptr);
    return measure(KxDbShapePen::kMeasuring, [&] { shdraw(number, false, nullptr); });
}
