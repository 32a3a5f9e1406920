/*
 * Keeps one table of font substitutions for the whole process, and takes font names and paths
 * apart. Names are stored without their folder, and lookups drop the folder in the same way before
 * trying looser forms, so both sides must go on using kxdbFileNamePart. That function walks the
 * bytes by the code page of the locale, since a separator's value can also be the second byte of a
 * character.
 */
#include "database/vectorize/fonts/font_map.h"

#include "database/include/shape_engine.h"
#include "database/runtime/file_path.h"
#include "database/runtime/locale_info.h"
#include "platform/system/code_page.h"

namespace {

constexpr size_t kExtensionLength = 4;

bool isValidName(std::string_view name) {
    return !name.empty() && name.size() <= KxDbFontMapList::kMaxNameLength;
}

}  // namespace

bool KxDbFontMapList::add(std::string_view from, std::string_view to) {
    if (!isValidName(from) || !isValidName(to)) return false;
    // Only the key loses its folder; the substitute keeps its path, so it can name a file
    // elsewhere.
    m_substitutes[std::string(kxdbFileNamePart(from))] = to;
    return true;
}

const std::string* KxDbFontMapList::find(std::string_view name) const {
    if (m_substitutes.empty() || !isValidName(name)) return nullptr;

    const std::string_view file = kxdbFileNamePart(name);
    const std::string_view stem = kxdbWithoutFontExtension(file);
    // For "romans__.shx" the keys are "romans__.shx", "romans__" and "romans". A stem of
    // underscores alone gives npos, which plus 1 wraps to 0 and makes the last key empty.
    for (const std::string_view key :
         {file, stem, stem.substr(0, stem.find_last_not_of('_') + 1)}) {
        const auto found = m_substitutes.find(key);
        // Points into the map: it outlives the adding of other names, but not removeAll, and
        // mapping the same name again changes the text behind it.
        if (found != m_substitutes.end()) return &found->second;
    }
    return nullptr;
}

KxDbFontMapList& kxdbFontMap() {
    static KxDbFontMapList list;
    return list;
}

int addMapping(const char* from, const char* to) {
    return from && to && kxdbFontMap().add(from, to);
}

std::string_view kxdbFileNamePart(std::string_view path, std::string_view separators) {
    const platform::CodePage& page = kxdbLocaleInfo().page();
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (page.isLeadByte(path[i])) {
            // In Shift-JIS the bytes 0x83 0x5C are one character; skipping the second keeps it
            // from being taken for a backslash.
            ++i;
        } else if (separators.find(path[i]) != std::string_view::npos) {
            start = i + 1;
        }
    }
    return path.substr(start);
}

bool kxdbHasFontExtension(std::string_view name) {
    // The size is tested first, as the subtraction would wrap for shorter names. "txt.shx" has its
    // dot at index 3; ".shx" alone does not count.
    return name.size() > kExtensionLength && name[name.size() - kExtensionLength] == '.';
}

std::string_view kxdbWithoutFontExtension(std::string_view name) {
    return kxdbHasFontExtension(name) ? name.substr(0, name.size() - kExtensionLength) : name;
}

bool kxdbSplitPath(const char* path, std::string* directory, std::string* baseName,
                   std::string* extension) {
    KxFilePath file;
    // The results are written only after this test, so on false they keep what they held.
    if (!path || file.set(path) != KxFilePath::kDone || file.fileName().empty()) return false;

    if (baseName) *baseName = file.baseName();
    if (extension) *extension = file.extension() ? "." + *file.extension() : "";
    if (directory) {
        const auto parent = file.hasDirectory() ? file.parent() : nullptr;
        *directory = parent ? parent->newFullPath() : "";
    }
    return true;
}
