#pragma once

// Where things are. Paths are UTF-8 with `/`; no folder's path ends in a separator.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// The folder that holds the program, its libraries, its modules and its data files.
const std::string& programFolder();

/// Our own folders for the user's settings, downloads and logs. They may not exist yet.
std::string configFolder();
std::string cacheFolder();
std::string stateFolder();

/// The user's folder for desktop entries and file types, which all programs share.
std::string sharedDataFolder();

/// How long a drive letter with its colon is.
inline constexpr std::size_t kDriveLength = 2;

/// Whether the path starts with a drive letter and a colon, as a name from a drawing may.
bool hasDriveLetter(std::string_view path);

/// `name` in `folder`; `name` alone if it is absolute or the folder is empty.
std::string joinPath(std::string_view folder, std::string_view name);

/// What follows the last `/`, backslash or drive letter.
std::string_view fileNameOf(std::string_view path);

/// What precedes the file name, without the separator ("/" for a file in the root).
std::string_view folderOf(std::string_view path);

/// The file name's extension with its dot, or nothing.
std::string_view extensionOf(std::string_view path);

/// The file name without its extension.
std::string_view stemOf(std::string_view path);

/// `path` from the root, without `.` and `..`. The file need not exist.
std::string absolutePath(std::string_view path);

bool isRegularFile(std::string_view path);
bool isFolder(std::string_view path);

/// Finds the regular file that a name stored in a drawing means. The name may have backslashes, a
/// drive letter or the wrong case: it is tried exactly, then case-blind. A relative name starts at
/// `folder`, or at the current folder if that is empty.
std::optional<std::string> resolveFile(std::string_view name, std::string_view folder = {});

/// `resolveFile` in each of the folders, until one has the file.
std::optional<std::string> searchFile(std::string_view name, std::span<const std::string> folders);

}  // namespace platform
