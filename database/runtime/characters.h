#pragma once

// Classes of ASCII characters, whatever the locale.

namespace KxChar {

inline constexpr int kNoDigit = 36;

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// The value of a digit in the bases up to 36; kNoDigit for any other character.
constexpr int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return kNoDigit;
}

/// Steps over `expected`, which must not be the terminator, if the cursor stands on it.
constexpr bool skip(const char*& cursor, char expected) {
    if (*cursor != expected) return false;
    ++cursor;
    return true;
}

/// Steps over a sign, if there is one, and answers whether it was a minus.
constexpr bool skipSign(const char*& cursor) {
    return !skip(cursor, '+') && skip(cursor, '-');
}

/// Reads the digits of a width or a precision; 0 if there are none.
constexpr int readCount(const char*& cursor) {
    constexpr int kLargest = 10'000'000;
    int count = 0;
    for (; isDigit(*cursor); ++cursor) {
        if (count < kLargest) count = count * 10 + digitValue(*cursor);
    }
    return count;
}

}  // namespace KxChar
