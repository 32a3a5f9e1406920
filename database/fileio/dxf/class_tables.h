#pragma once

// The TABLES section of files from release 13 on.

#include "database/fileio/dxf/read_state.h"

/// Reads the section whose name was just read. The tables become the drawing's.
Ozra::ErrorStatus kxdbDxfReadTables(KxDbDxfReadState& state);

/// Requires the standard tables and records, adds those that it can, and shows the new tables to
/// the legacy engine.
Ozra::ErrorStatus kxdbDxfCheckTables(KxDbDxfReadState& state);
