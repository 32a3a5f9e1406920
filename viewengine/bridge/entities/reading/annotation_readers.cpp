// The readers of texts, dimensions, leaders and tolerance frames.

#include "database/include/attribute.h"
#include "database/include/dimension_kinds.h"
#include "database/include/fcf.h"
#include "database/include/leader.h"
#include "database/include/mtext.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entities/reading/class_readers.h"
#include "viewengine/bridge/entities/record_flags.h"
#include "viewengine/bridge/tables/table_indexes.h"

namespace tarvos {
namespace {

/// 0 for a style that the engine's table lacks.
uint16_t textStyleIndexOf(DwgRecord& dwg, KxDbObjectId style) {
    int index = 0;
    dwg13TstyleIndexById(&dwg, style, &index);
    return static_cast<uint16_t>(index);
}

// The status of the lookup is not looked at: the starting 0 stands when no index is written.
uint16_t dimStyleIndexOf(DwgRecord& dwg, KxDbObjectId style) {
    int index = 0;
    dwg13DimstyleIndexById(&dwg, style, &index);
    return static_cast<uint16_t>(index);
}

// The count has one more than the length, so the last step copies the closing null that c_str()
// supplies. An empty text therefore gives an array of one character, and null means that the
// allocation failed.
char* newText(const std::string& text) {
    return newFilledArray(static_cast<int>(text.size()) + 1,
                          [&](int i) { return text.c_str()[i]; });
}

/// Leaves the insertion point in world coordinates.
void readText(DwgRecord& dwg, const KxDbText& source, DwgText& text) {
    text.insertion = toVec(source.position());
    text.height = source.height();
    setText(text.text, takeText(source.textString()));
    text.rotation = source.rotation();
    text.widthFactor = source.widthFactor();
    text.oblique = source.oblique();
    text.style = textStyleIndexOf(dwg, source.textStyle());
    // The flags are added to what the record holds, which relies on the record being a default
    // one.
    if (source.isMirroredInX()) text.generation |= DWG_TEXT_BACKWARD;
    if (source.isMirroredInY()) text.generation |= DWG_TEXT_UPSIDE_DOWN;
}

// Serves attributes and their definitions alike: both pass as a KxDbText to readText, while the
// tag and the flags are read through the class itself. The insertion point is still in world
// coordinates afterwards, but the extrusion is already in the header for a caller that converts
// it.
template <class Attribute>
void readAttribute(DwgRecord& dwg, const Attribute& source, DwgEntRecord& record) {
    DwgAttribute& attribute = record.attribute;
    readExtrusion(source, record);
    readText(dwg, source, attribute.value);
    setText(attribute.tag, takeText(source.tag()));
    attribute.fieldLength = source.fieldLength();
    if (source.isInvisible()) attribute.flags |= DWG_ATTRIBUTE_INVISIBLE;
    if (source.isConstant()) attribute.flags |= DWG_ATTRIBUTE_CONSTANT;
    if (source.isVerifiable()) attribute.flags |= kAttributeVerifiable;
    if (source.isPreset()) attribute.flags |= kAttributePreset;
}

// One body for the rotated and the aligned kind, which offer the same accessors. The rotation is
// left to the caller, as only the rotated kind reads one.
template <class Linear>
void readLinear(const Linear& source, DwgDimension& dimension) {
    dimension.point2 = toVec(source.xLine1Point());
    dimension.point3 = toVec(source.xLine2Point());
    dimension.definitionPoint = toVec(source.dimLinePoint());
    dimension.oblique = source.oblique();
}

void readKind(const KxDbRotatedDimension& source, DwgDimension& dimension) {
    dimension.kind = DWG_DIM_ROTATED;
    readLinear(source, dimension);
    dimension.rotation = source.rotation();
}

void readKind(const KxDbAlignedDimension& source, DwgDimension& dimension) {
    dimension.kind = DWG_DIM_ALIGNED;
    readLinear(source, dimension);
}

// The first line runs from point2 to point3 and the second from definitionPoint to point4. The
// arc's position therefore goes to point5, unlike the three-point kind, which has it in
// definitionPoint.
void readKind(const KxDb2LineAngularDimension& source, DwgDimension& dimension) {
    dimension.kind = DWG_DIM_ANGULAR;
    dimension.point5 = toVec(source.arcPoint());
    dimension.point2 = toVec(source.xLine1Start());
    dimension.point3 = toVec(source.xLine1End());
    dimension.definitionPoint = toVec(source.xLine2Start());
    dimension.point4 = toVec(source.xLine2End());
}

// Shares its layout with the radial kind: point4 is the chord point in both, while definitionPoint
// is the far end of the chord here and the centre there.
void readKind(const KxDbDiametricDimension& source, DwgDimension& dimension) {
    dimension.kind = DWG_DIM_DIAMETRIC;
    dimension.leaderLength = source.leaderLength();
    dimension.point4 = toVec(source.chordPoint());
    dimension.definitionPoint = toVec(source.farChordPoint());
}

void readKind(const KxDbRadialDimension& source, DwgDimension& dimension) {
    dimension.kind = DWG_DIM_RADIAL;
    dimension.leaderLength = source.leaderLength();
    dimension.point4 = toVec(source.chordPoint());
    dimension.definitionPoint = toVec(source.center());
}

// The two measured points take point2 and point3, and the vertex of the angle takes point4.
void readKind(const KxDb3PointAngularDimension& source, DwgDimension& dimension) {
    dimension.kind = DWG_DIM_ANGULAR_3_POINT;
    dimension.definitionPoint = toVec(source.arcPoint());
    dimension.point2 = toVec(source.xLine1Point());
    dimension.point3 = toVec(source.xLine2Point());
    dimension.point4 = toVec(source.centerPoint());
}

void readKind(const KxDbOrdinateDimension& source, DwgDimension& dimension) {
    // The axis is a flag joined to the kind, so a comparison of the whole value with
    // DWG_DIM_ORDINATE fails for an ordinate measured along X.
    dimension.kind = DWG_DIM_ORDINATE | (source.isUsingXAxis() ? DWG_DIM_ORDINATE_X : 0);
    dimension.definitionPoint = toVec(source.origin());
    dimension.point2 = toVec(source.definingPoint());
    dimension.point3 = toVec(source.leaderEndPoint());
}

// The fold tries the classes one after another. isA() is compared for the exact class, so with
// distinct classes at most one reader runs and the cast is to the object's real class. A dimension
// of a class outside the list matches none and keeps its default kind and points. The void() gives
// both arms of the conditional the same type.
template <class... Kinds>
void readAnyKind(const KxDbDimension& source, DwgDimension& dimension) {
    ((source.isA() == Kinds::desc() ? readKind(static_cast<const Kinds&>(source), dimension)
                                    : void()),
     ...);
}

}  // namespace

void readFields(DwgRecord& dwg, const KxDbText& text, DwgEntRecord& record) {
    readExtrusion(text, record);
    readText(dwg, text, record.text);
    // Needs both calls above: readText supplies the world point and readExtrusion the direction
    // that defines the target system. With an extrusion of kZAxis the point stays as it is.
    record.text.insertion = inEntitySpace(record.text.insertion, record.header.extrusion);
}

void readFields(DwgRecord& dwg, const KxDbAttribute& attribute, DwgEntRecord& record) {
    readAttribute(dwg, attribute, record);
    DwgText& value = record.attribute.value;
    value.alignmentPoint = toVec(attribute.alignmentPoint());
    // Relies on readAttribute having filled the extrusion as well as the insertion point.
    value.insertion = inEntitySpace(value.insertion, record.header.extrusion);
}

void readFields(DwgRecord& dwg, const KxDbAttributeDefinition& definition, DwgEntRecord& record) {
    readAttribute(dwg, definition, record);
}

// Sets the extrusion directly and leaves the thickness at its default. The contents go into an
// array that the record owns, so their length is not bound to a field of the record.
void readFields(DwgRecord& dwg, const KxDbMText& source, DwgEntRecord& record) {
    DwgMText& text = record.mtext;
    record.header.extrusion = toVec(source.normal());
    text.insertion = toVec(source.location());
    text.height = source.textHeight();
    text.text = newText(takeText(source.contents()));
    text.width = source.width();
    text.xDirection = toVec(source.direction());
    text.attachment = static_cast<uint16_t>(source.attachment());
    text.flowDirection = static_cast<uint16_t>(source.flowDirection());
    text.style = textStyleIndexOf(dwg, source.textStyle());
}

// Fills what the dimension classes have in common, then lets readAnyKind add the points whose
// meaning depends on the class.
void readFields(DwgRecord& dwg, const KxDbDimension& source, DwgEntRecord& record) {
    DwgDimension& dimension = record.dimension;
    record.header.extrusion = toVec(source.normal());
    setText(dimension.text, takeText(source.dimensionText()));
    dimension.clonePoint = toVec(source.dimBlockPosition());
    dimension.textMidpoint = toVec(source.textPosition());
    dimension.style = dimStyleIndexOf(dwg, source.dimensionStyle());
    dimension.horizontalDirection = source.horizontalRotation();
    dimension.textRotation = source.textRotation();
    // May be kUnknownBlock, when the block is not in the engine's table.
    dimension.block = blockIndexOf(dwg, source.dimBlockId());

    readAnyKind<KxDbRotatedDimension, KxDbAlignedDimension, KxDb2LineAngularDimension,
                KxDbDiametricDimension, KxDbRadialDimension, KxDb3PointAngularDimension,
                KxDbOrdinateDimension>(source, dimension);
    // Has to follow readAnyKind, because the readers there assign the kind outright and would wipe
    // out the flag.
    if (!source.isUsingDefaultTextPosition()) dimension.kind |= DWG_DIM_TEXT_MOVED;
}

void readFields(DwgRecord&, const KxDbLeader& source, DwgEntRecord& record) {
    DwgLeader& leader = record.leader;
    record.header.extrusion = toVec(source.normal());
    leader.vertices =
        newFilledArray(source.numVertices(), [&](int i) { return toVec(source.vertexAt(i)); });
    // Taken from the array and not from the source alone, so that a failed allocation leaves a
    // count of 0 and no reader walks a null pointer.
    leader.vertexCount = leader.vertices ? source.numVertices() : 0;
    leader.hookLine = source.hasHookLine();
    leader.arrowhead = source.hasArrowHead();
}

void readFields(DwgRecord&, const KxDbFcf& frame, DwgEntRecord& record) {
    DwgTolerance& tolerance = record.tolerance;
    record.header.extrusion = toVec(frame.normal());
    tolerance.xDirection = toVec(frame.direction());
    tolerance.direction = tolerance.xDirection;
    tolerance.insertion = toVec(frame.location());

    std::string text;
    int lines = 0;
    // Lines are asked for by number from 0 until the frame answers null.
    while (char* line = frame.text(lines)) {
        // The break goes before every line but the first, so "a" and "b" give "a\nb" with none at
        // the end. The same test moves on to the next line number.
        if (lines++ > 0) text += '\n';
        text += takeText(line);
    }
    // A frame without lines leaves the field at its default, while one empty line still gives an
    // allocated empty text.
    if (lines > 0) tolerance.text = newText(text);
}

}  // namespace tarvos
