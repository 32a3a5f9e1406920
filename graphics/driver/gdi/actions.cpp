#include "graphics/driver/gdi/actions.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "graphics/driver/gdi/device.h"
#include "graphics/driver/gdi/images.h"
#include "graphics/driver/gdi/offscreen_renderer.h"

using namespace VL_Action_Index;

namespace {

/// How far left of and below the window a triangle may reach, and still be left to the surface;
/// a polygon may reach as far on every side.
constexpr double window_slack = 1000;

struct Target {
    const VL_Renderer_Data& renderer;
    GDI_Context_State& gdi;
};

/// Whatever the standard routine draws comes after the polylines that wait.
template <class Key, class... Arguments>
void draw_standard(Key key, Target target, Arguments... arguments) {
    target.gdi.flush();
    key.invoke(VD_Standard_Routines()[key], &target.renderer, arguments...);
}

bool surface_has_pen_for(const VL_Line_Data& line) {
    constexpr int last_pen_pattern = 2;
    if (line.line_pattern == VL_Line_Patterns::solid) return true;
    return line.weight <= 1 && line.line_pattern > 0 && line.line_pattern <= last_pen_pattern;
}

bool surface_has_brush_for(const VL_Face_Data& face) {
    return face.face_pattern != VL_Face_Patterns::user;
}

template <const auto& Key, class Point>
void draw_inner_polyline(Target target, const VL_Rendition* rendition, int count,
                         const Point* points) {
    if (!surface_has_pen_for(rendition->line())) {
        draw_standard(Key, target, rendition, count, points);
        return;
    }
    target.gdi.add_polyline(GDI_Polyline_Batch::dc_polylines, *rendition, count, points);
}

void VD_GDI_Draw_2DI_Polyline(Target target, const VL_Rendition* rendition, int count,
                              const VL_DCI_Point* points) {
    if (count < 2) return;
    if (!surface_has_pen_for(rendition->line())) {
        draw_standard(draw_2di_polyline, target, rendition, count, points);
        return;
    }
    target.gdi.add_2di_polyline(*rendition, count, points);
}

/// Draws a triangle strip: one triangle from each point but the last two.
template <class Point>
void fill_strip(Target target, const VL_Rendition& rendition, int count, const Point* points) {
    constexpr std::size_t corners = 3;
    target.gdi.prepare_fill(target.renderer, rendition);
    const std::span<const canvas::Point> strip = target.gdi.flipped(count, points);
    for (std::size_t first = 0; first + corners <= strip.size(); ++first) {
        target.gdi.context->polygon(strip.subspan(first, corners));
    }
    target.gdi.batch.clear();
}

template <const auto& Key, class Point>
void draw_inner_polytriangle(Target target, const VL_Rendition* rendition, int count,
                             const Point* points) {
    if (!surface_has_brush_for(rendition->face())) {
        draw_standard(Key, target, rendition, count, points);
        return;
    }
    fill_strip(target, *rendition, count, points);
}

/// The window's bounds that a point must lie within to be left to the surface: `slack` left of
/// and below the window, and `reach` right of and above it.
struct Near_Window {
    Near_Window(Target target, double reach) {
        const VL_Int_XY origin = target.renderer.current_renderer_options.window_origin();
        const VL_Int_XY size = target.renderer.current_renderer_options.window_size();
        left = origin.x - window_slack;
        right = double(origin.x) + size.x + reach;
        bottom = origin.y - window_slack;
        top = double(origin.y) + size.y + reach;
    }
    template <class Point>
    bool holds(const Point& point) const {
        return (point.x >= left) & (point.x <= right) & (point.y >= bottom) & (point.y <= top);
    }

    double left;
    double right;
    double bottom;
    double top;
};

/// Whether every point lies near enough to the window to be left to the surface.
template <class Point>
bool is_near_window(Target target, int count, const Point* points, double reach) {
    const Near_Window window(target, reach);
    const auto is_near = [&](const Point& point) { return window.holds(point); };
    return std::all_of(points, points + std::max(count, 0), is_near);
}

/// The points as the surface wants them, in the state's figure, flipped as they are checked;
/// false where one does not lie near enough to the window to be left to the surface.
bool flipped_near_window(Target target, int count, const VL_DCI_Point* points, double reach) {
    const Near_Window window(target, reach);
    std::vector<canvas::Point>& figure = target.gdi.figure;
    figure.resize(static_cast<std::size_t>(count));
    canvas::Point* flipped = figure.data();
    const int base = target.gdi.flip_base;
    bool is_near = true;
    for (int i = 0; i < count; ++i) {
        is_near &= window.holds(points[i]);
        flipped[i] = GDI_Context_State::flipped(points[i], base);
    }
    return is_near;
}

template <const auto& Key, class Point>
void draw_clipped_polytriangle(Target target, const VL_Rendition* rendition, int count,
                               const Point* points) {
    if (!is_near_window(target, count, points, 0) || !surface_has_brush_for(rendition->face())) {
        draw_standard(Key, target, rendition, count, points);
        return;
    }
    fill_strip(target, *rendition, count, points);
}

/// Fills the polygon in one scan, by the even-odd rule, as its triangles would fill it: the
/// surface counts a shared edge of two triangles in one of them only. A contour that goes out to
/// a hole and back along the same edge therefore leaves the hole open.
void fill_2di_polygon(Target target, const VL_Rendition* rendition, int count,
                      const VL_DCI_Point* points, const VL_RGB32* color) {
    constexpr int triangle_corners = 3;
    if (count < triangle_corners) return;
    const bool is_plain = !color && surface_has_brush_for(rendition->face());
    if (!is_plain || !flipped_near_window(target, count, points, window_slack)) {
        draw_standard(draw_2di_polygon, target, rendition, count, points, color);
        return;
    }
    target.gdi.fill_figure(target.renderer, *rendition, target.gdi.figure);
}

template <const auto& Key, class Point>
void draw_polygon(Target target, const VL_Rendition* rendition, int count, const Point* points,
                  const VL_RGB32* color) {
    if (color || !surface_has_brush_for(rendition->face())) {
        draw_standard(Key, target, rendition, count, points, color);
        return;
    }
    target.gdi.prepare_fill(target.renderer, *rendition);
    target.gdi.context->polygon(target.gdi.flipped(count, points));
    target.gdi.batch.clear();
}

/// The pixel of a dot: rounded down from half a pixel on, since truncation would put a dot at -0.7
/// on pixel 0; a point of whole pixels is its own.
template <class Point>
canvas::Point nearest_pixel(const Point& point) {
    if constexpr (std::is_integral_v<decltype(point.x)>) {
        return canvas::clampedPoint({point.x, point.y});
    } else {
        return canvas::nearestPoint({double(point.x), double(point.y)});
    }
}

/// Sets the pixel of a dot in the copy mode, after the polylines that wait: with them, where it
/// has their pen's colour and state, else on its own.
template <class Point>
void set_dot(GDI_Context_State& gdi, const VL_Rendition& rendition, const Point& point,
             const VL_RGB32* color) {
    const canvas::Point rounded = nearest_pixel(point);
    const canvas::Point pixel{rounded.x, gdi.flip_base - rounded.y};
    const canvas::Color ink = (color ? *color : rendition.color().front.rgb).word();
    // A dot that joins the polylines that wait is drawn with their pen and their clip, which are
    // the rendition's and the surface's still: selecting the clip again would change nothing.
    if (gdi.adds_dot(rendition, pixel, ink)) return;
    gdi.keep_within_hard_clip(rendition);
    gdi.flush();
    // A pixel is set whatever the mix; the pen's mix stays for the lines that follow.
    canvas::DrawState& state = gdi.context->state();
    const canvas::Mix pen_mix = std::exchange(state.mix, canvas::Mix::Copy);
    gdi.context->setPixel(pixel, ink);
    state.mix = pen_mix;
}

template <const auto& Polyline_Key, class Point>
void draw_dot(Target target, const VL_Rendition* rendition, const Point* point,
              const VL_RGB32* color) {
    GDI_Context_State& gdi = target.gdi;
    const VL_Drawing_Mode mode = rendition->misc().drawing_mode;
    if (mode == VL_Drawing_Mode::copy) {
        set_dot(gdi, *rendition, *point, color);
        return;
    }
    gdi.flush();
    if (mode == VL_Drawing_Mode::exclusive_or) {
        const Point ends[] = {*point, {point->x + 1, point->y, point->z}};
        draw_inner_polyline<Polyline_Key>(target, rendition, 2, ends);
    }
}

void VD_GDI_Clear_Drawing_Buffer(Target target, const VL_Rendition* rendition) {
    GDI_Context_State& gdi = target.gdi;
    gdi.flush();
    canvas::Brush brush{gdi.colors.plain(rendition->color().background)};
    const int pattern = rendition->face().face_pattern;
    if (pattern != VL_Face_Patterns::solid) {
        canvas::DrawState& state = gdi.context->state();
        if (rendition->misc().flags == VL_Misc_Data::opaque_pattern) state.textColor = brush.color;
        state.backgroundColor = gdi.colors.plain(rendition->color().contrast);
        brush = GDI_Pattern_Brush(target.renderer, pattern, true);
    }
    gdi.remove_clip();
    gdi.context->fillRect(GDI_Flipped(rendition->transform().hard_clip, gdi.flip_base), brush);
    // The colours set for the pattern are those that the next pen and brush rely on.
    gdi.forget_selections();
}

constexpr auto VD_GDI_Draw_DC_Polyline = draw_inner_polyline<draw_dc_polyline, VL_Point>;
constexpr auto VD_GDI_Draw_DCI_Polyline = draw_inner_polyline<draw_dci_polyline, VL_DCI_Point>;
constexpr auto VD_GDI_Draw_DC_Polytriangle =
    draw_inner_polytriangle<draw_dc_polytriangle, VL_Point>;
constexpr auto VD_GDI_Draw_DCI_Polytriangle =
    draw_inner_polytriangle<draw_dci_polytriangle, VL_DCI_Point>;
constexpr auto VD_GDI_Draw_2D_Polytriangle =
    draw_clipped_polytriangle<draw_2d_polytriangle, VL_Point>;
constexpr auto VD_GDI_Draw_2DI_Polytriangle =
    draw_clipped_polytriangle<draw_2di_polytriangle, VL_DCI_Point>;
constexpr auto VD_GDI_Draw_DC_Polygon = draw_polygon<draw_dc_polygon, VL_Point>;
constexpr auto VD_GDI_Draw_DCI_Polygon = draw_polygon<draw_dci_polygon, VL_DCI_Point>;
constexpr auto VD_GDI_Draw_DC_Dot = draw_dot<draw_dc_polyline, VL_Point>;
constexpr auto VD_GDI_Draw_DCI_Dot = draw_dot<draw_dci_polyline, VL_DCI_Point>;

/// Installs a routine that works on the owner's state, and only while there is a surface.
template <auto Routine, class Owner, class Key>
void install(Owner& owner, Key key) {
    owner.set_action(key, [](const VL_Renderer_Data* renderer, auto... arguments) -> void {
        GDI_Context_State& gdi = static_cast<const Owner*>(renderer)->gdi;
        if (gdi.context) Routine(Target{*renderer, gdi}, arguments...);
    });
}

/// The same for a routine that draws rows of pixels, which needs only the rendition's hard clip.
template <auto Routine, class Owner, class Key>
void install_rows(Owner& owner, Key key) {
    constexpr auto adapted = [](Target target, const VL_Rendition* rendition, auto... arguments) {
        target.gdi.flush();
        target.gdi.keep_within_hard_clip(*rendition);
        Routine(target.gdi, arguments...);
    };
    install<adapted>(owner, key);
}

/// The same for a routine that reads rows of pixels, which needs neither renderer nor rendition.
template <auto Routine, class Owner, class Key>
void install_reading(Owner& owner, Key key) {
    constexpr auto adapted = [](Target target, const VL_Rendition*, auto... arguments) {
        target.gdi.flush();
        Routine(target.gdi, arguments...);
    };
    install<adapted>(owner, key);
}

void install_standard(VL_Renderer_Data& owner, std::initializer_list<int> indices) {
    for (const int index : indices) owner.actions[index].set(&owner, VD_Standard_Routines()[index]);
}

}  // namespace

template <class Owner>
void GDI_Actions<Owner>::install_primitives(Owner& owner) {
    install<VD_GDI_Draw_DC_Dot>(owner, draw_dc_dot);
    install<VD_GDI_Draw_DCI_Dot>(owner, draw_dci_dot);
    install<VD_GDI_Draw_DC_Polyline>(owner, draw_dc_polyline);
    install<VD_GDI_Draw_DCI_Polyline>(owner, draw_dci_polyline);
    install<VD_GDI_Draw_DC_Polytriangle>(owner, draw_dc_polytriangle);
    install<VD_GDI_Draw_DCI_Polytriangle>(owner, draw_dci_polytriangle);
    install<VD_GDI_Draw_DC_Polygon>(owner, draw_dc_polygon);
    install<VD_GDI_Draw_DCI_Polygon>(owner, draw_dci_polygon);
    install<VD_GDI_Clear_Drawing_Buffer>(owner, clear_drawing_buffer);
}

template <class Owner>
void GDI_Actions<Owner>::install_established(Owner& owner) {
    // A recording gets no clips: the standard routines cut what it is given.
    if (owner.gdi.is_recording()) {
        install_standard(owner, {draw_2di_polyline, draw_2d_polytriangle, draw_2di_polytriangle,
                                 draw_2di_polygon});
    } else {
        install<VD_GDI_Draw_2DI_Polyline>(owner, draw_2di_polyline);
        install<VD_GDI_Draw_2D_Polytriangle>(owner, draw_2d_polytriangle);
        install<VD_GDI_Draw_2DI_Polytriangle>(owner, draw_2di_polytriangle);
        install<fill_2di_polygon>(owner, draw_2di_polygon);
    }

    install_standard(owner, {draw_dci_bitonal_image, draw_dc_index8_image, draw_dci_index8_image,
                             draw_dc_rgb32_image, draw_dci_rgb32_image});
    switch (owner.gdi.colors.own_system) {
        case VL_Color_System::mapped:
            install_rows<VD_GDI_Draw_DCI_Index8_Image>(owner, draw_dci_index8_image);
            install_reading<VD_GDI_Read_DCI_Color_Image>(owner, read_dci_color_image);
            break;
        case VL_Color_System::direct:
            install_rows<VD_GDI_Draw_DCI_RGB32_Image>(owner, draw_dci_rgb32_image);
            install_reading<VD_GDI_Read_DCI_Color_Image>(owner, read_dci_color_image);
            break;
        case VL_Color_System::bitonal:
            install_rows<VD_GDI_Draw_DCI_Bitonal_Image>(owner, draw_dci_bitonal_image);
            break;
    }
}

template <class Owner>
void GDI_Actions<Owner>::clear(const Owner& owner, const VL_Rendition& rendition) {
    if (owner.gdi.context) VD_GDI_Clear_Drawing_Buffer(Target{owner, owner.gdi}, &rendition);
}

template class GDI_Actions<GDI_Device_Data>;
template class GDI_Actions<GDI_Renderer_Data>;
