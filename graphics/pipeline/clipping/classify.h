#pragma once

#include "graphics/core/render/rendition.h"
#include "graphics/pipeline/clip.h"
#include "graphics/pipeline/points.h"

/// VD_Clip or VD_Int_Clip, against the rendition's hard clip.
inline int VD_Classify(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                       const VL_Point* points, VL_Clip_Code* codes) {
    return VD_Clip(rendition->transform().hard_clip,
                   renderer->current_renderer_options.clipping_fudge(), count, points, codes);
}

inline int VD_Classify(const VL_Renderer_Data*, const VL_Rendition* rendition, int count,
                       const VL_DCI_Point* points, VL_Clip_Code* codes) {
    return VD_Int_Clip(rendition->transform().hard_clip, count, points, codes);
}

enum class VL_Visibility { hidden, partly, wholly };

/// Of the segment or triangle between points with these codes.
template <class... Codes>
VL_Visibility VD_Visibility(Codes... codes) {
    if ((codes & ...) != 0 || ((codes | ...) & VL_Clip_Bits::not_finite))
        return VL_Visibility::hidden;
    return (codes | ...) == 0 ? VL_Visibility::wholly : VL_Visibility::partly;
}

/// Walks the primitives of `Corners` points each that follow one another in a strip. Calls
/// `draw_run(first, count)` for each stretch of points whose primitives are wholly visible, and
/// `draw_clipped(first)` for each primitive that is partly visible.
template <int Corners, class Point, class Draw_Run, class Draw_Clipped>
void VD_Walk_Strip(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                   const Point* points, Draw_Run draw_run, Draw_Clipped draw_clipped) {
    if (count < Corners) return;
    VL_Work_Array<VL_Clip_Code> codes(count);
    const int inside = VD_Classify(renderer, rendition, count, points, codes.data());
    if (inside == 0) return;

    for (int first = 0; first + Corners <= count;) {
        const VL_Visibility visibility =
            VD_Visibility(codes[first], codes[first + 1], codes[first + Corners - 1]);
        int end = first + Corners;
        if (visibility == VL_Visibility::wholly) {
            while (end < count && codes[end] == 0) ++end;
            draw_run(first, end - first);
        } else if (visibility == VL_Visibility::partly) {
            draw_clipped(first);
        }
        first = end - Corners + 1;
    }
}
