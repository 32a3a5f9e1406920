#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/device.h"
#include "viewengine/include/map.h"
#include "viewengine/include/table_records.h"
#include "viewengine/include/vectorizers.h"

TARVOS_BEGIN_C

/// The first field of a view. A plot or a slide has the code of its view.
enum ViewType {
    VIEW_TYPE_DRAWING = 0,
    VIEW_TYPE_HPGL = 2,
    VIEW_TYPE_SLIDE = 5,
    VIEW_TYPE_PRE_R13 = 6
};

enum { VIEW_LINETYPES_ON = 1, VIEW_WIDTHS_ON = 2 };
enum ViewTextMode { VIEW_TEXT_NONE = 0, VIEW_TEXT_BY_DEVICE = 1, VIEW_TEXT_BY_STROKES = 2 };

/// Thirteen bytes.
typedef struct ViewControl {
    uint8_t circleSegments;
    uint8_t linetypes;       ///< 0, or VIEW_LINETYPES_ON
    uint8_t fill;            ///< of solids, traces and wide polylines
    uint8_t polylineWidths;  ///< 0, or VIEW_WIDTHS_ON
    uint8_t textMode;        ///< ViewTextMode
    uint8_t textOutline;     ///< not 0: a text that is too small to read becomes a bar
    uint8_t minTextHeight;   ///< in pixels
    uint8_t reserved;
    uint8_t cull;  ///< passes over what lies outside the window of a 2D map
    uint8_t spare[3];
    uint8_t images;  ///< 0 shows only the frames of raster images
} ViewControl;

/// How solids, regions and bodies are drawn.
typedef struct View3dSolidControl {
    uint8_t regenerationKind;
    uint8_t secondMode;
    uint8_t thirdMode;
    uint16_t isolines;
    double chordDeviation;
} View3dSolidControl;

enum ViewSplineDisplay { VIEW_SPLINE_FRAME = 0, VIEW_SPLINE_CURVE = 1 };
enum ViewAttributeDisplay {
    VIEW_ATTRIBUTES_NONE = 0,
    VIEW_ATTRIBUTES_ALL = 1,
    VIEW_ATTRIBUTES_NORMAL = 2  ///< the visible ones, unless the drawing's ATTMODE is 0
};
enum ViewBlockDisplay {
    VIEW_BLOCKS_ALL = 0,
    VIEW_BLOCKS_VISIBLE = 1,
    VIEW_BLOCKS_ONLY = 2  ///< the visible ones, and nothing else of the entity section
};

enum ViewDeviceTextOptions {
    VIEW_DEVICE_TEXT_UNCONVERTED = 0x01,  ///< the device gets the "%%" sequences as they are
    VIEW_DEVICE_TEXT_IN_ANY_VIEW = 0x02   ///< and not only in a plan view
};

/// Eight bytes.
typedef struct ViewDwgControl {
    uint8_t splineDisplay;     ///< ViewSplineDisplay
    uint8_t attributeDisplay;  ///< ViewAttributeDisplay
    uint8_t xrefs;
    uint8_t reserved;
    uint8_t blockDisplay;  ///< ViewBlockDisplay
    uint8_t spare[2];
    uint8_t deviceTextOptions;  ///< ViewDeviceTextOptions
} ViewDwgControl;

enum ViewLayerSwitch { VIEW_LAYER_AS_DRAWN = 0, VIEW_LAYER_ON = 1, VIEW_LAYER_OFF = 2 };

/// What the next entity belongs to.
enum ViewSequence {
    VIEW_SEQUENCE_NONE = -1,
    VIEW_SEQUENCE_ATTRIBUTES = DWG_ENT_INSERT,
    VIEW_SEQUENCE_FIRST_VERTEX = DWG_ENT_POLYLINE,
    VIEW_SEQUENCE_VERTICES = DWG_ENT_VERTEX
};

typedef DwgVecPoint VecItem;

/// Valid while the view is drawn, and saved as a whole around the contents of a block.
typedef struct ViewRenderState {
    int32_t layerIndex;
    DwgLayer layer;
    int16_t colour;  ///< the one last given to the device
    int16_t byBlockColour;
    int32_t devicePattern;  ///< the linetype whose pattern the device holds
    int32_t byBlockLinetype;
    Vec3 blockExtrusion;
    int32_t sequence;  ///< ViewSequence
    int32_t vectorCapacity;
    VecItem* vectors;
    LtypePattern* patterns;  ///< the drawing's, by linetype; may be null
    int32_t viewportIndex;
} ViewRenderState;

/// Binds a drawing, plot or slide to a map and a device, and owns none of the three. Every kind of
/// view is this record, or begins with it. The blocks that it owns come from globalMemAlloc.
struct ViewRecord {
    uint16_t type;  ///< ViewType
    void* data;
    MapRecord* map;
    DevRecord* dev;
    ViewControl control;
    View3dSolidControl solidControl;
    ViewRenderState state;
    ViewDwgControl dwgControl;
    int32_t paperSpace;
    int32_t layerSwitchCount;
    uint8_t* layerSwitches;  ///< ViewLayerSwitch, by layer
    int32_t blockListCount;
    void* blockList;     ///< of a drawing with a database
    uint8_t keepBuffer;  ///< the vector buffer outlives a draw
    uintptr_t userData;
};

/// Polled while a view is drawn. An answer other than 0 stops the draw, and becomes its result.
typedef int (*ViewAbortHandler)(void);

/// One handler serves the whole engine. Answers the previous one.
ViewAbortHandler viewSetHandler(ViewAbortHandler handler);
/// 1 when the drawing database has the full solid modeler.
int dwg_isUsingAcis(void);

// Views of every kind. A null view answers DWG_ERR_ARGUMENT, or null.

/// The same as dwgGetType.
int viewGetType(const void* object);
DevRecord* viewGetDev(const ViewRecord* view);
MapRecord* viewGetMap(const ViewRecord* view);
void* viewGetData(const ViewRecord* view);
int viewSetDev(ViewRecord* view, DevRecord* dev);
int viewSetMap(ViewRecord* view, MapRecord* map);
/// `data` is null, or of a kind that the view shows.
int viewSetData(ViewRecord* view, void* data);
/// These two answer -1 for null.
int viewGetUserData(const ViewRecord* view, uintptr_t* value);
int viewSetUserData(ViewRecord* view, uintptr_t value);
int viewGetViewControl(const ViewRecord* view, ViewControl* control);
int viewSetViewControl(ViewRecord* view, const ViewControl* control);
int viewResetViewControl(ViewRecord* view);
int viewGet3dSolidControl(const ViewRecord* view, View3dSolidControl* control);
int viewSet3dSolidControl(ViewRecord* view, const View3dSolidControl* control);
int viewReset3dSolidControl(ViewRecord* view);
/// Ends the chain of the view's map at the map of its device. -1 when it lacks either.
int viewBindDevMap(ViewRecord* view);
/// Erases the port of the view's map, and leaves the device clipped to it.
int viewClearPort(ViewRecord* view);
int viewFramePort(ViewRecord* view, int colour);
/// A bare record, which goes to globalMemFree.
ViewRecord* viewPreD13New(void* data, DevRecord* dev, MapRecord* map);

// Views of drawings. Any other answers DWG_ERR_ARGUMENT, or null.

ViewRecord* viewDwgNew(DwgRecord* dwg, DevRecord* dev, MapRecord* map);
/// A null drawing, device or map stands for the view's own.
ViewRecord* viewDwgDuplicate(const ViewRecord* view, DwgRecord* dwg, DevRecord* dev,
                             MapRecord* map);
int viewDwgFree(ViewRecord* view);
int viewDwgGetControl(const ViewRecord* view, ViewDwgControl* control);
int viewDwgSetControl(ViewRecord* view, const ViewDwgControl* control);
int viewDwgResetControl(ViewRecord* view);
/// 0 for what is no drawing view.
int viewDwgGetPaperSpace(const ViewRecord* view);
/// Answers the previous value. A drawing without paper space takes 0, and answers 0.
int viewDwgSetPaperSpace(ViewRecord* view, int paperSpace);
/// Stores a ViewLayerSwitch; with DWG_KEEP, answers it.
int viewDwgSetLayer(ViewRecord* view, int layer, int value);
/// Gives every layer of the drawing a switch. Call it when the layer table has changed.
int viewDwgRefreshLayers(ViewRecord* view, int reset);

/// These four set the map. Empty extents answer -1; extents without area give the limits.
int viewDwgExtents(ViewRecord* view);
/// Limits without area answer 1 on a 3D map.
int viewDwgLimits(ViewRecord* view);
/// Also takes the space in which the drawing was saved.
int viewDwgStartView(ViewRecord* view);
int viewDwgDefaultView(ViewRecord* view);
/// The window that viewDwgExtents would set. Only a fall back to the limits changes the map.
int viewGetCurrentExtents(ViewRecord* view, Rect2* extents);

/// Answers 0, an error, or the abort handler's answer.
int viewDwgDraw(ViewRecord* view);
/// These three stop at the first entity that cannot be read. Only the last obeys layer switches.
int viewEntDraw(ViewRecord* view, int count, const DwgEntId* ids);
int viewEntErase(ViewRecord* view, int count, const DwgEntId* ids);
int viewEntHighlight(ViewRecord* view, int count, const DwgEntId* ids, int colour, int width,
                     int lineStyle, int drawMode);

TARVOS_END_C
