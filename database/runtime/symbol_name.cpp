/*
 * Checks and trims the names of symbol-table records, in which a character may be spelled as a
 * Unicode or multibyte escape. Validation takes one character at a time off the front of a view of
 * the name, so that an escape is judged by the character it stands for and not by its backslash
 * and digits. Length is counted in characters too, and both validation and copying go by that
 * count.
 */
#include "database/runtime/symbol_name.h"

#include <cstring>

#include "database/include/code_page_escapes.h"
#include "database/runtime/escape_conversion.h"
#include "database/runtime/locale_info.h"
#include "database/runtime/unicode_letters.h"

namespace {

constexpr char16_t kBar = u'|';
/// Stands for a double-byte character, all of which may be in a name.
constexpr char16_t kAnyLetter = u'A';

bool isNameCharacter(char16_t character, bool allowBar) {
    return kxdbIsLetterOrDigit(character) || character == u'$' || character == u'_' ||
           character == u'-' || (allowBar && character == kBar);
}

std::optional<char16_t> characterOf(const KxMultibyteEscape& escape) {
    if (!escape.isDoubleByte()) {
        // Without its code page a single byte above 127 names no certain character, so such an
        // escape counts as malformed.
        return escape.code <= INT8_MAX ? std::optional<char16_t>(escape.code) : std::nullopt;
    }
    const unsigned codePage = kxdbMifCodePage(escape.page);
    const platform::CodePage* page = codePage ? kxdbCodePageTables(codePage) : nullptr;
    // Where the page has tables, the high byte must be a lead byte there. A page digit without a
    // code page skips this test.
    if (page && !page->isLeadByte(escape.code >> 8)) return std::nullopt;
    return kAnyLetter;
}

/// Takes the first character off a name; nothing if it is malformed.
std::optional<char16_t> takeCharacter(std::string_view& name) {
    // Escapes are tried before plain bytes; otherwise their backslash would be taken as a
    // character, and no name may hold one.
    if (const auto character = kxdbUnicodeEscapeAt(name)) {
        name.remove_prefix(kCifLength);
        return character;
    }
    if (const auto escape = kxdbMultibyteEscapeAt(name)) {
        name.remove_prefix(kMifLength);
        return characterOf(*escape);
    }
    const platform::CodePage& page = kxdbLocaleInfo().page();
    const std::string_view bytes = kxdbFirstCharacter(name, page);
    name.remove_prefix(bytes.size());
    return bytes.size() > 1 ? kAnyLetter : kxdbDecodeCharacter(bytes, page);
}

}  // namespace

bool validSymbolName(const char* name, bool allowBar) {
    if (!name || !*name || *name == kBar) return false;

    std::optional<char16_t> last;
    for (std::string_view rest = name; !rest.empty();) {
        last = takeCharacter(rest);
        if (!last || !isNameCharacter(*last, allowBar)) return false;
    }
    // `last` is the decoded character, so a name ending in \U+007C is refused just like one ending
    // in a plain bar.
    return last != kBar && nameFitsLimit(kSymbolNameBufferSize, name);
}

// For the 249-byte buffer the limit is 248 / 8 = 31 characters, however many bytes each of them
// takes.
bool nameFitsLimit(int size, const char* name) {
    // No code page spells a name in fewer bytes than it has characters, so that count decides.
    return static_cast<int>(mbCIFstrlen(name)) <= (size - 1) / kMifLength;
}

// Cuts the source to the buffer first, then drops bytes from the end until the character count
// fits. An escape that loses its last byte is counted byte by byte, so its remains go as well. The
// move allows source and destination to overlap; a size below 1 writes nothing.
char* copyFittingName(char* destination, const char* source, int size) {
    if (size < 1) return destination;
    std::size_t length = strnlen(source, size - 1);
    std::memmove(destination, source, length);
    destination[length] = '\0';
    while (!nameFitsLimit(size, destination)) destination[--length] = '\0';
    return destination;
}

bool kxdbIsStandardName(const char* name) {
    return name && std::strcmp(name, "STANDARD") == 0;
}
