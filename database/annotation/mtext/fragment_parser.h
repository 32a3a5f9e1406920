#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/include/shape_engine.h"
#include "database/runtime/number_text.h"

/// The formatting of a run of multiline text.
struct MTextFormatState {
    /// Where a run stands in a line that is taller than it.
    enum Alignment { kBottom = 0, kCenter = 1, kTop = 2 };

    std::string fontFile;  ///< empty while a typeface is chosen
    std::string bigFontFile;
    KxDbTypeface typeface;
    double height = 0;
    double widthFactor = 1;
    double obliqueAngle = 0;
    double tracking = 1;
    uint16_t colorIndex = 0;
    Alignment alignment = kBottom;
    bool isUnderlined = false;
    bool isOverlined = false;
};

/// A run of text with one formatting. It may be empty. Its texts last for one call.
struct MTextRun {
    enum Kind { kPlain, kParagraphBreak, kStack, kFraction };

    bool isStacked() const { return kind == kStack || kind == kFraction; }

    Kind kind;
    std::string_view text;   ///< of a stack, the upper part
    std::string_view lower;  ///< the lower part of a stack
    const MTextFormatState& format;
    size_t line;
    /// What the receiver fills before it answers kReplace.
    std::string replacement = {};
};

enum class MTextReply {
    kStop,
    kGoOn,
    kReplace,      ///< only for plain text as it stands in the contents
    kBreakBefore,  ///< the run comes once more, at the start of a new line
};

using MTextFragmentCallback = std::function<MTextReply(MTextRun& run)>;

/// Walks the contents of a multiline text once, obeys its format codes, and hands out the runs.
/// Line breaks and replacements that the receiver asks for are written into the contents.
class MTextFragmentParser {
public:
    /// In word mode each word is a run of its own, with the blanks after it.
    enum Mode { kRuns, kWords };

    /// The units are those of the text's drawing, in which its oblique angles are read.
    MTextFragmentParser(std::string& contents, const MTextFormatState& base, Mode mode,
                        MTextFragmentCallback receive, const KxUnitSettings& units);

    /// False when the receiver stopped it, or a stack has no separator.
    bool parseFragments();
    /// Unknown codes and unmatched braces. They stop nothing.
    int formatErrors() const { return m_formatErrors; }

private:
    MTextFormatState& state() { return m_states.back(); }
    /// Zero past the end.
    char peek(size_t ahead = 0) const {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }
    bool skip(char expected);
    void advance(size_t count);

    bool step();
    bool parseBlank();
    bool parsePercent();
    bool parseBrace();
    bool parseBackslash();
    bool parseCode(char letter);
    bool parseStack();
    bool parseFormatChange(char letter);

    std::string readUntil(std::string_view stops);
    std::string readStackPart(std::string_view stops);
    int readInteger();
    void readFontFiles();
    void readTypeface();
    void readFactor(double& value, double least, double greatest);
    void readOblique();

    bool flush(bool mayBreak = true);
    bool emitCode(std::string_view text, MTextRun::Kind kind = MTextRun::kPlain,
                  std::string_view lower = {});
    void insertLineBreak();

    std::string& m_text;
    Mode m_mode;
    MTextFragmentCallback m_receive;
    KxUnitSettings m_units;
    std::vector<MTextFormatState> m_states;
    std::string m_styleTypeface;
    size_t m_start = 0;  ///< of the run or the code at hand
    size_t m_at = 0;
    size_t m_line = 0;
    int m_formatErrors = 0;
};

/// The bytes of the character that a text begins with: those of an escape or a double-byte
/// character, or else one. The text must not be empty.
size_t kxdbCharacterLength(std::string_view text);
