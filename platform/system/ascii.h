#pragma once

// Text operations that look at ASCII only, and so never depend on the locale.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string lowerCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = asciiLower(c);
    return result;
}

inline std::string upperCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = asciiUpper(c);
    return result;
}

/// Negative, zero or positive as `a` sorts before, with or after `b` when both are lower-cased.
constexpr int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int left = static_cast<unsigned char>(asciiLower(a[i]));
        const int right = static_cast<unsigned char>(asciiLower(b[i]));
        if (left != right) return left - right;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

constexpr bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return equalNoCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalNoCase(text.substr(text.size() - suffix.size()), suffix);
}

/// `text` without the blanks, tabs and line ends around it.
constexpr std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// Orders the keys of a case-blind map.
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return compareNoCase(a, b) < 0;
    }
};

}  // namespace platform
