#pragma once

#include <string>
#include <vector>

#include "database/runtime/directory_cache.h"

/// An ordered list of folders, and the search for a file in them.
class KxSearchPath {
public:
    enum Status { kAccepted = 0, kFound = 1, kNotFound = 2, kBadName = 3 };

    bool find(const char* name, std::string& result);
    bool findWithDefaultExt(const char* name, const char* extension, std::string& result);
    bool findWithExt(const char* name, const char* extension, std::string& result);

    /// How the last search went, and the path that it found or else the name that it sought.
    Status status() const { return m_status; }
    const std::string& resultText() const { return m_resultText; }

    /// Answers the folder's index.
    int addDirectory(const std::string& folder);
    /// An index outside the list is ignored.
    void setDirectory(int index, const std::string& folder);
    void setDirectories(const std::vector<std::string>& folders);
    /// The drawing's folder has a place of its own, after the first of the list.
    void setDrawingDirectory(const std::string& folder);
    void clear();

private:
    bool prepare(const char* name);
    bool search(std::string& result);
    std::optional<std::string> searchDirectories(const std::string& name);
    void replace(std::string& slot, const std::string& folder);

    std::vector<std::string> m_directories;
    std::string m_drawingDirectory;
    KxDirCache m_cache;
    Status m_status = kAccepted;
    std::string m_resultText;
};

KxSearchPath& kxdbSearchPath();

/// Sets the search path to the current folder and the program's.
void kxdbInitSearchPath();
