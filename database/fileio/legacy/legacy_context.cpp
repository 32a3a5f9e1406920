#include "database/fileio/legacy/legacy_context.h"

#include <utility>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/style_fonts.h"
#include "database/core/legacy/xdata_cursor.h"
#include "database/fileio/legacy/draw_state.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/r12_file_state.h"
#include "database/fileio/legacy/record_classes.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/entity.h"

namespace {

KxDbLegacyContext* gInUse = nullptr;

}  // namespace

KxDbLegacyContext::KxDbLegacyContext() : KxDbLegacyContext(kOwn) {}

KxDbLegacyContext::KxDbLegacyContext(Kind kind)
    : m_isLibrary(kind == kLibrary),
      m_state(std::make_unique<KxDbLegacyState>()),
      m_scanner(std::make_unique<KxDbScanner>()),
      m_entityRecord(std::make_unique<KxDbEntityRecord>()),
      m_entityXdata(std::make_unique<KxDbXdCursor>()),
      m_recordBuffer(std::make_unique<KxDbRecordBuffer>()),
      m_currentEntries(std::make_unique<KxDbCurrentEntries>()),
      m_drawState(std::make_unique<KxDbLegacyDrawState>()),
      m_textStyle(std::make_unique<KxDbLegacyTextStyle>()) {}

KxDbLegacyContext::~KxDbLegacyContext() {
    // A drawing that is still current here stays current only where else it was made so.
    if (KxDbDatabase* current = m_state->currentDrawing) current->imp()->forgetLegacyContext(*this);
}

const KxDbEntityFieldTable& KxDbLegacyContext::entityFields() {
    // The slots reach the record's values without asking for the record.
    settleRecord();
    if (!m_entityFields) m_entityFields = std::make_unique<KxDbEntityFieldTable>(*m_entityRecord);
    return *m_entityFields;
}

void KxDbLegacyContext::deferRecord(const KxDbEntity& entity) {
    deferRecord(entity, entity.isA());
}

void KxDbLegacyContext::deferRecord(const KxDbEntity& entity, const KxRxClass* type) {
    if (m_owedRecord && m_owedClass != type) fillOwedRecord();
    m_owedRecord = &entity;
    m_owedClass = type;
}

void KxDbLegacyContext::fillOwedRecord() {
    // The fill asks for the record itself.
    kxdbObjectToLegacy(*this, std::exchange(m_owedRecord, nullptr));
}

KxDbR12FileState& KxDbLegacyContext::r12File() {
    if (!m_r12File) m_r12File = std::make_unique<KxDbR12FileState>();
    return *m_r12File;
}

KxUnitSettings& KxDbLegacyContext::unitSettings() {
    return m_isLibrary ? kxdbLibraryUnitSettings() : m_unitSettings;
}

KxDbLegacyContext::Use::Use(KxDbLegacyContext& context)
    : m_earlier(std::exchange(gInUse, &context)), m_unitSettings(context.unitSettings()) {}

KxDbLegacyContext::Use::~Use() {
    gInUse = m_earlier;
}

KxDbLegacyContext& kxdbLegacyContext() {
    return gInUse ? *gInUse : kxdbLibraryLegacyContext();
}

KxDbLegacyContext& kxdbLibraryLegacyContext() {
    // Never destroyed: a database with static storage may outlive it otherwise.
    static KxDbLegacyContext& context = *new KxDbLegacyContext(KxDbLegacyContext::kLibrary);
    return context;
}

bool kxdbIsLegacyContextInUse(const KxDbLegacyContext& context) {
    return &kxdbLegacyContext() == &context;
}

KxDbLegacyViews kxdbLegacyViewsOf(KxDbLegacyContext& context) {
    const KxDbLegacyState& state = context.state();
    KxDbLegacyViews views{state.defaultView, state.paperSpaceView,
                          state.currentView == &state.paperSpaceView};
    // The chain belongs to the context.
    views.model.next = nullptr;
    views.paperSpace.next = nullptr;
    return views;
}

void kxdbGiveLegacyViews(const KxDbLegacyViews& views, KxDbLegacyContext& context) {
    KxDbLegacyState& state = context.state();
    for (auto [source, target] : {std::pair{&views.model, &state.defaultView},
                                  std::pair{&views.paperSpace, &state.paperSpaceView}}) {
        KxDbLegacyView* const next = target->next;
        *target = *source;
        target->next = next;
    }
    state.currentView = views.isPaperSpaceCurrent ? &state.paperSpaceView : &state.defaultView;
}

namespace {

/// The context that holds a drawing's values and views when its write starts: the caller where the
/// drawing is current there, else the context that it is current in, in use or not. Null for a
/// drawing current nowhere, whose header holds its values.
KxDbLegacyContext* holderOf(const KxDbImpDatabase& database, KxDbLegacyContext& caller) {
    return database.isCurrentIn(caller) ? &caller : database.legacyContext();
}

/// The views that a drawing takes into the context of its write.
KxDbLegacyViews viewsForWrite(const KxDbImpDatabase& database, KxDbLegacyContext* holder,
                              KxDbLegacyContext& caller) {
    if (holder) return kxdbLegacyViewsOf(*holder);
    if (database.keptViews()) return *database.keptViews();
    return kxdbLegacyViewsOf(caller);
}

}  // namespace

KxDbLegacyWriteContext::KxDbLegacyWriteContext(KxDbImpDatabase& database, Afterwards afterwards)
    : m_database(database), m_caller(kxdbLegacyContext()) {
    m_becomesCurrent = afterwards == kBecomesCurrent && !m_caller.state().currentDrawing;
    KxDbLegacyContext* const holder = holderOf(database, m_caller);
    // The header holds the drawing's values only while it is not current.
    if (holder) database.header().captureLegacyGlobals(*holder);
    const KxDbLegacyViews views = viewsForWrite(database, holder, m_caller);
    const KxDbDate lastTimeUpdate = holder ? holder->state().lastTimeUpdate : KxDbDate();

    database.makeCurrent(m_context, true);
    kxdbGiveLegacyViews(views, m_context);
    // The time spent in the drawing since it became current goes into the file too.
    if (holder) m_context.state().lastTimeUpdate = lastTimeUpdate;
}

KxDbLegacyWriteContext::~KxDbLegacyWriteContext() {
    // A write may have made another drawing current in its context, such as a copy that it saved.
    if (KxDbDatabase* current = m_context.state().currentDrawing)
        current->imp()->releaseCurrent(m_context);
    if (m_becomesCurrent) {
        m_database.makeCurrent(m_caller, true);
        kxdbGiveLegacyViews(*m_database.keptViews(), m_caller);
    }
}
