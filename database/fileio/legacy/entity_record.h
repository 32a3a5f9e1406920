#pragma once

// The legacy engine holds one entity at a time, in the form that release 12 gives it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "database/include/color.h"
#include "database/include/handle.h"
#include "database/include/object_id.h"
#include "database/tables/symbol_table_record_impl.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

namespace KxR12 {

/// An erased entity has the negative of its code.
enum EntityType : int16_t {
    kNoEntity = 0,
    kLine = 1,
    kPoint = 2,
    kCircle = 3,
    kShape = 4,
    kRepeat = 5,
    kEndRepeat = 6,
    kText = 7,
    kArc = 8,
    kTrace = 9,
    kSolid = 11,
    kBlock = 12,
    kEndBlock = 13,
    kInsert = 14,
    kAttributeDefinition = 15,
    kAttribute = 16,
    kSequenceEnd = 17,
    kJump = 18,  ///< No entity: a file goes on elsewhere.
    kPolyline = 19,
    kVertex = 20,
    k3dLine = 21,
    k3dFace = 22,
    kDimension = 23,
    kViewport = 24,
    kOtherEntity = 26,  ///< Of a class that release 12 did not have.
};

enum PolylineFlag {
    kClosed = 0x01,  ///< A mesh: in its M direction.
    kCurveFit = 0x02,
    kSplineFit = 0x04,
    k3dPolyline = 0x08,
    kPolygonMesh = 0x10,
    kClosedInN = 0x20,
    kPolyFaceMesh = 0x40,
    kContinuousLinetype = 0x80,
    kNotPlanar = k3dPolyline | kPolygonMesh | kPolyFaceMesh,
};

enum VertexFlag {
    kCurveFitVertex = 0x01,
    kHasTangent = 0x02,
    kSplineFitVertex = 0x08,
    kSplineFrameVertex = 0x10,
    k3dPolylineVertex = 0x20,
    kMeshVertex = 0x40,
    kPolyFaceVertex = 0x80,  ///< A face record, unless kMeshVertex is set too.
    kSpatialVertex = k3dPolylineVertex | kMeshVertex | kPolyFaceVertex,
};

enum CurveType { kNoCurve = 0, kQuadraticSpline = 5, kCubicSpline = 6, kBezierSurface = 8 };

enum DimensionType {
    kRotatedDimension = 0,
    kAlignedDimension = 1,
    k2LineAngularDimension = 2,
    kDiametricDimension = 3,
    kRadialDimension = 4,
    k3PointAngularDimension = 5,
    kOrdinateDimension = 6,

    kOwnsBlock = 0x20,
    kOrdinateAlongX = 0x40,
    kTextPlacedByUser = 0x80,
    kDimensionFlags = 0xF0,
};

/// The version codes at which the format of a drawing file changed.
enum Version {
    kFirstWithDragModes = 5,
    kFirstWithAssociativeDimensions = 10,
    kFirstWith3dPoints = 12,
    kFirstWithChecksums = 14,
    kFirstWithUseCounts = 15,
    kFirstWithWideLinetypeIndex = 16,
    kFirstWithTaggedNames = 17,
    kLatestVersion = 21,
};

}  // namespace KxR12

/// Only the values of the entity's type mean anything; the others are left from earlier entities.
/// Table records are named by their index in the current drawing. The record's extended data is
/// the `entityXdata()` of its context, and the entity that it came from its scanner's `openEntity`.
struct KxDbEntityRecord {
    /// Gives what all types have the values of an entity that states none.
    void resetCommonValues();

    int16_t type = KxR12::kNoEntity;
    int32_t layerIndex = 0;
    int32_t color = KxCmColor::kByLayer;
    int32_t linetypeIndex = KxDb::kByLayerLinetypeIndex;
    double linetypeScale = 1;
    /// Whether vertices or attributes, and then a sequence end, come next.
    bool entitiesFollow = false;
    std::array<int16_t, 2> commonWords = {};  ///< kept, and never interpreted
    int16_t paperSpace = 0;
    int16_t invisible = 0;
    /// The z of the type's 2D points, along the extrusion.
    double elevation = 0;
    double thickness = 0;
    KxGeVector3d extrusion{0, 0, 1};
    KxDbHandle handle;

    /// The ends of a line, or the corners of a trace, solid or face. The first is also the place
    /// of a point, of an insert, and of a dimension's block.
    std::array<KxGePoint3d, 4> points;
    double xAxisAngle = 0;  ///< of a point
    int32_t invisibleEdges = 0;

    // Circles, arcs and viewports.
    KxGePoint3d center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    double viewportWidth = 0;
    double viewportHeight = 0;
    int32_t viewportIndex = 0;  ///< in the VX table

    // Texts, attributes and shapes.
    KxGePoint3d textPosition;
    KxGePoint3d alignmentPoint;
    double textHeight = 0;
    double textRotation = 0;
    double widthFactor = 1;
    double obliqueAngle = 0;
    int32_t textStyleIndex = 0;
    int32_t generationFlags = 0;
    int32_t horizontalMode = 0;
    int32_t verticalMode = 0;
    std::string text;
    std::string prompt;
    std::string tag;
    int32_t attributeFlags = 0;
    int32_t fieldLength = 0;
    int32_t shapeNumber = 0;
    int32_t shapeStyleIndex = 0;

    // Block begins.
    KxGePoint3d basePoint;
    std::string blockPath;
    std::string blockName;

    // Inserts, and the blocks of dimensions.
    int32_t blockIndex = -1;
    KxGeVector3d scale{1, 1, 1};
    double rotation = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    double columnSpacing = 0;
    double rowSpacing = 0;

    // Sequence ends.
    int32_t sequenceWord = 0;  ///< kept, and never interpreted
    KxDbObjectId sequenceOwner;

    // Polylines. A polyface mesh has its vertices as M and its faces as N.
    int32_t polylineFlags = 0;
    double defaultStartWidth = 0;
    double defaultEndWidth = 0;
    double defaultBulge = 0;
    int32_t meshCountM = 0;
    int32_t meshCountN = 0;
    int32_t surfaceDensityM = 0;
    int32_t surfaceDensityN = 0;
    int32_t curveType = KxR12::kNoCurve;

    // Vertices.
    KxGePoint3d vertexPosition;
    double startWidth = 0;
    double endWidth = 0;
    double bulge = 0;
    double tangent = 0;
    int32_t vertexFlags = 0;
    std::array<int32_t, 4> faceIndexes = {};

    // Dimensions.
    int32_t dimensionType = 0;
    int32_t dimStyleIndex = -1;
    std::string dimensionText;
    KxGePoint3d definitionPoint;
    KxGePoint3d textMiddle;
    std::array<KxGePoint3d, 3> dimensionPoints;  ///< of the groups 13, 14 and 15
    KxGePoint3d arcPoint;
    double leaderLength = 0;
    double dimensionAngle = 0;
    double extensionLineAngle = 0;
    double dimensionTextAngle = 0;
    double horizontalDirection = 0;
};

/// The record of the context in use. A caller with a context at hand takes its `entityRecord()`.
KxDbEntityRecord& kxdbEntityRecord();

/// One value that an entity type has beyond the common ones, in drawing files and DXF alike.
struct KxDbEntityField {
    /// Kinds that are stored alike differ in their default, or in how an insertion changes them.
    enum Kind {
        kPoint2d = 1,
        kDistance = 2,
        kAngle = 3,
        kShort = 4,
        kText = 5,
        kScaleFactor = 6,
        kFlagByte = 7,
        kByte = 8,
        kRatio = 9,
        kPlainReal = 10,
        kLong = 11,
        kVertexWidth = 12,
        kBulge = 13,
        kElevation = 14,
        kVector = 15,
        kPoint3d = 16,
        kAxisAngle = 17,
        kIndexOrNone = 18,
    };
    enum Presence {
        kRequired,
        kOptional,
        kOnlyInDxf,  ///< Optional there.
    };
    /// Its place in the entity record that its table was made for.
    using Slot = std::variant<KxGePoint3d*, KxGeVector3d*, double*, int32_t*, std::string*>;

    template <class Value>
    Value& value() const {
        return *std::get<Value*>(slot);
    }
    /// Stores what the field is when it is absent.
    void setDefault() const;
    bool isDefault() const;

    int group;
    Presence presence;
    Kind kind;
    Slot slot;
    /// For a vertex width: the polyline's width in the same record, which the vertex takes when it
    /// states none.
    const double* defaultSlot = nullptr;
};

/// The fields of every type, in the order of a file, with their slots in one entity record.
struct KxDbEntityFieldTable {
    explicit KxDbEntityFieldTable(KxDbEntityRecord& record);

    std::array<std::vector<KxDbEntityField>, KxR12::kViewport + 1> types;
};

class KxDbLegacyContext;

/// The fields of a type in the entity record of the context. Empty for a type that has none, and
/// for a code that is no type.
std::span<const KxDbEntityField> kxdbEntityFields(KxDbLegacyContext& context, int type);

/// The DXF name of a type; "Invalid" for a code that is no entity of release 12.
const char* kxdbLegacyTypeName(int type);
/// KxR12::kNoEntity for any other name.
int16_t kxdbLegacyTypeFromName(std::string_view name);
