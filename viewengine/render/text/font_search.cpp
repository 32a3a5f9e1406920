/*
 * Finds and opens the file of a font. The name to look for is settled first, by the font map and
 * in some cases the handler; then that name is tried as it stands, then its file name in the
 * search folders, and at last the handler is asked. An empty optional means that loading should
 * stop, while a window that is not open merely means that nothing was found. The change counter
 * kept here tells holders of earlier answers when to look again.
 */
#include "viewengine/render/text/font_search.h"

#include <cstdlib>

#include "platform/system/paths.h"
#include "viewengine/include/font_map.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/fixed_text.h"

namespace tarvos {
namespace {

constexpr std::string_view kExtension = ".shx";
constexpr const char* kFolderVariable = "OZRA";
constexpr const char* kDeclinedFont = "TXT";

// The handler gets a writable copy, cut to DWG_MAX_PATH, and what it leaves there becomes the
// name.
int ask(FileMissingHandler handler, std::string& name) {
    char buffer[DWG_MAX_PATH];
    copyText(buffer, sizeof buffer, name);
    const int answer = handler(buffer, nullptr);
    name = textOf(buffer);
    return answer;
}

/// The name to look for. The handler decides on a font of another kind, and may ask to stop.
std::optional<std::string> candidateFor(std::string_view name, FileMissingHandler handler) {
    const std::string substitute = substitutedFont(name);
    const std::string_view extension = platform::extensionOf(name);
    const bool isOtherKind = extension.size() > 1 && !platform::equalNoCase(extension, kExtension);
    // The handler is asked this early just for a name such as "arial.ttf" that the font map leaves
    // unchanged. Names without an extension or with .shx go straight to the search.
    if (substitute != name || !isOtherKind || !handler) return substitute;

    std::string asked(name);
    const int answer = ask(handler, asked);
    if (answer == FILE_MISSING_STOP) return std::nullopt;
    // The map is asked again, because the handler may have added an entry for the name.
    return answer == FILE_MISSING_SKIP ? kDeclinedFont : substitutedFont(name);
}

FileWindow searchFolders(const FontSearch& search, const std::string& fileName) {
    const std::string_view currentFolder = ".";
    const std::string_view lists[] = {search.path, currentFolder,
                                      orEmpty(std::getenv(kFolderVariable))};
    // The order decides which file wins when several folders have one. An unset variable gives an
    // empty list and is passed over.
    for (const std::string_view list : lists) {
        if (list.empty()) continue;
        FileWindow file = openForReading(fileName, {.searchList = list});
        if (file.isOpen()) return file;
    }
    if (search.dwg) {
        const std::string_view folder = platform::folderOf(search.dwg->fileName);
        FileWindow file = openForReading(platform::joinPath(folder, fileName));
        if (file.isOpen()) return file;
    }
    return openForReading(platform::joinPath(platform::programFolder(), fileName));
}

/// Starts at 1, so that no answer is kept from before the first count.
uint64_t fontChanges = 1;

}  // namespace

uint64_t fontChangeCount() {
    return fontChanges;
}

void noteFontChange() {
    ++fontChanges;
}

std::string substitutedFont(std::string_view name) {
    // The font map takes a C string, and a view need not end with a zero. One step is made: if A
    // maps to B and B to C, A gives B.
    const std::string asGiven(name);
    char replacement[DWG_MAX_PATH];
    return dwgFontMapGetReplacement(asGiven.c_str(), replacement) ? replacement : asGiven;
}

std::optional<FileWindow> shx_try_open(const FontSearch& search, std::string_view name) {
    const std::optional<std::string> candidate = candidateFor(name, search.handler);
    if (!candidate) return std::nullopt;
    FileWindow file = openForReading(*candidate, {.extension = kExtension});
    if (file.isOpen()) return file;

    // Folder and extension are dropped: "fonts/romans.shx" and "romans" both become "ROMANS.SHX".
    std::string fileName =
        platform::upperCased(std::string(platform::stemOf(*candidate)).append(kExtension));
    file = searchFolders(search, fileName);
    if (file.isOpen() || !search.handler) return file;

    const int answer = ask(search.handler, fileName);
    if (answer == FILE_MISSING_STOP) return std::nullopt;
    // A retry opens exactly the name that the handler left, without going through the folders
    // again. Any other answer counts as not found.
    return answer == FILE_MISSING_RETRY ? openForReading(fileName) : FileWindow();
}

}  // namespace tarvos
