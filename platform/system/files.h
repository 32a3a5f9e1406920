#pragma once

// Reading whole files, and replacing them safely.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/system/bytes.h"

namespace platform {

/// The whole of a regular file; nothing if it is anything else or cannot be read.
std::optional<Bytes> readFile(const std::string& path);
std::optional<std::string> readTextFile(const std::string& path);

/// The way every save goes: write beside the target, flush, rename. Until `commit` succeeds the
/// target is untouched, and a replacement that is dropped leaves nothing behind.
///
///     FileReplacement replacement(path);
///     if (replacement.error()) return failed;
///     writeAndClose(replacement.path());
///     if (replacement.commit()) return failed;
class FileReplacement {
public:
    /// Makes an empty file beside `target`, or beside the file that `target` links to. A target
    /// that is write-protected, or no regular file, is refused.
    explicit FileReplacement(const std::string& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Why there is no file to write to, if there is none.
    std::error_code error() const { return m_error; }

    /// The file to write. Close it before the commit.
    const std::string& path() const { return m_path; }

    /// Flushes the new file to the disk and puts it in the target's place, with its permissions.
    [[nodiscard]] std::error_code commit();

private:
    std::string m_target;
    std::string m_path;
    std::error_code m_error;
};

/// Replaces or creates a file through a `FileReplacement`.
[[nodiscard]] std::error_code replaceFile(const std::string& path, ByteView content);
[[nodiscard]] std::error_code replaceFile(const std::string& path, std::string_view content);

/// Makes a folder, and those on its way, for the owner only.
[[nodiscard]] std::error_code makePrivateFolders(const std::string& path);

}  // namespace platform
