#include "database/include/current_drawing.h"

#include <algorithm>
#include <utility>

#include "database/core/database_impl.h"
#include "database/core/fatal.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/time_variables.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/block_table.h"
#include "database/tables/symbol_table_record_impl.h"

namespace {

constexpr char kModule[] = "dbthunk";

KxDbObjectId findSpace(const KxDbLegacyState& legacy, const char* name) {
    const auto* blocks = kxdbPeek<KxDbBlockTable>(legacy.tables.block);
    KxDbObjectId id;
    return blocks && blocks->getAt(name, id) == Ozra::eOk ? id : KxDbObjectId();
}

}  // namespace

// A damaged file may lack a table or name a record that is none. The engine then goes without it,
// so neither of these looks at how the header's values travelled.

// A drawing made current without a context becomes current in the context in use: that is what
// makes it the current drawing.
void KxDbImpDatabase::makeCurrent(bool restore) {
    makeCurrent(kxdbLegacyContext(), restore);
}

void KxDbImpDatabase::makeCurrent(KxDbLegacyContext& context, bool restore) {
    if (isCurrentIn(context)) return;
    KxDbLegacyState& legacy = context.state();
    if (legacy.currentDrawing) legacy.currentDrawing->imp()->releaseCurrent(context);
    if (legacy.currentDrawing) kxdbFatal(kModule);

    m_currentIn.push_back(&context);
    legacy.currentDrawing = m_database;
    legacy.tables = m_header.tableIds();
    legacy.lastTimeUpdate = kxdbDateNow();
    if (restore) m_header.restoreLegacyGlobals(context);
    kxdbUpdateUnitSettings(context);

    legacy.paperSpaceId = findSpace(legacy, KxDb::kPaperSpaceName);
    legacy.modelSpaceId = findSpace(legacy, KxDb::kModelSpaceName);
    scandrStart(context);
}

void KxDbImpDatabase::releaseCurrent() {
    if (!isCurrent()) kxdbFatal(kModule);
    releaseCurrent(*m_currentIn.back());
}

void KxDbImpDatabase::releaseCurrent(KxDbLegacyContext& context) {
    const auto place = std::ranges::find(m_currentIn, &context);
    if (place == m_currentIn.end()) kxdbFatal(kModule);
    m_header.captureLegacyGlobals(context);
    m_keptViews = std::make_shared<KxDbLegacyViews>(kxdbLegacyViewsOf(context));
    m_currentIn.erase(place);
    // No id may stay behind, since the database may be deleted next.
    kxdbDropLegacyDrawing(context);
}

void KxDbImpDatabase::leaveLegacyContexts() {
    for (KxDbLegacyContext* context : std::exchange(m_currentIn, {})) {
        scandrForgetDatabase(*context, m_database);
        kxdbDropLegacyDrawing(*context);
    }
}

void kxdbDropLegacyDrawing(KxDbLegacyContext& context) {
    KxDbLegacyState& legacy = context.state();
    legacy.currentDrawing = nullptr;
    legacy.tables = {};
    for (KxDbObjectId* id : {&legacy.paperSpaceId, &legacy.modelSpaceId, &legacy.mlineStyleId,
                             &legacy.header.model.ucsname, &legacy.header.paper.ucsname}) {
        id->setNull();
    }
    context.scanner().walk = {};
}

void kxdbMakeDatabaseCurrent(KxDbDatabase* database) {
    database->imp()->makeCurrent(true);
}

void kxdbSetDatabaseFromCurrent(KxDbDatabase* database) {
    database->imp()->releaseCurrent();
}
