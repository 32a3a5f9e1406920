/*
 * Converts drawing coordinates to device pixels through the map of a view, and paints note symbols
 * and link outlines on a surface. The conversions need a view, while the painters take finished
 * pixel points and know nothing of the drawing. Each painter holds a `StateGuard` while it changes
 * the surface's pen, brush and mix, so the order of those changes matters only inside the
 * function.
 */
#include "viewer/markup/redline/item_drawing.h"

#include <algorithm>
#include <array>
#include <string>

#include "viewengine/include/map.h"
#include "viewer/docview/engine_view.h"
#include "viewer/services/application_services.h"

namespace {

constexpr int kBasicColorCount = 16;
constexpr canvas::Color kOutlineOnLight = canvas::rgb(1, 1, 1);

}  // namespace

bool QvIs3DMap(const CQvEngDwgView& binding) {
    return mapGetType(binding.viewMap) == MAP_3D;
}

int QvToPixel(const CQvEngDwgView* binding, bool is3D, const Vec3& world, Vec2& pixel) {
    if (!binding) return -1;
    if (is3D) {
        map3DToPix(binding->viewMap, &world, &pixel);
    } else {
        // A plan map takes only x and y, so the height of the point has no effect here.
        const Vec2 plan{world.x, world.y};
        mapWinToPix(binding->viewMap, &plan, &pixel);
    }
    return 0;
}

int QvRectToPixel(const CQvEngDwgView* binding, bool is3D, const Rect2& world, Rect2& pixels) {
    if (!binding) return -1;
    if (is3D) {
        Vec2 low{};
        Vec2 high{};
        // Only two opposite corners are converted, at height 0. In a turned 3D view the result is
        // the box between those two pixels, which need not enclose the other two corners.
        const Vec3 first{world.x0, world.y0, 0};
        const Vec3 second{world.x1, world.y1, 0};
        map3DToPix(binding->viewMap, &first, &low);
        map3DToPix(binding->viewMap, &second, &high);
        drect_set(&pixels, low.x, low.y, high.x, high.y);
    } else {
        mapRectToPix(binding->viewMap, &world, &pixels);
    }
    return 0;
}

canvas::Color QvBasicColor(int index) {
    static constexpr std::array<canvas::Color, kBasicColorCount> kColors = {
        canvas::rgb(0, 0, 0),       canvas::rgb(255, 0, 0),     canvas::rgb(255, 255, 0),
        canvas::rgb(0, 255, 0),     canvas::rgb(0, 255, 255),   canvas::rgb(0, 0, 255),
        canvas::rgb(255, 0, 255),   canvas::rgb(255, 255, 255), canvas::rgb(128, 128, 128),
        canvas::rgb(128, 0, 0),     canvas::rgb(128, 128, 0),   canvas::rgb(0, 128, 0),
        canvas::rgb(0, 128, 128),   canvas::rgb(0, 0, 128),     canvas::rgb(128, 0, 128),
        canvas::rgb(192, 192, 192),
    };
    // An index outside the table takes the nearest end: -1 gives black and 20 gives the light grey
    // of index 15.
    return kColors[std::clamp(index, 0, kBasicColorCount - 1)];
}

void QvDrawNoteSymbol(canvas::Surface& surface, canvas::Point centre, int halfSize, int colorIndex,
                      int number) {
    const canvas::StateGuard guard(surface);
    const int x = centre.x;
    const int y = centre.y;
    const int s = halfSize;
    // The shadow is shifted right and down by a third of the half size, in whole pixels: 9 gives
    // 3, so it spans x - 6 to x + 12. It is painted first so that the body covers all but its
    // edge.
    const int t = s / 3;
    canvas::DrawState& state = surface.state();

    state.pen = {.color = canvas::kBlack, .width = 0};
    state.brush = {.color = canvas::kBlack};
    surface.rectangle({x - s + t, y - s + t, x + s + t, y + s + t});

    state.brush = {.color = QvBasicColor(colorIndex)};
    state.fillRule = canvas::FillRule::Alternate;
    // The top right corner is cut off: with a half size of 8 the edge runs from (x + 4, y - 8) to
    // (x + 8, y - 4). The black pen set for the shadow still draws the border.
    const std::array<canvas::Point, 5> body{
        {{x - s, y - s}, {x + s / 2, y - s}, {x + s, y - s / 2}, {x + s, y + s}, {x - s, y + s}}};
    surface.polygon(body);

    state.textColor = canvas::kBlack;
    state.isBackgroundOpaque = false;
    state.horizontalAlign = canvas::HorizontalAlign::Left;
    state.verticalAlign = canvas::VerticalAlign::Top;
    const std::string label = std::to_string(number);
    // A number gives only ASCII characters, so each can be widened to UTF-16 by itself.
    surface.text({x - s, y - s}, std::u16string(label.begin(), label.end()));
}

namespace {

// A printer goes by its own print option, any other surface by the screen background.
canvas::Color outlineColor(const canvas::Surface& surface) {
    if (surface.kind() == canvas::SurfaceKind::Printer) {
        return QvApp().m_printOptions.m_nBlackBackground ? canvas::kWhite : kOutlineOnLight;
    }
    return QvApp().m_screenOptions.m_nBackground == kBackgroundWhite ? kOutlineOnLight
                                                                     : canvas::kWhite;
}

}  // namespace

void QvDrawOutline(canvas::Surface& surface, std::span<const canvas::Point> points, int width,
                   bool highlight) {
    const canvas::StateGuard guard(surface);
    canvas::DrawState& state = surface.state();
    state.pen = {.color = outlineColor(surface), .width = highlight ? width : 0};
    state.brush = canvas::Brush::none();
    if (highlight) state.mix = canvas::Mix::Xor;
    // The polygon closes itself, so the repeated last point is dropped: 5 points give 4 corners.
    // The size check also keeps an empty span from wrapping round to a huge count.
    if (highlight && width == 0 && points.size() > 1) {
        // No pen during the fill: a border drawn here and again by the polyline below would cancel
        // itself in exclusive-or.
        state.pen = canvas::Pen::none();
        state.brush = {.color = outlineColor(surface)};
        surface.polygon(points.first(points.size() - 1));
        state.pen = {.color = outlineColor(surface), .width = 0};
        state.brush = canvas::Brush::none();
    }
    surface.polyline(points);
}
