#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

/// The file names of one folder, read again only when the folder has changed.
class KxDirListing {
public:
    explicit KxDirListing(std::string folder) : m_folder(std::move(folder)) {}

    /// The name as listed, of a file that has this name in any case.
    std::optional<std::string> contains(std::string_view name);
    void refresh();

private:
    std::string m_folder;
    std::unordered_map<std::string, std::string> m_names;  // by the name in upper case
    std::optional<std::filesystem::file_time_type> m_listedState;
};

/// Spares the folders of the search path a scan for each name that has the wrong case.
class KxDirCache {
public:
    /// A folder is listed until it has been released as often as it was added.
    void addDirectory(const std::string& folder);
    void releaseDirectory(const std::string& folder);

    /// The path of the regular file that `name` means in `folder`.
    std::optional<std::string> fileExists(const std::string& folder, const std::string& name);

private:
    struct Entry {
        KxDirListing listing;
        int users = 0;
    };

    std::unordered_map<std::string, Entry> m_entries;
};
