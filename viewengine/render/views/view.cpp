// The view record: its life, its fields and its switches.

#include "viewengine/include/view.h"

#include <algorithm>
#include <utility>

#include "viewengine/include/display_list.h"
#include "viewengine/include/drawing.h"
#include "viewengine/model/allocation.h"
#include "viewengine/render/plane_geometry.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr ViewControl kDefaultViewControl{.circleSegments = 24,
                                          .linetypes = 0,
                                          .fill = 0,
                                          .polylineWidths = 0,
                                          .textMode = VIEW_TEXT_BY_STROKES,
                                          .textOutline = 1,
                                          .minTextHeight = 4,
                                          .reserved = 1,
                                          .cull = 1,
                                          .spare = {},
                                          .images = 0};

constexpr View3dSolidControl kDefaultSolidControl{
    .regenerationKind = 1, .secondMode = 1, .thirdMode = 2, .isolines = 4, .chordDeviation = 0.5};

constexpr int kOlderDrawingType = 1;
/// The views from VIEW_TYPE_HPGL up to this code show data of their own code.
constexpr int kLastMatchingViewType = 4;

// Three type codes count as a drawing; other data is refused by viewDwgNew and by viewSetData on a
// drawing view.
bool isDrawing(const void* data) {
    const int type = dwgGetType(data);
    return type == DWG_TYPE_ENGINE || type == kOlderDrawingType || type == DWG_TYPE_BRIDGE;
}

// A drawing view takes any kind of drawing. The other views take only data whose type code equals
// their own.
bool canShow(const ViewRecord& view, const void* data) {
    if (view.type == VIEW_TYPE_DRAWING) return isDrawing(data);
    return view.type >= VIEW_TYPE_HPGL && view.type <= kLastMatchingViewType &&
           dwgGetType(data) == view.type;
}

// Sets four fields and leaves the others as allocateArray gives them. The view only refers to its
// data, device and map.
ViewRecord* newView(ViewType type, void* data, DevRecord* dev, MapRecord* map) {
    ViewRecord* view = allocateArray<ViewRecord>(1);
    if (!view) return nullptr;
    view->type = type;
    view->data = data;
    view->dev = dev;
    view->map = map;
    return view;
}

// A port lies in the window of the parent, whose matrix turns it into pixels. Without a parent it
// is in pixels already. The parent's matrix is read as it stands, with no update here.
Rect2 portInPixels(const MapRecord& map) {
    return map.parent ? mapped(map.port, map.parent->windowToPixel) : map.port;
}

// Copies the member that the pointer names. Only the view is tested, so the value must not be
// null.
template <class T>
int getField(const ViewRecord* view, T ViewRecord::*field, T* value) {
    if (!view) return DWG_ERR_ARGUMENT;
    *value = view->*field;
    return DWG_OK;
}

template <class T>
int setField(ViewRecord* view, T ViewRecord::*field, const T* value) {
    if (!view) return DWG_ERR_ARGUMENT;
    view->*field = *value;
    return DWG_OK;
}

}  // namespace

int viewGetType(const void* object) {
    return dwgGetType(object);
}

DevRecord* viewGetDev(const ViewRecord* view) {
    return view ? view->dev : nullptr;
}

MapRecord* viewGetMap(const ViewRecord* view) {
    return view ? view->map : nullptr;
}

void* viewGetData(const ViewRecord* view) {
    return view ? view->data : nullptr;
}

int viewSetDev(ViewRecord* view, DevRecord* dev) {
    return setField(view, &ViewRecord::dev, &dev);
}

int viewSetMap(ViewRecord* view, MapRecord* map) {
    return setField(view, &ViewRecord::map, &map);
}

// Null data is accepted and detaches the view. The layer switches are not touched, so after a
// change of drawing viewDwgRefreshLayers has to bring their number in line.
int viewSetData(ViewRecord* view, void* data) {
    if (view && data && !canShow(*view, data)) return DWG_ERR_ARGUMENT;
    return setField(view, &ViewRecord::data, &data);
}

// A null view gives DWG_FAILED here, not the DWG_ERR_ARGUMENT that getField would return.
int viewGetUserData(const ViewRecord* view, uintptr_t* value) {
    return view ? getField(view, &ViewRecord::userData, value) : DWG_FAILED;
}

int viewSetUserData(ViewRecord* view, uintptr_t value) {
    return view ? setField(view, &ViewRecord::userData, &value) : DWG_FAILED;
}

int viewGetViewControl(const ViewRecord* view, ViewControl* control) {
    return getField(view, &ViewRecord::control, control);
}

int viewSetViewControl(ViewRecord* view, const ViewControl* control) {
    return setField(view, &ViewRecord::control, control);
}

int viewResetViewControl(ViewRecord* view) {
    return viewSetViewControl(view, &kDefaultViewControl);
}

int viewGet3dSolidControl(const ViewRecord* view, View3dSolidControl* control) {
    return getField(view, &ViewRecord::solidControl, control);
}

int viewSet3dSolidControl(ViewRecord* view, const View3dSolidControl* control) {
    return setField(view, &ViewRecord::solidControl, control);
}

int viewReset3dSolidControl(ViewRecord* view) {
    return viewSet3dSolidControl(view, &kDefaultSolidControl);
}

// Makes the device's own map the last one in the chain of the view's map, so that its results are
// in the pixels of this device.
int viewBindDevMap(ViewRecord* view) {
    if (!view) return DWG_ERR_ARGUMENT;
    if (!view->map || !view->dev) return DWG_FAILED;
    return mapSetDeviceMap(view->map, &view->dev->map);
}

int viewClearPort(ViewRecord* view) {
    if (!view || !view->map || !view->dev) return DWG_ERR_ARGUMENT;
    DevRecord* dev = view->dev;
    const Rect2 port = portInPixels(*view->map);
    dev->ops.begin(dev);
    // The clip must be set before the erasing, so that it covers exactly the port.
    dev->ops.setClip(dev, &port);
    dev->ops.eraseRect(dev, &port);
    dev->ops.end(dev);
    return DWG_OK;
}

int viewFramePort(ViewRecord* view, int colour) {
    if (!view || !view->map || !view->dev) return DWG_ERR_ARGUMENT;
    DevRecord* dev = view->dev;
    const Rect2 port = portInPixels(*view->map);
    dev->ops.begin(dev);
    dev->ops.setColor(dev, colour);
    dev->ops.frameRect(dev, &port);
    dev->ops.end(dev);
    return DWG_OK;
}

ViewRecord* viewPreD13New(void* data, DevRecord* dev, MapRecord* map) {
    return newView(VIEW_TYPE_PRE_R13, data, dev, map);
}

// The drawing may be null and set later, but data of another type is refused. The caller owns the
// view and releases it with viewDwgFree.
ViewRecord* viewDwgNew(DwgRecord* dwg, DevRecord* dev, MapRecord* map) {
    if (dwg && !isDrawing(dwg)) return nullptr;
    ViewRecord* view = newView(VIEW_TYPE_DRAWING, dwg, dev, map);
    if (!view) return nullptr;
    if (map) {
        // Forces the update even if the map counts as unchanged.
        map->changed = 1;
        mapUpdateTM(map);
    }
    viewResetViewControl(view);
    viewReset3dSolidControl(view);
    viewDwgResetControl(view);
    // Only a lack of memory is fatal. Without a drawing the call returns DWG_ERR_ARGUMENT, and the
    // view is still good to return.
    if (viewDwgRefreshLayers(view, true) == DWG_ERR_MEMORY) {
        viewDwgFree(view);
        return nullptr;
    }
    return view;
}

// Copies the whole record, then separates the arrays that a view owns: the layer switches are
// copied, while the block list and the vectors start empty. A null device or map keeps that of the
// original.
ViewRecord* viewDwgDuplicate(const ViewRecord* view, DwgRecord* dwg, DevRecord* dev,
                             MapRecord* map) {
    ViewRecord* copy = isDrawingView(view) ? allocateArray<ViewRecord>(1) : nullptr;
    if (!copy) return nullptr;
    *copy = *view;
    // These pointers still belong to the original. They must be cleared before anything can fail,
    // or viewDwgFree would free the original's arrays with the copy.
    copy->blockList = nullptr;
    copy->blockListCount = 0;
    copy->state.vectors = nullptr;
    copy->state.vectorCapacity = 0;
    if (view->layerSwitches) {
        // At least one element is asked for, so a drawing without layers does not depend on an
        // allocation of size zero.
        copy->layerSwitches = allocateArray<uint8_t>(std::max(view->layerSwitchCount, 1));
        if (!copy->layerSwitches) {
            // The switches of the copy are null by now, so those of the original are not freed.
            viewDwgFree(copy);
            return nullptr;
        }
        std::copy_n(view->layerSwitches, view->layerSwitchCount, copy->layerSwitches);
    }
    // Other data is ignored and the copy keeps the original's drawing. The switches are still
    // those of the original, even for another drawing.
    if (isDrawing(dwg)) copy->data = dwg;
    if (dev) copy->dev = dev;
    if (map) copy->map = map;
    return copy;
}

int viewDwgFree(ViewRecord* view) {
    if (!isDrawingView(view)) return DWG_ERR_ARGUMENT;
    // The device must drop the view while the record still exists. Drawing, device and map are not
    // freed, since the view does not own them.
    devForgetView(view->dev, view);
    globalMemFree(view->layerSwitches);
    globalMemFree(view->blockList);
    globalMemFree(view->state.vectors);
    globalMemFree(view);
    return DWG_OK;
}

int viewDwgGetControl(const ViewRecord* view, ViewDwgControl* control) {
    return isDrawingView(view) ? getField(view, &ViewRecord::dwgControl, control)
                               : DWG_ERR_ARGUMENT;
}

int viewDwgSetControl(ViewRecord* view, const ViewDwgControl* control) {
    return isDrawingView(view) ? setField(view, &ViewRecord::dwgControl, control)
                               : DWG_ERR_ARGUMENT;
}

int viewDwgResetControl(ViewRecord* view) {
    if (!isDrawingView(view)) return DWG_ERR_ARGUMENT;
    ViewDwgControl& control = view->dwgControl;
    control.splineDisplay = VIEW_SPLINE_CURVE;
    control.attributeDisplay = VIEW_ATTRIBUTES_NORMAL;
    control.xrefs = 1;
    control.reserved = 1;
    control.blockDisplay = VIEW_BLOCKS_ALL;
    control.deviceTextOptions = 0;
    return DWG_OK;
}

// Returns 0 for a view that is not of a drawing, the same as for model space.
int viewDwgGetPaperSpace(const ViewRecord* view) {
    return isDrawingView(view) ? view->paperSpace : 0;
}

// Returns the previous setting. If the drawing has no paper space, or there is no drawing, the
// view goes to model space and 0 comes back, whatever was asked.
int viewDwgSetPaperSpace(ViewRecord* view, int paperSpace) {
    if (!isDrawingView(view)) return DWG_ERR_ARGUMENT;
    if (view->data && dwgAnyPaperSpace(drawingOf(*view))) {
        return std::exchange(view->paperSpace, paperSpace);
    }
    view->paperSpace = 0;
    return 0;
}

int viewDwgSetLayer(ViewRecord* view, int layer, int value) {
    if (!isDrawingView(view) || !view->data) return DWG_ERR_ARGUMENT;
    if (layer < 0 || layer >= view->layerSwitchCount) return DWG_ERR_ARGUMENT;
    // DWG_KEEP reads the switch without changing it. The stored byte is read as signed, so 255
    // comes back as -1.
    if (value == DWG_KEEP) return static_cast<int8_t>(view->layerSwitches[layer]);
    view->layerSwitches[layer] = static_cast<uint8_t>(value);
    return DWG_OK;
}

// Fits the switches to the number of layers and keeps their values by index. From 5 to 7 layers
// the first five are kept; from 7 to 5 the last two are dropped.
int viewDwgRefreshLayers(ViewRecord* view, int reset) {
    if (!isDrawingView(view) || !view->data) return DWG_ERR_ARGUMENT;
    // A negative count is taken as no layers, so the sizes below cannot go wrong.
    const int count = std::max(dwgLayerCount(drawingOf(*view)), 0);
    if (count != view->layerSwitchCount) {
        uint8_t* switches = allocateArray<uint8_t>(std::max(count, 1));
        // The old switches and their count are still in place, so the view stays usable.
        if (!switches) return DWG_ERR_MEMORY;
        std::copy_n(view->layerSwitches, std::min(count, view->layerSwitchCount), switches);
        // The old array goes only after its values have been copied and the new one has taken its
        // place.
        globalMemFree(std::exchange(view->layerSwitches, switches));
        view->layerSwitchCount = count;
    }
    // Without reset, an unchanged number of layers leaves the switches exactly as they were.
    if (reset) std::fill_n(view->layerSwitches, count, VIEW_LAYER_AS_DRAWN);
    return DWG_OK;
}
