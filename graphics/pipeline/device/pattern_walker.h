#pragma once

#include <span>

#include "graphics/core/render/rendition.h"

/// How a polyline is coloured.
struct VL_Line_Colors {
    enum Kind { of_rendition, single, per_segment, per_vertex };

    /// At the start of a segment; null for the rendition's colour.
    const VL_RGB32* at(int segment) const {
        return kind == single || !colors ? colors : colors + segment;
    }

    Kind kind = of_rendition;
    const VL_RGB32* colors = nullptr;
};

/// Draws a polyline that is dashed, wide or both, as thin solid pieces, triangles, caps and joins.
void VD_Walk_Line_Pattern(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                          std::span<const VL_Point> points, VL_Line_Colors colors);
