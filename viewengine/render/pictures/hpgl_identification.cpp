// A plot file starts with nothing but known commands, escape sequences and job lines.

#include "platform/system/ascii.h"
#include "viewengine/render/number_text.h"
#include "viewengine/render/pictures/hpgl_interpreter.h"

using namespace tarvos;

namespace {

// Walks through the bytes by shortening m_rest, without drawing anything. The view does not own
// its bytes, so they must outlive the object.
class StartOfPlot {
public:
    explicit StartOfPlot(std::string_view bytes) : m_rest(bytes) {}

    bool isSound() {
        if (m_rest.empty()) return false;
        skipWhile([this](char c) { return c == m_terminator || c == ';'; });
        while (!m_rest.empty()) {
            if (m_rest.front() == kEscape) {
                skipEscapeSequence();
            } else if (m_rest.front() == kJobLine) {
                skipTo("\n");
            } else if (!skipCommand()) {
                return false;
            }
            // Passes over parameters and separators, so that the next round begins at something
            // that can be judged.
            skipWhile([](char c) { return !startsCommand(c); });
        }
        return true;
    }

private:
    void skip(size_t count) { m_rest = withoutFirst(m_rest, count); }
    // Stops in front of the character found, which is why a label needs one more skip to pass its
    // terminator.
    void skipTo(std::string_view ends) { skip(m_rest.find_first_of(ends)); }

    template <class Test>
    void skipWhile(Test test) {
        while (!m_rest.empty() && test(m_rest.front())) skip(1);
    }

    void skipEscapeSequence() {
        skip(1);
        if (m_rest.starts_with('.')) {
            skip(2);
        } else {
            skipTo(";\n\x1B");
        }
    }

    /// False for what is no command. One that the bytes end in may be any.
    bool skipCommand() {
        std::string mnemonic;
        while (mnemonic.size() < 2) {
            if (m_rest.empty()) return true;
            if (!isLetter(m_rest.front())) return false;
            // Letter case does not matter: pu is read as PU.
            mnemonic += platform::asciiUpper(m_rest.front());
            skip(1);
            skipWhile(isSeparator);
        }
        if (mnemonic == "BP") skipPlotOptions();
        // The data of PE is encoded and may contain letters, which would otherwise be read as
        // commands.
        if (mnemonic == "PE") skipTo(";");
        if (mnemonic == "LB") skipTo({&m_terminator, 1});
        // Later labels end at the new character, so it has to be remembered here. In DT*;LBHi*PU;
        // the label ends at the asterisk, and PU is the next command.
        if (mnemonic == "DT" && !m_rest.empty()) m_terminator = m_rest.front();
        // For LB this steps over the terminator that closes the label, and for DT over the
        // character that has just become the terminator.
        if (mnemonic == "LB" || mnemonic == "DT") skip(1);
        return HpglInterpreter::isMnemonic(mnemonic);
    }

    void skipPlotOptions() {
        bool isQuoted = false;
        // Quoted text may hold semicolons and letters. In BP1,"A;B"; the semicolon between the
        // quotes is passed over, and the walk stops at the last one.
        skipWhile([&isQuoted](char c) {
            if (c == '"') isQuoted = !isQuoted;
            return isQuoted || (c != ';' && !startsCommand(c));
        });
    }

    std::string_view m_rest;
    char m_terminator = kDefaultLabelTerminator;
};

}  // namespace

int hpglFileIdentify(const char* fileName) {
    return identifyPicture(fileName,
                           [](std::string_view start) { return StartOfPlot(start).isSound(); });
}
