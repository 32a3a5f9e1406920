#pragma once

#include "database/include/block_reference.h"

class KxDbImpMInsertBlock;

/// Places a block in columns and rows, along the rotated x and y of the reference. A count of 0
/// draws as 1, and the spacings are not scaled.
class KxDbMInsertBlock : public KxDbBlockReference {
    KXDB_DECLARE_MEMBERS(KxDbMInsertBlock, KxDbImpMInsertBlock);

    KxDbMInsertBlock();
    KxDbMInsertBlock(const KxGePoint3d& position, KxDbObjectId block, uint16_t columns,
                     uint16_t rows, double columnSpacing, double rowSpacing);

    uint16_t columns() const;
    Ozra::ErrorStatus setColumns(uint16_t columns);
    uint16_t rows() const;
    Ozra::ErrorStatus setRows(uint16_t rows);
    double columnSpacing() const;
    Ozra::ErrorStatus setColumnSpacing(double spacing);
    double rowSpacing() const;
    Ozra::ErrorStatus setRowSpacing(double spacing);
};
