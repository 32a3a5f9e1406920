/*
 * Keeps chains of maps, each of which places its window in a port of its parent's window, and
 * works out the matrices between world, window and pixels. Setters store their value and mark the
 * map as changed, and recompute then runs mapUpdateTM, which brings the parents up to date before
 * the map itself. The functions that convert points and rectangles only multiply by the stored
 * matrices, so they give results as of the last update. A map refers to its parent without owning
 * it, so a parent must outlive the maps placed in it.
 */
#include "viewengine/include/map.h"

#include <utility>

#include "viewengine/model/allocation.h"
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

constexpr double kDefaultLensLength = 50.0;
constexpr Rect2 kUnitSquare{0, 0, 1, 1};

// The centre is worked out from the size just stored, so the size must come first. A window from
// (2, 1) to (10, 5) gives width 8, height 4 and centre (6, 3).
void setWindowOf(MapView3D& view, const Rect2& window) {
    view.height = window.y1 - window.y0;
    view.width = window.x1 - window.x0;
    view.centre = {window.x0 + view.width / 2, window.y0 + view.height / 2};
}

MapView3D planViewOf(const Rect2& window) {
    MapView3D view{};
    setWindowOf(view, window);
    view.direction = kZAxis;
    view.lensLength = kDefaultLensLength;
    return view;
}

// Points are multiplied from the left, so the first factor acts first: the target moves to the
// origin, then the view direction is turned, then the twist is applied.
Mat4 viewMatrixOf(const MapView3D& view) {
    Vec3 direction = kZAxis;
    // A zero direction cannot be normalized, so the Z axis stands in for it.
    if (view.direction != Vec3{}) vec3Normalize(&direction, &view.direction);
    Mat4 rotation;
    mat4FromViewDir(&rotation, &direction);
    mat4AlignExtrusionX(&rotation, &rotation, &direction);

    Mat4 matrix = kIdentity;
    mat4Translate(-view.target.x, -view.target.y, -view.target.z, &matrix);
    matrix = matrix * rotation;
    if (view.twist != 0) mat4RotateZ(view.twist, &matrix);
    return matrix;
}

// The stored view keeps the size that was asked for; only the window returned here is fitted to
// the shape of the port. The aspect comes from the parent, and a map without a parent uses 1.
Rect2 fittedWindowOf(const MapRecord& map) {
    const double x0 = map.view.centre.x - map.view.width / 2;
    const double y0 = map.view.centre.y - map.view.height / 2;
    Rect2 window{x0, y0, x0 + map.view.width, y0 + map.view.height};
    if (map.flags & MAP_FIT_WINDOW) {
        rect2FitAspect(&window, &window, 1.0, &map.port, map.parent ? map.parent->aspect : 1.0);
    }
    return window;
}

/// What the parent lets through, in the parent's window coordinates.
Rect2 visiblePortOf(const MapRecord& map) {
    if (!(map.flags & MAP_LIMIT_TO_PORT)) return map.parent->visibleWindow;
    Rect2 visible = commonPart(map.parent->visibleWindow, map.port);
    // Where the port lies outside the visible part, the common part can come out inverted. A width
    // from 12 to 10 becomes 12 to 12, which is empty.
    visible.x1 = std::max(visible.x0, visible.x1);
    visible.y1 = std::max(visible.y0, visible.y1);
    return visible;
}

// Reads the parent's matrices, orientation, aspect and visible window, so the parent must have
// been updated before.
void recomputePlane(MapRecord& map) {
    // The port lies in the parent's window and follows the parent's orientation. Without a parent
    // both sides have the same orientation.
    const uint8_t portOrientation = map.parent ? map.parent->orientation : map.orientation;
    map.window = fittedWindowOf(map);
    Mat2 windowToPort;
    Mat2 portToWindow;
    mat2FromRects(&map.window, map.orientation, &map.port, portOrientation, &windowToPort);
    mat2FromRects(&map.port, portOrientation, &map.window, map.orientation, &portToWindow);

    // The port is in the parent's window coordinates, so the parent's matrix carries it on to
    // pixels. The way back applies the same steps in reverse, which is why the factors change
    // sides.
    map.windowToPixel = windowToPort * (map.parent ? map.parent->windowToPixel : kIdentity2d);
    map.pixelToWindow = (map.parent ? map.parent->pixelToWindow : kIdentity2d) * portToWindow;
    // visiblePortOf reads the parent without a test, so it is called only when there is one.
    map.visibleWindow = map.parent ? mapped(visiblePortOf(map), portToWindow) : map.window;
}

// Needs the plane matrices of recomputePlane, which must run first.
void recomputeSpace(MapRecord& map) {
    Mat4 windowToPixel;
    mat4FromMat2(&windowToPixel, &map.windowToPixel);
    // A 2D map looks straight down, whatever its view says. Drawings read through the database
    // map their points through these matrices on either kind of map.
    map.viewMatrix = map.kind == MAP_2D ? kIdentity : viewMatrixOf(map.view);
    map.worldToPixel = map.viewMatrix * windowToPixel;
    mat4Invert(&map.worldToPixel, &map.pixelToWorld);
    // The entity matrices start again from those of the world; whatever they held before the
    // update is overwritten.
    map.entityToPixel = map.worldToPixel;
    map.entityViewMatrix = map.viewMatrix;
}

// The flag must be set first, since mapUpdateTM returns at once for a map without changes.
int recompute(MapRecord* map) {
    map->changed = 1;
    return mapUpdateTM(map);
}

template <class T>
void setIfGiven(T& field, const T* value) {
    if (value) field = *value;
}

// The rotation is built on an identity matrix by the function passed in, then applied to the
// direction alone.
void turn(Vec3& direction, double angle, void (*rotate)(double, Mat4*)) {
    if (angle == 0) return;
    Mat4 rotation = kIdentity;
    rotate(angle, &rotation);
    direction = direction * rotation;
}

}  // namespace

// Without a window the view is left out of the call, and the unit plan view from mapReset stays. A
// given window may have its corners in any order.
MapRecord* mapNew2D(const Rect2* window, MapRecord* parent) {
    const MapView3D view = planViewOf(window ? ordered(*window) : kUnitSquare);
    MapRecord* map = mapNew3D(window ? &view : nullptr, parent);
    // Set last, because mapSet3D inside mapNew3D makes the map 3D.
    if (map) map->kind = MAP_2D;
    return map;
}

MapRecord* mapNew3D(const MapView3D* view, MapRecord* parent) {
    MapRecord* map = allocateArray<MapRecord>(1);
    if (!map) return nullptr;
    mapReset(map);
    // mapReset leaves Y pointing down. This must change before the first recompute below, or the
    // matrices would be flipped.
    map->orientation = MAP_Y_UP;
    map->parent = parent;
    // The port is a copy of the parent's window as it stands now; a later change of that window
    // does not move it.
    if (parent) mapSetPort(map, &parent->window);
    if (view) mapSet3D(map, view);
    return map;
}

// The copy shares the parent of the original. Null comes back for a null map as well as for a lack
// of memory.
MapRecord* mapDuplicate(const MapRecord* map) {
    MapRecord* copy = map ? allocateArray<MapRecord>(1) : nullptr;
    if (copy) *copy = *map;
    return copy;
}

// Frees this record alone. Maps that have it as their parent must be given another one first,
// since they would still read it.
int mapFree(MapRecord* map) {
    if (!map) return DWG_ERR_ARGUMENT;
    globalMemFree(map);
    return DWG_OK;
}

int mapCopy(MapRecord* map, const MapRecord* source) {
    if (!map || !source) return DWG_ERR_ARGUMENT;
    *map = *source;
    return DWG_OK;
}

// The parent link is dropped and the window is empty until the next update, which the changed flag
// brings about.
int mapReset(MapRecord* map) {
    if (!map) return DWG_ERR_ARGUMENT;
    *map = {.kind = MAP_3D,
            .changed = 1,
            .orientation = MAP_Y_DOWN,
            .flags = MAP_FIT_WINDOW | MAP_LIMIT_TO_PORT,
            .aspect = 1.0,
            .view = planViewOf(kUnitSquare),
            .window = {},
            .port = kUnitSquare,
            .parent = nullptr,
            .visibleWindow = kUnitSquare,
            .windowToPixel = kIdentity2d,
            .pixelToWindow = kIdentity2d,
            .worldToPixel = kIdentity,
            .pixelToWorld = kIdentity,
            .viewMatrix = kIdentity,
            .entityViewMatrix = kIdentity,
            .entityToPixel = kIdentity,
            .entityToWorld = kIdentity};
    return DWG_OK;
}

int mapUpdateTM(MapRecord* map) {
    if (!map) return DWG_ERR_ARGUMENT;
    // This also picks up a change further up the chain, which mapIsChanged copies into this map's
    // flag.
    if (!mapIsChanged(map)) return DWG_OK;
    map->changed = 0;
    // The parent comes first because the steps below multiply by its matrices. It returns at once
    // if nothing changed there.
    if (map->parent) mapUpdateTM(map->parent);
    recomputePlane(*map);
    recomputeSpace(*map);
    return DWG_OK;
}

// Marks the map and all its ancestors, so the whole chain is recomputed. This also reaches a
// parent that was already updated through another map, which has cleared its flag.
int mapUpdate(MapRecord* map) {
    if (!map) return DWG_OK;
    for (MapRecord* link = map; link; link = link->parent) link->changed = 1;
    return mapUpdateTM(map);
}

// The search stops at the first changed map on the way up, and the unmarked maps passed on the way
// take over its flag.
int mapIsChanged(MapRecord* map) {
    if (!map) return DWG_ERR_ARGUMENT;
    if (!map->changed && map->parent)
        map->changed = static_cast<uint8_t>(mapIsChanged(map->parent));
    return map->changed;
}

// Replaces the whole view, so an earlier target, direction, twist and clipping are lost.
// mapSetWindow keeps them. The window must not be null.
int mapSet2D(MapRecord* map, const Rect2* window) {
    if (!map) return DWG_ERR_ARGUMENT;
    const MapView3D view = planViewOf(*window);
    mapSet3D(map, &view);
    // Must follow mapSet3D, which sets the kind to MAP_3D.
    map->kind = MAP_2D;
    return DWG_OK;
}

int mapSet3D(MapRecord* map, const MapView3D* view) {
    if (!map) return DWG_ERR_ARGUMENT;
    map->kind = MAP_3D;
    map->view = *view;
    return recompute(map);
}

// The size and centre come from the fitted window, so they can differ from those that were set.
int mapGet3D(const MapRecord* map, MapView3D* view) {
    if (!map) return DWG_ERR_ARGUMENT;
    *view = map->view;
    setWindowOf(*view, map->window);
    return DWG_OK;
}

// A null pointer leaves its field alone, and the kind of the map does not change. The matrices are
// worked out once, after all fields are set.
int mapSetup3D(MapRecord* map, const double* height, const double* width, const Vec2* centre,
               const Vec3* target, const Vec3* direction, const double* lensLength,
               const double* twist, const double* frontClip, const double* backClip,
               uint16_t mode) {
    if (!map) return DWG_ERR_ARGUMENT;
    MapView3D& view = map->view;
    setIfGiven(view.height, height);
    setIfGiven(view.width, width);
    setIfGiven(view.centre, centre);
    setIfGiven(view.target, target);
    setIfGiven(view.direction, direction);
    setIfGiven(view.lensLength, lensLength);
    setIfGiven(view.twist, twist);
    setIfGiven(view.frontClip, frontClip);
    setIfGiven(view.backClip, backClip);
    if (mode != MAP_KEEP_MODE) view.mode = mode;
    // A zero direction names no view, so it becomes the view from above.
    if (view.direction == Vec3{}) view.direction = kZAxis;
    return recompute(map);
}

// Changes only the size and centre of the view; target, direction and twist stay.
int mapSetWindow(MapRecord* map, const Rect2* window) {
    if (!map) return DWG_ERR_ARGUMENT;
    setWindowOf(map->view, ordered(*window));
    return recompute(map);
}

int mapGetWindow(const MapRecord* map, Rect2* window) {
    if (!map) return DWG_ERR_ARGUMENT;
    *window = map->window;
    return DWG_OK;
}

int mapSetPort(MapRecord* map, const Rect2* port) {
    if (!map) return DWG_ERR_ARGUMENT;
    map->port = ordered(*port);
    return recompute(map);
}

int mapGetPort(const MapRecord* map, Rect2* port) {
    if (!map) return DWG_ERR_ARGUMENT;
    *port = map->port;
    return DWG_OK;
}

// Puts the caller's rectangle in order as well. The clip lasts until the next recompute, which
// works out the visible window anew.
int mapSetClip(MapRecord* map, Rect2* clip) {
    if (!map) return DWG_ERR_ARGUMENT;
    *clip = ordered(*clip);
    map->visibleWindow = commonPart(map->window, *clip);
    return DWG_OK;
}

int mapGetClip(const MapRecord* map, Rect2* clip) {
    if (!map) return DWG_ERR_ARGUMENT;
    *clip = map->visibleWindow;
    return DWG_OK;
}

// The aspect affects the maps placed in this one, which read it from their parent when fitting
// their windows; this map's own window does not use it.
int mapSetAspect(MapRecord* map, double aspect) {
    if (!map) return DWG_ERR_ARGUMENT;
    map->aspect = aspect;
    return recompute(map);
}

int mapGetType(const MapRecord* map) {
    return map ? map->kind : int{DWG_FAILED};
}

// Returns the kind it had before. An unchanged kind costs no recompute.
int mapSetType(MapRecord* map, int kind) {
    if (!map) return DWG_ERR_ARGUMENT;
    const int previous = std::exchange(map->kind, static_cast<uint8_t>(kind));
    if (previous != map->kind) recompute(map);
    return previous;
}

// Only marks the map: the matrices keep the old orientation until the next update.
int mapSetOrigin(MapRecord* map, int orientation) {
    if (!map) return DWG_FAILED;
    map->changed = 1;
    return std::exchange(map->orientation, static_cast<uint8_t>(orientation));
}

// The submap is the parent, in whose window this map's port lies.
MapRecord* mapGetSubmap(const MapRecord* map) {
    return map ? map->parent : nullptr;
}

int mapSetSubmap(MapRecord* map, MapRecord* parent) {
    if (!map) return DWG_ERR_ARGUMENT;
    map->parent = parent;
    return recompute(map);
}

// Walks to the last map that still has a parent and gives it the device map instead. In a chain of
// map, A and an old device map, the walk stops at A. A map without a parent is linked directly.
int mapSetDeviceMap(MapRecord* map, MapRecord* deviceMap) {
    if (!map || !deviceMap) return DWG_ERR_ARGUMENT;
    MapRecord* below = map;
    while (below->parent && below->parent->parent) below = below->parent;
    // A map that was its own parent would make the walk up the chain endless.
    if (below != deviceMap) below->parent = deviceMap;
    below->changed = 1;
    return mapUpdateTM(map);
}

// A factor of 1 moves the centre by half the window. With a width of 8, an fx of 0.5 moves it by
// 2.
int mapPanFactor(MapRecord* map, double fx, double fy) {
    if (!map) return DWG_ERR_ARGUMENT;
    map->view.centre = map->view.centre + Vec2{map->view.width / 2 * fx, map->view.height / 2 * fy};
    return recompute(map);
}

int mapPanCenter(MapRecord* map, const Vec2* centre) {
    if (!map) return DWG_ERR_ARGUMENT;
    map->view.centre = *centre;
    return recompute(map);
}

// A factor of 2 halves the window, so its contents appear twice as large. Zero would divide by
// zero and is ignored.
int mapZoomFactor(MapRecord* map, double factor) {
    if (!map) return DWG_ERR_ARGUMENT;
    if (factor == 0) return DWG_OK;
    map->view.height /= factor;
    map->view.width /= factor;
    return recompute(map);
}

// Turns only the view direction; target and twist stay. Rotations about different axes cannot be
// swapped, so the order Z, Y, X is part of the result.
int mapSpin(MapRecord* map, double aboutX, double aboutY, double aboutZ) {
    if (!map) return DWG_ERR_ARGUMENT;
    turn(map->view.direction, aboutZ, mat4RotateZ);
    turn(map->view.direction, aboutY, mat4RotateY);
    turn(map->view.direction, aboutX, mat4RotateX);
    return recompute(map);
}

int mapPixToWin(const MapRecord* map, const Vec2* pixel, Vec2* point) {
    if (!map) return DWG_ERR_ARGUMENT;
    *point = *pixel * map->pixelToWindow;
    return DWG_OK;
}

int mapWinToPix(const MapRecord* map, const Vec2* point, Vec2* pixel) {
    if (!map) return DWG_ERR_ARGUMENT;
    *pixel = *point * map->windowToPixel;
    return DWG_OK;
}

// A pixel has no depth. A 2D map returns z as 0, while a 3D map sends the pixel with depth 0 back
// through the inverse matrix.
int mapPixTo3D(const MapRecord* map, const Vec2* pixel, Vec3* point) {
    if (!map) return DWG_ERR_ARGUMENT;
    if (map->kind == MAP_2D) {
        const Vec2 inWindow = *pixel * map->pixelToWindow;
        *point = {inWindow.x, inWindow.y, 0};
    } else {
        *point = Vec3{pixel->x, pixel->y, 0} * map->pixelToWorld;
    }
    return DWG_OK;
}

int map3DToPix(const MapRecord* map, const Vec3* point, Vec2* pixel) {
    if (!map) return DWG_ERR_ARGUMENT;
    mapWorldToPix(map, point, pixel);
    return DWG_OK;
}

int mapRectToWin(const MapRecord* map, const Rect2* pixels, Rect2* rect) {
    if (!map) return DWG_ERR_ARGUMENT;
    *rect = mapped(*pixels, map->pixelToWindow);
    return DWG_OK;
}

int mapRectToPix(const MapRecord* map, const Rect2* rect, Rect2* pixels) {
    if (!map) return DWG_ERR_ARGUMENT;
    *pixels = mapped(*rect, map->windowToPixel);
    return DWG_OK;
}

// Does not test for a null map; map3DToPix does so before it calls this.
void mapWorldToPix(const MapRecord* map, const Vec3* point, Vec2* pixel) {
    *pixel = xyOf(*point * map->worldToPixel);
}

// Gives the same as mapWorldToPix right after an update, and differs once entityToPixel is set to
// something else.
void mapLocalToPix(const MapRecord* map, const Vec3* point, Vec2* pixel) {
    *pixel = xyOf(*point * map->entityToPixel);
}
