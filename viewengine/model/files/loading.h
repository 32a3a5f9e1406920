#pragma once

#include "viewengine/model/drawing_record.h"

namespace tarvos {

/// The DwgFileClass of an open file.
int classOfFile(FileWindow& file);

/// Reads an open R12 file into an empty record, and answers a DwgStatus.
int loadR12(DwgRecord& dwg, FileWindow file, int flags);

}  // namespace tarvos
