/*
 * Converts, capitalises and reads drawing text whose code page is given as a table index.
 * Conversion goes by way of UTF-16: `converted` decodes with the source's tables, escapes
 * included, and encodes with the target's, answering nothing where the text can stay. The
 * in-place, copying and name-reading functions come through `convertedOrEscaped`, which may turn
 * double-byte text into multibyte escapes instead; convertCodePageText does not. Outside the
 * native multibyte mode, `converted` leaves text that already has such escapes alone.
 */
#include "database/runtime/code_page_text.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "database/core/host_defaults.h"
#include "database/include/code_page_escapes.h"
#include "database/include/resource_strings.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/crc16.h"
#include "database/runtime/escape_conversion.h"
#include "database/runtime/locale_info.h"
#include "database/runtime/unicode_letters.h"
#include "platform/system/ascii.h"

using platform::CodePage;

namespace {

constexpr int kErrorNumberText = 18573;
constexpr int kErrorNameText = 18574;

bool writesMultibyteEscapes() {
    return kxdbCodePageMode() != kNativeMultibyteMode;
}

/// Text with multibyte escapes is left as it is: the big fonts need them.
bool keepsMultibyteEscapes(std::string_view text) {
    return writesMultibyteEscapes() && hasMIF(text.data(), text.size());
}

/// A code page that is not installed counts as the system's.
const CodePage& tablesOf(int index) {
    const CodePage* page = kxdbCodePageTables(codePageNumber(index));
    return page ? *page : kxdbLocaleInfo().page();
}

/// Nothing if the text stays as it is.
std::optional<std::string> converted(int target, int source, std::string_view text) {
    // Every escape begins with a backslash, so a text without one is looked at no further.
    const bool mayHaveEscapes = text.find('\\') != std::string_view::npos;
    const bool hasEscapes =
        mayHaveEscapes && (hasCIF(text.data(), text.size()) || hasMIF(text.data(), text.size()));
    const bool isSamePage = codePageNumber(target) == codePageNumber(source);
    // Escapes send even a text that stays in one page through the conversion, since the page may
    // hold the character itself: "\U+00E9" in ANSI_1252 becomes the single byte 0xE9.
    if (!hasEscapes && (isSamePage || kxdbIsAscii(text))) return std::nullopt;
    if (keepsMultibyteEscapes(text)) return std::nullopt;
    return kxdbWideToEscaped(kxdbEscapedToWide(text, tablesOf(source)), tablesOf(target));
}

/// As `converted`, but double-byte text becomes multibyte escapes.
std::optional<std::string> convertedOrEscaped(int target, int source, std::string_view text) {
    // Compares indices and not numbers, so text going from dos932_m to ANSI_932 is escaped
    // although both are 932. The double-byte test also ensures a digit from 1 to 5, which
    // kxdbToMultibyteEscapes needs.
    if (target != source && isDoubleByteCodePage(source) && writesMultibyteEscapes()) {
        return kxdbToMultibyteEscapes(text, kxdbMifPageDigit(codePageNumber(source)));
    }
    return converted(target, source, text);
}

std::string_view textOf(const char* text, int length) {
    if (!text) return {};
    return {text, length < 0 ? std::strlen(text) : strnlen(text, length)};
}

/// With `mayGrow` false, a character whose capital is spelled longer stays as it is.
std::string upperCased(std::string_view text, bool mayGrow) {
    if (keepsMultibyteEscapes(text)) return std::string(text);

    const CodePage& page = tablesOf(currentCodePage());
    std::string capitals;
    while (!text.empty()) {
        const std::string_view spelling =
            kxdbUnicodeEscapeAt(text) ? text.substr(0, kCifLength) : kxdbFirstCharacter(text, page);
        text.remove_prefix(spelling.size());
        if (spelling.size() == 1 && kxdbIsAscii(spelling)) {
            capitals += platform::asciiUpper(spelling[0]);
            continue;
        }
        const char16_t capital = kxdbCapitalOf(kxdbEscapedToWide(spelling, page)[0]);
        const std::string respelled = kxdbWideToEscaped({&capital, 1}, page);
        // Escapes are respelled as well: where the page holds the capital, the seven bytes of an
        // escape shrink to one or two. Without `mayGrow` no piece gets longer, so the whole fits
        // where the original stood.
        capitals += mayGrow || respelled.size() <= spelling.size() ? respelled : spelling;
    }
    return capitals;
}

using ReadFunction = std::function<std::size_t(void*, std::size_t, std::size_t, KxAfFile*)>;

ReadFunction readingWith(KxDbRunningCrc& crc) {
    return [&crc](void* buffer, std::size_t itemSize, std::size_t count, KxAfFile* file) {
        return kxdbCrc16Read(crc, buffer, itemSize, count, file);
    };
}

int readName(const ReadFunction& read, KxAfFile* file, int source, char* destination, int size) {
    if (size < 1) return 0;
    // Each byte may become an escape of eight, so only an eighth of the room is used: a size of 33
    // gives 4 characters, 5 bytes from the file, and at most 32 bytes of escapes plus the
    // terminator.
    const std::size_t maxLength = (size - 1) / kMifLength;
    const bool isWhole = read(destination, 1, maxLength + 1, file) == maxLength + 1;
    destination[isWhole ? maxLength : 0] = '\0';
    if (!isWhole) return 0;

    std::string name = destination;
    convertStringCodePage(currentCodePage(), name, source);
    // The unconverted name stays in the destination in this case, so callers must go by the
    // answer.
    if (std::ssize(name) >= size) return 0;
    std::strcpy(destination, name.c_str());
    return maxLength + 1;
}

// The index byte goes through the same `read`, so the checksum form covers it too, but it is not
// part of the count returned.
int readTaggedName(const ReadFunction& read, KxAfFile* file, char* destination, int size) {
    std::uint8_t source = 0;
    if (read(&source, 1, 1, file) != 1) return 0;
    return readName(read, file, source, destination, size);
}

// Both percent signs belong to the drawing text; they are not a printf escape. A character that
// could not be decoded matches none of the three.
const char* percentCodeOf(std::optional<char16_t> character) {
    if (character == u'\u00B0') return "%%d";
    if (character == u'\u00B1') return "%%p";
    if (character == u'\u2205') return "%%c";
    return nullptr;
}

const char* nameOfError(int error) {
    switch (error) {
        case kInvalidParameter:
            return "ERROR_INVALID_PARAMETER";
        case kInsufficientBuffer:
            return "ERROR_INSUFFICIENT_BUFFER";
        case kCodePageNotAvailable:
            return "ERROR_CODEPAGE_NOTAVAILABLE";
        case kInvalidFlags:
            return "ERROR_INVALID_FLAGS";
        case kNoUnicodeTranslation:
            return "ERROR_NO_UNICODE_TRANSLATION";
        default:
            return nullptr;
    }
}

}  // namespace

void convertCodePageText(int target, int* resultLength, const char** result, int source, int length,
                         const char* text) {
    static std::string buffer;
    *result = text;
    *resultLength = length;
    std::optional<std::string> changed = converted(target, source, textOf(text, length));
    if (!changed) return;

    // A terminator that the caller counted is counted in the result too.
    const bool countsTerminator = length > std::ssize(textOf(text, length));
    // The text may be an earlier result that lies in this buffer, so it has to be read for the
    // last time before this step.
    buffer = std::move(*changed);
    *result = buffer.c_str();
    *resultLength = buffer.size() + countsTerminator;
}

void convertCodePageTextCopy(int target, int* copyLength, char** copy, int source, int length,
                             const char* text) {
    *copy = nullptr;
    // Only the numbers are compared, so between different pages even a text that needs no change
    // is copied.
    if (codePageNumber(target) == codePageNumber(source)) return;

    std::string result(textOf(text, length));
    // A length of 4 for "abc" includes the terminator, so the copy's length does too; a negative
    // length never counts it.
    const bool countsTerminator = length > std::ssize(result);
    convertStringCodePage(target, result, source);
    *copy = strdup(result.c_str());
    *copyLength = result.size() + countsTerminator;
}

void convertStringCodePage(int target, std::string& text, int source) {
    if (auto changed = convertedOrEscaped(target, source, text)) text = std::move(*changed);
}

void convertStringCodePage(int target, int size, char* text, int source) {
    if (size <= 0 || !text) return;
    const std::optional<std::string> changed = convertedOrEscaped(target, source, text);
    if (!changed) return;
    // A size of 10 allows 80 bytes and a terminator. Beyond that the error is reported and the
    // text stays as it was.
    if (changed->size() > std::size_t{kMifLength} * size) {
        reportCodePageError(kInsufficientBuffer);
        return;
    }
    std::strcpy(text, changed->c_str());
}

void upperCaseDwgString(char* text) {
    if (text) std::strcpy(text, upperCased(text, /*mayGrow=*/false).c_str());
}

void upperCaseDwgString(std::string& text) {
    text = upperCased(text, /*mayGrow=*/true);
}

char* allocCIFString(const char* text, char** buffer) {
    char* copy = nullptr;
    if (text) {
        // An escape counts as one character and takes at most eight bytes itself, so the original
        // fits too.
        copy = static_cast<char*>(std::malloc(std::size_t{kMifLength} * mbCIFstrlen(text) + 1));
        if (copy) std::strcpy(copy, text);
    }
    // The old block is freed after the copying, as the text may lie in it; pointers into it are
    // void from here on. If the allocation failed, `*buffer` becomes null.
    if (buffer) std::free(std::exchange(*buffer, copy));
    return copy;
}

int readCodePageName(KxAfFile* file, char* destination, int size) {
    return readName(afread, file, afcodepage(file), destination, size);
}

int readCodePageNameCrc(KxDbRunningCrc& crc, KxAfFile* file, char* destination, int size) {
    return readName(readingWith(crc), file, afcodepage(file), destination, size);
}

int readTaggedCodePageName(KxAfFile* file, char* destination, int size) {
    return readTaggedName(afread, file, destination, size);
}

int readTaggedCodePageNameCrc(KxDbRunningCrc& crc, KxAfFile* file, char* destination, int size) {
    return readTaggedName(readingWith(crc), file, destination, size);
}

bool escapesToDollar(char* destination, const char* source) {
    const CodePage& page = kxdbLocaleInfo().page();
    std::string result;
    for (std::string_view rest = source; !rest.empty();) {
        if (const auto escape = kxdbMultibyteEscapeAt(rest)) {
            result += escape->isDoubleByte() ? "$$" : "$";
            rest.remove_prefix(kMifLength);
        } else if (const auto character = kxdbUnicodeEscapeAt(rest)) {
            // An empty optional compares less than a number, so a character that the page lacks
            // counts as one byte.
            result += page.codeOf(*character) > UINT8_MAX ? "$$" : "$";
            rest.remove_prefix(kCifLength);
        } else {
            result += rest[0];
            rest.remove_prefix(1);
        }
    }
    // Compared before the copy, since the destination may be the source. The replacements are
    // shorter than the escapes, so the result fits there.
    const bool hadEscapes = result != source;
    std::strcpy(destination, result.c_str());
    return hadEscapes;
}

bool unicodeToPercentCodes(std::string& text) {
    const CodePage& page = kxdbLocaleInfo().page();
    std::string result;
    for (std::string_view rest = text; !rest.empty();) {
        const std::optional<char16_t> escaped = kxdbUnicodeEscapeAt(rest);
        const std::string_view spelling =
            escaped ? rest.substr(0, kCifLength) : kxdbFirstCharacter(rest, page);
        // Finds the signs both as escapes and as plain bytes of the system's page, such as 0xB0
        // for the degree in ANSI_1252.
        const char* code = percentCodeOf(escaped ? escaped : kxdbDecodeCharacter(spelling, page));
        result += code ? code : spelling;
        rest.remove_prefix(spelling.size());
    }
    const bool replaced = result != text;
    text = std::move(result);
    return replaced;
}

bool unicodeToPercentCodes(char* destination, const char* source) {
    std::string text = source;
    const bool replaced = unicodeToPercentCodes(text);
    std::strcpy(destination, text.c_str());
    return replaced;
}

void reportCodePageError(int error) {
    if (const char* name = nameOfError(error)) {
        kxrxPrintf(kxdbString(kErrorNameText), name);
    } else {
        kxrxPrintf(kxdbString(kErrorNumberText), error);
    }
}
