#pragma once

#include "database/fileio/dxf/group_reader.h"

class KxDbLegacyContext;

/// Reads extended data, from the current group 1001 up to the next group 0, for the current entity
/// of the read's engine context.
bool kxdbDxfReadLegacyXdata(KxDbLegacyContext& context, KxDbDxfReaderOps& reader);
