#pragma once

#include "database/include/object_id.h"

class KxDbIdBuffer;
class KxRxClass;

/// A look behind the public classes, for tools that inspect a database.
class DebugUtility {
public:
    static KxDbDatabase* xDbs(const KxDbDatabase* database);
    /// Null when the drawing has none.
    static const char* dwgFileName(const KxDbDatabase* database);
    static KxDbObjectId fontTableId(const KxDbDatabase* database);

    /// There is one walk at a time, and its database must outlive it.
    static Ozra::ErrorStatus startHandleTableIterator(const KxDbDatabase* database);
    /// Gives the stubs by ascending handle. False at the end.
    static bool nextHandle(KxDbStub*& stub);

    static KxRxClass* FontTableRecordDesc();
    static KxRxClass* IdBufferDesc();
    static int numIds(const KxDbIdBuffer* buffer);
    static KxDbObjectId id(const KxDbIdBuffer* buffer, int index);

    static Ozra::ErrorStatus getPrevEntityId(const KxDbEntity* entity, KxDbObjectId& id,
                                             bool skipErased);
    static Ozra::ErrorStatus getNextEntityId(const KxDbEntity* entity, KxDbObjectId& id,
                                             bool skipErased);
};
