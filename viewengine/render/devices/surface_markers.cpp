// The surface devices' markers.

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/devices/surface_driver.h"
#include "viewengine/render/scoped_value.h"

using namespace tarvos;
using namespace tarvos::surface;

namespace {

// The size is in whole pixels, and 4 by 4 holds until setHatchStyle gives another.
struct Marker {
    int style = 0;
    int width = 4;
    int height = 4;
};

/// All devices of one driver share a marker.
Marker& markerOf(const DevRecord* dev) {
    // These live as long as the program, so a style set through one device also changes the
    // markers of every other device of that driver.
    static Marker ofFirstDriver;
    static Marker ofSecondDriver;
    return dev->driverId == DEV_DRIVER_WIN2 ? ofSecondDriver : ofFirstDriver;
}

void setHatchStyle(DevRecord* dev, int style, double width, double height) {
    markerOf(dev) = {style, truncated(width), truncated(height)};
}

// Goes through the raw operations because setLinetype exchanges moveTo and lineTo for dashing
// ones. The device's position moves along with the path.
void drawPath(DevRecord* dev, std::initializer_list<canvas::Point> points) {
    auto draw = dev->ops.rawMoveTo;
    for (const canvas::Point point : points) {
        draw(dev, {double(point.x), double(point.y)});
        draw = dev->ops.rawLineTo;
    }
}

/// The marker hangs below `tip`.
void drawMarker(DevRecord* dev, canvas::Surface& surface, canvas::Point tip) {
    const Marker& marker = markerOf(dev);
    // Half the width is a whole number, so widths of 4 and 5 both reach two pixels to each side of
    // the tip.
    const int left = tip.x - marker.width / 2;
    const int right = tip.x + marker.width / 2;
    const int base = tip.y + marker.height;
    const int middle = static_cast<int>((long{tip.y} + base) / 2);

    if (marker.style == DEV_MARKER_DISC) {
        const ScopedValue brush(surface.state().brush, {colourOf(dev, dev->attributes.colour)});
        surface.ellipse({left, base, right, tip.y});
    }
    if (marker.style == DEV_MARKER_SQUARE) {
        const ScopedValue brush(surface.state().brush, canvas::Brush::none());
        // With the tip at (10, 10) and a size of 4 by 4 this is {8, 14, 13, 11}: the last two
        // edges lie one pixel further than the disc's.
        surface.rectangle({left, base, right + 1, tip.y + 1});
    }
    // A star passes both this test and the next, and so is a plus with a cross over it. A style
    // that no test knows draws nothing.
    if (marker.style == DEV_MARKER_PLUS || marker.style == DEV_MARKER_STAR) {
        drawPath(dev, {tip, {tip.x, base}});
        drawPath(dev, {{left, middle}, {right, middle}});
    }
    if (marker.style == DEV_MARKER_CROSS || marker.style == DEV_MARKER_STAR) {
        drawPath(dev, {{left, base}, {right, tip.y}});
        drawPath(dev, {{right, base}, {left, tip.y}});
    }
    if (marker.style == DEV_MARKER_DIAMOND) {
        // The first point comes again at the end, since a path does not close itself.
        drawPath(dev, {{tip.x, base}, {left, middle}, tip, {right, middle}, {tip.x, base}});
    }
    if (marker.style == DEV_MARKER_TRIANGLE) {
        drawPath(dev, {{left, base}, {right, base}, tip, {left, base}});
    }
}

// Each point becomes a whole pixel before its marker is built, so all markers of one call have the
// same shape whatever the fractions of their points.
void hatchFill(DevRecord* dev, int count, const Vec2* points) {
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface) return;
    for (const Vec2 point : pointsOf(count, points)) drawMarker(dev, *surface, pixelOf(point));
}

}  // namespace

void tarvos::surface::installMarkerOps(DevOps& ops) {
    ops.setHatchStyle = setHatchStyle;
    ops.hatchFill = hatchFill;
}
