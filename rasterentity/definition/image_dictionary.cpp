// The drawing's image dictionary, and the names of the definitions in it.

#include <cctype>

#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/kds.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_names.h"

namespace {

constexpr size_t kLongestName = 31;
constexpr int kDefaultNameMessage = 18630;

/// The file's name without its folder and its last extension, from a path with either slash, or
/// after a drive letter.
std::string baseNameOf(std::string path) {
    for (char& character : path) {
        if (character == '/') character = '\\';
    }
    size_t start = path.rfind('\\');
    if (start == std::string::npos) start = path.rfind(':');
    std::string name = start == std::string::npos ? path : path.substr(start + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

bool isKeptCharacter(char character) {
    if (character == '$' || character == '|') return false;
    const char single[] = {character, '\0'};
    return kds_snvalid(single, 0) == Kds::kNormal;
}

/// The characters of the base name that a symbol name may hold, spaces written as '_'.
std::string symbolCharacters(const std::string& base) {
    std::string kept;
    for (const char character : base) {
        if (character == ' ') {
            kept += '_';
        } else if (isKeptCharacter(character)) {
            kept += character;
        }
    }
    if (kept.size() > kLongestName) kept.resize(kLongestName);
    if (kept.empty()) kept = get_rc_str_static(kDefaultNameMessage);
    return kept;
}

std::string upperCase(std::string text) {
    for (char& character : text)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return text;
}

}  // namespace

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

KxDbObjectId KxDbRasterImageDef::imageDictionary(KxDbDatabase* database) {
    if (!database) return {};
    const KxDbOpened<KxDbDictionary> named(database->namedObjectsDictionaryId(), KxDb::kForRead);
    KxDbObjectId id;
    if (named) named->getAt(kImageDictionaryKey, id);
    return id;
}

Ozra::ErrorStatus KxDbRasterImageDef::suggestName(KxDbDictionary* dictionary, const char* filePath,
                                                  std::string& name) {
    if (!dictionary) return Ozra::eNullObjectPointer;
    const std::string kept = symbolCharacters(baseNameOf(filePath ? filePath : ""));
    std::string candidate = kept;
    for (unsigned counter = 1; dictionary->has(upperCase(candidate).c_str()); ++counter) {
        const std::string suffix = "_" + std::to_string(counter);
        candidate = kept;
        if (candidate.size() + suffix.size() > kLongestName)
            candidate.resize(kLongestName - suffix.size());
        candidate += suffix;
    }
    name = upperCase(candidate);
    return Ozra::eOk;
}
