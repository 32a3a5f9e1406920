#pragma once

#include <string>
#include <vector>

class Profile;

/// The files that were opened last, the newest first.
class RecentFiles {
public:
    static constexpr std::size_t kCapacity = 4;

    const std::vector<std::string>& paths() const { return m_paths; }
    void add(std::string path);
    void remove(const std::string& path) { std::erase(m_paths, path); }

    void load(const Profile& profile);
    void save(Profile& profile) const;

private:
    std::vector<std::string> m_paths;
};
