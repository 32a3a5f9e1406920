#pragma once

#include <memory>

#include "database/core/entity_impl.h"
#include "database/include/block_begin.h"
#include "database/include/block_end.h"
#include "database/include/block_table.h"

/// What the two markers that frame a block's entities share.
class KxDbImpBlockMarker : public KxDbImpEntity {
public:
    KxDbImpBlockMarker() { setState(kBlockMarker); }

    KxDbObjectId blockId() const override { return ownerId(); }
    /// Markers are on layer "0", with the linetype "BYLAYER".
    void subSetDatabaseDefaults(KxDbDatabase* database) override;

    Ozra::ErrorStatus subOpen(KxDb::OpenMode /*mode*/) override { return Ozra::eOk; }
    Ozra::ErrorStatus subErase(bool /*erasing*/) override { return Ozra::eCannotBeErasedByCaller; }
    void xmitPropagateModify() const override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;

protected:
    /// Reads the entity's groups and the marker of the class. False when that failed.
    bool dxfInHead(KxDbDxfFiler* filer, const char* className, Ozra::ErrorStatus& status);
    Ozra::ErrorStatus dxfOutHead(KxDbDxfFiler* filer, const char* className) const;
};

class KxDbImpBlockBegin : public KxDbImpBlockMarker {
public:
    /// The owner, not opened; null when that is no block. A marker without an owner keeps a
    /// detached record, whose path and base point go to the owner that it is given.
    KxDbBlockTableRecord* blockRecord() const;

    int16_t legacyType() const override;
    KXDB_DECLARE_LEGACY_FORM();
    Ozra::ErrorStatus setOwnerId(KxDbObjectId ownerId) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    Ozra::ErrorStatus dxfInOwnBlock(KxDbDxfFiler* filer);

    mutable std::unique_ptr<KxDbBlockTableRecord> m_detached;
};

class KxDbImpBlockEnd : public KxDbImpBlockMarker {
public:
    int16_t legacyType() const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
};
