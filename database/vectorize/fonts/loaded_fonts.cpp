// The fonts that have been loaded for the current drawing.

#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/include/opened.h"
#include "database/tables/font_table.h"
#include "database/tables/table_kinds_impl.h"
#include "database/vectorize/fonts/current_fonts.h"
#include "database/vectorize/fonts/font_map.h"

namespace {

struct UnlistedFont {
    KxDbFontEntry font;
    std::string requestedName;
};

/// Those that were loaded while there was no font table to take them.
std::vector<UnlistedFont>& unlistedFonts() {
    static std::vector<UnlistedFont> fonts;
    return fonts;
}

KxDbObjectId fontTableId() {
    // Without a current drawing the id is null, and addFontRecord then leaves the font to the
    // unlisted ones.
    return kxdbCurDwg() ? kxdbLegacy().tables.font : KxDbObjectId();
}

// Goes through the font table first and the unlisted fonts second, and the first match wins.
// Erased records and those that hold no loaded font are passed over.
template <class Predicate>
KxDbFontEntry findFont(Predicate matches) {
    if (const auto* table = kxdbPeek<KxDbFontTable>(fontTableId())) {
        for (const KxDbObjectId id : table->imp()->records()) {
            const auto* record = id.isErased() ? nullptr : kxdbPeek<KxDbFontTableRecord>(id);
            if (!record) continue;
            const KxDbImpFontTableRecord& entry = *record->imp();
            if (entry.font && matches(*entry.font, entry.text)) return entry.font;
        }
    }
    for (const auto& [font, requestedName] : unlistedFonts()) {
        if (matches(*font, requestedName)) return font;
    }
    return nullptr;
}

bool addFontRecord(const KxDbFontEntry& font, const std::string& requestedName) {
    if (!fontTableId()) return false;
    const KxDbOpened<KxDbFontTable> table(fontTableId(), KxDb::kForWrite);
    if (!table) return false;

    const KxDbOpened record(new KxDbFontTableRecord);
    KxDbImpFontTableRecord& entry = *record->imp();
    entry.storeName(font->name);
    // Bit n of the flags goes to kindFlags[n], so the values in KxDbShapeFont::Flag fix the order
    // here.
    for (size_t bit = 0; bit < entry.kindFlags.size(); ++bit) {
        entry.kindFlags[bit] = font->flags & (1 << bit);
    }
    entry.above = font->above;
    entry.belowRatio = font->belowRatio;
    entry.firstShape = font->firstShape;
    entry.lastShape = font->lastShape;
    // The record shares ownership of the font, and findFont can return it only through this
    // member.
    entry.font = font;
    entry.text = requestedName;
    return table->add(record.get()) == Ozra::eOk;
}

}  // namespace

KxDbFontEntry smioFindFontEntry(std::string_view fileName) {
    return findFont([&](const KxDbShapeFont& font, std::string_view) {
        // Font names carry an extension, so callers complete theirs with kxdbFontFileName first; a
        // bare "txt" would not match "txt.shx".
        return platform::equalNoCase(font.name, fileName);
    });
}

KxDbFontEntry kxdbFindRequestedFont(std::string_view name) {
    const std::string_view stem = kxdbWithoutFontExtension(name);
    return findFont([&](const KxDbShapeFont&, std::string_view requested) {
        // If "romans" was asked for, "/f/romans.shx" finds it by the third comparison: stem
        // "/f/romans", file name "romans". The last one is for the reverse, where "romans.shx" was
        // asked for and the name is now "romans".
        return platform::equalNoCase(requested, name) || platform::equalNoCase(requested, stem) ||
               platform::equalNoCase(requested, kxdbFileNamePart(stem)) ||
               platform::equalNoCase(kxdbWithoutFontExtension(requested), name);
    });
}

void shnotefontpath(const KxDbFontEntry& font, const std::string& requestedName) {
    // Should the table be absent, not open or refuse the record, the font goes to the list, where
    // findFont still reaches it.
    if (!addFontRecord(font, requestedName)) unlistedFonts().push_back({font, requestedName});
}
