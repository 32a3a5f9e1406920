#pragma once

// Numbers at the start of a text, read without the locale.

#include <charconv>
#include <string_view>

namespace tarvos {

inline constexpr int kDecimal = 10;
inline constexpr int kHexadecimal = 16;

constexpr bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

/// The digits that a text starts with.
constexpr std::string_view leadingDigits(std::string_view text) {
    return text.substr(0, text.find_first_not_of("0123456789"));
}

/// `text` without its first characters, of which it may have fewer.
constexpr std::string_view withoutFirst(std::string_view text, size_t count) {
    return count < text.size() ? text.substr(count) : std::string_view();
}

/// Passes over blanks and a plus sign. 0 where there is no number, or one that does not fit.
/// An integer may be given its base.
template <class Number, class... Base>
Number leadingNumber(std::string_view text, Base... base) {
    text = withoutFirst(text, text.find_first_not_of(" \t"));
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number, base...);
    return number;
}

}  // namespace tarvos
