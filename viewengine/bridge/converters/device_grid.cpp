#include "viewengine/bridge/converters/device_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/displaylist/pixel_pen.h"
#include "viewengine/model/vector_operators.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/devices/surface_driver.h"
#include "viewengine/render/display_list/dl_device.h"
#include "viewengine/render/picking/pick_device.h"
#include "viewengine/render/plane_geometry.h"

namespace tarvos {

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

/// How far from a place where the rounding changes a coordinate must stay to count as within
/// its cell: far more than the error of the sums that place a copy, which move each coordinate
/// by its shift only up to the last bits. Coordinates in that margin keep their copy from moving.
constexpr double kLeastMargin = 1e-7;
constexpr double kMarginPerUnit = 1e-12;

/// The display list's units reach this far from its origin and no farther.
constexpr double kFiledReach = 2e9;

double marginAt(double value) {
    return kLeastMargin + kMarginPerUnit * std::abs(value);
}

/// The values that round as `value` does to the nearest whole number, as the display list's pen
/// does: the floor of the value and a half.
std::pair<double, double> nearestCell(double value) {
    const double whole = std::floor(value + 0.5);
    return {whole - 0.5, whole + 0.5};
}

/// The values that a cut towards zero takes to the same whole number as `value`.
std::pair<double, double> truncatedCell(double value) {
    if (value >= 1) return {std::floor(value), std::floor(value) + 1};
    if (value <= -1) return {std::ceil(value) - 1, std::ceil(value)};
    return {-1, 1};
}

/// The values that become the same single-precision number as `value`.
std::pair<double, double> singleCell(double value) {
    const float single = static_cast<float>(value);
    const double below = std::nextafter(single, -std::numeric_limits<float>::infinity());
    const double above = std::nextafter(single, std::numeric_limits<float>::infinity());
    return {(double(single) + below) / 2, (double(single) + above) / 2};
}

/// Whether the value lies in its cell farther than the margin from either side.
bool isWithin(std::pair<double, double> cell, double value, double margin) {
    return value - cell.first > margin && cell.second - value > margin;
}

Rect2 orderedClip(const DevRecord& dev) {
    return {std::min(dev.clip.x0, dev.clip.x1), std::min(dev.clip.y0, dev.clip.y1),
            std::max(dev.clip.x0, dev.clip.x1), std::max(dev.clip.y0, dev.clip.y1)};
}

bool isSurface(const DevRecord& dev) {
    return dev.driverId == DEV_DRIVER_WIN || dev.driverId == DEV_DRIVER_WIN2;
}

/// A pick that keeps every hit, not the first of each entity, takes something from every copy.
bool isPickOfFirstHits(DevRecord& dev) {
    return dev.driverId == DEV_DRIVER_PICK &&
           !(localOf<PickDevLocal>(&dev).flags & PICK_KEEP_EVERY_HIT);
}

}  // namespace

ShiftWindow ShiftWindow::unbounded() {
    const Level all{{-kUnbounded, -kUnbounded}, {kUnbounded, kUnbounded}, {false, false}};
    return {all, all};
}

bool ShiftWindow::Level::holds(Vec2 shift) const {
    const double shifts[kAxisCount] = {shift.x, shift.y};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const double along = shifts[axis];
        const bool isHeld = isFixed[axis] ? along == 0 : along > low[axis] && along < high[axis];
        if (!isHeld) return false;
    }
    return true;
}

void ShiftWindow::Level::keepWithin(int axis, double axisLow, double axisHigh) {
    if (!(axisLow < 0 && axisHigh > 0)) fix(axis);
    low[axis] = std::max(low[axis], axisLow);
    high[axis] = std::min(high[axis], axisHigh);
}

void ShiftWindow::Level::keepWithinAll(const Level& other, Vec2 nearest, Vec2 farthest) {
    const double nearestAlong[kAxisCount] = {nearest.x, nearest.y};
    const double farthestAlong[kAxisCount] = {farthest.x, farthest.y};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // The other window held each offset, so along a fixed axis they are all 0.
        if (other.isFixed[axis]) fix(axis);
        const double least = std::min(nearestAlong[axis], farthestAlong[axis]);
        const double most = std::max(nearestAlong[axis], farthestAlong[axis]);
        keepWithin(axis, other.low[axis] - least, other.high[axis] - most);
    }
}

void ShiftWindow::keepWithin(int axis, double axisLow, double axisHigh) {
    shown.keepWithin(axis, axisLow, axisHigh);
    filed.keepWithin(axis, axisLow, axisHigh);
}

void ShiftWindow::keepFiledWithin(int axis, double axisLow, double axisHigh) {
    filed.keepWithin(axis, axisLow, axisHigh);
}

void ShiftWindow::fix(int axis) {
    shown.fix(axis);
    filed.fix(axis);
}

void ShiftWindow::keepWithin(const ShiftWindow& other, Vec2 offset) {
    keepWithinAll(other, offset, offset);
}

void ShiftWindow::keepWithinAll(const ShiftWindow& other, Vec2 nearest, Vec2 farthest) {
    shown.keepWithinAll(other.shown, nearest, farthest);
    // An offset that the other's filed shifts do not hold leaves no filed shift along its axis.
    filed.keepWithinAll(other.filed, nearest, farthest);
}

std::optional<DeviceGrid> DeviceGrid::of(DevRecord& dev) {
    DeviceGrid grid;
    grid.clip = orderedClip(dev);
    grid.reach = grid.clip;
    if (isSurface(dev)) {
        grid.reach = surface::guardOf(&dev);
        return grid;
    }
    if (isPickOfFirstHits(dev)) {
        grid.pickDevice = &dev;
        return grid;
    }
    DLDevice* list = DLDevice::of(&dev);
    if (!list) return std::nullopt;
    grid.isDisplayList = true;
    // The list's pen rounds every point that it can reach, dots among them, before the clip
    // applies to the whole pixels; the list files the points as they are.
    constexpr double kPenReach = DL::PixelPen::reach;
    grid.reach = {-kPenReach, -kPenReach, kPenReach, kPenReach};
    // Figures of linked entities are collected for their links as well as drawn.
    if (list->links.isActive()) return std::nullopt;
    const DLSpace* space = list->manager.currentSpace();
    if (!list->manager.isPopulating() || !list->pixelToEye || !space) return grid;
    const Mat2& toEye = *list->pixelToEye;
    // Only a map that keeps the axes apart files each axis by its own coordinate.
    if (toEye.b != 0 || toEye.c != 0) return std::nullopt;
    grid.filingManager = &list->manager;
    const DL::Mapping& toList = space->eyeToDL();
    grid.filing = std::array<AxisMap, kAxisCount>{
        AxisMap{toEye.a * toList.scale.x, toEye.e * toList.scale.x + toList.offset.x},
        AxisMap{toEye.d * toList.scale.y, toEye.f * toList.scale.y + toList.offset.y}};
    return grid;
}

bool DeviceGrid::keepFiled(int axis, double value, ShiftWindow& window) const {
    if (!filing) return true;
    const AxisMap& map = (*filing)[axis];
    if (map.scale == 0 || !std::isfinite(map.scale)) return false;
    const double filed = map.scale * value + map.offset;
    if (!(std::abs(filed) < kFiledReach)) return false;
    const double margin = marginAt(filed) + kMarginPerUnit * std::abs(map.offset);
    const auto [first, second] = truncatedCell(filed);
    if (!isWithin({first, second}, filed, margin)) {
        window.fixFiled(axis);
        return true;
    }
    const double toFirst = (first + margin - map.offset) / map.scale - value;
    const double toSecond = (second - margin - map.offset) / map.scale - value;
    window.keepFiledWithin(axis, std::min(toFirst, toSecond), std::max(toFirst, toSecond));
    return true;
}

void DeviceGrid::noteFiledAsShown() const {
    if (filingManager) filingManager->holdOnlyWhatIsShown();
}

void DeviceGrid::keepWithinCell(int axis, std::pair<double, double> cell, double value,
                                ShiftWindow& window) {
    const double margin = marginAt(value);
    if (!isWithin(cell, value, margin)) {
        window.fix(axis);
        return;
    }
    window.keepWithin(axis, cell.first + margin - value, cell.second - margin - value);
}

void DeviceGrid::keepSide(int axis, double value, ShiftWindow& window) const {
    // The pick device takes a coordinate as beyond an edge only where it lies farther out than
    // a negligible distance.
    const Rect2& rect = pickDevice->clip;
    const double low = (axis == 0 ? rect.x0 : rect.y0) - kNegligible;
    const double high = (axis == 0 ? rect.x1 : rect.y1) + kNegligible;
    std::pair<double, double> side{low, high};
    if (value < low) side = {-kUnbounded, low};
    if (value > high) side = {high, kUnbounded};
    keepWithinCell(axis, side, value, window);
}

bool DeviceGrid::takesBySides(Vec2 from, Vec2 to) const {
    if (!pickDevice) return true;
    const int fromCode = devOutcode(pickDevice, from);
    const int toCode = devOutcode(pickDevice, to);
    return (fromCode & toCode) != 0 || (fromCode | toCode) == 0;
}

bool DeviceGrid::keepCoordinate(int axis, double value, const Rect2& area,
                                ShiftWindow& window) const {
    if (pickDevice) {
        if (!std::isfinite(value)) return false;
        keepSide(axis, value, window);
        return true;
    }
    const double areaLow = axis == 0 ? area.x0 : area.y0;
    const double areaHigh = axis == 0 ? area.x1 : area.y1;
    if (!(value > areaLow && value < areaHigh)) return false;
    keepWithinCell(axis, {areaLow, areaHigh}, value, window);

    const auto cell = isDisplayList ? nearestCell(value) : truncatedCell(value);
    keepWithinCell(axis, cell, value, window);
    return !isDisplayList || keepFiled(axis, value, window);
}

bool DeviceGrid::keepWithin(Vec2 point, const Rect2& area, ShiftWindow& window) const {
    return keepCoordinate(0, point.x, area, window) && keepCoordinate(1, point.y, area, window);
}

bool DeviceGrid::keepPoint(Vec2 point, ShiftWindow& window) const {
    return keepWithin(point, reach, window);
}

bool DeviceGrid::keepDot(Vec2 point, ShiftWindow& window) const {
    return keepWithin(point, isDisplayList ? reach : clip, window);
}

bool DeviceGrid::keepCircle(const Rect2& bounds, ShiftWindow& window) const {
    const Vec2 first{bounds.x0, bounds.y0};
    const Vec2 second{bounds.x1, bounds.y1};
    // A surface takes the bounds to its pixels, and draws the circle within them.
    if (!isDisplayList) return keepPoint(first, window) && keepPoint(second, window);

    // The list draws a circle about its centre, given to the pen in single precision, and files
    // the centre and the radii. The radii do not move with the circle, but they are the
    // differences of moved bounds: each must lie clear of where its own rounding changes.
    if (!keepPoint(first, window) || !keepPoint(second, window)) return false;
    const Vec2 radii{(bounds.x1 - bounds.x0) / 2, (bounds.y1 - bounds.y0) / 2};
    const Vec2 centre{bounds.x0 + radii.x, bounds.y0 + radii.y};
    const double coordinates[kAxisCount] = {centre.x, centre.y};
    const double sizes[kAxisCount] = {radii.x, radii.y};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const double value = coordinates[axis];
        keepWithinCell(axis, singleCell(value), value, window);
        if (!keepFiled(axis, value, window)) return false;

        const double size = std::abs(sizes[axis]);
        const double sizeMargin = marginAt(value) + marginAt(size);
        if (!isWithin(singleCell(size), size, sizeMargin)) window.fix(axis);
        if (!filing) continue;
        const double filedSize = (*filing)[axis].scale * sizes[axis];
        const double filedMargin = sizeMargin * std::abs((*filing)[axis].scale);
        if (!isWithin(truncatedCell(filedSize), filedSize, filedMargin)) window.fixFiled(axis);
    }
    return true;
}

}  // namespace tarvos
