#pragma once

#include "database/include/symbol_table.h"
#include "database/tables/symbol_table_record_impl.h"

class KxDbImpVXTable;

class KxDbImpVXTableRecord : public KxDbImpSymbolTableRecord {
public:
    bool flag = false;  ///< bit 1 of the release-12 entry
    KxDbObjectId viewportId;
    KxDbObjectId linkedRecordId;

    Ozra::ErrorStatus subErase(bool erasing) override;
    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;

private:
    Ozra::ErrorStatus checkNewName(const std::string& name) const override;
};

/// Stands for one viewport entity of paper space.
class KxDbVXTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbVXTableRecord, KxDbImpVXTableRecord);

    KxDbVXTableRecord();
};

class KxDbVXTableIterator : public KxDbTypedTableIterator<KxDbVXTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// Its records may share names.
class KxDbVXTable : public KxDbTypedSymbolTable<KxDbVXTableRecord, KxDbVXTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbVXTable, KxDbImpVXTable);

    KxDbVXTable();
};

/// The `getRecord` of an iterator, for a record of the VX table and for one of any table.
Ozra::ErrorStatus kxdbIterGetViewportRecord(const KxDbVXTableIterator* iterator,
                                            KxDbVXTableRecord*& record, KxDb::OpenMode mode,
                                            bool openErased = false);
Ozra::ErrorStatus kxdbIterGetRecord(const KxDbSymbolTableIterator* iterator, KxDbObject*& record,
                                    KxDb::OpenMode mode, bool openErased = false);
