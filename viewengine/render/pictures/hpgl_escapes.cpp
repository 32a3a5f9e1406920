// What a plot file says to the printer rather than to the plotter.

#include "viewengine/render/pictures/hpgl_interpreter.h"

namespace tarvos {
namespace {

constexpr std::string_view kUniversalExit = "-12345X";

}  // namespace

// Starts at the character after the escape. It is only peeked at, so one that matches no case
// stays unread for the caller.
void HpglInterpreter::escapeSequence() {
    switch (m_reader.peek()) {
        case '%':
            m_reader.take();
            return switchLanguage();
        case '&':
            m_reader.take();
            return m_reader.takeIf('l') ? setUpPage() : skipSequence();
        case '*':
            m_reader.take();
            return m_reader.takeIf('b') ? skipRasterData() : skipSequence();
        case '(':
        case ')':
        case '=':
            return skipSequence();
        case '.':
            return m_reader.skipTo(":;");
        case 'E':
            m_reader.take();
            return setDefaults();
        case '9':
        case 'Y':
        case 'Z':
            m_reader.take();
            return;
    }
}

void HpglInterpreter::switchLanguage() {
    if (m_reader.peek() == '-') {
        const std::string word =
            m_reader.hpglReadLabel(m_modes.labelTerminator, kUniversalExit.size());
        // A word cut short by the terminator or the end of the data is an error. One of full
        // length that differs from the exit word is passed over without effect.
        if (word.size() < kUniversalExit.size()) m_result = DWG_FAILED;
        if (word == kUniversalExit) setDefaults();
        return;
    }
    // An odd number asks for the pen position to be carried along. 1A saves the position and 1B
    // brings it back, while 0A and 0B leave it alone.
    const bool carriesPosition = m_reader.integerOr(0) % 2 != 0;
    if (m_reader.takeIf('A')) {
        if (carriesPosition) m_view.savedPosition = m_view.position;
    } else if (m_reader.takeIf('B')) {
        if (carriesPosition) m_view.position = m_view.savedPosition;
    } else {
        m_result = DWG_FAILED;
    }
}

void HpglInterpreter::setUpPage() {
    // The number is read only to reach the letter behind it.
    m_reader.integerOr(0);
    if (m_reader.takeIf('A') || m_reader.takeIf('O')) {
        // A change of page drops a polygon that is still being built and puts the pen back at P1.
        m_modes.polygon.clear();
        m_modes.polygonState = PolygonState::Off;
        m_view.position = m_view.p1;
    } else if (!m_reader.takeIf('F') && !m_reader.takeIf('H')) {
        skipSequence();
    }
}

void HpglInterpreter::skipRasterData() {
    int count = m_reader.integerOr(0);
    // Another number may follow a first parameter. In 2m100W the count is first 2 and then 100,
    // and the W makes 100 bytes be skipped. Raster data can contain any byte, so it has to be
    // passed by count and not by searching for an end.
    if (m_reader.takeIf('m') || m_reader.takeIf('y')) count = m_reader.integerOr(0);
    if (m_reader.take() == 'W') m_reader.skip(count);
}

void HpglInterpreter::skipSequence() {
    m_reader.skipTo("\n\x1B;");
}

void HpglInterpreter::skipJobLine() {
    m_reader.skipTo("\n");
}

}  // namespace tarvos
