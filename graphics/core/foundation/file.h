#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A directory, and one search at a time for the files in it.
class VL_Directory {
public:
    /// Non-null while a search is open.
    using Search = void*;

    VL_Directory() = default;
    explicit VL_Directory(const char* path) : m_path(path) {}

    void set_pathname(const char* path) { m_path = path; }
    const char* pathname() const { return m_path.c_str(); }

    /// The first file whose name matches `pattern` (with * and ?, in any case), or null.
    /// Directories are skipped. A name is valid until the next call on this directory.
    const char* first_file(Search& search, const char* pattern);
    const char* next_file(Search& search);
    void end_file_search(Search& search);

private:
    std::string m_path;
    std::vector<std::string> m_matches;
    std::size_t m_next_match = 0;
};

/// A file that is open for reading and writing.
class VL_File {
public:
    enum Mode : int { create_new = 0, create_always = 1, open_existing = 2 };
    static constexpr int invalid_handle = -1;

    VL_File() = default;
    VL_File(const VL_File&) = delete;
    VL_File& operator=(const VL_File&) = delete;
    ~VL_File() { close(); }

    /// The caller keeps the text alive.
    void set_pathname(const char* pathname) { path = pathname; }
    const char* pathname() const { return path; }

    /// Answers the descriptor, or invalid_handle when it fails or no path is set.
    int open(int mode);
    bool close();

    /// True when all `count` bytes were transferred.
    bool read(void* buffer, std::uint32_t count);
    bool write(const void* buffer, std::uint32_t count);

    int handle = invalid_handle;
    const char* path = nullptr;
};
