#include "graphics/core/render/selector.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace VL_Action_Index;

namespace {

// clang-format off
constexpr int kEmptyActions[] = {
    draw_2di_polytriangle, draw_dci_polytriangle,
    draw_2di_colorized_polytriangle, draw_dci_colorized_polytriangle,
    draw_2di_gouraud_polytriangle, draw_dci_gouraud_polytriangle,
    draw_2di_textured_polytriangle, draw_dci_textured_polytriangle,
    draw_2di_polyline, draw_dci_polyline,
    draw_2di_colorized_polyline, draw_dci_colorized_polyline,
    draw_2di_gouraud_polyline, draw_dci_gouraud_polyline,
    draw_2di_polymarker, draw_dci_polymarker,
    draw_2di_colorized_polymarker, draw_dci_colorized_polymarker,
    draw_2di_polygon, draw_dci_polygon,
    draw_2di_ellipse, draw_dci_ellipse,
    draw_2di_elliptical_arc, draw_dci_elliptical_arc,
    draw_2di_image, draw_dci_image,
    draw_dci_bitonal_image, draw_dci_index8_image, draw_dci_rgb32_image,
    spare_35, spare_36, spare_37, spare_38, spare_47, spare_48, spare_49, spare_50,
    clear_drawing_buffer, clear_z_buffer,
};
// clang-format on

/// Calls the routine of an action with as many of the arguments as it takes.
template <class... Taken, class... Offered>
void invoke_with_leading(VL_Action_Key<Taken...> key, VL_Any_Routine routine,
                         const VL_Renderer_Data* renderer, const std::tuple<Offered...>& offered) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        key.invoke(routine, renderer, std::get<I>(offered)...);
    }
    (std::index_sequence_for<Taken...>());
}

/// A depth that is not a number sorts last.
bool is_nearer(const VL_Selector_Item& a, const VL_Selector_Item& b) {
    return a.z < b.z || (std::isnan(b.z) && !std::isnan(a.z));
}

}  // namespace

/// Leads the action `Standard`, and the richer actions `keys`, into its standard routine.
template <const auto& Standard, class... Keys>
void VL_Selector_Data::route(Keys... keys) {
    const auto routine = [](const VL_Renderer_Data* renderer, auto... arguments) -> void {
        const auto& selector = static_cast<const VL_Selector_Data&>(*renderer);
        const Primitive_Scope scope(selector);
        invoke_with_leading(Standard, (*selector.m_standard)[Standard], renderer,
                            std::tuple(arguments...));
    };
    set_action(Standard, routine);
    (set_action(keys, routine), ...);
}

void VL_Selector_Data::set_selector_actions(const VL_Routine_Table& standard) {
    m_standard = &standard;
    route<draw_3d_tristrip>();
    route<draw_3d_linestrip>();
    route<draw_3d_markerstrip>();
    route<draw_3d_polytriangle>();
    route<draw_3d_polyline>();
    route<draw_3d_polymarker>();
    route<draw_3d_polygon>();
    route<draw_2d_polytriangle>(draw_2d_colorized_polytriangle, draw_2d_gouraud_polytriangle,
                                draw_2d_textured_polytriangle);
    route<draw_dc_polytriangle>(draw_dc_colorized_polytriangle, draw_dc_gouraud_polytriangle,
                                draw_dc_textured_polytriangle);
    route<draw_2d_polyline>(draw_2d_colorized_polyline, draw_2d_gouraud_polyline);
    route<draw_dc_polyline>(draw_dc_colorized_polyline, draw_dc_gouraud_polyline);
    route<draw_2d_polymarker>(draw_2d_colorized_polymarker);
    route<draw_dc_polymarker>(draw_dc_colorized_polymarker);
    route<draw_2d_polygon>();
    route<draw_dc_polygon>();
    route<draw_2d_ellipse>();
    route<draw_dc_ellipse>();
    route<draw_2d_elliptical_arc>();
    route<draw_dc_elliptical_arc>();
    route<draw_2d_dot>();
    route<draw_dc_dot>();
    route<draw_2di_dot>();
    route<draw_dci_dot>();
    route<draw_2d_image>();
    route<draw_dc_image>();
    route<draw_dc_bitonal_image>();
    route<draw_dc_index8_image>();
    route<draw_dc_rgb32_image>();
    for (const int index : kEmptyActions) set_no_action(index);
}

void VL_Selector_Data::add_selection_item(float z) const {
    ++item_count;
    m_items.push_back({key, primitive_number, z});
    m_items_sorted = false;
}

bool VL_Selector_Data::show_next_selection_item(VL_Selector_Item* item) {
    if (m_items.empty()) return false;
    if (!m_items_sorted) std::ranges::stable_sort(m_items, is_nearer);
    m_items_sorted = true;

    *item = m_items.front();
    m_items.pop_front();
    return true;
}

void VL_Selector_Data::begin_picture() {
    m_items.clear();
    key = 0;
    primitive_number = 0;
    item_count = 0;
}
