#pragma once

#include "database/fileio/dxf/read_state.h"

/// Reads the TABLES section of a file up to release 12 into the tables that the drawing has.
bool kxdbDxfReadLegacyTables(KxDbDxfReadState& state);
