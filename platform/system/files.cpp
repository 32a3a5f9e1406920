/*
 * Reads whole files into memory and replaces files so that other programs see either the old
 * content or the new. A replacement checks its target and makes an empty temporary file beside it;
 * the caller fills that file, and the commit renames it over the target. Without a successful
 * commit, the destructor deletes the temporary file and the target keeps its content.
 */
#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "platform/system/descriptor.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// The process's umask takes its bits away from this when the file is made.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 0777;
constexpr int kMaxNameAttempts = 100;

template <class Content>
std::optional<Content> readWhole(const std::string& path) {
    // Without O_NONBLOCK, opening a named pipe would wait for its writer.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!file || fstat(file.number(), &status) != 0) return std::nullopt;
    // Folders, pipes and devices are turned away, as their size does not tell how much there is to
    // read.
    if (!S_ISREG(status.st_mode)) return std::nullopt;

    Content content;
    try {
        content.resize(static_cast<std::size_t>(status.st_size));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    std::size_t filled = 0;
    // A read may bring less than was asked, or be interrupted by a signal, so it is repeated until
    // the size found at the start is reached. If the file has shrunk meanwhile, the end comes
    // early and the buffer is cut to what was read.
    while (filled < content.size()) {
        const ssize_t count = read(file.number(), &content[filled], content.size() - filled);
        if (count == 0) break;
        if (count < 0 && errno != EINTR) return std::nullopt;
        if (count > 0) filled += static_cast<std::size_t>(count);
    }
    content.resize(filled);
    return content;
}

std::error_code writeWhole(const std::string& path, ByteView content) {
    // The file must already exist and be empty, for it is neither created nor truncated here.
    const Descriptor file(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!file) return lastError();
    while (!content.empty()) {
        const ssize_t count = write(file.number(), content.data(), content.size());
        if (count < 0 && errno != EINTR) return lastError();
        if (count > 0) content = content.subspan(static_cast<std::size_t>(count));
    }
    return {};
}

std::error_code checkReplaceable(const std::string& target) {
    struct stat status {};
    if (stat(target.c_str(), &status) != 0) {
        // A missing target is fine, since the commit will create it. An empty path also gives
        // ENOENT but remains an error.
        return errno == ENOENT && !target.empty() ? std::error_code() : lastError();
    }
    if (S_ISDIR(status.st_mode)) return make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(status.st_mode)) return make_error_code(std::errc::invalid_argument);
    // Renaming asks for write permission on the folder alone, so without this check a read-only
    // file would be replaced.
    return access(target.c_str(), W_OK) == 0 ? std::error_code() : lastError();
}

/// Makes an empty file in `folder` under a name that nobody has; empty on failure, with `errno`.
std::string makeUniqueFile(const fs::path& folder) {
    std::random_device random;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const std::string path = folder / (".brisca-" + std::to_string(random()) + ".tmp");
        // O_EXCL makes the open fail if the name exists, so testing the name and claiming it are
        // one step.
        const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
        if (Descriptor(open(path.c_str(), flags, kNewFileMode))) return path;
        // Another random name helps only against a clash; other errors would come back each time.
        if (errno != EEXIST) break;
    }
    return {};
}

}  // namespace

std::optional<Bytes> readFile(const std::string& path) {
    return readWhole<Bytes>(path);
}

std::optional<std::string> readTextFile(const std::string& path) {
    return readWhole<std::string>(path);
}

FileReplacement::FileReplacement(const std::string& target) : m_error(checkReplaceable(target)) {
    if (m_error) return;
    // Symbolic links are resolved, so the file behind a link is replaced and the link itself
    // remains.
    m_target = fs::weakly_canonical(target, m_error);
    if (m_error) return;
    // The temporary file shares the target's folder because rename cannot move a file to another
    // file system.
    m_path = makeUniqueFile(fs::path(m_target).parent_path());
    if (m_path.empty()) m_error = lastError();
}

FileReplacement::~FileReplacement() {
    if (!m_path.empty()) unlink(m_path.c_str());
}

std::error_code FileReplacement::commit() {
    if (m_error) return m_error;
    const Descriptor file(open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return lastError();

    struct stat old {};
    // The old file's permissions carry over, so a target with mode 0640 keeps it; a new target
    // keeps the mode it was created with.
    if (stat(m_target.c_str(), &old) == 0) fchmod(file.number(), old.st_mode & kPermissionBits);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (fsync(file.number()) != 0) return lastError();
    if (rename(m_path.c_str(), m_target.c_str()) != 0) return lastError();
    // With the path cleared, the destructor has nothing to delete.
    m_path.clear();
    return {};
}

std::error_code replaceFile(const std::string& path, ByteView content) {
    FileReplacement replacement(path);
    if (replacement.error()) return replacement.error();
    if (const std::error_code error = writeWhole(replacement.path(), content)) return error;
    return replacement.commit();
}

std::error_code replaceFile(const std::string& path, std::string_view content) {
    return replaceFile(path, asBytes(content));
}

std::error_code makePrivateFolders(const std::string& path) {
    fs::path reached;
    for (const fs::path& step : fs::path(path)) {
        reached /= step;
        // Folders that exist are accepted and keep their permissions; those made here are open to
        // the owner alone.
        if (mkdir(reached.c_str(), S_IRWXU) != 0 && errno != EEXIST) return lastError();
    }
    return {};
}

}  // namespace platform
