// What every entity, and the markers of a block, exchange with the legacy entity record.

#include "database/core/legacy/xdata_cursor.h"
#include "database/entities/block_marker_impl.h"
#include "database/fileio/legacy/conversion/common_values.h"
#include "database/tables/block_record_impl.h"

// Each override calls its base first and then adds its own values to the context's single entity
// record. The reset therefore stands before everything else, so that nothing stays from the entity
// converted before.
void KxDbImpEntity::toLegacy(KxDbLegacyContext& context) const {
    KxDbEntityRecord& record = context.entityRecord();
    record.resetCommonValues();
    KxDbImpObject::toLegacy(context);
    // The cursor can reach the data only through a stub.
    if (!stub() && extendedData()) xdReplaceList(context.entityXdata(), *extendedData());

    record.type = legacyType();
    record.layerIndex = getIndexFromId(m_layerId, KxDb::kLayerIndex);
    record.color = m_colorIndex;
    record.linetypeIndex = getIndexFromId(linetypeId(), KxDb::kLinetypeIndex);
    record.linetypeScale = linetypeScale();
    record.paperSpace = isInPaperSpace();
    record.invisible = visibility() == KxDb::kInvisible;
    // Only a starting value: a type with a plane of its own overwrites it after this call, as
    // KxDbImpPlacedSymbols does.
    record.extrusion = KxGeVector3d::kZAxis;
}

// The record's type and paperSpace are not taken back here.
void KxDbImpEntity::fromLegacy(KxDbLegacyContext& context) {
    const KxDbEntityRecord& record = context.entityRecord();
    recordModified();
    KxDbImpObject::fromLegacy(context);
    // The record names layers and linetypes by table index, which has a meaning only within the
    // context's current drawing.
    storeLayerId(kxdbIdInCurrentDrawing(context, record.layerIndex, KxDb::kLayerIndex));
    storeColorIndex(static_cast<uint16_t>(record.color));
    storeLinetypeId(kxdbIdInCurrentDrawing(context, record.linetypeIndex, KxDb::kLinetypeIndex));
    storeLinetypeScale(record.linetypeScale);
    storeInvisibility(record.invisible != 0);
}

void KxDbImpBlockBegin::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpBlockMarker::toLegacy(context);
    const KxDbBlockTableRecord* block = blockRecord();
    if (!block) return;

    KxDbEntityRecord& record = context.entityRecord();
    record.basePoint = block->imp()->origin;
    record.blockName = block->imp()->name();
    // A missing path travels as an empty text, and fromLegacy turns an empty text back into a
    // missing path.
    record.blockPath = block->imp()->pathName.value_or("");
}

void KxDbImpBlockBegin::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpBlockMarker::fromLegacy(context);
    const KxDbBlockTableRecord* block = blockRecord();
    KxDbOpened<> writer;
    // Opens the owner only if the block is not yet open for writing. If that fails, the block
    // stays as it was, though the marker has its common values by then.
    if (!block ||
        (!block->isWriteEnabled() && writer.open(ownerId(), KxDb::kForWrite) != Ozra::eOk))
        return;

    const KxDbEntityRecord& record = context.entityRecord();
    block->imp()->change(block->imp()->origin, record.basePoint);
    block->imp()->pathName.reset();
    if (!record.blockPath.empty()) block->imp()->pathName = record.blockPath;
}
