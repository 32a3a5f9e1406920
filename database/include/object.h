#pragma once

#include <cstddef>
#include <new>

#include "database/include/filer_types.h"
#include "database/include/id_arrays.h"
#include "database/include/object_id.h"
#include "database/include/rx_object.h"

class KxDbAuditInfo;
class KxDbDwgFiler;
class KxDbDwgUndoFiler;
class KxDbDxfFiler;
class KxDbIdMapping;
class KxDbImpObject;
class KxDbObjectReactor;
struct resbuf;

/// What a public class knows of its implementation object.
class KxDbSystemInternals {
public:
    KxDbSystemInternals() = default;
    KxDbSystemInternals(const KxDbSystemInternals&) = delete;
    KxDbSystemInternals& operator=(const KxDbSystemInternals&) = delete;
    virtual ~KxDbSystemInternals() = default;
};

/// Opens the body of a database class: its runtime class, and imp(), which gives its
/// implementation object to code that has included the implementation's header.
#define KXDB_DECLARE_MEMBERS(Class, ImpClass)        \
public:                                              \
    template <class Imp = ImpClass>                  \
    Imp* imp() const {                               \
        return static_cast<Imp*>(systemInternals()); \
    }                                                \
    KXRX_DECLARE_CLASS(Class)

/// The base of everything that lives in a database.
///
/// A new object is open for write and belongs to its maker. Once it is added to a database it
/// belongs to that database, is closed, and is from then on reached by opening its id.
class KxDbObject : public KxRxObject {
    KXDB_DECLARE_MEMBERS(KxDbObject, KxDbImpObject);

    KxDbObject();
    KxDbObject(const KxDbObject&) = delete;
    KxDbObject& operator=(const KxDbObject&) = delete;
    ~KxDbObject() override;

    // One heap for all modules, so that any of them can delete what another made. Objects of a
    // few dozen bytes come from a pool that spends no header on each.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);
    static void* operator new(size_t size, std::align_val_t alignment);
    static void operator delete(void* memory, size_t size, std::align_val_t alignment);

    // Identity. An object that is in no database gives null for all of these.
    KxDbObjectId objectId() const;
    KxDbDatabase* database() const;
    void getKxDbHandle(KxDbHandle& handle) const;
    KxDbObjectId ownerId() const;
    virtual Ozra::ErrorStatus setOwnerId(KxDbObjectId ownerId);

    KxDbObjectId extensionDictionary() const;
    /// Answers eAlreadyInDb when there is one.
    Ozra::ErrorStatus createExtensionDictionary();
    /// Erases the extension dictionary, unless it has entries (eDictionaryNotEmpty).
    Ozra::ErrorStatus releaseExtensionDictionary();

    /// Ends one open. The end of a write open tells the reactors what changed.
    Ozra::ErrorStatus close();
    Ozra::ErrorStatus closeAndPage(bool onlyWhenClean = true);
    /// Ends one open and takes back what undo has recorded of it. A new object leaves its database
    /// again, and is then the caller's to delete.
    Ozra::ErrorStatus cancel();
    /// From read to write, for the only reader.
    Ozra::ErrorStatus upgradeOpen();
    Ozra::ErrorStatus downgradeOpen();
    /// Lets a notification receiver change its object. Hand wasWritable to downgradeToNotify.
    Ozra::ErrorStatus upgradeFromNotify(bool& wasWritable);
    Ozra::ErrorStatus downgradeToNotify(bool wasWritable);

    /// An erased object stays in the database, and can be unerased.
    Ozra::ErrorStatus erase(bool erasing = true);
    /// Lets a new object take this one's id, owner and reactors. Success is eObjectToBeDeleted:
    /// the caller deletes this object and closes the new one.
    Ozra::ErrorStatus handOverTo(KxDbObject* newObject, bool keepXData = true,
                                 bool keepExtensionDictionary = true);
    Ozra::ErrorStatus swapIdWith(KxDbObjectId otherId, bool swapXData = false,
                                 bool swapExtensionDictionary = false);

    // Hooks that may refuse the operation of the same name.
    virtual Ozra::ErrorStatus subOpen(KxDb::OpenMode mode);
    virtual Ozra::ErrorStatus subCancel();
    virtual Ozra::ErrorStatus subClose();
    virtual Ozra::ErrorStatus subErase(bool erasing);
    virtual Ozra::ErrorStatus subHandOverTo(KxDbObject* newObject);
    virtual Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                            bool swapExtensionDictionary);

    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const;
    bool isNotifying() const;
    bool isModified() const;
    bool isModifiedXData() const { return isModified(); }
    bool isModifiedGraphics() const { return isModified(); }
    bool isNewObject() const;
    bool isUndoing() const;
    bool isCancelling() const;
    bool isTransactionResident() const;
    bool isReallyClosing() const;
    bool isEraseStatusToggled() const;
    bool isErased() const;
    bool isAProxy() const;
    /// Between cloning and id translation, the object's ids still point at the originals.
    bool isKxDbObjectIdsInFlux() const;
    void setKxDbObjectIdsInFlux();

    void assertReadEnabled() const {}
    /// Every setter starts with this. It is fatal unless the object is open for write.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    void assertNotifyEnabled() const;

    virtual Ozra::ErrorStatus audit(KxDbAuditInfo* info);

    // The whole filed form is the fields and the extended data. An override of a ...Fields
    // operation calls its parent's first.
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const;
    Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer);
    /// Without allXdata, regAppTable has a bit for each application whose data is wanted.
    Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer, bool allXdata = true,
                             const unsigned char* regAppTable = nullptr) const;
    virtual Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    virtual Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
    virtual Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer);
    virtual Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const;

    /// The extended data of one application, or of all, as a chain that the caller frees.
    virtual resbuf* xData(const char* application = nullptr) const;
    /// Replaces the data of the applications that the chain names.
    virtual Ozra::ErrorStatus setXData(const resbuf* chain);

    KxDbDwgFiler* undoFiler();
    virtual Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass);
    /// Has no effect in this library.
    void disableUndoRecording(bool /*disable*/) {}

    /// The object does not own its transient reactors. It may be open in any mode.
    void addReactor(KxDbObjectReactor* reactor) const;
    void removeReactor(KxDbObjectReactor* reactor) const;
    virtual Ozra::ErrorStatus addPersistentReactor(KxDbObjectId reactorId);
    virtual Ozra::ErrorStatus removePersistentReactor(KxDbObjectId reactorId);
    /// Null when there never were any. See kxdbIsPersistentReactor.
    const KxDbVoidPtrArray* reactors() const;

    virtual void recvPropagateModify(const KxDbObject* subObject);
    virtual void xmitPropagateModify() const;

    /// A copy without an owner, in no database.
    KxRxObject* clone() const override;
    /// Does nothing unless the other object is of exactly this class.
    void copyFrom(const KxRxObject* other) override;
    /// Copies the object and all it owns. The clone is handed out open for write; it is null when
    /// the mapping has one already.
    virtual Ozra::ErrorStatus deepClone(KxDbObject* owner, KxDbObject*& clone,
                                        KxDbIdMapping& mapping, bool isPrimary = true) const;
    /// Copies the object and all it needs into another database. The owner is an object of that
    /// database, or the database itself.
    virtual Ozra::ErrorStatus wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                          KxDbIdMapping& mapping, bool isPrimary = true) const;

    // What an object hears while it is a persistent reactor of another.
    virtual void cancelled(const KxDbObject* /*source*/) {}
    virtual void copied(const KxDbObject* /*source*/, const KxDbObject* /*copy*/) {}
    virtual void erased(const KxDbObject* /*source*/, bool /*erasing*/) {}
    virtual void goodbye(const KxDbObject* /*source*/) {}
    virtual void openedForModify(const KxDbObject* /*source*/) {}
    virtual void modified(const KxDbObject* /*source*/) {}
    virtual void subObjModified(const KxDbObject* /*source*/, const KxDbObject* /*subObject*/) {}
    virtual void modifyUndone(const KxDbObject* /*source*/) {}
    virtual void modifiedXData(const KxDbObject* /*source*/) {}
    virtual void unappended(const KxDbObject* /*source*/) {}
    virtual void reappended(const KxDbObject* /*source*/) {}
    virtual void objectClosed(KxDbObjectId /*sourceId*/) {}
    virtual void modifiedGraphics(const KxDbEntity* /*source*/) {}

    /// Lets the object name a replacement for itself in a file of an older version.
    virtual Ozra::ErrorStatus decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                               KxDbObjectId& replacementId, bool& exchangeXData);

protected:
    /// Takes over the implementation object that a derived class made.
    explicit KxDbObject(KxDbSystemInternals* internals);

    KxDbSystemInternals* systemInternals() const { return m_internals; }

private:
    friend KxDbObject* kxdbAttachSystemInternals(KxDbObject*, KxDbSystemInternals*);

    KxDbSystemInternals* m_internals = nullptr;
};

/// Gives an implementation to an object that was constructed with a null one.
KxDbObject* kxdbAttachSystemInternals(KxDbObject* object, KxDbSystemInternals* internals);
