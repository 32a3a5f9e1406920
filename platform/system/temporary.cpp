/*
 * Makes files and folders under fresh names and removes them with the object that owns them. An
 * empty m_path means that nothing is owned: release() leaves that state, the move constructor goes
 * through release(), and the destructor then removes nothing.
 */
#include "platform/system/temporary.h"

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>

#include "platform/system/descriptor.h"
#include "platform/system/paths.h"

namespace platform {
namespace {

constexpr std::string_view kNamePattern = "brisca-XXXXXX";

}  // namespace

std::string temporaryFolder() {
    const char* const candidates[] = {std::getenv("TMPDIR"), "/tmp", "/var/tmp"};
    for (const char* folder : candidates) {
        // Adding an entry to a folder takes both write and search permission.
        if (folder && isFolder(folder) && access(folder, W_OK | X_OK) == 0) return folder;
    }
    return {};
}

std::optional<TemporaryPath> TemporaryPath::makeFile(std::string_view suffix,
                                                     std::string_view folder) {
    const std::string parent = folder.empty() ? temporaryFolder() : std::string(folder);
    if (parent.empty()) return std::nullopt;
    // mkostemps overwrites the six X's in place, and needs the suffix's length to find them: 4 for
    // .dxf.
    std::string path = joinPath(parent, kNamePattern).append(suffix);
    const Descriptor file(mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
    if (!file) return std::nullopt;
    return TemporaryPath(std::move(path));
}

std::optional<TemporaryPath> TemporaryPath::makeFolder() {
    const std::string parent = temporaryFolder();
    std::string path = joinPath(parent, kNamePattern);
    if (parent.empty() || !mkdtemp(path.data())) return std::nullopt;
    return TemporaryPath(std::move(path));
}

TemporaryPath::TemporaryPath(std::string path) : m_path(std::move(path)) {}

TemporaryPath::TemporaryPath(TemporaryPath&& other) noexcept : m_path(other.release()) {}

TemporaryPath& TemporaryPath::operator=(TemporaryPath&& other) noexcept {
    // The old path goes to `other`, and is removed when that object ends.
    m_path.swap(other.m_path);
    return *this;
}

TemporaryPath::~TemporaryPath() {
    // Takes the error as a code, since a destructor must not throw.
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryPath::release() {
    return std::exchange(m_path, {});
}

}  // namespace platform
