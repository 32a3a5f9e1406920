/*
 * Forwards the public interface of the lightweight polyline to its implementation object, which
 * holds the vertices in a buffer. Simple reads of widths, bulges and 2D points go straight to that
 * buffer, while changes go through the implementation. A few calls do work of their own: the 3D
 * point query checks its index and maps to world space, and offsetting is handed to a hook.
 * Projection and spline conversion are answered with eNotApplicable.
 */
#include "database/entities/polyline_impl.h"
#include "database/runtime/host_hooks.h"

KXRX_DEFINE_CLASS(KxDbPolyline, KxDbCurve, .create = kxrxNew<KxDbPolyline>, .dxfName = "LWPOLYLINE",
                  .appName = KxDb::kAppTessary);

KxDbPolyline::KxDbPolyline() : KxDbCurve(KxDbServices::newImp<KxDbImpPolyline>()) {}

// The delegated constructor has to run first, since reset() needs the implementation it creates.
KxDbPolyline::KxDbPolyline(unsigned vertexCapacity) : KxDbPolyline() {
    reset(false, vertexCapacity);
}

// The entity pointer is passed on by reference, so the caller's own pointer may be changed by the
// conversion.
Ozra::ErrorStatus KxDbPolyline::convertFrom(KxDbEntity*& entity, bool transferId) {
    return imp()->convertFrom(entity, transferId);
}

Ozra::ErrorStatus KxDbPolyline::convertTo(KxDb2dPolyline*& polyline, bool transferId) {
    return imp()->convertTo(polyline, transferId);
}

bool KxDbPolyline::isClosed() const {
    return imp()->isClosed();
}

// Gives no status, like the setters for plinegen, elevation and thickness; setNormal() and the
// setters for widths, points and bulges do, and theirs should be checked.
void KxDbPolyline::setClosed(bool closed) {
    imp()->setClosed(closed);
}

bool KxDbPolyline::hasPlinegen() const {
    return imp()->hasPlinegen();
}

void KxDbPolyline::setPlinegen(bool on) {
    imp()->setPlinegen(on);
}

double KxDbPolyline::elevation() const {
    return imp()->elevation();
}

void KxDbPolyline::setElevation(double elevation) {
    imp()->setElevation(elevation);
}

double KxDbPolyline::thickness() const {
    return imp()->thickness();
}

void KxDbPolyline::setThickness(double thickness) {
    imp()->setThickness(thickness);
}

KxGeVector3d KxDbPolyline::normal() const {
    return imp()->normal();
}

Ozra::ErrorStatus KxDbPolyline::setNormal(const KxGeVector3d& normal) {
    return imp()->setNormal(normal);
}

Ozra::ErrorStatus KxDbPolyline::getConstantWidth(double& width) const {
    return imp()->buffer().getConstantWidth(width);
}

Ozra::ErrorStatus KxDbPolyline::setConstantWidth(double width) {
    return imp()->setConstantWidth(width);
}

// Width counts as well as curvature: a polyline with straight segments still gives false once the
// buffer reports a width.
bool KxDbPolyline::isOnlyLines() const {
    return !imp()->buffer().hasWidth() && !imp()->buffer().hasBulges();
}

unsigned KxDbPolyline::numVerts() const {
    return imp()->numVerts();
}

Ozra::ErrorStatus KxDbPolyline::addVertexAt(unsigned index, const KxGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
    return imp()->addVertexAt(index, point, bulge, {startWidth, endWidth});
}

Ozra::ErrorStatus KxDbPolyline::removeVertexAt(unsigned index) {
    return imp()->removeVertexAt(index);
}

Ozra::ErrorStatus KxDbPolyline::getPointAt(unsigned index, KxGePoint2d& point) const {
    return imp()->buffer().getPointAt(index, point);
}

Ozra::ErrorStatus KxDbPolyline::getPointAt(unsigned index, KxGePoint3d& worldPoint) const {
    // Checked here because pointAt() returns the point itself and has no way to report a bad
    // index. The index is unsigned, so -1 arrives as a huge value and is refused too. worldPoint
    // keeps its old value in that case.
    if (index >= numVerts()) return Ozra::eInvalidIndex;
    // The stored point has two coordinates; inPlane() makes it a 3D point in the polyline's plane,
    // and only then can toWorld() be applied.
    worldPoint = imp()->toWorld() * imp()->inPlane(imp()->pointAt(index));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolyline::setPointAt(unsigned index, const KxGePoint2d& point) {
    return imp()->setPointAt(index, point);
}

Ozra::ErrorStatus KxDbPolyline::getBulgeAt(unsigned index, double& bulge) const {
    return imp()->buffer().getBulgeAt(index, bulge);
}

Ozra::ErrorStatus KxDbPolyline::setBulgeAt(unsigned index, double bulge) {
    return imp()->setBulgeAt(index, bulge);
}

Ozra::ErrorStatus KxDbPolyline::getWidthsAt(unsigned index, double& startWidth,
                                            double& endWidth) const {
    return imp()->buffer().getVariableWidth(index, startWidth, endWidth);
}

Ozra::ErrorStatus KxDbPolyline::setWidthsAt(unsigned index, double startWidth, double endWidth) {
    return imp()->setWidthsAt(index, {startWidth, endWidth});
}

void KxDbPolyline::reset(bool reuse, unsigned vertexCapacity) {
    imp()->reset(reuse, vertexCapacity);
}

Ozra::ErrorStatus KxDbPolyline::minimizeMemory() {
    return imp()->minimizeMemory();
}

KxDbPolyline::SegType KxDbPolyline::segType(unsigned index) const {
    return imp()->segType(index);
}

bool KxDbPolyline::onSegAt(unsigned index, const KxGePoint2d& point, double& param) const {
    return imp()->onSegAt(index, point, param);
}

Ozra::ErrorStatus KxDbPolyline::extend(bool atStart, const KxGePoint3d& toPoint) {
    return imp()->extend(atStart, toPoint);
}

Ozra::ErrorStatus KxDbPolyline::extend(double fraction) {
    return imp()->extend(fraction);
}

Ozra::ErrorStatus KxDbPolyline::getOffsetCurves(double distance, KxDbVoidPtrArray& curves) const {
    constexpr int kOffsetRequest = 1;
    // Starts as null so that a hook that delivers nothing can be told from one that made a curve.
    void* offset = nullptr;
    kxdbCurveOpHook(kOffsetRequest, imp(), &offset, distance);
    // The status is eOk even when no curve came back, so callers have to look at the array to
    // learn whether it grew. Entries already in it are kept.
    if (offset) curves.append(offset);
    return Ozra::eOk;
}

// The output pointer is left untouched here, as in the next two methods, so callers must test the
// status before using it.
Ozra::ErrorStatus KxDbPolyline::getOrthoProjectedCurve(const KxGePlane&, KxDbCurve*&) const {
    return Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbPolyline::getProjectedCurve(const KxGePlane&, const KxGeVector3d&,
                                                  KxDbCurve*&) const {
    return Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbPolyline::getSpline(KxDbSpline*&) const {
    return Ozra::eNotApplicable;
}
