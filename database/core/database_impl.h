#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/core/class_dictionary.h"
#include "database/core/handle_table.h"
#include "database/core/kept_extents.h"
#include "database/include/database.h"
#include "database/runtime/containers/reactor_list.h"
#include "database/tables/header/header.h"

struct KxAfFile;
class KxDbFontTable;
class KxDbLinkerReactor;
class KxDbLegacyContext;
struct KxDbLegacyState;
struct KxDbLegacyViews;
class KxDbVXTable;

/// What the readers and the writer keep of a drawing's file between their calls: the file header,
/// the free-space section, the object map and the preview image.
class KxDbDrawingFileState {
public:
    virtual ~KxDbDrawingFileState() = default;

    /// Enters an object record into the free-space section, if there is one.
    virtual void recordFreeSpaceEntry(KxDbObjectId id, uint32_t size, int64_t position) = 0;
    virtual void resetFreeSpaceField(uint32_t value) = 0;
};

/// Everything that one drawing holds.
class KxDbImpDatabase {
public:
    explicit KxDbImpDatabase(KxDbDatabase* database);
    KxDbImpDatabase(const KxDbImpDatabase&) = delete;
    KxDbImpDatabase& operator=(const KxDbImpDatabase&) = delete;
    ~KxDbImpDatabase();

    KxDbDatabase* database() const { return m_database; }
    KxDbImpHeader& header() { return m_header; }
    const KxDbImpHeader& header() const { return m_header; }

    // Contents.

    /// Makes the handle table and the tables, dictionaries and records of a new drawing.
    Ozra::ErrorStatus initContents(bool withActiveViewport);
    /// For a reader that brings its own tables: makes the handle table and the two internal tables.
    Ozra::ErrorStatus createEmptyTables();
    Ozra::ErrorStatus addStandardDimStyle();
    /// After a DXF read: completes the blocks and dimension styles, and finds the dictionaries.
    Ozra::ErrorStatus checkStandardObjects();
    /// After a DXF read: requires the standard tables and records, and adds those that it can.
    Ozra::ErrorStatus checkStandardRecords();
    /// Some files lack standard tables or records that every drawing has: this makes them, and
    /// answers what it made, as "LAYER table" or "0 layer".
    std::vector<std::string> addMissingStandardRecords();
    /// The same for the named-object dictionary and the two dictionaries that it must hold.
    std::vector<std::string> addMissingStandardDictionaries();
    /// Gives each block the indexes that INDEXCTL asks for, and removes the others.
    Ozra::ErrorStatus updateIndexes();
    /// Says goodbye to every object and deletes it, while the public database is still whole.
    void deleteContents();

    /// Makes the database empty again, for a reader. Its old ids stay valid, but lead to nothing.
    void discardContents();

    Ozra::ErrorStatus getFontTable(KxDbFontTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getVXTable(KxDbVXTable*& table, KxDb::OpenMode mode) const;
    KxDbObjectId paperSpaceBlockId() const { return m_header.standardRecords().paperSpace; }
    KxDbObjectId modelSpaceBlockId() const { return m_header.standardRecords().modelSpace; }
    /// The model space's extents as the read that filled the drawing measured them.
    KxDbKeptExtents& keptExtents() { return m_keptExtents; }

    // Checking and repairing a drawing is a host's work. These find nothing wrong.
    Ozra::ErrorStatus audit(KxDbAuditInfo* /*info*/) { return Ozra::eOk; }
    Ozra::ErrorStatus auditXData(KxDbAuditInfo* /*info*/) { return Ozra::eOk; }
    Ozra::ErrorStatus salvage(KxDbDwgFiler* /*filer*/) { return Ozra::eOk; }

    enum StandardLinetypeSlot { kByLayerSlot = 0, kByBlockSlot = 1, kContinuousSlot = 2 };
    /// Answers eInvalidInput when the slot holds another id, unless the drawing is being repaired.
    Ozra::ErrorStatus setStandardLinetypeId(int slot, KxDbObjectId id);

    // Handles.

    /// Null in an empty database.
    KxDbHandleTable* handleTable() const { return m_handleTable.get(); }
    /// Makes the handle table if there is none.
    KxDbHandleTable& makeHandleTable();
    /// Takes an object of any class.
    Ozra::ErrorStatus addKxDbObject(KxDbObjectId& id, KxDbObject* object);
    Ozra::ErrorStatus getKxDbObjectId(KxDbObjectId& id, bool createIfNotFound,
                                      const KxDbHandle& handle);
    /// The object stays, and is the caller's again.
    Ozra::ErrorStatus unbindObjectAtHandle(const KxDbHandle& handle);

    void allocateHandle(KxDbHandle& handle);
    void handseed(KxDbHandle& handle) const { handle = m_header.handseed(); }
    void setHandseed(const KxDbHandle& handle) { m_header.setHandseed(handle); }
    void noteInitialHandseed() { m_initialHandseed = m_header.handseed(); }
    bool handseedUnchanged() const { return m_header.handseed() == m_initialHandseed; }
    bool isHandleInUse(const KxDbHandle& handle) const;
    /// A null object only reserves the handle. For relink, see KxDbImpObject::bindStub.
    Ozra::ErrorStatus addObjectAtHandle(KxDbObjectId* id, KxDbObject* object,
                                        const KxDbHandle& handle, bool relink = false);
    KxDbStub* newCloneStub();

    // Classes.

    KxDbClassDictionary& classDictionary() { return m_classes; }
    KxRxClass* classByNumber(int32_t number) const { return m_classes.classByNumber(number); }
    KxRxClass* classForDxfName(const char* name) const { return m_classes.classForDxfName(name); }
    int32_t classNumber(const KxRxClass* rxClass) { return m_classes.classNumber(rxClass); }
    /// Run after a module was loaded, and before one is unloaded.
    void reviveProxies();
    void makeProxies();

    // Reactors.

    void addReactor(KxDbDatabaseReactor* reactor);
    void removeReactor(KxDbDatabaseReactor* reactor);
    void disableDbReactors() { m_reactorsDisabled = true; }
    void enableDbReactors() { m_reactorsDisabled = false; }
    /// So they are while a clone is in progress; closing an object then notifies nobody.
    bool areReactorsDisabled() const { return m_reactorsDisabled; }
    /// Whether a reactor hears of the database's events.
    bool isHeard() const { return !m_reactorsDisabled && !m_reactors.empty(); }
    void notifyObjectAppended(const KxDbObject* object);
    void notifyObjectUnAppended(const KxDbObject* object);
    void notifyObjectReAppended(const KxDbObject* object);
    void notifyObjectOpenedForModify(const KxDbObject* object);
    void notifyObjectModified(const KxDbObject* object);
    void notifyObjectErased(const KxDbObject* object, bool erased);

    /// Off, unless a host switches it on.
    bool isUndoRecording() const { return m_undoRecording; }
    void setUndoRecording(bool on) { m_undoRecording = on; }

    // Cloning.

    Ozra::ErrorStatus deepCloneObjects(const KxDbObjectIdArray& ids, KxDbObjectId ownerId,
                                       KxDbIdMapping& mapping, bool deferTranslation);
    Ozra::ErrorStatus beginDeepClone(KxDbIdMapping& mapping, KxDb::DeepCloneType kind,
                                     KxDbDatabase* source, KxDbDatabase* destination);
    Ozra::ErrorStatus translateClonedIds(KxDbIdMapping& mapping, bool translateXData);
    void abortDeepClone(KxDbIdMapping& mapping);

    /// The mapping of a whole-drawing wblock that is written straight to a file, or null.
    KxDbIdMapping* wblockMapping() const { return m_wblockMapping.get(); }
    void setWblockMapping(std::unique_ptr<KxDbIdMapping> mapping);
    /// Drops the mapping together with the stubs of its clones.
    void endWblockMapping();
    bool isWblockCopyForced() const { return m_wblockCopyForced; }
    void setWblockCopyForced(bool forced) { m_wblockCopyForced = forced; }

    // The current drawing.

    /// Makes the drawing current in the engine's context in use, and takes it back from there.
    void makeCurrent(bool restore);
    void releaseCurrent();
    /// Makes the drawing current in the context given, which first lets go of the drawing that was
    /// current in it. With `restore`, the context takes the drawing's values from its header.
    void makeCurrent(KxDbLegacyContext& context, bool restore);
    /// Takes the drawing back from a context that it is current in: its header and its views get
    /// the values that it has there. Fatal for a context that the drawing is not current in.
    void releaseCurrent(KxDbLegacyContext& context);
    /// Whether the drawing is current in the context in use.
    bool isCurrent() const;
    /// Whether the drawing is current in the context given, in use or not.
    bool isCurrentIn(const KxDbLegacyContext& context) const;
    /// The context in which the drawing was last made current and still is, or null.
    KxDbLegacyContext* legacyContext() const;
    /// The engine's values of the drawing, in the context in use, while it is current there; else
    /// null, and the header holds them.
    KxDbLegacyState* legacyState() const;
    /// The engine's values of the drawing in each context that it is current in, in use or not.
    std::vector<KxDbLegacyState*> legacyStates() const;
    /// Whether the drawing is current in some context of the engine, in use or not.
    bool isCurrentSomewhere() const { return !m_currentIn.empty(); }
    /// The engine's values of the drawing in the context that it was last made current in and
    /// still is, in use or not; else null, and the header holds them. What the drawing's own
    /// records and header decide by "the current drawing" they decide by these.
    KxDbLegacyState* ownLegacyState() const;
    /// Makes each context that the drawing is current in forget the fonts that it selected last,
    /// after a change to the drawing's styles or fonts.
    void forgetLegacyStyleCaches() const;
    /// A context that goes while the drawing is current in it.
    void forgetLegacyContext(const KxDbLegacyContext& context);
    /// Leaves each context that the drawing is still current in without it, and without anything
    /// of it in its scanner, for a drawing that goes. The engine's values are not handed back.
    void leaveLegacyContexts();
    /// The engine's views as the drawing had them when it was last current, or null if it never
    /// was. They go with the drawing into a context of its own when it is written.
    const KxDbLegacyViews* keptViews() const { return m_keptViews.get(); }

    // The file.

    /// Reads a drawing into this empty database.
    Ozra::ErrorStatus readDwg(KxDbDwgFiler* filer);
    /// The same for a file of release 12 or older. With `recover`, damage is stepped over.
    Ozra::ErrorStatus readR12Dwg(KxAfFile* file, bool recover);
    /// The same for a caller that works in the context given: the drawing read may become current
    /// there. The read itself works in a context of its own.
    Ozra::ErrorStatus readR12Dwg(KxDbLegacyContext& caller, KxAfFile* file, bool recover);
    /// The same for a file of release 13 or 14. On success the filer becomes the input filer.
    Ozra::ErrorStatus readR13Dwg(std::unique_ptr<KxDbDwgFiler> filer);
    /// The filer from which objects are read as they are opened, or null.
    KxDbDwgFiler* inputFiler() const { return m_inputFiler.get(); }
    /// The filer must keep its file open, or its bytes, for as long as it lives. A temporary file
    /// that the library made is deleted together with the filer.
    void setInputFiler(std::unique_ptr<KxDbDwgFiler> filer, std::string temporaryFile = {});
    KxDbDrawingFileState* fileState() const { return m_fileState.get(); }
    void setFileState(std::unique_ptr<KxDbDrawingFileState> state);
    void recordFreeSpaceEntry(KxDbObjectId id, uint32_t size, int64_t position);
    void resetFreeSpaceField(uint32_t value = 0);

    /// Null clears the name.
    Ozra::ErrorStatus setFilename(const char* name);
    Ozra::ErrorStatus getFilename(const char*& name) const;
    KxDb::MeasurementValue measurement() const { return m_measurement; }
    Ozra::ErrorStatus setMeasurement(KxDb::MeasurementValue measurement);

    /// Whether reading had to invent an application for extended data that named none.
    bool hasGeneratedRegApps() const { return m_hasGeneratedRegApps; }
    void setHasGeneratedRegApps() { m_hasGeneratedRegApps = true; }
    /// Whether reading had to repair an entity, so that the file no longer holds what memory does.
    bool isRepairedOnLoad() const { return m_isRepairedOnLoad; }
    void setRepairedOnLoad(bool repaired = true) { m_isRepairedOnLoad = repaired; }
    /// The drawing that this one is an external reference of, or null.
    KxDbDatabase* xDbs() const { return m_xDbs; }
    void setXDbs(KxDbDatabase* database) { m_xDbs = database; }

private:
    void createStandardObjects(bool withActiveViewport);

    template <class Operation, class... Arguments>
    void notify(Operation operation, Arguments... arguments) const {
        if (!m_reactorsDisabled) m_reactors.notify(operation, m_database, arguments...);
    }

    KxDbDatabase* m_database;
    KxDbImpHeader m_header;
    std::shared_ptr<KxDbLegacyViews> m_keptViews;
    /// The engine's contexts that the drawing is current in, the last made last. It is current in
    /// more than one while it is written from where it is current.
    std::vector<KxDbLegacyContext*> m_currentIn;
    KxDbHandle m_initialHandseed;
    KxDbClassDictionary m_classes;
    std::unique_ptr<KxDbHandleTable> m_handleTable;
    std::vector<std::unique_ptr<KxDbHandleTable>> m_discardedHandleTables;
    std::unique_ptr<KxDbLinkerReactor> m_linkerReactor;
    KxDbKeptExtents m_keptExtents;

    KxReactorList<KxDbDatabaseReactor> m_reactors;
    bool m_reactorsDisabled = false;
    bool m_undoRecording = false;

    std::unique_ptr<KxDbIdMapping> m_wblockMapping;
    std::unique_ptr<KxDbHandleTable> m_cloneHandleTable;
    uint64_t m_cloneCounter = 1;
    bool m_wblockCopyForced = false;

    std::unique_ptr<KxDbDwgFiler> m_inputFiler;
    std::string m_temporaryInputFile;
    std::unique_ptr<KxDbDrawingFileState> m_fileState;
    std::optional<std::string> m_filename;
    KxDb::MeasurementValue m_measurement = KxDb::kEnglish;
    bool m_hasGeneratedRegApps = false;
    bool m_isRepairedOnLoad = false;
    KxDbDatabase* m_xDbs = nullptr;
};

/// Whether the database is the current drawing of the engine's context in use. False for null.
bool kxdbIsCurrentDrawing(const KxDbDatabase* database);
/// Whether the database is current in some context of the engine, in use or not. False for null.
bool kxdbIsCurrentSomewhere(const KxDbDatabase* database);
