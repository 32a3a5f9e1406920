/*
 * Lists the installed TrueType fonts, one entry for each family and style, and finds them by face,
 * file name or full name. The list is built when a lookup first needs it, along with two maps that
 * translate face names between the local language and English. The font map file, read just before
 * that, supplies two further lists of names. Lookups scan the entries in order and take the first
 * match.
 */
#include "database/runtime/font_catalog.h"

#include <algorithm>

#include "database/runtime/font_names.h"
#include "database/runtime/font_style_names.h"
#include "database/runtime/locale_info.h"
#include "database/runtime/plain_text.h"
#include "platform/system/ascii.h"
#include "platform/system/code_page.h"
#include "platform/system/fonts.h"
#include "platform/system/ini_file.h"
#include "platform/system/paths.h"

namespace {

using Entry = KxFontCatalogEntry;

constexpr int kTaiwanLocale = 1028;

// The low bits of a pitch-and-family byte, and the family of fonts with one width.
constexpr unsigned char kFixedPitch = 0x01;
constexpr unsigned char kVariablePitch = 0x02;
constexpr unsigned char kModernFamily = 0x30;

struct Alias {
    std::string_view found;
    std::string_view face;
};
constexpr Alias kTaiwanAliases[] = {
    {"MingLi", "MingLiU"}, {"PMingLi", "PMingLiU"}, {"Kai", "DFKai-SB"}};
constexpr Alias kCommonAliases[] = {{"DFKaiShu-SB", "DFKai-SB"}};

// Two style names share one display name, since fonts use either for their plain style.
constexpr struct {
    const char* style;
    std::string KxFontStyleNames::*display;
} kStyleNames[] = {
    {"Regular", &KxFontStyleNames::regular},
    {"Normal", &KxFontStyleNames::regular},
    {"Bold", &KxFontStyleNames::bold},
    {"Italic", &KxFontStyleNames::italic},
    {"Bold Italic", &KxFontStyleNames::boldItalic},
};

bool isSameName(const std::string& name, std::string_view other) {
    // The other name need not end in a zero, so it is copied for the C comparison, but only once
    // the lengths agree.
    return name.size() == other.size() &&
           kxdbStrICmp(name.c_str(), std::string(other).c_str()) == 0;
}

bool hasFace(const Entry& entry, std::string_view face) {
    return isSameName(entry.localFace, face) || isSameName(entry.englishFace, face);
}

void applyAliases(std::string& face, std::span<const Alias> aliases) {
    // A leading "@" is left out of the comparison and kept in the result: "@DFKaiShu-SB" becomes
    // "@DFKai-SB".
    const size_t start = face.starts_with('@') ? 1 : 0;
    for (const Alias& alias : aliases) {
        if (platform::equalNoCase(std::string_view(face).substr(start), alias.found)) {
            face.replace(start, std::string::npos, alias.face);
            return;
        }
    }
}

std::string displayStyleOf(const std::string& style) {
    const KxFontStyleNames& names = kxdbFontStyleNames();
    for (const auto& name : kStyleNames) {
        const std::string& display = names.*name.display;
        // A style that is not in the table, or whose display name is empty, is shown as the font
        // gives it.
        if (isSameName(style, name.style) && !display.empty()) return display;
    }
    return style;
}

Entry entryFor(const platform::InstalledFont& font) {
    const platform::CodePage& page = kxdbLocaleInfo().page();
    Entry entry;
    // The path stays as the system gave it, because the font file is opened by it. The names below
    // are converted to the locale's code page, in which they are compared.
    entry.path = font.path;
    entry.fileName = page.fromUtf8(platform::fileNameOf(font.path));
    entry.fullName = page.fromUtf8(font.fullName);
    entry.localFace = page.fromUtf8(font.family);
    // The local name stands in until addTrueTypeStyle settles the English one.
    entry.englishFace = entry.localFace;
    entry.style = page.fromUtf8(font.style);
    entry.displayStyle = displayStyleOf(entry.style);
    entry.weight = font.weight;
    entry.italic = font.isItalic;
    // A fixed-pitch font gets 0x31 and any other 0x02.
    entry.pitchAndFamily = font.isFixedPitch ? kFixedPitch | kModernFamily : kVariablePitch;
    return entry;
}

/// The values of a section in lower case, each up to the first of `terminators`.
std::vector<std::string> fontNamesOf(const platform::IniFile::Section* section,
                                     const char* terminators) {
    std::vector<std::string> names;
    if (!section) return names;
    for (const platform::IniFile::Entry& line : section->entries) {
        if (line.value.empty()) continue;
        // With "," as terminator "Arial,0.8" gives "arial". With no terminators nothing is found,
        // and the whole value is kept.
        const std::string name = line.value.substr(0, line.value.find_first_of(terminators));
        names.push_back(kxdbLocaleInfo().page().lowerCased(platform::trimmed(name)));
    }
    return names;
}

}  // namespace

KxFontCatalog& KxFontCatalog::instance() {
    static KxFontCatalog catalog;
    return catalog;
}

void KxFontCatalog::initialize() {
    readFontMap(platform::joinPath(platform::programFolder(), "MTEXTMAP.INI"));
    build();
}

void KxFontCatalog::readFontMap(const std::string& path) {
    // A file that cannot be read counts as an empty one, which leaves both lists empty.
    const platform::IniFile file = platform::IniFile::read(path).value_or(platform::IniFile());
    m_shxMapList = fontNamesOf(file.section("SHX Map"), ",");
    m_proxyFontList = fontNamesOf(file.section("Proxy Fonts"), "");
}

void KxFontCatalog::build() {
    build(platform::installedFonts(), static_cast<int>(kxdbLocaleInfo().lcid));
}

void KxFontCatalog::build(std::span<const platform::InstalledFont> fonts, int locale) {
    // Set here and not in initialize, so that a list built from given fonts is not replaced at the
    // next lookup. In that case entries does not go on to read the font map either.
    m_isBuilt = true;
    m_isUSEnglish = locale == kUSEnglishLocale;
    // This invalidates every entry pointer that the find functions have handed out, so callers
    // must not keep one across a rebuild. The maps and the seen styles go too, since they describe
    // the same fonts.
    m_entries.clear();
    m_englishToLocal.clear();
    m_localToEnglish.clear();
    m_seenStyles.clear();
    for (const platform::InstalledFont& font : fonts) {
        // Marlett holds symbols for window controls, not text.
        if (font.isTrueType && !platform::equalNoCase(font.family, "Marlett"))
            addTrueTypeStyle(font, locale);
    }
}

void KxFontCatalog::addTrueTypeStyle(const platform::InstalledFont& font, int locale) {
    Entry entry = entryFor(font);
    // Family and style together identify an entry, regardless of case: "Arial" and "Bold" give
    // "arialbold". A second font with the same key is dropped, so the order of the installed fonts
    // decides which file is listed.
    const std::string key = kxdbLocaleInfo().page().lowerCased(entry.localFace + entry.style);
    if (!m_seenStyles.insert(key).second) return;

    // The styles of a family share its name, so only one of their files is read.
    if (const auto known = m_localToEnglish.find(entry.localFace);
        known != m_localToEnglish.end()) {
        entry.englishFace = known->second;
    } else {
        // The aliases are applied after the file has been read, so that they correct the name that
        // will be stored. Later styles of the family take the corrected name from the map.
        englishFaceFromFile(entry.path, entry.englishFace, locale);
        if (locale == kTaiwanLocale) applyAliases(entry.englishFace, kTaiwanAliases);
        applyAliases(entry.englishFace, kCommonAliases);
    }
    // An existing key is left alone, so if two local names share an English one, the first of them
    // is the translation.
    m_englishToLocal.emplace(entry.englishFace, entry.localFace);
    m_localToEnglish.emplace(entry.localFace, entry.englishFace);
    // The entry is moved from last, because the maps copy their names out of it.
    m_entries.push_back(std::move(entry));
}

const std::vector<KxFontCatalogEntry>& KxFontCatalog::entries() {
    if (!m_isBuilt) initialize();
    return m_entries;
}

template <class Predicate>
const KxFontCatalogEntry* KxFontCatalog::findEntry(Predicate matches) {
    // Calling entries builds the list if need be. The result points into that list and lasts until
    // the next build.
    const auto found = std::ranges::find_if(entries(), matches);
    return found == m_entries.end() ? nullptr : &*found;
}

const KxFontCatalogEntry* KxFontCatalog::findStyle(std::string_view face, bool bold, bool italic) {
    return findEntry([&](const Entry& entry) {
        // Weight and slant must match exactly, so a family without a bold style gives null and not
        // its regular one. The face may be the local or the English name.
        return entry.isBold() == bold && entry.italic == italic && hasFace(entry, face);
    });
}

bool KxFontCatalog::findFontFile(std::string_view face, bool bold, bool italic, std::string& file) {
    const Entry* entry = findStyle(face, bold, italic);
    if (!entry) return false;
    const bool isCollection = platform::endsWithNoCase(entry->fileName, ".ttc");
    // A collection holds several faces, so its file name does not tell which one is meant. A name
    // is made from the English face instead: "PMingLiU" in "mingliu.ttc" gives "PMingLiU.ttf",
    // which need not exist on disk.
    file = isCollection ? entry->englishFace + ".ttf" : entry->fileName;
    return true;
}

bool KxFontCatalog::findFullName(std::string_view face, bool bold, bool italic,
                                 std::string& fullName) {
    const Entry* entry = findStyle(face, bold, italic);
    // When nothing is found, the caller's string keeps its value.
    if (entry) fullName = entry->fullName;
    return entry != nullptr;
}

bool KxFontCatalog::lookupFontFile(std::string_view file, std::string& face, bool& bold,
                                   bool& italic) {
    int charSet = 0;
    int pitchAndFamily = 0;
    return lookupFontFileEx(file, face, bold, italic, charSet, pitchAndFamily);
}

bool KxFontCatalog::lookupFontFileEx(std::string_view file, std::string& face, bool& bold,
                                     bool& italic, int& charSet, int& pitchAndFamily) {
    // Only the last part of the path counts, so a file is found whatever folder the caller names.
    const std::string_view name = platform::fileNameOf(file);
    if (name.empty()) return false;
    const Entry* found =
        findEntry([&](const Entry& entry) { return isSameName(entry.fileName, name); });
    // None of the outputs has been touched at this point.
    if (!found) return false;
    face = found->localFace;
    bold = found->isBold();
    italic = found->italic;
    charSet = found->charSet;
    pitchAndFamily = found->pitchAndFamily;
    return true;
}

bool KxFontCatalog::findByFullName(std::string_view name, const KxFontCatalogEntry*& entry) {
    // Without this test an empty name would match a font that has no full name.
    if (name.empty()) return false;
    const Entry* found =
        findEntry([&](const Entry& each) { return isSameName(each.fullName, name); });
    if (found) entry = found;
    return found != nullptr;
}

bool KxFontCatalog::findByFaceName(std::string_view name, const KxFontCatalogEntry*& entry) {
    const Entry* found = findEntry([&](const Entry& each) { return hasFace(each, name); });
    // The caller's pointer is left as it was when there is no match, so the return value has to be
    // checked.
    if (found) entry = found;
    return found != nullptr;
}

std::string KxFontCatalog::translatedFace(const FaceMap& map, const std::string& face) {
    // With nothing to translate, the fonts need not be listed.
    if (!m_isBuilt && kxdbLocaleInfo().lcid != kUSEnglishLocale) initialize();
    const auto found = map.find(face);
    // The locale given to build decides here, and it may differ from the machine's. If nothing was
    // built, the map is empty and the face comes back unchanged, as does one that the map does not
    // know.
    return m_isUSEnglish || found == map.end() ? face : found->second;
}

std::string KxFontCatalog::localFaceName(const std::string& englishFace) {
    return translatedFace(m_englishToLocal, englishFace);
}

std::string KxFontCatalog::englishFaceName(const std::string& localFace) {
    return translatedFace(m_localToEnglish, localFace);
}
