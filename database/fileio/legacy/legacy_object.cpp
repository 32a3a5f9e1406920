#include "database/core/legacy/legacy_object.h"

#include "database/core/legacy/xdata_cursor.h"
#include "database/fileio/legacy/entity_record.h"

void kxdbLegacyBeginObject(int16_t type, KxDbStub* stub, bool hasXData) {
    kxdbEntityRecord().type = type;
    kxdbEntityRecord().handle = stub ? stub->handle() : kNullHandle;
    xdFree(kxdbCurrentEntityXdata());
    if (hasXData) kxdbCurrentEntityXdata().sourceEntity = stub;
}

const KxDbXData* kxdbLegacyChangedXData() {
    const KxDbXdCursor& cursor = kxdbCurrentEntityXdata();
    return cursor.written ? cursor.list.get() : nullptr;
}
