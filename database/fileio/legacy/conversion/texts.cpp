// What shapes, texts and attributes exchange with the legacy entity record.

#include "database/annotation/mtext/mtext_impl.h"
#include "database/annotation/text/attribute_impl.h"
#include "database/annotation/text/shape_impl.h"
#include "database/fileio/legacy/conversion/common_values.h"

void KxDbImpPlacedSymbols::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpEntity::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    record.textPosition = planePosition;
    // The z goes out twice, within textPosition and as the elevation. On the way back,
    // kxdbAtLegacyElevation forms the position from the record and textPosition.
    record.elevation = planePosition.z;
    record.textHeight = height;
    record.textRotation = rotation;
    record.widthFactor = widthFactor;
    record.obliqueAngle = oblique;
    // Must follow the base call, which sets the record's extrusion to the z axis and would
    // otherwise wipe out this one.
    kxdbExtrusionToLegacy(context.entityRecord(), extrusion);
}

void KxDbImpPlacedSymbols::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    planePosition = kxdbAtLegacyElevation(context.entityRecord(), record.textPosition);
    height = record.textHeight;
    rotation = record.textRotation;
    widthFactor = record.widthFactor;
    oblique = record.obliqueAngle;
    kxdbExtrusionFromLegacy(context.entityRecord(), extrusion);
}

void KxDbImpShape::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpPlacedSymbols::toLegacy(context);
    context.entityRecord().shapeNumber = shapeNumber;
    // Shapes keep their style in a record field apart from textStyleIndex, although both are
    // indexes of the text style kind.
    context.entityRecord().shapeStyleIndex = getIndexFromId(style, KxDb::kTextStyleIndex);
}

void KxDbImpShape::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpPlacedSymbols::fromLegacy(context);
    shapeNumber = static_cast<int16_t>(context.entityRecord().shapeNumber);
    style = kxdbIdInCurrentDrawing(context, context.entityRecord().shapeStyleIndex,
                                   KxDb::kTextStyleIndex);
}

void KxDbImpText::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpPlacedSymbols::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    // The point goes out whatever the two modes are, so the reader of the record has to consult
    // them.
    record.alignmentPoint = rawAlignmentPoint();
    record.text = text;
    record.textStyleIndex = getIndexFromId(style, KxDb::kTextStyleIndex);
    record.generationFlags = generation;
    record.horizontalMode = horizontalMode;
    record.verticalMode = verticalMode;
}

void KxDbImpText::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpPlacedSymbols::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    // Only x and y are taken. The height of the text comes from the position that the base call
    // has already stored.
    planeAlignment = {record.alignmentPoint.x, record.alignmentPoint.y};
    // Passing c_str() ends the text at its first null character.
    changeText(text, record.text.c_str());
    style = kxdbIdInCurrentDrawing(context, record.textStyleIndex, KxDb::kTextStyleIndex);
    // In a record decoded from a file these flags hold the mirror bits alone, since the decoder
    // has moved the style bits into textStyleIndex.
    generation = static_cast<int16_t>(record.generationFlags);
    horizontalMode = static_cast<int16_t>(record.horizontalMode);
    verticalMode = static_cast<int16_t>(record.verticalMode);
}

void KxDbImpAttribute::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpText::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    record.tag = tag;
    record.attributeFlags = attributeFlags;
    record.fieldLength = fieldLength;
}

void KxDbImpAttribute::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpText::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    changeText(tag, record.tag.c_str());
    // The casts keep the low 8 and 16 bits: flags of 0x101 would arrive as 1, and a field length
    // of -1 as 65535.
    attributeFlags = static_cast<uint8_t>(record.attributeFlags);
    fieldLength = static_cast<uint16_t>(record.fieldLength);
}

void KxDbImpAttributeDefinition::toLegacy(KxDbLegacyContext& context) const {
    KxDbImpAttribute::toLegacy(context);
    context.entityRecord().prompt = prompt;
}

// Last link of a chain that runs from the entity through placed symbols, text and attribute. Each
// link calls its base before it reads its own fields, so the prompt comes last.
void KxDbImpAttributeDefinition::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpAttribute::fromLegacy(context);
    changeText(prompt, context.entityRecord().prompt.c_str());
}

// Release 12 has no multiline text. The record holds just what the shape engine asks of it.

void KxDbImpMText::toLegacy(KxDbLegacyContext& context) const {
    // Goes straight to the entity's conversion, not through KxDbImpPlacedSymbols. Rotation, width
    // factor and oblique angle are therefore not written here, and the extrusion stays the z axis.
    KxDbImpEntity::toLegacy(context);
    KxDbEntityRecord& record = context.entityRecord();
    record.textPosition = location;
    record.textHeight = height;
    record.textStyleIndex = getIndexFromId(style, KxDb::kTextStyleIndex);
}

// Takes back the same three values that toLegacy wrote, besides the common ones. The rest of the
// multiline text is left alone.
void KxDbImpMText::fromLegacy(KxDbLegacyContext& context) {
    KxDbImpEntity::fromLegacy(context);
    const KxDbEntityRecord& record = context.entityRecord();
    location = record.textPosition;
    height = record.textHeight;
    style = kxdbIdInCurrentDrawing(context, record.textStyleIndex, KxDb::kTextStyleIndex);
    // Comes after height and style have been replaced, because sizes worked out from the former
    // ones would no longer fit.
    forgetSizes();
}
