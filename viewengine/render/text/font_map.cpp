/*
 * Holds the process-wide table of replacements for font names. Entries are found by file name,
 * without regard to folder or case, and adding a name first deletes its old entry, so that a name
 * occurs once. Changes go through noteFontChange, which makes kept fonts be looked up again.
 */
#include "viewengine/include/font_map.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "viewengine/render/text/font_search.h"

namespace {

struct FontMapEntry {
    std::string fontName;
    std::string replacement;
};

std::vector<FontMapEntry>& fontMap() {
    static std::vector<FontMapEntry> entries;
    return entries;
}

auto findEntry(const char* fontName) {
    const std::string_view key = platform::fileNameOf(fontName);
    return std::ranges::find_if(fontMap(), [key](const FontMapEntry& entry) {
        return platform::equalNoCase(entry.fontName, key);
    });
}

// The buffer must hold DWG_MAX_PATH bytes. A longer text is cut, and still ends with a zero.
void copyOut(const std::string& text, char* buffer) {
    std::snprintf(buffer, DWG_MAX_PATH, "%s", text.c_str());
}

}  // namespace

int dwgFontMapAdd(const char* fontName, const char* replacement) {
    dwgFontMapDelete(fontName);
    fontMap().push_back({std::string(platform::fileNameOf(fontName)), replacement});
    tarvos::noteFontChange();
    return 1;
}

int dwgFontMapDelete(const char* fontName) {
    const auto entry = findEntry(fontName);
    if (entry == fontMap().end()) return 0;
    fontMap().erase(entry);
    tarvos::noteFontChange();
    return 1;
}

int dwgFontMapGet(int position, char* fontName, char* replacement) {
    // A negative position counts as 0. One at or past the size returns 0 and leaves both buffers
    // untouched.
    position = std::max(position, 0);
    if (position >= dwgFontMapGetSize()) return 0;
    copyOut(fontMap()[position].fontName, fontName);
    copyOut(fontMap()[position].replacement, replacement);
    return 1;
}

int dwgFontMapGetReplacement(const char* fontName, char* replacement) {
    if (fontMap().empty()) return 0;
    // The extension includes its dot, so "romans." counts as having none. Both "romans" and
    // "fonts/romans" are looked up as "romans.shx", and the entry must have been added with that
    // extension to be found.
    const bool hasExtension = platform::extensionOf(fontName).size() > 1;
    const std::string key =
        hasExtension ? fontName : std::string(platform::stemOf(fontName)) + ".shx";
    const auto entry = findEntry(key.c_str());
    if (entry == fontMap().end()) return 0;
    copyOut(entry->replacement, replacement);
    return 1;
}

int dwgFontMapGetSize(void) {
    return static_cast<int>(fontMap().size());
}

int dwgFontMapReset(void) {
    fontMap().clear();
    tarvos::noteFontChange();
    return 1;
}
