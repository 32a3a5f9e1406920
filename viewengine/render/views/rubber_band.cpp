/*
 * Draws outlines that follow a drag in exclusive-or mode, where drawing the same thing a second
 * time restores the pixels below. Begin draws the first shape, Update draws the old shape again to
 * erase it and then draws the new one, and End removes what is left. What was last drawn is kept
 * in one shared record, so only one drag can run at a time and its calls must come in that order.
 * Polylines also collect their points in a record of the caller. The marks keep no state: the same
 * call repeated takes a mark away.
 */
#include "viewengine/include/rubber_band.h"

#include "viewengine/include/memory.h"
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

/// A line that has not been dragged yet is this long, so that it can be seen.
constexpr Vec2 kStub{2, -2};
constexpr Vec2 kHalfPixel{0.5, 0.5};

// What the running drag last drew. It must match the screen exactly, or the next erasing leaves
// traces.
struct Shape {
    Vec2 first;  ///< also a circle's centre, and a polyline's moving end
    Vec2 second;
    double radius;
    // The line in window coordinates, which viewRubLineUpdate turns back into pixels through the
    // map as it is by then.
    Vec2 windowStart, windowEnd;
    // The end in pixels as last drawn, for the erasing in viewRubLineEnd.
    Vec2 drawnEnd;
};

Shape shape;

Vec2 pixelAt(int x, int y) {
    return {double(x), double(y)};
}

/// Holds a device in exclusive-or mode.
class XorPen {
public:
    // The attributes are saved before the mode and colour change, so the destructor can put them
    // back. The device must not be null.
    explicit XorPen(DevRecord* dev, int colour = DEV_DEFAULT_COLOUR) : m_dev(dev) {
        dev->ops.begin(dev);
        dev->ops.getAttributes(dev, &m_saved);
        dev->ops.setDrawMode(dev, DEV_MODE_XOR);
        dev->ops.setColor(dev, colour);
    }
    // A copy would restore the attributes and end the device a second time.
    XorPen(const XorPen&) = delete;
    XorPen& operator=(const XorPen&) = delete;

    ~XorPen() {
        m_dev->ops.setAttributes(m_dev, &m_saved);
        m_dev->ops.end(m_dev);
    }

    /// A line of no length draws nothing, as it would not where the pen leaves out its last pixel;
    /// here it would be a dot, which the next erasing of the same line would not take away.
    void line(Vec2 from, Vec2 to) const {
        // The pen moves even if no line follows; rubPolylineEnd relies on that.
        m_dev->ops.moveTo(m_dev, from);
        if (from.x != to.x || from.y != to.y) m_dev->ops.lineTo(m_dev, to);
    }

    void rectangle() const {
        const Rect2 rect = rectOf(shape.first, shape.second);
        // A rectangle without width or height is drawn as a single line, and as nothing if both
        // are zero.
        if (rect.x0 != rect.x1 && rect.y0 != rect.y1) {
            m_dev->ops.frameRect(m_dev, &rect);
        } else {
            line({rect.x0, rect.y0}, {rect.x1, rect.y1});
        }
    }

    void circle() const {
        // The vertical radius is scaled by the ratio of the resolutions: with 3 and 2, a radius of
        // 10 is passed on as 10 and 15. A vertical resolution of zero would divide by zero, so the
        // ratio is then 1.
        const double ratio = m_dev->resolutionY != 0 ? m_dev->resolutionX / m_dev->resolutionY : 1;
        const Rect2 bounds = rectAround(shape.first, shape.radius, shape.radius * ratio);
        m_dev->ops.circle(m_dev, &bounds);
    }

    // Needs at least one stored point; callers make sure with hasPoints or a successful append.
    void movingSegment(const RubPolyline& polyline) const {
        line(polyline.points[polyline.count - 1], shape.first);
    }

private:
    DevRecord* m_dev;
    DevAttributes m_saved{};
};

/// The pixel that a window point came from. Half a pixel makes up for rounding on the way.
Vec2 pixelOfWindowPoint(const MapRecord& map, Vec2 point) {
    // With the half added, rounding down gives the nearest pixel: 11.9999 becomes 12.4999 and then
    // 12, where rounding down alone would give 11.
    const Vec2 pixel = point * map.windowToPixel + kHalfPixel;
    return {std::floor(pixel.x), std::floor(pixel.y)};
}

bool hasPoints(const RubPolyline* polyline) {
    return polyline && polyline->points && polyline->count > 0;
}

// Grows the array by one point each time. If memory runs out, the polyline keeps its points and
// count.
bool append(RubPolyline& polyline, Vec2 point) {
    const size_t size = (polyline.count + 1) * sizeof(Vec2);
    void* grown = polyline.points ? globalMemRealloc(polyline.points, size) : globalMemAlloc(size);
    if (!grown) return false;
    polyline.points = static_cast<Vec2*>(grown);
    polyline.points[polyline.count++] = point;
    return true;
}

}  // namespace

int rubLineBegin(DevRecord* dev, int x, int y) {
    if (!dev) return DWG_ERR_ARGUMENT;
    shape.first = pixelAt(x, y);
    shape.second = shape.first + kStub;
    // The pen is a temporary, so the device gets its attributes back as soon as this statement
    // ends.
    XorPen(dev).line(shape.first, shape.second);
    return DWG_OK;
}

// The old line must be drawn again before its end is overwritten, because nothing else remembers
// it.
int rubLineUpdate(DevRecord* dev, int x, int y) {
    if (!dev) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev);
    pen.line(shape.first, shape.second);
    shape.second = pixelAt(x, y);
    pen.line(shape.first, shape.second);
    return DWG_OK;
}

int rubLineEnd(DevRecord* dev) {
    if (!dev) return DWG_ERR_ARGUMENT;
    XorPen(dev).line(shape.first, shape.second);
    return DWG_OK;
}

// The pixels come from rubLineBegin, so the window coordinates can be taken only after it.
int viewRubLineBegin(const MapRecord* map, DevRecord* dev, int x, int y) {
    if (!map || !dev) return DWG_ERR_ARGUMENT;
    rubLineBegin(dev, x, y);
    shape.windowStart = shape.first * map->pixelToWindow;
    shape.windowEnd = shape.second * map->pixelToWindow;
    shape.drawnEnd = shape.second;
    return DWG_OK;
}

int viewRubLineUpdate(const MapRecord* map, DevRecord* dev, int x, int y) {
    if (!map || !dev) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev);
    // The start is worked out from the window on each call, so it follows the map if that has
    // changed since Begin.
    const Vec2 start = pixelOfWindowPoint(*map, shape.windowStart);
    pen.line(start, pixelOfWindowPoint(*map, shape.windowEnd));
    shape.drawnEnd = pixelAt(x, y);
    shape.windowEnd = shape.drawnEnd * map->pixelToWindow;
    pen.line(start, shape.drawnEnd);
    return DWG_OK;
}

int viewRubLineEnd(const MapRecord* map, DevRecord* dev) {
    if (!map || !dev) return DWG_ERR_ARGUMENT;
    // Erases up to the pixel last drawn, without going through the map for that end.
    XorPen(dev).line(pixelOfWindowPoint(*map, shape.windowStart), shape.drawnEnd);
    return DWG_OK;
}

// Both corners are equal, so nothing shows yet, and the first erasing in rubRectUpdate draws
// nothing either.
int rubRectBegin(DevRecord* dev, int x, int y) {
    if (!dev) return DWG_ERR_ARGUMENT;
    shape.first = pixelAt(x, y);
    shape.second = shape.first;
    XorPen(dev).rectangle();
    return DWG_OK;
}

int rubRectUpdate(DevRecord* dev, int x, int y) {
    if (!dev) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev);
    pen.rectangle();
    shape.second = pixelAt(x, y);
    pen.rectangle();
    return DWG_OK;
}

int rubRectEnd(DevRecord* dev) {
    if (!dev) return DWG_ERR_ARGUMENT;
    XorPen(dev).rectangle();
    return DWG_OK;
}

int rubCircleBegin(DevRecord* dev, int x, int y, int radius) {
    if (!dev) return DWG_ERR_ARGUMENT;
    shape.first = pixelAt(x, y);
    shape.radius = radius;
    XorPen(dev).circle();
    return DWG_OK;
}

// The centre stays as set by rubCircleBegin; only the radius changes.
int rubCircleUpdate(DevRecord* dev, int radius) {
    if (!dev) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev);
    pen.circle();
    shape.radius = radius;
    pen.circle();
    return DWG_OK;
}

int rubCircleEnd(DevRecord* dev) {
    if (!dev) return DWG_ERR_ARGUMENT;
    XorPen(dev).circle();
    return DWG_OK;
}

// Empties the record without freeing it, so points kept from an earlier drag must be released by
// the caller first. The moving end starts a short way off, so that the first segment can be seen.
int rubPolylineBegin(DevRecord* dev, RubPolyline* polyline, int x, int y) {
    if (!dev || !polyline) return DWG_ERR_ARGUMENT;
    *polyline = {};
    if (!append(*polyline, pixelAt(x, y))) return DWG_ERR_MEMORY;
    shape.first = pixelAt(x, y) + kStub;
    XorPen(dev).movingSegment(*polyline);
    return DWG_OK;
}

int rubPolylineUpdate(DevRecord* dev, RubPolyline* polyline, int x, int y) {
    if (!dev || !hasPoints(polyline)) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev);
    pen.movingSegment(*polyline);
    shape.first = pixelAt(x, y);
    pen.movingSegment(*polyline);
    return DWG_OK;
}

int rubPolylineAdd(DevRecord* dev, RubPolyline* polyline, int x, int y) {
    if (!dev || !hasPoints(polyline)) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev);
    // Erases the segment up to the old pointer position; the one drawn below ends at the new point
    // and stays.
    pen.movingSegment(*polyline);
    if (!append(*polyline, pixelAt(x, y))) return DWG_ERR_MEMORY;
    // The moving end now lies on the last point. The moving segment has no length, so the next
    // Update has nothing to erase.
    shape.first = pixelAt(x, y);
    pen.line(polyline->points[polyline->count - 2], shape.first);
    return DWG_OK;
}

int rubPolylineEnd(DevRecord* dev, RubPolyline* polyline, int release) {
    if (!dev || !hasPoints(polyline)) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev);
    // What Begin or Update drew of the moving segment goes too; after an Add it has no length.
    pen.movingSegment(*polyline);
    const Vec2* points = polyline->points;
    // The count is left as the number of segments: four points give 3, and the segments 0-1, 1-2
    // and 2-3 are drawn again to erase them.
    const int segments = --polyline->count;
    if (segments > 0) pen.line(points[0], points[1]);
    for (int i = 1; i < segments; ++i) {
        // With equal ends this only moves the pen, and the call below draws the segment.
        pen.line(points[i], points[i]);
        dev->ops.lineTo(dev, points[i + 1]);
    }
    // Without release the array stays with the caller, who has to free it.
    if (release) {
        globalMemFree(polyline->points);
        *polyline = {};
    }
    return DWG_OK;
}

int rubSnapMark(DevRecord* dev, const Vec2* point, int size, int colour) {
    if (!dev || !point) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev, colour);
    // The four arms cover the centre an even number of times.
    dev->ops.moveTo(dev, *point);
    // This point makes the number of times odd, so the centre shows.
    dev->ops.point(dev, *point);
    for (const Vec2 arm : {Vec2{-1, -1}, Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, 1}}) {
        // For size 4 each arm ends 5 pixels away in x and in y.
        pen.line(*point, *point + arm * (size + 1.0));
    }
    return DWG_OK;
}

int rubXMark(DevRecord* dev, const Vec2* point, int size) {
    return rubSnapMark(dev, point, size, DEV_DEFAULT_COLOUR);
}

// At (10, 10) with size 3 the lines run from (10, 7) to (10, 14) and from (13, 10) to (6, 10).
// Both cross the centre, so that pixel is inverted twice and looks as before.
int rubPlusMark(DevRecord* dev, const Vec2* point, int size) {
    if (!dev || !point) return DWG_ERR_ARGUMENT;
    const XorPen pen(dev);
    const auto [x, y] = *point;
    pen.line({x, y - size}, {x, y + size + 1});
    pen.line({x + size, y}, {x - size - 1, y});
    return DWG_OK;
}
