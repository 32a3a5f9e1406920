#include "database/runtime/wildcard.h"

#include <cstdint>
#include <optional>
#include <string>

#include "database/runtime/locale_info.h"
#include "platform/system/code_page.h"

namespace {

constexpr char kQuote = '`';
constexpr char kNot = '~';
constexpr uint16_t kFirstNonAscii = 0x80;
constexpr uint16_t kByteValues = 0x100;

/// Takes the first character, of one byte or two, off a text that is not empty.
uint16_t takeCharacter(std::string_view& text) {
    uint16_t code = static_cast<uint8_t>(text[0]);
    const bool isPair =
        code >= kFirstNonAscii && text.size() > 1 && kxdbLocaleInfo().page().isLeadByte(code);
    if (isPair) code = code * kByteValues + static_cast<uint8_t>(text[1]);
    text.remove_prefix(isPair ? 2 : 1);
    return code;
}

bool takeIf(std::string_view& text, char wanted) {
    if (!text.starts_with(wanted)) return false;
    text.remove_prefix(1);
    return true;
}

bool isDigit(uint16_t code) {
    return code >= '0' && code <= '9';
}

/// A letter is what has two cases.
bool isLetter(uint16_t code) {
    if (code >= kByteValues) return false;
    const std::string text(1, static_cast<char>(code));
    const platform::CodePage& page = kxdbLocaleInfo().page();
    return page.upperCased(text) != page.lowerCased(text);
}

/// The pattern stands behind the opening bracket, and is left behind the closing one.
bool matchesSet(uint16_t code, std::string_view& pattern) {
    const bool isNegated = takeIf(pattern, kNot);
    bool isMember = false;
    while (!pattern.empty()) {
        const uint16_t first = takeCharacter(pattern);
        uint16_t last = first;
        if (pattern.size() > 1 && pattern[1] != ']' && takeIf(pattern, '-')) {
            last = takeCharacter(pattern);
        }
        isMember = isMember || (code >= first && code <= last);
        if (takeIf(pattern, ']')) return isMember != isNegated;
    }
    return false;
}

/// Takes one element, which is no star, off the pattern, and what it matches off the text.
bool matchesElement(std::string_view& text, std::string_view& pattern) {
    const uint16_t code = takeCharacter(text);
    const uint16_t element = takeCharacter(pattern);
    switch (element) {
        case '?':
            return true;
        case '#':
            return isDigit(code);
        case '@':
            return isLetter(code);
        case '.':
            return !isDigit(code) && !isLetter(code);
        case '[':
            return matchesSet(code, pattern);
        case kQuote:
            return !pattern.empty() && takeCharacter(pattern) == code;
        case ' ':
            while (!pattern.starts_with(' ') && takeIf(text, ' ')) {
            }
            return code == ' ';
        default:
            return element == code;
    }
}

/// After a mismatch only the latest star need take more: an earlier one could gain nothing by it.
bool matchesPattern(std::string_view text, std::string_view pattern) {
    std::optional<std::string_view> patternAfterStar;
    std::string_view textAfterStar;
    while (!text.empty() || !pattern.empty()) {
        if (takeIf(pattern, '*')) {
            patternAfterStar = pattern;
            textAfterStar = text;
        } else if (text.empty() || pattern.empty() || !matchesElement(text, pattern)) {
            if (!patternAfterStar || textAfterStar.empty()) return false;
            takeCharacter(textAfterStar);
            text = textAfterStar;
            pattern = *patternAfterStar;
        }
    }
    return true;
}

/// Takes a pattern off the list, up to the first comma that is not quoted.
std::string_view takeAlternative(std::string_view& patterns) {
    const std::string_view all = patterns;
    while (!patterns.empty() && !patterns.starts_with(',')) {
        if (takeCharacter(patterns) == kQuote && !patterns.empty()) takeCharacter(patterns);
    }
    return all.substr(0, all.size() - patterns.size());
}

}  // namespace

bool kxdbWcMatch(std::string_view text, std::string_view patterns) {
    do {
        std::string_view pattern = takeAlternative(patterns);
        const bool isNegated = takeIf(pattern, kNot);
        if (matchesPattern(text, pattern) != isNegated) return true;
    } while (takeIf(patterns, ','));
    return false;
}
