/*
 * Keeps a stack of renderers, each with an action table and options over the one below.
 * Establishing works from the bottom up: a level refreshes its inherited actions, rebuilds its
 * current options from those below, prepares itself and passes its options down, until the
 * physical renderer realizes the merged palette. Pictures begin at the bottom and end there last,
 * while updates run downwards. The `above` lists hold plain pointers and are changed under the
 * VELITH lock.
 */
#include "graphics/core/render/renderer.h"

#include <mutex>
#include <ranges>

#include "graphics/core/appearance/patterns.h"

using namespace VL_Action_Index;

namespace {

bool is_standard_drawing_action(int index) {
    if (index >= spare_77 && index <= spare_80) return false;
    return index != read_dci_color_image && index != read_dci_depth_image &&
           index != create_frame_buffer && index != display_frame_buffer;
}

}  // namespace

VL_Renderer_Data::VL_Renderer_Data() {
    for (int index = 0; index < action_count; ++index) {
        actions[index].set(this, VD_Standard_Routines()[index]);
    }
    // No derived override can run during this constructor, so a class with other patterns has to
    // set them itself afterwards.
    VL_Renderer_Data::validate_line_pattern_lengths();
    VL_Renderer_Data::validate_face_pattern_bits();
}

// Reads `bottom` from `lower` at once, hence the rule against null. The const goes because this
// renderer enters itself in the lower one and later merges its palette there.
VL_Renderer_Data::VL_Renderer_Data(const VL_Renderer_Data* lower)
    : below(const_cast<VL_Renderer_Data*>(lower)), bottom(lower->bottom) {
    inherit_actions();
    VL_Renderer_Data::validate_line_pattern_lengths();
    VL_Renderer_Data::validate_face_pattern_bits();

    const std::lock_guard guard(VELITH);
    below->above.push_back(this);
}

VL_Renderer_Data::~VL_Renderer_Data() {
    const std::lock_guard guard(VELITH);
    if (below) std::erase(below->above, this);
}

void VL_Renderer_Data::set_standard_actions() {
    const VL_Routine_Table& standard = VD_Standard_Routines();
    for (int index = 0; index < action_count; ++index) {
        if (is_standard_drawing_action(index)) actions[index].set(this, standard[index]);
    }
}

void VL_Renderer_Data::inherit_actions() {
    if (!below) return;
    for (int index = 0; index < action_count; ++index) {
        if (actions[index].state == VL_Action_State::own) continue;
        // The copy keeps the renderer that installed the routine, so a call reaches it directly,
        // however many levels down it is.
        actions[index] = below->actions[index];
        actions[index].state = VL_Action_State::inherited;
    }
}

void* VL_Renderer_Data::procure_raster_buffer(long size) const {
    if (size > std::ssize(m_raster_buffer)) {
        // A buffer of 400 bytes serves a request for 100 as it is; one for 500 replaces it, after
        // which pointers handed out earlier dangle.
        m_raster_buffer = std::vector<std::byte>(static_cast<std::size_t>(size));
    }
    return m_raster_buffer.data();
}

void VL_Renderer_Data::validate_line_pattern_lengths() {
    line_patterns = VD_Standard_Line_Patterns();
}

void VL_Renderer_Data::validate_face_pattern_bits() {
    face_patterns = VD_Standard_Face_Patterns();
}

int VL_Renderer_Data::establish() {
    inherit_actions();
    // This must precede the rebuild, which would otherwise inherit colours due to be removed.
    // Options are passed down last, even after a failure, and so include what establish_renderer
    // changed in them.
    remove_old_options();
    update_current_options();
    const int result = establish_renderer();
    optimize_current_options();
    return result;
}

int VL_Renderer_Data::establish_all() {
    if (below && below->establish_all() != 0) return 1;
    return establish();
}

void VL_Renderer_Data::update_current_options() {
    current_options.unset();
    current_options.inherit(inherited_options());
    current_options.set(user_options);
    current_renderer_options.check(inherited_renderer_options());
}

void VL_Renderer_Data::remove_old_options() {
    // Every current palette of the stack is rebuilt from the physical one at each establish, so
    // what the renderers above merged into it last time must leave it first. Otherwise it is
    // counted again, and a colour they changed since conflicts with the old one. A renderer above
    // finds none of its own colours below it then, only those of another, so only the device takes
    // back what it installed.
    if (bottom == this) bottom->take_back_palettes_from_above();

    if (palette_installed && bottom == this) {
        VL_Renderer_Options& inherited = inherited_renderer_options();
        VL_Palette palette = inherited.palette();
        palette.remove(installed_palette);
        inherited.set_palette(palette);
    }

    const VL_Option_Value& wanted = user_renderer_options.palette_option().value;
    palette_installed = wanted.count() > 0;
    // Noted apart from the option, since the user may choose another palette before the next
    // establish, which must remove the one merged now.
    if (palette_installed) installed_palette = wanted.as_palette();
}

// The physical renderer has no `below`, so it overrides this and the inherited_ accessors, which
// follow the pointer untested.
void VL_Renderer_Data::optimize_current_options() {
    below->optimize_current_renderer_options(*this);
}

void VL_Renderer_Data::optimize_current_renderer_options(VL_Renderer_Data& upper) {
    // A true result carries the merge one level further: with three levels, the top palette goes
    // into the middle one, and that into the bottom one.
    if (current_renderer_options.optimize(upper.current_renderer_options)) {
        optimize_current_options();
    }
    upper.current_options.inherit(current_options);
}

VL_Option_Table& VL_Renderer_Data::inherited_options() {
    return below->current_options;
}

VL_Renderer_Options& VL_Renderer_Data::inherited_renderer_options() {
    return below->current_renderer_options;
}

const VL_Renderer_Options& VL_Renderer_Data::inherited_renderer_options() const {
    return below->current_renderer_options;
}

void VL_Renderer_Data::begin_picture_all() {
    if (below) below->begin_picture_all();
    begin_picture();
}

void VL_Renderer_Data::end_picture_all() {
    end_picture();
    if (below) below->end_picture_all();
}

void VL_Renderer_Data::update() {
    const VL_Int_XY size = current_renderer_options.window_size();
    update_rectangle({0, size.x - 1, 0, size.y - 1});
}

void VL_Renderer_Data::update_all() {
    update();
    if (below) below->update_all();
}

void VL_Renderer_Data::update_all(const VL_Int_Rectangle& rectangle) {
    update_rectangle(rectangle);
    if (!below) return;

    const VL_Int_XY origin = current_renderer_options.window_origin();
    // With an origin of (100, 50), left 10 becomes 110 and bottom 20 becomes 70; the next level
    // adds its own origin to these.
    below->update_all({rectangle.left + origin.x, rectangle.right + origin.x,
                       rectangle.bottom + origin.y, rectangle.top + origin.y});
}

void VL_Physical_Renderer_Data::optimize_current_options() {
    physical_renderer_options.optimize(current_renderer_options);
    VL_Option& palette = physical_renderer_options.palette_option();
    // A set option marks a palette still to be realized, and clearing it below keeps the next pass
    // from realizing it again.
    if (!palette.is_set) return;

    realize_palette();
    palette.is_set = false;
}

void VL_Physical_Renderer_Data::optimize_current_renderer_options(VL_Renderer_Data& upper) {
    if (current_renderer_options.optimize(upper.current_renderer_options)) {
        // Copied before the call that can hand this palette down and leave the option unset.
        const VL_Palette merged = current_renderer_options.palette();
        optimize_current_options();
        // The current palette stays set only when the physical palette refused it.
        if (!current_renderer_options.palette_option().is_set)
            palettes_from_above.push_back(merged);
    }
    upper.current_options.inherit(current_options);
}

void VL_Physical_Renderer_Data::take_back_palettes_from_above() {
    if (palettes_from_above.empty()) return;

    VL_Palette palette = physical_renderer_options.palette();
    // Newest first, so each palette is taken from the state its merge left.
    for (const VL_Palette& merged : std::views::reverse(palettes_from_above)) {
        palette.remove(merged);
    }
    physical_renderer_options.set_palette(palette);
    palettes_from_above.clear();
}

VL_Option_Table& VL_Physical_Renderer_Data::inherited_options() {
    return physical_options;
}

VL_Renderer_Options& VL_Physical_Renderer_Data::inherited_renderer_options() {
    return physical_renderer_options;
}

const VL_Renderer_Options& VL_Physical_Renderer_Data::inherited_renderer_options() const {
    return physical_renderer_options;
}
