#pragma once

// Opens a file as the viewer does, and draws it through the display list onto a picture.

#include <string>

#include "tests/damaged/tests/sample_files.h"

namespace test {

/// Where the files of a case are.
struct CaseFiles {
    std::string file;          ///< the damaged file
    std::string folder;        ///< with a slash at the end: the file's folder, for fonts and xrefs
    std::string templatePath;  ///< the engine's empty drawing
    std::string fontDrawing;   ///< for a shape font: the drawing whose text uses it
};

/// True when the file was read and drawn, false when it was refused.
bool openAndDraw(FileKind kind, const CaseFiles& files);

}  // namespace test
