// From a block to its entities, and from an entity to its renderer.

#include "viewengine/include/renderers.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/render/drawing/paper_space.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr int kNoViewNumber = -1;

void useLayer(ViewRecord& view, int layer) {
    // The layer's record is fetched again just when the index changes, so state.layer has to keep
    // matching state.layerIndex.
    if (layer == view.state.layerIndex) return;
    view.state.layerIndex = layer;
    dwgLayerGet(drawingOf(view), layer, &view.state.layer);
}

void useColour(ViewRecord& view, int colour) {
    // Layer colours are negative while the layer is off, so the sign is dropped: an entity by
    // layer on a layer of colour -3 is drawn in 3. useLayer has to run first, as state.layer is
    // read here.
    colour = std::abs(colour == DWG_COLOUR_BYLAYER ? view.state.layer.colour : colour);
    // A by-block colour comes from the insert that is being drawn. In the main section there is
    // none, and white stands in.
    if (colour == DWG_COLOUR_BYBLOCK) {
        const bool isInBlock = drawingOf(view)->curBlock != DWG_ENTITY_SECTION;
        colour = isInBlock ? view.state.byBlockColour : int{DWG_COLOUR_WHITE};
    }
    // Relies on state.colour being what the device was last given, which is why viewInsertDraw
    // carries it out of a block when it restores the rest of the state.
    if (colour == view.state.colour) return;
    view.dev->ops.setColor(view.dev, colour);
    view.state.colour = static_cast<int16_t>(colour);
}

/// Calls a renderer whose answer never stops the walk.
void drawRegardless(ViewRecord* view, DwgEntRecord* record) {
    switch (record->header.type) {
        case DWG_ENT_SHAPE:
            if (view->control.textMode != VIEW_TEXT_NONE) viewShapeDraw(view, record);
            break;
        case DWG_ENT_RAY:
            viewRayDraw(view, record);
            break;
        case DWG_ENT_XLINE:
            viewXlineDraw(view, record);
            break;
        case DWG_ENT_MLINE:
            viewMlineDraw(view, record);
            break;
        case DWG_ENT_MTEXT:
            viewMTextDraw(view, record);
            break;
        case DWG_ENT_ELLIPSE:
            viewEllipseDraw(view, record);
            break;
        case DWG_ENT_SPLINE:
            viewSplineDraw(view, record);
            break;
    }
}

int callRenderer(ViewRecord* view, DwgEntRecord* record) {
    // Hidden text counts as drawn, since a status other than DWG_OK would end the walk in
    // viewBlockDraw.
    const bool showsText = view->control.textMode != VIEW_TEXT_NONE;
    switch (record->header.type) {
        case DWG_ENT_LINE:
            return viewLineDraw(view, record);
        case DWG_ENT_POINT:
            return viewPointDraw(view, record);
        case DWG_ENT_CIRCLE:
            return viewCircleDraw(view, record);
        case DWG_ENT_TEXT:
            return showsText ? viewTextDraw(view, record) : DWG_OK;
        case DWG_ENT_ARC:
            return viewArcDraw(view, record);
        case DWG_ENT_TRACE:
        case DWG_ENT_SOLID:
            return viewSolidDraw(view, record);
        case DWG_ENT_INSERT:
            return viewInsertDraw(view, record);
        case DWG_ENT_ATTDEF:
            return showsText ? viewAttdefDraw(view, record) : DWG_OK;
        case DWG_ENT_ATTRIB:
            return showsText ? viewAttribDraw(view, record) : DWG_OK;
        case DWG_ENT_POLYLINE:
            return viewPlineDraw(view, record);
        case DWG_ENT_3DFACE:
            return viewFaceDraw(view, record);
        case DWG_ENT_DIMENSION:
            return viewDimDraw(view, record);
        case DWG_ENT_VIEWPORT:
            return viewVPortDraw(view, record);
        default:
            // Types without a renderer also end here, draw nothing and let the walk go on.
            drawRegardless(view, record);
            return DWG_OK;
    }
}

int drawInWalk(ViewRecord* view, DwgEntId id, bool insertsOnly) {
    DwgRecord* dwg = drawingOf(*view);
    ScopedEntity record(dwg, id);
    if (record.status != DWG_OK) return DWG_FAILED;
    if (insertsOnly && record.header.type != DWG_ENT_INSERT) return DWG_OK;
    // A bridged drawing is drawn by id, and viewEntIdDraw sets the device's handle itself.
    if (dwg->isBridged()) return viewEntIdDraw(view, id);
    // What a block or an xref draws belongs to the entity that inserts it, as it does when the
    // entity is picked through the drawing: a display list files it under that entity's id.
    if (renderGlobals().openBlocks.empty()) view->dev->ops.setUserHandle(view->dev, id);
    return viewEntRender(view, &record);
}

}  // namespace

// Draws a block's entities in order until one gives a status other than DWG_OK, which becomes the
// answer. An empty block is a success.
int viewBlockDraw(ViewRecord* view, int block) {
    DwgRecord* dwg = drawingOf(*view);
    const bool isSection = block == DWG_ENTITY_SECTION;
    DwgEntId id = 0;
    // The paper-space section is entered at the entity of the sheet's viewport instead of at its
    // first entity. Without that viewport the draw fails.
    if (isSection && view->paperSpace > 0) {
        DwgPSpaceVPort sheet;
        if (dwgPSpaceVPortGet(dwg, kSheetViewport, &sheet) != DWG_OK) return DWG_FAILED;
        id = dwgEntGoto(dwg, block, sheet.entity);
    } else {
        id = dwgEntFirst(dwg, block);
    }
    // The restriction holds for the main section alone, so the blocks that its inserts refer to
    // are still drawn in full.
    const bool insertsOnly = isSection && view->dwgControl.blockDisplay == VIEW_BLOCKS_ONLY;
    // The next entity is taken from the drawing's own position, not from `id`. A renderer that
    // reads on, as an insert does over its attributes, thereby keeps them from being drawn twice,
    // and one that enters another block has to bring the walk back.
    for (; id != 0; id = dwgEntNext(dwg)) {
        if (const int status = drawInWalk(view, id, insertsOnly)) return status;
    }
    return DWG_OK;
}

int viewEntIdDraw(ViewRecord* view, DwgEntId id) {
    DwgRecord* dwg = drawingOf(*view);
    // Files what is drawn under this very id, even while a block is open, whereas drawInWalk keeps
    // the id of the outermost insert.
    view->dev->ops.setUserHandle(view->dev, id);
    if (dwg->isBridged()) return viewDwg13EntDraw(view, id, 0);
    ScopedEntity record(dwg, id);
    return record.status == DWG_OK ? viewEntRender(view, &record) : DWG_FAILED;
}

int viewEntRender(ViewRecord* view, DwgEntRecord* record) {
    DevRecord* dev = view->dev;
    dev->ops.setViewHandle(dev, kNoViewNumber);
    // Polled before beginEntity, so that an abort leaves no entity begun without its end.
    if (const int answer = pollAbortHandler(dev)) return answer;
    // The layer comes first because a colour by layer is looked up in it.
    useLayer(*view, record->header.layer);
    useColour(*view, record->header.colour);

    // The type is kept aside because the renderer gets a record it may change.
    const uint8_t type = record->header.type;
    if (dev->ops.beginEntity) dev->ops.beginEntity(dev, drawingOf(*view), record);
    const int status = callRenderer(view, record);
    if (dev->ops.endEntity) {
        // Set after the renderer has returned, since entities drawn inside this one set it too.
        // endEntity then finds the type of the entity that it closes, and it is called whatever
        // the status.
        dev->lastEntityType = type;
        dev->ops.endEntity(dev);
    }
    return status;
}
