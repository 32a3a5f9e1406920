#pragma once

#include "database/include/symbol_table.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

class KxDbImpUCSTable;
class KxDbImpUCSTableRecord;

/// A named user coordinate system. The axes are stored as they are given.
class KxDbUCSTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbUCSTableRecord, KxDbImpUCSTableRecord);

    KxDbUCSTableRecord();

    KxGePoint3d origin() const;
    void setOrigin(const KxGePoint3d& origin);
    KxGeVector3d xAxis() const;
    void setXAxis(const KxGeVector3d& axis);
    KxGeVector3d yAxis() const;
    void setYAxis(const KxGeVector3d& axis);
};

class KxDbUCSTableIterator : public KxDbTypedTableIterator<KxDbUCSTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// The named user coordinate systems.
class KxDbUCSTable : public KxDbTypedSymbolTable<KxDbUCSTableRecord, KxDbUCSTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbUCSTable, KxDbImpUCSTable);

    KxDbUCSTable();
};
