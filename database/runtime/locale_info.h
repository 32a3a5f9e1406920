#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class CodePage;
}

enum KxCodePageMode {
    kWideTextMode = 0,
    kSingleByteMode = 1,
    /// The system's own text may be double-byte, so multibyte escapes are not written.
    kNativeMultibyteMode = 2,
};

/// The user's language, and the code pages of the system's 8-bit text. These never follow from
/// the locale's encoding: that is UTF-8, which no drawing uses.
struct KxLocaleInfo {
    /// `localeName` is of the form "fr_CA.UTF-8". A language that is not known counts as English.
    KxLocaleInfo(std::string_view localeName, int ansiPage, int oemPage);

    /// Both work in place, and answer the characters written with the terminator. In French, but
    /// not in Canada's, capitals have no accents.
    int toLower(char* text) const;
    int toUpper(char* text) const;

    /// The tables of the ANSI code page.
    const platform::CodePage& page() const;

    std::string languageName;
    std::string languageAbbrev;
    std::string crtLocaleName;
    std::string ansiCodePageName;
    std::string oemCodePageText;
    std::uint32_t lcid;
    std::uint16_t langId;
    int primaryLanguage;
    int subLanguage;
    int ansiCodePage;
    int oemCodePage;
    KxCodePageMode codePageMode;
};

/// Taken from the environment on first use.
const KxLocaleInfo& kxdbLocaleInfo();

KxCodePageMode kxdbCodePageMode();

/// The number of the system's ANSI code page.
int kxdbSystemCodePage();
