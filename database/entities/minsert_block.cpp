/*
 * Repeats a block reference in a grid of columns and rows. The public class forwards to an
 * implementation object whose array holds the counts and spacings, and the block reference base
 * does the rest of the work. Extents and drawing both place their cells through cellOffset, so
 * they agree on where the grid lies.
 */
#include "database/entities/block_reference_impl.h"
#include "database/entities/set_field.h"
#include "database/include/world_draw.h"

namespace {

constexpr char kSubclass[] = "KxDbMInsertBlock";

}  // namespace

KXRX_DEFINE_CLASS(KxDbMInsertBlock, KxDbBlockReference, .create = kxrxNew<KxDbMInsertBlock>,
                  .dxfName = "INSERT", .appName = KxDb::kAppNone);

KxDbMInsertBlock::KxDbMInsertBlock()
    : KxDbBlockReference(KxDbServices::newImp<KxDbImpMInsertBlock>()) {}

KxDbMInsertBlock::KxDbMInsertBlock(const KxGePoint3d& position, KxDbObjectId block,
                                   uint16_t columns, uint16_t rows, double columnSpacing,
                                   double rowSpacing)
    : KxDbMInsertBlock() {
    setPosition(position);
    setBlockTableRecord(block);
    imp()->array = {columns, rows, columnSpacing, rowSpacing};
}

uint16_t KxDbMInsertBlock::columns() const {
    return imp()->array.columns;
}

Ozra::ErrorStatus KxDbMInsertBlock::setColumns(uint16_t columns) {
    return kxdbSetField(imp(), imp()->array.columns, columns);
}

uint16_t KxDbMInsertBlock::rows() const {
    return imp()->array.rows;
}

Ozra::ErrorStatus KxDbMInsertBlock::setRows(uint16_t rows) {
    return kxdbSetField(imp(), imp()->array.rows, rows);
}

double KxDbMInsertBlock::columnSpacing() const {
    return imp()->array.columnSpacing;
}

Ozra::ErrorStatus KxDbMInsertBlock::setColumnSpacing(double spacing) {
    return kxdbSetField(imp(), imp()->array.columnSpacing, spacing);
}

double KxDbMInsertBlock::rowSpacing() const {
    return imp()->array.rowSpacing;
}

Ozra::ErrorStatus KxDbMInsertBlock::setRowSpacing(double spacing) {
    return kxdbSetField(imp(), imp()->array.rowSpacing, spacing);
}

// The grid lies in the plane of the reference and turns with it. With spacings 10 and 5, column 2
// of row 1 starts at (20, 5, 0); a rotation of 90 degrees makes that (-5, 20, 0), and the normal
// then takes it to world coordinates.
KxGeVector3d KxDbImpMInsertBlock::cellOffset(int column, int row) const {
    KxGePoint3d offset(column * array.columnSpacing, row * array.rowSpacing, 0);
    offset.rotateBy(placement.rotation, KxGeVector3d::kZAxis);
    return kxdbPointEcs2Wcs(placement.normal, offset).asVector();
}

Ozra::ErrorStatus KxDbImpMInsertBlock::getGeomExtents(KxDbExtents& extents) const {
    const Ozra::ErrorStatus status = KxDbImpBlockReference::getGeomExtents(extents);
    // Growing the box along the columns first and then growing the result along the rows also
    // takes in the far corner cell, without a visit to the cells between.
    extents.expandBy(cellOffset(columnCount() - 1, 0));
    extents.expandBy(cellOffset(0, rowCount() - 1));
    return status;
}

Ozra::ErrorStatus KxDbImpMInsertBlock::transformBy(const KxGeMatrix3d& xform) {
    if (const auto status = KxDbImpBlockReference::transformBy(xform); status != Ozra::eOk)
        return status;
    // Reached only once the reference itself has been transformed, so a refused matrix leaves the
    // spacings alone. The counts do not depend on the matrix.
    array.columnSpacing = kxdbScaleByMatrix(xform, array.columnSpacing);
    array.rowSpacing = kxdbScaleByMatrix(xform, array.rowSpacing);
    // A mirror has turned the reference's x axis round.
    if (xform.det() < 0) array.columnSpacing = -array.columnSpacing;
    return Ozra::eOk;
}

void KxDbImpMInsertBlock::drawCells(KxGiWorldDraw* draw, KxDbBlockTableRecord& block) const {
    const int columns = columnCount();
    // Multiplied in 64 bits, because 65535 columns by 65535 rows do not fit in an int. The cap
    // then bounds the loop.
    const int64_t cells = std::min<int64_t>(int64_t{columns} * rowCount(), kMaxDrawnCells);
    // Cells go row by row: with 3 columns, cell 7 is column 1 of row 2. A count of zero gives no
    // cells, so the division by columns is never reached.
    for (int cell = 0; cell < cells && !draw->regenAbort(); ++cell) {
        drawCell(draw, block, cellOffset(cell % columns, cell / columns));
    }
}

Ozra::ErrorStatus KxDbImpMInsertBlock::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpBlockReference::dwgInFields(filer);
    // The values carry no tags, so their order and types must match dwgOutFields.
    filer->read(array.columns, array.rows, array.columnSpacing, array.rowSpacing);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMInsertBlock::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpBlockReference::dwgOutFields(filer);
    filer->write(array.columns, array.rows, array.columnSpacing, array.rowSpacing);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMInsertBlock::dxfInFields(KxDbDxfFiler* filer) {
    return dxfInInsertFields(filer, kSubclass, array);
}

Ozra::ErrorStatus KxDbImpMInsertBlock::dxfOutFields(KxDbDxfFiler* filer) const {
    return dxfOutInsertFields(filer, kSubclass, array);
}
