// Entities of a release-12 file that hold only points, a few numbers and the common properties,
// read straight from their groups into their fields.
//
// A LINE, POINT, CIRCLE, ARC, TRACE or SOLID needs nothing of the entity record but a place to
// keep its values: its groups come in any order, and each is a property, a coordinate or a
// number of its own. What the record road does with them beyond keeping them is done here alike:
// a point of a line or a point entity whose z the file leaves out lies at the elevation of group
// 38, which also raises both points of a line that gives only one z; the other classes lie at the
// z of their first point, or else at the elevation; the normal becomes a unit vector; the paper
// space flag chooses the space; the handle is the file's, where the file keeps handles.
//
// Anything that the record road would say something of, or that takes more than the fields, sends
// the entity back to the record road, which reads it from its group 0 on: a layer that this read
// has not met yet (the record road makes it), a handle where the file keeps none, extended data,
// lists of an application, a group twice, a group of another kind, a point without its x or y, a
// number out of range, an elevation beside an explicit z, a normal that is not of unit length, a
// negative radius, an entity within a sequence or outside a block of the blocks section.

#include <array>
#include <cmath>

#include "database/core/angles.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/legacy_texts.h"
#include "database/core/legacy/scanner.h"
#include "database/core/stub.h"
#include "database/entities/arc_impl.h"
#include "database/entities/line_impl.h"
#include "database/entities/point_impl.h"
#include "database/entities/trace_impl.h"
#include "database/fileio/dxf/legacy_entities.h"
#include "database/fileio/dxf/messages.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/include/color.h"
#include "database/include/opened.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/named_class.h"

namespace {

using namespace KxR12;
using Road = KxDbDxfClassEntityReader::Road;

constexpr int kMostPoints = 4;
constexpr int kAxes = 3;
constexpr unsigned kAllAxes = (1u << kAxes) - 1;
constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kZ = 2;
constexpr unsigned kPlaneAxes = 0b011;
constexpr unsigned kZAxis = 0b100;
constexpr int kCodesPerAxis = KxDb::kDxfPointY - KxDb::kDxfPoint;
constexpr int kLastPointCode = KxDb::kDxfPoint + kAxes * kCodesPerAxis - 1;
constexpr double kExtrusionTolerance = 1e-6;
/// The group code of one coordinate of a point, or of the normal.
constexpr int pointCode(int point, int axis) {
    return KxDb::kDxfPoint + axis * kCodesPerAxis + point;
}
constexpr int normalCode(int axis) {
    return KxDb::kDxfNormal + axis * kCodesPerAxis;
}
/// No group has this code: what follows a LINE's last coordinate is taken as it comes.
constexpr int kNoCoordinate = KxDb::kDxfNoItem;
/// The layer index of an entity whose layer this read has not met.
constexpr int32_t kUnmetLayer = -1;

/// The numbers beside the points.
enum class Real : uint8_t { kRadius, kFirstAngle, kSecondAngle, kCount };

constexpr unsigned bitOf(Real real) {
    return 1u << static_cast<unsigned>(real);
}

/// The properties of every entity, each of which may come once.
enum class Property : uint8_t {
    kLayer,
    kLinetype,
    kColor,
    kElevation,
    kThickness,
    kLinetypeScale,
    kVisibility,
    kPaperSpace,
    kHandle,
    kCount
};

constexpr unsigned bitOf(Property property) {
    return 1u << static_cast<unsigned>(property);
}

/// What the groups of one plain entity gave, in the record road's terms.
struct PlainGroups {
    std::array<KxGePoint3d, kMostPoints> points{};
    std::array<unsigned, kMostPoints> pointAxes{};  ///< The axes given, a bit each.
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    unsigned normalAxes = 0;
    std::array<double, static_cast<size_t>(Real::kCount)> reals{};
    unsigned realsGiven = 0;
    unsigned propertiesGiven = 0;
    int16_t color = KxCmColor::kByLayer;
    double linetypeScale = 1;
    int16_t invisible = 0;
    int16_t paperSpace = 0;
    double elevation = 0;
    double thickness = 0;
    /// What the layer's name found among the layers that this read has met.
    int32_t layerIndex = kUnmetLayer;

    bool has(Property property) const { return propertiesGiven & bitOf(property); }
    /// False for the second time.
    bool take(Property property) {
        const unsigned bit = bitOf(property);
        return !(std::exchange(propertiesGiven, propertiesGiven | bit) & bit);
    }
    double real(Real which) const { return reals[static_cast<size_t>(which)]; }
};

/// A class of the plain road of release 12, and how its fields are stored.
struct LegacyPlainClass {
    int16_t type;
    KxDbNamedClass rxClass;
    int pointCount;
    /// Points in space, whose missing z is the elevation; else points in the plane of the
    /// normal, at the elevation.
    bool hasSpatialPoints;
    unsigned reals;     ///< The bits of the numbers that it may hold.
    unsigned required;  ///< Those that must come.
    void (*store)(KxDbImpEntity& entity, const PlainGroups& groups);
};

void storeLine(KxDbImpEntity& entity, const PlainGroups& groups) {
    auto& line = static_cast<KxDbImpLine&>(entity);
    line.storePoints(groups.points[0], groups.points[1]);
    line.storeExtrusion(groups.thickness, groups.normal);
}

void storePoint(KxDbImpEntity& entity, const PlainGroups& groups) {
    auto& point = static_cast<KxDbImpPoint&>(entity);
    point.storePosition(groups.points[0], groups.real(Real::kFirstAngle));
    point.storeExtrusion(groups.thickness, groups.normal);
}

void storeCircle(KxDbImpEntity& entity, const PlainGroups& groups) {
    auto& circle = static_cast<KxDbImpCircle&>(entity);
    const KxGePoint3d& center = groups.points[0];
    circle.storeEcsCenterAndRadius({center.x, center.y, groups.elevation},
                                   groups.real(Real::kRadius));
    circle.storeExtrusion(groups.thickness, groups.normal);
}

void storeArc(KxDbImpEntity& entity, const PlainGroups& groups) {
    storeCircle(entity, groups);
    auto& arc = static_cast<KxDbImpArc&>(entity);
    arc.setStartAngle(groups.real(Real::kFirstAngle));
    arc.setEndAngle(groups.real(Real::kSecondAngle));
}

void storeTrace(KxDbImpEntity& entity, const PlainGroups& groups) {
    auto& trace = static_cast<KxDbImpTrace&>(entity);
    for (int corner = 0; corner < KxDbImpTrace::kCornerCount; ++corner) {
        trace.corners[corner] = {groups.points[corner].x, groups.points[corner].y};
    }
    trace.elevation = groups.elevation;
    trace.storeExtrusion(groups.thickness, groups.normal);
}

constexpr unsigned kCircleReals = bitOf(Real::kRadius);
constexpr unsigned kArcReals = kCircleReals | bitOf(Real::kFirstAngle) | bitOf(Real::kSecondAngle);

// The classes look themselves up by name, as the record road's do, on first use.
LegacyPlainClass gLegacyPlainClasses[] = {
    {kLine, KxDbNamedClass("KxDbLine"), 2, true, 0, 0, &storeLine},
    {kPoint, KxDbNamedClass("KxDbPoint"), 1, true, bitOf(Real::kFirstAngle), 0, &storePoint},
    {kCircle, KxDbNamedClass("KxDbCircle"), 1, false, kCircleReals, kCircleReals, &storeCircle},
    {kArc, KxDbNamedClass("KxDbArc"), 1, false, kArcReals, kArcReals, &storeArc},
    {kTrace, KxDbNamedClass("KxDbTrace"), 4, false, 0, 0, &storeTrace},
    {kSolid, KxDbNamedClass("KxDbSolid"), 4, false, 0, 0, &storeTrace},
};

LegacyPlainClass* legacyPlainClassOf(int16_t type) {
    for (LegacyPlainClass& plain : gLegacyPlainClasses) {
        if (plain.type == type) return &plain;
    }
    return nullptr;
}

using LayerIndexes = KxDbDxfLegacyEntityReader::LayerIndexes;

/// Takes the groups of one plain entity, from the one after its group 0 to the next group 0,
/// which is then the current group. Its layer is found by its name's bytes as its group is read;
/// the names of its linetype and handle are kept for the caller.
class GroupTaker {
public:
    GroupTaker(KxDbDxfReaderOps& reader, const LegacyPlainClass& plain, PlainGroups& groups,
               const LayerIndexes& layers, std::string& linetype, std::string& handle)
        : m_reader(reader),
          m_group(reader.group),
          m_plain(plain),
          m_groups(groups),
          m_layers(layers),
          m_linetype(linetype),
          m_handle(handle) {}

    /// False where a group is not of the plain form, or the file ends.
    bool read() {
        bool isRead = m_reader.readGroup();
        while (isRead) {
            if (m_group.code == KxDb::kDxfObjectType) return true;
            if (m_group.code == pointCode(0, kX) && m_plain.type == kLine) {
                if (!takeLineCoordinates(isRead)) return false;
                continue;
            }
            if (!take()) return false;
            isRead = m_reader.readGroup();
        }
        return false;
    }

private:
    /// Takes the coordinates of a LINE that stand in their written order, each point's x, y and
    /// z, from the current group, its first point's x, on, each as take() would but without its
    /// switch. The group after them is then the current one, which the caller takes next, and
    /// `isRead` tells whether the file gave one. False where an axis was given before.
    bool takeLineCoordinates(bool& isRead) {
        KxGePoint3d& start = m_groups.points[0];
        KxGePoint3d& end = m_groups.points[1];
        unsigned startAxes = 0;
        unsigned endAxes = 0;
        // Keeps the value and reads the next group; true where that is the coordinate after.
        const auto keep = [&](double& place, double value, unsigned& axes, int axis, int next) {
            place = value;
            axes |= 1u << axis;
            isRead = m_reader.readGroup();
            return isRead && m_group.code == next;
        };
        const bool isWhole = keep(start.x, m_group.x, startAxes, kX, pointCode(0, kY)) &&
                             keep(start.y, m_group.y, startAxes, kY, pointCode(0, kZ)) &&
                             keep(start.z, m_group.z, startAxes, kZ, pointCode(1, kX)) &&
                             keep(end.x, m_group.x, endAxes, kX, pointCode(1, kY)) &&
                             keep(end.y, m_group.y, endAxes, kY, pointCode(1, kZ)) &&
                             keep(end.z, m_group.z, endAxes, kZ, kNoCoordinate);
        static_cast<void>(isWhole);
        unsigned& startGiven = m_groups.pointAxes[0];
        unsigned& endGiven = m_groups.pointAxes[1];
        const bool isTwice = (startGiven & startAxes) != 0 || (endGiven & endAxes) != 0;
        startGiven |= startAxes;
        endGiven |= endAxes;
        return !isTwice;
    }

    bool take() {
        const int code = m_group.code;
        switch (code) {
            case KxDb::kDxfLayerName:
                return takeLayer();
            case KxDb::kDxfLinetypeName:
                return takeText(Property::kLinetype, m_linetype);
            case KxDb::kDxfHandle:
                return takeText(Property::kHandle, m_handle);
            case KxDb::kDxfColor:
                return takeColor();
            case KxDb::kDxfElevation:
                return takeReal(Property::kElevation, m_groups.elevation);
            case KxDb::kDxfThickness:
                return takeReal(Property::kThickness, m_groups.thickness);
            case KxDb::kDxfLinetypeScale:
                if (m_group.z > 0) m_groups.linetypeScale = m_group.z;
                return m_groups.take(Property::kLinetypeScale);
            case KxDb::kDxfVisibility:
                return takeShort(Property::kVisibility, m_groups.invisible);
            case KxDb::kDxfPaperSpace:
                return takeShort(Property::kPaperSpace, m_groups.paperSpace);
            case KxDb::kDxfSubclass:
                return true;
            case KxDb::kDxfReal:
                return takeNumber(Real::kRadius, m_group.z);
            case KxDb::kDxfAngle:
                return takeNumber(Real::kFirstAngle, kxdbNormalizeAngle(m_group.angle));
            case KxDb::kDxfAngle + 1:
                return takeNumber(Real::kSecondAngle, kxdbNormalizeAngle(m_group.angle));
            // The coordinates that a plain class may hold, each straight to its place.
            case pointCode(0, kX):
                return takePointAxis(0, kX, m_group.x);
            case pointCode(0, kY):
                return takePointAxis(0, kY, m_group.y);
            case pointCode(0, kZ):
                return takePointAxis(0, kZ, m_group.z);
            case pointCode(1, kX):
                return takePointAxis(1, kX, m_group.x);
            case pointCode(1, kY):
                return takePointAxis(1, kY, m_group.y);
            case pointCode(1, kZ):
                return takePointAxis(1, kZ, m_group.z);
            case pointCode(2, kX):
                return takePointAxis(2, kX, m_group.x);
            case pointCode(2, kY):
                return takePointAxis(2, kY, m_group.y);
            case pointCode(2, kZ):
                return takePointAxis(2, kZ, m_group.z);
            case pointCode(3, kX):
                return takePointAxis(3, kX, m_group.x);
            case pointCode(3, kY):
                return takePointAxis(3, kY, m_group.y);
            case pointCode(3, kZ):
                return takePointAxis(3, kZ, m_group.z);
            case normalCode(kX):
                return takeNormalAxis(kX, m_group.x);
            case normalCode(kY):
                return takeNormalAxis(kY, m_group.y);
            case normalCode(kZ):
                return takeNormalAxis(kZ, m_group.z);
            default:
                return takeCoordinate(code);
        }
    }

    bool takePointAxis(int point, int axis, double value) {
        if (point >= m_plain.pointCount) return false;
        m_groups.points[point][axis] = value;
        return takeAxis(m_groups.pointAxes[point], axis);
    }

    bool takeNormalAxis(int axis, double value) {
        m_groups.normal[axis] = value;
        return takeAxis(m_groups.normalAxes, axis);
    }

    bool takeLayer() {
        const auto layer = m_layers.find(m_group.text.view());
        if (layer != m_layers.end()) m_groups.layerIndex = layer->second;
        return m_groups.take(Property::kLayer);
    }

    bool takeText(Property property, std::string& text) {
        text = m_group.text;
        return m_groups.take(property);
    }

    bool takeColor() {
        m_groups.color = static_cast<int16_t>(m_group.shortValue);
        const bool isValid = m_groups.color >= 0 && m_groups.color <= KxDb::kColorByLayer;
        return isValid && m_groups.take(Property::kColor);
    }

    bool takeReal(Property property, double& value) {
        value = m_group.z;
        return m_groups.take(property);
    }

    bool takeShort(Property property, int16_t& value) {
        value = static_cast<int16_t>(m_group.shortValue);
        return m_groups.take(property);
    }

    bool takeNumber(Real which, double value) {
        const unsigned bit = bitOf(which);
        if (!(m_plain.reals & bit) || (m_groups.realsGiven & bit)) return false;
        m_groups.realsGiven |= bit;
        m_groups.reals[static_cast<size_t>(which)] = value;
        return true;
    }

    /// A coordinate that the cases above do not name: of a point or of the normal.
    bool takeCoordinate(int code) {
        const std::array<double, kAxes> values = {m_group.x, m_group.y, m_group.z};
        if (code >= KxDb::kDxfNormal && code < KxDb::kDxfNormal + kAxes * kCodesPerAxis &&
            (code - KxDb::kDxfNormal) % kCodesPerAxis == 0) {
            const int axis = (code - KxDb::kDxfNormal) / kCodesPerAxis;
            return takeNormalAxis(axis, values[axis]);
        }
        if (code < KxDb::kDxfPoint || code > kLastPointCode) return false;
        const int point = (code - KxDb::kDxfPoint) % kCodesPerAxis;
        const int axis = (code - KxDb::kDxfPoint) / kCodesPerAxis;
        return takePointAxis(point, axis, values[axis]);
    }

    static bool takeAxis(unsigned& given, int axis) {
        const unsigned bit = 1u << axis;
        return !(std::exchange(given, given | bit) & bit);
    }

    KxDbDxfReaderOps& m_reader;
    const KxDbDxfGroup& m_group;
    const LegacyPlainClass& m_plain;
    PlainGroups& m_groups;
    const LayerIndexes& m_layers;
    std::string& m_linetype;
    std::string& m_handle;
};

/// Gives the points their z and the entity its elevation, as the record road does. False where
/// the record road would say something of them, or refuse them.
bool settleGroups(const LegacyPlainClass& plain, PlainGroups& groups) {
    bool allZ = true;
    for (int point = 0; point < plain.pointCount; ++point) {
        const unsigned axes = groups.pointAxes[point];
        if ((axes & kPlaneAxes) != kPlaneAxes) return false;
        allZ = allZ && (axes & kZAxis);
    }
    if (groups.normalAxes != 0 && groups.normalAxes != kAllAxes) return false;
    if ((groups.realsGiven & plain.required) != plain.required) return false;

    // The normal, or a z of a point in the plane, makes the z explicit; so do the z of every
    // point in space.
    bool hasPlaneZ = false;
    for (int point = 0; point < plain.pointCount; ++point) {
        hasPlaneZ = hasPlaneZ || (groups.pointAxes[point] & kZAxis);
    }
    const bool isExplicit = groups.normalAxes != 0 || (plain.hasSpatialPoints ? allZ : hasPlaneZ);
    // The record road says that it ignores the elevation.
    if (isExplicit && groups.has(Property::kElevation)) return false;
    if (plain.hasSpatialPoints) {
        for (int point = 0; point < plain.pointCount; ++point) {
            const bool hasZ = groups.pointAxes[point] & kZAxis;
            if (!isExplicit || !hasZ) groups.points[point].z = groups.elevation;
        }
    } else if (isExplicit && (groups.pointAxes[0] & kZAxis)) {
        groups.elevation = groups.points[0].z;
    }
    // A radius below zero, and a normal not of unit length, the record road mends and says so.
    if ((plain.reals & bitOf(Real::kRadius)) && groups.real(Real::kRadius) < 0) return false;
    const double length = groups.normal.length();
    if (!(std::abs(length - 1) < kExtrusionTolerance)) return false;
    groups.normal = groups.normal / length;
    return true;
}

using PlainIndexes = KxDbDxfLegacyEntityReader::PlainIndexes;

/// The entity takes its handle, the file's or a new one, before it joins its space or block, so
/// that the record of the last one is filled only when it is asked for. Entities that follow one
/// another into a space are appended as a run.
bool appendPlain(KxDbDxfReadState& state, KxDbEntity* entity, int16_t type, bool toPaperSpace,
                 KxDbHandle handle, KxDbAppendRun& run) {
    KxDbImpDatabase& database = state.database;
    if (handle.isNull()) database.allocateHandle(handle);
    if (database.addObjectAtHandle(nullptr, entity, handle) != Ozra::eOk) {
        delete entity;
        return kxdbDxfFail(KxDxf::kEntityNotAppended, kxdbLegacyTypeName(type));
    }
    const KxDbObjectId id = entity->objectId();
    KxDbLegacyContext& context = state.context();
    const int result = state.inBlocks ? scandrAddEntity(context, entity, KxDbRecordFill::kWhenAsked)
                                      : kxdbDxfAppendToSpace(context, entity, toPaperSpace, run);
    if (result != 0) return kxdbDxfFail(KxDxf::kEntityNotAppended, kxdbLegacyTypeName(type));
    state.noteStored(id);
    return true;
}

using PlainRecords = KxDbDxfLegacyEntityReader::PlainRecords;

bool makePlain(KxDbDxfReadState& state, KxRxClass& rxClass, const LegacyPlainClass& plain,
               const PlainGroups& groups, const PlainIndexes& indexes, PlainRecords& records,
               KxDbAppendRun& run) {
    KxDbDatabase* const drawing = state.context().state().currentDrawing;
    auto* entity = static_cast<KxDbEntity*>(rxClass.create());
    if (!entity) return kxdbDxfFail(KxDxf::kEntityNotAppended, kxdbLegacyTypeName(plain.type));
    KxDbImpEntity& imp = *entity->imp();
    imp.recordModified();
    imp.storeLayerId(records.layers.idAt(indexes.layer, drawing));
    imp.storeColorIndex(static_cast<uint16_t>(groups.color));
    imp.storeLinetypeId(records.linetypes.idAt(indexes.linetype, drawing));
    imp.storeLinetypeScale(groups.linetypeScale);
    imp.storeInvisibility(groups.invisible != 0);
    plain.store(imp, groups);
    return appendPlain(state, entity, plain.type, groups.paperSpace != 0, indexes.handle, run);
}

}  // namespace

size_t KxDbDxfLegacyEntityReader::NameHash::operator()(std::string_view text) const {
    // The 64-bit Fowler-Noll-Vo hash, which mixes each byte in as it comes.
    constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325;
    constexpr uint64_t kPrime = 0x100000001b3;
    uint64_t hash = kOffsetBasis;
    for (const char byte : text) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= kPrime;
    }
    return static_cast<size_t>(hash);
}

bool KxDbDxfLegacyEntityReader::SameName::operator()(std::string_view first,
                                                     std::string_view second) const {
    if (first.size() != second.size()) return false;
    for (size_t at = 0; at < first.size(); ++at) {
        if (first[at] != second[at]) return false;
    }
    return true;
}

bool KxDbDxfLegacyEntityReader::isPlainRoadOpen() const {
    if (m_sequence.type != kNoEntity) return false;
    return !m_state.inBlocks || m_inBlock;
}

KxDbDxfClassEntityReader::Road KxDbDxfLegacyEntityReader::readPlainEntity(int16_t type) {
    KxDbDxfPlainRoad& road = kxdbDxfPlainRoad();
    LegacyPlainClass* plain = road.isTaken ? legacyPlainClassOf(type) : nullptr;
    if (!plain || !isPlainRoadOpen()) return Road::kNotPlain;
    KxRxClass* const rxClass = plain->rxClass.desc();
    if (!rxClass) return Road::kNotPlain;

    const KxDbDxfGroup entityType = m_group;
    const KxDbDxfReaderOps::Position start = m_state.reader.tell();
    PlainGroups groups;
    GroupTaker taker(m_state.reader, *plain, groups, m_layerIndexes, m_plainLinetype,
                     m_plainHandle);
    PlainIndexes indexes;
    if (!taker.read() || !settleGroups(*plain, groups) ||
        !findPlainIndexes(groups.propertiesGiven, groups.layerIndex, indexes)) {
        m_state.reader.seek(start);
        m_state.group = entityType;
        return Road::kNotPlain;
    }
    ++road.entitiesRead;
    const bool isMade =
        makePlain(m_state, *rxClass, *plain, groups, indexes, m_plainRecords, m_appendRun);
    return isMade ? Road::kRead : Road::kFailed;
}

/// What the record road looks up for the entity: its layer among those that this read has met,
/// its linetype, its handle. False where the record road would take another step or say
/// something.
bool KxDbDxfLegacyEntityReader::findPlainIndexes(unsigned propertiesGiven, int32_t layerIndex,
                                                 PlainIndexes& indexes) {
    const auto has = [&](Property property) { return (propertiesGiven & bitOf(property)) != 0; };
    if (!has(Property::kLayer) || layerIndex < 0) return false;
    indexes.layer = layerIndex;
    if (!findPlainHandle(has(Property::kHandle), indexes.handle)) return false;
    if (!has(Property::kLinetype)) return true;
    const std::optional<int32_t> linetype =
        linetypeIndexOf(kxdbUpperCaseName(m_plainLinetype.c_str()));
    if (!linetype) return false;
    indexes.linetype = *linetype;
    return true;
}

bool KxDbDxfLegacyEntityReader::findPlainHandle(bool hasHandle, KxDbHandle& handle) {
    const bool needsHandle = m_state.handlesOn && !m_state.inBlocks && !m_state.entitiesOnly;
    if (!hasHandle) return !needsHandle;
    // The handle of an entity read for a drawing of its own is translated, and one of a file
    // without handles is said to be ignored: both are the record road's.
    if (m_state.entitiesOnly || !m_state.handlesOn) return false;
    if (!kxdbHexToHandle(m_plainHandle.c_str(), handle)) return false;
    const KxDbStub* stub = m_state.database.makeHandleTable().findStub(handle);
    return !(stub && stub->hasObject());
}
