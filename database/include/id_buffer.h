#pragma once

#include "database/include/object.h"

class KxDbImpIdBuffer;

/// A list of object ids. It grows in chunks, and the ids of the newest chunk come first.
class KxDbIdBuffer : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbIdBuffer, KxDbImpIdBuffer);

    /// `initialSize` is the size of the first chunk; 0 stands for 16.
    explicit KxDbIdBuffer(int initialSize = 0);

    int numIds() const;
    /// The null id for an index outside the list.
    KxDbObjectId id(int index) const;
    /// A buffer in a database refuses the null id and ids of other databases with eWrongDatabase.
    Ozra::ErrorStatus append(KxDbObjectId id);
};
