#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The system's folder for temporary files; empty if there is none that can be written.
std::string temporaryFolder();

/// A temporary file or folder that only its owner can open. It is removed with this object.
class TemporaryPath {
public:
    /// A new, empty file whose name ends in `suffix`, in `folder` or else the system's folder.
    static std::optional<TemporaryPath> makeFile(std::string_view suffix = {},
                                                 std::string_view folder = {});
    static std::optional<TemporaryPath> makeFolder();

    TemporaryPath(TemporaryPath&& other) noexcept;
    TemporaryPath& operator=(TemporaryPath&& other) noexcept;
    ~TemporaryPath();

    const std::string& path() const { return m_path; }

    /// Answers the path and leaves its removal to the caller.
    std::string release();

private:
    explicit TemporaryPath(std::string path);

    std::string m_path;
};

}  // namespace platform
