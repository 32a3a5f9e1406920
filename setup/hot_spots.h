#pragma once

// The five choices of the installation front end, as rectangles of its picture.

#include <QRect>
#include <span>
#include <string>

/// A rectangle of the picture, whose right and bottom edges are outside it, and what a click on
/// it starts.
struct HotSpot {
    int left;
    int top;
    int right;
    int bottom;
    const char* target;

    bool contains(const QPoint& point) const {
        return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
    }
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
};

/// The table, in the order of the hit test.
std::span<const HotSpot> hotSpotTable();

/// The target that ends the program, and the one that shows the program's folder.
inline constexpr char kQuitTarget[] = "";
inline constexpr char kFolderTarget[] = "E";

/// The file that a target names, relative to the program's folder, as this platform names it:
/// with its separators, and without the other system's extensions.
std::string nativeTarget(const std::string& target);
