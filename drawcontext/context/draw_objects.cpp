/*
 * Implements what drawing code sees while graphics are generated: a world draw, a viewport draw
 * and the geometry calls that both sinks share. The draw objects hold no drawing state here and
 * ask the context for it. A geometry call wraps its arguments in a local primitive and generates
 * it into the context's current viewport set, while the eye, device, image and owner-draw calls go
 * to the current viewport alone. Each drawing call answers true when the regeneration is to stop,
 * so callers can end their loops early.
 */
#include "drawcontext/context/draw_objects.h"

#include "database/include/database.h"
#include "drawcontext/context/imp_context.h"
#include "drawcontext/include/utilities.h"
#include "drawcontext/primitives/circle_primitive.h"
#include "drawcontext/primitives/face.h"
#include "drawcontext/primitives/mesh_shell.h"
#include "drawcontext/primitives/pline.h"
#include "drawcontext/primitives/point_list.h"
#include "drawcontext/primitives/segment_emitter.h"
#include "drawcontext/primitives/text_primitive.h"

namespace {

constexpr double kDefaultDeviation = 0.1;

// Without a context or a database the answer is 0, so both draw objects can be asked before a
// drawing is attached.
int32_t isolinesOf(const KxGixImpContext* context) {
    return context && context->database() ? context->database()->isolines() : 0;
}

}  // namespace

// The world draw ----------------------------------------------------------------------------------

KxGiRegenType KxGixWorldDraw::regenType() const {
    return m_context->regenType();
}
bool KxGixWorldDraw::regenAbort() const {
    return m_context->regenAbort() != 0;
}
KxGiSubEntityTraits& KxGixWorldDraw::subEntityTraits() {
    return m_context->traits();
}
KxGiWorldGeometry& KxGixWorldDraw::geometry() {
    return m_context->worldGeometry();
}
bool KxGixWorldDraw::isQuickDraw() const {
    return m_context->isQuickDraw() != 0;
}

double KxGixWorldDraw::deviation(KxGiDeviationType kind, const KxGePoint3d& point) const {
    // Of the world draw's queries, deviation and numberOfIsolines allow for a missing context;
    // regenType, traits and geometry use it unchecked.
    if (!m_context) return kDefaultDeviation;
    return m_context->deviationFor(kind, point);
}

int32_t KxGixWorldDraw::numberOfIsolines() const {
    return isolinesOf(m_context);
}
KxGiContext* KxGixWorldDraw::context() {
    return m_context;
}

void KxGixWorldDraw::drawBlockRecord(KxDbBlockTableRecord* record) {
    // Without a current set there is nowhere to draw, and the record is skipped silently.
    if (m_context->currentSet()) {
        m_context->drawBlockTableRecord(record, m_context->currentSet(), nullptr, nullptr);
    }
}

void KxGixWorldDraw::drawEntity(KxDbEntity* entity) {
    if (m_context->currentSet()) m_context->drawEntity(entity, m_context->currentSet(), nullptr, 0);
}

// The viewport draw -------------------------------------------------------------------------------

KxGiRegenType KxGixViewportDraw::regenType() const {
    return m_context->regenType();
}
bool KxGixViewportDraw::regenAbort() const {
    return m_context->regenAbort() != 0;
}
KxGiViewport& KxGixViewportDraw::viewport() {
    // Call this only while the context has a current viewport, since the pointer is dereferenced
    // untested.
    return *m_context->currentViewport();
}
KxGiSubEntityTraits& KxGixViewportDraw::subEntityTraits() {
    return m_context->traits();
}
KxGiViewportGeometry& KxGixViewportDraw::geometry() {
    return m_context->viewportGeometry();
}
bool KxGixViewportDraw::isQuickDraw() const {
    return m_context->isQuickDraw() != 0;
}

double KxGixViewportDraw::deviation(KxGiDeviationType kind, const KxGePoint3d& point) const {
    if (!m_context) return kDefaultDeviation;
    KxGiViewport* viewport = m_context->currentViewport();
    // With no viewport, or one whose window id is -1, the deviation is not worked out from the
    // view and the context's maximum is used instead.
    if (!viewport || viewport->windowId() == -1) return m_context->maxDeviation();
    return KxGixUtilities::doDeviation(kind, point, m_context->regenType(), *viewport, *m_context);
}

int32_t KxGixViewportDraw::numberOfIsolines() const {
    return isolinesOf(m_context);
}
KxGiContext* KxGixViewportDraw::context() {
    return m_context;
}

void KxGixViewportDraw::drawBlockRecord(KxDbBlockTableRecord* record) {
    if (m_context->currentSet()) {
        m_context->drawBlockTableRecord(record, m_context->currentSet(), nullptr, nullptr);
    }
}

void KxGixViewportDraw::drawEntity(KxDbEntity* entity) {
    if (m_context->currentSet()) m_context->drawEntity(entity, m_context->currentSet(), nullptr, 0);
}

// The primitives of both sinks --------------------------------------------------------------------

namespace {

/// Generates a primitive for the current set, when there is one.
template <class Primitive>
void generateInto(KxGixImpContext& context, Primitive& primitive) {
    // The set can be absent, and then nothing is generated, yet the caller still reports the abort
    // state as usual. The primitive is a local of the caller and dies when that returns, so what
    // generate leaves in the set must not point into it.
    if (KxGixViewportSet* set = context.currentSet()) primitive.generate(*set, context, 1);
}

}  // namespace

bool KxGixGeometryPrimitives::goesOn() const {
    // The draw calls return the negation of this: a nonzero regenAbort makes goesOn false and the
    // call's result true. A result of false therefore means carry on, not failure.
    return m_context->regenAbort() == 0;
}

bool KxGixGeometryPrimitives::hasViewportPass() const {
    // A set that exists but is empty counts as no pass.
    return m_context->currentSet() && !m_context->currentSet()->isEmpty();
}

void KxGixGeometryPrimitives::getModelToWorldTransform(KxGeMatrix3d& xform) const {
    xform = m_context->modelToWorldTransform();
}

void KxGixGeometryPrimitives::getWorldToModelTransform(KxGeMatrix3d& xform) const {
    // The inverse is computed anew on each call, so code that converts many points should ask once
    // and keep the matrix.
    xform = m_context->modelToWorldTransform().inverse();
}

bool KxGixGeometryPrimitives::circle(const KxGePoint3d& first, const KxGePoint3d& second,
                                     const KxGePoint3d& third) {
    KxGePoint3d center;
    double radius = 0;
    KxGeVector3d normal;
    KxGixUtilities::convertCircle(first, second, third, center, radius, normal);
    // Passing on to the centre form keeps the thickness and the abort answer in one place.
    return circle(center, radius, normal);
}

bool KxGixGeometryPrimitives::circle(const KxGePoint3d& center, double radius,
                                     const KxGeVector3d& normal) {
    // The thickness is read from the traits at this moment; changing it afterwards does not affect
    // a circle already drawn.
    KxGixCirclePrimitive primitive(center, radius, normal, m_context->traits().thickness());
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::arc(const KxGePoint3d& start, const KxGePoint3d& onArc,
                                  const KxGePoint3d& end, KxGiArcType type) {
    KxGePoint3d center;
    double radius = 0;
    KxGeVector3d normal;
    KxGeVector3d startVector;
    double startAngle = 0;
    double sweep = 0;
    KxGixUtilities::convertArc(start, onArc, end, center, radius, normal, startVector, startAngle,
                               sweep);
    // The start angle is needed just to receive the result of the conversion; startVector and
    // sweep already fix where the arc begins and how far it runs.
    return arc(center, radius, normal, startVector, sweep, type);
}

bool KxGixGeometryPrimitives::arc(const KxGePoint3d& center, double radius,
                                  const KxGeVector3d& normal, const KxGeVector3d& startVector,
                                  double sweep, KxGiArcType type) {
    KxGixArcPrimitive primitive(center, radius, normal, startVector, sweep, type,
                                m_context->traits().thickness());
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::polyline(uint32_t count, const KxGePoint3d* points,
                                       const KxGeVector3d* normal) {
    // The signed count comes from an unsigned one, so it must fit in int32_t. No thickness is
    // handed over here, unlike for circles, arcs and text.
    KxGixPolyline primitive(static_cast<int32_t>(count), points, normal, false);
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::polygon(uint32_t count, const KxGePoint3d* points) {
    KxGixPolygon primitive(static_cast<int32_t>(count), points);
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points,
                                   const KxGiEdgeData* edges, const KxGiFaceData* faces,
                                   const KxGiVertexData* vertices) {
    // All arrays are passed as pointers without copying here, so they must stay valid until the
    // call returns.
    KxGixMesh primitive(rows, columns, points, edges, faces, vertices);
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::shell(uint32_t pointCount, const KxGePoint3d* points,
                                    uint32_t faceListLength, const int32_t* faceList,
                                    const KxGiEdgeData* edges, const KxGiFaceData* faces,
                                    const KxGiVertexData* vertices) {
    KxGixShell primitive(pointCount, points, faceListLength, faceList, edges, faces, vertices);
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::text(const KxGePoint3d& position, const KxGeVector3d& normal,
                                   const KxGeVector3d& direction, const char* text, int32_t length,
                                   bool raw, const KxGiTextStyle& style) {
    KxGixText primitive(position, normal, direction, text, length, raw, style);
    // The text constructors take no thickness, so it has to be set before generateInto, or the
    // text would be generated without the one from the traits.
    primitive.setThickness(m_context->traits().thickness());
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::text(const KxGePoint3d& position, const KxGeVector3d& normal,
                                   const KxGeVector3d& direction, double height, double widthFactor,
                                   double oblique, const char* text) {
    // This form has no style and takes height, width factor and slant directly; thickness and
    // generation work as in the styled form.
    KxGixText primitive(position, normal, direction, height, widthFactor, oblique, text);
    primitive.setThickness(m_context->traits().thickness());
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::xline(const KxGePoint3d& first, const KxGePoint3d& second) {
    // A line without ends and a ray share one primitive, and the kind alone tells them apart.
    KxGixInfiniteLine primitive(first, second, kGixXline);
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::ray(const KxGePoint3d& start, const KxGePoint3d& through) {
    KxGixInfiniteLine primitive(start, through, kGixRay);
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::pline(const KxDbPolyline& polyline, uint32_t firstSegment,
                                    uint32_t segmentCount) {
    // The range is passed on as given, so part of a polyline can be drawn without building a
    // shorter one.
    KxGixPline primitive(polyline, firstSegment, segmentCount);
    generateInto(*m_context, primitive);
    return !goesOn();
}

bool KxGixGeometryPrimitives::polylineEye(uint32_t count, const KxGePoint3d* points) {
    // Eye coordinates belong to one viewport, so without a current one nothing is drawn. The
    // result still reports the abort state and does not show that the call was skipped.
    if (!m_context->hasCurrentViewport()) return !goesOn();
    KxGixDevicePolyline primitive(static_cast<int32_t>(count), points, false);
    // Generation goes by viewport id and not through generateInto, so the other viewports of the
    // current set get nothing.
    primitive.generateEye(m_context->currentViewportId(), *m_context);
    return !goesOn();
}

bool KxGixGeometryPrimitives::polygonEye(uint32_t count, const KxGePoint3d* points) {
    if (!m_context->hasCurrentViewport()) return !goesOn();
    // The polygon uses the same primitive as the polyline; the flag is true here, and a separate
    // generate method is called.
    KxGixDevicePolyline primitive(static_cast<int32_t>(count), points, true);
    primitive.generateEyePolygon(m_context->currentViewportId(), *m_context);
    return !goesOn();
}

bool KxGixGeometryPrimitives::polylineDc(uint32_t count, const KxGePoint3d* points) {
    if (!m_context->hasCurrentViewport()) return !goesOn();
    KxGixDevicePolyline primitive(static_cast<int32_t>(count), points, false);
    // Takes the same path as polylineEye, but the points are already in device coordinates.
    primitive.generateDevice(m_context->currentViewportId(), *m_context);
    return !goesOn();
}

bool KxGixGeometryPrimitives::polygonDc(uint32_t count, const KxGePoint3d* points) {
    if (!m_context->hasCurrentViewport()) return !goesOn();
    KxGixDevicePolyline primitive(static_cast<int32_t>(count), points, true);
    primitive.generateDevicePolygon(m_context->currentViewportId(), *m_context);
    return !goesOn();
}

bool KxGixGeometryPrimitives::rasterImage(const KxGePoint3d& corner, const KxGeVector3d& u,
                                          const KxGeVector3d& v, const KxGeMatrix2d& pixelToView,
                                          KxDbObjectId entity, int32_t organization, int32_t width,
                                          int32_t height, int16_t colorDepth, bool transparent) {
    // An image is tied to one viewport as well, so this test precedes the filling of the record.
    if (!m_context->hasCurrentViewport()) return !goesOn();
    KxGixRasterImageRecord record;
    record.origin = corner;
    record.u = u;
    record.v = v;
    record.entity = entity;
    record.organization = organization;
    record.width = width;
    record.height = height;
    record.colorDepth = colorDepth;
    // The record stores the flag as a number, 1 for transparent and 0 for opaque.
    record.transparent = transparent ? 1 : 0;
    record.pixelToView = pixelToView;
    KxGixImagePrimitive primitive(record);
    primitive.generateInViewport(m_context->currentViewportId(), *m_context, 0);
    return !goesOn();
}

bool KxGixGeometryPrimitives::ownerDraw(int16_t /*window*/, int32_t x1, int32_t y1, int32_t x2,
                                        int32_t y2, KxGiOwnerDrawCallback* callback) {
    if (!m_context->hasCurrentViewport()) return !goesOn();
    // The window argument is ignored; the current viewport's id selects both the vector taker and
    // the target.
    const int16_t id = m_context->currentViewportId();
    const KxGixOwnerDrawRecord record{callback, x1, y1, x2, y2};
    // No primitive is involved: the record goes straight to the viewport's vector taker. This
    // relies on a current set being there whenever there is a current viewport, as only the latter
    // is tested above.
    m_context->currentSet()->manager->vectorTaker(id)->ownerDraw(id, record);
    return !goesOn();
}
