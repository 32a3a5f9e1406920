// Entities of the common classes, read straight from their groups into their fields.
//
// A LINE, POINT, CIRCLE, ARC, TRACE, SOLID, TEXT, LWPOLYLINE, INSERT, HATCH, 2D POLYLINE, 2D
// VERTEX or SEQEND does nothing of its own while it reads itself: its classes take a few points,
// reals and texts, the entity class takes the properties that the filer absorbed, and the object
// class takes the handle. In the form that this system writes, and that most files hold, those
// groups stand in a fixed order, and this reader takes them as they come: the handle, the marker of
// the entity class and the properties, then the marker and the groups of each class; a polyline's
// vertices follow its count, each with its widths and its bulge where it has them, an insert's
// block must be in the drawing, with no attributes following, a hatch's groups stand each in its
// place, as its class reads them, with the objects of its loops' boundaries named by handles that
// the drawing can take, and a vertex of a 2D polyline has no tangent. Anything else
// (extended data, reactors, an extension dictionary, an owner, a group of another kind, a group
// twice, a point without all three coordinates, a group that cannot be read) sends the entity back
// to its class, which reads it from its group 0 on and says what is wrong.

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/annotation/hatch/hatch_groups.h"
#include "database/annotation/hatch/hatch_impl.h"
#include "database/annotation/text/text_impl.h"
#include "database/core/angles.h"
#include "database/core/entity_impl.h"
#include "database/core/filers/read_drawing.h"
#include "database/core/handle_text.h"
#include "database/entities/arc_impl.h"
#include "database/entities/block_reference_impl.h"
#include "database/entities/line_impl.h"
#include "database/entities/point_impl.h"
#include "database/entities/polyline_2d_impl.h"
#include "database/entities/polyline_groups.h"
#include "database/entities/polyline_impl.h"
#include "database/entities/trace_impl.h"
#include "database/entities/vertex_2d_impl.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/arc.h"
#include "database/include/block_reference.h"
#include "database/include/circle.h"
#include "database/include/hatch.h"
#include "database/include/line.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/sequence_end.h"
#include "database/include/solid.h"
#include "database/include/text.h"
#include "database/include/trace.h"
#include "database/include/vertex_2d.h"

namespace {

constexpr std::string_view kEntityClass = "KxDbEntity";
constexpr int kNextCoordinate = KxDb::kDxfPointY - KxDb::kDxfPoint;
constexpr int kPastAngles = KxDb::kDxfAngle + 10;
constexpr int kSecondPoint = KxDb::kDxfPoint + 1;
constexpr int kThirdPoint = KxDb::kDxfPoint + 2;
constexpr int kFourthPoint = KxDb::kDxfPoint + 3;
constexpr int kRadius = KxDb::kDxfReal;
constexpr int kStartAngle = KxDb::kDxfAngle;
constexpr int kEndAngle = KxDb::kDxfAngle + 1;
constexpr int kWidthFactor = KxDb::kDxfReal + 1;
constexpr int kGeneration = KxDb::kDxfInt16 + 1;
constexpr int kHorizontalMode = KxDb::kDxfInt16 + 2;
constexpr int kVerticalMode = KxDb::kDxfInt16 + 3;
constexpr int kScaleY = KxDb::kDxfReal + 2;
constexpr int kScaleZ = KxDb::kDxfReal + 3;
constexpr int kVertexCount = KxDb::kDxfInt32;
constexpr int kConstantWidth = KxDb::kDxfReal + 3;
/// A polyline of fewer is mended by its class, which says so.
constexpr int32_t kLeastVertices = 2;
/// The most vertices that a polyline's count makes room for before they are read: a damaged file
/// may claim any count, and a list longer than this grows as its vertices come.
constexpr int32_t kMostVerticesRoomedAhead = 4096;

/// The fields that the classes of a plain entity take from their groups.
enum class Field : uint8_t {
    kThickness,
    kFirstPoint,
    kSecondPoint,
    kThirdPoint,
    kFourthPoint,
    kRadius,
    kStartAngle,
    kEndAngle,
    kNormal,
    kWidthFactor,
    kText,
    kStyleName,
    kGeneration,
    kHorizontalMode,
    kVerticalMode,
    kBlockName,
    kEntitiesFollow,
    kScaleY,
    kScaleZ,
    kFlags,
    kCurveType,
    kCount
};

using Fields = std::bitset<static_cast<size_t>(Field::kCount)>;

constexpr unsigned long bitOf(Field field) {
    return 1ul << static_cast<unsigned>(field);
}

/// The properties of the entity class, which the filer would absorb.
enum class Property : uint8_t {
    kPaperSpace,
    kLayer,
    kLinetype,
    kColor,
    kLinetypeScale,
    kVisibility,
    kCount
};

/// A handle of one of a hatch's boundary objects, as filed with its loop.
struct BoundaryHandle {
    size_t loop = 0;
    KxDbHandle handle;
};

/// What only a hatch's groups give.
struct HatchGroups {
    KxDbImpHatch::DxfFields fields;
    /// The handles of the loops' boundary objects as filed, loop after loop, made ids before the
    /// hatch is.
    std::vector<BoundaryHandle> boundaryHandles;
};

/// What the groups of one plain entity gave.
struct PlainGroups {
    explicit PlainGroups(BaseDxfInFiler& filer) : common(filer.commonGroups()), m_filer(filer) {}

    /// The filer's, which the entity class's properties and the object's handle are read from.
    KxDbCommonDxfGroups& common;
    KxGePoint3d firstPoint;
    KxGePoint3d secondPoint;
    KxGePoint3d thirdPoint;
    KxGePoint3d fourthPoint;
    double lastCornerZ =
        0;         ///< Of the point that came last, which a trace takes for its elevation.
    Fields given;  ///< Of every class.
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    double widthFactor = 1;
    std::string text;
    std::string styleName;
    int16_t generation = 0;
    int16_t horizontalMode = 0;
    int16_t verticalMode = 0;
    /// A lightweight polyline's, made where its vertices are read; its store gives them the
    /// elevation and the thickness, as the store takes them.
    mutable std::optional<KxDbImpPolyline::DxfFields> polyline;
    std::string blockName;
    double scaleY = 1;
    double scaleZ = 1;
    int16_t entitiesFollow = 0;
    int16_t flags = 0;
    int16_t curveType = KxDbPolylineGroup::kNoCurve;
    KxDbObjectId blockId;  ///< Of the block that the name names, found before the entity is made.
    /// A hatch's, made where its groups are read; its store moves the loops and lines into the
    /// hatch.
    mutable std::optional<HatchGroups> hatch;
    KxDbImpDatabase* handleOwner = nullptr;  ///< Whose objects the file's handles name.

    KxDbImpPolyline::DxfFields& polylineFields() {
        return polyline ? *polyline : polyline.emplace();
    }
    HatchGroups& hatchGroups() { return hatch ? *hatch : hatch.emplace(); }
    /// That the file is read into, where styles and blocks are found: asked for by the classes
    /// that name them only.
    KxDbDatabase* drawing() const { return kxdbDrawingReadBy(m_filer); }

private:
    const BaseDxfInFiler& m_filer;
};

/// The groups of one class of an entity, after its marker.
struct ClassSection {
    std::string_view marker;      ///< Empty past the last class.
    unsigned long fields = 0;     ///< The bits of the fields that it may hold.
    unsigned long mandatory = 0;  ///< Those that must come, as the class asks.
    /// How its groups stand.
    enum class Form : uint8_t {
        kFields,      ///< Each of its fields at most once, in any order.
        kVertexRuns,  ///< A polyline's count, its properties and its runs of vertices.
        kHatch,       ///< A hatch's groups, each in its place.
    } form = Form::kFields;
};

/// A class whose entities take the plain road, and how its fields are stored.
struct PlainClass {
    std::string_view dxfName;
    KxRxClass* (*rxClass)();
    ClassSection sections[2];
    void (*store)(KxDbEntity& entity, const PlainGroups& groups);
    /// Whether its entity record is filled whole by every fill, so that a fill may wait until
    /// the record is asked for and be dropped for a later one of the same class.
    bool isRecordFilledWhole = true;
    /// What must hold of the groups, beside their form, before the entity is made; null where
    /// nothing must.
    bool (*prepare)(PlainGroups& groups) = nullptr;
    /// Whether its class is the one that its last marker names, whatever the drawing calls it.
    bool isClassOfMarker = false;
    /// Whether it starts, continues or ends a 2D polyline's sequence, whose widths its vertices
    /// follow; the entities of every other class leave those widths alone.
    bool isOfSequence = false;
};

constexpr unsigned long kExtrusion = bitOf(Field::kThickness) | bitOf(Field::kNormal);
constexpr unsigned long kCircleMandatory = bitOf(Field::kFirstPoint) | bitOf(Field::kRadius);
constexpr unsigned long kCorners = bitOf(Field::kFirstPoint) | bitOf(Field::kSecondPoint) |
                                   bitOf(Field::kThirdPoint) | bitOf(Field::kFourthPoint);

void storeLine(KxDbEntity& entity, const PlainGroups& groups) {
    auto& line = static_cast<KxDbImpLine&>(*entity.imp());
    line.storePoints(groups.firstPoint, groups.secondPoint);
    line.storeExtrusion(groups.common.thickness, groups.normal);
}

void storeCircle(KxDbEntity& entity, const PlainGroups& groups) {
    auto& circle = static_cast<KxDbImpCircle&>(*entity.imp());
    circle.storeEcsCenterAndRadius(groups.firstPoint, groups.radius);
    circle.storeExtrusion(groups.common.thickness, groups.normal);
}

void storeArc(KxDbEntity& entity, const PlainGroups& groups) {
    storeCircle(entity, groups);
    static_cast<KxDbImpArc&>(*entity.imp()).storeAngles(groups.startAngle, groups.endAngle);
}

void storePoint(KxDbEntity& entity, const PlainGroups& groups) {
    auto& point = static_cast<KxDbImpPoint&>(*entity.imp());
    point.storePosition(groups.firstPoint, groups.startAngle);
    point.storeExtrusion(groups.common.thickness, groups.normal);
}

/// A corner that the file leaves out keeps its place, as the class reads it; the elevation is
/// that of the corner given last.
void storeTrace(KxDbEntity& entity, const PlainGroups& groups) {
    auto& trace = static_cast<KxDbImpTrace&>(*entity.imp());
    trace.recordModified();
    const KxGePoint3d* points[] = {&groups.firstPoint, &groups.secondPoint, &groups.thirdPoint,
                                   &groups.fourthPoint};
    const Field fields[] = {Field::kFirstPoint, Field::kSecondPoint, Field::kThirdPoint,
                            Field::kFourthPoint};
    bool hasCorner = false;
    for (int corner = 0; corner < KxDbImpTrace::kCornerCount; ++corner) {
        if (!groups.given[static_cast<size_t>(fields[corner])]) continue;
        trace.corners[corner] = {points[corner]->x, points[corner]->y};
        hasCorner = true;
    }
    if (hasCorner) trace.elevation = groups.lastCornerZ;
    trace.storeExtrusion(groups.common.thickness, KxDbExtrusion::unitOrZAxis(groups.normal));
}

/// As the class reads a text: a group of each field that came, the position's z from the point
/// that came last (the alignment point's z is the elevation too), a unit normal, the thickness
/// only where there is one, and the drawing's first style where the file names none or one that
/// the drawing lacks.
void storeText(KxDbEntity& entity, const PlainGroups& groups) {
    auto& text = static_cast<KxDbImpText&>(*entity.imp());
    const auto isGiven = [&](Field field) { return groups.given[static_cast<size_t>(field)]; };
    text.planePosition = groups.firstPoint;
    text.planePosition.z = groups.lastCornerZ;
    text.height = groups.radius;  // group 40: a circle's radius, a text's height
    text.changeText(text.text, groups.text.c_str());
    if (isGiven(Field::kStartAngle)) text.rotation = groups.startAngle;
    if (isGiven(Field::kWidthFactor)) text.widthFactor = groups.widthFactor;
    if (isGiven(Field::kEndAngle)) text.oblique = groups.endAngle;
    if (isGiven(Field::kGeneration)) text.generation = groups.generation;
    if (isGiven(Field::kHorizontalMode)) text.horizontalMode = groups.horizontalMode;
    if (isGiven(Field::kSecondPoint))
        text.planeAlignment.set(groups.secondPoint.x, groups.secondPoint.y);
    if (isGiven(Field::kVerticalMode)) text.verticalMode = groups.verticalMode;
    if (isGiven(Field::kNormal)) text.extrusion.storeNormal(groups.normal.normal());
    const char* styleName = isGiven(Field::kStyleName) ? groups.styleName.c_str() : nullptr;
    text.style = KxDbImpText::styleOfRead(groups.drawing(), styleName);
    if (groups.common.thickness != 0) text.extrusion.storeThickness(groups.common.thickness);
}

void storePolyline(KxDbEntity& entity, const PlainGroups& groups) {
    auto& polyline = static_cast<KxDbImpPolyline&>(*entity.imp());
    KxDbImpPolyline::DxfFields& fields =
        groups.polyline ? *groups.polyline : groups.polyline.emplace();
    fields.elevation = groups.common.elevation;
    fields.thickness = groups.common.thickness;
    polyline.storeDxfFields(std::move(fields));
}

/// The block must be in the drawing; else the class says that the name is missing. Attributes
/// that follow are read by the class.
bool findInsertedBlock(PlainGroups& groups) {
    if (groups.entitiesFollow != 0) return false;
    groups.blockId = KxDbImpBlockReference::blockNamed(groups.drawing(), groups.blockName.c_str());
    return !groups.blockId.isNull();
}

/// As the class reads a reference: each value only where its group came, the rotation within a
/// turn, a unit normal.
void storeInsert(KxDbEntity& entity, const PlainGroups& groups) {
    const auto isGiven = [&](Field field) { return groups.given[static_cast<size_t>(field)]; };
    KxDbInsertPlacement placement;
    placement.position = groups.firstPoint;
    if (isGiven(Field::kWidthFactor)) placement.scale.sx = groups.widthFactor;  // group 41
    if (isGiven(Field::kScaleY)) placement.scale.sy = groups.scaleY;
    if (isGiven(Field::kScaleZ)) placement.scale.sz = groups.scaleZ;
    if (isGiven(Field::kStartAngle)) placement.rotation = kxdbNormalizeAngle(groups.startAngle);
    if (isGiven(Field::kNormal)) placement.normal = KxDbExtrusion::unitOrZAxis(groups.normal);
    auto& reference = static_cast<KxDbImpBlockReference&>(*entity.imp());
    reference.storeDxfFields(groups.blockId, placement);
}

/// The boundary objects that a loop names by handle: a null handle names none, and one that the
/// drawing cannot take sends the hatch back to its class, which says so.
bool findBoundaryIds(PlainGroups& groups) {
    if (!groups.hatch) return true;
    std::vector<KxDbHatchLoop>& loops = groups.hatch->fields.loops;
    for (const BoundaryHandle& boundary : groups.hatch->boundaryHandles) {
        if (boundary.handle.isNull()) continue;
        KxDbObjectId id;
        if (groups.handleOwner->getKxDbObjectId(id, true, boundary.handle) != Ozra::eOk)
            return false;
        if (!id.isNull()) loops[boundary.loop].sourceIds().append(id);
    }
    return true;
}

void storeHatch(KxDbEntity& entity, const PlainGroups& groups) {
    auto& hatch = static_cast<KxDbImpHatch&>(*entity.imp());
    hatch.storeDxfFields(groups.hatch ? std::move(groups.hatch->fields)
                                      : KxDbImpHatch::DxfFields());
}

bool isGiven(const PlainGroups& groups, Field field) {
    return groups.given[static_cast<size_t>(field)];
}

/// As the class reads a 2D polyline: the elevation from its point's z, the widths only where
/// their groups came (groups 40 and 41, a text's height and width factor).
void store2dPolyline(KxDbEntity& entity, const PlainGroups& groups) {
    KxDbImp2dPolyline::DxfFields fields;
    fields.flags = groups.flags;
    fields.curveType = groups.curveType;
    if (isGiven(groups, Field::kFirstPoint)) fields.elevation = groups.firstPoint.z;
    if (isGiven(groups, Field::kRadius)) fields.startWidth = groups.radius;
    if (isGiven(groups, Field::kWidthFactor)) fields.endWidth = groups.widthFactor;
    fields.thickness = groups.common.thickness;
    fields.normal = groups.normal;
    static_cast<KxDbImp2dPolyline&>(*entity.imp()).storeDxfFields(fields);
}

/// As the class reads a vertex of a 2D polyline: groups 40, 41 and 42 (an insert's y scale) are
/// its widths and its bulge, each 0 where it did not come.
void store2dVertex(KxDbEntity& entity, const PlainGroups& groups) {
    const double startWidth = isGiven(groups, Field::kRadius) ? groups.radius : 0;
    const double endWidth = isGiven(groups, Field::kWidthFactor) ? groups.widthFactor : 0;
    const double bulge = isGiven(groups, Field::kScaleY) ? groups.scaleY : 0;
    const double noTangent = 0;
    auto& vertex = static_cast<KxDbImp2dVertex&>(*entity.imp());
    vertex.construct(groups.firstPoint, bulge, startWidth, endWidth, noTangent);
    vertex.setVertexFlags(static_cast<uint8_t>(groups.flags));
}

/// The end of a polyline's vertices has only the properties of every entity.
void storeSequenceEnd(KxDbEntity& /*entity*/, const PlainGroups& /*groups*/) {}

constexpr unsigned long kInsertMandatory = bitOf(Field::kBlockName) | bitOf(Field::kFirstPoint);
constexpr unsigned long kInsertFields = kInsertMandatory | bitOf(Field::kEntitiesFollow) |
                                        bitOf(Field::kWidthFactor) | bitOf(Field::kScaleY) |
                                        bitOf(Field::kScaleZ) | bitOf(Field::kStartAngle) |
                                        bitOf(Field::kNormal);

constexpr unsigned long kTextMandatory =
    bitOf(Field::kFirstPoint) | bitOf(Field::kRadius) | bitOf(Field::kText);
constexpr unsigned long kTextFields =
    kTextMandatory | bitOf(Field::kThickness) | bitOf(Field::kNormal) | bitOf(Field::kSecondPoint) |
    bitOf(Field::kStartAngle) | bitOf(Field::kEndAngle) | bitOf(Field::kWidthFactor) |
    bitOf(Field::kStyleName) | bitOf(Field::kGeneration) | bitOf(Field::kHorizontalMode);

// The thickness stands only in the first class, as it is written; the filer would absorb it
// anywhere, and a class after the first would store it again.
constexpr unsigned long k2dPolylineFields =
    bitOf(Field::kEntitiesFollow) | bitOf(Field::kFirstPoint) | kExtrusion | bitOf(Field::kFlags) |
    bitOf(Field::kRadius) | bitOf(Field::kWidthFactor) | bitOf(Field::kCurveType);
constexpr unsigned long k2dVertexFields = bitOf(Field::kFirstPoint) | bitOf(Field::kRadius) |
                                          bitOf(Field::kWidthFactor) | bitOf(Field::kScaleY) |
                                          bitOf(Field::kFlags);

const PlainClass kPlainClasses[] = {
    {"LINE",
     &KxDbLine::desc,
     {{"KxDbLine", kExtrusion | bitOf(Field::kFirstPoint) | bitOf(Field::kSecondPoint),
       bitOf(Field::kFirstPoint) | bitOf(Field::kSecondPoint)}},
     &storeLine},
    {"CIRCLE",
     &KxDbCircle::desc,
     {{"KxDbCircle", kExtrusion | kCircleMandatory, kCircleMandatory}},
     &storeCircle},
    {"ARC",
     &KxDbArc::desc,
     {{"KxDbCircle", kExtrusion | kCircleMandatory, kCircleMandatory},
      {"KxDbArc", bitOf(Field::kStartAngle) | bitOf(Field::kEndAngle),
       bitOf(Field::kStartAngle) | bitOf(Field::kEndAngle)}},
     &storeArc},
    {"POINT",
     &KxDbPoint::desc,
     {{"KxDbPoint", kExtrusion | bitOf(Field::kFirstPoint) | bitOf(Field::kStartAngle),
       bitOf(Field::kFirstPoint)}},
     &storePoint},
    // The class of a trace or a solid requires no corner.
    {"TRACE", &KxDbTrace::desc, {{"KxDbTrace", kExtrusion | kCorners, 0}}, &storeTrace},
    {"SOLID", &KxDbSolid::desc, {{"KxDbTrace", kExtrusion | kCorners, 0}}, &storeTrace},
    // The text's class comes twice: the vertical mode stands in a second part of its own.
    {"TEXT",
     &KxDbText::desc,
     {{"KxDbText", kTextFields, kTextMandatory}, {"KxDbText", bitOf(Field::kVerticalMode), 0}},
     &storeText,
     false},
    {"LWPOLYLINE",
     &KxDbPolyline::desc,
     {{"KxDbPolyline", 0, 0, ClassSection::Form::kVertexRuns}},
     &storePolyline,
     false},
    // A multiple insert has a marker of its own, and an insert with attributes a group 66 of 1.
    {"INSERT",
     &KxDbBlockReference::desc,
     {{"KxDbBlockReference", kInsertFields, kInsertMandatory}},
     &storeInsert,
     false,
     &findInsertedBlock,
     true},
    {"HATCH",
     &KxDbHatch::desc,
     {{"KxDbHatch", 0, 0, ClassSection::Form::kHatch}},
     &storeHatch,
     false,
     &findBoundaryIds},
    // The class of a polyline or a vertex is the one that its last marker names; the vertices of
    // a polyline whose class is another follow markers of their own. The class of the polyline
    // ignores its group 66.
    {"POLYLINE",
     &KxDb2dPolyline::desc,
     {{"KxDb2dPolyline", k2dPolylineFields, 0}},
     &store2dPolyline,
     false,
     nullptr,
     true,
     true},
    {"VERTEX",
     &KxDb2dVertex::desc,
     {{"KxDbVertex", 0, 0}, {"KxDb2dVertex", k2dVertexFields, bitOf(Field::kFirstPoint)}},
     &store2dVertex,
     false,
     nullptr,
     true,
     true},
    {"SEQEND", &KxDbSequenceEnd::desc, {}, &storeSequenceEnd, false, nullptr, false, true},
};

/// The marker of the class's last section, which names its class: the markers are written out in
/// the table, so each ends in a zero byte.
const char* lastMarkerOf(const PlainClass& plain) {
    const char* marker = nullptr;
    for (const ClassSection& section : plain.sections) {
        if (!section.marker.empty()) marker = section.marker.data();
    }
    return marker;
}

/// Whether the two names are the same, byte for byte. The names of the classes are short and
/// most differ from another in their first byte, so this compares in place, byte after byte.
bool isSameName(std::string_view name, std::string_view other) {
    if (name.size() != other.size()) return false;
    for (size_t place = 0; place < name.size(); ++place) {
        if (name[place] != other[place]) return false;
    }
    return true;
}

/// The place in kPlainClasses of the class of that name, or its size.
size_t placeOfPlainClass(std::string_view dxfName) {
    size_t place = 0;
    while (place < std::size(kPlainClasses) && !isSameName(kPlainClasses[place].dxfName, dxfName))
        ++place;
    return place;
}

/// The name of the class at that place in kPlainClasses, as the appending of its entities takes
/// it: made once, not for each entity.
const std::string& nameOfPlainClass(size_t place) {
    static const std::array<std::string, std::size(kPlainClasses)> names = [] {
        std::array<std::string, std::size(kPlainClasses)> made;
        for (size_t each = 0; each < made.size(); ++each)
            made[each] = std::string(kPlainClasses[each].dxfName);
        return made;
    }();
    return names[place];
}

/// Takes the groups of one plain entity, from the one after its group 0 to the next group 0,
/// which is then the current group.
class PlainGroupReader {
public:
    PlainGroupReader(KxDbDxfReaderOps& reader, PlainGroups& groups)
        : m_reader(reader), m_group(reader.group), m_groups(groups) {}

    /// False where the groups are not all of the plain form.
    bool read(const PlainClass& plain) {
        if (!next() || m_group.code != KxDb::kDxfHandle || !readHandle()) return false;
        if (!next() || !isMarker(kEntityClass)) return false;
        while (next() && m_group.code != KxDb::kDxfSubclass &&
               m_group.code != KxDb::kDxfObjectType) {
            if (!takeProperty()) return false;
        }
        for (const ClassSection& section : plain.sections) {
            if (section.marker.empty()) break;
            if (!readSectionOfItsForm(section)) return false;
        }
        return m_isRead && m_group.code == KxDb::kDxfObjectType;
    }

private:
    bool next() {
        m_isRead = m_reader.readGroup();
        return m_isRead;
    }

    bool readSectionOfItsForm(const ClassSection& section) {
        switch (section.form) {
            case ClassSection::Form::kFields:
                return readSection(section);
            case ClassSection::Form::kVertexRuns:
                return readVertexSection(section);
            case ClassSection::Form::kHatch:
                return isMarker(section.marker) && readHatch(m_groups.hatchGroups().fields) &&
                       next();
        }
        return false;
    }

    bool isMarker(std::string_view className) const {
        return m_isRead && m_group.code == KxDb::kDxfSubclass && m_group.text == className;
    }

    bool readHandle() {
        m_groups.common.handle = kxdbHandleOfText(m_group.text);
        return !m_groups.common.handle.isNull();
    }

    /// The current group is the class's marker. Reads up to the next marker or group 0.
    bool readSection(const ClassSection& section) {
        if (!isMarker(section.marker)) return false;
        Fields seen;
        while (next() && m_group.code != KxDb::kDxfSubclass &&
               m_group.code != KxDb::kDxfObjectType) {
            const Field field = fieldOf(m_group.code);
            const unsigned long bit = field == Field::kCount ? 0 : bitOf(field);
            if ((section.fields & bit) == 0 || seen[static_cast<size_t>(field)]) return false;
            seen.set(static_cast<size_t>(field));
            if (!takeField(field)) return false;
        }
        m_groups.given |= seen;
        return m_isRead && (seen.to_ulong() & section.mandatory) == section.mandatory;
    }

    /// The current group is the polyline's marker. Reads its count, its flags, constant width,
    /// elevation and thickness, each once, then as many vertices as the count says and the
    /// normal, up to the next group 0.
    bool readVertexSection(const ClassSection& section) {
        if (!isMarker(section.marker)) return false;
        if (!next() || m_group.code != kVertexCount) return false;
        const int32_t count = m_group.longValue;
        if (count < kLeastVertices) return false;
        KxDbImpPolyline::DxfFields& fields = m_groups.polylineFields();
        fields.points.reserve(std::min(count, kMostVerticesRoomedAhead));
        if (!next() || !readPolylineProperties(fields)) return false;
        while (m_isRead && m_group.code == KxDb::kDxfPoint) {
            if (std::cmp_greater_equal(fields.points.size(), count)) return false;
            if (!readVertex(fields)) return false;
        }
        if (!m_isRead || std::cmp_not_equal(fields.points.size(), count)) return false;
        if (m_group.code != KxDb::kDxfNormal) return true;
        KxGePoint3d normal;
        if (!readPoint(normal)) return false;
        fields.normal = normal.asVector();
        return next();
    }

    /// From the current group up to the first vertex, which is then the current group.
    bool readPolylineProperties(KxDbImpPolyline::DxfFields& fields) {
        bool isElevationSeen = false;
        bool isThicknessSeen = false;
        while (m_isRead && m_group.code != KxDb::kDxfPoint) {
            switch (m_group.code) {
                case KxDb::kDxfFlags:
                    if (fields.flags) return false;
                    fields.flags = static_cast<int16_t>(m_group.shortValue);
                    break;
                case kConstantWidth:
                    if (fields.constantWidth) return false;
                    fields.constantWidth = m_group.z;
                    break;
                case KxDb::kDxfElevation:
                    if (std::exchange(isElevationSeen, true)) return false;
                    m_groups.common.elevation = m_group.z;
                    break;
                case KxDb::kDxfThickness:
                    if (std::exchange(isThicknessSeen, true)) return false;
                    m_groups.common.thickness = m_group.z;
                    break;
                default:
                    return false;
            }
            next();
        }
        return m_isRead;
    }

    /// The current group is the x of a vertex: its y, then its two widths and its bulge where
    /// it has them. The group after it is then the current group.
    bool readVertex(KxDbImpPolyline::DxfFields& fields) {
        const auto vertex = static_cast<unsigned>(fields.points.size());
        KxGePoint2d& point = fields.points.emplace_back();
        point.x = m_group.x;
        if (!next() || m_group.code != KxDb::kDxfPointY) return false;
        point.y = m_group.y;
        if (!next()) return false;
        if (m_group.code == KxDbPolylineGroup::kStartWidth) {
            const double start = m_group.z;
            if (!next() || m_group.code != KxDbPolylineGroup::kEndWidth) return false;
            fields.widths.push_back({vertex, KxDbImpPolyline::Widths{start, m_group.z}});
            if (!next()) return false;
        }
        if (m_group.code != KxDbPolylineGroup::kBulge) return true;
        fields.bulges.push_back({vertex, m_group.z});
        return next();
    }

    static Field fieldOf(int code) {
        switch (code) {
            case KxDb::kDxfThickness:
                return Field::kThickness;
            case KxDb::kDxfPoint:
                return Field::kFirstPoint;
            case kSecondPoint:
                return Field::kSecondPoint;
            case kThirdPoint:
                return Field::kThirdPoint;
            case kFourthPoint:
                return Field::kFourthPoint;
            case kRadius:
                return Field::kRadius;
            case kStartAngle:
                return Field::kStartAngle;
            case kEndAngle:
                return Field::kEndAngle;
            case KxDb::kDxfNormal:
                return Field::kNormal;
            case kWidthFactor:
                return Field::kWidthFactor;
            case KxDb::kDxfText:
                return Field::kText;
            case KxDb::kDxfTextStyleName:
                return Field::kStyleName;
            case kGeneration:
                return Field::kGeneration;
            case kHorizontalMode:
                return Field::kHorizontalMode;
            case kVerticalMode:
                return Field::kVerticalMode;
            case KxDb::kDxfName:
                return Field::kBlockName;
            case KxDb::kDxfEntitiesFollow:
                return Field::kEntitiesFollow;
            case kScaleY:
                return Field::kScaleY;
            case kScaleZ:
                return Field::kScaleZ;
            case KxDb::kDxfFlags:
                return Field::kFlags;
            case KxDbPolylineGroup::kCurveType:
                return Field::kCurveType;
            default:
                return Field::kCount;
        }
    }

    bool takeField(Field field) {
        switch (field) {
            case Field::kThickness:
                m_groups.common.thickness = m_group.z;
                return true;
            case Field::kFirstPoint:
                return readCorner(m_groups.firstPoint);
            case Field::kSecondPoint:
                return readCorner(m_groups.secondPoint);
            case Field::kThirdPoint:
                return readCorner(m_groups.thirdPoint);
            case Field::kFourthPoint:
                return readCorner(m_groups.fourthPoint);
            case Field::kRadius:
                m_groups.radius = m_group.z;
                return true;
            case Field::kStartAngle:
                m_groups.startAngle = m_group.angle;
                return true;
            case Field::kEndAngle:
                m_groups.endAngle = m_group.angle;
                return true;
            case Field::kNormal: {
                KxGePoint3d normal;
                if (!readPoint(normal)) return false;
                m_groups.normal = normal.asVector();
                return true;
            }
            case Field::kWidthFactor:
                m_groups.widthFactor = m_group.z;
                return true;
            case Field::kText:
                m_groups.text = m_group.text;
                return true;
            case Field::kStyleName:
                m_groups.styleName = m_group.text;
                return true;
            case Field::kGeneration:
                m_groups.generation = static_cast<int16_t>(m_group.shortValue);
                return true;
            case Field::kHorizontalMode:
                m_groups.horizontalMode = static_cast<int16_t>(m_group.shortValue);
                return true;
            case Field::kVerticalMode:
                m_groups.verticalMode = static_cast<int16_t>(m_group.shortValue);
                return true;
            case Field::kBlockName:
                m_groups.blockName = m_group.text;
                return true;
            case Field::kEntitiesFollow:
                m_groups.entitiesFollow = static_cast<int16_t>(m_group.shortValue);
                return true;
            case Field::kScaleY:
                m_groups.scaleY = m_group.z;
                return true;
            case Field::kScaleZ:
                m_groups.scaleZ = m_group.z;
                return true;
            case Field::kFlags:
                m_groups.flags = static_cast<int16_t>(m_group.shortValue);
                return true;
            case Field::kCurveType:
                m_groups.curveType = static_cast<int16_t>(m_group.shortValue);
                return true;
            case Field::kCount:
                break;
        }
        return false;
    }

    /// The current group is the x of a point; its y and z must follow.
    bool readPoint(KxGePoint3d& point) {
        const int code = m_group.code;
        point.x = m_group.x;
        if (!next() || m_group.code != code + kNextCoordinate) return false;
        point.y = m_group.y;
        if (!next() || m_group.code != code + 2 * kNextCoordinate) return false;
        point.z = m_group.z;
        return true;
    }

    bool readCorner(KxGePoint3d& point) {
        if (!readPoint(point)) return false;
        m_groups.lastCornerZ = point.z;
        return true;
    }

    // A hatch's groups each stand in their place, as its class reads them; a count leads the
    // loops, the edges, the vertices, the knots, the boundary objects, the pattern lines, the
    // dashes and the seeds. Nothing is kept aside by a count: one that the groups do not meet
    // sends the hatch back to its class, as does a loop without edges or vertices, an edge of a
    // kind that its class would read otherwise, and anything that its class would refuse.

    bool nextIs(int code) { return next() && m_group.code == code; }

    /// A group of an angle's code holds an angle, which the reader has converted.
    double real() const {
        const bool isAngle = m_group.code >= KxDb::kDxfAngle && m_group.code < kPastAngles;
        return isAngle ? m_group.angle : m_group.z;
    }
    int16_t int16() const { return static_cast<int16_t>(m_group.shortValue); }
    bool flag() const { return int16() != 0; }

    /// The count of the next group, which must have that code; none below 0.
    std::optional<int32_t> nextCount(int code) {
        if (!nextIs(code) || m_group.longValue < 0) return std::nullopt;
        return m_group.longValue;
    }

    /// The current group is the x of a point of the plane; its y must follow.
    bool readPoint2d(KxGePoint2d& point) {
        const int code = m_group.code;
        point.x = m_group.x;
        if (!nextIs(code + kNextCoordinate)) return false;
        point.y = m_group.y;
        return true;
    }

    bool nextPoint2d(int code, KxGePoint2d& point) { return nextIs(code) && readPoint2d(point); }

    bool nextReal(int code, double& value) {
        if (!nextIs(code)) return false;
        value = real();
        return true;
    }

    bool nextFlag(int code, bool& value) {
        if (!nextIs(code)) return false;
        value = flag();
        return true;
    }

    /// The current group is the hatch's marker. Reads up to its last seed.
    bool readHatch(KxDbImpHatch::DxfFields& hatch) {
        KxGePoint3d origin;
        if (!nextIs(KxDbHatchGroup::kElevationGroup) || !readPoint(origin)) return false;
        hatch.elevation = origin.z;
        KxGePoint3d normal;
        if (!nextIs(KxDbHatchGroup::kNormalGroup) || !readPoint(normal)) return false;
        hatch.normal = normal.asVector();
        if (!nextIs(KxDbHatchGroup::kNameGroup)) return false;
        hatch.patternName = m_group.text;
        if (!nextFlag(KxDbHatchGroup::kSolidGroup, hatch.solidFill)) return false;
        if (!nextFlag(KxDbHatchGroup::kAssociativeGroup, hatch.associative)) return false;
        const std::optional<int32_t> loopCount = nextCount(KxDbHatchGroup::kLoopCountGroup);
        if (!loopCount) return false;
        for (int32_t loop = 0; loop < *loopCount; ++loop) {
            if (!readHatchLoop(hatch.loops)) return false;
        }
        if (!nextIs(KxDbHatchGroup::kStyleGroup)) return false;
        hatch.hatchStyle = int16();
        if (!nextIs(KxDbHatchGroup::kPatternTypeGroup)) return false;
        hatch.patternType = int16();
        if (!hatch.solidFill && !readPattern(hatch)) return false;
        if (KxDbImpHatch::hasDerivedLoop(hatch.loops) &&
            !nextReal(KxDbHatchGroup::kPixelSizeGroup, hatch.pixelSize))
            return false;
        const std::optional<int32_t> seedCount = nextCount(KxDbHatchGroup::kSeedCountGroup);
        if (!seedCount) return false;
        for (int32_t seed = 0; seed < *seedCount; ++seed) {
            KxGePoint2d point;
            if (!nextPoint2d(KxDbHatchGroup::kPointGroup, point)) return false;
            hatch.seedPoints.append(point);
        }
        return true;
    }

    /// A loop's type, its polyline or its edges, then its boundary objects.
    bool readHatchLoop(std::vector<KxDbHatchLoop>& loops) {
        const std::optional<int32_t> type = nextCount(KxDbHatchGroup::kLoopTypeGroup);
        if (!type) return false;
        if (*type & KxDbHatch::kLoopPolyline) {
            std::unique_ptr<KxDbHatchPolyLoop> polyline = readPolyLoop();
            if (!polyline) return false;
            loops.emplace_back(*type, std::move(polyline));
        } else {
            std::unique_ptr<KxDbHatchEdgeLoop> edges = readEdgeLoop();
            if (!edges) return false;
            loops.emplace_back(*type, std::move(edges));
        }
        return readBoundaryHandles(loops.size() - 1);
    }

    /// Null also where two following vertices are one, which its class refuses.
    std::unique_ptr<KxDbHatchPolyLoop> readPolyLoop() {
        bool hasBulges = false;
        bool closed = false;
        if (!nextFlag(KxDbHatchGroup::kHasBulgesGroup, hasBulges)) return nullptr;
        if (!nextFlag(KxDbHatchGroup::kClosedGroup, closed)) return nullptr;
        const std::optional<int32_t> count = nextCount(KxDbHatchGroup::kVertexCountGroup);
        if (!count || *count == 0) return nullptr;
        KxGePoint2dArray vertices;
        KxGeDoubleArray bulges;
        for (int32_t vertex = 0; vertex < *count; ++vertex) {
            KxGePoint2d point;
            if (!nextPoint2d(KxDbHatchGroup::kPointGroup, point)) return nullptr;
            vertices.append(point);
            if (!hasBulges) continue;
            double bulge = 0;
            if (!nextReal(KxDbHatchGroup::kBulgeGroup, bulge)) return nullptr;
            bulges.append(bulge);
        }
        bool isDegenerate = false;
        std::unique_ptr<KxDbHatchPolyLoop> loop =
            KxDbImpHatch::dxfPolyLoop(std::move(vertices), std::move(bulges), closed, isDegenerate);
        return isDegenerate ? nullptr : std::move(loop);
    }

    std::unique_ptr<KxDbHatchEdgeLoop> readEdgeLoop() {
        const std::optional<int32_t> count = nextCount(KxDbHatchGroup::kEdgeCountGroup);
        if (!count || *count == 0) return nullptr;
        auto loop = std::make_unique<KxDbHatchEdgeLoop>();
        for (int32_t edge = 0; edge < *count; ++edge) {
            if (!nextIs(KxDbHatchGroup::kEdgeTypeGroup)) return nullptr;
            KxDbImpHatch::DxfEdge filed;
            filed.type = int16();
            if (!readEdge(filed)) return nullptr;
            // A spline whose numbers make no curve is refused by its class.
            KxGeCurve2d* curve = filed.curve();
            if (!curve) return nullptr;
            loop->edges.append(filed.type, std::unique_ptr<KxGeCurve2d>(curve));
        }
        return loop;
    }

    bool readEdge(KxDbImpHatch::DxfEdge& edge) {
        using namespace KxDbHatchGroup;
        switch (edge.type) {
            case KxDbHatch::kLineEdge:
                return nextPoint2d(kPointGroup, edge.first) &&
                       nextPoint2d(kSecondPointGroup, edge.second);
            case KxDbHatch::kArcEdge:
                return nextPoint2d(kPointGroup, edge.first) && nextReal(kRadiusGroup, edge.size) &&
                       readArcEnds(edge);
            case KxDbHatch::kEllipseEdge:
                return nextPoint2d(kPointGroup, edge.first) &&
                       nextPoint2d(kSecondPointGroup, edge.second) &&
                       nextReal(kRatioGroup, edge.size) && readArcEnds(edge);
            case KxDbHatch::kSplineEdge:
                return readSpline(edge.spline);
            default:
                return false;
        }
    }

    /// An arc's or an ellipse's angles and its sense.
    bool readArcEnds(KxDbImpHatch::DxfEdge& edge) {
        return nextReal(KxDbHatchGroup::kStartAngleGroup, edge.startAngle) &&
               nextReal(KxDbHatchGroup::kEndAngleGroup, edge.endAngle) &&
               nextFlag(KxDbHatchGroup::kCounterClockwiseGroup, edge.isCounterClockwise);
    }

    bool readSpline(KxDbImpHatch::DxfSpline& spline) {
        using namespace KxDbHatchGroup;
        const std::optional<int32_t> degree = nextCount(kDegreeGroup);
        if (!degree) return false;
        spline.degree = *degree;
        if (!nextFlag(kRationalGroup, spline.rational)) return false;
        if (!nextFlag(kPeriodicGroup, spline.periodic)) return false;
        const std::optional<int32_t> knotCount = nextCount(kKnotCountGroup);
        const std::optional<int32_t> pointCount =
            knotCount ? nextCount(kControlPointCountGroup) : std::nullopt;
        if (!pointCount) return false;
        for (int32_t knot = 0; knot < *knotCount; ++knot) {
            double value = 0;
            if (!nextReal(kKnotGroup, value)) return false;
            spline.knots.append(value);
        }
        for (int32_t place = 0; place < *pointCount; ++place) {
            KxGePoint2d point;
            if (!nextPoint2d(kPointGroup, point)) return false;
            spline.points.append(point);
            if (!spline.rational) continue;
            double weight = 0;
            if (!nextReal(kWeightGroup, weight)) return false;
            spline.weights.append(weight);
        }
        return true;
    }

    /// The boundary objects of the loop at that place, which was read last.
    bool readBoundaryHandles(size_t loop) {
        const std::optional<int32_t> count = nextCount(KxDbHatchGroup::kIdCountGroup);
        if (!count) return false;
        std::vector<BoundaryHandle>& handles = m_groups.hatchGroups().boundaryHandles;
        for (int32_t place = 0; place < *count; ++place) {
            if (!nextIs(KxDbHatchGroup::kBoundaryGroup)) return false;
            handles.push_back({loop, KxDbHandle(m_group.text.c_str())});
        }
        return true;
    }

    /// The pattern's angle, scale and doubling, then its lines, each with its dashes. A line
    /// without an offset is refused by its class.
    bool readPattern(KxDbImpHatch::DxfFields& hatch) {
        using namespace KxDbHatchGroup;
        if (!nextReal(kPatternAngleGroup, hatch.patternAngle)) return false;
        if (!nextReal(kScaleGroup, hatch.patternScale)) return false;
        if (!nextFlag(kDoubleGroup, hatch.patternDouble)) return false;
        if (!nextIs(kPatternLineCountGroup)) return false;
        const uint16_t lineCount = static_cast<uint16_t>(int16());
        for (uint16_t place = 0; place < lineCount; ++place) {
            if (!readPatternLine(hatch.patternLines.emplace_back())) return false;
        }
        return true;
    }

    bool readPatternLine(KxDbHatchPatternLine& line) {
        using namespace KxDbHatchGroup;
        double baseX = 0;
        double baseY = 0;
        double offsetX = 0;
        double offsetY = 0;
        const bool isRead = nextReal(kLineAngleGroup, line.angle) && nextReal(kBaseXGroup, baseX) &&
                            nextReal(kBaseYGroup, baseY) && nextReal(kOffsetXGroup, offsetX) &&
                            nextReal(kOffsetYGroup, offsetY) && nextIs(kDashCountGroup);
        if (!isRead || (offsetX == 0 && offsetY == 0)) return false;
        line.basePoint.set(baseX, baseY);
        line.offset.set(offsetX, offsetY);
        const uint16_t dashCount = static_cast<uint16_t>(int16());
        for (uint16_t dash = 0; dash < dashCount; ++dash) {
            double length = 0;
            if (!nextReal(kDashGroup, length)) return false;
            line.dashes.append(length);
        }
        return true;
    }

    bool takeProperty() {
        KxDbCommonDxfGroups& common = m_groups.common;
        const Property property = propertyOf(m_group.code);
        if (property == Property::kCount || m_properties[static_cast<size_t>(property)])
            return false;
        m_properties.set(static_cast<size_t>(property));
        switch (property) {
            case Property::kPaperSpace:
                common.paperSpace = static_cast<int16_t>(m_group.shortValue);
                break;
            case Property::kLayer:
                common.layerName = m_group.text;
                break;
            case Property::kLinetype:
                common.linetypeName = m_group.text;
                break;
            case Property::kColor:
                common.color = static_cast<int16_t>(m_group.shortValue);
                break;
            case Property::kLinetypeScale:
                common.linetypeScale = m_group.z;
                break;
            case Property::kVisibility:
                common.visibility = static_cast<int16_t>(m_group.shortValue);
                break;
            case Property::kCount:
                break;
        }
        return true;
    }

    static Property propertyOf(int code) {
        switch (code) {
            case KxDb::kDxfPaperSpace:
                return Property::kPaperSpace;
            case KxDb::kDxfLayerName:
                return Property::kLayer;
            case KxDb::kDxfLinetypeName:
                return Property::kLinetype;
            case KxDb::kDxfColor:
                return Property::kColor;
            case KxDb::kDxfLinetypeScale:
                return Property::kLinetypeScale;
            case KxDb::kDxfVisibility:
                return Property::kVisibility;
            default:
                return Property::kCount;
        }
    }

    KxDbDxfReaderOps& m_reader;
    const KxDbDxfGroup& m_group;
    PlainGroups& m_groups;
    bool m_isRead = false;
    std::bitset<static_cast<size_t>(Property::kCount)> m_properties;
};

}  // namespace

KxDbDxfPlainRoad& kxdbDxfPlainRoad() {
    static KxDbDxfPlainRoad road;
    return road;
}

int kxdbDxfAppendToSpace(KxDbLegacyContext& context, KxDbEntity* entity, bool toPaperSpace,
                         KxDbAppendRun& run, KxDbRecordFill fill) {
    if (kxdbDxfPlainRoad().isRunTaken) {
        return scandrAppendToRun(context, entity, toPaperSpace, run, fill);
    }
    constexpr bool kDisplay = false;
    return scandrAddEntityToSpace(context, entity, toPaperSpace, kDisplay, fill);
}

KxRxClass* KxDbDxfClassEntityReader::plainClassAt(size_t place, const std::string& name) {
    static_assert(std::size(kPlainClasses) == kPlainClassCount);
    std::optional<KxRxClass*>& known = m_plainClasses[place];
    if (known) return *known;
    const PlainClass& plain = kPlainClasses[place];
    if (plain.isClassOfMarker) {
        known = kxrxFindClass(lastMarkerOf(plain));
    } else {
        findClass(name, known.emplace());
    }
    return *known;
}

KxDbDxfClassEntityReader::Road KxDbDxfClassEntityReader::readPlainEntity() {
    KxDbDxfPlainRoad& road = kxdbDxfPlainRoad();
    const size_t place = road.isTaken ? placeOfPlainClass(m_state.group.text) : kPlainClassCount;
    if (place == kPlainClassCount) return Road::kNotPlain;
    const PlainClass* plain = &kPlainClasses[place];
    KxRxClass* const rxClass = plainClassAt(place, m_state.group.text);
    // The drawing may give the name to a class of its own.
    if (rxClass != plain->rxClass()) return Road::kNotPlain;

    const KxDbDxfGroup entityType = m_state.group;
    const KxDbDxfReaderOps::Position start = m_state.reader.tell();
    const auto sendBack = [&] {
        m_state.reader.seek(start);
        m_state.group = entityType;
        m_filer.rewindFiler();
        return Road::kNotPlain;
    };
    // The filer starts the entity here, and its groups are read into the filer's own: nothing
    // asks the filer for anything before the entity reads its properties from it.
    m_filer.rewindFiler();
    PlainGroups groups(m_filer);
    groups.handleOwner = &m_state.database;
    if (!PlainGroupReader(m_state.reader, groups).read(*plain)) return sendBack();
    if (plain->prepare && !plain->prepare(groups)) return sendBack();
    // Its record is filled at once, after the one still owed, as the class's own reading does.
    if (!plain->isRecordFilledWhole) m_state.context().settleRecord();

    KxDbOpened<> entity = kxdbDxfCreateObject(rxClass, m_state);
    if (!entity) return sendBack();
    auto& added = static_cast<KxDbEntity&>(*entity);
    // A property that the drawing refuses is said by the class's own reading.
    if (added.imp()->dxfInProperties(m_filer) != Ozra::eOk) return sendBack();
    plain->store(added, groups);
    const std::string& name = nameOfPlainClass(place);
    if (plain->isOfSequence) {
        const VertexWidths inherited = name == "VERTEX"
                                           ? widthsToInherit(isGiven(groups, Field::kRadius),
                                                             isGiven(groups, Field::kWidthFactor))
                                           : VertexWidths();
        followWidths(added, name, inherited);
    }

    ++road.entitiesRead;
    if (!giveHandle(entity)) return Road::kFailed;
    // Nothing changes the entity before the section's reader settles the record: the next
    // entity's groups and object are read, or the entity loop settles it.
    const KxDbRecordFill fill =
        plain->isRecordFilledWhole ? KxDbRecordFill::kWhenAsked : KxDbRecordFill::kNow;
    const bool isAppended = appendPlain(entity, name, fill);
    return isAppended ? Road::kRead : Road::kFailed;
}
