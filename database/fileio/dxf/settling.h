#pragma once

#include "database/fileio/dxf/read_state.h"

/// Gives the header the records that it named, as far as the tables have them.
void kxdbDxfResolveHeaderNames(KxDbDxfReadState& state);

/// Checks and completes the drawing after the last section of its file.
bool kxdbDxfSettleDrawing(KxDbDxfReadState& state);
