#pragma once

#include "database/fileio/dxf/group_reader.h"

/// Reads extended data, from the current group 1001 up to the next group 0, for the legacy
/// engine's current entity.
bool kxdbDxfReadLegacyXdata(KxDbDxfReaderOps& reader);
