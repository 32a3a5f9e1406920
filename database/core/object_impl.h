#pragma once

#include <memory>
#include <new>

#include "database/core/services.h"
#include "database/core/stub.h"
#include "database/include/object.h"

class KxDbDwgFiler;
class KxDbDxfFiler;
class KxDbEntitySpace;
class KxDbImpDatabase;
class KxDbLegacyContext;
class KxDbReactorList;
class KxDbUndoLog;
class KxDbXData;

namespace KxDb {

/// What an undo record of the object base takes back.
enum UndoKind : int16_t {
    kUndoAddPersistentReactor = 1,
    kUndoRemovePersistentReactor = 2,
    kUndoSwapIds = 3,
    kUndoErase = 4,
    kUndoUnerase = 8,
    kUndoUnappend = 16,
    kUndoReappend = 32,
    kUndoWholeState = 64,
    kUndoHandOver = 128,
    kUndoReplaced = 256,
    kUndoForwarded = 512,
};

}  // namespace KxDb

/// The base of all implementation objects: the binding to a stub, the open state, and the data
/// that any object may have. See database/README.md for how to derive from it.
class KxDbImpObject : public KxDbSystemInternals {
public:
    enum State : uint32_t {
        kWholeUndoStarted = 1u << 0,
        kPartialUndoStarted = 1u << 1,
        /// The object keeps optional storage, which the table of optional storage holds for it.
        kHasExtras = 1u << 2,

        // What happened during the current write open.
        kGraphicsModified = 1u << 3,
        kEraseToggled = 1u << 4,
        kModified = 1u << 5,
        kXDataModified = 1u << 6,
        kSubclassModified = 1u << 7,
        kOwnerNewlySet = 1u << 8,
        kModificationMarks = kGraphicsModified | kEraseToggled | kModified | kXDataModified |
                             kSubclassModified | kOwnerNewlySet,

        kUndoSuppressed = 1u << 9,
        kNewObject = 1u << 10,
        kCancelling = 1u << 11,
        kInNestedOpen = 1u << 12,
        kIdsInFlux = 1u << 13,
        kBlockMarker = 1u << 14,  ///< A block begin or block end.
        kEntity = 1u << 15,

        kOpenForRead = 1u << 16,
        kTransactionResident = 1u << 18,
        kWrittenInTransaction = 1u << 19,
        kNotifying = 1u << 20,
        kOpenForNotify = 1u << 21,
        kOpenForUndo = 1u << 22,
        kOpenForWrite = 1u << 23,
        kOpenState = 0xFFu << 16,

        // Read opens inside a transaction, while the object is open for write.
        kTransactionReadCounted = 1u << 29,
        kTransactionRead = 1u << 30,
    };

    /// The release-12 type code of whatever has none of its own.
    static constexpr int16_t kLegacyOtherType = 26;

    KxDbImpObject();
    ~KxDbImpObject() override;

    // Implementation objects come from the pool of small objects, as the public ones do.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment);

    /// The public object. It is not there yet while the constructors run.
    KxDbObject* object() const { return m_object; }
    KxDbStub* stub() const { return m_stub; }
    KxDbObjectId objectId() const { return m_stub; }
    KxDbDatabase* database() const { return m_stub ? m_stub->database() : nullptr; }
    KxDbImpDatabase* databaseImp() const;
    /// The object's database, or the current one for an object that is in none.
    KxDbDatabase* workingDatabase() const;
    /// The object's database, or for an object that is in none yet, the drawing that the filer's
    /// read fills: the groups of a file name that drawing's records.
    KxDbDatabase* workingDatabase(const KxDbDxfFiler& filer) const;
    /// The object's database, or for an object that is in none yet, the drawing whose objects the
    /// filer reads or writes: that of a bit-stream filer, which resolves their handles, else the
    /// current one.
    KxDbDatabase* workingDatabase(const KxDbDwgFiler& filer) const;
    KxDbHandle handle() const { return objectId().handle(); }

    // State.

    /// Whether any of the bits is set.
    bool hasState(uint32_t bits) const { return (m_state & bits) != 0; }
    void setState(uint32_t bits, bool on = true) {
        m_state = on ? (m_state | bits) : (m_state & ~bits);
    }
    void clearState(uint32_t bits) { setState(bits, false); }

    bool isEntity() const { return hasState(kEntity); }
    bool isErased() const { return m_stub && m_stub->isErased(); }
    bool isOpen() const { return hasState(kOpenState); }
    bool isWriteEnabled() const {
        return hasState(kOpenForWrite | kOpenForUndo) && !hasState(kNotifying);
    }
    bool isReallyClosing() const;
    bool isErasing() const { return isEraseToggledByWriter() && isErased(); }
    bool isUnerasing() const { return isEraseToggledByWriter() && !isErased(); }

    // Binding.

    virtual void setStub(KxDbStub* stub) { m_stub = stub; }
    /// With relink, an entity exchanges a standard linetype for that of its new database.
    virtual Ozra::ErrorStatus bindStub(KxDbStub* stub, bool relink = false);
    virtual void unbindStub();
    /// For the deletion of a whole drawing, whose other objects go too: an entity forgets its
    /// neighbours, so that leaving its stub keeps nothing of them.
    virtual void dropLinks() {}
    /// Makes the object new and open for write again.
    virtual void initOpenFlags();
    /// Leaves an object that was just read from a file closed and unmodified.
    void finishReading();

    // Opening and closing.

    Ozra::ErrorStatus open(KxDb::OpenMode mode, bool openErased = false, bool nested = false);
    /// The quick pair for the library's own walkers: no erased test and no hooks.
    Ozra::ErrorStatus openForRead();
    Ozra::ErrorStatus closeForRead();
    /// One reader and the read state added as a read open adds them, for an object of a class
    /// without hooks of its own that nobody has open but for reading, is not erased and is neither
    /// new, nor cancelling, nor with its ids in flux. False, with nothing changed, for any other.
    bool takeReadInPlace();
    /// Takes off a reader as the close of a read open does, where the object is open for read
    /// alone. False, with nothing changed, for any other state.
    bool endReadInPlace();
    Ozra::ErrorStatus close();
    Ozra::ErrorStatus cancel();
    Ozra::ErrorStatus upgradeOpen(bool nested = false);
    Ozra::ErrorStatus downgradeOpen();
    /// The same for a new object whose class, as the caller knows, adds nothing to being opened or
    /// closed and tells nobody of its changes by itself. Where nobody can hear of the change either
    /// (no reactors of the object or of its database, no transaction), the object only goes from
    /// open for write to open for read, as a downgrade leaves it.
    Ozra::ErrorStatus downgradeNewObjectUnheard();
    /// The same for an object of `database`, as the caller knows.
    Ozra::ErrorStatus downgradeNewObjectUnheard(const KxDbImpDatabase& database);
    Ozra::ErrorStatus upgradeFromNotify(bool& wasWritable);
    Ozra::ErrorStatus downgradeToNotify(bool wasWritable);
    Ozra::ErrorStatus erase(bool erasing = true);

    virtual Ozra::ErrorStatus subOpen(KxDb::OpenMode /*mode*/) { return Ozra::eOk; }
    virtual Ozra::ErrorStatus subCancel() { return Ozra::eOk; }
    virtual Ozra::ErrorStatus subClose() { return Ozra::eOk; }
    virtual Ozra::ErrorStatus subErase(bool /*erasing*/) { return Ozra::eOk; }
    virtual Ozra::ErrorStatus subHandOverTo(KxDbObject* newObject);
    /// The other object is open for write while this runs.
    virtual Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                            bool swapExtensionDictionary);

    // Changing.

    /// Every setter starts with this. It is fatal unless the object is open for write.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true,
                            KxDb::UndoKind undoKind = KxDb::kUndoWholeState);
    void assertNotifyEnabled() const;
    /// The stronger form, for a change of geometry: it also announces the first change of a write
    /// open, and marks an entity's graphics as modified.
    virtual void recordModified(bool autoUndo = true,
                                KxDb::UndoKind undoKind = KxDb::kUndoWholeState);
    void markModified();
    virtual void recvPropagateModify(const KxDbObject* subObject);
    virtual void xmitPropagateModify() const;

    /// Whether a change that is made now has to be recorded.
    bool isUndoRecording() const;
    /// The filer that holds this open's undo records, or null.
    KxDbDwgFiler* undoFiler() const;
    /// Starts a record that applyPartialUndo will be given, and answers the filer for its data.
    /// Null when nothing has to be recorded.
    ///
    ///     if (KxDbDwgFiler* undo = beginPartialUndo(KxDbGroup::desc(), kUndoRename)) ...
    KxDbDwgFiler* beginPartialUndo(KxRxClass* recordClass, int16_t opcode);
    /// Reads the opcode and data of one record, and takes that change back.
    virtual Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass);

    // Relations.

    KxDbObjectId ownerId() const { return m_ownerId; }
    virtual Ozra::ErrorStatus setOwnerId(KxDbObjectId ownerId);
    /// Stores the owner and marks nothing.
    void storeOwnerId(KxDbObjectId ownerId) { m_ownerId = ownerId; }

    KxDbObjectId extensionDictionary() const;
    void setExtensionDictionary(KxDbObjectId id);
    void clearExtensionDictionary() { setExtensionDictionary(KxDbObjectId::kNull); }
    Ozra::ErrorStatus createExtensionDictionary();
    Ozra::ErrorStatus releaseExtensionDictionary();

    /// Null when the object has none.
    KxDbXData* extendedData() const;
    KxDbXData& makeExtendedData();
    /// Replaces the extended data, and hands out what was there.
    std::unique_ptr<KxDbXData> exchangeExtendedData(std::unique_ptr<KxDbXData> data);
    virtual resbuf* xData(const char* application) const;
    virtual Ozra::ErrorStatus setXData(const resbuf* chain);

    /// Null when the object has none.
    KxDbReactorList* reactorList() const;
    void addReactor(KxDbObjectReactor* reactor);
    void removeReactor(KxDbObjectReactor* reactor);
    Ozra::ErrorStatus addPersistentReactor(KxDbObjectId reactorId);
    Ozra::ErrorStatus removePersistentReactor(KxDbObjectId reactorId);
    /// Adds the entry whatever the open state is, and records nothing.
    void attachPersistentReactor(KxDbObjectId reactorId);
    /// Removes the entry whatever the open state is.
    Ozra::ErrorStatus dropPersistentReactor(KxDbObjectId reactorId);
    KxDbObjectIdArray persistentReactors() const;

    /// Calls every reactor. The object can only be read meanwhile.
    void notifyReactors(const std::function<void(KxDbObjectReactor&)>& notification);
    void notifyCopied(const KxDbObject* copy);
    void notifyGoodbye();

    Ozra::ErrorStatus handOverTo(KxDbObject* newObject, bool keepXData, bool autoUndo,
                                 bool keepExtensionDictionary);
    Ozra::ErrorStatus swapIdWith(KxDbObjectId otherId, bool swapXData,
                                 bool swapExtensionDictionary);

    // Owners of entities override these. The setters are fatal in any other class.

    virtual KxDbEntitySpace* entitySpace() { return nullptr; }
    virtual KxDbObjectId beginMarkerId() const { return {}; }
    virtual KxDbObjectId endMarkerId() const { return {}; }
    virtual Ozra::ErrorStatus setBeginMarker(KxDbObjectId id);
    virtual Ozra::ErrorStatus setEndMarker(KxDbObjectId id);

    // Filing. An override of a ...Fields operation calls its parent's first.

    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const;
    Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer);
    Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer, bool allXdata,
                             const unsigned char* regAppTable) const;
    Ozra::ErrorStatus dwgInExtendedData(KxDbDwgFiler* filer, KxDbDatabase* database);
    virtual Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    virtual Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
    virtual Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer);
    virtual Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const;
    /// A symbol table answers the name that its DXF form carries in group 2.
    virtual const char* dxfTableName() const { return nullptr; }
    virtual Ozra::ErrorStatus audit(KxDbAuditInfo* info);
    virtual Ozra::ErrorStatus decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                               KxDbObjectId& replacementId, bool& exchangeXData);

    /// The number that every drawing file gives the object's class, or 0 for a class that takes
    /// its number from the drawing's class list. No override is needed: see class_numbers.h.
    virtual uint16_t fixedClassNumber() const;
    /// The number of the object's class in its drawing. A proxy overrides it to answer the number
    /// of the class that it stands for.
    virtual int32_t dwgClassNumber() const;
    /// Writes the object as one record of a release 13 or 14 file. A mapping translates the ids in
    /// the extended data.
    Ozra::ErrorStatus writeObjectRecord(KxDbDwgFiler* filer,
                                        const KxDbIdMapping* mapping = nullptr) const;

    // Copying.

    KxRxObject* clone() const;
    virtual void copyFrom(const KxRxObject* other);
    virtual Ozra::ErrorStatus deepClone(KxDbObject* owner, KxDbObject*& clone,
                                        KxDbIdMapping& mapping, bool isPrimary);
    virtual Ozra::ErrorStatus wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                          KxDbIdMapping& mapping, bool isPrimary);
    /// Points a clone's ids at the other clones.
    virtual Ozra::ErrorStatus translateIds(KxDbIdMapping& mapping, bool isPrimary,
                                           bool translateXData, bool isOwnerTranslated);

    // The release-12 engine's entity record.

    /// Negative for an erased object.
    virtual int16_t legacyType() const { return signedLegacyType(kLegacyOtherType); }
    /// Writes the object to the context's entity record, and reads it back from that record.
    virtual void toLegacy(KxDbLegacyContext& context) const;
    virtual void fromLegacy(KxDbLegacyContext& context);
    void xDataFromLegacy(KxDbLegacyContext& context);

    /// Whether the object keeps optional storage, which most objects need not.
    bool hasExtras() const { return hasState(kHasExtras); }

protected:
    /// What few objects have. It is allocated on first need, and freed when it is empty again.
    /// The object has no pointer to it: a table of all objects' optional storage keeps it, so that
    /// the many objects that have none pay no room for it.
    struct Extras;

    /// Null when the object keeps no optional storage.
    Extras* extras() const { return hasExtras() ? findExtras() : nullptr; }
    Extras& makeExtras();
    void releaseEmptyExtras();
    int16_t signedLegacyType(int16_t code) const { return isErased() ? -code : code; }

private:
    friend KxDbObject* kxdbAttachSystemInternals(KxDbObject*, KxDbSystemInternals*);

    class ExtrasTable;
    static ExtrasTable& extrasTable();
    /// The optional storage of an object that keeps some.
    Extras* findExtras() const;
    /// Frees the optional storage, whatever it holds.
    void dropExtras();

    uint32_t openState() const { return m_state & kOpenState; }
    void setOpenState(uint32_t bits) { m_state = (m_state & ~kOpenState) | bits; }
    bool isOpenForReadOnly() const;
    bool isEraseToggledByWriter() const;
    bool isUndoingInTransaction() const;
    /// New, open for write alone, in no transaction, and without reactors of its own.
    bool isNewObjectUnwatched() const;
    bool isDowngradeUnheard() const;
    Ozra::ErrorStatus downgradeUnheard();
    Ozra::ErrorStatus downgradeUnheardWithoutExtras();
    Ozra::ErrorStatus addReader(uint32_t bits);
    void removeReader(uint32_t bitsOfLastReader);
    Ozra::ErrorStatus openForWriteOrNotify(KxDb::OpenMode mode);
    void closeNotifyOpen();
    void closeWriteOpen();
    void closeInTransaction();
    void dropTransactionRead();
    void clearOpenState();
    void tidyExtendedData();
    void notifyModifications();
    void notifyClosed();
    bool areNotificationsHeld() const;

    KxDbUndoLog* undoLog() const;
    KxDbUndoLog& makeUndoLog();
    void releaseUndoLog();
    void startUndoRecord(KxDb::UndoKind kind);
    void finishUndoRecord();
    void rollBack();
    void applyUndoRecord(KxDbDwgFiler* filer);

    void addReactorEntry(void* entry);
    bool removeReactorEntry(void* entry);
    void* findPersistentEntry(KxDbObjectId reactorId) const;
    void updateReactorFlag();
    void deleteReactorList();
    void removePersistentReactors();
    void exchangeReactors(KxDbImpObject& other);

    void dwgOutOwner(KxDbDwgFiler* filer) const;
    void dwgInOwner(KxDbDwgFiler* filer);
    void dwgOutReactors(KxDbDwgFiler* filer) const;
    void dwgInReactors(KxDbDwgFiler* filer);
    void dwgInExtensionDictionary(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dxfInGroups(KxDbDxfFiler* filer);
    void dxfInExtendedData(KxDbDxfFiler* filer);
    void dxfOutReactors(KxDbDxfFiler* filer) const;

    KxDbObject* m_object = nullptr;
    KxDbStub* m_stub = nullptr;
    KxDbObjectId m_ownerId;
    uint32_t m_state = kNewObject | kOpenForWrite;
};

/// Reads the record at the filer's position into a new object, and binds that to the stub. The
/// handle is the one in the record. After a failure the object is null and nothing is bound.
/// A stub that has an object keeps it: the new one is left open, for that object's handOverTo.
Ozra::ErrorStatus kxdbReadObjectRecord(KxDbObject*& object, KxDbStub* stub, KxDbHandle& handle,
                                       KxDbDatabase* database, KxDbDwgFiler* filer,
                                       int64_t position);
