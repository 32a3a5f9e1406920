// The life of a database, and what it keeps of its file.

#include "database/core/database_impl.h"

#include <algorithm>
#include <filesystem>

#include "database/core/class_numbers.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/table_index.h"
#include "database/core/object_impl.h"
#include "database/include/dwg_filer.h"
#include "database/include/dynamic_linker.h"
#include "database/include/editor.h"
#include "database/include/group.h"
#include "database/include/id_mapping.h"
#include "database/include/opened.h"
#include "database/tables/font_table.h"
#include "database/tables/table_kinds_impl.h"
#include "database/tables/vx_table.h"

/// Keeps a database's proxies in step with the modules that come and go.
class KxDbLinkerReactor : public KxRxDLinkerReactor {
public:
    explicit KxDbLinkerReactor(KxDbImpDatabase& database) : m_database(database) {
        if (kxrxDynamicLinker()) kxrxDynamicLinker()->addReactor(this);
    }
    ~KxDbLinkerReactor() override {
        if (kxrxDynamicLinker()) kxrxDynamicLinker()->removeReactor(this);
    }

    void rxAppLoaded(const char* /*moduleName*/) override { m_database.reviveProxies(); }
    void rxAppUnloaded(const char* /*moduleName*/) override { m_database.makeProxies(); }

private:
    KxDbImpDatabase& m_database;
};

namespace {

/// The object of this very stub, if it is in memory.
KxDbObject* ownObject(const KxDbStub* stub) {
    return stub->isForwarded() ? nullptr : stub->residentObject();
}

void sayGoodbye(const KxDbHandleTable& handles) {
    for (KxDbStub* stub : handles) {
        if (!ownObject(stub) || !stub->has(KxDbStub::kHasReactors)) continue;
        // An object that somebody has left open says goodbye all the same.
        const KxDbOpened<> opened(stub, KxDb::kForRead, true);
        ownObject(stub)->imp()->notifyGoodbye();
    }
}

void deleteObjects(const KxDbHandleTable& handles) {
    for (KxDbStub* stub : handles) {
        if (stub->isForwarded()) stub->forwardTo(nullptr, true);
    }
    for (KxDbStub* stub : handles) {
        const std::unique_ptr<KxDbObject> object(ownObject(stub));
        if (!object) continue;
        object->imp()->dropLinks();
        object->imp()->unbindStub();
    }
}

}  // namespace

KxDbImpDatabase::KxDbImpDatabase(KxDbDatabase* database)
    : m_database(database),
      m_header(database),
      m_initialHandseed(1),
      m_linkerReactor(std::make_unique<KxDbLinkerReactor>(*this)) {
    kxdbForgetIndexLookups();
    m_header.setHandseed(m_initialHandseed);
    for (const auto& [rxClass, number] : kxdbFixedClasses()) {
        m_classes.addClassWithNumber(rxClass, number);
    }
}

KxDbImpDatabase::~KxDbImpDatabase() {
    kxdbForgetIndexLookups();
}

void KxDbImpDatabase::deleteContents() {
    m_keptExtents.forget();
    if (KxEditor* editor = kxedEditor()) editor->databaseToBeDestroyed(m_database);
    m_linkerReactor.reset();
    scandrForgetDatabase(m_database);

    if (m_handleTable) {
        if (!m_inputFiler) kxdbDetachGroupReactors(m_database);
        sayGoodbye(*m_handleTable);
    }
    // From here on nothing may be read in, for it would be left behind.
    setInputFiler(nullptr);
    if (m_handleTable) deleteObjects(*m_handleTable);
}

void KxDbImpDatabase::discardContents() {
    m_keptExtents.forget();
    if (!m_handleTable) return;
    if (isCurrent()) releaseCurrent();
    if (!m_inputFiler) kxdbDetachGroupReactors(m_database);
    sayGoodbye(*m_handleTable);
    setInputFiler(nullptr);
    deleteObjects(*m_handleTable);
    for (KxDbStub* stub : *m_handleTable) stub->unbind();
    m_discardedHandleTables.push_back(std::move(m_handleTable));
    m_header.forEachId([](KxDbObjectId& id) { id.setNull(); });
    m_header.setHandseed(KxDbHandle(1));
}

bool KxDbImpDatabase::isCurrent() const {
    return !m_currentIn.empty() && kxdbIsLegacyContextInUse(*m_currentIn.back());
}

bool KxDbImpDatabase::isCurrentIn(const KxDbLegacyContext& context) const {
    return std::ranges::find(m_currentIn, &context) != m_currentIn.end();
}

KxDbLegacyContext* KxDbImpDatabase::legacyContext() const {
    return m_currentIn.empty() ? nullptr : m_currentIn.back();
}

KxDbLegacyState* KxDbImpDatabase::legacyState() const {
    return isCurrent() ? &kxdbLegacyStateOf(*m_currentIn.back()) : nullptr;
}

std::vector<KxDbLegacyState*> KxDbImpDatabase::legacyStates() const {
    std::vector<KxDbLegacyState*> states;
    for (KxDbLegacyContext* context : m_currentIn) states.push_back(&kxdbLegacyStateOf(*context));
    return states;
}

KxDbLegacyState* KxDbImpDatabase::ownLegacyState() const {
    KxDbLegacyContext* context = legacyContext();
    return context ? &kxdbLegacyStateOf(*context) : nullptr;
}

void KxDbImpDatabase::forgetLegacyStyleCaches() const {
    for (KxDbLegacyState* legacy : legacyStates()) legacy->styleCache.forget();
}

bool kxdbIsCurrentDrawing(const KxDbDatabase* database) {
    return database && database->imp()->isCurrent();
}

bool kxdbIsCurrentSomewhere(const KxDbDatabase* database) {
    return database && database->imp()->isCurrentSomewhere();
}

void KxDbImpDatabase::forgetLegacyContext(const KxDbLegacyContext& context) {
    std::erase(m_currentIn, &context);
}

void KxDbImpDatabase::endWblockMapping() {
    m_wblockMapping.reset();
    m_cloneHandleTable.reset();
    m_cloneCounter = 1;
}

Ozra::ErrorStatus KxDbImpDatabase::getFontTable(KxDbFontTable*& table, KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, m_header.fontTableId(), mode);
}

Ozra::ErrorStatus KxDbImpDatabase::getVXTable(KxDbVXTable*& table, KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, m_header.vxTableId(), mode);
}

void KxDbImpDatabase::setWblockMapping(std::unique_ptr<KxDbIdMapping> mapping) {
    m_wblockMapping = std::move(mapping);
}

void KxDbImpDatabase::setInputFiler(std::unique_ptr<KxDbDwgFiler> filer,
                                    std::string temporaryFile) {
    m_inputFiler = std::move(filer);
    if (!m_temporaryInputFile.empty() && m_temporaryInputFile != temporaryFile) {
        std::error_code ignored;
        std::filesystem::remove(m_temporaryInputFile, ignored);
    }
    m_temporaryInputFile = std::move(temporaryFile);
}

void KxDbImpDatabase::setFileState(std::unique_ptr<KxDbDrawingFileState> state) {
    m_fileState = std::move(state);
}

void KxDbImpDatabase::recordFreeSpaceEntry(KxDbObjectId id, uint32_t size, int64_t position) {
    if (m_fileState) m_fileState->recordFreeSpaceEntry(id, size, position);
}

void KxDbImpDatabase::resetFreeSpaceField(uint32_t value) {
    if (m_fileState) m_fileState->resetFreeSpaceField(value);
}

Ozra::ErrorStatus KxDbImpDatabase::setFilename(const char* name) {
    m_filename = name ? std::optional<std::string>(name) : std::nullopt;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpDatabase::getFilename(const char*& name) const {
    name = m_filename ? m_filename->c_str() : nullptr;
    return name ? Ozra::eOk : Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbImpDatabase::setMeasurement(KxDb::MeasurementValue measurement) {
    m_measurement = measurement;
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbGetPaperSpaceVPortId(KxDbDatabase* database, KxDbObjectId& id) {
    constexpr int kPaperSpaceViewportIndex = 1;
    if (!database) return Ozra::eNoDatabase;
    const KxDbOpened<KxDbVXTable> table(database->imp()->header().vxTableId(), KxDb::kForRead);
    if (!table) return table.status();

    KxDbObjectId recordId;
    const Ozra::ErrorStatus status = table->imp()->getIdAt(kPaperSpaceViewportIndex, recordId);
    if (status != Ozra::eOk) return status;
    const KxDbOpened<KxDbVXTableRecord> record(recordId, KxDb::kForRead);
    if (record) id = record->imp()->viewportId;
    return record.status();
}
