/*
 * Answers questions about a mounted file system through statvfs and stat. Free space and the
 * read-only flag are asked anew at each call, while the name length and the file system's id are
 * taken once, in the constructor. kxdbVolumeOfPath climbs to the mount point of a path and passes
 * it to kxdbVolumeFor, which keeps one object for each root text.
 */
#include "database/runtime/volume.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>

namespace {

constexpr uint64_t kKilobyte = 1024;
constexpr int32_t kMostKilobytes = std::numeric_limits<int32_t>::max();

std::optional<struct statvfs> fileSystemOf(const std::string& path) {
    struct statvfs facts = {};
    return statvfs(path.c_str(), &facts) == 0 ? std::optional(facts) : std::nullopt;
}

std::optional<dev_t> deviceOf(const std::filesystem::path& path) {
    struct stat facts = {};
    return stat(path.c_str(), &facts) == 0 ? std::optional(facts.st_dev) : std::nullopt;
}

}  // namespace

KxVolume::KxVolume(std::string rootText)
    : m_rootText(std::move(rootText)), m_maxNameLength(NAME_MAX) {
    const auto facts = fileSystemOf(m_rootText);
    if (!facts) return;
    if (facts->f_namemax > 0) m_maxNameLength = facts->f_namemax;
    m_serialNumber = facts->f_fsid;
}

bool KxVolume::validateName(std::string_view name, bool wildcardsAllowed) const {
    const auto isReserved = [&](unsigned char c) {
        // The byte is taken as unsigned, or a UTF-8 byte from 0x80 up could be negative and count
        // as a control character.
        return c < ' ' || c == '/' || (!wildcardsAllowed && (c == '*' || c == '?'));
    };
    return name.size() <= m_maxNameLength && std::ranges::none_of(name, isReserved);
}

bool KxVolume::validatePath(std::string_view path, bool wildcardsAllowed) const {
    if (path.size() >= PATH_MAX) return false;
    // Empty parts pass: "/a//b" is checked as "", "a", "" and "b".
    for (size_t end = path.find('/'); end != std::string_view::npos; end = path.find('/')) {
        if (!validateName(path.substr(0, end), wildcardsAllowed)) return false;
        path.remove_prefix(end + 1);
    }
    return validateName(path, wildcardsAllowed);
}

bool KxVolume::isReadOnly() const {
    const auto facts = fileSystemOf(m_rootText);
    return facts && (facts->f_flag & ST_RDONLY) != 0;
}

int32_t KxVolume::freeKilobytes() const {
    const auto facts = fileSystemOf(m_rootText);
    if (!facts) return kMostKilobytes;
    const uint64_t kilobytes = facts->f_bavail * facts->f_frsize / kKilobyte;
    return kilobytes > kMostKilobytes ? -1 : static_cast<int32_t>(kilobytes);
}

bool KxVolume::hasRoomFor(uint64_t bytes) const {
    const auto facts = fileSystemOf(m_rootText);
    if (!facts || facts->f_frsize == 0) return false;
    // The strict comparison makes up for the division, which rounds down: with blocks of 4096
    // bytes, 10000 bytes give 2, so at least 3 must be free.
    return std::max<uint64_t>(bytes / facts->f_frsize, 1) < facts->f_bavail;
}

bool KxVolume::isStillMounted() const {
    const auto facts = fileSystemOf(m_rootText);
    return facts && facts->f_fsid == m_serialNumber;
}

const KxVolume* kxdbVolumeFor(const std::string& rootText) {
    static std::map<std::string, KxVolume> volumes;
    // Nodes of a map stay in place, so a pointer given out survives later insertions.
    return rootText.empty() ? nullptr : &volumes.try_emplace(rootText, rootText).first->second;
}

const KxVolume* kxdbVolumeOfPath(const std::string& fullPath) {
    std::filesystem::path root = std::filesystem::path("/") / fullPath;
    // A path that does not exist has no device and climbs too. With a mount at "/mnt/usb", the
    // path "/mnt/usb/a/new" climbs to "/mnt/usb", whose device differs from that of "/mnt".
    while (root.has_relative_path() &&
           (!deviceOf(root) || deviceOf(root) == deviceOf(root.parent_path()))) {
        root = root.parent_path();
    }
    return kxdbVolumeFor(root);
}
