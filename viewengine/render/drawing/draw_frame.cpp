// What is set up before a view is drawn, and undone afterwards.

#include "viewengine/include/display_list.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/vectors/vec_settings.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/scoped_value.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr int kVectorBufferSize = 2048;

/// Turns a layer on or off, and answers the switch that would put it back.
uint8_t switchLayer(DwgRecord* dwg, int index, int layerSwitch) {
    // The answer for a layer that is left alone is itself "as drawn", so restoring with it changes
    // nothing.
    if (layerSwitch == VIEW_LAYER_AS_DRAWN || !dwg->layers.has(index)) return VIEW_LAYER_AS_DRAWN;
    // The sign of the colour is the layer's switch, and its size is the colour number. Switching
    // off a layer of colour 7 stores -7 and answers VIEW_LAYER_ON, which later brings back 7.
    int16_t& colour = dwg->layers[index].colour;
    const ViewLayerSwitch before = colour < 0 ? VIEW_LAYER_OFF : VIEW_LAYER_ON;
    colour =
        static_cast<int16_t>(layerSwitch == VIEW_LAYER_OFF ? -std::abs(colour) : std::abs(colour));
    return before;
}

void releaseVectorBuffer(ViewRenderState& state) {
    globalMemFree(std::exchange(state.vectors, nullptr));
    state.vectorCapacity = 0;
}

/// Holds the device, the drawing's filters and the view's switches for one draw.
class DrawFrame {
public:
    enum class Layers { AsDrawn, Switched };

    // The filters are guarded before viewDrawSetup sets the space filter. With AsDrawn, or a view
    // without layer switches, the save area is empty, saveArea() gives null, and setup and restore
    // both skip the layers.
    DrawFrame(ViewRecord* view, Layers layers)
        : m_view(view),
          m_filters(drawingOf(*view)),
          m_saveArea(layers == Layers::Switched ? view->layerSwitchCount : 0) {
        view->dev->ops.begin(view->dev);
        viewDrawSetup(view, saveArea());
    }

    // Undoes the constructor in reverse: layers, buffer and clip are restored while the device is
    // still between begin and end. The filter guard, being a member, goes after this body.
    ~DrawFrame() {
        viewDrawRestore(m_view, saveArea());
        m_view->dev->ops.end(m_view->dev);
    }

private:
    uint8_t* saveArea() { return m_saveArea.empty() ? nullptr : m_saveArea.data(); }

    ViewRecord* m_view;
    FilterGuard m_filters;
    std::vector<uint8_t> m_saveArea;
};

/// Runs a draw, and after one that succeeded returns the drawing's walk to where it was.
template <class Draw>
int keepingWalk(const ViewRecord& view, Draw draw) {
    DwgRecord* dwg = drawingOf(view);
    const int block = dwg->curBlock;
    const DwgEntId entity = dwg->curEntity;
    // A frame made inside `draw` is gone by the time this returns, so the walk is moved back under
    // the filters that were set before the draw.
    const int status = unlessOutOfMemory(DWG_ERR_MEMORY, [&]() -> int { return draw(); });
    // After a failure the walk stays where the draw left it.
    if (status != DWG_OK) return status;
    // Entity 0 means that the walk stood on no entity, so there is nothing to go to and the two
    // fields are put back directly.
    if (entity != 0 || dwg->isBridged()) {
        dwgEntGoto(dwg, block, entity);
    } else {
        dwg->curBlock = block;
        dwg->curEntity = entity;
    }
    return DWG_OK;
}

int drawOneOfList(ViewRecord* view, DwgEntId id) {
    DwgRecord* dwg = drawingOf(*view);
    const ScopedEntity record(dwg, id);
    if (record.status != DWG_OK) return record.status;
    // Vertices and attributes are read by walking on from the current entity, so the walk has to
    // stand on the polyline or insert first.
    const bool startsSequence =
        record.header.type == DWG_ENT_POLYLINE ||
        (record.header.type == DWG_ENT_INSERT && record.insert.attributesFollow);
    // The pick device asks the walk which entity it is testing. The bridge tells it by itself.
    if (startsSequence || !dwg->isBridged()) dwgEntGoto(dwg, DWG_ENTITY_SECTION, id);
    viewEntIdDraw(view, id);
    return DWG_OK;
}

int drawList(ViewRecord* view, int count, const DwgEntId* ids) {
    viewDrawBegin(view);
    int status = DWG_OK;
    // The first entity whose record cannot be read ends the list, but viewDrawEnd still runs.
    for (int i = 0; i < count && status == DWG_OK; ++i) status = drawOneOfList(view, ids[i]);
    viewDrawEnd(view);
    return status;
}

template <class Draw>
int inListFrame(ViewRecord* view, DrawFrame::Layers layers, Draw draw) {
    if (!isDrawable(view)) return DWG_ERR_ARGUMENT;
    return keepingWalk(*view, [&] {
        // Listed entities are drawn as members of the main section: colours by block and attribute
        // definitions depend on which block the walk is in.
        dwgEntFirst(drawingOf(*view), DWG_ENTITY_SECTION);
        const DrawFrame frame(view, layers);
        return draw(view->dev);
    });
}

/// Gives a device its attributes back at the end of a scope.
class AttributeGuard {
public:
    // Has to be made before the attributes are changed, because it saves them here.
    explicit AttributeGuard(DevRecord* dev) : m_dev(dev) { dev->ops.getAttributes(dev, &m_saved); }
    AttributeGuard(const AttributeGuard&) = delete;
    AttributeGuard& operator=(const AttributeGuard&) = delete;
    ~AttributeGuard() { m_dev->ops.setAttributes(m_dev, &m_saved); }

private:
    DevRecord* m_dev;
    DevAttributes m_saved{};
};

}  // namespace

void viewDrawSetup(ViewRecord* view, uint8_t* saveArea) {
    DwgRecord* dwg = drawingOf(*view);
    // `saveArea` is null or has room for layerSwitchCount bytes. It receives the switches that
    // viewDrawRestore needs to undo this.
    for (int i = 0; saveArea && i < view->layerSwitchCount; ++i) {
        saveArea[i] = switchLayer(dwg, i, view->layerSwitches[i]);
    }
    dwgSetSpaceFilter(dwg,
                      view->paperSpace ? DWG_FILTER_PAPER_SPACE_ONLY : DWG_FILTER_MODEL_SPACE_ONLY);
    dwgSetVecWidth(view->control.polylineWidths);
    dwgSetVecFaces(view->control.fill);
    dwgSetVecCircle(view->control.circleSegments);
    clipToMap(*view);

    // A view with keepBuffer still holds the buffer of its last draw, so it is released before a
    // new one is allocated. If the allocation fails, the capacity is 0 to match the null pointer.
    releaseVectorBuffer(view->state);
    view->state.vectors = allocateArray<VecItem>(kVectorBufferSize);
    view->state.vectorCapacity = view->state.vectors ? kVectorBufferSize : 0;
}

// Takes the save area that viewDrawSetup filled, or null if the layers were not switched.
// layerSwitchCount must not change in between.
void viewDrawRestore(ViewRecord* view, const uint8_t* saveArea) {
    for (int i = 0; saveArea && i < view->layerSwitchCount; ++i)
        switchLayer(drawingOf(*view), i, saveArea[i]);
    if (!view->keepBuffer) releaseVectorBuffer(view->state);
    view->dev->ops.resetClip(view->dev);
}

void viewDrawBegin(ViewRecord* view) {
    DwgRecord* dwg = drawingOf(*view);
    DevRecord* dev = view->dev;
    ViewRenderState& state = view->state;
    renderGlobals().clip = dev->clip;
    // The cache grows to one entry or more for each linetype and is not shrunk. This comes before
    // its address is taken, since a resize may move the entries.
    if (std::cmp_less(dwg->ltypeCache.size(), dwg->linetypes.size()))
        dwg->ltypeCache.resize(dwg->linetypes.size());
    state.patterns = dwg->ltypeCache.empty() ? nullptr : dwg->ltypeCache.data();
    if (view->control.linetypes == VIEW_LINETYPES_ON && dwg->version != DWG_VERSION_13)
        viewLtypePatterns(view);

    // State and device start from the same values. useLayer and useColour do nothing when the
    // wanted value equals the one in the state, so a state that differed from the device would
    // leave entities in the wrong colour.
    state.layerIndex = 0;
    dwgLayerGet(dwg, 0, &state.layer);
    state.colour = 0;
    state.byBlockColour = 0;
    state.devicePattern = 0;
    state.byBlockLinetype = 0;
    dev->ops.setLinetype(dev, &patternOf(*view, 0));
    dev->ops.setColor(dev, 0);
}

void viewDrawEnd(ViewRecord* view) {
    // The pointer leads into the drawing's linetype cache, which a later resize may move, so it
    // does not outlive the draw.
    view->state.patterns = nullptr;
}

int viewDwgDraw(ViewRecord* view) {
    if (!isDrawable(view)) return DWG_ERR_ARGUMENT;
    if (view->dev->driverId == DEV_DRIVER_DISPLAY_LIST) {
        devSetViewHandle(view->dev, view);
        devUpdateDLMaps(view->dev);
    }
    // Binding the map may replace the visible window. For the pick device that window is the pick
    // area, so it is saved here and put back afterwards.
    const Rect2 pickWindow = view->map->visibleWindow;
    viewBindDevMap(view);
    if (view->dev->driverId == DEV_DRIVER_PICK) view->map->visibleWindow = pickWindow;

    renderGlobals().isDrawingR13 = drawingOf(*view)->isBridged();
    // The vectorizers read the same flag: the centres of a release-12 drawing's circles and arcs
    // lie in their own coordinate systems.
    vecSettings().worldCentres = renderGlobals().isDrawingR13;
    if (renderGlobals().isDrawingR13) return viewDwg13Draw(view);
    // The frame is local to the draw, so its clean-up is done before the walk is put back.
    // viewDrawEnd runs whatever the status.
    return keepingWalk(*view, [&] {
        const DrawFrame frame(view, DrawFrame::Layers::Switched);
        viewDrawBegin(view);
        const int status =
            view->paperSpace > 0 ? viewPSpaceDraw(view) : viewBlockDraw(view, DWG_ENTITY_SECTION);
        viewDrawEnd(view);
        return status;
    });
}

int viewEntDraw(ViewRecord* view, int count, const DwgEntId* ids) {
    return inListFrame(view, DrawFrame::Layers::AsDrawn,
                       [&](DevRecord*) { return drawList(view, count, ids); });
}

int viewEntErase(ViewRecord* view, int count, const DwgEntId* ids) {
    return inListFrame(view, DrawFrame::Layers::AsDrawn, [&](DevRecord* dev) {
        // Scopes close in reverse order: the device's own setColor returns first, then the saved
        // attributes are set, and the frame ends the device's drawing last.
        const AttributeGuard attributes(dev);
        dev->ops.setColor(dev, 0);
        // The colour is set first and the operation then replaced by one that does nothing.
        // Otherwise viewDrawBegin and useColour would set colours of their own over the erasing
        // one.
        const ScopedValue fixedColour(dev->ops.setColor, devNoOp);
        return drawList(view, count, ids);
    });
}

int viewEntHighlight(ViewRecord* view, int count, const DwgEntId* ids, int colour, int width,
                     int lineStyle, int drawMode) {
    return inListFrame(view, DrawFrame::Layers::Switched, [&](DevRecord* dev) {
        const AttributeGuard attributes(dev);
        dev->ops.setColor(dev, colour);
        // Each attribute is set through the real operation before that operation is disabled, so
        // the highlight's colour, width, style and mode hold for the whole list, nested blocks
        // included.
        const ScopedValue fixedColour(dev->ops.setColor, devNoOp);
        dev->ops.setLineWidth(dev, width, width);
        const ScopedValue fixedWidth(dev->ops.setLineWidth, devNoOp);
        dev->ops.setLineStyle(dev, lineStyle);
        const ScopedValue fixedStyle(dev->ops.setLineStyle, devNoOp);
        dev->ops.setDrawMode(dev, drawMode);
        const ScopedValue fixedMode(dev->ops.setDrawMode, devNoOp);
        return drawList(view, count, ids);
    });
}
