// The writers of texts, attributes, tolerance frames and leaders.

#include "database/include/attribute.h"
#include "database/include/block_reference.h"
#include "database/include/fcf.h"
#include "database/include/leader.h"
#include "database/include/mtext.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/entities/record_flags.h"
#include "viewengine/bridge/entities/writing/writers.h"

using namespace tarvos;

namespace {

// Serves texts, attribute definitions and attributes. The insertion point is stored relative to
// the extrusion and is converted. A null style leaves the one the entity was built with, and the
// two generation bits mirror independently of each other.
template <class Text>
void setTextFields(const NewEntity<Text>& text, const DwgText& source, KxDbObjectId style) {
    text.setExtrusion();
    text->setPosition(text.toWorld(source.insertion));
    text->setTextString(terminated(source.text).c_str());
    text->setHeight(source.height);
    text->setRotation(source.rotation);
    text->setWidthFactor(source.widthFactor);
    text->setOblique(source.oblique);
    if (style) text->setTextStyle(style);
    text->mirrorInX(source.generation & DWG_TEXT_BACKWARD);
    text->mirrorInY(source.generation & DWG_TEXT_UPSIDE_DOWN);
}

// The style index is passed to textStyleIdAt as it stands; the fallback to entry 0 is made only in
// dwg13TextWrite.
template <class Attribute>
void setAttributeFields(const DwgRecord& dwg, const NewEntity<Attribute>& attribute,
                        const DwgAttribute& source) {
    setTextFields(attribute, source.value, textStyleIdAt(dwg, source.value.style));
    attribute->setTag(terminated(source.tag).c_str());
    attribute->setInvisible(source.flags & DWG_ATTRIBUTE_INVISIBLE);
}

}  // namespace

DwgEntId dwg13TextWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const DwgText& source = record->text;
    const NewEntity<KxDbText> text(dwg, record);
    // An index the table doesn't hold is replaced with 0, so that the text still gets the first
    // entry's style if there is one.
    setTextFields(text, source,
                  textStyleIdAt(*dwg, dwg->textStyles.has(source.style) ? source.style : 0));
    // The alignments are cast without a range check, so the record's values have to match the
    // numbering of the two enums.
    text->setHorizontalMode(static_cast<KxDb::TextHorzMode>(source.horizontalAlignment));
    text->setVerticalMode(static_cast<KxDb::TextVertMode>(source.verticalAlignment));
    // A text refuses this point until it has a mode that needs one.
    text->setAlignmentPoint(text.toWorld(source.alignmentPoint));
    return text.appendTo(block);
}

DwgEntId dwg13AttdefWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const DwgAttribute& source = record->attribute;
    const NewEntity<KxDbAttributeDefinition> definition(dwg, record);
    setAttributeFields(*dwg, definition, source);
    definition->setPrompt(terminated(source.prompt).c_str());
    // Constant, verifiable and preset are separate bits, each passed on as on or off. The
    // invisible bit is already handled in setAttributeFields.
    definition->setConstant(source.flags & DWG_ATTRIBUTE_CONSTANT);
    definition->setVerifiable(source.flags & kAttributeVerifiable);
    definition->setPreset(source.flags & kAttributePreset);
    return definition.appendTo(block);
}

DwgEntId dwg13AttribWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const NewEntity<KxDbAttribute> attribute(dwg, record);
    setAttributeFields(*dwg, attribute, record->attribute);
    attribute->setFieldLength(record->attribute.fieldLength);
    attribute->setAlignmentPoint(toPoint(record->attribute.value.alignmentPoint));

    // Set by an insert that announced attributes. When it is null, the attribute is appended to
    // the block as an entity of its own. This function doesn't clear it, so several attributes in
    // a row join the same reference.
    const KxDbObjectId pending = dwg->bridgeData->pendingReference;
    if (!pending) return attribute.appendTo(block);
    const auto reference = openToExtend<KxDbBlockReference>(pending);
    const bool isAppended = reference && reference->appendAttribute(attribute.get()) == Ozra::eOk;
    // The id answered is that of the reference, not of the attribute. A reference that can't be
    // opened, or that refuses the attribute, gives 0.
    return isAppended ? entityIdOf(*dwg, pending) : 0;
}

DwgEntId dwg13MtextWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const DwgMText& source = record->mtext;
    const NewEntity<KxDbMText> text(dwg, record);
    // Unlike a single-line text, the location is used as stored, without toWorld.
    text->setLocation(toPoint(source.insertion));
    text->setNormal(text.normal());
    text->setDirection(toVector(source.xDirection));
    text->setWidth(source.width);
    text->setTextHeight(source.height);
    text->setAttachment(static_cast<KxDbMText::AttachmentPoint>(source.attachment));
    text->setFlowDirection(static_cast<KxDbMText::FlowDirection>(source.flowDirection));
    // A null text pointer is written as empty contents; the text itself is still appended.
    text->setContents(source.text ? source.text : "");
    if (const KxDbObjectId style = textStyleIdAt(*dwg, source.style)) text->setTextStyle(style);
    return text.appendTo(block);
}

DwgEntId dwg13ToleranceWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                             const DwgEntRecord* record) {
    const DwgTolerance& source = record->tolerance;
    const NewEntity<KxDbFcf> frame(dwg, record);
    frame->setText(source.text ? source.text : "");
    frame->setLocation(toPoint(source.insertion));
    // An x direction of exactly zero counts as absent, and source.direction takes its place. With
    // (0,0,0) the fallback is used; with (0,1,0) the stored x direction is.
    frame->setOrientation(
        frame.normal(),
        toVector(source.xDirection == Vec3{} ? source.direction : source.xDirection));
    if (const KxDbObjectId style = dimStyleIdAt(*dwg, source.style))
        frame->setDimensionStyle(style);
    return frame.appendTo(block);
}

DwgEntId dwg13LeaderWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const DwgLeader& source = record->leader;
    // Declared before the leader, so the drawing stays current until the leader has been finished
    // and destroyed.
    const CurrentDatabase current(dwg->database);
    const NewEntity<KxDbLeader> leader(dwg, record);
    for (const Vec3& vertex : itemsOf(source.vertices, source.vertexCount))
        leader->appendVertex(toPoint(vertex));
    source.arrowhead ? leader->enableArrowHead() : leader->disableArrowHead();
    source.pathType == DWG_LEADER_SPLINE_PATH ? leader->setToSplineLeader()
                                              : leader->setToStraightLeader();
    if (const KxDbObjectId style = dimStyleIdAt(*dwg, source.style))
        leader->setDimensionStyle(style);

    // Only a leader that is in a database takes an annotation.
    const DwgEntId id = leader.appendTo(block);
    // An annotation that gives no object id is passed over, and the leader is kept without one.
    // The result of attaching doesn't affect the id that is returned.
    const KxDbObjectId annotation = objectIdOf(*dwg, source.annotation);
    if (id != 0 && annotation) leader->attachAnnotation(annotation);
    return id;
}
