#include "drawcontext/primitives/point_list.h"

#include <cmath>
#include <new>

#include "drawcontext/include/utilities.h"
#include "drawcontext/primitives/face.h"
#include "drawcontext/primitives/segment_emitter.h"

namespace {

constexpr double kZeroTolerance = 1e-6;
constexpr int32_t kLargestSingleFace = 4;

}  // namespace

// The point list ----------------------------------------------------------------------------------

double KxGixPointList::length(int16_t /*viewportId*/, KxGixImpContext& context) {
    double total = 0;
    for (int32_t i = 1; i < m_record.count && !context.regenAbort(); ++i) {
        total += m_record.points[i - 1].distanceTo(m_record.points[i]);
    }
    if (m_record.closed && m_record.count > 1 && !context.regenAbort()) {
        total += m_record.points[m_record.count - 1].distanceTo(m_record.points[0]);
    }
    return total;
}

void KxGixPointList::emitSegments(KxGixViewportSet& set, KxGixImpContext& context, int32_t mode) {
    const int32_t last = m_record.count - 1;
    const int32_t segments = m_record.closed ? m_record.count : last;
    for (int32_t i = 0; i < segments && !context.regenAbort(); ++i) {
        KxGixSegmentEmitter segment(m_record.points[i], m_record.points[i == last ? 0 : i + 1]);
        segment.linetypeMode = mode;
        segment.setExtrusion(m_extrusion);
        segment.generate(set, context, 1);
    }
}

void KxGixPointList::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    if (m_record.count < 2) return;
    if (m_notify) context.notifyAll(set, kGixBeginUnbounded, 0);
    const KxDbObjectId linetype = context.traits().lineTypeId();
    const bool isSolid = linetypeMode == kGixNoPattern || !context.isPatterned(linetype);
    if (isSolid) {
        if (std::fabs(context.traits().thickness()) >= kZeroTolerance) {
            emitSegments(set, context, kGixNoPattern);
        } else {
            m_record.colour = context.traits().color();
            forEachShowingViewport(set, context, [&](int16_t id, KxGiViewport& /*viewport*/) {
                set.manager->vectorTaker(id)->polyline(id, m_record);
            });
        }
    } else {
        KxGixLinetypeGenerator& generator = context.linetypeGenerator();
        const bool runsOwnPattern = linetypeMode != kGixPatternRunByCaller;
        if (runsOwnPattern) {
            generator.begin(length(0, context), 0, m_record.closed ? 'S' : '*', linetype, context,
                            set);
        }
        emitSegments(set, context, kGixPatternRunByCaller);
        if (runsOwnPattern) generator.end(linetype, context, set);
    }
    if (m_notify) context.notifyAll(set, kGixEndUnbounded, 0);
}

// Polylines and polygons --------------------------------------------------------------------------

KxGixPolyline::KxGixPolyline(int32_t count, const KxGePoint3d* points, const KxGeVector3d* normal,
                             bool closed)
    : m_points(points), m_count(count), m_closed(closed) {
    if (normal) m_normal = normal->normal();
}

double KxGixPolyline::length(int16_t /*viewportId*/, KxGixImpContext& context) {
    double total = 0;
    auto worldDistance = [&](int32_t a, int32_t b) {
        return toWorld(m_points[a], context).distanceTo(toWorld(m_points[b], context));
    };
    for (int32_t i = 1; i < m_count && !context.regenAbort(); ++i) total += worldDistance(i - 1, i);
    if (m_closed && m_count > 1 && !context.regenAbort()) total += worldDistance(m_count - 1, 0);
    return total;
}

void KxGixPolyline::generateOutline(KxGixViewportSet& set, KxGixImpContext& context) {
    if (m_count < 2) return;
    // Most polylines are short: their world points stay on the stack, in room that is not
    // cleared first.
    constexpr int32_t kShortPolyline = 4;
    alignas(KxGePoint3d) unsigned char shortRoom[sizeof(KxGePoint3d) * kShortPolyline];
    std::vector<KxGePoint3d> longCopy;
    const KxGePoint3d* world = m_points;
    if (!context.isIdentityTransform()) {
        void* room = shortRoom;
        if (m_count > kShortPolyline) {
            longCopy.resize(static_cast<size_t>(m_count));
            room = longCopy.data();
        }
        auto* copy = static_cast<KxGePoint3d*>(room);
        const KxGeMatrix3d& model = context.modelToWorldTransform();
        const bool affine = isAffine(model);
        for (int32_t i = 0; i < m_count; ++i) {
            new (&copy[i])
                KxGePoint3d(affine ? affineProduct(model, m_points[i]) : model * m_points[i]);
        }
        world = copy;
    }
    const double thickness = context.traits().thickness();
    KxGeVector3d extrusion;
    const bool isThick = std::fabs(thickness) >= kZeroTolerance;
    if (isThick) extrusion = toWorld(m_normal * thickness, context);
    KxGixPointList list(m_count, world, m_closed, isThick ? &extrusion : nullptr);
    list.linetypeMode = linetypeMode;
    list.generate(set, context, 1);
}

void KxGixPolyline::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    generateOutline(set, context);
}

void KxGixPolygon::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    if (m_count < 3) return;
    if (context.traits().fillType() != kFillSolid) {
        generateOutline(set, context);
        return;
    }
    KxGeVector3d normal;
    const bool hasNormal =
        KxGixUtilities::faceNormal(normal, m_points, static_cast<unsigned long>(m_count));
    if (m_count > kLargestSingleFace) {
        std::vector<int32_t> faceList;
        faceList.reserve(static_cast<size_t>(m_count) + 2);
        faceList.push_back(m_count);
        for (int32_t i = 0; i < m_count; ++i) faceList.push_back(i);
        faceList.push_back(0);
        fillByTriangles(m_points, faceList.data(), faceList.size() - 1,
                        hasNormal ? normal : KxGeVector3d::kZAxis, set, context);
        return;
    }
    KxGixFaceFill face;
    face.setFace(context, m_points, m_count, hasNormal ? &normal : nullptr, hasNormal ? 1 : 0,
                 hasNormal ? kGixAlwaysFilled : kGixNeverFilled);
    face.generate(set, context, 1);
}

namespace {

struct SetFill {
    KxGixViewportSet* set;
    KxGixImpContext* context;
    const KxGeVector3d* vertexNormals;
};

void fillTriangle(KxGePoint3d* triangle, int count, void* data) {
    if (count < 3) return;
    const auto* fill = static_cast<const SetFill*>(data);
    KxGixFaceFill face;
    face.setFace(*fill->context, triangle, count, fill->vertexNormals,
                 fill->vertexNormals ? count : 0, kGixAlwaysFilled);
    face.generate(*fill->set, *fill->context, 1);
}

}  // namespace

void fillByTriangles(const KxGePoint3d* points, const int32_t* faceList,
                     unsigned long faceListLength, const KxGeVector3d& normal,
                     KxGixViewportSet& set, KxGixImpContext& context,
                     const KxGeVector3d* vertexNormals) {
    SetFill fill{&set, &context, vertexNormals};
    KxGixUtilities::triangulateFace(points, faceList, faceListLength, normal, fillTriangle, &fill);
}

// The single segment ------------------------------------------------------------------------------

double KxGixSegment::length(int16_t /*viewportId*/, KxGixImpContext& context) {
    return toWorld(m_start, context).distanceTo(toWorld(m_end, context));
}

void KxGixSegment::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    context.traits().lineTypeId();
    KxGixSegmentEmitter emitter(toWorld(m_start, context), toWorld(m_end, context));
    emitter.linetypeMode = linetypeMode;
    emitter.setWidths(m_startWidth, m_endWidth);
    emitter.setDirections(m_perpendicular, m_startJoin, m_endJoin);
    emitter.setThickness(m_thickness);
    // The extrusion is also the direction that a wide segment is filled along, thick or not:
    // the thickness decides whether it stands up as a wall.
    const bool isThick = std::fabs(m_thickness) >= kZeroTolerance;
    const KxGeVector3d extrusion =
        toWorld(isThick ? KxGeVector3d::kZAxis * m_thickness : KxGeVector3d::kZAxis, context);
    emitter.setExtrusion(&extrusion);
    emitter.setExtrusionDecides(false);
    emitter.generate(set, context, 1);
}

// Display and eye forms ---------------------------------------------------------------------------

void KxGixDevicePolyline::generateDevice(int16_t viewportId, KxGixImpContext& context) {
    if (m_record.count < 1) return;
    m_record.colour = context.traits().color();
    context.currentSet()->manager->vectorTaker(viewportId)->viewPolyline(viewportId, m_record);
}

const KxGePoint3d* KxGixDevicePolyline::eyePoints(KxGiViewport& viewport,
                                                  std::vector<KxGePoint3d>& copies) const {
    if (!viewport.isPerspective()) return m_record.points;
    copies.assign(m_record.points, m_record.points + m_record.count);
    for (KxGePoint3d& point : copies) viewport.applyPerspective(point);
    return copies.data();
}

void KxGixDevicePolyline::generateEye(int16_t viewportId, KxGixImpContext& context) {
    std::vector<KxGePoint3d> copies;
    KxGiViewport* viewport = context.currentSet()->manager->viewport(viewportId);
    KxGixDevicePolyline device(m_record.count, eyePoints(*viewport, copies), m_record.closed);
    device.generateDevice(viewportId, context);
}

void KxGixDevicePolyline::generateDevicePolygon(int16_t viewportId, KxGixImpContext& context) {
    if (m_record.count < 3) return;
    if (context.traits().fillType() != kFillSolid) {
        m_record.closed = 1;
        generateDevice(viewportId, context);
        return;
    }
    if (m_record.count > kLargestSingleFace) {
        std::vector<int32_t> faceList;
        faceList.push_back(m_record.count);
        for (int32_t i = 0; i < m_record.count; ++i) faceList.push_back(i);
        triangulateIntoViewport(m_record.points, faceList.data(), faceList.size(), viewportId,
                                context, 0);
        return;
    }
    KxGixFacePiece piece(1);
    std::vector<KxGePoint3d> corners(m_record.points, m_record.points + m_record.count);
    piece.setVertices(corners.data(), m_record.count, 1);
    piece.generateInViewport(viewportId, context, 0);
}

void KxGixDevicePolyline::generateEyePolygon(int16_t viewportId, KxGixImpContext& context) {
    std::vector<KxGePoint3d> copies;
    KxGiViewport* viewport = context.currentSet()->manager->viewport(viewportId);
    KxGixDevicePolyline device(m_record.count, eyePoints(*viewport, copies), m_record.closed);
    device.generateDevicePolygon(viewportId, context);
}
