/*
 * Draws an external drawing in place of the block that names it. The entry is guarded against
 * drawing itself, placed by its base point, tested against the clip and only then opened. While
 * its model space is drawn, the view's data points to the xref, and scoped values put the parent's
 * settings back. The parent's draw is ended before and begun again after, so the two do not
 * overlap.
 */
#include "viewengine/render/drawing/xrefs.h"

#include "viewengine/model/drawing_record.h"
#include "viewengine/render/drawing/placement.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

/// The bit of a drawing's xref flags that is handed down to nested xrefs.
constexpr uint32_t kCountsNesting = 0x01;

DwgXref* xrefOfBlock(const DwgRecord& dwg, int block) {
    for (const auto& xref : dwg.xrefs) {
        if (xref && xref->blockIndex == block) return xref.get();
    }
    return nullptr;
}

// Tests the extents from the xref's header, so it needs no entities. The placement must be in
// force already, as the box goes through the view's present transform.
bool reachesClip(const ViewRecord& view, DwgRecord* xref) {
    const Box3 box{headerValue<Vec3>(xref, "EXTMIN"), headerValue<Vec3>(xref, "EXTMAX")};
    Mat4 toPixel = view.map->worldToPixel;
    if (isFlat(view)) mat4FromMat2(&toPixel, &view.map->windowToPixel);
    const Rect2 pixels = projected(box, toPixel);
    return drect_intersect(&pixels, &view.dev->clip, nullptr);
}

/// Draws the model space of an xref whose file is open. Its layer 0 is the current layer.
int drawModelSpace(ViewRecord* view, DwgRecord& xref) {
    // The parent has to be fetched before the next line points the view at the xref.
    DwgRecord& parent = *drawingOf(*view);
    const ScopedValue drawing(view->data, &xref);
    const ScopedValue space(view->paperSpace, DWG_MODEL_SPACE);
    const ScopedValue blockDisplay(view->dwgControl.blockDisplay, VIEW_BLOCKS_ALL);
    std::optional<ScopedValue<DwgLayer>> firstLayer;
    // The xref's layer 0 is overwritten with the current layer for this draw only, and is left
    // alone where the drawing has none.
    if (xref.layers.has(0)) firstLayer.emplace(xref.layers[0], view->state.layer);
    xref.filters = parent.filters;
    // The parent's filters apply inside the xref too, except that only model space may pass.
    xref.filters.spaceFilter = DWG_FILTER_MODEL_SPACE_ONLY;
    viewDrawBegin(view);
    // While the bit is set the xref lies one level deeper than its parent, and gets the parent's
    // flags to hand on.
    if (parent.bridgeArea.xrefFlags & kCountsNesting) {
        xref.bridgeArea.xrefDepth = parent.bridgeArea.xrefDepth + 1;
        xref.bridgeArea.xrefFlags = parent.bridgeArea.xrefFlags;
    }

    const int status = xref.isBridged() ? viewDwg13BlockDrawByName(view, "*MODEL_SPACE")
                                        : viewBlockDraw(view, DWG_ENTITY_SECTION);
    if (parent.bridgeArea.xrefDepth == 0) parent.bridgeArea.xrefFlags &= ~kCountsNesting;
    viewDrawEnd(view);
    return status;
}

}  // namespace

int viewXrefDraw(ViewRecord* view, int block) {
    if (!view->dwgControl.xrefs) return kXrefDone;
    DwgXref* entry = xrefOfBlock(*drawingOf(*view), block);
    // A block that is no xref answers DWG_OK, and the caller draws its contents as usual.
    return entry ? viewXrefEntryDraw(view, *entry) : DWG_OK;
}

int viewXrefEntryDraw(ViewRecord* view, DwgXref& entry) {
    DwgRecord* xref = &entry.drawing;
    // An xref that leads back to itself finds its entity section open and is refused, which ends
    // the recursion.
    const OpenBlock open(xref, DWG_ENTITY_SECTION);
    if (entry.state == 0 || !open) return kXrefDone;

    // Moves the xref's base point to the origin of the block: a base of (10, 5, 0) shifts
    // everything by (-10, -5, 0).
    const Placement atBase(*view, translationBy(headerValue<Vec3>(xref, "INSBASE") * -1));
    if (!reachesClip(*view, xref)) return DWG_OK;
    if (dwgReopen(xref) != DWG_OK) return DWG_ERR_OPEN;

    // A copy, because the nested draw may change the device's own clip.
    const Rect2 clip = view->dev->clip;
    viewDrawEnd(view);
    const int status = drawModelSpace(view, *xref);
    dwgClose(xref);
    viewDrawBegin(view);
    // Some devices widen a clip as they take it, so one that has not changed is left alone.
    const Rect2& now = view->dev->clip;
    if (now.x0 != clip.x0 || now.y0 != clip.y0 || now.x1 != clip.x1 || now.y1 != clip.y1) {
        view->dev->ops.setClip(view->dev, &clip);
    }
    // Success becomes kXrefDone, so that the block's contents are not drawn over the xref. An
    // error goes out as it is.
    return status != DWG_OK ? status : kXrefDone;
}
