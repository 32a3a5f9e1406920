#pragma once

// Texts in character arrays, as the engine's records and its callers hold them.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/system/ascii.h"

namespace tarvos {

/// A caller's text, where null means none.
inline std::string_view orEmpty(const char* text) {
    return text ? text : "";
}

/// The text of a field, which may lack its terminator.
template <std::size_t N>
std::string_view textOf(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

/// Copies as much as fits with a terminator into a buffer, and answers the length copied.
inline int copyText(char* buffer, std::size_t size, std::string_view text) {
    const std::size_t length = std::min(text.size(), size - 1);
    if (length > 0) std::memmove(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

/// Sets a field, cutting the text to fit and zeroing the rest.
template <std::size_t N>
void setText(char (&field)[N], std::string_view text) {
    const int length = copyText(field, N, text);
    std::fill(field + length, field + N, '\0');
}

template <std::size_t N>
void makeUpperCase(char (&field)[N]) {
    setText(field, platform::upperCased(textOf(field)));
}

}  // namespace tarvos
