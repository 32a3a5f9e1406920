#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

/// A fresh, empty folder for one test. It goes away with all that it holds.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    /// The full path of `name` in this folder.
    std::string file(std::string_view name) const;

    /// Writes a file, making the folders on its way, and answers its full path.
    std::string write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path m_path;
};

/// The bytes of a file; empty if it cannot be read.
std::string contentOf(const std::filesystem::path& file);

}  // namespace test
