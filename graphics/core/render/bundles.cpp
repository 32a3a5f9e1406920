/*
 * Turns a colour, given by value or by palette index, into the request, its index and the colour
 * really drawn. Searches by value go through a small table for each thread, keyed by palette
 * serial and colour.
 */
#include "graphics/core/render/bundles.h"

#include "graphics/core/render/renderer.h"

namespace {

/// A drawing sets the same few colours again and again, and each search reads the whole palette.
int remembered_match(const VL_Palette& palette, VL_RGB32 color) {
    struct Match {
        VL_Serial palette_serial = 0;
        VL_RGB32 color{};
        int index = VL_Palette::no_index;
    };
    constexpr std::uint32_t prime_slot_count = 509;
    thread_local Match matches[prime_slot_count];

    Match& match = matches[color.word() % prime_slot_count];
    // Colours whose words differ by 509 share a slot, so the colour is compared too, and a newer
    // match replaces the older.
    if (match.palette_serial != palette->serial || match.color != color) {
        match = {palette->serial, color, palette.closest_match(color)};
    }
    return match.index;
}

}  // namespace

void VL_Driver_Color::set_rgb(VL_RGB32 color, const VL_Renderer_Data* renderer) {
    *this = VL_Driver_Color(color);
    if (!renderer) return;
    const VL_Renderer_Options& options = renderer->current_renderer_options;
    if (options.color_system() == VL_Color_System::direct) return;

    const VL_Palette& palette = options.palette();
    index = remembered_match(palette, color);
    if (index != VL_Palette::no_index) value = palette.color(index);
}

void VL_Driver_Color::set_index(int palette_index, const VL_Renderer_Data* renderer) {
    index = palette_index;
    rgb = renderer ? renderer->current_renderer_options.palette().color(index) : VL_RGB32{};
    value = rgb;
}
