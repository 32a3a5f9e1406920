/*
 * Turns a dimension record into a database object of its kind and appends it to a block.
 * dwg13DimWrite picks a per-kind writer from the low bits of the record's kind. Each of those
 * hands writeDimension a database class and a setter for its points, so the steps shared by all
 * kinds stay in one place. Common fields go in first, then the kind's own points, then the choice
 * of text position, and the append comes last. The answer is the new entity's id, or 0 when
 * nothing was appended.
 */
#include "database/include/dimension_kinds.h"
#include "viewengine/bridge/entities/writing/writers.h"

using namespace tarvos;

namespace {

/// `setPoints(entity, fields)` sets what the kind adds.
template <class Kind, class SetPoints>
DwgEntId writeDimension(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record,
                        SetPoints setPoints) {
    // The moved flag is applied after dwg13DimSetCommon has stored the text midpoint, so
    // useSetTextPosition finds the record's point in place. Without the flag, the default position
    // is chosen although that point was stored.
    const KxDbOpened dimension(new Kind);
    dwg13DimSetCommon(dwg, dimension.get(), record);
    setPoints(*dimension, record->dimension);
    if (record->dimension.kind & DWG_DIM_TEXT_MOVED) {
        dimension->useSetTextPosition();
    } else {
        dimension->useDefaultTextPosition();
    }
    // The object id is read only once the append has succeeded; any other status answers 0.
    return block->appendKxDbEntity(dimension.get()) == Ozra::eOk
               ? entityIdOf(*dwg, dimension->objectId())
               : 0;
}

// Shared by rotated and aligned dimensions, which differ here only in the rotation that setRotated
// adds.
template <class Linear>
void setLinear(Linear& dimension, const DwgDimension& source) {
    dimension.setXLine1Point(toPoint(source.point2));
    dimension.setXLine2Point(toPoint(source.point3));
    dimension.setDimLinePoint(toPoint(source.definitionPoint));
    dimension.setOblique(source.oblique);
}

void setRotated(KxDbRotatedDimension& dimension, const DwgDimension& source) {
    setLinear(dimension, source);
    dimension.setRotation(source.rotation);
}

// The second line runs from definitionPoint to point4, and the arc passes through point5. In
// setAngular3Point, definitionPoint is the arc point and point4 the centre, so the two setters
// can't be merged.
void setAngular2Line(KxDb2LineAngularDimension& dimension, const DwgDimension& source) {
    dimension.setArcPoint(toPoint(source.point5));
    dimension.setXLine1Start(toPoint(source.point2));
    dimension.setXLine1End(toPoint(source.point3));
    dimension.setXLine2Start(toPoint(source.definitionPoint));
    dimension.setXLine2End(toPoint(source.point4));
}

void setDiametric(KxDbDiametricDimension& dimension, const DwgDimension& source) {
    dimension.setLeaderLength(source.leaderLength);
    dimension.setFarChordPoint(toPoint(source.definitionPoint));
    dimension.setChordPoint(toPoint(source.point4));
}

// Here definitionPoint is the centre; in setDiametric the same field is the far end of the chord.
// point4 is the chord point in both.
void setRadial(KxDbRadialDimension& dimension, const DwgDimension& source) {
    dimension.setLeaderLength(source.leaderLength);
    dimension.setCenter(toPoint(source.definitionPoint));
    dimension.setChordPoint(toPoint(source.point4));
}

void setAngular3Point(KxDb3PointAngularDimension& dimension, const DwgDimension& source) {
    dimension.setXLine1Point(toPoint(source.point2));
    dimension.setXLine2Point(toPoint(source.point3));
    dimension.setCenterPoint(toPoint(source.point4));
    dimension.setArcPoint(toPoint(source.definitionPoint));
}

void setOrdinate(KxDbOrdinateDimension& dimension, const DwgDimension& source) {
    dimension.setOrigin(toPoint(source.definitionPoint));
    dimension.setDefiningPoint(toPoint(source.point2));
    dimension.setLeaderEndPoint(toPoint(source.point3));
    (source.kind & DWG_DIM_ORDINATE_X) ? dimension.useXAxis() : dimension.useYAxis();
}

}  // namespace

// Only the clone point and the text midpoint are converted by way of the extrusion. The setters
// above pass their points through toPoint unchanged. Any selector other than DWG13_CLONE_POINT
// yields the text midpoint.
KxGePoint3d dwg13DimPointToWorld(const DwgEntRecord* record, Dwg13DimPoint which) {
    const DwgDimension& source = record->dimension;
    return toPoint(inWorld(which == DWG13_CLONE_POINT ? source.clonePoint : source.textMidpoint,
                           record->header.extrusion));
}

void dwg13DimSetCommon(DwgRecord* dwg, KxDbDimension* dimension, const DwgEntRecord* record) {
    const DwgDimension& source = record->dimension;
    dwg13EntSetCommon(dwg, dimension, record);
    dimension->setTextRotation(source.textRotation);
    dimension->setHorizontalRotation(source.horizontalDirection);
    dimension->setDimBlockId(blockIdAt(*dwg, source.block));
    dimension->setNormal(toVector(record->header.extrusion));
    dimension->setDimensionText(terminated(source.text).c_str());
    dimension->setDimBlockPosition(dwg13DimPointToWorld(record, DWG13_CLONE_POINT));
    dimension->setTextPosition(dwg13DimPointToWorld(record, DWG13_TEXT_MIDPOINT));

    // A style index the table doesn't hold falls back to entry 0. If that entry gives no object id
    // either, the dimension keeps the style it was built with.
    const int styleIndex = dwg->dimStyles.has(source.style) ? source.style : 0;
    if (const KxDbObjectId style = dimStyleIdAt(*dwg, styleIndex))
        dimension->setDimensionStyle(style);
}

DwgEntId dwg13RotatedDimWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                              const DwgEntRecord* record) {
    return writeDimension<KxDbRotatedDimension>(dwg, block, record, setRotated);
}

DwgEntId dwg13AlignedDimWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                              const DwgEntRecord* record) {
    return writeDimension<KxDbAlignedDimension>(dwg, block, record,
                                                setLinear<KxDbAlignedDimension>);
}

DwgEntId dwg13Angular2LineDimWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                                   const DwgEntRecord* record) {
    return writeDimension<KxDb2LineAngularDimension>(dwg, block, record, setAngular2Line);
}

DwgEntId dwg13DiametricDimWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                                const DwgEntRecord* record) {
    return writeDimension<KxDbDiametricDimension>(dwg, block, record, setDiametric);
}

DwgEntId dwg13RadialDimWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                             const DwgEntRecord* record) {
    return writeDimension<KxDbRadialDimension>(dwg, block, record, setRadial);
}

DwgEntId dwg13Angular3PointDimWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                                    const DwgEntRecord* record) {
    return writeDimension<KxDb3PointAngularDimension>(dwg, block, record, setAngular3Point);
}

DwgEntId dwg13OrdinateDimWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                               const DwgEntRecord* record) {
    return writeDimension<KxDbOrdinateDimension>(dwg, block, record, setOrdinate);
}

// The table is indexed directly by the masked kind, so its order has to follow DwgDimensionKind,
// with DWG_DIM_ORDINATE last.
DwgEntId dwg13DimWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    /// By DwgDimensionKind.
    constexpr Dwg13Writer* kWriters[] = {dwg13RotatedDimWrite,      dwg13AlignedDimWrite,
                                         dwg13Angular2LineDimWrite, dwg13DiametricDimWrite,
                                         dwg13RadialDimWrite,       dwg13Angular3PointDimWrite,
                                         dwg13OrdinateDimWrite};

    const DwgDimension& source = record->dimension;
    const int kind = source.kind & DWG_DIM_KIND_MASK;
    // A dimension whose block isn't in the table is refused before any object is built. The
    // per-kind writers don't repeat this test when called directly.
    if (!dwg->blocks.has(source.block)) return 0;
    // A masked kind past DWG_DIM_ORDINATE would index beyond the table. Such a record is still
    // written as an ordinate dimension if it carries DWG_DIM_ORDINATE_X; otherwise the answer is
    // 0.
    if (kind <= DWG_DIM_ORDINATE) return kWriters[kind](dwg, block, record);
    return (source.kind & DWG_DIM_ORDINATE_X) ? dwg13OrdinateDimWrite(dwg, block, record) : 0;
}
