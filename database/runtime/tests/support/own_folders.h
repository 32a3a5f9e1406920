#pragma once

#include <filesystem>

#include "database/include/search_path.h"
#include "database/runtime/file_path.h"
#include "database/runtime/search_path_impl.h"

namespace test {

/// Makes one folder all that the library looks in for a name: the folder that relative names
/// count from, and the search path. The library searches the folder current at start-up before
/// its path, so a test that left it would find whatever files the process was started beside.
/// Afterwards the library counts from the process's current folder again, and its search path
/// is the one of start-up, with no drawing's folder on it.
class OwnFolders {
public:
    explicit OwnFolders(const std::filesystem::path& folder) {
        countRelativeNamesFrom(folder);
        kxdbSearchPath().clear();
        setMainSearchPath(folder.c_str());
    }
    ~OwnFolders() {
        countRelativeNamesFrom(std::filesystem::current_path());
        kxdbSearchPath().clear();
        kxdbInitSearchPath();
    }
    OwnFolders(const OwnFolders&) = delete;
    OwnFolders& operator=(const OwnFolders&) = delete;

private:
    static void countRelativeNamesFrom(const std::filesystem::path& folder) {
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        kxdbWorkingDirs().setToCurrentDirectory();
        std::filesystem::current_path(before);
    }
};

}  // namespace test
