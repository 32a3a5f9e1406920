#include "database/core/legacy/drawing_context.h"

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/legacy_context.h"

namespace {

/// The views that a drawing takes into a context of its own: those that it had when it was last
/// current, else those of the context in use, as a drawing made current there would see.
KxDbLegacyViews viewsToServe(const KxDbImpDatabase& database) {
    if (const KxDbLegacyViews* kept = database.keptViews()) return *kept;
    return kxdbLegacyViewsOf(kxdbLegacyContext());
}

}  // namespace

KxDbDrawingContext::KxDbDrawingContext(KxDbDatabase* drawing) : m_context(nullptr) {
    if (!drawing) {
        m_context = &kxdbLegacyContext();
        return;
    }
    KxDbImpDatabase& database = *drawing->imp();
    if (KxDbLegacyContext* current = database.legacyContext()) {
        m_context = current;
        return;
    }

    const KxDbLegacyViews views = viewsToServe(database);
    m_own = std::make_unique<KxDbLegacyContext>();
    m_context = m_own.get();
    database.makeCurrent(*m_own, true);
    kxdbGiveLegacyViews(views, *m_own);
}

KxDbDrawingContext::~KxDbDrawingContext() {
    // The fonts that the engine selected are no longer those that the context in use selected last.
    KxDbLegacyContext& inUse = kxdbLegacyContext();
    if (m_context != &inUse) inUse.state().styleCache.styleIndex = -1;
    if (!m_own) return;

    // The drawing takes back its values and its views, as from any context that it leaves.
    if (KxDbDatabase* current = m_own->state().currentDrawing)
        current->imp()->releaseCurrent(*m_own);
}

const KxDbHeaderValues& kxdbHeaderValuesOf(const KxDbDatabase* drawing) {
    if (!drawing) return kxdbLegacy().header;
    KxDbLegacyContext* context = drawing->imp()->legacyContext();
    return context ? context->state().header : drawing->imp()->header().values();
}

KxUnitSettings kxdbUnitSettingsOf(const KxDbDatabase* drawing) {
    if (!drawing) return kxdbUnitSettings();
    const KxDbImpDatabase& database = *drawing->imp();
    if (KxDbLegacyContext* context = database.legacyContext()) return context->unitSettings();
    KxUnitSettings settings;
    kxdbTakeUnitSettings(settings, database.header().values(),
                         database.header().dimVarsInForce().dimtfac);
    return settings;
}

const KxDbLegacyView& kxdbCurrentViewOf(const KxDbDatabase* drawing) {
    KxDbLegacyContext* context = drawing ? drawing->imp()->legacyContext() : nullptr;
    return *(context ? *context : kxdbLegacyContext()).state().currentView;
}

struct KxDbDrawingContextInUse::Use {
    explicit Use(KxDbLegacyContext& context) : use(context) {}
    KxDbLegacyContext::Use use;
};

KxDbDrawingContextInUse::KxDbDrawingContextInUse(KxDbDatabase* drawing)
    : m_served(drawing), m_use(std::make_unique<Use>(m_served.context())) {}

KxDbDrawingContextInUse::~KxDbDrawingContextInUse() = default;
