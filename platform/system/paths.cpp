/*
 * Locates the program's and the user's folders, takes paths apart as text, and turns a name stored
 * in a drawing into a file on disk. Lookups run from searchFile through resolveFile to
 * regularFileNoCase, which walks a path one step at a time with entryNoCase. Errors of the file
 * system count as nothing found, so a lookup goes on or answers empty.
 */
#include "platform/system/paths.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/system/ascii.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view kOwnFolderName = "brisca";
std::string userFolder(const char* variable, std::string_view belowHome) {
    // A relative value counts as unset. With XDG_CACHE_HOME unset and HOME=/home/a, cacheFolder()
    // gives /home/a/.cache/brisca.
    const char* chosen = std::getenv(variable);
    if (chosen && chosen[0] == '/') return chosen;
    const char* home = std::getenv("HOME");
    return joinPath(home && *home ? home : "/", belowHome);
}

std::string folderOfThisLibrary() {
    Dl_info library{};
    // Any address inside this library would do: dladdr names the file that holds it.
    dladdr(&kOwnFolderName, &library);
    std::error_code error;
    return fs::canonical(library.dli_fname, error).parent_path();
}

/// The entry of `folder` called `name`. Of several that differ in case, the exact one wins, then
/// the first in byte order.
std::optional<fs::path> entryNoCase(const fs::path& folder, const fs::path& name) {
    std::error_code error;
    if (fs::exists(folder / name, error)) return folder / name;

    std::optional<fs::path> found;
    // An empty folder is the current one; only the iterator needs it as `.`, so results stay
    // relative.
    fs::directory_iterator entry(folder.empty() ? "." : folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path entryName = entry->path().filename();
        if (!equalNoCase(entryName.native(), name.native())) continue;
        // Entries come in no set order, so the smallest is kept: for plan.dwg, PLAN.DWG beats
        // Plan.dwg.
        if (!found || folder / entryName < *found) found = folder / entryName;
    }
    return found;
}

std::optional<std::string> regularFileNoCase(const fs::path& path) {
    fs::path found = path.root_path();
    // Takes one entry per level and never turns back: with FONTS and Fonts both there, fonts/a.shx
    // is sought in FONTS alone.
    for (const fs::path& step : path.relative_path()) {
        const std::optional<fs::path> next = entryNoCase(found, step);
        if (!next) return std::nullopt;
        found = *next;
    }
    if (!isRegularFile(found.native())) return std::nullopt;
    return found.native();
}

}  // namespace

const std::string& programFolder() {
    static const std::string folder = folderOfThisLibrary();
    return folder;
}

std::string configFolder() {
    return joinPath(userFolder("XDG_CONFIG_HOME", ".config"), kOwnFolderName);
}

std::string cacheFolder() {
    return joinPath(userFolder("XDG_CACHE_HOME", ".cache"), kOwnFolderName);
}

std::string stateFolder() {
    return joinPath(userFolder("XDG_STATE_HOME", ".local/state"), kOwnFolderName);
}

std::string sharedDataFolder() {
    return userFolder("XDG_DATA_HOME", ".local/share");
}

bool hasDriveLetter(std::string_view path) {
    if (path.size() < kDriveLength || path[1] != ':') return false;
    return asciiLower(path[0]) >= 'a' && asciiLower(path[0]) <= 'z';
}

std::string joinPath(std::string_view folder, std::string_view name) {
    return fs::path(folder) / name;
}

std::string_view fileNameOf(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    if (separator != std::string_view::npos) return path.substr(separator + 1);
    return hasDriveLetter(path) ? path.substr(kDriveLength) : path;
}

std::string_view folderOf(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string_view::npos) return {};
    // Keeps the root's slash: /plan.dwg has its separator at 0, and would otherwise give an empty
    // folder.
    return path.substr(0, std::max<std::size_t>(separator, 1));
}

std::string_view extensionOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    // Looks in the file name only, since a folder may have a dot too. A name such as .profile is
    // all extension.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view stemOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    return name.substr(0, name.rfind('.'));
}

std::string absolutePath(std::string_view path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? std::string(path) : absolute.lexically_normal().native();
}

bool isRegularFile(std::string_view path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isFolder(std::string_view path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<std::string> resolveFile(std::string_view name, std::string_view folder) {
    if (name.empty()) return std::nullopt;
    const std::string exact = joinPath(folder, name);
    // Tried before any change, because a backslash or a colon can be part of a real file name
    // here.
    if (isRegularFile(exact)) return exact;

    // C:\fonts\txt.shx turns into /fonts/txt.shx, which is absolute and so leaves `folder` out;
    // C:txt.shx stays relative to it.
    std::string portable(hasDriveLetter(name) ? name.substr(kDriveLength) : name);
    std::ranges::replace(portable, '\\', '/');
    return regularFileNoCase(joinPath(folder, portable));
}

std::optional<std::string> searchFile(std::string_view name, std::span<const std::string> folders) {
    // The order of the folders counts first: a case-blind match in an earlier one beats an exact
    // match in a later one.
    for (const std::string& folder : folders) {
        if (std::optional<std::string> found = resolveFile(name, folder)) return found;
    }
    return std::nullopt;
}

}  // namespace platform
