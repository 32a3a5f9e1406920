/*
 * Converts handles between KxDbHandle, eight bytes and hexadecimal text, and matches keywords and
 * hatch pattern names. The functions on eight-byte handles go through KxDbHandle, so that ordering
 * and the null test are those of that class. Keyword matching first folds the accents on both
 * sides when the locale's language ignores them.
 */
#include "database/core/legacy/legacy_texts.h"

#include <charconv>
#include <string_view>

#include "database/include/resource_strings.h"
#include "database/runtime/locale_info.h"

namespace {

constexpr int kUserPatternLetter = 15405;
constexpr int kHexadecimal = 16;

enum Language { kSpanish = 0x0A, kFrench = 0x0C, kItalian = 0x10 };
constexpr int kCanadianFrench = 3;

KxDbHandle handleOf(const KxDbHandle8 bytes) {
    KxDbHandle handle;
    handle.copyFromOldType(bytes);
    return handle;
}

bool ignoresAccents() {
    const KxLocaleInfo& locale = kxdbLocaleInfo();
    if (locale.primaryLanguage == kFrench) return locale.subLanguage != kCanadianFrench;
    return locale.primaryLanguage == kItalian || locale.primaryLanguage == kSpanish;
}

/// The text as keywords are compared. The languages that ignore accents all use code page 1252.
std::string comparable(std::string_view text) {
    constexpr unsigned char kFirstAccented = 0xC0;
    constexpr std::string_view kPlainLetters =
        "AAAAAA CEEEEIIII NOOOOO  UUUUY  aaaaaa ceeeeiiii nooooo  uuuuy y";

    std::string result(text);
    if (!ignoresAccents()) return result;
    for (char& letter : result) {
        // The table has a place for each code from 0xC0 to 0xFF, and a blank there leaves the
        // character as it is. Code 0xE9, an accented e, is at place 41 and becomes a plain e.
        // Without the unsigned type, codes above 0x7F could be negative.
        const unsigned char code = letter;
        const char plain = code >= kFirstAccented ? kPlainLetters[code - kFirstAccented] : ' ';
        if (plain != ' ') letter = plain;
    }
    return result;
}

}  // namespace

void kxdbClearHandle8(KxDbHandle8 handle) {
    kNullHandle.copyToOldType(handle);
}

int kxdbCompareHandle8(const KxDbHandle8 first, const KxDbHandle8 second) {
    const auto order = handleOf(first) <=> handleOf(second);
    return (order > 0) - (order < 0);
}

bool kxdbIsNullHandle8(const KxDbHandle8 handle) {
    return handleOf(handle).isNull();
}

void kxdbHandleToHex(const KxDbHandle8 handle, char* text) {
    handleOf(handle).getIntoAsciiBuffer(text);
}

bool kxdbHexToHandle(const char* text, KxDbHandle& handle) {
    const std::string_view digits(text + std::strspn(text, " "));
    handle = kNullHandle;
    if (digits.size() >= KxDbHandle::kTextSize) return false;

    uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    // Without digits the scan ends where it began, so an empty text succeeds with 0. For "1G" it
    // stops at the G: the handle becomes 1 and the answer is false.
    const char* stop = std::from_chars(digits.data(), end, value, kHexadecimal).ptr;
    handle = KxDbHandle(value);
    return stop == end;
}

bool kxdbHexToHandle(const char* text, KxDbHandle8 handle) {
    KxDbHandle value;
    const bool isValid = kxdbHexToHandle(text, value);
    value.copyToOldType(handle);
    return isValid;
}

bool kxdbIsUserHatchPattern(const char* name) {
    const std::string_view pattern(name, std::strcspn(name, ","));
    return pattern == "_U" ||
           (pattern.size() == 1 && pattern[0] == kxdbMessageChar(kUserPatternLetter));
}

int kxdbMatchKeyword(const char* text, std::span<const char* const> keywords, bool allowPrefix) {
    const std::string wanted = comparable(text);
    int place = 0;
    int match = 0;
    for (const char* entry : keywords) {
        ++place;
        const std::string keyword =
            comparable(entry + std::strspn(entry, "abcdefghijklmnopqrstuvwxyz"));
        if (keyword == wanted) return place;
        // The scan goes on after a prefix fits, since an exact match further down still wins. With
        // ON and OFF as keywords, O gives 1 and then -1, while OF gives 2.
        if (allowPrefix && keyword.starts_with(wanted))
            match = match == 0 ? place : -std::abs(match);
    }
    return match;
}
