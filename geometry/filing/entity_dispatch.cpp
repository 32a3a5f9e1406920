// Nested entities: the record of each kind that has one, and the making of a new entity of a kind
// that was read.

#include <new>

#include "geometry/curves/circular_arc.h"
#include "geometry/curves/composite_curve.h"
#include "geometry/curves/curve_intersection.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/curves/ray.h"
#include "geometry/filing/extension_library.h"
#include "geometry/filing/extension_types.h"
#include "geometry/filing/records.h"
#include "geometry/foundation/bound_block.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/point_entity.h"
#include "geometry/splines/cubic_spline.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"
#include "geometry/surfaces/cone.h"
#include "geometry/surfaces/cylinder.h"
#include "geometry/surfaces/offset_surface.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/torus.h"

using Records = KxGeFileIO::Records;
using Entry = KxGeExtensionLibrary::Entry;

namespace {

/// How to file, and how to make, the entities of one kind.
template <class Entity>
struct KindRecord {
    KxGe::EntityId kind;
    /// Null when the kind's entity cannot be made.
    Entity* (*make)();
    Ozra::ErrorStatus (*write)(KxGeFiler*, const Entity&, const KxGeLibVersion&);
    Ozra::ErrorStatus (*read)(KxGeFiler*, Entity&, const KxGeLibVersion&);
};

template <class T, class Entity>
Ozra::ErrorStatus writeAs(KxGeFiler* filer, const Entity& entity, const KxGeLibVersion& version) {
    return KxGeFileIO::outFields(filer, Records::viewAs<T>(entity), version);
}

// The entity was made as a T by the same record.
template <class T, class Entity>
Ozra::ErrorStatus readAs(KxGeFiler* filer, Entity& entity, const KxGeLibVersion& version) {
    return KxGeFileIO::inFields(filer, static_cast<T&>(entity), version);
}

template <class T, class Entity>
Entity* makeDefault() {
    return new T();
}

KxGeEntity2d* makeComposite2d() {
    return new KxGeCompositeCurve2d();
}

KxGeEntity3d* makeComposite3d() {
    return new KxGeCompositeCurve3d();
}

KxGeEntity2d* makeOffsetCurve2d() {
    return new KxGeOffsetCurve2d(KxGeLine2d::kXAxis, 0);
}

KxGeEntity3d* makeOffsetCurve3d() {
    return new KxGeOffsetCurve3d(KxGeLine3d::kXAxis, KxGeVector3d::kZAxis, 0);
}

/// An entity of the extension library, made by that library's constructor in storage of this
/// library's envelope size; null when the constructor cannot be found.
template <class T, Entry kConstructor, class Entity>
Entity* makeExternal() {
    using Constructor = void(void* storage);
    auto* const construct =
        reinterpret_cast<Constructor*>(KxGeExtensionLibrary::entry(kConstructor));
    if (!construct) return nullptr;
    void* storage = Entity::operator new(sizeof(T));
    construct(storage);
    return std::launder(static_cast<T*>(storage));
}

template <class T>
constexpr KindRecord<KxGeEntity2d> record2d(
    KxGe::EntityId kind, KxGeEntity2d* (*make)() = makeDefault<T, KxGeEntity2d>) {
    return {kind, make, writeAs<T, KxGeEntity2d>, readAs<T, KxGeEntity2d>};
}

template <class T>
constexpr KindRecord<KxGeEntity3d> record3d(
    KxGe::EntityId kind, KxGeEntity3d* (*make)() = makeDefault<T, KxGeEntity3d>) {
    return {kind, make, writeAs<T, KxGeEntity3d>, readAs<T, KxGeEntity3d>};
}

// clang-format off
constexpr KindRecord<KxGeEntity2d> kRecords2d[] = {
    record2d<KxGePosition2d>(KxGe::kPosition2d),
    record2d<KxGePointOnCurve2d>(KxGe::kPointOnCurve2d),
    record2d<KxGeCircArc2d>(KxGe::kCircArc2d),
    record2d<KxGeEllipArc2d>(KxGe::kEllipArc2d),
    record2d<KxGeLine2d>(KxGe::kLine2d),
    record2d<KxGeLineSeg2d>(KxGe::kLineSeg2d),
    record2d<KxGeRay2d>(KxGe::kRay2d),
    record2d<KxGePolyline2d>(KxGe::kPolyline2d),
    record2d<KxGeNurbCurve2d>(KxGe::kNurbCurve2d),
    record2d<KxGeCubicSplineCurve2d>(KxGe::kCubicSplineCurve2d),
    record2d<KxGeCompositeCurve2d>(KxGe::kCompositeCurve2d, makeComposite2d),
    record2d<KxGeExternalCurve2d>(KxGe::kExternalCurve2d,
        makeExternal<KxGeExternalCurve2d, Entry::kConstructExternalCurve2d, KxGeEntity2d>),
    record2d<KxGeCurveCurveInt2d>(KxGe::kCurveCurveInt2d),
    record2d<KxGeBoundBlock2d>(KxGe::kBoundBlock2d),
    record2d<KxGeOffsetCurve2d>(KxGe::kOffsetCurve2d, makeOffsetCurve2d),
};

constexpr KindRecord<KxGeEntity3d> kRecords3d[] = {
    record3d<KxGePosition3d>(KxGe::kPosition3d),
    record3d<KxGePointOnCurve3d>(KxGe::kPointOnCurve3d),
    record3d<KxGePointOnSurface>(KxGe::kPointOnSurface),
    record3d<KxGeBoundedPlane>(KxGe::kBoundedPlane),
    record3d<KxGeCircArc3d>(KxGe::kCircArc3d),
    record3d<KxGeEllipArc3d>(KxGe::kEllipArc3d),
    record3d<KxGeLine3d>(KxGe::kLine3d),
    record3d<KxGeLineSeg3d>(KxGe::kLineSeg3d),
    record3d<KxGePlane>(KxGe::kPlane),
    record3d<KxGeRay3d>(KxGe::kRay3d),
    record3d<KxGeSphere>(KxGe::kSphere),
    record3d<KxGeCylinder>(KxGe::kCylinder),
    record3d<KxGeTorus>(KxGe::kTorus),
    record3d<KxGeCone>(KxGe::kCone),
    record3d<KxGePolyline3d>(KxGe::kPolyline3d),
    record3d<KxGeAugPolyline3d>(KxGe::kAugPolyline3d),
    record3d<KxGeNurbCurve3d>(KxGe::kNurbCurve3d),
    record3d<KxGeCubicSplineCurve3d>(KxGe::kCubicSplineCurve3d),
    record3d<KxGeCompositeCurve3d>(KxGe::kCompositeCurve3d, makeComposite3d),
    record3d<KxGeExternalSurface>(KxGe::kExternalSurface,
        makeExternal<KxGeExternalSurface, Entry::kConstructExternalSurface, KxGeEntity3d>),
    record3d<KxGeNurbSurface>(KxGe::kNurbSurface,
        makeExternal<KxGeNurbSurface, Entry::kConstructNurbSurface, KxGeEntity3d>),
    record3d<KxGeOffsetSurface>(KxGe::kOffsetSurface),
    record3d<KxGeExternalCurve3d>(KxGe::kExternalCurve3d,
        makeExternal<KxGeExternalCurve3d, Entry::kConstructExternalCurve3d, KxGeEntity3d>),
    record3d<KxGeExternalBoundedSurface>(KxGe::kExternalBoundedSurface,
        makeExternal<KxGeExternalBoundedSurface, Entry::kConstructExternalBoundedSurface,
                     KxGeEntity3d>),
    record3d<KxGeCurveCurveInt3d>(KxGe::kCurveCurveInt3d),
    record3d<KxGeBoundBlock3d>(KxGe::kBoundBlock3d),
    record3d<KxGeOffsetCurve3d>(KxGe::kOffsetCurve3d, makeOffsetCurve3d),
};
// clang-format on

template <class Entity, size_t kCount>
const KindRecord<Entity>* recordOf(const KindRecord<Entity> (&records)[kCount],
                                   KxGe::EntityId kind) {
    for (const KindRecord<Entity>& record : records) {
        if (record.kind == kind) return &record;
    }
    return nullptr;
}

template <class Entity, size_t kCount>
Ozra::ErrorStatus writeEntity(const KindRecord<Entity> (&records)[kCount], KxGeFiler* filer,
                              const Entity& entity, const KxGeLibVersion& version) {
    const KindRecord<Entity>* record = recordOf(records, entity.type());
    if (!record) return Ozra::eNotImplemented;
    return record->write(filer, entity, version);
}

/// How deep the entity being read lies in the record that holds it.
int gNesting = 0;

struct NestingGuard {
    NestingGuard() { ++gNesting; }
    ~NestingGuard() { --gNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

template <class Entity, size_t kCount>
Ozra::ErrorStatus readEntity(const KindRecord<Entity> (&records)[kCount], KxGeFiler* filer,
                             Entity*& entity, KxGe::EntityId kind, const KxGeLibVersion& version) {
    const KindRecord<Entity>* record = recordOf(records, kind);
    if (!record) return Ozra::eNotImplemented;
    const NestingGuard nested;
    if (gNesting > Records::kMaxNesting) return Ozra::eFilerError;

    entity = record->make();
    if (!entity) return Ozra::eFilerError;
    return record->read(filer, *entity, version);
}

}  // namespace

Ozra::ErrorStatus KxGeFileIO::writeKxGeEntity2d(KxGeFiler* filer, const KxGeEntity2d& entity,
                                                const KxGeLibVersion& version) {
    return writeEntity(kRecords2d, filer, entity, version);
}

Ozra::ErrorStatus KxGeFileIO::writeKxGeEntity3d(KxGeFiler* filer, const KxGeEntity3d& entity,
                                                const KxGeLibVersion& version) {
    return writeEntity(kRecords3d, filer, entity, version);
}

Ozra::ErrorStatus KxGeFileIO::readKxGeEntity2d(KxGeFiler* filer, KxGeEntity2d*& entity,
                                               KxGe::EntityId id, const KxGeLibVersion& version) {
    return readEntity(kRecords2d, filer, entity, id, version);
}

Ozra::ErrorStatus KxGeFileIO::readKxGeEntity3d(KxGeFiler* filer, KxGeEntity3d*& entity,
                                               KxGe::EntityId id, const KxGeLibVersion& version) {
    return readEntity(kRecords3d, filer, entity, id, version);
}

KxGeFileIO::Records::Writer& KxGeFileIO::Records::Writer::entity(const KxGeEntity2d& value) {
    count(value.type());
    return step([&] { return writeKxGeEntity2d(m_filer, value, m_version); });
}

KxGeFileIO::Records::Writer& KxGeFileIO::Records::Writer::entity(const KxGeEntity3d& value) {
    count(value.type());
    return step([&] { return writeKxGeEntity3d(m_filer, value, m_version); });
}

namespace {

template <class Entity, class Read>
Ozra::ErrorStatus readNested(Records::Reader& reader, std::unique_ptr<Entity>& value, Read read) {
    int32_t kind = 0;
    if (!reader.count(kind).ok()) return reader.status();
    Entity* made = nullptr;
    const Ozra::ErrorStatus status = read(static_cast<KxGe::EntityId>(kind), made);
    value.reset(made);
    return status;
}

}  // namespace

KxGeFileIO::Records::Reader& KxGeFileIO::Records::Reader::entity(
    std::unique_ptr<KxGeEntity2d>& value) {
    return step([&] {
        return readNested(*this, value, [&](KxGe::EntityId kind, KxGeEntity2d*& made) {
            return readKxGeEntity2d(m_filer, made, kind, m_version);
        });
    });
}

KxGeFileIO::Records::Reader& KxGeFileIO::Records::Reader::entity(
    std::unique_ptr<KxGeEntity3d>& value) {
    return step([&] {
        return readNested(*this, value, [&](KxGe::EntityId kind, KxGeEntity3d*& made) {
            return readKxGeEntity3d(m_filer, made, kind, m_version);
        });
    });
}
