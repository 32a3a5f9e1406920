#pragma once

#include <memory>

#include "database/include/current_drawing.h"
#include "database/include/header_access.h"
#include "database/include/id_arrays.h"
#include "database/include/object_id.h"
#include "database/include/rx_object.h"

class KxDbAuditInfo;
class KxDbBlockTable;
class KxDbDatabaseReactor;
class KxDbDictionary;
class KxDbDimStyleTable;
class KxDbDwgFiler;
class KxDbIdMapping;
class KxDbImpDatabase;
class KxDbLayerTable;
class KxDbLinetypeTable;
class KxDbRegAppTable;
class KxDbTextStyleTable;
class KxDbUCSTable;
class KxDbViewTable;
class KxDbViewportTable;
class KxGeMatrix3d;

/// One drawing. It owns every object that has an id in it.
class KxDbDatabase : public KxRxObject, public KxDbHeaderAccess {
public:
    KXRX_DECLARE_CLASS(KxDbDatabase);

    /// A new drawing with its standard tables and records, which becomes the current drawing; or,
    /// with false, an empty database for a reader to fill.
    explicit KxDbDatabase(bool buildDefaultDrawing = true);
    ~KxDbDatabase() override;

    KxDbImpDatabase* imp() const { return m_imp.get(); }

    // Tables and dictionaries. The caller closes what these open; a failure gives null.
    Ozra::ErrorStatus getBlockTable(KxDbBlockTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getLayerTable(KxDbLayerTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getTextStyleTable(KxDbTextStyleTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getLinetypeTable(KxDbLinetypeTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getViewTable(KxDbViewTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getUCSTable(KxDbUCSTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getViewportTable(KxDbViewportTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getRegAppTable(KxDbRegAppTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getDimStyleTable(KxDbDimStyleTable*& table, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getGroupDictionary(KxDbDictionary*& dictionary, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getMLStyleDictionary(KxDbDictionary*& dictionary, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getNamedObjectsDictionary(KxDbDictionary*& dictionary,
                                                KxDb::OpenMode mode) const;

    // Their ids, for KxDbOpened.
    KxDbObjectId blockTableId() const;
    KxDbObjectId layerTableId() const;
    KxDbObjectId textStyleTableId() const;
    KxDbObjectId linetypeTableId() const;
    KxDbObjectId viewTableId() const;
    KxDbObjectId ucsTableId() const;
    KxDbObjectId viewportTableId() const;
    KxDbObjectId regAppTableId() const;
    KxDbObjectId dimStyleTableId() const;
    KxDbObjectId groupDictionaryId() const;
    KxDbObjectId mLStyleDictionaryId() const;
    KxDbObjectId namedObjectsDictionaryId() const;

    /// Gives the object the next handle; it stays open for write. An entity is refused with
    /// eWrongObjectType: entities are appended to a block table record.
    Ozra::ErrorStatus addKxDbObject(KxDbObjectId& id, KxDbObject* object);
    /// Takes an object of any class.
    Ozra::ErrorStatus addKxDbObject(KxDbObject* object);
    /// Answers eUnknownHandle, with the null id, for a handle that is neither found nor created.
    Ozra::ErrorStatus getKxDbObjectId(KxDbObjectId& id, bool createIfNotFound,
                                      const KxDbHandle& handle, uint32_t reserved = 0);
    int32_t approxNumObjects() const;
    /// Null for a class that the drawing's class list lacks.
    const char* classDxfName(const KxRxClass* rxClass) const;

    /// The database does not own its reactors.
    void addReactor(KxDbDatabaseReactor* reactor);
    void removeReactor(KxDbDatabaseReactor* reactor);

    // Files. Objects are read from a drawing file as they are opened, until closeInput.

    /// Makes a database, which belongs to the caller, and reads a drawing into it.
    static Ozra::ErrorStatus open(KxDbDatabase*& database, KxDbDwgFiler* filer);
    static Ozra::ErrorStatus salvage(KxDbDatabase*& database, KxDbDwgFiler* filer);
    /// With kShareAll every object is read at once, and the file is closed. The other modes refuse
    /// a file that has a lock file beside it.
    enum ShareMode { kExclusive = 16, kShareReading = 32, kShareAll = 64 };
    Ozra::ErrorStatus readDwgFile(const char* path, int shareMode = kShareReading);
    KxDbDwgFiler* inputFiler() const;
    Ozra::ErrorStatus closeInput();
    /// Writes over the input file. Answers eNoInputFiler when there is none.
    Ozra::ErrorStatus save();
    Ozra::ErrorStatus saveAs(const char* path);
    Ozra::ErrorStatus saveAs(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dxfIn(const char* path);
    Ozra::ErrorStatus dxfOut(const char* path, int precision);
    int maintenanceReleaseVersion() const;
    /// Answers eNotApplicable, with null, for a drawing that has no file name.
    Ozra::ErrorStatus getFilename(const char*& name) const;
    KxDb::MeasurementValue measurement() const;
    Ozra::ErrorStatus setMeasurement(KxDb::MeasurementValue measurement);

    /// A copy of the preview image for the caller to free with kxdbFree, or null.
    void* getThumbnailBitmap() const;
    Ozra::ErrorStatus setThumbnailBitmap(const void* bitmap);
    void resetThumbnailImage();
    void setThumbnailClearOnSave(bool clear);

    // Copying between owners and drawings.

    Ozra::ErrorStatus deepCloneObjects(const KxDbObjectIdArray& ids, KxDbObjectId ownerId,
                                       KxDbIdMapping& mapping, bool deferTranslation = false);
    void abortDeepClone(KxDbIdMapping& mapping);
    /// Each makes a new database, which belongs to the caller: of the whole drawing, of one block,
    /// or of some entities.
    Ozra::ErrorStatus wblock(KxDbDatabase*& output);
    Ozra::ErrorStatus wblock(KxDbDatabase*& output, KxDbObjectId blockId);
    Ozra::ErrorStatus wblock(KxDbDatabase*& output, const KxDbObjectIdArray& ids,
                             const KxGePoint3d& basePoint);
    void forceWblockDatabaseCopy();
    Ozra::ErrorStatus insert(KxDbObjectId& blockId, const char* blockName, KxDbDatabase* source);
    Ozra::ErrorStatus insert(const KxGeMatrix3d& xform, KxDbDatabase* source);
    /// Leaves in the array the objects that nothing needs.
    Ozra::ErrorStatus purge(KxDbObjectIdArray& ids);
    Ozra::ErrorStatus countHardReferences(const KxDbObjectIdArray& ids, uint32_t* counts);

    Ozra::ErrorStatus audit(KxDbAuditInfo* info);
    void auditXData(KxDbAuditInfo* info);
    /// Has no effect in this library.
    void disableUndoRecording(bool /*disable*/) {}

private:
    std::unique_ptr<KxDbImpDatabase> m_imp;
};
