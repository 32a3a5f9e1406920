#pragma once

#include <string_view>

#include "viewengine/model/files/file_window.h"

namespace tarvos {

/// Where and how to look for a file: see dwgOpenFileOnPath.
struct FileSearch {
    void* controllingUnknown = nullptr;
    std::string_view searchList = {};
    std::string_view extension = {};
};

/// dwgOpenFileOnPath for the engine's own readers. The window is not open when no file was found.
FileWindow openForReading(std::string_view name, const FileSearch& search = {});

}  // namespace tarvos
