#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/linear_algebra.h"
#include "viewengine/include/table_records.h"

TARVOS_BEGIN_C

typedef struct ViewRecord ViewRecord;

/// A camera and its window. Lens length, clip distances and mode are kept, but shape no matrix.
typedef DwgViewBlock MapView3D;

enum MapKind { MAP_3D = 0, MAP_2D = 1 };

/// A map whose code differs from its parent's mirrors y.
enum MapOrientation { MAP_Y_UP = 0, MAP_Y_DOWN = 1 };

enum MapFlags { MAP_FIT_WINDOW = 0x01, MAP_LIMIT_TO_PORT = 0x02 };

/// Given to mapSetup3D in place of a view mode.
enum { MAP_KEEP_MODE = 65534 };

/// Carries world or window coordinates to pixels, through a chain of parents that ends at a
/// device's own map. A map owns nothing, and its parent must outlive it.
typedef struct MapRecord {
    uint8_t kind;         ///< MapKind; the Mat4s of a 2D map are those of a plan view
    uint8_t changed;      ///< the matrices are out of date
    uint8_t orientation;  ///< MapOrientation
    uint8_t flags;        ///< MapFlags
    double aspect;        ///< of a pixel, for the maps under this one
    MapView3D view;
    Rect2 window;  ///< the view's, fitted to the port
    Rect2 port;    ///< in the parent's window coordinates
    struct MapRecord* parent;
    Rect2 visibleWindow;  ///< the part of the window that the chain lets through
    Mat2 windowToPixel;
    Mat2 pixelToWindow;
    Mat4 worldToPixel;
    Mat4 pixelToWorld;
    Mat4 viewMatrix;
    Mat4 entityViewMatrix;  ///< viewMatrix, except while a block is drawn
    Mat4 entityToPixel;     ///< worldToPixel, except while an entity or a block is drawn
    Mat4 entityToWorld;     ///< never recomputed: the blocks being drawn maintain it
} MapRecord;

// A null map answers DWG_ERR_ARGUMENT, or null or -1 where the answer is a value. The setters
// recompute the map at once, unless they say otherwise.

/// The window or view, and the parent, may be null. The port is the parent's window.
MapRecord* mapNew2D(const Rect2* window, MapRecord* parent);
MapRecord* mapNew3D(const MapView3D* view, MapRecord* parent);
/// The map of a paper-space viewport, under the map of a drawing view.
MapRecord* mapNewVPort(ViewRecord* view, int number);
MapRecord* mapDuplicate(const MapRecord* map);
int mapFree(MapRecord* map);
int mapCopy(MapRecord* map, const MapRecord* source);
/// A 3D map of the unit square, with no parent. Does not recompute.
int mapReset(MapRecord* map);

/// Recomputes the map if it, or a map above it, is marked changed.
int mapUpdateTM(MapRecord* map);
/// Recomputes the whole chain. 0 for null.
int mapUpdate(MapRecord* map);
int mapIsChanged(MapRecord* map);

/// These two also set the kind. The corners of `window` are taken as they are.
int mapSet2D(MapRecord* map, const Rect2* window);
int mapSet3D(MapRecord* map, const MapView3D* view);
/// The size and centre are those of the fitted window.
int mapGet3D(const MapRecord* map, MapView3D* view);
/// A null pointer leaves its field as it is.
int mapSetup3D(MapRecord* map, const double* height, const double* width, const Vec2* centre,
               const Vec3* target, const Vec3* direction, const double* lensLength,
               const double* twist, const double* frontClip, const double* backClip, uint16_t mode);
int mapSetWindow(MapRecord* map, const Rect2* window);
int mapGetWindow(const MapRecord* map, Rect2* window);
int mapSetPort(MapRecord* map, const Rect2* port);
int mapGetPort(const MapRecord* map, Rect2* port);
/// Narrows the visible window until the next recompute. Orders the corners of `clip`.
int mapSetClip(MapRecord* map, Rect2* clip);
int mapGetClip(const MapRecord* map, Rect2* clip);
int mapSetAspect(MapRecord* map, double aspect);
int mapGetType(const MapRecord* map);
/// Answers the previous kind.
int mapSetType(MapRecord* map, int kind);
/// Answers the previous code, and does not recompute.
int mapSetOrigin(MapRecord* map, int orientation);
MapRecord* mapGetSubmap(const MapRecord* map);
int mapSetSubmap(MapRecord* map, MapRecord* parent);
/// Replaces the last map of the chain. A map without a parent gets the device's map for one.
int mapSetDeviceMap(MapRecord* map, MapRecord* deviceMap);

/// Moves the centre by fractions of half the view's size.
int mapPanFactor(MapRecord* map, double fx, double fy);
int mapPanCenter(MapRecord* map, const Vec2* centre);
int mapZoomFactor(MapRecord* map, double factor);
/// Turns the view direction about z, then y, then x.
int mapSpin(MapRecord* map, double aboutX, double aboutY, double aboutZ);

int mapPixToWin(const MapRecord* map, const Vec2* pixel, Vec2* point);
int mapWinToPix(const MapRecord* map, const Vec2* point, Vec2* pixel);
/// The world point in the plane of the view's target.
int mapPixTo3D(const MapRecord* map, const Vec2* pixel, Vec3* point);
int map3DToPix(const MapRecord* map, const Vec3* point, Vec2* pixel);
/// The corners of the result are ordered.
int mapRectToWin(const MapRecord* map, const Rect2* pixels, Rect2* rect);
int mapRectToPix(const MapRecord* map, const Rect2* rect, Rect2* pixels);
/// For renderers: through worldToPixel and entityToPixel, with no test of the arguments.
void mapWorldToPix(const MapRecord* map, const Vec3* point, Vec2* pixel);
void mapLocalToPix(const MapRecord* map, const Vec3* point, Vec2* pixel);

typedef struct LongRect {
    int32_t x0, y0, x1, y1;
} LongRect;

typedef struct ShortRect {
    int16_t x0, y0, x1, y1;
} ShortRect;

/// The rectangle of two corners, ordered.
void drect_set(Rect2* out, double x0, double y0, double x1, double y1);
/// 1 when the rectangles overlap or touch, and `out`, unless null, is then their common part.
int drect_intersect(const Rect2* a, const Rect2* b, Rect2* out);
int srect_intersect(ShortRect* out, const ShortRect* a, const ShortRect* b);
void drect_union(Rect2* out, const Rect2* a, const Rect2* b);
void lrect_union(LongRect* out, const LongRect* a, const LongRect* b);

TARVOS_END_C
