/*
 * Files a clip boundary to DWG and DXF and answers the bounds that a spatial query should use. A
 * plain record of points, directions, clip distances and two transforms stands between the
 * boundary and the filers: writing fills it from the boundary, and reading fills it from the file,
 * then builds a window or polygon from it. Both formats keep the same fixed order of fields, so a
 * writer and its reader must change together. The DWG reader replaces the boundary only after a
 * whole read, whereas the DXF reader sets it up as groups arrive.
 */
#include <array>
#include <optional>

#include "database/core/services.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/extents.h"
#include "database/include/spatial_index.h"
#include "database/tables/indexes/spatial_filter_impl.h"

namespace {

constexpr char kClassName[] = "KxDbSpatialFilter";
constexpr int kWindowPoints = 2;
// Three rows of a matrix, four values each.
constexpr int kTransformValues = 12;
constexpr int kRowLength = 4;

// Code 40 serves both the front clip distance and the transform values. Their place in the order
// tells them apart: a 40 straight after a front clip flag that is on is the distance, and those
// after the back clip are transform values.
enum Group {
    kPointCount = 70,
    kPoint = 10,
    kNormal = 210,
    kOrigin = 11,
    kDisplayBoundary = 71,
    kFrontClipOn = 72,
    kFrontClip = 40,
    kBackClipOn = 73,
    kBackClip = 41,
    kTransformValue = 40,
};

using TransformValues = std::array<double, kTransformValues>;

/// What a filter without a boundary has always filed for each transform.
constexpr TransformValues kUnsetTransform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};

/// A boundary as the filter files it.
struct FiledBoundary {
    KxGePoint2dArray points;
    KxGeVector3d normal = {0, 0, 1};
    KxGePoint3d origin;
    bool displayBoundary = true;
    // Empty when that clip is off; the flag in the file comes from this.
    std::optional<double> frontClip;
    std::optional<double> backClip;
    /// The inverse of the block's transform when the clip was made, then the clip transform.
    TransformValues first = kUnsetTransform;
    TransformValues second = kUnsetTransform;
};

TransformValues valuesOf(const KxDbXform& xform) {
    TransformValues values = {};
    for (int index = 0; index < kTransformValues; ++index) {
        // Row by row: index 6 is row 1, column 2.
        values[index] = xform.m[index / kRowLength][index % kRowLength];
    }
    return values;
}

KxDbXform xformOf(const TransformValues& values) {
    KxDbXform xform;
    for (int index = 0; index < kTransformValues; ++index) {
        xform.m[index / kRowLength][index % kRowLength] = values[index];
    }
    // Runs once all twelve values are in place, so that it sees the finished matrix.
    kxdbXformUpdateKind(xform);
    return xform;
}

FiledBoundary describe(const KxDbClipBoundary* boundary) {
    FiledBoundary filed;
    // Without a boundary the defaults are filed, with no points, which the DWG reader takes as no
    // boundary.
    if (!boundary) return filed;
    filed.points = boundary->points();
    filed.normal = boundary->normal();
    filed.origin = boundary->origin();
    filed.displayBoundary = boundary->enabled;
    filed.frontClip = boundary->frontClip();
    filed.backClip = boundary->backClip();
    filed.first = valuesOf(boundary->inverseBlockTransform());
    filed.second = valuesOf(boundary->clipTransform());
    return filed;
}

/// A window for two points, a polygon for any other number.
std::unique_ptr<KxDbClipBoundary> newBoundary(int pointCount) {
    if (pointCount == kWindowPoints) return std::make_unique<KxDbClipWindow>();
    return std::make_unique<KxDbClipPolygon>();
}

void setShape(KxDbClipBoundary& boundary, const FiledBoundary& filed) {
    const KxDbXform first = xformOf(filed.first);
    // The filed order is the reverse of the call: the second transform is the clip transform, and
    // the first goes in as the inverse of the block's.
    boundary.set(filed.points, filed.normal, filed.origin, xformOf(filed.second), &first);
}

/// The clip distances are taken as they come; one out of order is not reported.
void setClips(KxDbClipBoundary& boundary, const FiledBoundary& filed) {
    boundary.enabled = filed.displayBoundary;
    // An absent distance makes no call, so a new boundary keeps that clip as it was made.
    if (filed.frontClip) boundary.setFrontClip(*filed.frontClip);
    if (filed.backClip) boundary.setBackClip(*filed.backClip);
}

Ozra::ErrorStatus writeFlag(KxDbDwgFiler* filer, bool flag) {
    return filer->writeUInt16(flag ? 1 : 0);
}

Ozra::ErrorStatus writeClip(KxDbDwgFiler* filer, const std::optional<double>& clip) {
    // The flag comes first and tells the reader whether a distance follows: a clip at 2.5 files 1
    // and 2.5, no clip files just 0.
    const auto status = writeFlag(filer, clip.has_value());
    return status == Ozra::eOk && clip ? filer->writeDouble(*clip) : status;
}

Ozra::ErrorStatus readClip(KxDbDwgFiler* filer, std::optional<double>& clip) {
    uint16_t isOn = 0;
    if (const auto status = filer->readUInt16(&isOn); status != Ozra::eOk) return status;
    // Clears any earlier value, so that a flag of 0 leaves the clip empty.
    clip.reset();
    if (isOn == 0) return Ozra::eOk;
    double distance = 0;
    const auto status = filer->readDouble(&distance);
    clip = distance;
    return status;
}

Ozra::ErrorStatus writeTransform(KxDbDwgFiler* filer, const TransformValues& values) {
    for (const double value : values) {
        if (const auto status = filer->writeDouble(value); status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus readTransform(KxDbDwgFiler* filer, TransformValues& values) {
    for (double& value : values) {
        if (const auto status = filer->readDouble(&value); status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus readDwg(KxDbDwgFiler* filer, FiledBoundary& filed) {
    const int32_t count = filer->readCount<uint16_t>(KxDbDwgFiler::kMinPoint2dBits);
    // A failed count ends the read before any point is taken.
    if (filer->filerStatus() != Ozra::eOk) return filer->filerStatus();
    for (int index = 0; index < count; ++index) {
        KxGePoint2d point;
        if (const auto status = filer->readPoint2d(&point); status != Ozra::eOk) return status;
        filed.points.append(point);
    }
    uint16_t display = 0;
    auto status = filer->read(filed.normal, filed.origin, display);
    // Set even when the read above failed; the caller then drops the record.
    filed.displayBoundary = display != 0;
    if (status == Ozra::eOk) status = readClip(filer, filed.frontClip);
    if (status == Ozra::eOk) status = readClip(filer, filed.backClip);
    if (status == Ozra::eOk) status = readTransform(filer, filed.first);
    if (status == Ozra::eOk) status = readTransform(filer, filed.second);
    return status;
}

/// Reads the groups of a filter in their fixed order. A missing group fails the filer.
class GroupReader {
public:
    explicit GroupReader(KxDbDxfFiler* filer) : m_filer(filer) {}

    bool expect(int code) {
        // The group read here stays available through group() until the next call.
        if (m_filer->nextGroupIs(code, m_group)) return true;
        m_filer->setError(Ozra::eInvalidDxfCode, "\nError: expected group code %d", code);
        return false;
    }
    const resbuf& group() const { return m_group; }

    bool readFlag(int code, bool& flag) {
        if (!expect(code)) return false;
        flag = m_group.value.int16 != 0;
        return true;
    }
    bool readTransform(TransformValues& values) {
        // Each value has a group of its own under the same code, so the order alone gives its
        // place.
        for (double& value : values) {
            if (!expect(kTransformValue)) return false;
            value = m_group.value.real;
        }
        return true;
    }

private:
    KxDbDxfFiler* m_filer;
    resbuf m_group;
};

/// Fills the boundary as the groups come, so that one cut short leaves it half set.
Ozra::ErrorStatus readDxf(KxDbDxfFiler* filer, std::unique_ptr<KxDbClipBoundary>& boundary) {
    GroupReader reader(filer);
    if (!reader.expect(kPointCount)) return filer->filerStatus();
    // The group value is a signed 16-bit number; the cast restores larger counts, so that -25536
    // is read as 40000 points.
    const auto count = static_cast<uint16_t>(reader.group().value.int16);
    // The old boundary goes as soon as the count is known. A count of 0 makes a polygon here,
    // where the DWG reader leaves none.
    boundary = newBoundary(count);

    FiledBoundary filed;
    for (int index = 0; index < count; ++index) {
        if (!reader.expect(kPoint)) return filer->filerStatus();
        filed.points.append(reader.group().point2d());
    }
    if (!reader.expect(kNormal)) return filer->filerStatus();
    filed.normal = reader.group().vector3d();
    if (!reader.expect(kOrigin)) return filer->filerStatus();
    filed.origin = reader.group().point3d();
    if (!reader.readFlag(kDisplayBoundary, boundary->enabled)) return filer->filerStatus();

    bool isOn = false;
    if (!reader.readFlag(kFrontClipOn, isOn)) return filer->filerStatus();
    if (isOn) {
        if (!reader.expect(kFrontClip)) return filer->filerStatus();
        // Set on the boundary directly, ahead of its shape, which has to wait for the transforms
        // at the end.
        boundary->setFrontClip(reader.group().value.real);
    }
    if (!reader.readFlag(kBackClipOn, isOn)) return filer->filerStatus();
    if (isOn) {
        if (!reader.expect(kBackClip)) return filer->filerStatus();
        boundary->setBackClip(reader.group().value.real);
    }
    // The second transform is read only if the first came whole.
    if (!reader.readTransform(filed.first) || !reader.readTransform(filed.second)) {
        return filer->filerStatus();
    }
    setShape(*boundary, filed);
    return filer->filerStatus();
}

Ozra::ErrorStatus writeDxfTransform(KxDbDxfFiler* filer, const TransformValues& values) {
    for (const double value : values) {
        if (const auto status = filer->writeDouble(kTransformValue, value); status != Ozra::eOk) {
            return status;
        }
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus writeDxfClip(KxDbDxfFiler* filer, int flagCode, int distanceCode,
                               const std::optional<double>& clip) {
    const auto status = filer->write(flagCode, clip ? 1 : 0);
    // The distance group is left out when the clip is off, and the reader asks for it by the same
    // rule.
    return status == Ozra::eOk && clip ? filer->writeDouble(distanceCode, *clip) : status;
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbSpatialFilter, KxDbFilter, .create = kxrxNew<KxDbSpatialFilter>,
                  .dxfName = "SPATIAL_FILTER", .appName = KxDb::kAppOzra);

KxDbSpatialFilter::KxDbSpatialFilter() : KxDbFilter(KxDbServices::newImp<KxDbImpSpatialFilter>()) {}

KxRxClass* KxDbSpatialFilter::indexClass() const {
    return KxDbSpatialIndex::desc();
}

Ozra::ErrorStatus KxDbSpatialFilter::queryBounds(KxDbExtents& extents,
                                                 const KxDbBlockReference* reference) const {
    const KxDbClipBoundary* boundary = imp()->boundary();
    // Both the boundary and the reference are needed; lacking either, the answer is the box from 0
    // to 1 on each axis.
    if (boundary && reference) {
        boundary->queryBounds(extents, *reference);
        return Ozra::eOk;
    }
    return extents.set({0, 0, 0}, {1, 1, 1});
}

Ozra::ErrorStatus KxDbImpSpatialFilter::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpFilter::dwgOutFields(filer); status != Ozra::eOk) return status;

    const FiledBoundary filed = describe(m_boundary.get());
    // Filed in 16 bits, the width that the reader takes the count in.
    filer->writeUInt16(static_cast<uint16_t>(filed.points.length()));
    for (const KxGePoint2d& point : filed.points) filer->writePoint2d(point);
    // One look at the filer's status stands for the count and the points written above.
    if (filer->filerStatus() != Ozra::eOk) return filer->filerStatus();

    auto status = filer->write(filed.normal, filed.origin);
    if (status == Ozra::eOk) status = writeFlag(filer, filed.displayBoundary);
    if (status == Ozra::eOk) status = writeClip(filer, filed.frontClip);
    if (status == Ozra::eOk) status = writeClip(filer, filed.backClip);
    if (status == Ozra::eOk) status = writeTransform(filer, filed.first);
    if (status == Ozra::eOk) status = writeTransform(filer, filed.second);
    return status;
}

Ozra::ErrorStatus KxDbImpSpatialFilter::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpFilter::dwgInFields(filer); status != Ozra::eOk) return status;

    FiledBoundary filed;
    // Everything is read before the old boundary is touched, so a failed read leaves it in place.
    if (const auto status = readDwg(filer, filed); status != Ozra::eOk) return status;
    m_boundary.reset();
    // No points stand for no boundary; the fields after them were read all the same, which leaves
    // the filer past this filter's fields.
    if (filed.points.isEmpty()) return Ozra::eOk;

    m_boundary = newBoundary(filed.points.length());
    setShape(*m_boundary, filed);
    setClips(*m_boundary, filed);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSpatialFilter::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = KxDbImpFilter::dxfOutFields(filer); status != Ozra::eOk) return status;

    const FiledBoundary filed = describe(m_boundary.get());
    auto status = filer->write(KxDb::kDxfSubclass, kClassName);
    if (status == Ozra::eOk) status = filer->write(kPointCount, filed.points.length());
    // Each write depends on the one before, so the first failure ends the output and is the status
    // returned.
    for (int index = 0; index < filed.points.length() && status == Ozra::eOk; ++index) {
        status = filer->write(kPoint, filed.points[index]);
    }
    if (status == Ozra::eOk) status = filer->write(kNormal, filed.normal);
    if (status == Ozra::eOk) status = filer->write(kOrigin, filed.origin);
    if (status == Ozra::eOk) status = filer->write(kDisplayBoundary, filed.displayBoundary ? 1 : 0);
    if (status == Ozra::eOk)
        status = writeDxfClip(filer, kFrontClipOn, kFrontClip, filed.frontClip);
    if (status == Ozra::eOk) status = writeDxfClip(filer, kBackClipOn, kBackClip, filed.backClip);
    if (status == Ozra::eOk) status = writeDxfTransform(filer, filed.first);
    if (status == Ozra::eOk) status = writeDxfTransform(filer, filed.second);
    return status;
}

Ozra::ErrorStatus KxDbImpSpatialFilter::dxfInFields(KxDbDxfFiler* filer) {
    const auto status = KxDbImpFilter::dxfInFields(filer);
    // A filter that lacks the base's marker still has its own data.
    if (status == Ozra::eOk) {
        // With the base read, the marker must come next, or the boundary stays as it was. After
        // eWrongObjectType the marker is not looked for and reading starts at the point count.
        if (!filer->atSubclassData(kClassName)) return filer->filerStatus();
    } else if (status != Ozra::eWrongObjectType) {
        return status;
    }
    return readDxf(filer, m_boundary);
}
