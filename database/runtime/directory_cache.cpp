/*
 * Finds files by name regardless of case, keeping a list of names for each folder that was added.
 * A lookup tries the exact spelling first, then the list, which is read again if the folder's time
 * has changed or was too recent to rely on. Other folders, and names with a path in them, go to
 * the platform's own search.
 */
#include "database/runtime/directory_cache.h"

#include <chrono>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"

namespace fs = std::filesystem;

namespace {

/// File systems keep times this coarsely, so a second change within it may leave no trace.
constexpr std::chrono::seconds kTimeResolution(2);

}  // namespace

std::optional<std::string> KxDirListing::contains(std::string_view name) {
    std::error_code error;
    // An empty m_listedState differs from every time, so a listing that was not settled is read
    // again at the next lookup.
    if (fs::last_write_time(m_folder, error) != m_listedState) refresh();

    const auto found = m_names.find(platform::upperCased(name));
    if (found == m_names.end()) return std::nullopt;
    return found->second;
}

void KxDirListing::refresh() {
    std::error_code error;
    // Taken before the names are read, so that a change during the listing shows as a later time.
    const fs::file_time_type state = fs::last_write_time(m_folder, error);
    // A folder changed at second 10 and listed at 11 is not settled, as 12 is not before 11;
    // listed at 13 it is.
    const bool isSettled = !error && state + kTimeResolution < fs::file_time_type::clock::now();
    m_listedState = isSettled ? std::optional(state) : std::nullopt;

    m_names.clear();
    for (fs::directory_iterator it(m_folder, error), end; it != end; it.increment(error)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        // Of names that differ in case alone, the first one listed stays.
        if (it->is_regular_file(ignored)) m_names.emplace(platform::upperCased(name), name);
    }
}

void KxDirCache::addDirectory(const std::string& folder) {
    ++m_entries.try_emplace(folder, Entry{KxDirListing(folder)}).first->second.users;
}

void KxDirCache::releaseDirectory(const std::string& folder) {
    const auto entry = m_entries.find(folder);
    if (entry != m_entries.end() && --entry->second.users == 0) m_entries.erase(entry);
}

std::optional<std::string> KxDirCache::fileExists(const std::string& folder,
                                                  const std::string& name) {
    const auto entry = m_entries.find(folder);
    if (entry == m_entries.end() || platform::fileNameOf(name) != name) {
        return platform::resolveFile(name, folder);
    }

    const std::string exact = platform::joinPath(folder, name);
    if (platform::isRegularFile(exact)) return exact;
    const std::optional<std::string> listed = entry->second.listing.contains(name);
    if (!listed) return std::nullopt;
    return platform::joinPath(folder, *listed);
}
