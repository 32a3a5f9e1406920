#include "database/fileio/dxf/reader.h"

#include <algorithm>
#include <utility>

#include "database/core/handle_table.h"
#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/legacy_texts.h"
#include "database/core/legacy/scanner.h"
#include "database/core/peek.h"
#include "database/core/stub.h"
#include "database/fileio/dwg/find_file.h"
#include "database/fileio/dxf/class_tables.h"
#include "database/fileio/dxf/engine_link.h"
#include "database/fileio/dxf/legacy_entities.h"
#include "database/fileio/dxf/legacy_tables.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/fileio/dxf/settling.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/editor.h"
#include "database/include/symbol_tables.h"
#include "database/runtime/handle_translation.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/modules/dynamic_linker_impl.h"
#include "database/runtime/number_text.h"
#include "database/tables/symbol_table_impl.h"
#include "database/tables/view_record_impl.h"

namespace {

/// A new drawing's active viewport took the plan of the limits that the engine in use holds; a
/// read's takes those of the read's own engine, whichever context is in use.
void takeActiveViewportDefaults(KxDbImpDatabase& database, const KxDbLegacyState& engine) {
    const auto* viewports = kxdbPeek<KxDbSymbolTable>(database.header().viewportTableId());
    KxDbObjectId id;
    if (!viewports || viewports->imp()->getIdByName(KxDb::kActiveViewportName, id) != Ozra::eOk)
        return;
    if (auto* active = kxdbPeek<KxDbViewportTableRecord>(id))
        active->imp()->setDefaultsFromLimits(engine);
}

/// The standard records of a new drawing, made for the read.
Ozra::ErrorStatus makeStandardContents(KxDbDxfReadState& state) {
    const Ozra::ErrorStatus status = state.database.initContents(true);
    if (status == Ozra::eOk) takeActiveViewportDefaults(state.database, state.context().state());
    return status;
}

constexpr int kStreamBufferSize = 32768;
/// What the reader makes takes handles from here while the file is read, so that the file's own
/// handles, wherever they stand, find no object of the reader's there.
constexpr uint64_t kFirstProvisionalHandle = uint64_t(1) << 62;

/// Some programs write the entities of later releases without subclass markers, which leaves
/// the groups of release 12.
bool takesLegacyRoad(KxDbDxfReadState& state, int16_t type) {
    if (type == KxR12::kNoEntity) return false;
    if (state.isRelease12()) return true;
    return type == KxR12::kDimension || type == KxR12::kRepeat || type == KxR12::kEndRepeat ||
           kxdbDxfLacksSubclassMarkers(state, KxDxf::kEntityWithoutMarkers);
}

using Road = KxDbDxfClassEntityReader::Road;

/// The plain road leaves the entity record to be filled when it is asked for (see
/// plain_entities.cpp). Whatever else reads the section, or comes after it, may change the last
/// plain entity, so the record takes it first.
class RecordSettler {
public:
    explicit RecordSettler(KxDbLegacyContext& context) : m_context(context) {}
    ~RecordSettler() { m_context.settleRecord(); }
    RecordSettler(const RecordSettler&) = delete;
    RecordSettler& operator=(const RecordSettler&) = delete;

private:
    KxDbLegacyContext& m_context;
};

/// The entity at hand straight from its groups, where its class and form allow.
Road readPlainEntity(KxDbDxfReadState& state, KxDbDxfLegacyEntityReader& legacyRoad,
                     KxDbDxfClassEntityReader& classRoad) {
    const std::string_view type = state.group.text;
    if (type == "ENDSEC") return Road::kNotPlain;
    if (!state.isRelease12()) return classRoad.readPlainEntity();
    return legacyRoad.readPlainEntity(kxdbLegacyTypeFromName(type));
}

/// The BLOCKS or the ENTITIES section.
bool kxdbDxfReadEntities(KxDbDxfReadState& state) {
    KxDbDxfGroup& group = state.group;
    KxDbLegacyContext& context = state.context();
    const RecordSettler settler(context);
    KxDbDxfLegacyEntityReader legacyRoad(state);
    KxDbDxfClassEntityReader classRoad(state);
    if (!state.reader.readGroup()) return kxdbDxfFail(KxDxf::kEntitiesUnreadable);
    while (!kxdbUserBreak()) {
        if (group.code != KxDb::kDxfObjectType) return kxdbDxfFail(KxDxf::kEntityExpected);
        kxdbAsciiUpper(group.text);
        scandrCloseEntity(context.scanner());
        const Road plainRoad = readPlainEntity(state, legacyRoad, classRoad);
        if (plainRoad == Road::kFailed) return false;
        if (plainRoad == Road::kRead) continue;
        context.settleRecord();
        if (group.text == "ENDSEC") return legacyRoad.finish();
        const int16_t type = kxdbLegacyTypeFromName(group.text);
        if (!(takesLegacyRoad(state, type)
                  ? legacyRoad.read(type)
                  : classRoad.kxdbDxfReadClassEntity(type != KxR12::kNoEntity)))
            return false;
    }
    return false;
}

bool checkHeader(KxDxfHeaderStatus status) {
    return status == KxDxfHeaderStatus::kOk ||
           kxdbDxfFail(KxDxf::kBadHeader, static_cast<int>(status));
}

/// Walks the sections of one file.
class DrawingReader {
public:
    explicit DrawingReader(KxDbDxfReadState& state) : m_state(state) {}

    bool read(bool entitiesOnly) {
        if (entitiesOnly) enterEntitiesOnly();
        const bool isRead = readSections();
        if (!isRead) m_state.reader.reportPosition();
        const bool isSettled = isRead && ensureTables() && kxdbDxfSettleDrawing(m_state);
        settleHandles();
        return isSettled;
    }

private:
    bool readSections() {
        KxDbDxfGroup& group = m_state.group;
        while (!kxdbUserBreak()) {
            if (!m_state.reader.readGroup()) return kxdbDxfFail(KxDxf::kSectionExpected);
            kxdbAsciiUpper(group.text);
            if (group.begins("EOF")) return true;
            if (!group.begins("SECTION")) continue;
            if (!m_state.reader.readGroup()) return kxdbDxfFail(KxDxf::kSectionUnreadable);
            if (group.code != KxDb::kDxfName) return kxdbDxfFail(KxDxf::kSectionLacksName);
            kxdbAsciiUpper(group.text);
            if (!readSection(std::string(group.text))) return false;
        }
        return false;
    }

    /// The groups of a section that is not read are passed over by the caller.
    bool readSection(const std::string& name) {
        const bool isSkipped = m_state.entitiesOnly;
        if (name == "HEADER") return isSkipped || readHeader();
        if (name == "CLASSES")
            return isSkipped || (begin() && kxdbDxfReadClasses(m_state) == Ozra::eOk);
        if (name == "TABLES") return isSkipped || (begin() && readTables());
        if (name == "BLOCKS") return isSkipped || readEntities(true);
        if (name == "OBJECTS")
            return isSkipped || (ensureTables() && kxdbDxfReadObjects(m_state) == Ozra::eOk);
        if (name != "ENTITIES") return kxdbDxfFail(KxDxf::kUnknownSection, name.c_str());
        if (!m_hasBegun) enterEntitiesOnly();
        return readEntities(false);
    }

    bool readHeader() {
        // A header that comes late no longer decides how the file is read.
        const bool isFirst = !m_hasBegun;
        if (isFirst && !(checkHeader(kxdbDxfHeaderPrescan(m_state)) && makeContents()))
            return false;
        kxdbDxfDetachEngine(m_state.context());
        if (!checkHeader(kxdbDxfReadHeaderVars(m_state))) return false;
        settleHeader();
        kxdbDxfAttachEngine(m_state.context(), m_state.database);
        if (isFirst) announce();
        return !m_hasTables || settleEngine();
    }

    /// A file without a header is read as if it had an empty one.
    bool begin() {
        if (m_hasBegun) return true;
        m_state.hasWarnedOfSeed = true;
        makeContents();
        kxdbDxfAttachEngine(m_state.context(), m_state.database);
        announce();
        return settleEngine();
    }

    void enterEntitiesOnly() {
        m_state.entitiesOnly = true;
        m_state.context().state().dxfEntitiesOnly = true;
        kxdbXhndOpen(m_state.handleTranslation);
        begin();
        kxdbEnsureCurrentDimStyle(m_state.context());
        m_state.names.dimStyle = "STANDARD";
        kxdbDxfResolveHeaderNames(m_state);
    }

    /// From release 13 on, a file brings its own tables.
    bool makeContents() {
        KxDbHandle seed(1);
        if (m_state.handlesOn && !kxdbHexToHandle(m_state.handleSeed.c_str(), seed)) {
            return kxdbDxfFail(KxDxf::kBadHandleSeed, m_state.handleSeed.c_str());
        }
        m_state.database.discardContents();
        m_state.database.keptExtents().beginGathering();
        m_fileSeed = seed;
        // A release-12 file, and one without header, gives no handles that could be in the way.
        m_hasProvisionalHandles = !m_state.isRelease12() && !m_state.entitiesOnly;
        m_state.database.setHandseed(m_hasProvisionalHandles ? KxDbHandle(kFirstProvisionalHandle)
                                                             : seed);
        m_hasBegun = true;
        m_hasTables = m_state.isRelease12();
        return (m_hasTables ? makeStandardContents(m_state)
                            : m_state.database.createEmptyTables()) == Ozra::eOk;
    }

    void announce() {
        kxedEditor()->setFlag(KxEditor::kReadingDxf, true);
        m_state.context().state().handlesOn = 1;
        kxedEditor()->dxfInBegin(m_state.database.database());
    }

    void settleHeader() {
        KxDbImpHeader& header = m_state.header;
        KxGePoint3d low = header.extmin();
        KxGePoint3d high = header.extmax();
        if (low.x <= high.x && low.y <= high.y && low.z > high.z) {
            low.z = high.z = 0;
            header.setExtmin(low);
            header.setExtmax(high);
        }
        header.setUnitmode(static_cast<short>(header.unitmode() & ~KxUnits::kScaleDistances));
        m_state.context().state().mlineStyleName = m_state.names.mlineStyle;
    }

    bool settleEngine() {
        if (!m_state.database.modelSpaceBlockId()) return kxdbDxfFail(KxDxf::kNoModelSpace);
        if (!m_state.database.paperSpaceBlockId()) return kxdbDxfFail(KxDxf::kNoPaperSpace);
        kxdbSetSpaceGraphicsCaching(m_state.context(), true);
        return checkHeader(kxdbDxfLegacySettle(m_state));
    }

    bool readTables() {
        if (m_state.isRelease12()) return kxdbDxfReadLegacyTables(m_state);
        m_hasTables = true;
        return kxdbDxfReadTables(m_state) == Ozra::eOk &&
               kxdbDxfCheckTables(m_state) == Ozra::eOk && settleEngine();
    }

    /// A file that has brought no tables gets those of a new drawing.
    bool ensureTables() {
        if (!begin()) return false;
        if (std::exchange(m_hasTables, true)) return true;
        kxdbDxfDetachEngine(m_state.context());
        makeStandardContents(m_state);
        kxdbDxfAttachEngine(m_state.context(), m_state.database);
        kxdbDxfReloadEngineCaches(m_state.context());
        return settleEngine();
    }

    bool readEntities(bool inBlocks) {
        m_state.inBlocks = inBlocks;
        return ensureTables() && kxdbDxfReadEntities(m_state);
    }

    /// The objects that the reader made take the handles after the file's own, in the order in
    /// which they were made. The seed is the file's, unless it lies below a handle in use.
    void settleHandles() {
        if (!std::exchange(m_hasProvisionalHandles, false)) return;
        KxDbHandleTable& table = m_state.database.makeHandleTable();
        const KxDbHandle firstProvisional(kFirstProvisionalHandle);
        uint64_t next = m_fileSeed.value();
        if (const KxDbStub* lastOfFile = table.lastStubBelow(firstProvisional))
            next = std::max(next, lastOfFile->ownHandle().value() + 1);
        std::vector<KxDbStub*> provisional;
        const KxDbHandle beforeProvisional(kFirstProvisionalHandle - 1);
        for (KxDbHandleTableIterator walk(table, beforeProvisional); !walk.done(); walk.next())
            provisional.push_back(walk.current());
        for (KxDbStub* stub : provisional) table.moveStub(stub, KxDbHandle(next++));
        m_state.database.setHandseed(KxDbHandle(next));
    }

    KxDbDxfReadState& m_state;
    bool m_hasBegun = false;
    bool m_hasTables = false;
    bool m_hasProvisionalHandles = false;
    KxDbHandle m_fileSeed;
};

/// The read itself, in the read's own engine context, which it leaves with no drawing current.
bool readInContext(KxDbDxfReadState& state, bool entitiesOnly) {
    KxDbDatabase* database = state.database.database();
    const bool isRead = DrawingReader(state).read(entitiesOnly);
    state.database.keptExtents().endGathering(isRead);
    scandrReset(state.context());
    if (isRead) {
        kxedEditor()->dxfInEnded(database);
        if (state.entitiesOnly) kxdbDxfFixupXdataHandles(state.handleTranslation);
    } else {
        kxedEditor()->dxfInAborted(database);
    }
    if (state.entitiesOnly) kxdbXhndClose(state.handleTranslation);
    kxdbDxfDetachEngine(state.context());
    smioFreeLayerCache(state.context());
    return isRead;
}

/// The read works in an engine context of its own, so that the drawing that is current, and any
/// read that this one comes in the middle of, keep their state. A drawing that is read into while
/// it is current hands its values to the read through its header, and takes them back.
/// A module that came during the read hears of the drawing now. The application of a class that
/// the file lists is loaded only when it is registered, never by a path of the file.
void loadDeferredApps(const std::vector<std::string>& names) {
    KxRxDynamicLinker* linker = kxrxDynamicLinker();
    if (!linker) return;
    for (const std::string& name : names) {
        if (!linker->sendMessage(name.c_str(), KxRx::kLoadDwgMsg, nullptr, nullptr))
            linker->loadApp(name.c_str(), KxRx::kOnProxyDetection, false);
    }
}

/// Answers whether the drawing was read, and hands back the modules that the read deferred. The
/// read tells the context of its caller, the one in use when it starts, how it went.
bool readWithEngine(KxDbDxfReadState& state, bool entitiesOnly,
                    std::vector<std::string>& deferredApps) {
    KxDbLegacyContext& caller = kxdbLegacyContext();
    const bool wasCurrent = state.database.isCurrentIn(caller);
    const bool keepsEarlierDrawing = caller.state().currentDrawing && !wasCurrent;
    if (wasCurrent) state.database.releaseCurrent(caller);

    KxDbLegacyContext readContext;
    bool isRead = false;
    {
        const KxRxDeferredModules deferred(
            [&](const char* moduleName) { kxdbDeferAppLoad(readContext, moduleName); });
        state.legacyContext = &readContext;
        isRead = readInContext(state, entitiesOnly);
        state.legacyContext = nullptr;
    }
    deferredApps = std::move(readContext.deferredApps());
    // A drawing that was read becomes the current one, with the views of its file; after a failed
    // read, a drawing that is current keeps its own.
    if (isRead || !keepsEarlierDrawing) kxdbGiveLegacyViews(kxdbLegacyViewsOf(readContext), caller);
    if (wasCurrent) state.database.makeCurrent(caller, true);

    KxDbLegacyState& legacy = caller.state();
    legacy.dxfAborted = !isRead;
    if (!isRead && wasCurrent && !state.entitiesOnly) legacy.fileDamaged = true;
    return isRead;
}

}  // namespace

void KxDbDxfReadState::warnHandleSeed() {
    if (!std::exchange(hasWarnedOfSeed, true) && kxdbMessagesWanted())
        kxdbDxfReport(KxDxf::kHandlesWithoutSeed);
}

bool kxdbDxfEntitiesOnly() {
    return kxdbLegacy().dxfEntitiesOnly;
}

void kxdbDeferAppLoad(KxDbLegacyContext& context, const char* moduleName) {
    std::vector<std::string>& deferred = context.deferredApps();
    if (!moduleName) return loadDeferredApps(std::exchange(deferred, {}));
    if (std::ranges::find(deferred, moduleName) == deferred.end())
        deferred.emplace_back(moduleName);
}

int kxdbDxfReadDrawing(KxDxfReadStream& stream, bool entitiesOnly, KxDbObjectId* firstEntity,
                       KxDbDatabase* database) {
    if (firstEntity) firstEntity->setNull();
    if (!database) return -1;
    KxDbDxfReadState state(stream, *database);
    std::vector<std::string> deferredApps;
    const bool isRead = readWithEngine(state, entitiesOnly, deferredApps);
    if (firstEntity) *firstEntity = state.firstEntity;
    kxedEditor()->setFlag(KxEditor::kReadingDxf, false);
    loadDeferredApps(deferredApps);
    return isRead;
}

Ozra::ErrorStatus KxDbDatabase::dxfIn(const char* path) {
    if (!path || !imp()->handseedUnchanged()) return Ozra::eInvalidInput;
    imp()->setFilename(path);
    platform::Descriptor file;
    if (kxdbOpenFileDescriptor(KxOpenFile::kQuiet, nullptr, path, nullptr, false, file) !=
        KxOpenFile::kOpened) {
        return Ozra::eInvalidInput;
    }
    KxDxfReadStream stream(std::move(file), kStreamBufferSize);
    if (kxdbDxfReadDrawing(stream, false, nullptr, this) != 1) return Ozra::eFilerError;
    kxdbMakeDatabaseCurrent(this);
    return Ozra::eOk;
}
