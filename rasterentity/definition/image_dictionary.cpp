// The drawing's image dictionary, and the names of the definitions in it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/kds.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "platform/system/code_page.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_names.h"

namespace {

// Counted in characters, not bytes, so a two-byte character takes one place of the 31.
constexpr size_t kLongestName = 31;
constexpr int kDefaultNameMessage = 18630;

/// The file's name without its folder and its last extension, from a path with either slash, or
/// after a drive letter.
std::string baseNameOf(std::string path) {
    for (char& character : path) {
        if (character == '/') character = '\\';
    }
    // The colon counts only when the path has no slash: C:plan.tif gives plan, and
    // C:/maps/site.v2.tif gives site.v2. A name that is nothing but an extension, such as .tif,
    // comes out empty.
    size_t start = path.rfind('\\');
    if (start == std::string::npos) start = path.rfind(':');
    std::string name = start == std::string::npos ? path : path.substr(start + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

/// The characters of a text in the system's code page: one byte, or a lead byte and its trail.
std::vector<std::string> charactersOf(const std::string& text) {
    const platform::CodePage& page = platform::CodePage::system();
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        // A lead byte at the very end of the text has no trail and is taken as a single character.
        const bool pair =
            page.isLeadByte(static_cast<std::uint8_t>(text[at])) && at + 1 < text.size();
        const size_t length = pair ? 2 : 1;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

bool isKeptCharacter(const std::string& character) {
    // These two are refused here whatever kds_snvalid says of them.
    if (character == "$" || character == "|") return false;
    return kds_snvalid(character.c_str(), 0) == Kds::kNormal;
}

/// The characters of the base name that a symbol name may hold, spaces written as '_', at most
/// kLongestName of them.
std::vector<std::string> symbolCharacters(const std::string& base) {
    std::vector<std::string> kept;
    for (const std::string& character : charactersOf(base)) {
        // Only kept characters count towards the limit, so dropped ones make room for those
        // further on.
        if (kept.size() == kLongestName) break;
        if (character == " ") {
            kept.push_back("_");
        } else if (isKeptCharacter(character)) {
            kept.push_back(character);
        }
    }
    // When nothing is left, as with an empty path or a name of refused characters only, the
    // default text from the resources gives the name its start.
    if (kept.empty()) kept = charactersOf(get_rc_str_static(kDefaultNameMessage));
    return kept;
}

/// The first `count` characters, with `suffix`.
std::string joined(const std::vector<std::string>& characters, size_t count,
                   const std::string& suffix = {}) {
    std::string text;
    for (size_t i = 0; i < std::min(count, characters.size()); ++i) text += characters[i];
    return text + suffix;
}

std::string upperCase(const std::string& text) {
    return platform::CodePage::system().upperCased(text);
}

}  // namespace

// Opens the named objects dictionary for writing, because the new image dictionary is entered
// there under its key; id receives the entry's object id. If that open fails, its own status is
// passed on and no dictionary is made.
Ozra::ErrorStatus KxDbRasterImageDef::createImageDictionary(KxDbDatabase* database,
                                                            KxDbObjectId& id) {
    if (!database) return Ozra::eInvalidInput;
    KxDbOpened<KxDbDictionary> named;
    named.openWith([&](KxDbDictionary*& dictionary) {
        return database->getNamedObjectsDictionary(dictionary, KxDb::kForWrite);
    });
    if (!named) return named.status();
    KxDbOpened images(new KxDbDictionary);
    return named->setAt(kImageDictionaryKey, images.get(), id);
}

// Only looks the dictionary up and does not create it. Without a database, or when the named
// objects dictionary cannot be opened, the caller gets a default-constructed id.
KxDbObjectId KxDbRasterImageDef::imageDictionary(KxDbDatabase* database) {
    if (!database) return {};
    const KxDbOpened<KxDbDictionary> named(database->namedObjectsDictionaryId(), KxDb::kForRead);
    KxDbObjectId id;
    if (named) named->getAt(kImageDictionaryKey, id);
    return id;
}

// Proposes a name that is free at the moment of the call but does not enter it, so a second call
// before the entry is made gives the same name. A null path counts as an empty one.
Ozra::ErrorStatus KxDbRasterImageDef::suggestName(KxDbDictionary* dictionary, const char* filePath,
                                                  std::string& name) {
    if (!dictionary) return Ozra::eNullObjectPointer;
    const std::vector<std::string> kept = symbolCharacters(baseNameOf(filePath ? filePath : ""));
    std::string candidate = joined(kept, kept.size());
    // Names are looked up and returned in upper case. If PLAN and PLAN_1 are taken, plan.tif
    // becomes PLAN_2.
    for (unsigned counter = 1; dictionary->has(upperCase(candidate).c_str()); ++counter) {
        const std::string suffix = "_" + std::to_string(counter);
        // The suffix takes its room from the base name, so the limit holds: of 31 characters, 29
        // stay before _1 and 28 before _10. Cutting by whole characters never splits a two-byte
        // one.
        const size_t room = kLongestName > suffix.size() ? kLongestName - suffix.size() : 0;
        candidate = joined(kept, room, suffix);
    }
    name = upperCase(candidate);
    return Ozra::eOk;
}
