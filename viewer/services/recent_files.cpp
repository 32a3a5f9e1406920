/*
 * Keeps a short list of distinct paths in memory and carries it to and from the profile values
 * File1 to File4.
 */
#include "viewer/services/recent_files.h"

#include "viewer/services/profile.h"

namespace {

constexpr char kSection[] = "Recent File List";

std::string keyOf(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

}  // namespace

// Taken by value, so that a path out of paths() outlives its removal from the list.
void RecentFiles::add(std::string path) {
    remove(path);
    m_paths.insert(m_paths.begin(), std::move(path));
    if (m_paths.size() > kCapacity) m_paths.pop_back();
}

void RecentFiles::load(const Profile& profile) {
    m_paths.clear();
    for (std::size_t i = 0; i < kCapacity; ++i) {
        std::string path = profile.GetString(kSection, keyOf(i));
        if (!path.empty()) m_paths.push_back(std::move(path));
    }
}

void RecentFiles::save(Profile& profile) const {
    for (std::size_t i = 0; i < kCapacity; ++i) {
        // Unused slots are overwritten with empty text, which load skips; otherwise old entries
        // would come back.
        profile.WriteString(kSection, keyOf(i), i < m_paths.size() ? m_paths[i] : "");
    }
}
