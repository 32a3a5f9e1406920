/*
 * Converts a window's placement to and from the comma-separated text of the profile, which stores
 * the right and bottom edges where QRect has a width and a height.
 */
#include "viewer/shell/frames/window_placement.h"

#include <QStringList>

namespace {

enum Field { kFlags, kShow, kMinX, kMinY, kMaxX, kMaxY, kLeft, kTop, kRight, kBottom, kFieldCount };

constexpr int kRestoreToMaximized = 2;

}  // namespace

std::optional<WindowPlacement> WindowPlacement::parse(const std::string& text) {
    const QStringList fields = QString::fromStdString(text).split(',');
    int numbers[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) {
        bool isNumber = false;
        // A missing field reads as an empty string, which is no number, so a short text is refused
        // as a whole. Fields after the tenth are ignored.
        numbers[i] = fields.value(i).toInt(&isNumber);
        if (!isNumber) return std::nullopt;
    }
    // Edges 100,50,900,650 give a width of 800 and a height of 600.
    const QRect area(numbers[kLeft], numbers[kTop], numbers[kRight] - numbers[kLeft],
                     numbers[kBottom] - numbers[kTop]);
    // A window saved as minimized comes back as normal.
    return WindowPlacement{numbers[kShow] == kShowMaximized ? kShowMaximized : kShowNormal, area};
}

WindowPlacement WindowPlacement::of(const QWidget& window, const QRect& normalArea) {
    // Tested first, because Qt can report a minimized window as maximized too.
    if (window.isMinimized()) return {kShowMinimized, normalArea};
    return {window.isMaximized() ? kShowMaximized : kShowNormal, normalArea};
}

std::string WindowPlacement::text() const {
    const int flags = showCommand == kShowMaximized ? kRestoreToMaximized : 0;
    const QRect& area = normalArea;
    return QString::asprintf("%d,%d,-1,-1,-1,-1,%d,%d,%d,%d", flags, showCommand, area.x(),
                             area.y(), area.x() + area.width(), area.y() + area.height())
        .toStdString();
}
