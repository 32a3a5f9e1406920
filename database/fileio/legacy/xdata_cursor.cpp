#include "database/fileio/legacy/xdata_cursor.h"

#include "database/core/peek.h"
#include "database/include/current_drawing.h"

KxDbXData& xdList(KxDbXdCursor& cursor) {
    if (cursor.list) return *cursor.list;

    const KxDbObject* source = kxdbPeek(cursor.sourceEntity);
    cursor.list = std::make_unique<KxDbXData>(source ? source->database() : kxdbCurDwg());
    if (source && source->imp()->extendedData()) *cursor.list = *source->imp()->extendedData();
    cursor.exhausted = false;
    cursor.written = false;
    return *cursor.list;
}

void xdReplaceList(KxDbXdCursor& cursor, const KxDbXData& data) {
    cursor.iterator.reset();
    cursor.list = std::make_unique<KxDbXData>(data);
    cursor.exhausted = false;
    cursor.written = true;
}

KxDbXdCursor& kxdbCurrentEntityXdata() {
    static KxDbXdCursor cursor;
    return cursor;
}
