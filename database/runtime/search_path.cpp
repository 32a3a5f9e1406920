#include <ranges>

#include "database/include/search_path.h"
#include "database/runtime/file_path.h"
#include "database/runtime/search_path_impl.h"
#include "platform/system/ascii.h"
#include "platform/system/paths.h"

namespace {

constexpr std::size_t kMaxFontAltLength = 259;

std::string g_fontAlt;

bool isRelative(std::string_view name) {
    const bool isRooted = name.starts_with('/') || name.starts_with('\\');
    return !platform::hasDriveLetter(name) && !isRooted;
}

/// A folder in full, without a separator at its end. A relative one counts from the folder that
/// was current when the library started, whatever the process's current folder is now.
std::string fullFolder(std::string_view folder) {
    const std::string libraryFolder = kxdbWorkingDirs().currentDirectory().newFullPath();
    std::string path = platform::absolutePath(platform::joinPath(libraryFolder, folder));
    if (path.size() > 1 && path.ends_with('/')) path.pop_back();
    return path;
}

std::string dotted(std::string_view extension) {
    return std::string(extension.starts_with('.') ? "" : ".").append(extension);
}

}  // namespace

bool KxSearchPath::find(const char* name, std::string& result) {
    return prepare(name) && search(result);
}

bool KxSearchPath::findWithDefaultExt(const char* name, const char* extension,
                                      std::string& result) {
    if (!prepare(extension ? name : nullptr)) return false;
    if (*extension && platform::extensionOf(m_resultText).empty()) {
        m_resultText += dotted(extension);
    }
    return search(result);
}

bool KxSearchPath::findWithExt(const char* name, const char* extension, std::string& result) {
    if (!prepare(extension && *extension ? name : nullptr)) return false;
    const std::string_view ownExtension = platform::extensionOf(m_resultText);
    if (!ownExtension.empty() && !platform::equalNoCase(ownExtension, dotted(extension))) {
        m_status = kBadName;
        return false;
    }
    return findWithDefaultExt(name, extension, result);
}

int KxSearchPath::addDirectory(const std::string& folder) {
    replace(m_directories.emplace_back(), folder);
    return static_cast<int>(m_directories.size()) - 1;
}

void KxSearchPath::setDirectory(int index, const std::string& folder) {
    if (index >= 0 && index < std::ssize(m_directories)) replace(m_directories[index], folder);
}

void KxSearchPath::setDirectories(const std::vector<std::string>& folders) {
    // The old ones are released last, so that a folder of both lists keeps its listing.
    std::vector<std::string> old;
    old.swap(m_directories);
    for (const std::string& folder : folders) addDirectory(folder);
    for (const std::string& folder : old) m_cache.releaseDirectory(folder);
}

void KxSearchPath::setDrawingDirectory(const std::string& folder) {
    replace(m_drawingDirectory, folder);
}

void KxSearchPath::clear() {
    *this = {};
}

bool KxSearchPath::prepare(const char* name) {
    m_resultText = kxdbUnquotedPath(name ? name : "");
    m_status = platform::fileNameOf(m_resultText).empty() ? kBadName : kAccepted;
    return m_status == kAccepted;
}

bool KxSearchPath::search(std::string& result) {
    std::optional<std::string> found = m_cache.fileExists(fullFolder("."), m_resultText);
    if (!found && isRelative(m_resultText)) found = searchDirectories(m_resultText);
    m_status = found ? kFound : kNotFound;
    if (!found) return false;

    m_resultText = platform::absolutePath(*found);
    result = m_resultText;
    return true;
}

std::optional<std::string> KxSearchPath::searchDirectories(const std::string& name) {
    std::vector<std::string> folders = m_directories;
    if (!m_drawingDirectory.empty()) {
        folders.insert(folders.begin() + (folders.empty() ? 0 : 1), m_drawingDirectory);
    }
    for (const std::string& folder : folders) {
        if (std::optional<std::string> found = m_cache.fileExists(folder, name)) return found;
    }
    return std::nullopt;
}

void KxSearchPath::replace(std::string& slot, const std::string& folder) {
    const std::string path = fullFolder(kxdbUnquotedPath(folder));
    m_cache.addDirectory(path);
    m_cache.releaseDirectory(slot);
    slot = path;
}

KxSearchPath& kxdbSearchPath() {
    static KxSearchPath searchPath;
    return searchPath;
}

void kxdbInitSearchPath() {
    kxdbSearchPath().setDirectories({".", platform::programFolder()});
}

void setMainSearchPath(const char* folders) {
    std::vector<std::string> list;
    for (const auto piece : std::views::split(std::string_view(folders ? folders : ""), ';')) {
        if (!piece.empty()) list.emplace_back(piece.begin(), piece.end());
    }
    if (!list.empty()) kxdbSearchPath().setDirectories(list);
}

void setFontAlt(const char* name) {
    g_fontAlt = std::string_view(name ? name : "").substr(0, kMaxFontAltLength);
}

const char* kxdbFontAlt() {
    return g_fontAlt.c_str();
}

void kxdbSetDrawingSearchDir(const char* folder) {
    if (folder && *folder) kxdbSearchPath().setDrawingDirectory(folder);
}

bool kxdbFindFile(const char* name, std::string& result) {
    return kxdbSearchPath().find(name, result);
}

bool kxdbFindFileDefaultExt(const char* name, const char* extension, std::string& result) {
    return kxdbSearchPath().findWithDefaultExt(name, extension, result);
}

bool kxdbFindFileWithExt(const char* name, const char* extension, std::string& result) {
    return kxdbSearchPath().findWithExt(name, extension, result);
}
