#pragma once

#include "database/include/color.h"
#include "database/include/dim_variable_list.h"
#include "database/include/symbol_table.h"

class KxDbDimStyleData;
class KxDbImpDimStyleTable;
class KxDbImpDimStyleTableRecord;

/// A named set of dimension variables. Integers are cut to the width of their variable.
class KxDbDimStyleTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbDimStyleTableRecord, KxDbImpDimStyleTableRecord);

    KxDbDimStyleTableRecord();

    /// All variables at once.
    const KxDbDimStyleData& getDimstyleData() const;
    void setDimstyleData(const KxDbDimStyleData& data);

    /// A getter and a setter for each variable, such as `dimasz` and `setDimasz`. An arrowhead name
    /// must be a symbol name, or "." for none; a text style must be of the record's database.
    KXDB_DECLARE_DIM_ACCESSORS
};

class KxDbDimStyleTableIterator : public KxDbTypedTableIterator<KxDbDimStyleTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// Neither its first record nor the current style can be erased.
class KxDbDimStyleTable
    : public KxDbTypedSymbolTable<KxDbDimStyleTableRecord, KxDbDimStyleTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbDimStyleTable, KxDbImpDimStyleTable);

    KxDbDimStyleTable();
};
