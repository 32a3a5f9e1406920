#pragma once

#include "database/include/abstract_view_table.h"

class KxDbImpViewTable;
class KxDbImpViewTableRecord;

/// A named view. A paper-space view must be a plain plan view, or closing it answers
/// eBadPaperspaceView.
class KxDbViewTableRecord : public KxDbAbstractViewTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbViewTableRecord, KxDbImpViewTableRecord);

    KxDbViewTableRecord();

    bool isPaperspaceView() const;
    void setIsPaperspaceView(bool isPaperspace);
};

class KxDbViewTableIterator
    : public KxDbTypedTableIterator<KxDbViewTableRecord, KxDbAbstractViewTableIterator> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// The named views.
class KxDbViewTable : public KxDbTypedSymbolTable<KxDbViewTableRecord, KxDbViewTableIterator,
                                                  KxDbAbstractViewTable> {
    KXDB_DECLARE_MEMBERS(KxDbViewTable, KxDbImpViewTable);

    KxDbViewTable();
};
