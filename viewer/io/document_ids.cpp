/*
 * Keeps the session's table of file ids and finds the files that belong to them. paramsOf enters
 * an absolute path and answers its index from 1, which idText turns back into the path. Drawings
 * and redlines are matched by a common stem in one folder. The state lies in a single Session that
 * exit empties, so parameters handed out before must not be used after it.
 */
#include <algorithm>
#include <map>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "viewer/io/brisio.h"

namespace brisio {
namespace {

constexpr char kRedlineExtension[] = ".red";
constexpr const char* kMarkedUpExtensions[] = {".dwg", ".dxf", ".dwf"};

struct Session {
    std::vector<std::string> ids;  ///< a first open parameter is an index from 1
    // Drawings bound but not yet loaded, each with the open parameter of its file.
    std::map<const DwgRecord*, OpenParam> loading;
    OpenParams reserved;
};

Session& session() {
    static Session state;
    return state;
}

// Looks in the folder of `path` for the same stem with another extension, such as a.dwg for a.red.
std::optional<std::string> sibling(const std::string& path, const char* extension) {
    return platform::resolveFile(std::string(platform::stemOf(path)) + extension,
                                 platform::folderOf(path));
}

}  // namespace

bool start() {
    // The ids stay, so parameters given out before the start remain valid.
    session().loading.clear();
    return true;
}

void exit() {
    session() = {};
}

void settingsLoaded(OpenParams reserved) {
    session().reserved = reserved;
}

OpenParams paramsOf(const std::string& path) {
    std::vector<std::string>& ids = session().ids;
    const std::string id = platform::absolutePath(path);
    auto known = std::ranges::find(ids, id);
    // New ids go only to the end, since an insertion further forward would shift the indices
    // already given out. The result of the insertion replaces `known`, which a growing vector
    // makes invalid.
    if (known == ids.end()) known = ids.insert(known, id);
    return {known - ids.begin() + 1, 0};
}

std::string idText(OpenParam first) {
    const std::vector<std::string>& ids = session().ids;
    // The first id has parameter 1, so 0, negative values and those past the end give an empty
    // text.
    return first > 0 && first <= std::ssize(ids) ? ids[first - 1] : std::string();
}

bool isReadOnly() {
    return false;
}

std::optional<std::string> documentOfMarkup(const std::string& id) {
    if (!platform::endsWithNoCase(id, kRedlineExtension)) return std::nullopt;
    // The order decides when several exist: a.dwg is taken before a.dxf.
    for (const char* extension : kMarkedUpExtensions) {
        if (auto drawing = sibling(id, extension)) return drawing;
    }
    return std::nullopt;
}

std::optional<ChosenFile> findMarkup(const std::string& id, bool asReadOnly) {
    std::optional<ChosenFile> markup = findDocument(id);
    if (markup) markup->isReadOnly = asReadOnly;
    return markup;
}

std::optional<ChosenFile> findDocument(const std::string& id) {
    const std::optional<std::string> path = platform::resolveFile(id);
    if (!path) return std::nullopt;
    // A file that is found also enters the id table through paramsOf.
    return ChosenFile{platform::absolutePath(*path), displayText(*path), paramsOf(*path)};
}

std::string displayText(const std::string& id) {
    return std::string(platform::fileNameOf(id));
}

void drawingBound(const DwgRecord* drawing, OpenParam first) {
    session().loading[drawing] = first;
}

void drawingLoaded(const DwgRecord* drawing) {
    session().loading.erase(drawing);
}

void releaseIOData(OpenParam data) {
    // Searches by value, and removes every drawing bound with this parameter.
    std::erase_if(session().loading, [data](const auto& entry) { return entry.second == data; });
}

bool resolveXref(std::string& name) {
    const std::optional<std::string> path = platform::resolveFile(name);
    // The engine has tried the name as it stands, and would ask again without end.
    if (!path || *path == name) return false;
    name = *path;
    return true;
}

void redlineClosed(OpenParams params, bool) {
    releaseIOData(params.first);
}

std::optional<int> countRedlines(const std::string& drawingId) {
    // Only the redline with the drawing's own stem counts, so the answer is 0 or 1.
    return sibling(drawingId, kRedlineExtension) ? 1 : 0;
}

}  // namespace brisio
