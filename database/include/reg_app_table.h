#pragma once

#include "database/include/symbol_table.h"

class KxDbImpRegAppTable;
class KxDbImpRegAppTableRecord;

/// The name of an application under which objects may carry extended data.
class KxDbRegAppTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbRegAppTableRecord, KxDbImpRegAppTableRecord);

    KxDbRegAppTableRecord();

    bool excludeFromSaveAsR12() const;
    /// Needs no write access.
    void setExcludeFromSaveAsR12(bool exclude);
};

class KxDbRegAppTableIterator : public KxDbTypedTableIterator<KxDbRegAppTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// Its first record is the application "OZRA".
class KxDbRegAppTable
    : public KxDbTypedSymbolTable<KxDbRegAppTableRecord, KxDbRegAppTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbRegAppTable, KxDbImpRegAppTable);

    KxDbRegAppTable();
};
