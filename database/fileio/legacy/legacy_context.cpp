#include "database/fileio/legacy/legacy_context.h"

#include <utility>

#include "database/fileio/legacy/draw_state.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_state.h"
#include "database/fileio/legacy/r12_file_state.h"
#include "database/fileio/legacy/scanner.h"
#include "database/fileio/legacy/style_fonts.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/fileio/legacy/xdata_cursor.h"

namespace {

KxDbLegacyContext& libraryContext() {
    // Never destroyed: a database with static storage may outlive it otherwise.
    static KxDbLegacyContext& context = *new KxDbLegacyContext;
    return context;
}

KxDbLegacyContext* gInUse = nullptr;

}  // namespace

KxDbLegacyContext::KxDbLegacyContext()
    : m_state(std::make_unique<KxDbLegacyState>()),
      m_scanner(std::make_unique<KxDbScanner>()),
      m_entityRecord(std::make_unique<KxDbEntityRecord>()),
      m_entityFields(std::make_unique<KxDbEntityFieldTable>(*m_entityRecord)),
      m_entityXdata(std::make_unique<KxDbXdCursor>()),
      m_recordBuffer(std::make_unique<KxDbRecordBuffer>()),
      m_currentEntries(std::make_unique<KxDbCurrentEntries>()),
      m_drawState(std::make_unique<KxDbLegacyDrawState>()),
      m_textStyle(std::make_unique<KxDbLegacyTextStyle>()),
      m_r12File(std::make_unique<KxDbR12FileState>()) {}

KxDbLegacyContext::~KxDbLegacyContext() = default;

KxDbLegacyContext::Use::Use(KxDbLegacyContext& context)
    : m_earlier(std::exchange(gInUse, &context)), m_unitSettings(context.m_unitSettings) {}

KxDbLegacyContext::Use::~Use() {
    gInUse = m_earlier;
}

KxDbLegacyContext& kxdbLegacyContext() {
    return gInUse ? *gInUse : libraryContext();
}

KxDbLegacyContext& kxdbLibraryLegacyContext() {
    return libraryContext();
}

void kxdbTakeLegacyViews(KxDbLegacyContext& read) {
    const KxDbLegacyState& from = read.state();
    KxDbLegacyState& to = kxdbLegacy();
    // Each view keeps its own place in the chain of the context that holds it.
    for (auto [source, target] : {std::pair{&from.defaultView, &to.defaultView},
                                  std::pair{&from.paperSpaceView, &to.paperSpaceView}}) {
        KxDbLegacyView* const next = target->next;
        *target = *source;
        target->next = next;
    }
    const bool isPaperSpace = from.currentView == &from.paperSpaceView;
    to.currentView = isPaperSpace ? &to.paperSpaceView : &to.defaultView;
}
