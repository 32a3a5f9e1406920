#pragma once

#include <array>

#include "graphics/core/render/rendition.h"

struct VL_Clip_Corner {
    VL_Point_D point{};
    VL_RGB32 color{};
    VL_Parameter parameter{};
    float w = 1;
    VL_Vector normal{};
};

/// Which of a corner's attributes count.
struct VL_Triangle_Attributes {
    enum Colors { none, flat, per_corner };

    Colors colors = none;  ///< flat: every corner has the same one, which is never interpolated
    bool has_parameters = false;
    bool has_normals = false;
};

struct VL_Clip_Triangle : VL_Triangle_Attributes {
    std::array<VL_Clip_Corner, 3> corners;
};

/// Draws corners that lie within the hard clip as one strip, by the action that the attributes
/// need.
void VD_Draw_Corner_Strip(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                          const VL_Triangle_Attributes& attributes, int count,
                          const VL_Clip_Corner* corners);

/// Draws what is visible of a triangle.
void VD_Draw_Clipped_2D_Triangle(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Clip_Triangle& triangle);

/// The same where one or two corners lie at or behind the camera's w limit, and are undivided.
void VD_Draw_Clipped_2DW_Triangle(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Clip_Triangle& triangle);
