#pragma once

#include <optional>

#include "graphics/pipeline/clipping/classify.h"

/// Draws a glyph (see marker_glyphs.h) at the rendition's marker size. A null glyph is that of the
/// rendition's symbol, and a null colour the rendition's. Without `clip`, it must lie in the hard
/// clip.
void VD_Draw_Marker(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                    const VL_Point& point, const std::int8_t* glyph, const VL_RGB32* color,
                    bool clip);

/// Of the box that the rendition's marker covers at that point.
VL_Visibility VD_Marker_Visibility(const VL_Rendition* rendition, const VL_Point& point);

/// Draws the rendition's marker, clipped only if it needs to be.
void VD_Draw_Visible_Marker(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                            const VL_Point& point, const VL_RGB32* color);

/// The points `centre + u cos a + v sin a`, for a from 0 to `sweep`.
struct VL_Arc {
    VL_Point centre;
    VL_Vector u;
    VL_Vector v;
    float sweep;
};

/// Nothing for points on a line.
std::optional<VL_Arc> VD_Arc_Through_Points(const VL_Point& first, const VL_Point& second,
                                            const VL_Point& third);
