#pragma once

#include "database/include/color.h"
#include "database/include/symbol_table.h"

class KxDbImpLayerTable;
class KxDbImpLayerTableRecord;

/// Layer "0" keeps its name, and neither it nor the current layer can be erased.
class KxDbLayerTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbLayerTableRecord, KxDbImpLayerTableRecord);

    KxDbLayerTableRecord();

    /// The flag as it was set: it is stored unchanged.
    int isFrozen() const;
    /// Refused for the current layer of the current drawing.
    Ozra::ErrorStatus setIsFrozen(int isFrozen);

    bool isOff() const;
    void setIsOff(bool isOff);

    /// Whether the layer is frozen in new viewports.
    bool VPDFLT() const;
    void setVPDFLT(bool isFrozen);

    bool isLocked() const;
    void setIsLocked(bool isLocked);

    KxCmColor color() const;
    void setColor(const KxCmColor& color);

    KxDbObjectId linetypeObjectId() const;
    /// Ignores an id that cannot be opened or is of another database.
    void setLinetypeObjectId(KxDbObjectId id);
};

class KxDbLayerTableIterator : public KxDbTypedTableIterator<KxDbLayerTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// Its first record is layer "0".
class KxDbLayerTable : public KxDbTypedSymbolTable<KxDbLayerTableRecord, KxDbLayerTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbLayerTable, KxDbImpLayerTable);

    KxDbLayerTable();
};

/// Rebuilds the legacy engine's layer cache when layers of the current drawing have changed.
Ozra::ErrorStatus applyCurDwgLayerTableChanges();
