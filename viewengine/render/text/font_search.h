#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "viewengine/include/basics.h"
#include "viewengine/model/files/file_window.h"

namespace tarvos {

/// What the font map has for a name, or the name itself.
std::string substitutedFont(std::string_view name);

/// Counts the changes of the font map and of the cached fonts: an answer found from them holds
/// while the count stays the same.
uint64_t fontChangeCount();
void noteFontChange();

struct FontSearch {
    const DwgRecord* dwg = nullptr;
    std::string path = {};
    FileMissingHandler handler = nullptr;
};

/// Looks for a font as it is named; on the path; in the current folder, those of the variable
/// OZRA, the drawing's and the program's; and last asks the handler. The file is not open when
/// there is none. Nothing, when the handler asked to stop.
std::optional<FileWindow> shx_try_open(const FontSearch& search, std::string_view name);

}  // namespace tarvos
