#pragma once

// While the entities of a DXF file are read into an existing drawing they get new handles. This
// keeps the old ones, so that the handles in their extended data can be put right at the end.

#include "database/include/handle.h"
#include "database/include/object_id.h"

/// Begins a read with no pairs, and ends it.
void kxdbXhndOpen();
void kxdbXhndClose();

/// Answers 0, or -1 when the old handle has a pair already or no read is in progress.
int kxdbXhndInsert(const KxDbHandle& oldHandle, const KxDbHandle& newHandle, KxDbObjectId entity);

bool kxdbXhndLookup(const KxDbHandle& oldHandle, KxDbHandle& newHandle);

/// Translates the handle items in the extended data of every entity that has a pair.
void kxdbDxfFixupXdataHandles();
