// What shapes, texts and attributes exchange with the legacy entity record.

#include "database/annotation/mtext/mtext_impl.h"
#include "database/annotation/text/attribute_impl.h"
#include "database/annotation/text/shape_impl.h"
#include "database/fileio/legacy/conversion/common_values.h"

void KxDbImpPlacedSymbols::toLegacy() const {
    KxDbImpEntity::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.textPosition = planePosition;
    record.elevation = planePosition.z;
    record.textHeight = height;
    record.textRotation = rotation;
    record.widthFactor = widthFactor;
    record.obliqueAngle = oblique;
    kxdbExtrusionToLegacy(extrusion);
}

void KxDbImpPlacedSymbols::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    planePosition = kxdbAtLegacyElevation(record.textPosition);
    height = record.textHeight;
    rotation = record.textRotation;
    widthFactor = record.widthFactor;
    oblique = record.obliqueAngle;
    kxdbExtrusionFromLegacy(extrusion);
}

void KxDbImpShape::toLegacy() const {
    KxDbImpPlacedSymbols::toLegacy();
    kxdbEntityRecord().shapeNumber = shapeNumber;
    kxdbEntityRecord().shapeStyleIndex = getIndexFromId(style, KxDb::kTextStyleIndex);
}

void KxDbImpShape::fromLegacy() {
    KxDbImpPlacedSymbols::fromLegacy();
    shapeNumber = static_cast<int16_t>(kxdbEntityRecord().shapeNumber);
    style = kxdbIdInCurrentDrawing(kxdbEntityRecord().shapeStyleIndex, KxDb::kTextStyleIndex);
}

void KxDbImpText::toLegacy() const {
    KxDbImpPlacedSymbols::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.alignmentPoint = rawAlignmentPoint();
    record.text = text;
    record.textStyleIndex = getIndexFromId(style, KxDb::kTextStyleIndex);
    record.generationFlags = generation;
    record.horizontalMode = horizontalMode;
    record.verticalMode = verticalMode;
}

void KxDbImpText::fromLegacy() {
    KxDbImpPlacedSymbols::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    planeAlignment = {record.alignmentPoint.x, record.alignmentPoint.y};
    changeText(text, record.text.c_str());
    style = kxdbIdInCurrentDrawing(record.textStyleIndex, KxDb::kTextStyleIndex);
    generation = static_cast<int16_t>(record.generationFlags);
    horizontalMode = static_cast<int16_t>(record.horizontalMode);
    verticalMode = static_cast<int16_t>(record.verticalMode);
}

void KxDbImpAttribute::toLegacy() const {
    KxDbImpText::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.tag = tag;
    record.attributeFlags = attributeFlags;
    record.fieldLength = fieldLength;
}

void KxDbImpAttribute::fromLegacy() {
    KxDbImpText::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    changeText(tag, record.tag.c_str());
    attributeFlags = static_cast<uint8_t>(record.attributeFlags);
    fieldLength = static_cast<uint16_t>(record.fieldLength);
}

void KxDbImpAttributeDefinition::toLegacy() const {
    KxDbImpAttribute::toLegacy();
    kxdbEntityRecord().prompt = prompt;
}

void KxDbImpAttributeDefinition::fromLegacy() {
    KxDbImpAttribute::fromLegacy();
    changeText(prompt, kxdbEntityRecord().prompt.c_str());
}

// Release 12 has no multiline text. The record holds just what the shape engine asks of it.

void KxDbImpMText::toLegacy() const {
    KxDbImpEntity::toLegacy();
    KxDbEntityRecord& record = kxdbEntityRecord();
    record.textPosition = location;
    record.textHeight = height;
    record.textStyleIndex = getIndexFromId(style, KxDb::kTextStyleIndex);
}

void KxDbImpMText::fromLegacy() {
    KxDbImpEntity::fromLegacy();
    const KxDbEntityRecord& record = kxdbEntityRecord();
    location = record.textPosition;
    height = record.textHeight;
    style = kxdbIdInCurrentDrawing(record.textStyleIndex, KxDb::kTextStyleIndex);
    forgetSizes();
}
