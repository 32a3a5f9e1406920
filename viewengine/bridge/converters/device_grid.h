#pragma once

// A device turns the coordinates given to it into whole numbers before anything reaches a pixel
// or a file: the display list rounds them to pixels as it draws and files them in its own units,
// and a surface takes them to its pixels. So a figure moved by less than the distance from any of
// its coordinates to the next place where that rounding changes paints and files exactly what it
// did before. These are the grids of those roundings, and the shifts that keep every coordinate
// within its cell.

#include <array>
#include <optional>
#include <utility>

#include "viewengine/include/tarvos.h"

class DLManager;

namespace tarvos {

inline constexpr int kAxisCount = 2;

/// The shifts along each device axis by which a figure can move and still be drawn as it was: an
/// open interval about 0 on each axis, or on an axis where a coordinate lies on the edge of its
/// cell, no shift at all. A copy that is not moved along an axis gives the device the same
/// coordinates along it to the bit. Within it lie the shifts that also keep what a display list
/// files as it was. It starts unbounded.
struct ShiftWindow {
    /// The shifts along each axis of one of the two levels.
    struct Level {
        std::array<double, kAxisCount> low;
        std::array<double, kAxisCount> high;
        std::array<bool, kAxisCount> isFixed;

        bool holds(Vec2 shift) const;
        void keepWithin(int axis, double axisLow, double axisHigh);
        void keepWithinAll(const Level& other, Vec2 nearest, Vec2 farthest);
        void fix(int axis) { isFixed[axis] = true; }
    };

    /// What the device paints.
    Level shown;
    /// What it paints and files.
    Level filed;

    static ShiftWindow unbounded();

    /// Whether a move by `shift` stays strictly within the window on both axes: the device paints
    /// the same.
    bool holds(Vec2 shift) const { return shown.holds(shift); }
    /// The same, and the device files the same.
    bool holdsFiled(Vec2 shift) const { return filed.holds(shift); }
    /// Keeps only the shifts of this window that are also in `other`, once `other` is moved back
    /// by `offset`: what a copy moved by `offset` from the one that `other` belongs to allows.
    void keepWithin(const ShiftWindow& other, Vec2 offset);
    /// The same for every copy moved by an offset from `nearest` to `farthest`, which the window
    /// holds.
    void keepWithinAll(const ShiftWindow& other, Vec2 nearest, Vec2 farthest);
    /// Keeps the shifts from `axisLow` to `axisHigh`; none, when they do not reach about 0.
    void keepWithin(int axis, double axisLow, double axisHigh);
    /// The same for what is filed only.
    void keepFiledWithin(int axis, double axisLow, double axisHigh);
    void fix(int axis);
    void fixFiled(int axis) { filed.fix(axis); }
};

/// The roundings of one device, read from it when a copy begins.
class DeviceGrid {
public:
    /// None for a device whose roundings are not known here: nothing drawn on it counts as
    /// provably the same when moved.
    static std::optional<DeviceGrid> of(DevRecord& dev);

    /// Narrows the window to the shifts that keep the coordinates of a point of a figure (a line,
    /// a polygon) within their cells, and within the area where the device takes them as they
    /// are. False where that cannot be shown: the point lies beyond that area, where the device
    /// cuts the figure across both axes, or is not a number.
    bool keepPoint(Vec2 point, ShiftWindow& window) const;
    /// The same for a dot, which a surface draws only inside its clip.
    bool keepDot(Vec2 point, ShiftWindow& window) const;
    /// The same for a circle given by its bounds, which the two kinds of device round apart.
    bool keepCircle(const Rect2& bounds, ShiftWindow& window) const;
    /// Whether the device takes a segment from `from` to `to` by the sides of its clip that the
    /// ends lie on, so that the segment moved with its ends kept on those sides is taken alike.
    /// A pick device cuts a segment whose ends lie on no common outer side of its rectangle and
    /// not both inside it, and what is left may change with any move.
    bool takesBySides(Vec2 from, Vec2 to) const;
    /// Whether the device cuts filled areas into lines of its own.
    bool hatchesFills() const { return pickDevice != nullptr; }

    /// Tells a display list that it files copies passed over because they paint what one drawn
    /// before painted, though they would have filed other places: it then holds only what the
    /// window it was drawn for shows.
    void noteFiledAsShown() const;

private:
    /// Display-list units along one axis, a x + b, from pixels.
    struct AxisMap {
        double scale = 1;
        double offset = 0;
    };

    bool isDisplayList = false;
    /// A pick device, which answers by the side of its rectangle's edges that each coordinate
    /// lies on, and keeps no pixels: its rectangle is read as the figure is given.
    const DevRecord* pickDevice = nullptr;
    /// The list that files what is drawn, while it does.
    DLManager* filingManager = nullptr;
    Rect2 clip{};
    /// Where the coordinates of a figure pass to whole pixels as they are: a surface takes them
    /// so within its guard and clips the whole pixels; the list's pen, within its reach.
    Rect2 reach{};
    /// The map into display-list units, while the list files what is drawn.
    std::optional<std::array<AxisMap, kAxisCount>> filing;

    /// Keeps the shifts that leave the value in `cell`, away from its edges by a margin; none
    /// along the axis where it lies within the margin.
    static void keepWithinCell(int axis, std::pair<double, double> cell, double value,
                               ShiftWindow& window);
    bool keepCoordinate(int axis, double value, const Rect2& area, ShiftWindow& window) const;
    bool keepWithin(Vec2 point, const Rect2& area, ShiftWindow& window) const;
    bool keepFiled(int axis, double value, ShiftWindow& window) const;
    void keepSide(int axis, double value, ShiftWindow& window) const;
};

}  // namespace tarvos
