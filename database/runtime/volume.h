#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The file system under a folder, and the rules for its names. All file systems have the same
/// rules here but for the length of a name: case counts, and only "/" is reserved.
class KxVolume {
public:
    explicit KxVolume(std::string rootText);

    const std::string& rootText() const { return m_rootText; }

    /// Both refuse control characters and what is too long. "*" and "?" pass only as wildcards.
    bool validatePath(std::string_view path, bool wildcardsAllowed) const;
    bool validateName(std::string_view name, bool wildcardsAllowed) const;

    /// Names keep the case that they are given, so a name is its own normal form.
    std::string normalizeCase(std::string_view text) const { return std::string(text); }

    bool isSameText(std::string_view first, std::string_view second) const {
        return first == second;
    }

    bool isReadOnly() const;

    /// -1 when 32 bits cannot hold the number, and their greatest value when it is not known.
    int32_t freeKilobytes() const;

    /// False also when the system cannot tell.
    bool hasRoomFor(uint64_t bytes) const;

    /// Whether the root still leads to the file system that it did at first.
    bool isStillMounted() const;

private:
    std::string m_rootText;
    size_t m_maxNameLength;
    uint64_t m_serialNumber = 0;
};

/// The one volume of a root, which lasts as long as the library; null for an empty root.
const KxVolume* kxdbVolumeFor(const std::string& rootText);

/// The volume on which an absolute path lies, or would lie if it existed.
const KxVolume* kxdbVolumeOfPath(const std::string& fullPath);
