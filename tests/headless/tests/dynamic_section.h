#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

/// The libraries that a 64-bit little-endian ELF file names as needed in its dynamic section, in
/// their order there. Empty when it names none; nothing when the file is no such ELF file, or
/// is damaged.
std::optional<std::vector<std::string>> neededLibraries(const std::filesystem::path& file);

}  // namespace test
