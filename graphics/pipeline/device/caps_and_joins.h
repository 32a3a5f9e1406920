#pragma once

// The ends and corners of a wide line, each as one polygon. Directions are of unit length in x and
// y, and a null colour is the rendition's.

#include "graphics/core/render/rendition.h"

/// The cap lies behind `point`; with a negative `half_width`, ahead of it.
void VD_Draw_Line_Cap(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                      VL_Line_Cap cap, const VL_Point& point, const VL_Vector& direction,
                      float half_width, const VL_RGB32* color);

/// `angle` is the turn from `before` to `after`, positive to the left.
void VD_Draw_Line_Join(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                       VL_Line_Join join, const VL_Point& point, const VL_Vector& before,
                       float angle, const VL_Vector& after, float half_width,
                       const VL_RGB32* color);

/// A quarter turn to the left, in the plane.
inline VL_Vector VD_Left_Of(const VL_Vector& direction) {
    return {-direction.y, direction.x, 0};
}
