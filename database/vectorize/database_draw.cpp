/*
 * Answers drawing queries by looking up the served legacy context on each call and reading its
 * draw state, current view or header. The context object works on the transform stack, while the
 * world draw supplies tolerances and copies the drawing's current properties to the bound traits.
 * Pushes and pops must balance, because the stack belongs to the served context and outlives a
 * single draw.
 */
#include "database/vectorize/database_draw.h"

#include <algorithm>

#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/draw_state.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/runtime/host_hooks.h"
#include "database/vectorize/served_context.h"

KxDbLegacyDrawState& KxGiImpContext::drawState() const {
    return kxgiServedContext(m_legacy).drawState();
}

int32_t KxGiImpContext::extentsMode() const {
    return drawState().extentsMode;
}

void KxGiImpContext::addToExtents(const KxGePoint3d& point) {
    kxgiHostPointHook(point);
}

int32_t KxGiImpContext::stateValue() const {
    return drawState().stateValue;
}

int32_t KxGiImpContext::pushModelTransform(const KxGeMatrix3d& xform) {
    return kxdbPushTransform(drawState(), KxDbXform(xform));
}

int32_t KxGiImpContext::pushModelTransform(const KxGeVector3d& normal) {
    KxDbXform xform;
    kxdbEcsToWcsMatrix(xform, normal);
    return kxdbPushTransform(drawState(), xform);
}

int32_t KxGiImpContext::popModelTransform() {
    return kxdbPopTransform(drawState());
}

// The matrix is kept in a mutable member so that a reference can be returned. The next call
// overwrites it, so a caller that needs the earlier value must copy it.
const KxGeMatrix3d& KxGiImpContext::modelToWorldTransform() const {
    return m_modelToWorld = drawState().current.xform.asMatrix();
}

const KxGeMatrix3d& KxGiImpContext::worldToModelTransform() const {
    return m_worldToModel = drawState().inverse().asMatrix();
}

// The reference must not be null.
void KxGiImpContext::pushBlockReference(const KxDbBlockReference* reference) {
    pushBlockTransform(*reference);
}

KxDbDatabase* KxGiImpContext::database() const {
    return kxgiServedContext(m_legacy).state().currentDrawing;
}

KxGiImpWorldDraw::KxGiImpWorldDraw(KxDbLegacyContext* legacy)
    : m_legacy(legacy), m_viewport(legacy), m_context(legacy) {}

const KxDbLegacyState& KxGiImpWorldDraw::state() const {
    return kxgiServedContext(m_legacy).state();
}

bool KxGiImpWorldDraw::regenAbort() const {
    return kxgiServedContext(m_legacy).drawState().breakFlag;
}

bool KxGiImpWorldDraw::isQuickDraw() const {
    return kxgiServedContext(m_legacy).drawState().quickDraw;
}

// Starts from half a pixel. With 0.2 units per pixel and a zoom of 200 percent, 0.1 becomes 0.05,
// if the minimum is lower; for facets, a facetres of 0.5 then gives 0.1. In perspective the value
// also scales with the depth of the point from the eye over the lens distance.
double KxGiImpWorldDraw::deviation(KxGiDeviationType kind, const KxGePoint3d& point) const {
    constexpr double kPercent = 100;
    const KxDbLegacyState& legacy = state();
    const KxDbLegacyView& view = *legacy.currentView;
    double deviation = view.unitsPerPixel.x / 2;
    if (view.isPerspective()) {
        deviation *= std::abs((view.eyeOffset - (view.worldToView * point).z) / view.lensDistance);
    }
    if (view.circleZoomPercent > 0) deviation *= kPercent / view.circleZoomPercent;
    // The lower limit applies before facetres, so a facetres above 1 can still take facets below
    // it.
    deviation = std::max(deviation, view.minDeviation);
    return kind == kDeviationOfFacet ? deviation / legacy.header.facetres : deviation;
}

int32_t KxGiImpWorldDraw::numberOfIsolines() const {
    return state().header.isolines;
}

// Traits must be bound first, since they are used without a check.
void KxGiImpWorldDraw::setupFromDrawing() {
    constexpr short kFirstFilledMode = 2;
    const KxDbLegacyState& legacy = state();
    const short renderMode = legacy.currentView->renderMode;
    m_regenType = KxGiRegenType(kxgiHostTraitsHook(renderMode));
    m_traits->setLayerIndex(static_cast<int16_t>(legacy.layerIndex));
    m_traits->setColor(legacy.header.cecolor.colorIndex());
    m_traits->setLinetypeIndex(static_cast<int16_t>(legacy.linetypeIndex));
    m_traits->setFillType(renderMode < kFirstFilledMode ? kFillOutline : kFillSolid);
    m_isSetUp = true;
}

// Built on first use and then shared, so what one caller binds or sets remains for the next.
KxGiImpWorldDraw& kxgiDatabaseWorldDraw() {
    static KxGiImpWorldDraw draw;
    return draw;
}
