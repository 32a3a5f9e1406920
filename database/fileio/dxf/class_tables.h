#pragma once

// The TABLES section of files from release 13 on.

#include "database/fileio/dxf/read_state.h"

/// Reads the section whose name was just read. The tables become the drawing's.
Ozra::ErrorStatus kxdbDxfReadTables(KxDbDxfReadState& state);

/// Requires the standard tables and records, adds those that it can, and shows the new tables to
/// the legacy engine.
Ozra::ErrorStatus kxdbDxfCheckTables(KxDbDxfReadState& state);

/// Tells the host once of each standard table, record or dictionary that the reader had to make.
void kxdbDxfReportMade(KxDbDxfReadState& state, const std::vector<std::string>& made);
