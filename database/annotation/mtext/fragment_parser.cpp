// Splits the contents of a multiline text into runs of one formatting, for the MTEXT entity.
//
// Its twin is viewengine/render/text/mtext_parser.cpp, which parses the same codes for the view
// engine. The two answer differently on purpose: this one hands each run, stack and fraction with
// its formatting state to a receiver, which lays the lines out in the database's own terms; the
// engine's cuts the text into the fixed-size fragments of its text records, knows the frame codes
// %%t and %%v, and wraps lines itself.

#include "database/annotation/mtext/fragment_parser.h"

#include <algorithm>
#include <limits>

#include "database/include/code_page_escapes.h"
#include "database/runtime/characters.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/number_text.h"
#include "platform/system/code_page.h"

namespace {

// The base format takes one place, so braces can nest seven deep.
constexpr size_t kMaxStates = 8;
constexpr double kLeastTracking = 0.75;
constexpr double kGreatestTracking = 4;
constexpr double kLeastWidthFactor = 0.1;
constexpr double kGreatestWidthFactor = 10;

bool isLeadByte(char byte) {
    constexpr uint8_t kFirstNonAscii = 0x80;
    if (uint8_t(byte) < kFirstNonAscii || !isDoubleByteCodePage(currentCodePage())) return false;
    const auto* page = platform::CodePage::find(int(codePageNumber(currentCodePage())));
    return page && page->isLeadByte(uint8_t(byte));
}

/// The length of the escape that this letter begins after a backslash, or 0.
size_t escapeLength(char letter) {
    if (letter == 'U' || letter == 'u') return kCifLength;
    return letter == 'M' || letter == 'm' ? kMifLength : 0;
}

const char* symbolOfPercentCode(char letter) {
    switch (letter) {
        case 'c':
        case 'C':
            return "\\U+2205";
        case 'd':
        case 'D':
            return "\\U+00B0";
        case 'p':
        case 'P':
            return "\\U+00B1";
        default:
            return nullptr;
    }
}

}  // namespace

size_t kxdbCharacterLength(std::string_view text) {
    if (text.size() < 2) return 1;
    if (isLeadByte(text[0])) return 2;
    // The clamp turns 0, for a letter that begins no escape, into 1, and cuts an escape that the
    // text ends too early: "\U+2" counts as 4 bytes.
    return text[0] == '\\' ? std::clamp<size_t>(escapeLength(text[1]), 1, text.size()) : 1;
}

// The contents are held by reference and edited in place, so they must outlive the parser. The
// bytes from m_start to m_at are the run collected so far; steps move m_at on, and flush() hands
// the run out and brings m_start up to it.
MTextFragmentParser::MTextFragmentParser(std::string& contents, const MTextFormatState& base,
                                         Mode mode, MTextFragmentCallback receive,
                                         const KxUnitSettings& units)
    : m_text(contents),
      m_mode(mode),
      m_receive(std::move(receive)),
      m_units(units),
      m_states{base},
      m_styleTypeface(base.typeface.name) {}

bool MTextFragmentParser::parseFragments() {
    if (m_text.empty()) return true;
    while (m_at < m_text.size()) {
        if (!step()) return false;
    }
    // Groups left open count as one error, however many there are.
    if (m_states.size() > 1) ++m_formatErrors;
    return flush();
}

bool MTextFragmentParser::skip(char expected) {
    if (peek() != expected) return false;
    ++m_at;
    return true;
}

void MTextFragmentParser::advance(size_t count) {
    m_at = std::min(m_at + count, m_text.size());
}

bool MTextFragmentParser::step() {
    switch (peek()) {
        case '\n':
            // The line ends here anyway, so a request for a break before this run is not carried
            // out. The newline itself belongs to no run.
            if (!flush(false)) return false;
            m_start = ++m_at;
            ++m_line;
            return true;
        case ' ':
            return parseBlank();
        case '%':
            return parsePercent();
        case '{':
        case '}':
            return parseBrace();
        case '\\':
            return parseBackslash();
    }

    // Both bytes are passed together, because the second can have the value of a backslash or a
    // brace. In word mode the run before the character is handed out first, so that a line can
    // break there.
    const bool isDoubleByte = isLeadByte(peek()) && peek(1);
    if (isDoubleByte && m_mode == kWords && !flush()) return false;
    advance(isDoubleByte ? 2 : 1);
    return true;
}

bool MTextFragmentParser::parseBlank() {
    while (peek() == ' ') ++m_at;
    // In word mode "ab  cd" gives "ab  " and "cd"; otherwise blanks do not end a run.
    return m_mode != kWords || flush();
}

bool MTextFragmentParser::parsePercent() {
    if (!flush()) return false;
    ++m_at;
    // A single percent sign stays as the start of the next run, so "50%" comes out as "50" and
    // "%". With "%%d" the degree sign is handed out; with "%%x" the two signs are, and the x is
    // read as text.
    if (!skip('%')) return true;

    const char* symbol = symbolOfPercentCode(peek());
    if (symbol) ++m_at;
    return emitCode(symbol ? symbol : "%%");
}

bool MTextFragmentParser::parseBrace() {
    if (!flush()) return false;
    const bool opens = peek() == '{';
    m_start = ++m_at;

    // A brace too many changes no format and is just counted. The base format is therefore never
    // popped, and state() can rely on an entry being there.
    if (m_states.size() == (opens ? kMaxStates : 1)) {
        ++m_formatErrors;
    } else if (opens) {
        m_states.push_back(state());
        // A group inherits the format around it except for the typeface name, which goes back to
        // that of the base.
        state().typeface.name = m_styleTypeface;
    } else {
        m_states.pop_back();
    }
    return true;
}

bool MTextFragmentParser::parseBackslash() {
    constexpr size_t kCodeLength = 2;
    const char letter = peek(1);
    // In word mode "\~" stays inside the word, so no line can break at it; in run mode parseCode()
    // hands it out as a blank. The character escapes stay in the run undecoded.
    const size_t kept = letter == '~' && m_mode == kWords ? kCodeLength : escapeLength(letter);
    if (kept > 0) {
        advance(kept);
        return true;
    }

    if (!flush()) return false;
    advance(kCodeLength);
    return parseCode(letter);
}

bool MTextFragmentParser::parseCode(char letter) {
    switch (letter) {
        case '\\':
        case '{':
        case '}':
            return emitCode({&letter, 1});
        case '~':
            return emitCode(" ");
        case 'S':
            return parseStack();
        case 'P': {
            m_start = m_at;
            // The run already carries the number of the line that the break begins. Of the
            // replies, kStop alone has an effect.
            MTextRun run{MTextRun::kParagraphBreak, {}, {}, state(), ++m_line};
            return m_receive(run) != MTextReply::kStop;
        }
    }

    if (parseFormatChange(letter)) {
        m_start = m_at;
        return true;
    }
    ++m_formatErrors;
    // After the flush m_start is at the backslash, so this steps back to the letter: "\zab" gives
    // "\" and then "zab" as ordinary text.
    m_at = m_start + 1;
    return emitCode("\\");
}

bool MTextFragmentParser::parseFormatChange(char letter) {
    switch (letter) {
        case 'L':
        case 'l':
            state().isUnderlined = letter == 'L';
            return true;
        case 'O':
        case 'o':
            state().isOverlined = letter == 'O';
            return true;
        case 'A': {
            const int alignment = readInteger();
            if (alignment >= MTextFormatState::kBottom && alignment <= MTextFormatState::kTop)
                state().alignment = MTextFormatState::Alignment(alignment);
            break;
        }
        case 'C':
            state().colorIndex = uint16_t(readInteger());
            break;
        case 'F':
            readFontFiles();
            break;
        case 'f':
            readTypeface();
            break;
        case 'H':
            // The least positive double as the lower bound keeps out zero and negative heights.
            readFactor(state().height, std::numeric_limits<double>::min(),
                       std::numeric_limits<double>::max());
            break;
        case 'T':
            readFactor(state().tracking, kLeastTracking, kGreatestTracking);
            break;
        case 'W':
            readFactor(state().widthFactor, kLeastWidthFactor, kGreatestWidthFactor);
            break;
        case 'Q':
            readOblique();
            break;
        default:
            return false;
    }
    skip(';');
    return true;
}

// "\S1/2;" gives a fraction of 1 over 2 and "\S1^2;" a stack without a bar, while "\S12;" gives a
// stack with an empty lower part. If the contents end within the upper part, the whole code is
// handed out as plain text and parsing stops.
bool MTextFragmentParser::parseStack() {
    const std::string upper = readStackPart("^/;");
    if (m_at == m_text.size()) {
        ++m_formatErrors;
        emitCode(m_text.substr(m_start));
        return false;
    }

    const bool hasBar = skip('/');
    if (!hasBar) skip('^');
    const std::string lower = readStackPart(";");
    skip(';');
    return emitCode(upper, hasBar ? MTextRun::kFraction : MTextRun::kStack, lower);
}

std::string MTextFragmentParser::readUntil(std::string_view stops) {
    const size_t from = m_at;
    m_at = std::min(m_text.find_first_of(stops, from), m_text.size());
    return m_text.substr(from, m_at - from);
}

std::string MTextFragmentParser::readStackPart(std::string_view stops) {
    std::string part;
    while (m_at < m_text.size() && stops.find(peek()) == std::string_view::npos) {
        const char next = peek(1);
        if (next && isLeadByte(peek())) {
            // Copying the first byte here and the second below keeps the second from being taken
            // for a separator.
            part += m_text[m_at++];
        } else if (peek() == '\\' && next && next != 'U' && next != 'M') {
            // The backslash is dropped and the character after it copied even if it is a
            // separator, so "1\/2/3" has the upper part "1/2". Escapes with U or M keep their
            // backslash.
            ++m_at;
        }
        part += m_text[m_at++];
    }
    return part;
}

/// A number with a sign counts, but stays in the text.
int MTextFragmentParser::readInteger() {
    const char* cursor = m_text.c_str() + m_at;
    while (KxChar::isSpace(*cursor)) ++cursor;
    const int sign = KxChar::skipSign(cursor) ? -1 : 1;
    while (KxChar::isDigit(peek())) ++m_at;
    return sign * KxChar::readCount(cursor);
}

void MTextFragmentParser::readFontFiles() {
    state().fontFile = readUntil(",;");
    if (skip(',')) state().bigFontFile = readUntil(";");
    // A font file and a typeface replace each other, so each reader clears the other's name.
    state().typeface.name.clear();
}

void MTextFragmentParser::readTypeface() {
    const std::string name = readUntil("|;");
    KxDbTypeface& face = state().typeface;
    // The whole typeface is replaced, so bold and italic do not carry over. For "Roman|b1|i0;" the
    // loop passes over the bars, turns bold on and italic off, and stops at the semicolon.
    face = {.name = name.empty() ? m_styleTypeface : name};
    state().fontFile.clear();

    while (m_at < m_text.size() && peek() != ';') {
        const char option = m_text[m_at++];
        if (option == 'c') face.charSet = readInteger();
        if (option == 'p') face.pitchAndFamily = readInteger();
        if (option == 'b' || option == 'i') {
            (option == 'b' ? face.bold : face.italic) = peek() == '1';
            if (peek() != ';') advance(1);
        }
    }
}

void MTextFragmentParser::readFactor(double& value, double least, double greatest) {
    double number = 0;
    const int length = kxdbParseFractionalReal(m_text.c_str() + m_at, &number, true);
    advance(size_t(length));
    // With an x the number is a multiple of the present value: "2x" on a height of 3 gives 6. The
    // limits apply to the product, and a result outside them leaves the value as it was.
    if (skip('x') || skip('X')) number *= value;
    if (length > 0 && number >= least && number <= greatest) value = number;
}

void MTextFragmentParser::readOblique() {
    double angle = 0;
    if (kxdbParseAngle(readUntil(";").c_str(), 0, &angle, nullptr, m_units) && angle >= 0)
        state().obliqueAngle = angle;
}

bool MTextFragmentParser::flush(bool mayBreak) {
    const size_t length = m_at - m_start;
    MTextRun run{
        MTextRun::kPlain, std::string_view(m_text).substr(m_start, length), {}, state(), m_line};
    const MTextReply reply = m_receive(run);
    if (reply == MTextReply::kBreakBefore && mayBreak) {
        // The insertion makes the run's view stale, so the second call builds a new one. It may
        // not break again, which ends the recursion.
        insertLineBreak();
        return flush(false);
    }
    if (reply == MTextReply::kReplace) {
        m_text.replace(m_start, length, run.replacement);
        // Parsing goes on behind the replacement, so codes within it are not read: 2 bytes put in
        // at 10 leave m_at at 12.
        m_at = m_start + run.replacement.size();
    }
    m_start = m_at;
    return reply != MTextReply::kStop;
}

// The texts must not point into the contents, because the inserted break can move those bytes
// before the run is handed out again.
bool MTextFragmentParser::emitCode(std::string_view text, MTextRun::Kind kind,
                                   std::string_view lower) {
    MTextRun run{kind, text, lower, state(), m_line};
    MTextReply reply = m_receive(run);
    if (reply == MTextReply::kBreakBefore) {
        insertLineBreak();
        run.line = m_line;
        reply = m_receive(run);
    }
    m_start = m_at;
    return reply != MTextReply::kStop;
}

void MTextFragmentParser::insertLineBreak() {
    // The run moves one place along with its text: a start of 4 and an end of 9 become 5 and 10,
    // with the newline at 4.
    m_text.insert(m_start++, 1, '\n');
    ++m_at;
    ++m_line;
}
