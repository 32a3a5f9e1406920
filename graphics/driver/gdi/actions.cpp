#include "graphics/driver/gdi/actions.h"

#include <algorithm>

#include "graphics/driver/gdi/device.h"
#include "graphics/driver/gdi/images.h"
#include "graphics/driver/gdi/offscreen_renderer.h"
#include "graphics/driver/gdi/segment_clip.h"

using namespace VL_Action_Index;

namespace {

/// How far left of and below the window a triangle may reach, and still be left to the surface.
constexpr double window_slack = 1000;

struct Target {
    const VL_Renderer_Data& renderer;
    GDI_Context_State& gdi;
};

template <class Key, class... Arguments>
void draw_standard(Key key, Target target, Arguments... arguments) {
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

unsigned clip_code(const VL_DCI_Point& point, const VL_Int_Rectangle& area) {
    return (point.x < area.left) | (point.x > area.right) << 1 | (point.y < area.bottom) << 2 |
           (point.y > area.top) << 3;
}

template <const auto& Key, class Point>
void draw_inner_polyline(Target target, const VL_Rendition* rendition, int count,
                         const Point* points) {
    if (!surface_has_pen_for(rendition->line())) {
        draw_standard(Key, target, rendition, count, points);
        return;
    }
    target.gdi.select_pen(*rendition);
    // The points lie within the hard clip, but a wide pen and the rounding of the points do not.
    target.gdi.select_hard_clip(*rendition);
    target.gdi.context->polyline(target.gdi.flipped(count, points));
}

void draw_far_segment(GDI_Context_State& gdi, const VL_DCI_Point& from, const VL_DCI_Point& to) {
    const auto flipped = [&](const VL_DCI_Point& point) {
        return canvas::PointF{double(point.x), double(gdi.flip_base) - point.y};
    };
    if (const auto ends = clip_segment(flipped(from), flipped(to), gdi.limits)) {
        gdi.context->polyline(*ends);
    }
}

/// Runs within the hard clip go as they are, and each segment that leaves it is cut at the limits.
void draw_far_polyline(GDI_Context_State& gdi, const VL_Int_Rectangle& clip, int count,
                       const VL_DCI_Point* points) {
    int run_start = 0;
    for (int i = 1; i < count; ++i) {
        const unsigned from = clip_code(points[i - 1], clip);
        const unsigned to = clip_code(points[i], clip);
        if ((from | to) == 0) continue;
        gdi.context->polyline(gdi.flipped(i - run_start, points + run_start));
        run_start = i;
        if ((from & to) == 0) draw_far_segment(gdi, points[i - 1], points[i]);
    }
    gdi.context->polyline(gdi.flipped(count - run_start, points + run_start));
}

void VD_GDI_Draw_2DI_Polyline(Target target, const VL_Rendition* rendition, int count,
                              const VL_DCI_Point* points) {
    if (count < 2) return;
    if (!surface_has_pen_for(rendition->line())) {
        draw_standard(draw_2di_polyline, target, rendition, count, points);
        return;
    }
    GDI_Context_State& gdi = target.gdi;
    gdi.select_pen(*rendition);
    gdi.select_hard_clip(*rendition);
    const auto is_near = [&](const VL_DCI_Point& p) { return clip_code(p, gdi.limits) == 0; };
    if (std::all_of(points, points + count, is_near)) {
        gdi.context->polyline(gdi.flipped(count, points));
    } else {
        draw_far_polyline(gdi, rendition->transform().hard_clip, count, points);
    }
}

template <class Point>
void fill_strip(Target target, const VL_Rendition& rendition, int count, const Point* points) {
    constexpr std::size_t corners = 3;
    target.gdi.select_brush(target.renderer, rendition);
    const std::span<const canvas::Point> strip = target.gdi.flipped(count, points);
    for (std::size_t first = 0; first + corners <= strip.size(); ++first) {
        target.gdi.context->polygon(strip.subspan(first, corners));
    }
}

template <const auto& Key, class Point>
void draw_inner_polytriangle(Target target, const VL_Rendition* rendition, int count,
                             const Point* points) {
    if (!surface_has_brush_for(rendition->face())) {
        draw_standard(Key, target, rendition, count, points);
        return;
    }
    target.gdi.select_hard_clip(*rendition);
    fill_strip(target, *rendition, count, points);
}

template <const auto& Key, class Point>
void draw_clipped_polytriangle(Target target, const VL_Rendition* rendition, int count,
                               const Point* points) {
    const VL_Int_XY origin = target.renderer.current_renderer_options.window_origin();
    const VL_Int_XY size = target.renderer.current_renderer_options.window_size();
    const auto is_near = [&](const Point& point) {
        return point.x >= origin.x - window_slack && point.x <= double(origin.x) + size.x &&
               point.y >= origin.y - window_slack && point.y <= double(origin.y) + size.y;
    };
    const bool all_near = std::all_of(points, points + std::max(count, 0), is_near);
    if (!all_near || !surface_has_brush_for(rendition->face())) {
        draw_standard(Key, target, rendition, count, points);
        return;
    }
    target.gdi.select_hard_clip(*rendition);
    fill_strip(target, *rendition, count, points);
}

template <const auto& Key, class Point>
void draw_polygon(Target target, const VL_Rendition* rendition, int count, const Point* points,
                  const VL_RGB32* color) {
    if (color || !surface_has_brush_for(rendition->face())) {
        draw_standard(Key, target, rendition, count, points, color);
        return;
    }
    target.gdi.select_brush(target.renderer, *rendition);
    target.gdi.select_hard_clip(*rendition);
    target.gdi.context->polygon(target.gdi.flipped(count, points));
}

template <const auto& Polyline_Key, class Point>
void draw_dot(Target target, const VL_Rendition* rendition, const Point* point,
              const VL_RGB32* color) {
    const VL_Drawing_Mode mode = rendition->misc().drawing_mode;
    if (mode == VL_Drawing_Mode::exclusive_or) {
        const Point ends[] = {*point, {point->x + 1, point->y, point->z}};
        draw_inner_polyline<Polyline_Key>(target, rendition, 2, ends);
    } else if (mode == VL_Drawing_Mode::copy) {
        const canvas::Point pixel = canvas::nearestPoint({double(point->x), double(point->y)});
        target.gdi.select_hard_clip(*rendition);
        target.gdi.context->state().mix = canvas::Mix::Copy;
        target.gdi.context->setPixel({pixel.x, target.gdi.flip_base - pixel.y},
                                     (color ? *color : rendition->color().front.rgb).word());
    }
}

void VD_GDI_Clear_Drawing_Buffer(Target target, const VL_Rendition* rendition) {
    GDI_Context_State& gdi = target.gdi;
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
        target.gdi.select_hard_clip(*rendition);
        Routine(target.gdi, arguments...);
    };
    install<adapted>(owner, key);
}

/// The same for a routine that reads rows of pixels, which needs neither renderer nor rendition.
template <auto Routine, class Owner, class Key>
void install_reading(Owner& owner, Key key) {
    constexpr auto adapted = [](Target target, const VL_Rendition*, auto... arguments) {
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
    install<VD_GDI_Draw_2DI_Polyline>(owner, draw_2di_polyline);
    install<VD_GDI_Draw_2D_Polytriangle>(owner, draw_2d_polytriangle);
    install<VD_GDI_Draw_2DI_Polytriangle>(owner, draw_2di_polytriangle);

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

template class GDI_Actions<GDI_Device_Data>;
template class GDI_Actions<GDI_Renderer_Data>;
