/*
 * Prepares a context's entity record and extended-data cursor for a new object, and later gives
 * the extended data back only where it was written.
 */
#include "database/core/legacy/legacy_object.h"

#include "database/core/legacy/xdata_cursor.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"

void kxdbLegacyBeginObject(KxDbLegacyContext& context, int16_t type, KxDbStub* stub,
                           bool hasXData) {
    // Asking for the record settles a fill still owed, which would otherwise overwrite these
    // values.
    KxDbEntityRecord& record = context.entityRecord();
    KxDbXdCursor& xdata = context.entityXdata();
    record.type = type;
    record.handle = stub ? stub->handle() : kNullHandle;
    xdFree(xdata);
    if (hasXData) xdata.sourceEntity = stub;
}

const KxDbXData* kxdbLegacyChangedXData(KxDbLegacyContext& context) {
    const KxDbXdCursor& cursor = context.entityXdata();
    return cursor.written ? cursor.list.get() : nullptr;
}
