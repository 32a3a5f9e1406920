// Finds the file for a font name, or a substitute for it.

#include "database/core/legacy/style_fonts.h"
#include "database/include/current_drawing.h"
#include "database/include/host_services.h"
#include "database/include/search_path.h"
#include "database/include/shape_engine.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/locale_info.h"
#include "database/vectorize/fonts/current_fonts.h"
#include "database/vectorize/fonts/font_map.h"
#include "database/vectorize/fonts/font_messages.h"
#include "platform/system/files.h"

namespace {

using KxDb::FontLoadResult;

// Limits a request to its kind bits, so that suitability can drop an option such as
// kNoAlternateFont, which travels in the same int.
constexpr int kAllKinds = KxDb::kTextFont | KxDb::kSymbolLibrary | KxDb::kBigFont;
/// Of a name from a drawing. Paths that were located here may be longer.
constexpr size_t kMaxNameLength = 63;
// With the colon, "C:txt.shx" gives "txt.shx" too, which the default separators of
// kxdbFileNamePart would leave whole.
constexpr std::string_view kPathSeparators = "/:\\";

/// Where the host found the last font that it was asked for, with its closing separator.
std::string& lastLocatedDirectory() {
    // Shared by all searches: locate sets it, and later requests for other fonts try it in
    // tryLastDirectory.
    static std::string directory;
    return directory;
}

FontLoadResult suitability(const KxDbShapeFont& font, int kinds) {
    kinds &= kAllKinds;
    if (kinds == KxDb::kAnyFont) return KxDb::kFontLoaded;
    if (!font.isBig()) {
        const int kind = font.isSymbolLibrary() ? KxDb::kSymbolLibrary : KxDb::kTextFont;
        return kinds & kind ? KxDb::kFontLoaded : KxDb::kFontNotLoaded;
    }
    // This test comes before the one for text, so a request for both kinds gets kFontLoaded. With
    // kTextFont alone a big font gives kFontIsBig in native multibyte mode and is refused in any
    // other.
    if (kinds & KxDb::kBigFont) return KxDb::kFontLoaded;
    const bool servesForText =
        (kinds & KxDb::kTextFont) && kxdbCodePageMode() == kNativeMultibyteMode;
    return servesForText ? KxDb::kFontIsBig : KxDb::kFontNotLoaded;
}

bool isOutlineFont(std::string_view name) {
    return platform::endsWithNoCase(name, ".pfb") || platform::endsWithNoCase(name, ".pfa") ||
           platform::endsWithNoCase(name, ".ttf");
}

KxDbFontEntry readFont(const std::string& name) {
    std::string path;
    if (isOutlineFont(name)) return nullptr;
    // The second search differs for a name such as "a.b", whose dot is not fourth from the end: it
    // looks for "a.b.shx".
    if (!kxdbFindFileDefaultExt(name.c_str(), "shx", path) &&
        !kxdbFindFile(kxdbFontFileName(name).c_str(), path)) {
        return nullptr;
    }
    std::optional<platform::Bytes> file = platform::readFile(path);
    const auto font = file ? KxDbShapeFont::read(std::move(*file), path) : nullptr;
    // The font is named after the request and not after the path where it was found, because
    // smioFindFontEntry compares this name.
    if (font) font->name = kxdbFontFileName(name);
    return font;
}

/// One request for a font, which tries one file after the other.
class FontSearch {
public:
    FontSearch(std::string requestedName, int kinds)
        : m_requestedName(std::move(requestedName)), m_kinds(kinds) {}

    FontLoadResult run(bool askHost) {
        std::string name = m_requestedName;
        const KxDbFontEntry earlier = kxdbFindRequestedFont(name);
        // The name was asked for before and another font served. If "old" got "txt.shx", the
        // search starts from "txt.shx" at once and counts as a substitution.
        if (earlier && !smioFindFontEntry(kxdbFontFileName(name))) substitute(name, earlier->name);

        // A host that keeps naming files that do not load is not asked for ever.
        constexpr int kMaxHostQuestions = 16;
        // Each answer of the host becomes the next name to try, so at most 16 questions and 17
        // names are gone through.
        for (int questions = 0; !tryEverywhere(name); ++questions) {
            if (!askHost || questions == kMaxHostQuestions || !locate(name)) {
                return KxDb::kFontNotLoaded;
            }
        }
        // Only kFontLoaded turns into kFontSubstituted; kFontIsBig reaches the caller even for a
        // substitute.
        return m_result == KxDb::kFontLoaded && m_isSubstitute ? KxDb::kFontSubstituted : m_result;
    }

    /// Loads or selects the font of exactly that name, if its kind is accepted.
    bool shloadfile(const std::string& name) {
        // Fonts in the table come first, so a file is not read again for a name that is already
        // there.
        const KxDbFontEntry known = smioFindFontEntry(kxdbFontFileName(name));
        const KxDbFontEntry font = known ? known : readFont(name);
        m_result = font ? suitability(*font, m_kinds) : KxDb::kFontNotLoaded;
        if (m_result == KxDb::kFontNotLoaded) return false;

        // The font is entered under the name of the request, not the one that was loaded, which
        // lets kxdbFindRequestedFont lead back to the substitute. A font of an unwanted kind has
        // returned above, neither entered nor selected.
        if (!known) shnotefontpath(font, m_requestedName);
        shselect(font);
        return true;
    }

    /// Has the alternate font serve for the name, from now on.
    bool loadAlternate() {
        const char* alternate = kxdbFontAlt();
        if (!alternate || !*alternate || !shloadfile(alternate)) return false;
        // Mapped only after the load has succeeded. The next shloadfont for this name then finds
        // the mapping in shfontlookup, before any search.
        kxdbFontMap().add(m_requestedName, alternate);
        return true;
    }

private:
    void substitute(std::string& name, std::string other) {
        name = std::move(other);
        // Never taken back within a search. It lifts the length limit, keeps tryLastDirectory out
        // and marks the result as substituted.
        m_isSubstitute = true;
    }

    bool tryEverywhere(const std::string& name) {
        const std::string fileName(kxdbFileNamePart(name, kPathSeparators));
        if (tryAsNamed(name) || (fileName != name && tryAsNamed(fileName))) return true;
        // The first of these that succeeds ends the chain, so a mapping goes before the alternate
        // font. The flag is set only afterwards, since tryLastDirectory refuses to run once it is
        // set.
        if (!tryLastDirectory(fileName) && !tryMapping(name) && !tryAlternate()) return false;
        m_isSubstitute = true;
        return true;
    }

    bool tryAsNamed(const std::string& name) {
        // A name of 63 bytes passes and one of 64 raises the alert, unless a font of that name is
        // loaded. After a long path is refused, tryEverywhere still tries its bare file name.
        if (name.size() > kMaxNameLength && !m_isSubstitute &&
            !smioFindFontEntry(kxdbFontFileName(name))) {
            kxdbAlertBox(kxdbFormat(KxDbFontMessages::kNameTooLong.format(), name.c_str()).c_str());
            return false;
        }
        return !name.empty() && shloadfile(name);
    }

    bool tryLastDirectory(const std::string& fileName) {
        if (m_isSubstitute || lastLocatedDirectory().empty()) return false;
        std::string path = lastLocatedDirectory() + fileName;
        // Without this, "/f/txt." would be completed to "/f/txt..shx".
        if (path.ends_with('.')) path.pop_back();
        if (!shloadfile(path)) return false;

        if (kxdbMessagesWanted()) {
            KxDbFontMessages::kFoundElsewhere.print(path.c_str(), m_requestedName.c_str());
        }
        return true;
    }

    bool tryMapping(const std::string& name) {
        const std::string* mapped = kxdbFontMap().find(name);
        return mapped && shloadfile(*mapped);
    }

    bool tryAlternate() {
        // The last two comparisons are exact: a request for big fonts or text fonts together may
        // still get the alternate, if suitability accepts it.
        const bool isAllowed = !(m_kinds & KxDb::kNoAlternateFont) &&
                               m_kinds != KxDb::kSymbolLibrary && m_kinds != KxDb::kBigFont;
        return isAllowed && loadAlternate();
    }

    /// Asks the host, and takes its answer as the name.
    bool locate(std::string& name) {
        using Host = KxDbHostApplicationServices;
        constexpr int kPathCapacity = 4096;
        const auto hint =
            m_kinds == KxDb::kSymbolLibrary ? Host::kCompiledShapeFile : Host::kFontFile;
        // One byte longer than the host is told and filled with zeros, so an answer of the full
        // 4096 characters still ends.
        char answer[kPathCapacity + 1] = "";
        if (!kxdbHostApplicationServices()->locateOrReplaceFile(answer, kPathCapacity, name.c_str(),
                                                                kxdbCurDwg(), hint)) {
            return false;
        }
        substitute(name, answer);
        const size_t fileNameLength = kxdbFileNamePart(name, kPathSeparators).size();
        // From "/fonts/txt.shx" the 7 characters of the file name are cut, which leaves "/fonts/".
        // An answer without a folder leaves it empty, and that turns tryLastDirectory off.
        lastLocatedDirectory() = name.substr(0, name.size() - fileNameLength);
        return true;
    }

    std::string m_requestedName;
    int m_kinds;
    FontLoadResult m_result = KxDb::kFontNotLoaded;
    bool m_isSubstitute = false;
};

FontLoadResult loadTypeface(const KxDbTypeface& typeface, int kinds) {
    if (shfontlookup(typeface.name.c_str()) > 0) return KxDb::kFontLoaded;
    // The alternate font goes before the TrueType loader, and is mapped to the name of the
    // typeface.
    if (FontSearch(typeface.name, kinds).loadAlternate()) return KxDb::kFontSubstituted;
    return kxdbLoadTrueTypeFont(nullptr, typeface) < 0 ? KxDb::kFontNotLoaded : KxDb::kFontLoaded;
}

}  // namespace

std::string kxdbFontFileName(std::string_view name) {
    std::string fileName(name);
    if (!name.empty() && !kxdbHasFontExtension(name)) fileName += ".shx";
    return fileName;
}

// A result of 0 still leaves the mapped font selected; callers test for more than 0 and go on
// searching.
int shfontlookup(const char* name) {
    const std::string* mapped = name ? kxdbFontMap().find(name) : nullptr;
    if (!mapped) return -1;

    const KxDbFontEntry known = smioFindFontEntry(kxdbFontFileName(*mapped));
    // A known symbol library is taken only for a style that is a shape file. For other styles
    // shloadfile meets it again, refuses it as a text font, and the answer is -1.
    if (known && known->isSymbolLibrary() == kxdbLegacyTextStyle().isShapeFile) {
        shselect(known);
    } else if (!FontSearch(*mapped, KxDb::kTextFont).shloadfile(*mapped)) {
        return -1;
    }
    return kxdbCurrentFontsCoverText();
}

FontLoadResult shloadfont(const char* name, int kinds, bool askHost, const KxDbTypeface* typeface) {
    smioResetCurrentStyleCache();
    if (!name || !*name) {
        // An empty name clears the current font of exactly one kind. The result is kFontNotLoaded
        // even though the clearing is done.
        if (kinds == KxDb::kBigFont) kxdbCurrentFonts().bigFont.reset();
        if (kinds == KxDb::kTextFont) kxdbCurrentFonts().shapeFont.reset();
        return KxDb::kFontNotLoaded;
    }
    // The mapping wins over a file of the requested name, and counts as kFontLoaded rather than as
    // a substitution.
    if (shfontlookup(name) > 0) return KxDb::kFontLoaded;
    if (typeface && !typeface->name.empty()) return loadTypeface(*typeface, kinds);
    return FontSearch(name, kinds).run(askHost);
}
