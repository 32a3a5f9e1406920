#pragma once

// Wide characters by the rules of Unicode, whatever the locale of the process.

#include <locale.h>
#include <wctype.h>

/// The C library's Unicode tables; its ASCII ones where it has no others.
inline locale_t kxdbUnicodeLocale() {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    static const locale_t locale = unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
    return locale;
}

inline char16_t kxdbCapitalOf(char16_t character) {
    return static_cast<char16_t>(towupper_l(character, kxdbUnicodeLocale()));
}

inline bool kxdbIsLetterOrDigit(char16_t character) {
    return iswalnum_l(character, kxdbUnicodeLocale());
}
