#include "database/runtime/locale_info.h"

#include <algorithm>
#include <cstdlib>

#include "platform/system/code_page.h"

namespace {

constexpr int kSubLanguageShift = 10;
constexpr int kPrimaryLanguageMask = 0x3FF;
constexpr int kFrench = 12;
constexpr int kCanadianFrench = 3;
constexpr int kWideCodePage = 1200;
constexpr int kLastSingleByteCodePage = 1300;

struct Language {
    std::string_view localePrefix;
    const char* name;
    const char* abbreviation;
    int primary;
    int sub;
};

/// The first that matches holds, and the last matches everything.
constexpr Language kLanguages[] = {
    {"de", "German", "DEU", 7, 1},
    {"es", "Spanish", "ESP", 10, 1},
    {"fr_CA", "French", "FRC", kFrench, kCanadianFrench},
    {"fr", "French", "FRA", kFrench, 1},
    {"it", "Italian", "ITA", 16, 1},
    {"nl", "Dutch", "NLD", 19, 1},
    {"pt", "Portuguese", "PTG", 22, 2},
    {"", "English", "ENU", 9, 1},
};

KxCodePageMode modeOf(int codePage) {
    if (codePage == kWideCodePage) return kWideTextMode;
    const bool isSingleByte = codePage > kWideCodePage && codePage <= kLastSingleByteCodePage;
    return isSingleByte ? kSingleByteMode : kNativeMultibyteMode;
}

std::string_view userLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name && *name) return name;
    }
    return {};
}

void dropAccents(char* text, const platform::CodePage& page) {
    if (page.isDoubleByte()) return;
    for (; *text; ++text) {
        const auto character = page.characterOf(static_cast<std::uint8_t>(*text));
        const auto base = character ? page.codeOf(platform::baseLetter(*character)) : std::nullopt;
        if (base) *text = static_cast<char>(*base);
    }
}

int overwrite(char* text, const std::string& mapped) {
    return static_cast<int>(mapped.copy(text, mapped.size())) + 1;
}

}  // namespace

KxLocaleInfo::KxLocaleInfo(std::string_view localeName, int ansiPage, int oemPage) {
    const Language& language = *std::ranges::find_if(
        kLanguages, [&](const Language& row) { return localeName.starts_with(row.localePrefix); });
    languageName = language.name;
    languageAbbrev = language.abbreviation;
    crtLocaleName = languageName + "." + std::to_string(ansiPage);
    ansiCodePageName = "ANSI_" + std::to_string(ansiPage);
    oemCodePageText = std::to_string(oemPage);
    lcid = language.sub << kSubLanguageShift | language.primary;
    langId = static_cast<std::uint16_t>(lcid);
    primaryLanguage = langId & kPrimaryLanguageMask;
    subLanguage = langId >> kSubLanguageShift;
    ansiCodePage = ansiPage;
    oemCodePage = oemPage;
    codePageMode = modeOf(ansiPage);
}

int KxLocaleInfo::toLower(char* text) const {
    return overwrite(text, page().lowerCased(text));
}

int KxLocaleInfo::toUpper(char* text) const {
    if (primaryLanguage == kFrench && subLanguage != kCanadianFrench) dropAccents(text, page());
    return overwrite(text, page().upperCased(text));
}

const platform::CodePage& KxLocaleInfo::page() const {
    const platform::CodePage* found = platform::CodePage::find(ansiCodePage);
    return found ? *found : platform::CodePage::system();
}

const KxLocaleInfo& kxdbLocaleInfo() {
    static const KxLocaleInfo locale(userLocaleName(), platform::CodePage::kSystemNumber,
                                     platform::CodePage::kConsoleNumber);
    return locale;
}

KxCodePageMode kxdbCodePageMode() {
    return kxdbLocaleInfo().codePageMode;
}

int kxdbSystemCodePage() {
    return kxdbLocaleInfo().ansiCodePage;
}
