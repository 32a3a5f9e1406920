/*
 * Prepares, copies, frees and names entity records of any type, guided by two things: the table of
 * names and sizes, and forEachArray, which knows the arrays that a type owns. dwgEntDefault builds
 * a record in steps: header, cleared data, then the values that are not zero. dwgEntCopy and
 * dwgEntFree walk the same arrays, so a new array in a record has to be added to forEachArray, or
 * copies would share it and nothing here would free it.
 */
#include "viewengine/include/entity_record.h"

#include <array>

#include "viewengine/include/tables.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/extended_items.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/model/vector_operators.h"

using namespace tarvos;

namespace {

// The fields of a type are taken to start where `line` does; the sizes and the clearing below rest
// on that.
constexpr int kHeaderSize = offsetof(DwgEntRecord, line);

template <class Fields>
constexpr int kSizeWith = kHeaderSize + sizeof(Fields);

// `size` counts the bytes of a DwgEntRecord that the type uses, header included. It is 0 for a
// code without a record, and the header's size alone for a type without fields.
struct EntityType {
    std::string_view name;
    int size;
};

/// By type code.
constexpr EntityType kTypes[DWG_ENT_TYPE_COUNT] = {
    {"", kHeaderSize},
    {"LINE", kSizeWith<DwgLine>},
    {"POINT", kSizeWith<DwgPoint>},
    {"CIRCLE", kSizeWith<DwgCircle>},
    {"SHAPE", kSizeWith<DwgShape>},
    {"", 0},
    {"", 0},
    {"TEXT", kSizeWith<DwgText>},
    {"ARC", kSizeWith<DwgArc>},
    {"TRACE", kSizeWith<DwgTrace>},
    {"", 0},
    {"SOLID", kSizeWith<DwgTrace>},
    {"BLOCK", kSizeWith<DwgBlockBegin>},
    {"ENDBLK", kHeaderSize},
    {"INSERT", kSizeWith<DwgInsert>},
    {"ATTDEF", kSizeWith<DwgAttribute>},
    {"ATTRIB", kSizeWith<DwgAttribute>},
    {"SEQEND", kHeaderSize},
    {"", kHeaderSize},
    {"POLYLINE", kSizeWith<DwgPolyline>},
    {"VERTEX", kSizeWith<DwgVertex>},
    {"", kSizeWith<DwgLine>},
    {"3DFACE", kSizeWith<DwgFace>},
    {"DIMENSION", kSizeWith<DwgDimension>},
    {"VIEWPORT", kSizeWith<DwgViewport>},
    {"VERTEX", kSizeWith<DwgVertex>},
    {"RAY", kSizeWith<DwgRay>},
    {"XLINE", kSizeWith<DwgRay>},
    {"MLINE", kSizeWith<DwgMline>},
    {"MTEXT", kSizeWith<DwgMText>},
    {"ELLIPSE", kSizeWith<DwgEllipse>},
    {"SPLINE", kSizeWith<DwgSpline>},
    {"LEADER", kSizeWith<DwgLeader>},
    {"TOLERANCE", kSizeWith<DwgTolerance>},
    {"BODY", 0},
    {"IMAGE", kSizeWith<DwgImage>},
    {"LWPLINE", kSizeWith<DwgLwPolyline>},
};

// A template because MTEXT and TOLERANCE have separate structs with these same field names.
template <class Text>
void setParagraphDefaults(Text& text) {
    text.height = 1;
    text.widthFactor = 1;
    text.attachment = 1;
    text.flowDirection = 1;
    text.scale = 1;
}

// Runs on data that dwgEntResetData has cleared, so only values other than zero are set. Many
// match the fallbacks in element_layouts.h: an INSERT whose element leaves out its scale keeps the
// 1s from here.
void setTypeDefaults(DwgEntRecord& record) {
    switch (record.header.type) {
        case DWG_ENT_SHAPE:
            record.shape.widthFactor = 1;
            break;
        case DWG_ENT_TEXT:
            record.text.height = 1;
            record.text.widthFactor = 1;
            record.text.heightScale = 1;
            break;
        case DWG_ENT_INSERT:
            record.insert.scale = {1, 1, 1};
            record.insert.columns = 1;
            record.insert.rows = 1;
            break;
        case DWG_ENT_ATTDEF:
        case DWG_ENT_ATTRIB:
            record.attribute.value.widthFactor = 1;
            record.attribute.value.heightScale = 1;
            break;
        case DWG_ENT_VERTEX:
            // With 0 here a vertex without widths would look like one whose width is 0, since the
            // layout takes 0 as given and only a negative width as absent.
            record.vertex.startWidth = -1;
            record.vertex.endWidth = -1;
            break;
        case DWG_ENT_DIMENSION:
            record.dimension.style = DWG_NO_DIMSTYLE;
            break;
        case DWG_ENT_VIEWPORT:
            record.header.paperSpace = 1;
            dwgVPortReset(&record.viewport.config);
            break;
        case DWG_ENT_MTEXT:
            setParagraphDefaults(record.mtext);
            record.mtext.xDirection = kXAxis;
            break;
        case DWG_ENT_LEADER:
            record.leader.annotationKind = DWG_LEADER_NO_ANNOTATION;
            record.leader.arrowhead = 1;
            break;
        case DWG_ENT_TOLERANCE:
            setParagraphDefaults(record.tolerance);
            record.tolerance.direction = kXAxis;
            break;
    }
}

/// Calls `visit(pointer, count)` for each array of the record's type.
template <class Visit>
void forEachArray(DwgEntRecord& record, Visit visit) {
    // A text has no count in the record, so its length is measured, plus 1 for the terminating
    // zero: "abc" gives 4. The count is a local, so a visitor that changes it does not touch the
    // record.
    const auto visitText = [&](char*& text) {
        int32_t size = static_cast<int32_t>(orEmpty(text).size()) + 1;
        visit(text, size);
    };
    switch (record.header.type) {
        case DWG_ENT_VIEWPORT:
            return visit(record.viewport.frozenLayers, record.viewport.frozenLayerCount);
        case DWG_ENT_MLINE:
            // The three arrays share one count. A visitor that sets it to 0 on the first, as
            // dwgEntFree does, must not need it for the other two.
            visit(record.mline.vertices, record.mline.vertexCount);
            visit(record.mline.directions, record.mline.vertexCount);
            return visit(record.mline.mitres, record.mline.vertexCount);
        case DWG_ENT_MTEXT:
            return visitText(record.mtext.text);
        case DWG_ENT_SPLINE:
            visit(record.spline.knots, record.spline.knotCount);
            visit(record.spline.controlPoints, record.spline.controlPointCount);
            visit(record.spline.fitPoints, record.spline.fitPointCount);
            return visit(record.spline.weights, record.spline.weightCount);
        case DWG_ENT_LEADER:
            return visit(record.leader.vertices, record.leader.vertexCount);
        case DWG_ENT_TOLERANCE:
            return visitText(record.tolerance.text);
        case DWG_ENT_IMAGE:
            return visit(record.image.boundary, record.image.boundaryCount);
        case DWG_ENT_LWPLINE:
            return visit(record.lwpline.vertices, record.lwpline.vertexCount);
    }
}

}  // namespace

int dwgEntDefault(DwgEntRecord* record, int type) {
    // Overwrites the extended data pointer without freeing it, so that a record with undefined
    // contents can be passed. One that still owns memory has to go through dwgEntFree first.
    record->header = {};
    record->header.extrusion = kZAxis;
    dwgEntSetup(record, type, 0, DWG_COLOUR_BYLAYER, DWG_LTYPE_BYLAYER);
    // The type is checked after the header is filled, so on an error the header is set but the
    // data is not cleared.
    if (type <= DWG_ENT_NONE || type >= DWG_ENT_TYPE_COUNT) return DWG_ERR_ARGUMENT;

    dwgEntResetData(record);
    setTypeDefaults(*record);
    return DWG_OK;
}

// DWG_KEEP leaves a field as it is. The other values are cast to the field's type without a range
// check.
int dwgEntSetup(DwgEntRecord* record, int type, int layer, int colour, int linetype) {
    if (type != DWG_KEEP) record->header.type = static_cast<uint8_t>(type);
    if (layer != DWG_KEEP) record->header.layer = static_cast<uint16_t>(layer);
    if (colour != DWG_KEEP) record->header.colour = static_cast<int16_t>(colour);
    if (linetype != DWG_KEEP) record->header.linetype = static_cast<uint16_t>(linetype);
    return DWG_OK;
}

int dwgEntResetData(DwgEntRecord* record) {
    if (record->header.type >= DWG_ENT_TYPE_COUNT) return DWG_ERR_ARGUMENT;
    const int size = dwgEntSize(record->header.type);
    // Array pointers are cleared too, not freed. A type without fields of its own has nothing to
    // clear.
    if (size > kHeaderSize)
        std::memset(reinterpret_cast<char*>(record) + kHeaderSize, 0, size - kHeaderSize);
    return DWG_OK;
}

int dwgEntFree(DwgEntRecord* record) {
    dropEed(record->header);
    // Leaves null pointers and zero counts behind, so that the record does not point to freed
    // memory.
    forEachArray(*record, [](auto*& array, int32_t& count) {
        globalMemFree(array);
        array = nullptr;
        count = 0;
    });
    return DWG_OK;
}

int dwgEntCopy(DwgEntRecord* copy, const DwgEntRecord* record) {
    // Copies only the bytes that the type uses, and at least the header, as the size is 0 for some
    // codes. The arrays of the copy still point to those of the original here.
    std::memcpy(copy, record, std::max(dwgEntSize(record->header.type), kHeaderSize));
    // Has to come before setEed, which frees the data that the header holds: that would be the
    // original's.
    copy->header.eed = nullptr;
    bool complete = setEed(copy->header, eedOf(record->header));
    forEachArray(*copy, [&]<class T>(T*& array, int32_t& count) {
        // A null array stays null, whatever its count says.
        if (!array) return;
        const T* original = array;
        array = allocateArray<T>(count);
        if (array) std::copy_n(original, count, array);
        // A failure does not end the walk. Every array must first be replaced by a new one or
        // null, or else dwgEntFree below would free arrays of the original.
        complete = complete && array;
    });
    if (complete) return DWG_OK;

    dwgEntFree(copy);
    return DWG_ERR_MEMORY;
}

// `buffer` needs room for DWG_NAME_SIZE characters. An unknown type gives an error and an empty
// name.
int dwgEntName(const DwgEntRecord* record, char* buffer) {
    if (!buffer) return DWG_ERR_ARGUMENT;
    const bool known = record->header.type < DWG_ENT_TYPE_COUNT;
    copyText(buffer, DWG_NAME_SIZE, known ? kTypes[record->header.type].name : "");
    return known ? DWG_OK : DWG_ERR_ARGUMENT;
}

int dwgEntType(const char* name) {
    for (int type = 0; type < DWG_ENT_TYPE_COUNT; ++type) {
        // The first match wins: VERTEX stands in the table twice, and the answer is the lower
        // code, 20, never the face record's 25.
        if (platform::equalNoCase(kTypes[type].name, orEmpty(name))) return type;
    }
    return -1;
}

int dwgEntSize(int type) {
    return type >= 0 && type < DWG_ENT_TYPE_COUNT ? kTypes[type].size : 0;
}

int dwgEntDefaultAttrib(DwgEntRecord* attrib, const DwgEntRecord* attdef) {
    attrib->header = attdef->header;
    attrib->header.type = DWG_ENT_ATTRIB;
    attrib->attribute = attdef->attribute;
    // An ATTRIB element has no room for a prompt, so only the definition keeps it.
    setText(attrib->attribute.prompt, "");
    return DWG_OK;
}
