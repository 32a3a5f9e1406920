#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct InstalledFont;
}

/// One style of an installed TrueType font. Its names are in the system's code page.
struct KxFontCatalogEntry {
    static constexpr int kNormalWeight = 400;

    std::string path;      ///< In full, as UTF-8.
    std::string fileName;  ///< Without its folder.
    std::string fullName;
    std::string englishFace;
    std::string localFace;
    std::string style;
    std::string displayStyle;
    int weight = kNormalWeight;
    bool italic = false;
    unsigned char pitchAndFamily = 0;
    unsigned char charSet = 0;

    bool isBold() const { return weight > kNormalWeight; }
};

/// Leads between the faces, styles and files by which drawings name TrueType fonts. The lookups
/// ignore case, and answer false, with their results untouched, when nothing matches.
class KxFontCatalog {
public:
    static constexpr int kUSEnglishLocale = 1033;

    /// The library's catalog. The fonts are listed at its first lookup.
    static KxFontCatalog& instance();

    /// Reads the font map file beside the program, and lists the installed fonts.
    void initialize();

    /// Replaces the entries by the installed fonts, or by these on a system of that locale.
    void build();
    void build(std::span<const platform::InstalledFont> fonts, int locale);

    /// Replaces the two lists by those of a font map file. A missing file leaves them empty.
    void readFontMap(const std::string& path);
    const std::vector<std::string>& shxMapList() const { return m_shxMapList; }
    const std::vector<std::string>& proxyFontList() const { return m_proxyFontList; }

    const std::vector<KxFontCatalogEntry>& entries();

    /// For a font of a collection the file is its English face with ".ttf".
    bool findFontFile(std::string_view face, bool bold, bool italic, std::string& file);
    bool findFullName(std::string_view face, bool bold, bool italic, std::string& fullName);

    /// The file's folder does not count.
    bool lookupFontFile(std::string_view file, std::string& face, bool& bold, bool& italic);
    bool lookupFontFileEx(std::string_view file, std::string& face, bool& bold, bool& italic,
                          int& charSet, int& pitchAndFamily);

    /// The entry lasts until the catalog is built again.
    bool findByFullName(std::string_view name, const KxFontCatalogEntry*& entry);
    bool findByFaceName(std::string_view name, const KxFontCatalogEntry*& entry);

    /// An unknown face, and every face on a US-English system, stays as it is.
    std::string localFaceName(const std::string& englishFace);
    std::string englishFaceName(const std::string& localFace);

private:
    using FaceMap = std::map<std::string, std::string>;

    template <class Predicate>
    const KxFontCatalogEntry* findEntry(Predicate matches);
    const KxFontCatalogEntry* findStyle(std::string_view face, bool bold, bool italic);
    std::string translatedFace(const FaceMap& map, const std::string& face);
    void addTrueTypeStyle(const platform::InstalledFont& font, int locale);

    bool m_isBuilt = false;
    bool m_isUSEnglish = true;
    std::vector<KxFontCatalogEntry> m_entries;
    std::vector<std::string> m_shxMapList;
    std::vector<std::string> m_proxyFontList;
    FaceMap m_englishToLocal;
    FaceMap m_localToEnglish;
    std::set<std::string> m_seenStyles;
};
