#pragma once

// Opens a file as the viewer does, and draws it through the display list onto a picture.

#include <functional>
#include <string>

#include "tests/damaged/tests/sample_files.h"
#include "viewengine/include/basics.h"

typedef struct ViewRecord ViewRecord;

namespace test {

/// Where the files of a case are.
struct CaseFiles {
    std::string file;          ///< the damaged file
    std::string folder;        ///< with a slash at the end: the file's folder, for fonts and xrefs
    std::string templatePath;  ///< the engine's empty drawing
    std::string fontDrawing;   ///< for a shape font: the drawing whose text uses it
};

/// What follows each picture of a file while its view is still open, such as a pick. The drawing
/// is null for a plot or a slide, and stays open for the length of the call.
using AfterShowing = std::function<void(DwgRecord* dwg, ViewRecord* view)>;

/// True when the file was read and drawn, false when it was refused.
bool openAndDraw(FileKind kind, const CaseFiles& files, const AfterShowing& afterShowing = {});

}  // namespace test
