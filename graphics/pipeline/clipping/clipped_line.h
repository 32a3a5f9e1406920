#pragma once

#include <array>

#include "graphics/core/render/rendition.h"

/// Doubles hold every integer point exactly, however far out it lies.
struct VL_Clip_Segment {
    std::array<VL_Point_D, 2> points;
    std::array<VL_RGB32, 2> colors{};
};

/// Cuts the segment to the hard clip and its fudge. False when nothing is left.
bool VD_Clip_Segment(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                     VL_Clip_Segment& segment);

/// Draws what is visible of a segment. The colours are both null for the rendition's. A segment
/// that enters the window only near its second point is drawn from there, unless `keeps_order`.
void VD_Draw_Clipped_2D_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                             const VL_Point_D& first, const VL_Point_D& second,
                             const VL_RGB32* first_color, const VL_RGB32* second_color,
                             bool keeps_order = false);

/// Where the edge from a divided point in front of the eye to an undivided one behind it meets the
/// camera's w limit.
struct VL_W_Cut {
    VL_W_Cut(const VL_Rendition* rendition, const VL_Point_D& front, float front_w,
             const VL_Point_D& behind, float behind_w);

    float w;
    double fraction;
    VL_Point_D point;  ///< its z is 0
};
