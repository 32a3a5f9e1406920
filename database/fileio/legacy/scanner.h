#pragma once

// The legacy engine works on one entity of the current drawing at a time. The scanner takes it from
// each to the next.

#include "database/tables/entity_space_iterator.h"

struct KxDbScanner {
    /// Stands on the entity that is read next.
    KxDbEntitySpaceIterator walk;
    /// The entity behind the legacy entity record, or null.
    KxDbEntity* openEntity = nullptr;
};

KxDbScanner& kxdbScanner();

/// Goes to the first entity of model space, or else of paper space. False when there is none.
bool scandrStart();

/// Closes the entity behind the legacy entity record.
void scandrCloseEntity();
