/*
 * Searches a folder by name pattern, and opens, reads and writes files through POSIX descriptors.
 * A search collects all matching names in its first call, and later calls step through that sorted
 * list, so files that come or go meanwhile do not disturb it. Modes are turned into flags for the
 * system's open call, and reading and writing share one loop that runs until the whole count is
 * done.
 */
#include "graphics/core/foundation/file.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

namespace fs = std::filesystem;

bool matches(const std::string& name, std::string_view pattern) {
    // By custom, this one also finds names without an extension.
    if (pattern == "*.*") return true;

    // fnmatch would take [ as the start of a set and a backslash as an escape, so both are made
    // literal: a[1]*.txt becomes a\[1]*.txt.
    std::string escaped;
    for (const char c : pattern) {
        if (c == '[' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return fnmatch(escaped.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> matching_files(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entry(folder + '/', error);
    // An error ends the walk but keeps the names found so far; a folder that cannot be opened
    // gives an empty list.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code ignored;
        const std::string name = entry->path().filename();
        if (!entry->is_directory(ignored) && matches(name, pattern)) names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

// An empty result marks an unknown mode, since 0 is a valid set of flags.
std::optional<int> creation_flags(int mode) {
    switch (mode) {
        case VL_File::create_new:
            return O_CREAT | O_EXCL;
        case VL_File::create_always:
            return O_CREAT | O_TRUNC;
        case VL_File::open_existing:
            return 0;
        default:
            return std::nullopt;
    }
}

template <class Byte, class Transfer>
bool transfer_all(int descriptor, Byte* bytes, std::size_t count, Transfer transfer) {
    // The system may transfer less than was asked: of 10 bytes, 6 may come first and 4 on the next
    // turn. A signal that interrupts the call only repeats it.
    while (count > 0) {
        const ssize_t done = transfer(descriptor, bytes, count);
        if (done < 0 && errno == EINTR) continue;
        // When reading, 0 means that the file ended before the count was reached.
        if (done <= 0) return false;
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

const char* VL_Directory::first_file(Search& search, const char* pattern) {
    m_matches = matching_files(m_path, pattern);
    m_next_match = 0;
    // The address serves only as a non-null mark that the search is open.
    search = m_matches.empty() ? nullptr : this;
    return next_file(search);
}

const char* VL_Directory::next_file(Search& search) {
    if (!search || m_next_match >= m_matches.size()) return nullptr;
    return m_matches[m_next_match++].c_str();
}

void VL_Directory::end_file_search(Search& search) {
    m_matches.clear();
    search = nullptr;
}

int VL_File::open(int mode) {
    constexpr mode_t permissions = 0666;
    if (!path) return invalid_handle;

    close();
    if (const std::optional<int> flags = creation_flags(mode)) {
        handle = ::open(path, *flags | O_RDWR | O_CLOEXEC, permissions);
    }
    return handle;
}

bool VL_File::close() {
    // The handle is reset before the descriptor is closed, so a second call closes nothing and
    // answers false.
    return handle != invalid_handle && ::close(std::exchange(handle, invalid_handle)) == 0;
}

bool VL_File::read(void* buffer, std::uint32_t count) {
    return transfer_all(handle, static_cast<char*>(buffer), count, ::read);
}

bool VL_File::write(const void* buffer, std::uint32_t count) {
    return transfer_all(handle, static_cast<const char*>(buffer), count, ::write);
}
