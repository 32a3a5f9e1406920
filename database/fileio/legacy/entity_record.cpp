/*
 * Describes the entities of release 12 as data: a type code leads to a list of fields, each
 * pairing a DXF group with a kind and a pointer into one entity record. The add functions fill
 * these lists when a KxDbEntityFieldTable is built, and kxdbEntityFields hands out the list of one
 * type, so that callers can walk an entity's values without code for its type. Defaults follow
 * from a field's slot type and kind, and serve both setDefault and isDefault. Since the lists hold
 * addresses, the record must stay where it is while its table is in use.
 */
#include "database/fileio/legacy/entity_record.h"

#include <vector>

#include "database/fileio/legacy/legacy_context.h"

namespace {

using Field = KxDbEntityField;
using FieldList = std::vector<Field>;
using FieldTable = std::array<FieldList, KxR12::kViewport + 1>;
using enum Field::Kind;
using enum Field::Presence;

constexpr char kInvalidName[] = "Invalid";
// The index is the type code: "VERTEX" stands at 20, which is KxR12::kVertex. Codes without a
// name, such as 10 and 18, keep an empty entry, or the names after them would shift.
constexpr std::array<std::string_view, KxR12::kViewport + 1> kTypeNames = {
    "",      "LINE",     "POINT",  "CIRCLE", "SHAPE",  "REPEAT",    "ENDREP",   "TEXT",   "ARC",
    "TRACE", "",         "SOLID",  "BLOCK",  "ENDBLK", "INSERT",    "ATTDEF",   "ATTRIB", "SEQEND",
    "",      "POLYLINE", "VERTEX", "3DLINE", "3DFACE", "DIMENSION", "VIEWPORT",
};

// Joins lists in operand order, which becomes the order of the fields in a file: `place + text`
// gives the groups 10, 40, 1. Swapping operands therefore changes the format.
FieldList operator+(FieldList first, const FieldList& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Field extrusionField(KxDbEntityRecord& record) {
    return {210, kOptional, kVector, &record.extrusion};
}

// Binds group 10 + i to corner i, so a count of 2 gives the groups 10 and 11. The count must not
// exceed 4, the size of `points`.
FieldList cornerFields(KxDbEntityRecord& record, Field::Kind kind, int count) {
    FieldList fields;
    for (int i = 0; i < count; ++i) fields.push_back({10 + i, kRequired, kind, &record.points[i]});
    return fields;
}

void addCurves(FieldTable& table, KxDbEntityRecord& record) {
    const FieldList extrusion = {extrusionField(record)};
    const FieldList circle = {
        {10, kRequired, kPoint2d, &record.center},
        {40, kRequired, kDistance, &record.radius},
    };
    const FieldList angles = {
        {50, kRequired, kAngle, &record.startAngle},
        {51, kRequired, kAngle, &record.endAngle},
    };
    // Shares group 50 with the angles of arcs and texts, but has a kind of its own because an
    // insertion turns it differently.
    const FieldList xAxis = {{50, kOptional, kAxisAngle, &record.xAxisAngle}};
    const FieldList edges = {{70, kOptional, kShort, &record.invisibleEdges}};

    // Both types get their own copy of the list, but the copies point to the same slots.
    table[KxR12::kLine] = table[KxR12::k3dLine] = cornerFields(record, kPoint3d, 2) + extrusion;
    table[KxR12::kPoint] = cornerFields(record, kPoint3d, 1) + extrusion + xAxis;
    table[KxR12::kCircle] = circle + extrusion;
    table[KxR12::kArc] = circle + angles + extrusion;
    table[KxR12::kTrace] = table[KxR12::kSolid] = cornerFields(record, kPoint2d, 4) + extrusion;
    table[KxR12::k3dFace] = cornerFields(record, kPoint3d, 4) + edges;
}

void addTexts(FieldTable& table, KxDbEntityRecord& record) {
    const FieldList place = {
        {10, kRequired, kPoint2d, &record.textPosition},
        {40, kRequired, kDistance, &record.textHeight},
    };
    const FieldList text = {{1, kRequired, kText, &record.text}};
    const FieldList prompt = {{3, kRequired, kText, &record.prompt}};
    const FieldList attribute = {
        {2, kRequired, kText, &record.tag},
        {70, kRequired, kFlagByte, &record.attributeFlags},
        {73, kOptional, kByte, &record.fieldLength},
    };
    // The group of the vertical mode is a parameter because attributes already use 73 for their
    // field length. Texts pass 73, attributes and their definitions 74.
    const auto look = [&](int verticalModeGroup) -> FieldList {
        return {
            {50, kOptional, kAngle, &record.textRotation},
            {41, kOptional, kRatio, &record.widthFactor},
            {51, kOptional, kPlainReal, &record.obliqueAngle},
            {64, kOptional, kByte, &record.textStyleIndex},
            {71, kOptional, kFlagByte, &record.generationFlags},
            {72, kOptional, kByte, &record.horizontalMode},
            {11, kOptional, kPoint2d, &record.alignmentPoint},
            extrusionField(record),
            {verticalModeGroup, kOptional, kByte, &record.verticalMode},
        };
    };
    const FieldList shape = {
        {70, kRequired, kByte, &record.shapeNumber},
        {50, kOptional, kAngle, &record.textRotation},
        {71, kOptional, kByte, &record.shapeStyleIndex},
        {41, kOptional, kRatio, &record.widthFactor},
        {51, kOptional, kPlainReal, &record.obliqueAngle},
        extrusionField(record),
    };

    table[KxR12::kShape] = place + shape;
    table[KxR12::kText] = place + text + look(73);
    table[KxR12::kAttributeDefinition] = place + text + prompt + attribute + look(74);
    table[KxR12::kAttribute] = place + text + attribute + look(74);
}

void addBlocks(FieldTable& table, KxDbEntityRecord& record) {
    // These are the slots that an insert uses for its array, but the spacings have the groups 40
    // and 41 here, against 44 and 45 there.
    table[KxR12::kEndRepeat] = {
        {70, kRequired, kShort, &record.columns},
        {71, kRequired, kShort, &record.rows},
        {40, kRequired, kDistance, &record.columnSpacing},
        {41, kRequired, kDistance, &record.rowSpacing},
    };
    // Group 10 carries only x and y, so z is a field of its own that points into the same base
    // point. It must come after group 10, whose default clears the whole point.
    table[KxR12::kBlock] = {
        {10, kRequired, kPoint2d, &record.basePoint},
        {30, kOptional, kDistance, &record.basePoint.z},
        {1, kOptional, kText, &record.blockPath},
        {3, kOptional, kText, &record.blockName},
    };
    // The place goes into `points[0]` and the scale is split into three reals, so absent factors
    // become 1 one by one. File order puts the rotation between the y and z factors.
    table[KxR12::kInsert] = {
        {65, kRequired, kShort, &record.blockIndex},
        {10, kRequired, kPoint2d, &record.points[0]},
        {41, kOptional, kScaleFactor, &record.scale.x},
        {42, kOptional, kScaleFactor, &record.scale.y},
        {50, kOptional, kAngle, &record.rotation},
        {43, kOptional, kScaleFactor, &record.scale.z},
        {70, kOptional, kShort, &record.columns},
        {71, kOptional, kShort, &record.rows},
        {44, kOptional, kDistance, &record.columnSpacing},
        {45, kOptional, kDistance, &record.rowSpacing},
        extrusionField(record),
    };
}

void addPolylines(FieldTable& table, KxDbEntityRecord& record) {
    table[KxR12::kPolyline] = {
        {70, kOptional, kFlagByte, &record.polylineFlags},
        {40, kOptional, kDistance, &record.defaultStartWidth},
        {41, kOptional, kDistance, &record.defaultEndWidth},
        extrusionField(record),
        {71, kOptional, kShort, &record.meshCountM},
        {72, kOptional, kShort, &record.meshCountN},
        {73, kOptional, kShort, &record.surfaceDensityM},
        {74, kOptional, kShort, &record.surfaceDensityN},
        {75, kOptional, kShort, &record.curveType},
    };
    // The widths carry a second pointer, to the polyline's widths in the same record. With a
    // default start width of 0.5 there, a vertex that omits group 40 gets 0.5. The polyline's
    // values must thus still be in the record when its vertices are handled.
    table[KxR12::kVertex] = {
        {10, kRequired, kPoint3d, &record.vertexPosition},
        {40, kOptional, kVertexWidth, &record.startWidth, &record.defaultStartWidth},
        {41, kOptional, kVertexWidth, &record.endWidth, &record.defaultEndWidth},
        {42, kOptional, kBulge, &record.bulge},
        {70, kOptional, kFlagByte, &record.vertexFlags},
        {50, kOptional, kAngle, &record.tangent},
        {71, kOptional, kShort, &record.faceIndexes[0]},
        {72, kOptional, kShort, &record.faceIndexes[1]},
        {73, kOptional, kShort, &record.faceIndexes[2]},
        {74, kOptional, kShort, &record.faceIndexes[3]},
    };
}

void addDimensionsAndViewports(FieldTable& table, KxDbEntityRecord& record) {
    // Block index, rotation, scale and `points[0]` are the slots that inserts use too. The x and y
    // scales are marked as DXF only, while the z scale is an ordinary optional field.
    table[KxR12::kDimension] = {
        {65, kRequired, kShort, &record.blockIndex},
        {10, kRequired, kPoint3d, &record.definitionPoint},
        {11, kRequired, kPoint2d, &record.textMiddle},
        {12, kOptional, kPoint2d, &record.points[0]},
        {70, kOptional, kByte, &record.dimensionType},
        {1, kOptional, kText, &record.dimensionText},
        {13, kOptional, kPoint3d, &record.dimensionPoints[0]},
        {14, kOptional, kPoint3d, &record.dimensionPoints[1]},
        {15, kOptional, kPoint3d, &record.dimensionPoints[2]},
        {16, kOptional, kPoint2d, &record.arcPoint},
        {40, kOptional, kDistance, &record.leaderLength},
        {50, kOptional, kAngle, &record.dimensionAngle},
        {52, kOptional, kPlainReal, &record.extensionLineAngle},
        {53, kOptional, kPlainReal, &record.dimensionTextAngle},
        {43, kOptional, kScaleFactor, &record.scale.z},
        {54, kOptional, kAngle, &record.rotation},
        {51, kOptional, kAxisAngle, &record.horizontalDirection},
        extrusionField(record),
        {63, kOptional, kIndexOrNone, &record.dimStyleIndex},
        {41, kOnlyInDxf, kScaleFactor, &record.scale.x},
        {42, kOnlyInDxf, kScaleFactor, &record.scale.y},
    };
    table[KxR12::kViewport] = {
        {10, kRequired, kPoint3d, &record.center},
        {40, kRequired, kDistance, &record.viewportWidth},
        {41, kRequired, kDistance, &record.viewportHeight},
        {69, kRequired, kShort, &record.viewportIndex},
    };
}

// The default of a field, by the type of its slot.

KxGePoint3d defaultOf(const Field&, const KxGePoint3d*) {
    return {0, 0, 0};
}

// The z axis, not a zero vector, because the vector fields in the tables are extrusions, which
// need a direction.
KxGeVector3d defaultOf(const Field&, const KxGeVector3d*) {
    return {0, 0, 1};
}

std::string defaultOf(const Field&, const std::string*) {
    return {};
}

// Index 0 can name a real table record, so a field that may name none falls back to -1.
int32_t defaultOf(const Field& field, const int32_t*) {
    return field.kind == kIndexOrNone ? -1 : 0;
}

// Factors default to 1 because 0 would flatten what they scale. Other reals default to 0, except
// vertex widths, which need a non-null `defaultSlot` to read from.
double defaultOf(const Field& field, const double*) {
    if (field.kind == kScaleFactor || field.kind == kRatio) return 1;
    if (field.kind != kVertexWidth) return 0;
    return *field.defaultSlot;
}

/// Points and vectors otherwise compare within a tolerance.
template <class Value>
bool isExactly(const Value& first, const Value& second) {
    // Chosen at compile time: a type with a z member is compared by coordinates, numbers and
    // strings by their own operator. An extrusion a hair off (0, 0, 1) thus does not count as
    // default.
    if constexpr (requires { first.z; }) {
        return first.x == second.x && first.y == second.y && first.z == second.z;
    } else {
        return first == second;
    }
}

}  // namespace

// Each function assigns the lists of its own types, so their order is free. Types that none of
// them assigns, such as kEndBlock and kSequenceEnd, keep an empty list.
KxDbEntityFieldTable::KxDbEntityFieldTable(KxDbEntityRecord& record) {
    for (const auto add :
         {addCurves, addTexts, addBlocks, addPolylines, addDimensionsAndViewports}) {
        add(types, record);
    }
}

// Leaves the type, the extrusion and the values of single types alone. The extrusion is a field of
// the types that have one, and gets its default through setDefault.
void KxDbEntityRecord::resetCommonValues() {
    layerIndex = 0;
    color = KxCmColor::kByLayer;
    linetypeIndex = KxDb::kByLayerLinetypeIndex;
    linetypeScale = 1;
    entitiesFollow = false;
    commonWords = {};
    paperSpace = 0;
    invisible = 0;
    elevation = 0;
    thickness = 0;
    handle = kNullHandle;
}

KxDbEntityRecord& kxdbEntityRecord() {
    return kxdbLegacyContext().entityRecord();
}

void KxDbEntityField::setDefault() const {
    // The slot's pointer type selects the defaultOf overload, so a new slot type needs an overload
    // too. The pointer passed serves only that choice; its target is not read.
    std::visit([this](auto* place) { *place = defaultOf(*this, place); }, slot);
}

bool KxDbEntityField::isDefault() const {
    return std::visit([this](auto* place) { return isExactly(*place, defaultOf(*this, place)); },
                      slot);
}

// The span views a list in the context's table and is valid only as long as that table. Erased
// entities, with their negative codes, and kOtherEntity, 26 against a last index of 24, get an
// empty span.
std::span<const KxDbEntityField> kxdbEntityFields(KxDbLegacyContext& context, int type) {
    const FieldTable& table = context.entityFields().types;
    if (type < 0 || type >= std::ssize(table)) return {};
    return table[type];
}

const char* kxdbLegacyTypeName(int type) {
    const bool isNamed = type >= 0 && type < std::ssize(kTypeNames) && !kTypeNames[type].empty();
    // Handing out `data()` as a C string works because the names are literals, which end in a
    // zero. The caller must not free it.
    return isNamed ? kTypeNames[type].data() : kInvalidName;
}

// Compares exactly, case included: "LINE" gives 1, "line" gives kNoEntity.
int16_t kxdbLegacyTypeFromName(std::string_view name) {
    for (int16_t type = 0; type < std::ssize(kTypeNames); ++type) {
        if (kTypeNames[type] == name) return type;
    }
    return KxR12::kNoEntity;
}
