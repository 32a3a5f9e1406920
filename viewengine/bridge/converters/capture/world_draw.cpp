/*
 * Answers what an entity asks while it draws itself: the kind of regeneration, whether to stop,
 * and where its geometry goes.
 */
#include "viewengine/bridge/converters/capture/world_draw.h"

#include "viewengine/model/drawing_record.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

/// Values of View3dSolidControl::regenerationKind.
enum RegenerationKind { kForRendering = 2, kForShading = 4 };

}  // namespace

KxGiRegenType DwgWorldDraw::regenType() const {
    const int kind = m_view->solidControl.regenerationKind;
    if (kind == kForRendering) return kRegenRender;
    return kind == kForShading ? kRegenHideOrShade : kRegenDisplay;
}

bool DwgWorldDraw::regenAbort() const {
    const ViewAbortHandler handler = renderGlobals().abortHandler;
    // With no handler installed, drawing runs to its end.
    return handler && handler() != 0;
}

KxGiWorldGeometry& DwgWorldDraw::geometry() {
    if (!m_wasAskedForGeometry && !dwg_isUsingAcis()) {
        // Raised before the count is tested, so one capture lowers it at most once: from 2, two
        // calls leave 1.
        m_wasAskedForGeometry = true;
        int32_t& blankProxies = drawingOf(*m_view)->userData;
        if (blankProxies > 0) --blankProxies;
    }
    return m_geometry;
}
