/*
 * Finds the file behind a drawing's external reference and opens it, trying one place after
 * another until a descriptor comes back. dwg13FindRefFile runs the attempts of ReferenceSearch in
 * order: the path as stored, the bare name in a series of folders, then the caller's handler. The
 * attempts share one private open, which writes to the caller's path buffer on success alone, so a
 * later attempt still starts from the stored path. The folder lists come from the key store, an
 * INI file and the environment, and the handler's context text is kept in bridgeState().
 */
#include "viewengine/bridge/loading/reference_search.h"

#include <cstdlib>

#include "platform/system/ini_file.h"
#include "platform/system/key_store.h"
#include "platform/system/paths.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/paths.h"
#include "viewengine/model/files/path_parts.h"

using namespace tarvos;

namespace {

constexpr const char* kSearchVariable = "OZRA";
constexpr size_t kMaxIniValue = 255;

// Walks from the release key through CurVer to the profiles and on to one of them. A missing key
// at the first two stages ends the walk with an empty text, while a missing value counts as empty.
// The project's folders precede the general ones, and each part is closed by ';', so results can
// be joined as they are: "/a" and "/b" give "/a;/b;".
std::string pathsOfProduct(std::string_view product, std::string_view project) {
    const platform::KeyStore& store = platform::KeyStore::user();
    const std::string release = R"(Software\Korvane\)" + std::string(product) + R"(\R14.0)";
    if (!store.hasKey(release)) return "";
    const std::string profiles =
        release + '\\' + store.text(release, "CurVer").value_or("") + R"(\Profiles)";
    if (!store.hasKey(profiles)) return "";
    const std::string profile = profiles + '\\' + store.text(profiles, "").value_or("");

    std::string paths;
    const std::string settings = profile + R"(\Project Settings\)" + std::string(project);
    if (!project.empty() && store.hasKey(settings)) {
        paths += store.text(settings, "RefSearchPath").value_or("") + ';';
    }
    if (const auto general = store.text(profile + R"(\General)", kSearchVariable)) {
        paths += *general + ';';
    }
    return paths;
}

std::string pathsOfIniFile() {
    constexpr std::string_view kOpenCommand = R"(Software\Classes\Tessary-r13\shell\open\command)";
    std::string folder =
        platform::KeyStore::user().text(kOpenCommand, "").value_or(platform::configFolder());
    if (folder.starts_with('"')) folder.erase(0, 1);

    const auto path = platform::resolveFile(folder + "/OZRA.INI");
    const auto file = path ? platform::IniFile::read(*path) : std::nullopt;
    const std::string paths = file ? file->value("General", kSearchVariable).value_or("") : "";
    // The cut comes before the ';' is added, so the separator survives it and the result has at
    // most 256 characters.
    return paths.empty() ? "" : paths.substr(0, kMaxIniValue) + ';';
}

std::string projectPaths(const DwgRecord& dwg) {
    const std::string project = copiedText([&](char*& name) {
        if (dwg.database) dwg.database->getProjectName(name);
    });
    char paths[DWG13_SEARCH_PATHS_SIZE];
    dwg13RefSearchPaths(project.c_str(), paths);
    return paths;
}

/// One search for a referenced file. Each attempt answers a file descriptor or -1.
class ReferenceSearch {
public:
    // Keeps the pointers and copies nothing, so the extension and the path must outlive the
    // search. The path needs room for DWG_MAX_PATH characters, because a hit is written into it.
    ReferenceSearch(void* controllingUnknown, const char* extension, char* path)
        : m_controllingUnknown(controllingUnknown), m_extension(extension), m_path(path) {}

    int asStored() const {
        // The cast gives both elements of the list one type, without which the loop would not
        // compile.
        for (const char* extension : {static_cast<const char*>(nullptr), m_extension}) {
            const int file = open(m_path, "", extension);
            if (file < 0) continue;
            // A hit with neither drive nor directory, such as "part.dwg", is made absolute, so
            // that the caller gets a place and not just a name.
            if (pathParts(m_path, DWG_PATH_DRIVE | DWG_PATH_DIRECTORY).empty()) {
                copyText(m_path, DWG_MAX_PATH, platform::absolutePath(m_path));
            }
            return file;
        }
        return DWG_FAILED;
    }

    // Drops the stored folders and keeps the file name. "/old/part.dwg" in the drawing
    // "/job/main.dwg" is tried first as "/job/part.dwg", then in each list of folders until one
    // answers.
    int byName(const DwgRecord& dwg, const char* searchPath) const {
        const std::string_view name = platform::fileNameOf(m_path);
        const std::string beside = pathParts(dwg.fileName, DWG_PATH_DRIVE | DWG_PATH_DIRECTORY);
        int file = open(beside + std::string(name), "", m_extension);

        const auto lookIn = [&](std::string_view folders) {
            if (!folders.empty()) file = open(name, std::string(folders), m_extension);
        };
        if (file < 0) lookIn(orEmpty(searchPath));
        // The project's paths are gathered at this point and not earlier, so the key store and the
        // INI file are read just when the cheaper places have failed.
        if (file < 0) lookIn(projectPaths(dwg));
        if (file < 0) lookIn(orEmpty(std::getenv(kSearchVariable)));
        return file;
    }

    // Both texts are stretched to DWG_MAX_PATH, so the handler can write a longer name or context
    // in place. It may also point `text` elsewhere or set it to null.
    int byAsking(FileMissingHandler handler) const {
        std::string name = overridePath(m_path, orEmpty(m_extension));
        name.resize(DWG_MAX_PATH);
        std::optional<std::string>& context = bridgeState().handlerContext;
        std::string buffer = context.value_or("");
        buffer.resize(DWG_MAX_PATH);
        char* text = context ? buffer.data() : nullptr;

        const int answer = handler(name.data(), &text);
        // `text` may point into the local buffer, so it is copied before that goes. The next call
        // of the handler gets this copy.
        context = text ? std::optional<std::string>(text) : std::nullopt;
        if (answer == FILE_MISSING_STOP) return DWG13_XREFS_CANCELLED;
        return answer == FILE_MISSING_RETRY ? open(name.c_str(), "", nullptr) : DWG_FAILED;
    }

private:
    int open(std::string_view name, const std::string& folders, const char* extension) const {
        // The search works on its own array: `name` may be a view of m_path, which must stay
        // intact when nothing is found.
        char found[DWG_MAX_PATH];
        setText(found, name);
        const int file = dwgOpenFileOnPath(m_controllingUnknown, folders.c_str(), found, extension,
                                           DWG_OPEN_READ);
        if (file >= 0) copyText(m_path, DWG_MAX_PATH, found);
        return file;
    }

    void* m_controllingUnknown;
    const char* m_extension;
    char* m_path;
};

}  // namespace

void dwg13RefSearchPaths(const char* project, char paths[DWG13_SEARCH_PATHS_SIZE]) {
    copyText(paths, DWG13_SEARCH_PATHS_SIZE,
             pathsOfProduct("Tessary", orEmpty(project)) +
                 pathsOfProduct("Tessary Gearline", orEmpty(project)) + pathsOfIniFile());
}

// Without searchFlag the handler alone is asked, and without a handler too the answer is -1.
// Asking comes last, so a cancel is returned as it is and no further attempt can hide it.
int dwg13FindRefFile(void* controllingUnknown, const DwgRecord* dwg, const char* searchPath,
                     const char* extension, char* path, int searchFlag,
                     FileMissingHandler handler) {
    // Starts the handler's context from the drawing's own, so nothing is left over from the search
    // before.
    bridgeState().handlerContext = dwg->userPath;
    const ReferenceSearch search(controllingUnknown, extension, path);
    int file = searchFlag ? search.asStored() : DWG_FAILED;
    if (file < 0 && searchFlag) file = search.byName(*dwg, searchPath);
    if (file < 0 && handler) file = search.byAsking(handler);
    return file;
}
