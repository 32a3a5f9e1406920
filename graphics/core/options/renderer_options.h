#pragma once

#include "graphics/core/math/value_types.h"
#include "graphics/core/options/option_table.h"

// Typed access to the core's own options. An accessor adds its options, with their defaults, to
// the table that it is built over, and must not outlive that table.

/// The global options that every renderer has.
class VL_Renderer_Options {
public:
    explicit VL_Renderer_Options(VL_Option_Table& table);

    VL_Int_XY window_size() const { return pair_of(m_window_size); }
    VL_Int_XY window_origin() const { return pair_of(m_window_origin); }
    VL_Int_Rectangle window_extent() const;
    /// Bits of depth buffer; 0 for none.
    int buffer_depth() const { return m_buffer_depth->value.as_int(); }
    /// The width of a pixel divided by its height.
    float pixel_aspect() const { return m_pixel_aspect->value.as_float(); }
    VL_Color_System color_system() const {
        return static_cast<VL_Color_System>(m_color_system->value.as_int());
    }
    const VL_Palette& palette() const { return m_palette->value.as_palette(); }
    /// What is added to each side of the hard clip when float points are clipped.
    VL_Float_Rectangle clipping_fudge() const {
        const VL_Option_Value& fudge = m_clipping_fudge->value;
        return {fudge.as_float(0), fudge.as_float(1), fudge.as_float(2), fudge.as_float(3)};
    }
    bool alpha_blending() const { return m_alpha_blending->value.as_boolean(); }

    void set_window_size(VL_Int_XY size) { m_window_size->set({size.x, size.y}); }
    void set_window_origin(VL_Int_XY origin) { m_window_origin->set({origin.x, origin.y}); }
    void set_window_extent(const VL_Int_Rectangle& extent);
    void set_buffer_depth(int bits) { m_buffer_depth->set(bits); }
    void set_pixel_aspect(float aspect) { m_pixel_aspect->set(aspect); }
    void set_color_system(VL_Color_System system) { m_color_system->set(static_cast<int>(system)); }
    void set_palette(const VL_Palette& palette) { m_palette->set(palette); }
    void set_clipping_fudge(const VL_Float_Rectangle& fudge);
    void set_alpha_blending(bool blending) { m_alpha_blending->set(blending); }

    VL_Option& palette_option() const { return *m_palette; }

    /// Clamps this window into that of `base`, when both are set.
    void check(const VL_Renderer_Options& base);
    /// Merges the requester's palette, if it is set, into this one and hands the result to both.
    /// Answers false, and changes nothing, when it is not set or a colour conflicts.
    bool optimize(VL_Renderer_Options& requester);

private:
    static VL_Int_XY pair_of(const VL_Option* option) {
        return {option->value.as_int(0), option->value.as_int(1)};
    }
    bool window_is_set() const { return m_window_origin->is_set && m_window_size->is_set; }

    VL_Option* m_window_size;
    VL_Option* m_window_origin;
    VL_Option* m_buffer_depth;
    VL_Option* m_pixel_aspect;
    VL_Option* m_color_system;
    VL_Option* m_palette;
    VL_Option* m_clipping_fudge;
    VL_Option* m_alpha_blending;
};

/// What a device draws into. These options are local: set them on the bottom of the stack.
class VL_Device_Options {
public:
    explicit VL_Device_Options(VL_Option_Table& table);

    long window_id() const { return m_window_id->value.as_long(); }
    long context_id() const { return m_context_id->value.as_long(); }
    long colormap_id() const { return m_colormap_id->value.as_long(); }

    void set_window_id(long id) { m_window_id->set(id); }
    void set_context_id(long id) { m_context_id->set(id); }
    void set_colormap_id(long id) { m_colormap_id->set(id); }

private:
    VL_Option* m_window_id;
    VL_Option* m_context_id;
    VL_Option* m_colormap_id;
};

struct VL_Progress_Info {
    float fraction_done = 0;
};

/// Answers false to cancel the plot.
using VL_Progress_Callback = bool (*)(VL_Progress_Info* progress);

class VL_Plotter_Options {
public:
    explicit VL_Plotter_Options(VL_Option_Table& table);

    VL_Progress_Callback progress_callback() const;
    void set_progress_callback(VL_Progress_Callback callback);

private:
    VL_Option* m_progress_callback;
};
