#pragma once

// Drawing markup. Points are in device pixels.

#include <span>

#include "platform/canvas/color.h"
#include "platform/canvas/geometry.h"
#include "platform/canvas/surface.h"
#include "viewengine/include/linear_algebra.h"
#include "viewer/markup/redline/items.h"

class CQvEngDwgView;

/// A pixel position cut to whole pixels.
inline canvas::Point QvWholePixel(const Vec2& pixel) {
    return {static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
}

/// Draws in white exclusive-or, without filling, while it lives.
class QvXorPen {
public:
    explicit QvXorPen(canvas::Surface& surface) : m_guard(surface) {
        surface.state().pen = {.color = canvas::kWhite, .width = 0};
        surface.state().brush = canvas::Brush::none();
        surface.state().mix = canvas::Mix::Xor;
    }

private:
    canvas::StateGuard m_guard;
};

/// Where a drag has moved a point, from the anchor.
inline Vec2 QvPixelOffset(const DragPositions& positions, const Vec2& at) {
    return {at.x - positions.anchor.x, at.y - positions.anchor.y};
}

/// Draws the shape at the previous offset, to erase it, and at the current one.
template <class DrawAt>
void QvDrawDragFeedback(canvas::Surface& surface, const DragPositions& positions, DrawAt drawAt) {
    const QvXorPen pen(surface);
    const bool hasMoved =
        positions.previous.x != positions.current.x || positions.previous.y != positions.current.y;
    if (hasMoved) drawAt(QvWholePixel(QvPixelOffset(positions, positions.previous)));
    drawAt(QvWholePixel(QvPixelOffset(positions, positions.current)));
}

/// 0, or -1 without a binding.
int QvToPixel(const CQvEngDwgView* binding, bool is3D, const Vec3& world, Vec2& pixel);
int QvRectToPixel(const CQvEngDwgView* binding, bool is3D, const Rect2& world, Rect2& pixels);
/// Whether the binding's map is a 3D one.
bool QvIs3DMap(const CQvEngDwgView& binding);

/// The numbered note symbol at a centre, in a colour of the 16 basic ones.
void QvDrawNoteSymbol(canvas::Surface& surface, canvas::Point centre, int halfSize, int colorIndex,
                      int number);
/// A link's outline through points whose last repeats the first: plain, or highlighted in
/// exclusive-or with a wide pen or, with `width` 0, filled.
void QvDrawOutline(canvas::Surface& surface, std::span<const canvas::Point> points, int width,
                   bool highlight);
/// The colour of a basic colour index, clamped to 0 to 15.
canvas::Color QvBasicColor(int index);
