/*
 * Matches text against wildcard patterns in two stages. PatternReader turns the pattern into a
 * list of elements and stops at the first error; QvWildMatch then carries the set of matching
 * prefixes through that list. This needs no backtracking, so the time grows with pattern length
 * times text length.
 */
#include "viewer/support/wildcards.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <vector>

namespace {

using CharacterSet = std::bitset<256>;

/// One character out of a set; with no set, any run of characters.
using Element = std::optional<CharacterSet>;

class PatternReader {
public:
    explicit PatternReader(std::string_view pattern) : m_rest(pattern) {
        while (!m_rest.empty() && error == kWildValid) elements.push_back(readElement());
    }

    std::vector<Element> elements;
    WildPatternError error = kWildValid;

private:
    bool take(char expected) {
        if (!m_rest.starts_with(expected)) return false;
        m_rest.remove_prefix(1);
        return true;
    }

    void fail(WildPatternError cause) {
        // Later failures are ignored, so the cause reported is the first one met.
        if (error == kWildValid) error = cause;
    }

    signed char readLiteral() {
        if (take('\\') && m_rest.empty()) fail(kWildDanglingEscape);
        // Zero stands in when nothing is left, so callers can go on after a failure without
        // reading past the end.
        if (m_rest.empty()) return 0;
        const char literal = m_rest.front();
        m_rest.remove_prefix(1);
        return static_cast<signed char>(literal);
    }

    Element readElement() {
        if (take('*')) return std::nullopt;
        if (take('?')) return CharacterSet().set();
        if (take('[')) return readGroup();
        return CharacterSet().set(static_cast<unsigned char>(readLiteral()));
    }

    CharacterSet readGroup() {
        const bool isNegated = take('!') || take('^');
        // "[]" and "[!]" are errors; a bracket that is to be a member has to be escaped.
        if (m_rest.starts_with(']')) fail(kWildEmptyGroup);
        CharacterSet members;
        while (error == kWildValid && !take(']')) {
            // readRange still runs once after this, but finds nothing to read, and the loop then
            // ends on the error.
            if (m_rest.empty()) fail(kWildUnclosedGroup);
            readRange(members);
        }
        return isNegated ? ~members : members;
    }

    void readRange(CharacterSet& members) {
        const int first = readLiteral();
        int last = first;
        if (take('-')) {
            // "[a-]" is refused, whereas a hyphen in first place, as in "[-a]", is an ordinary
            // member.
            if (m_rest.empty() || m_rest.starts_with(']')) fail(kWildBadRange);
            last = readLiteral();
        }
        for (int c = std::min(first, last); c <= std::max(first, last); ++c) {
            // Bytes above 127 arrive as negative numbers; the cast turns -23 back into bit 233,
            // the same index that the matcher tests.
            members.set(static_cast<unsigned char>(c));
        }
    }

    std::string_view m_rest;
};

}  // namespace

bool QvIsWildPattern(std::string_view text) {
    // The backslash counts too, because an escaped text must be read as a pattern to lose its
    // escapes.
    return text.find_first_of("*?[\\") != std::string_view::npos;
}

bool QvIsValidWildPattern(std::string_view pattern, WildPatternError* error) {
    const PatternReader reader(pattern);
    if (error) *error = reader.error;
    return reader.error == kWildValid;
}

bool QvWildMatch(std::string_view pattern, std::string_view text) {
    const PatternReader reader(pattern);
    if (reader.error != kWildValid) return false;

    // Element i tells whether the pattern so far matches the first i characters.
    std::vector<bool> matches(text.size() + 1);
    matches[0] = true;
    for (const Element& element : reader.elements) {
        if (!element) {
            // A star lets every prefix from the shortest match onwards match; if there is none,
            // nothing is filled.
            std::fill(std::find(matches.begin(), matches.end(), true), matches.end(), true);
            continue;
        }
        // Runs backwards so that matches[i - 1] still holds the result for the previous element.
        for (std::size_t i = text.size(); i > 0; --i) {
            matches[i] = matches[i - 1] && element->test(static_cast<unsigned char>(text[i - 1]));
        }
        // A set uses up one character, so the empty prefix can no longer match.
        matches[0] = false;
    }
    return matches.back();
}
