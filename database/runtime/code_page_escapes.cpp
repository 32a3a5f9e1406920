/*
 * Converts between code-page bytes, UTF-16 and two ASCII escape forms: \U+ with four hex digits
 * for a Unicode character, and \M+ with a page digit and four hex digits for an East Asian code.
 * Decoding tries the escapes at each position and else takes one character of the code page;
 * encoding writes a character plainly where it may and escapes it otherwise. The conversions into
 * a caller's buffer bound their input with boundedText and hand the result to `deliver`. Their
 * failures answer 0 and leave a code for kxdbLastConversionError.
 */
#include "database/include/code_page_escapes.h"

#include <cstring>
#include <span>

#include "database/runtime/characters.h"
#include "database/runtime/escape_conversion.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/locale_info.h"
#include "platform/system/ascii.h"

using platform::CodePage;

namespace {

constexpr char16_t kFirstNonAscii = 0x80;
constexpr char16_t kReplacementCharacter = 0xFFFD;
/// Punctuation and symbols, which fonts know only by their Unicode numbers.
constexpr char16_t kFirstAlwaysEscaped = 0x2000;
constexpr char16_t kLastAlwaysEscaped = 0x2FFF;

constexpr int kHexDigits = 4;
/// One more than the pages that exist: an escape may name it, but it decodes to nothing.
constexpr int kHighestPageDigit = 6;

struct ByteRange {
    std::uint8_t first;
    std::uint8_t last;

    bool contains(std::uint8_t byte) const { return byte >= first && byte <= last; }
};

struct MifPage {
    unsigned codePage;
    ByteRange leadBytes;
    // The default runs from 1 down to 0 and so contains no byte.
    ByteRange moreLeadBytes = {1, 0};
};

/// In the order of their digits, from 1.
constexpr MifPage kMifPages[] = {
    {932, {0x81, 0x9F}, {0xE0, 0xFC}},
    {950, {0xA1, 0xFE}},
    {949, {0xA1, 0xFD}},
    {1361, {0x84, 0xD3}},
    {936, {0xA1, 0xFE}},
};

// One per thread. A success does not reset it, so it tells something only after a call has failed.
thread_local KxConversionError g_lastError = kNoConversionError;

int fail(KxConversionError error) {
    g_lastError = error;
    return 0;
}

// Takes at most four digits, as more would overflow 16 bits. "00B0" gives 0, 0, 11 and then 11 *
// 16 + 0 = 176.
std::optional<std::uint16_t> hexValue(std::string_view digits) {
    std::uint16_t value = 0;
    for (const char digit : digits) {
        if (KxChar::digitValue(digit) >= 16) return std::nullopt;
        value = value * 16 + KxChar::digitValue(digit);
    }
    return value;
}

std::string multibyteEscape(int pageDigit, unsigned code) {
    return kxdbFormat("\\M+%d%04X", pageDigit, static_cast<unsigned long>(code));
}

std::string unicodeEscape(char16_t character) {
    return kxdbFormat("\\U+%04X", static_cast<unsigned long>(character));
}

/// The text up to its terminator or its length, whichever comes first; with the terminator.
template <typename Char>
std::basic_string_view<Char> boundedText(const Char* text, int length) {
    // A negative length means up to the terminator. "ab" gives three characters with length -1 but
    // two, without the terminator, with length 2. A null text gives none.
    std::size_t count = 0;
    while (text && (length < 0 || count < static_cast<std::size_t>(length))) {
        if (text[count++] == 0) break;
    }
    return {text, count};
}

template <typename EscapeAt>
bool hasEscape(std::string_view text, EscapeAt escapeAt) {
    for (auto at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 1)) {
        if (escapeAt(text.substr(at))) return true;
    }
    return false;
}

const CodePage* tablesOfDigit(int pageDigit) {
    const unsigned codePage = kxdbMifCodePage(pageDigit);
    return codePage ? CodePage::find(codePage) : nullptr;
}

std::optional<char16_t> characterOfMultibyteEscape(std::string_view text) {
    const std::optional<KxMultibyteEscape> escape = kxdbMultibyteEscapeAt(text);
    const CodePage* page = escape ? tablesOfDigit(escape->page) : nullptr;
    return page ? page->characterOf(escape->code) : std::nullopt;
}

/// False if the character has to be escaped instead.
bool appendPlain(std::string& text, char16_t character, const CodePage& page) {
    if (character < kFirstNonAscii) {
        text += static_cast<char>(character);
        return true;
    }
    // Tested before the page is asked, so these are escaped even where the page has a code for
    // them.
    if (character >= kFirstAlwaysEscaped && character <= kLastAlwaysEscaped) return false;

    const std::optional<std::uint16_t> code = page.codeOf(character);
    // A code below 0x80 would be read back as an ASCII character, so it is refused as well.
    if (!code || *code < kFirstNonAscii) return false;
    if (*code > UINT8_MAX) text += static_cast<char>(*code >> 8);
    text += static_cast<char>(*code);
    return true;
}

// The pages are tried in the order of their digits, so a character that both 932 and 936 have gets
// digit 1. The Unicode form is left for characters found in none of them.
std::string eastAsianOrUnicodeEscape(char16_t character) {
    for (int digit = 1; digit <= std::ssize(kMifPages); ++digit) {
        const CodePage* page = tablesOfDigit(digit);
        const auto code = page ? page->codeOf(character) : std::nullopt;
        if (code) return multibyteEscape(digit, *code);
    }
    return unicodeEscape(character);
}

std::string wideToBytes(std::u16string_view text, const CodePage& page,
                        std::string (*escape)(char16_t)) {
    std::string bytes;
    // Goes by UTF-16 units, so a surrogate pair is handled as two characters.
    for (const char16_t character : text) {
        if (!appendPlain(bytes, character, page)) bytes += escape(character);
    }
    return bytes;
}

// A size of 0 asks for the length needed. No terminator is added: the result has one, and counts
// it, only if the input did. An empty text also answers 0, without recording an error.
template <typename Char>
int deliver(const std::basic_string<Char>& result, Char* output, int outputSize) {
    if (outputSize == 0) return result.size();
    if (!output) return fail(kInvalidParameter);
    if (std::ssize(result) > outputSize) return fail(kInsufficientBuffer);
    return result.copy(output, result.size());
}

}  // namespace

const CodePage* kxdbCodePageTables(unsigned codePage) {
    if (codePage == kSystemAnsiPage) return &kxdbLocaleInfo().page();
    return CodePage::find(codePage == kSystemOemPage ? kxdbLocaleInfo().oemCodePage : codePage);
}

std::optional<char16_t> kxdbUnicodeEscapeAt(std::string_view text) {
    if (text.size() < kCifLength || !platform::startsWithNoCase(text, "\\U+")) return std::nullopt;
    return hexValue(text.substr(kCifLength - kHexDigits, kHexDigits));
}

std::optional<KxMultibyteEscape> kxdbMultibyteEscapeAt(std::string_view text) {
    if (text.size() < kMifLength || !platform::startsWithNoCase(text, "\\M+")) return std::nullopt;
    const int page = KxChar::digitValue(text[kMifLength - kHexDigits - 1]);
    const auto code = hexValue(text.substr(kMifLength - kHexDigits, kHexDigits));
    // Digit 6 passes here and fails only when its page is looked up, so finding an escape does not
    // mean that it can be decoded.
    if (page < 1 || page > kHighestPageDigit || !code) return std::nullopt;
    return KxMultibyteEscape{page, *code};
}

std::string_view kxdbFirstCharacter(std::string_view text, const CodePage& page) {
    // A lead byte at the end or before a terminator stands alone, so that the terminator is not
    // swallowed. The text must not be empty, or the callers' loops would not advance.
    const bool isPair = text.size() > 1 && page.isLeadByte(text[0]) && text[1] != '\0';
    return text.substr(0, isPair ? 2 : 1);
}

std::optional<char16_t> kxdbDecodeCharacter(std::string_view bytes, const CodePage& page) {
    std::uint16_t code = 0;
    // The bytes join high first: 0x83 and 0x41 give 0x8341. Taking them as unsigned keeps the sign
    // bit from spreading into the code.
    for (const std::uint8_t byte : bytes) code = code << 8 | byte;
    return code < kFirstNonAscii ? code : page.characterOf(code);
}

// A multibyte escape whose page or code is unknown is not dropped: its backslash goes through as
// an ordinary character and the rest follows, so "\M+60041" becomes eight characters. Plain bytes
// that do not decode become U+FFFD.
std::u16string kxdbEscapedToWide(std::string_view text, const CodePage& page) {
    std::u16string wide;
    while (!text.empty()) {
        if (const auto unicode = kxdbUnicodeEscapeAt(text)) {
            wide += *unicode;
            text.remove_prefix(kCifLength);
        } else if (const auto eastAsian = characterOfMultibyteEscape(text)) {
            wide += *eastAsian;
            text.remove_prefix(kMifLength);
        } else {
            const std::string_view bytes = kxdbFirstCharacter(text, page);
            wide += kxdbDecodeCharacter(bytes, page).value_or(kReplacementCharacter);
            text.remove_prefix(bytes.size());
        }
    }
    return wide;
}

std::string kxdbWideToEscaped(std::u16string_view text, const CodePage& page) {
    return wideToBytes(text, page, unicodeEscape);
}

// The digit must be 1 to 5, since it indexes the table unchecked. With digit 1 the bytes 0x83 0x41
// become "\M+18341", while 0xB1, which is no lead byte there, becomes "\M+100B1".
std::string kxdbToMultibyteEscapes(std::string_view text, int pageDigit) {
    const MifPage& page = kMifPages[pageDigit - 1];
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t byte = text[i];
        const bool isLead = page.leadBytes.contains(byte) || page.moreLeadBytes.contains(byte);
        if (byte < kFirstNonAscii) {
            escaped += text[i];
        } else if (isLead && i + 1 < text.size() && text[i + 1] != '\0') {
            escaped += multibyteEscape(pageDigit, byte << 8 | static_cast<std::uint8_t>(text[++i]));
        } else {
            escaped += multibyteEscape(pageDigit, byte);
        }
    }
    return escaped;
}

KxConversionError kxdbLastConversionError() {
    return g_lastError;
}

unsigned kxdbMifCodePage(int page) {
    return page >= 1 && page <= std::ssize(kMifPages) ? kMifPages[page - 1].codePage : 0;
}

int kxdbMifPageDigit(unsigned codePage) {
    const auto found = std::ranges::find(kMifPages, codePage, &MifPage::codePage);
    return found == std::end(kMifPages) ? 0 : found - std::begin(kMifPages) + 1;
}

// Reads no byte past the terminator, and leaves `*code` alone if there is no escape.
bool getCIF(const char* text, char16_t* code) {
    const std::optional<char16_t> character = kxdbUnicodeEscapeAt(boundedText(text, kCifLength));
    if (character && code) *code = *character;
    return character.has_value();
}

bool getMIF(const char* text, int* page, std::uint16_t* code) {
    const auto escape = kxdbMultibyteEscapeAt(boundedText(text, kMifLength));
    if (escape && page) *page = escape->page;
    if (escape && code) *code = escape->code;
    return escape.has_value();
}

bool hasCIF(const char* text, int length) {
    return hasEscape(boundedText(text, length), kxdbUnicodeEscapeAt);
}

bool hasMIF(const char* text, int length) {
    return hasEscape(boundedText(text, length), kxdbMultibyteEscapeAt);
}

// An escape counts as one character by its form alone, even if it cannot be decoded; other text is
// split by the system's page. "\U+00B0C" counts as 2.
unsigned mbCIFstrlen(const char* text) {
    const CodePage& page = kxdbLocaleInfo().page();
    unsigned count = 0;
    for (std::string_view rest = text ? text : ""; !rest.empty(); ++count) {
        if (kxdbUnicodeEscapeAt(rest)) {
            rest.remove_prefix(kCifLength);
        } else if (kxdbMultibyteEscapeAt(rest)) {
            rest.remove_prefix(kMifLength);
        } else {
            rest.remove_prefix(kxdbFirstCharacter(rest, page).size());
        }
    }
    return count;
}

int WideCharToMultiByteCIF(unsigned codePage, unsigned /*flags*/, const char16_t* text, int length,
                           char* output, int outputSize) {
    const CodePage* page = kxdbCodePageTables(codePage);
    if (!page) return fail(kCodePageNotAvailable);
    return deliver(kxdbWideToEscaped(boundedText(text, length), *page), output, outputSize);
}

int WideCharToMultiByteMIF(unsigned codePage, unsigned /*flags*/, const char16_t* text, int length,
                           char* output, int outputSize) {
    const CodePage* page = kxdbCodePageTables(codePage);
    if (!page) return fail(kCodePageNotAvailable);
    return deliver(wideToBytes(boundedText(text, length), *page, eastAsianOrUnicodeEscape), output,
                   outputSize);
}

int MultiByteCIFToWideChar(unsigned codePage, unsigned /*flags*/, const char* text, int length,
                           char16_t* output, int outputSize) {
    const CodePage* page = kxdbCodePageTables(codePage);
    if (!page) return fail(kCodePageNotAvailable);
    return deliver(kxdbEscapedToWide(boundedText(text, length), *page), output, outputSize);
}

int MultiByteToMIFString(unsigned codePage, unsigned /*flags*/, const char* text, int length,
                         char* output, int outputSize) {
    // Only values up to kSystemOemPage are resolved through the locale. Other numbers go straight
    // to the table of digits, so their pages need not be installed.
    const CodePage* page = codePage <= kSystemOemPage ? kxdbCodePageTables(codePage) : nullptr;
    const int digit = kxdbMifPageDigit(page ? page->number() : codePage);
    if (digit == 0) return fail(kInvalidParameter);
    return deliver(kxdbToMultibyteEscapes(boundedText(text, length), digit), output, outputSize);
}
