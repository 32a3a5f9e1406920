/*
 * Applies a block insertion to the entity in the context's record, in place, together with its
 * extended data. e3xformBegin stores one transform in `active`, e3xformEntity is then called for
 * one entity after another, and e3xformEnd clears it; the calls between rely on `active` being
 * set. Entities with world coordinates are moved directly, others within their own coordinate
 * system, and those of later classes by a matrix. Vertices reuse the plane and default widths kept
 * from their polyline, so entities must come in file order.
 */
#include "database/core/legacy/insert_transform.h"

#include <optional>

#include "database/core/legacy/legacy_services.h"
#include "database/core/legacy/xdata_cursor.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/fatal_error.h"
#include "database/runtime/real_math.h"

namespace {

using namespace KxR12;
using Field = KxDbEntityField;
using Item = KxDbLegacyXdataItem;

// Compared with the squared scale, so scales below about 1e-10 in size, of either sign, count as
// zero.
constexpr double kNegligibleScaleSquared = 1e-20;

struct PolylineDefaults {
    static PolylineDefaults of(const KxDbEntityRecord& record) {
        return {record.defaultStartWidth, record.defaultEndWidth, record.defaultBulge};
    }
    void giveTo(KxDbEntityRecord& record) const {
        record.defaultStartWidth = startWidth;
        record.defaultEndWidth = endWidth;
        record.defaultBulge = bulge;
    }

    double startWidth;
    double endWidth;
    double bulge;
};

/// What the transform does within an entity's coordinate system. Vertices use their polyline's.
struct PlaneChange {
    KxGeVector3d extrusion{0, 0, 1};
    bool isExtrusionChanged = false;
    KxDbXform worldToPlane;
    KxGeVector3d offset;
    double cosine = 1;
    double sine = 0;
    double angle = 0;
    /// The transformed base point.
    KxGePoint3d center;
};

struct KxDbE3xformContext {
    // Scales about the transformed base point, as `xform` does not include `scale`. With that
    // point at x = 10, a point brought to x = 12 and a scale of 3, the result is 10 + 2 * 3 = 16.
    KxGePoint3d worldPoint(const KxGePoint3d& point) const {
        const KxGePoint3d center = xform * basePoint;
        return center + (xform * point - center) * scale;
    }
    // Does for z what moveInPlane does for x and y. For a value of 2, an offset of 5, a centre at
    // 4 and a scale of 2: 4 + (2 + 5 - 4) * 2 = 10.
    double height(double value) const {
        return plane.center.z + (value + plane.offset.z - plane.center.z) * scale;
    }
    void moveInPlane(KxGePoint3d& point) const;
    KxGeMatrix3d objectMatrix() const;
    void changePlane(const KxGeVector3d& extrusion);

    void transformInWorld(KxDbLegacyContext& context) const;
    void transformPlaneField(const Field& field, const KxDbEntityRecord& record) const;
    void transformInPlane(KxDbLegacyContext& context);
    void transformXdata(KxDbXdCursor& source) const;

    PolylineDefaults defaultsBefore;
    PolylineDefaults defaultsAfter;
    double scale = 1;
    KxDbXform xform = {};
    KxGePoint3d basePoint = {};
    PlaneChange plane = {};
};

std::optional<KxDbE3xformContext> active;

// A kRatio is left out on purpose: a text's width factor is relative to its height, which is
// scaled already. At scale 2, height 2.5 becomes 5 and a factor of 0.8 stays.
bool isLength(Field::Kind kind) {
    return kind == Field::kDistance || kind == Field::kScaleFactor || kind == Field::kVertexWidth;
}

// The flags are read only for a vertex, since other types may find those of an earlier entity
// there. Points are not listed, though theirs is a world point, because their axis angle needs the
// plane.
bool liesInWorld(const KxDbEntityRecord& record) {
    if (record.type == kVertex) return (record.vertexFlags & kSpatialVertex) != 0;
    return record.type == kLine || record.type == k3dLine || record.type == k3dFace ||
           record.type == kViewport;
}

void turn(double& angle, double by) {
    angle = kxdbNormalizeAngle(angle + by);
}

void KxDbE3xformContext::moveInPlane(KxGePoint3d& point) const {
    // The offset is in the new system, so it must not be turned with the point.
    if (plane.angle != 0) kxdbRotateByCosSin(plane.cosine, plane.sine, point);
    point.x = plane.center.x + (point.x + plane.offset.x - plane.center.x) * scale;
    point.y = plane.center.y + (point.y + plane.offset.y - plane.center.y) * scale;
}

KxGeMatrix3d KxDbE3xformContext::objectMatrix() const {
    KxGeMatrix3d matrix = xform.asMatrix();
    // A scale near zero is left out too, as it would make the matrix singular.
    if (scale == 1 || scale * scale <= kNegligibleScaleSquared) return matrix;
    return kxdbMatrixPreMult(KxGeMatrix3d::scaling(scale, xform * basePoint), matrix);
}

// Must run while the record still has its old extrusion. The new extrusion gives `worldToPlane`,
// which the offset, centre and x axis below then need.
void KxDbE3xformContext::changePlane(const KxGeVector3d& extrusion) {
    plane.extrusion = xform * extrusion;
    plane.isExtrusionChanged =
        !kxdbPointsClose3d(KxGePoint3d() + extrusion, KxGePoint3d() + plane.extrusion);
    kxdbWcsToEcsMatrix(plane.worldToPlane, plane.extrusion);
    // An entity's system has its origin at the world origin, so the image of that origin, seen in
    // the new system, is the shift of its points.
    plane.offset = plane.worldToPlane * (xform * KxGePoint3d()).asVector();
    plane.center = plane.worldToPlane * (xform * basePoint);

    // The new system picks its own x axis from the new extrusion. The old axis, carried along and
    // seen in the new system, shows how far coordinates must turn.
    const KxGeVector3d xAxis = plane.worldToPlane * (xform * kxdbArbitraryXAxis(extrusion));
    plane.cosine = xAxis.x;
    plane.sine = xAxis.y;
    plane.angle = kxdbAtan2(xAxis.y, xAxis.x);
}

/// The fields of the record's type, with their slots in the record of the context.
std::span<const Field> fieldsOf(KxDbLegacyContext& context) {
    return kxdbEntityFields(context, context.entityRecord().type);
}

void KxDbE3xformContext::transformInWorld(KxDbLegacyContext& context) const {
    KxDbEntityRecord& record = context.entityRecord();
    const int faceBits = record.vertexFlags & (kPolyFaceVertex | kMeshVertex);
    // A face record (0x80 without 0x40) holds vertex indexes and has no position to move; with
    // 0xC0 the vertex is a real point.
    if (record.type == kVertex && faceBits == kPolyFaceVertex) return;

    for (const Field& field : fieldsOf(context)) {
        if (isLength(field.kind)) field.value<double>() *= scale;
        if (field.kind == Field::kVector) record.extrusion = xform * record.extrusion;
        if (field.kind == Field::kPoint3d)
            field.value<KxGePoint3d>() = worldPoint(field.value<KxGePoint3d>());
    }
    record.thickness *= scale;
}

void KxDbE3xformContext::transformPlaneField(const Field& field,
                                             const KxDbEntityRecord& record) const {
    const bool isVertex = record.type == kVertex;
    if (isLength(field.kind)) field.value<double>() *= scale;

    switch (field.kind) {
        case Field::kPoint2d:
            moveInPlane(field.value<KxGePoint3d>());
            break;
        case Field::kPoint3d:
            // A vertex that gets here belongs to a flat polyline, so its point is in the
            // polyline's plane despite its 3D kind.
            if (isVertex) return moveInPlane(field.value<KxGePoint3d>());
            field.value<KxGePoint3d>() = worldPoint(field.value<KxGePoint3d>());
            break;
        case Field::kAngle:
            // Without the flag, the tangent has no meaning and keeps its value.
            if (!isVertex || (record.vertexFlags & kHasTangent))
                turn(field.value<double>(), plane.angle);
            break;
        case Field::kAxisAngle:
            // Turned the opposite way, and left alone when the entity merely rotates about its
            // extrusion.
            if (plane.isExtrusionChanged) turn(field.value<double>(), -plane.angle);
            break;
        case Field::kElevation:
            field.value<double>() = height(field.value<double>());
            break;
        default:
            break;
    }
}

void KxDbE3xformContext::transformInPlane(KxDbLegacyContext& context) {
    KxDbEntityRecord& record = context.entityRecord();
    // A vertex has no extrusion field, and the record may still hold the polyline's, already
    // transformed. Starting from that would transform it twice.
    if (record.type != kVertex && record.type != kSequenceEnd) changePlane(record.extrusion);
    for (const Field& field : fieldsOf(context)) transformPlaneField(field, record);
    record.elevation = height(record.elevation);
    record.thickness *= scale;
    record.extrusion = plane.extrusion;
}

// Builds a new list in the same order and swaps it in at the end. Positions move, displacements
// turn and scale, directions only turn, and distances and scales are multiplied; other items are
// copied unchanged.
void KxDbE3xformContext::transformXdata(KxDbXdCursor& source) const {
    Item item;
    if (!xdBeginRead(source, item)) return;

    KxDbXdCursor target;
    // A source that could be read has its list.
    xdBeginWrite(target, item, source.list->database());
    while (xdNextItem(source, item)) {
        if (item.code == Item::kPosition) item.point = worldPoint(item.point);
        if (item.code == Item::kDisplacement) item.point *= scale;
        if (item.code == Item::kDisplacement || item.code == Item::kDirection) {
            kxdbTransformPoint(item.point, item.point, xform, false);
        }
        if (item.code == Item::kDistance || item.code == Item::kScale) item.real *= scale;
        xdAppendItem(target, item);
    }
    source = std::move(target);
}

}  // namespace

// A null argument means a scale of 1 or a point at the origin. Transforms do not nest: a second
// begin before e3xformEnd is fatal.
void e3xformBegin(KxDbLegacyContext& context, const KxGePoint3d* basePoint,
                  const KxGePoint3d* origin, const double* scale, const KxDbAxes* axes) {
    if (active) kxdb_fatal("!E3XFORM 1");

    // Both sets start from the record's present values, so entities ahead of the first polyline
    // get back what was there.
    const PolylineDefaults defaults = PolylineDefaults::of(context.entityRecord());
    active = {defaults, defaults, scale ? *scale : 1};
    if (basePoint) active->basePoint = *basePoint;
    kxdbBlockInsertXform(active->xform, active->basePoint, origin ? *origin : KxGePoint3d(),
                         nullptr, axes, nullptr);
}

// Keeps a polyline's default widths from before and after the change. With width 2 and scale 3
// these are 2 and 6: a vertex that is read with the old default gets 2, becomes 6, and again
// equals the default now in the record.
Ozra::ErrorStatus e3xformEntity(KxDbLegacyContext& context) {
    KxDbEntityRecord& record = context.entityRecord();
    if (record.entitiesFollow) active->defaultsBefore = PolylineDefaults::of(record);

    Ozra::ErrorStatus status = Ozra::eOk;
    // Must be tested first, since this code is positive and would otherwise take the path for flat
    // entities. Only this branch can return an error.
    if (record.type == kOtherEntity) {
        status = kxdbTransformCurrentEntity(context.scanner(), active->objectMatrix());
    } else if (liesInWorld(record)) {
        active->transformInWorld(context);
    } else if (record.type > 0) {
        active->transformInPlane(context);
    }

    if (record.entitiesFollow) active->defaultsAfter = PolylineDefaults::of(record);
    active->defaultsAfter.giveTo(record);
    active->transformXdata(context.entityXdata());
    return status;
}

// Call before the next vertex is read. Otherwise one without a width takes the scaled 6 and is
// scaled again to 18.
void e3xformRestoreGlobals(KxDbLegacyContext& context) {
    active->defaultsBefore.giveTo(context.entityRecord());
}

// Changes only the matrix; scale and base point stay. A plane kept from a polyline is not
// recomputed, so call this between whole polylines.
void e3xformInvert() {
    kxdbInvertMatrix(active->xform, active->xform);
}

// Does not restore the default widths; e3xformRestoreGlobals must come first if they are needed.
// Without an active transform, this does nothing.
void e3xformEnd() {
    active.reset();
}
