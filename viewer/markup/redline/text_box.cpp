/*
 * Turns a string and two box corners into positioned lines of text. The box's width divided by the
 * text height gives the characters per line; breakLines lets scanLine cut off one line at a time
 * and resumes where that scan says. The baselines are then placed step by step down the box along
 * the twist. No font is consulted, so a line's width is only a character count.
 */
#include "viewer/markup/redline/text_box.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLongestLine = 255;
constexpr double kLineSpacing = 1.5;

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

bool isWhite(char c) {
    return c == ' ' || c == '\t' || isBreak(c);
}

/// The text of one line from `start`, and where the next line's scan begins.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

/// Passes a line break, and a second break character right after it.
std::size_t pastBreak(const std::string& text, std::size_t at) {
    if (at < text.size() && isBreak(text[at])) ++at;
    if (at < text.size() && isBreak(text[at])) ++at;
    return at;
}

// Spaces between begin and scanStart stay in the line but don't count toward perLine. With perLine
// 6, "ab cd efg" is cut at its second space into "ab cd", and the next scan starts at "efg".
LineSpan scanLine(const std::string& text, std::size_t begin, std::size_t scanStart, int perLine) {
    std::size_t lastWhite = std::string::npos;
    std::size_t at = scanStart;
    for (int count = 0; count < perLine; ++count, ++at) {
        if (at >= text.size() || text[at] == '\0') return {begin, at, text.size()};
        if (isBreak(text[at])) return {begin, at, pastBreak(text, at)};
        if (isWhite(text[at])) lastWhite = at;
    }
    if (lastWhite != std::string::npos) return {begin, lastWhite, lastWhite + 1};
    // A word longer than the line stays whole.
    while (at < text.size() && text[at] != '\0' && !isWhite(text[at])) ++at;
    return {begin, at, pastBreak(text, at)};
}

std::vector<std::string> breakLines(const std::string& text, int perLine) {
    std::vector<std::string> lines;
    std::size_t position = 0;
    const std::size_t length = std::min(text.find('\0'), text.size());
    // Text left after the last allowed line is dropped.
    while (static_cast<int>(lines.size()) < kTextBoxLineLimit && position < length) {
        std::size_t scanStart = position;
        while (scanStart < length && text[scanStart] == ' ') ++scanStart;
        if (scanStart >= length) break;
        // Only the first line keeps its leading spaces.
        const std::size_t begin = lines.empty() ? position : scanStart;
        const LineSpan line = scanLine(text.substr(0, length), begin, scanStart, perLine);
        lines.push_back(text.substr(line.begin, line.end - line.begin));
        position = line.next;
    }
    return lines;
}

}  // namespace

std::vector<TextBoxLine> QvLayOutTextBox(const std::string& text, const Vec3& first,
                                         const Vec3& second, double height, double twist) {
    // The negated test turns away NaN as well as zero and negative heights before the division.
    if (!(height > 0)) return {};
    const double x1 = std::min(first.x, second.x);
    const double x2 = std::max(first.x, second.x);
    const double y1 = std::min(first.y, second.y);
    const double y2 = std::max(first.y, second.y);
    const bool startsAtTop = first.y > second.y;
    const double fitting = std::floor((x2 - x1) / height);
    // Clamped while still a double, because a tiny height can give a quotient too large for int. A
    // box 50 wide with height 5 takes 10 characters.
    const int perLine = static_cast<int>(std::clamp(fitting, 1.0, double(kLongestLine)));

    const std::vector<std::string> lines = breakLines(text, perLine);
    const double s = std::sin(twist);
    const double c = std::cos(twist);
    // Three untwisted lines of height 2 drawn from the bottom start 8 above the lower edge, and
    // steps of 3 put their baselines at 8, 5 and 2.
    const double below = height * static_cast<double>(lines.size() + 1);
    Vec2 at =
        startsAtTop ? Vec2{x1 - height * s, y2 - height * c} : Vec2{x1 + below * s, y1 + below * c};
    std::vector<TextBoxLine> laidOut;
    for (const std::string& line : lines) {
        laidOut.push_back({at, line});
        at.x -= kLineSpacing * height * s;
        at.y -= kLineSpacing * height * c;
    }
    return laidOut;
}
