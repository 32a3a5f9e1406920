/*
 * Gives each object a uniquely named folder under the system's temporary directory, writes files
 * into it byte for byte and removes the whole tree at the end.
 */
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace test {

ScratchFolder::ScratchFolder() {
    std::string pattern = fs::temp_directory_path() / "brisca-XXXXXX";
    // mkdtemp replaces the six X in place, so afterwards the pattern holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string ScratchFolder::file(std::string_view name) const {
    return m_path / name;
}

std::string ScratchFolder::write(std::string_view name, std::string_view content) const {
    const fs::path target = m_path / name;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
    return target;
}

std::string contentOf(const fs::path& file) {
    std::ostringstream content;
    content << std::ifstream(file, std::ios::binary).rdbuf();
    return content.str();
}

}  // namespace test
