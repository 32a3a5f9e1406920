#pragma once

#include <array>
#include <span>
#include <vector>

#include "graphics/driver/gdi/color_mapping.h"
#include "platform/canvas/surface.h"

/// What the device and the off-screen renderer each keep about the surface that they draw on.
/// Drawing goes to the surface at once, so nothing ever waits to be flushed.
class GDI_Context_State {
public:
    /// The coordinates that a surface is trusted with.
    static constexpr VL_Int_Rectangle limits{-32767, 32767, -32767, 32767};

    /// Takes the colour systems, the palette and the window's height from an established renderer.
    void adopt_options(const VL_Renderer_Data& renderer);
    void set_palette(const VL_Palette& palette);

    /// Pictures nest. The end of each puts the surface's state back as it was at its beginning.
    void begin_picture();
    void end_picture();

    // These need a context.
    void select_pen(const VL_Rendition& rendition);
    void select_brush(const VL_Renderer_Data& renderer, const VL_Rendition& rendition);
    void select_hard_clip(const VL_Rendition& rendition);
    void remove_clip() { context->state().clip.reset(); }

    canvas::Point flipped(const VL_DCI_Point& point) const {
        return {point.x, static_cast<int>(static_cast<unsigned>(flip_base) - point.y)};
    }
    canvas::Point flipped(const VL_Point& point) const;

    /// The points as the surface wants them. The answer holds until the next call.
    template <class Point>
    std::span<const canvas::Point> flipped(int count, const Point* points) {
        const auto size = static_cast<std::size_t>(std::max(count, 0));
        if (m_points.size() < size) m_points.resize(size);
        for (std::size_t i = 0; i < size; ++i) m_points[i] = flipped(points[i]);
        return {m_points.data(), size};
    }

    canvas::Surface* window = nullptr;
    canvas::Surface* context = nullptr;  ///< with none, nothing is drawn
    int flip_base = 0;                   ///< a window's y is the surface's row `flip_base - y`
    bool clipping_off = false;
    GDI_Color_Mapping colors;
    std::array<canvas::Color, VL_Palette::size> color_table{};

private:
    struct GDI_DC_Save {
        canvas::Surface* context;
        canvas::DrawState state;
    };

    std::vector<GDI_DC_Save> m_saved;
    std::vector<canvas::Point> m_points;
    VL_Int_Rectangle m_hard_clip{};
    canvas::Rect m_flipped_clip;
};
