#pragma once

// While the entities of a DXF file are read into an existing drawing they get new handles. This
// keeps the old ones, so that the handles in their extended data can be put right at the end.

#include <unordered_map>
#include <vector>

#include "database/include/handle.h"
#include "database/include/object_id.h"

/// The pairs of one read, which the read keeps: a read in the middle of another has its own.
struct KxDbHandleTranslation {
    std::unordered_map<KxDbHandle, KxDbHandle> newHandles;
    std::vector<KxDbObjectId> entities;
    bool isOpen = false;
};

/// Begins a read with no pairs, and ends it.
void kxdbXhndOpen(KxDbHandleTranslation& translation);
void kxdbXhndClose(KxDbHandleTranslation& translation);

/// Answers 0, or -1 when the old handle has a pair already or no read is in progress.
int kxdbXhndInsert(KxDbHandleTranslation& translation, const KxDbHandle& oldHandle,
                   const KxDbHandle& newHandle, KxDbObjectId entity);

bool kxdbXhndLookup(const KxDbHandleTranslation& translation, const KxDbHandle& oldHandle,
                    KxDbHandle& newHandle);

/// Translates the handle items in the extended data of every entity that has a pair.
void kxdbDxfFixupXdataHandles(const KxDbHandleTranslation& translation);
