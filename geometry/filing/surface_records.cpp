// The records of points on surfaces, planes, the analytic and offset surfaces, and bound blocks.

#include "geometry/filing/records.h"
#include "geometry/foundation/bound_block.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/plane.h"
#include "geometry/surfaces/cone.h"
#include "geometry/surfaces/cylinder.h"
#include "geometry/surfaces/offset_surface.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/torus.h"

using Records = KxGeFileIO::Records;

namespace {

/// The kind that an offset surface names when it has no base: it is not read back.
constexpr KxGe::EntityId kNoBaseSurface = KxGe::kSurface;

Ozra::ErrorStatus writePlanarEnt(Records::Writer writer, const KxGePlanarEnt& plane) {
    KxGePoint3d origin;
    KxGeVector3d uAxis;
    KxGeVector3d vAxis;
    plane.get(origin, uAxis, vAxis);
    return writer.orientation(plane).item(origin).item(uAxis).item(vAxis).status();
}

/// Every surface reader starts from the default surface, with its orientation as filed.
template <class Surface>
Records::Reader& resetAndOrient(Records::Reader& reader, Surface& surface) {
    surface = Surface();
    return reader.orientation(surface);
}

/// The angle ranges in u and in v of a torus or a sphere, filed in that order.
struct AnglesInUV {
    double startU = 0;
    double endU = 0;
    double startV = 0;
    double endV = 0;
};

template <class Surface>
AnglesInUV anglesOf(const Surface& surface) {
    AnglesInUV angles;
    surface.getAnglesInU(angles.startU, angles.endU);
    surface.getAnglesInV(angles.startV, angles.endV);
    return angles;
}

Records::Writer& writeAngles(Records::Writer& writer, const AnglesInUV& angles) {
    return writer.item(angles.startU).item(angles.endU).item(angles.startV).item(angles.endV);
}

Records::Reader& readAngles(Records::Reader& reader, AnglesInUV& angles) {
    return reader.item(angles.startU).item(angles.endU).item(angles.startV).item(angles.endV);
}

template <class Plane>
Ozra::ErrorStatus readPlanarEnt(Records::Reader reader, Plane& plane) {
    KxGePoint3d origin;
    KxGeVector3d uAxis;
    KxGeVector3d vAxis;
    if (resetAndOrient(reader, plane).item(origin).item(uAxis).item(vAxis).ok()) {
        plane.set(origin, uAxis, vAxis);
    }
    return reader.status();
}

template <class BoundBlock>
Ozra::ErrorStatus writeBoundBlock2d(Records::Writer writer, const BoundBlock& block) {
    KxGePoint2d base;
    KxGeVector2d first;
    KxGeVector2d second;
    block.get(base, first, second);
    return writer.flag(block.isBox()).item(base).item(first).item(second).status();
}

bool isSurface(const KxGeEntity3d& entity) {
    return entity.isKindOf(KxGe::kSurface);
}

}  // namespace

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGePointOnSurface& value,
                                        const KxGeLibVersion& version) {
    Records::Writer writer(filer, version);
    if (writer.item(value.parameter()).status() != Ozra::eOk) return writer.status();
    if (!value.surface()) return Ozra::eNullEntityPointer;
    return writer.entity(*value.surface()).status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGePointOnSurface& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    KxGePoint2d parameter;
    if (!reader.item(parameter).ok()) return reader.status();
    value.setParameter(parameter);

    std::unique_ptr<KxGeEntity3d> surface;
    if (!reader.entity(surface).ok()) return reader.status();
    if (!isSurface(*surface)) return Ozra::eFilerError;
    value.setSurface(static_cast<const KxGeSurface&>(*surface));
    Records::handOverToLinks(std::move(surface));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGePlane& value,
                                        const KxGeLibVersion& version) {
    return writePlanarEnt(Records::Writer(filer, version), value);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGePlane& value,
                                       const KxGeLibVersion& version) {
    return readPlanarEnt(Records::Reader(filer, version), value);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeBoundedPlane& value,
                                        const KxGeLibVersion& version) {
    return writePlanarEnt(Records::Writer(filer, version), value);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeBoundedPlane& value,
                                       const KxGeLibVersion& version) {
    return readPlanarEnt(Records::Reader(filer, version), value);
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeCone& value,
                                        const KxGeLibVersion& version) {
    double cosine = 0;
    double sine = 0;
    value.getHalfAngle(cosine, sine);
    KxGeInterval height;
    value.getHeight(height);
    double startAngle = 0;
    double endAngle = 0;
    value.getAngles(startAngle, endAngle);
    return Records::Writer(filer, version)
        .orientation(value)
        .item(cosine)
        .item(sine)
        .item(value.baseCenter())
        .item(value.baseRadius())
        .item(value.axisOfSymmetry())
        .item(value.refAxis())
        .record(height)
        .item(startAngle)
        .item(endAngle)
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeCone& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    double cosine = 0;
    double sine = 0;
    KxGePoint3d baseCenter;
    double baseRadius = 0;
    KxGeVector3d axis;
    KxGeVector3d refAxis;
    KxGeInterval height;
    double startAngle = 0;
    double endAngle = 0;
    resetAndOrient(reader, value).item(cosine).item(sine).item(baseCenter).item(baseRadius);
    reader.item(axis).item(refAxis).record(height).item(startAngle).item(endAngle);
    if (reader.ok()) {
        value.set(cosine, sine, baseCenter, baseRadius, axis, refAxis, height, startAngle,
                  endAngle);
    }
    return reader.status();
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeCylinder& value,
                                        const KxGeLibVersion& version) {
    KxGeInterval height;
    value.getHeight(height);
    double startAngle = 0;
    double endAngle = 0;
    value.getAngles(startAngle, endAngle);
    return Records::Writer(filer, version)
        .orientation(value)
        .item(value.radius())
        .item(value.origin())
        .item(value.axisOfSymmetry())
        .item(value.refAxis())
        .record(height)
        .item(startAngle)
        .item(endAngle)
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeCylinder& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    double radius = 0;
    KxGePoint3d origin;
    KxGeVector3d axis;
    KxGeVector3d refAxis;
    KxGeInterval height;
    double startAngle = 0;
    double endAngle = 0;
    resetAndOrient(reader, value).item(radius).item(origin).item(axis).item(refAxis);
    reader.record(height).item(startAngle).item(endAngle);
    if (reader.ok()) value.set(radius, origin, axis, refAxis, height, startAngle, endAngle);
    return reader.status();
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeTorus& value,
                                        const KxGeLibVersion& version) {
    Records::Writer writer(filer, version);
    writer.orientation(value)
        .item(value.majorRadius())
        .item(value.minorRadius())
        .item(value.center())
        .item(value.axisOfSymmetry())
        .item(value.refAxis());
    return writeAngles(writer, anglesOf(value)).status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeTorus& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    double majorRadius = 0;
    double minorRadius = 0;
    KxGePoint3d center;
    KxGeVector3d axis;
    KxGeVector3d refAxis;
    AnglesInUV angles;
    resetAndOrient(reader, value).item(majorRadius).item(minorRadius).item(center).item(axis);
    readAngles(reader.item(refAxis), angles);
    if (reader.ok()) {
        value.set(majorRadius, minorRadius, center, axis, refAxis, angles.startU, angles.endU,
                  angles.startV, angles.endV);
    }
    return reader.status();
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeSphere& value,
                                        const KxGeLibVersion& version) {
    Records::Writer writer(filer, version);
    writer.orientation(value)
        .item(value.center())
        .item(value.northAxis())
        .item(value.refAxis())
        .item(value.radius());
    return writeAngles(writer, anglesOf(value)).status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeSphere& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    KxGePoint3d center;
    KxGeVector3d northAxis;
    KxGeVector3d refAxis;
    double radius = 0;
    AnglesInUV angles;
    resetAndOrient(reader, value).item(center).item(northAxis).item(refAxis).item(radius);
    readAngles(reader, angles);
    if (reader.ok()) {
        value.set(radius, center, northAxis, refAxis, angles.startU, angles.endU, angles.startV,
                  angles.endV);
    }
    return reader.status();
}

// Before the release that brought the presence flag, every record held a base surface, so an
// offset surface without one cannot be written in that format.
Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeOffsetSurface& value,
                                        const KxGeLibVersion& version) {
    KxGeSurface* found = nullptr;
    value.getConstructionSurface(found);
    const std::unique_ptr<KxGeSurface> base(found);
    const bool flagsBase = version >= KxGeLibVersion::kReleaseSke;
    if (!base && !flagsBase) return Ozra::eNotApplicable;

    Records::Writer writer(filer, version);
    writer.orientation(value).item(value.offsetDist());
    writer.count(base ? base->type() : kNoBaseSurface);
    if (flagsBase) writer.flag(base != nullptr);
    if (writer.status() != Ozra::eOk || !base) return writer.status();
    return writeKxGeEntity3d(filer, *base, version);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeOffsetSurface& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    double distance = 0;
    int32_t baseKind = 0;
    resetAndOrient(reader, value).item(distance).count(baseKind);
    int hasBase = 1;
    if (version >= KxGeLibVersion::kReleaseSke) reader.flag(hasBase);
    if (!reader.ok() || !hasBase) return reader.status();

    KxGeEntity3d* made = nullptr;
    const Ozra::ErrorStatus status =
        readKxGeEntity3d(filer, made, static_cast<KxGe::EntityId>(baseKind), version);
    const std::unique_ptr<KxGeEntity3d> base(made);
    if (status != Ozra::eOk) return status;
    if (!isSurface(*base)) return Ozra::eFilerError;
    value.set(static_cast<const KxGeSurface*>(base.get()), distance, true);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeBoundBlock2d& value,
                                        const KxGeLibVersion& version) {
    return writeBoundBlock2d(Records::Writer(filer, version), value);
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeBoundBlock2d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    int isBox = 0;
    if (!reader.flag(isBox).ok()) return reader.status();
    value.setToBox(isBox);
    KxGePoint2d base;
    KxGeVector2d first;
    KxGeVector2d second;
    if (reader.item(base).item(first).item(second).ok()) {
        // Setting the directions makes an oriented block: the flag is applied again.
        value.set(base, first, second).setToBox(isBox);
    }
    return reader.status();
}

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeBoundBlock3d& value,
                                        const KxGeLibVersion& version) {
    KxGePoint3d base;
    KxGeVector3d first;
    KxGeVector3d second;
    KxGeVector3d third;
    value.get(base, first, second, third);
    return Records::Writer(filer, version)
        .flag(value.isBox())
        .item(base)
        .item(first)
        .item(second)
        .item(third)
        .status();
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeBoundBlock3d& value,
                                       const KxGeLibVersion& version) {
    Records::Reader reader(filer, version);
    int isBox = 0;
    if (!reader.flag(isBox).ok()) return reader.status();
    value.setToBox(isBox);
    KxGePoint3d base;
    KxGeVector3d first;
    KxGeVector3d second;
    KxGeVector3d third;
    if (reader.item(base).item(first).item(second).item(third).ok()) {
        value.set(base, first, second, third).setToBox(isBox);
    }
    return reader.status();
}
