/*
 * Looks for a file folder by folder along a list separated by semicolons, and opens the first
 * candidate that will open. searchFolders makes the paths and a callback from each entry point
 * does the opening, so a descriptor, a stdio stream and a FileWindow share one walk. When
 * controllingUnknown is given, a candidate that is a web address is downloaded first and its
 * cached copy is looked up instead. The two url functions at the end use the download step alone.
 */
#include "viewengine/model/files/file_search.h"

#include <fcntl.h>

#include <cstdio>

#include "platform/system/download.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "viewengine/include/paths.h"
#include "viewengine/model/files/path_parts.h"
#include "viewengine/model/fixed_text.h"

using namespace tarvos;

namespace {

// The process's umask still takes bits away: with 022 a new file gets 0644.
constexpr mode_t kNewFileMode = 0666;

/// The path of the cached copy; nothing, and a word on standard error, when the download fails.
std::optional<std::string> downloaded(const std::string& url) {
    constexpr int kUnauthorized = 401;
    constexpr int kProxyUnauthorized = 407;
    const platform::Download result = platform::download(url);
    if (result) return result.path;

    const int status = result.httpStatus;
    const bool isRedirection = status >= 301 && status <= 303;
    if (status == kUnauthorized || status == kProxyUnauthorized) {
        std::fputs("Access denied: Invalid password\n", stderr);
    } else if (isRedirection && result.status == platform::DownloadStatus::Refused) {
        std::fputs("Error: Site redirects with no new location\n", stderr);
    } else if (isRedirection && result.status == platform::DownloadStatus::BadAddress) {
        std::fputs("Error: the redirected URL does not reference a HTTP resource.\n", stderr);
    } else {
        std::fprintf(stderr, "Error: (%d) %s\n", status, result.error.c_str());
    }
    return std::nullopt;
}

// Joins "plans", "a.bak" and ".dwg" to "plans/a.dwg". An empty folder adds no slash, which leaves
// the name relative to the current directory. The extension needs its dot, since "dwg" would count
// as a name and replace the file's own.
std::string candidatePath(std::string_view folder, std::string_view name,
                          std::string_view extension) {
    std::string path(withoutTrailingBlanks(folder));
    if (!path.empty() && !path.ends_with('/') && !path.ends_with('\\')) path += '/';
    return overridePath(path.append(name), extension);
}

/// Offers `open` each path that the search gives, until it answers true. A file that is not there
/// is offered only with `mayCreate`.
template <class Open>
void searchFolders(std::string_view name, const FileSearch& search, bool mayCreate, Open open) {
    std::string_view rest = search.searchList;
    // Runs at least once, so an empty list tries the bare name; "a;;b" tries a, the current
    // directory and b.
    for (bool more = true; more;) {
        const std::size_t separator = rest.find(';');
        std::string path = candidatePath(rest.substr(0, separator), name, search.extension);
        more = separator != std::string_view::npos;
        rest.remove_prefix(more ? separator + 1 : 0);

        if (search.controllingUnknown && platform::isWebAddress(path))
            path = downloaded(path).value_or("");
        const std::optional<std::string> existing = platform::resolveFile(path);
        // With mayCreate, the first folder where the open succeeds ends the search, even if a
        // later folder has a file of that name.
        if ((existing || mayCreate) && open(existing.value_or(path))) return;
    }
}

}  // namespace

FileWindow tarvos::openForReading(std::string_view name, const FileSearch& search) {
    FileWindow window;
    searchFolders(name, search, false, [&](const std::string& path) {
        window = FileWindow(platform::Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), path);
        return window.isOpen();
    });
    return window;
}

int dwgOpenFileOnPath(void* controllingUnknown, const char* searchList, char* name,
                      const char* extension, int mode) {
    const bool mayCreate = mode & DWG_OPEN_ALWAYS;
    const int flags =
        O_CLOEXEC | ((mode & DWG_OPEN_WRITE) ? O_RDWR : O_RDONLY) | (mayCreate ? O_CREAT : 0);
    const FileSearch search{controllingUnknown, orEmpty(searchList), orEmpty(extension)};
    int file = -1;
    searchFolders(orEmpty(name), search, mayCreate, [&](const std::string& path) {
        file = ::open(path.c_str(), flags, kNewFileMode);
        // The search reads its name from this same buffer, so it may be overwritten only now that
        // the true answer below ends the walk.
        if (file >= 0) copyText(name, DWG_MAX_PATH, path);
        return file >= 0;
    });
    return file;
}

FILE* dwgFopenOnPath(const char* searchList, char* name, const char* extension, const char* mode) {
    const FileSearch search{nullptr, orEmpty(searchList), orEmpty(extension)};
    FILE* stream = nullptr;
    // Modes "w" and "a" may create the file; "r+" starts with r and needs one that exists.
    searchFolders(orEmpty(name), search, mode[0] != 'r', [&](const std::string& path) {
        stream = std::fopen(path.c_str(), mode);
        if (stream) copyText(name, DWG_MAX_PATH, path);
        return stream != nullptr;
    });
    return stream;
}

int32_t urlDownloadToCache(const char* url, char* localPath, size_t size) {
    const std::optional<std::string> cached = downloaded(std::string(orEmpty(url)));
    // The size must leave room for the closing zero: a path of 259 characters needs 260.
    if (!cached || cached->size() >= size) return URL_DOWNLOAD_FAILED;
    copyText(localPath, size, *cached);
    return DWG_OK;
}

int32_t urlDownloadToFile(const char* url, const char* localPath) {
    const std::optional<std::string> cached = downloaded(std::string(orEmpty(url)));
    const auto content = cached ? platform::readFile(*cached) : std::nullopt;
    if (!content || platform::replaceFile(localPath, *content)) return URL_DOWNLOAD_FAILED;
    return DWG_OK;
}
