#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/line_pattern.h"
#include "viewengine/include/linear_algebra.h"
#include "viewengine/include/map.h"

TARVOS_BEGIN_C

typedef struct DevRecord DevRecord;
typedef struct RasterDrawObject RasterDrawObject;

enum DevDriverId {
    DEV_DRIVER_HPGL = 5,
    DEV_DRIVER_PICK = 13,
    DEV_DRIVER_GENERIC = 14,
    DEV_DRIVER_WIN = 15,
    DEV_DRIVER_WIN2 = 19,
    DEV_DRIVER_DISPLAY_LIST = 22
};

enum { DEV_COLOUR_COUNT = 256, DEV_DEFAULT_COLOUR = 255 };

enum DevFill { DEV_FILL_NONE = -1, DEV_FILL_SOLID = 1, DEV_FILL_HATCHED = 3 };

enum DevDrawMode {
    DEV_MODE_COPY = 0,
    DEV_MODE_OR = 1,
    DEV_MODE_XOR = 2,
    DEV_MODE_NOT_AND = 3,
    DEV_MODE_NOT_COPY = 4,
    DEV_MODE_NOT_OR = 5,
    DEV_MODE_NOT_XOR = 6,
    DEV_MODE_AND = 7
};

enum DevHorizontalAlign { DEV_ALIGN_LEFT = 0, DEV_ALIGN_CENTRE = 1, DEV_ALIGN_RIGHT = 2 };
enum DevVerticalAlign {
    DEV_ALIGN_BASELINE = 0,
    DEV_ALIGN_BOTTOM = 1,
    DEV_ALIGN_MIDDLE = 2,
    DEV_ALIGN_TOP = 3
};

enum DevMarker {
    DEV_MARKER_DISC = 1,
    DEV_MARKER_PLUS = 2,
    DEV_MARKER_STAR = 3,
    DEV_MARKER_SQUARE = 4,
    DEV_MARKER_CROSS = 5,
    DEV_MARKER_DIAMOND = 6,
    DEV_MARKER_TRIANGLE = 7
};

/// The one dash of a pattern that is too fine to be seen.
#define DEV_CONTINUOUS_DASH 2000000000.0

typedef struct DevAttributes {
    int32_t background;
    int32_t colour;
    Vec2 position;  ///< of the pen
    double lineWidth, secondLineWidth;
    uint16_t drawMode;  ///< DevDrawMode
    uint16_t lineStyle;
    uint16_t patternActive;
    uint16_t dashIndex;
} DevAttributes;

/// For a driver that lays text out itself.
typedef struct DevTextState {
    uint16_t alignment;
    float angle, height, width;
} DevTextState;

/// A strip of a raster image: |x1 - x0| by |y1 - y0| pixels, put at (x0, y0).
typedef struct DevImage {
    int32_t x0, y0, x1, y1;
    int bitCount;
    int32_t rowBytes;         ///< for the display list; on a surface rows are padded to four bytes
    const void* bits;         ///< for a surface, the bottom row first
    int mode;                 ///< not 0: the background shows through
    RasterDrawObject* owner;  ///< what the display list asks to draw the image anew
    int isMasked;             ///< 32 bits and not 0: a pixel whose alpha byte is 0 is not drawn
} DevImage;

/// All that a renderer may ask of a device. Coordinates are device units. Only setFont,
/// beginEntity, endEntity and filledContours can be null; devNew gives an empty strokes slot
/// devStrokesAsMoves, an empty line slot devLineAsMoves, and any other empty slot an idle
/// operation.
typedef struct DevOps {
    void (*spare)(DevRecord*);
    void (*close)(DevRecord*);
    int (*open)(DevRecord*);
    void (*clear)(DevRecord*);
    int (*begin)(DevRecord*);
    int (*end)(DevRecord*);
    void (*setLocal)(DevRecord*, const void* local, size_t size);
    void (*setClip)(DevRecord*, const Rect2* rect);
    void (*resetClip)(DevRecord*);
    void (*setPaletteEntry)(DevRecord*, int index, uint32_t value);
    void (*resetAttributes)(DevRecord*);
    void (*setColor)(DevRecord*, int colour);
    void (*setBackground)(DevRecord*, int colour);
    void (*setLineWidth)(DevRecord*, double width, double secondWidth);
    void (*setLinetype)(DevRecord*, const LtypePattern* pattern);
    void (*setLineStyle)(DevRecord*, int style);
    void (*setDrawMode)(DevRecord*, int mode);
    void (*getAttributes)(DevRecord*, DevAttributes* attributes);
    void (*setAttributes)(DevRecord*, const DevAttributes* attributes);
    uint32_t (*getPaletteEntry)(DevRecord*, int index);
    void (*setColorWidth)(DevRecord*, int index, float width);
    void (*setColorStyle)(DevRecord*, int index, int style);
    void (*moveTo)(DevRecord*, Vec2 point);
    void (*lineTo)(DevRecord*, Vec2 point);
    void (*rawMoveTo)(DevRecord*, Vec2 point);  ///< the raw two ignore the linetype
    void (*rawLineTo)(DevRecord*, Vec2 point);
    void (*point)(DevRecord*, Vec2 point);
    void (*polyline)(DevRecord*, int count, const Vec2* points);
    int (*polygon)(DevRecord*, int count, const Vec2* points, int fill);
    void (*quadOutline)(DevRecord*, const Vec2* corners);
    void (*quadFill)(DevRecord*, const Vec2* corners);
    void (*ray)(DevRecord*, Vec2 base, Vec2 through);
    void (*xline)(DevRecord*, Vec2 first, Vec2 second);
    void (*setHatchStyle)(DevRecord*, int marker, double width, double height);
    void (*hatchFill)(DevRecord*, int count, const Vec2* points);  ///< a marker at each point
    void (*frameRect)(DevRecord*, const Rect2* rect);
    void (*fillRect)(DevRecord*, const Rect2* rect);
    void (*invertRect)(DevRecord*, const Rect2* rect);
    void (*eraseRect)(DevRecord*, const Rect2* rect);
    void (*circle)(DevRecord*, const Rect2* bounds);
    void (*arc)(DevRecord*, const Rect2* bounds, double startAngle, double endAngle);
    void (*deviceText)(DevRecord*, const char* text);  ///< both draw at the pen's position
    void (*deviceText2)(DevRecord*, const char* text);
    /// Answers 0 when the device will draw the text. Angles are in tenths of a degree.
    int (*setFont)(DevRecord*, const char* font, const char* bigFont, double height,
                   double widthFactor, double angle, double oblique);
    void (*setTextAlign)(DevRecord*, int horizontal, int vertical);
    void (*setTextSize)(DevRecord*, double width, double height);
    void (*setTextColor)(DevRecord*, int colour);
    void (*beginEntity)(DevRecord*, DwgRecord* dwg, const DwgEntRecord* record);
    void (*endEntity)(DevRecord*);  ///< set lastEntityType first
    int (*flush)(DevRecord*);
    int (*setWindowSize)(DevRecord*, int width, int height);
    void (*drawImage)(DevRecord*, const DevImage* image);
    void (*setViewHandle)(DevRecord*, int view);
    void (*setUserHandle)(DevRecord*, DwgEntId id);
    void (*dlExtra)(DevRecord*);
    /// Fills `contourCount` closed contours together by the even-odd rule, so that one within
    /// another is a hole, and outlines each. `counts` gives each contour's number of points, and
    /// the points follow one contour after the other. Answers 0 when it drew them; anything else
    /// leaves them to the caller, who cuts them into pieces without holes. Null on a device that
    /// cannot fill around a hole.
    int (*filledContours)(DevRecord*, int contourCount, const int* counts, const Vec2* points);
    /// Draws `runCount` runs of strokes, as this table's moveTo to the first point of each run and
    /// its lineTo to each point after it would. `counts` gives each run's number of points, and the
    /// points follow one run after the other; a run of one point is a move alone. A driver that
    /// answers it itself must answer exactly as those moves and lines would.
    void (*strokes)(DevRecord*, int runCount, const int* counts, const Vec2* points);
    /// Draws one whole line, as this table's moveTo to `start` and its lineTo to `end` would, as
    /// the last figure of its entity: the caller ends the entity next, so nothing goes on from
    /// the line's end as a lineTo would. A driver that answers it itself must answer exactly as
    /// those moves and the entity's end would, and may draw the line at once.
    void (*line)(DevRecord*, Vec2 start, Vec2 end);
} DevOps;

enum DevSnapState {
    DEV_SNAP_CAPTURING = 0x01,
    DEV_SNAP_HOLDS_POINT = 0x02,
    DEV_SNAP_HOLDS_SEGMENT = 0x04,
    DEV_SNAP_HOLDS_QUAD = 0x08,
    DEV_SNAP_IN_ELLIPSE = 0x10,
    DEV_SNAP_IN_SPLINE = 0x20
};

/// The 3D geometry behind what is being drawn, for object snap.
typedef struct DevSnapCapture {
    uint32_t state;  ///< DevSnapState
    Vec3 point;
    Vec3 segmentStart, segmentEnd;
    Vec3 quad[4];
    int32_t edge;        ///< of the polyline or polygon being drawn, from 1
    uint8_t entityType;  ///< as beginEntity announced it
} DevSnapCapture;

/// An output target. The driver's local area follows the record: see devGetLocal.
struct DevRecord {
    uint32_t driverId;                ///< DevDriverId
    MapRecord map;                    ///< the last of every view's chain
    double resolutionX, resolutionY;  ///< dots for each inch
    Rect2 rect;
    Rect2 clip;
    double textCellWidth, textCellHeight;
    uint16_t textRows, textColumns;
    DevTextState text;
    DevAttributes attributes;
    LtypePattern pattern;
    int32_t maxColour;
    uint32_t palette[DEV_COLOUR_COUNT];  ///< on a surface, red is the low byte
    float penWidths[DEV_COLOUR_COUNT];   ///< in inches; 0 leaves it to the line width
    uint8_t penStyles[DEV_COLOUR_COUNT];
    int32_t hatchSpacing;
    float hatchParameter;  ///< the angle that a plot file asks for
    uint8_t lastEntityType;
    int32_t lineTypeUse;
    DevOps ops;
    DevSnapCapture snap;
    int32_t viewHandle;
    DwgEntId userHandle;
    /// Nonzero while the filled polygons given are the pieces that one area is cut into: their
    /// outlines then reach no farther than the area's boundary.
    uint8_t piecesOfArea;
    size_t localSize;
    void* driverState;  ///< null, or a block from globalMemAlloc that is freed with the device
};

/// Fills the operations and the driver id of a zero-filled record, and answers 0.
typedef int (*DevDriverInit)(DevRecord* dev);

// A null device answers DWG_ERR_ARGUMENT, unless a declaration says otherwise.

/// Runs the init, then devReset. Null on any failure.
DevRecord* devNew(DevDriverInit init, const void* local, size_t localSize);
int devFree(DevRecord* dev);
/// Opens the device anew with other local data: setLocal, begin, open, end. -1 when open fails.
int devReset(DevRecord* dev, const void* local, size_t localSize);
int devClear(DevRecord* dev);

/// These five answer null or 0 for a null device.
MapRecord* devGetMap(DevRecord* dev);
void* devGetLocal(DevRecord* dev);
int devGetDriverID(const DevRecord* dev);
int devFlush(DevRecord* dev);
int devSetWindowSize(DevRecord* dev, int width, int height);

int devSetMap(DevRecord* dev, const MapRecord* map);
int devSetPalette(DevRecord* dev, int index, uint32_t value);
uint32_t devGetPalette(DevRecord* dev, int index);
int devSetPenWidth(DevRecord* dev, int index, float width);
int devSetPenStyle(DevRecord* dev, int index, int style);
/// These two answer the previous value, or -1. A spacing that is not above 0 only asks.
int devSetHatchSpacing(DevRecord* dev, int spacing);
int devSetLineTypeUse(DevRecord* dev, int value);

/// Any device's strokes: the runs as the moves and lines of the device's table at this moment.
void devStrokesAsMoves(DevRecord* dev, int runCount, const int* counts, const Vec2* points);
/// Any device's whole line: the moveTo to its start and the lineTo to its end of the device's
/// table at this moment.
void devLineAsMoves(DevRecord* dev, Vec2 start, Vec2 end);

/// A renderer tells what it is about to draw. Nothing happens unless the device is capturing.
void devSnapCapturePoint(DevRecord* dev, const Vec3* point);
void devSnapCaptureSegment(DevRecord* dev, const Vec3* start, const Vec3* end);
void devSnapCaptureQuad(DevRecord* dev, const Vec3* first, const Vec3* second, const Vec3* third,
                        const Vec3* fourth);

TARVOS_END_C
