#pragma once

// The whole road of a drawing file: read as the viewer reads it, drawn in each of its spaces,
// picked at in each picture and written back out.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/damaged/tests/opening.h"
#include "tests/damaged/tests/sample_files.h"
#include "viewengine/include/basics.h"

namespace fuzz {

/// `startOnce`, and the engine started from the program's folder. Only the first call does
/// anything.
void startEngineOnce();

/// The files of a case whose input is at `file`, with the engine's empty drawing.
test::CaseFiles caseFiles(const std::string& file);

/// Picks at the middle of the view as a click does, and asks for the snap points of what it hit.
void pickAtCentre(ViewRecord* view);

/// Writes the open drawing to `path`, as a save of the viewer does.
using SaveDrawing = void (*)(DwgRecord* dwg, const std::string& path);

/// Opens the input as a file of `kind`, picks at the middle of every picture, and saves the
/// drawing once with `save` where it is not null. The input is written under `name`.
void runDrawingRoad(test::FileKind kind, const uint8_t* data, size_t size, const char* name,
                    SaveDrawing save);

/// The saves of the viewer: through the drawing database, and the engine's own.
void saveThroughDatabase(DwgRecord* dwg, const std::string& path);
void saveThroughEngine(DwgRecord* dwg, const std::string& path);

}  // namespace fuzz
