#include "database/include/current_viewport.h"

#include "database/core/database_impl.h"
#include "database/include/opened.h"
#include "database/tables/vx_table.h"

KxDbObjectId kxdbGetCurVportId(KxDbDatabase* database) {
    if (!database) return {};
    const KxDbOpened<KxDbVXTableRecord> record(database->imp()->header().currentViewportId(),
                                               KxDb::kForRead);
    return record ? record->imp()->viewportId : KxDbObjectId();
}
