#include "database/tables/new_record_defaults.h"

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/tables/dim_style_record_impl.h"
#include "database/tables/view_record_impl.h"

void kxdbTakeNewRecordDefaults(KxDbObject& record, KxDbDatabase* drawing) {
    if (!drawing || record.database()) return;

    if (auto* view = KxDbAbstractViewTableRecord::cast(&record)) {
        // The limits and the view are those that the engine holds where the drawing is current.
        if (KxDbLegacyContext* engine = drawing->imp()->legacyContext()) {
            view->imp()->setDefaultsFromLimits(kxdbLegacyStateOf(*engine));
        }
        return;
    }
    if (auto* style = KxDbDimStyleTableRecord::cast(&record))
        style->imp()->takeDefaultTextStyleOf(drawing);
}
