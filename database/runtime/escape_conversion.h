#pragma once

// The work behind code_page_escapes.h, on strings. A zero is a character like any other here.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/code_page.h"

/// Null for a code page that this machine cannot convert; 0 and 1 stand for the system's own.
const platform::CodePage* kxdbCodePageTables(unsigned codePage);

struct KxMultibyteEscape {
    int page;
    std::uint16_t code;  ///< a lead byte, or 0, and a trail byte

    bool isDoubleByte() const { return code > UINT8_MAX; }
};

/// The escape with which a text begins, if it does.
std::optional<char16_t> kxdbUnicodeEscapeAt(std::string_view text);
std::optional<KxMultibyteEscape> kxdbMultibyteEscapeAt(std::string_view text);

/// The bytes of the character with which a text begins. A lead byte at its end stands alone.
std::string_view kxdbFirstCharacter(std::string_view text, const platform::CodePage& page);
/// The character of one or two such bytes.
std::optional<char16_t> kxdbDecodeCharacter(std::string_view bytes, const platform::CodePage& page);

std::u16string kxdbEscapedToWide(std::string_view text, const platform::CodePage& page);
std::string kxdbWideToEscaped(std::u16string_view text, const platform::CodePage& page);

/// Text in the code page with that digit to ASCII with multibyte escapes.
std::string kxdbToMultibyteEscapes(std::string_view text, int pageDigit);

inline bool kxdbIsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte <= INT8_MAX; });
}
