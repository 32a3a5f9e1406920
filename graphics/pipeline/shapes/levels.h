/*
 * Gathers the drawing actions that shape code needs into two constant tables with the same layout.
 * One is for shapes that may cross the hard clip, the other for shapes already known to lie inside
 * it. Shape code is handed a VL_Level and calls the renderer through its members, so one algorithm
 * serves both cases.
 */
#pragma once

#include "graphics/core/render/rendition.h"

/// The float actions of one level of the pipeline: those that clip, or those that need not.
struct VL_Level {
    // The closing true marks `color` as one colour for the whole line, so the pointer need not
    // reach `count` entries. A null colour leaves the choice to the rendition.
    void polyline(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                  const VL_Point* points, const VL_RGB32* color) const {
        if (color) {
            renderer->call(colorized_polyline, rendition, count, points, color, true);
        } else {
            renderer->call(plain_polyline, rendition, count, points);
        }
    }

    bool clips;
    VL_Action_Index::Plain<VL_Point> plain_polyline;
    VL_Action_Index::Colorized<VL_Point> colorized_polyline;
    VL_Action_Index::Plain<VL_Point> polytriangle;
    VL_Action_Index::Colorized<VL_Point> colorized_polytriangle;
    VL_Action_Index::Plain<VL_DCI_Point> integer_polytriangle;
    VL_Action_Index::Colorized<VL_DCI_Point> integer_colorized_polytriangle;
    VL_Action_Index::Colored<VL_Point> polygon;
    VL_Action_Index::Ellipse<VL_Point> ellipse;
    VL_Action_Index::Ellipse<VL_Point> elliptical_arc;
};

namespace VL_Action_Index {

// The entries are matched to the members by position. Several members share a type, such as
// ellipse and elliptical_arc, so two swapped entries would still compile.
inline constexpr VL_Level level_2d{true,
                                   draw_2d_polyline,
                                   draw_2d_colorized_polyline,
                                   draw_2d_polytriangle,
                                   draw_2d_colorized_polytriangle,
                                   draw_2di_polytriangle,
                                   draw_2di_colorized_polytriangle,
                                   draw_2d_polygon,
                                   draw_2d_ellipse,
                                   draw_2d_elliptical_arc};

inline constexpr VL_Level level_dc{false,
                                   draw_dc_polyline,
                                   draw_dc_colorized_polyline,
                                   draw_dc_polytriangle,
                                   draw_dc_colorized_polytriangle,
                                   draw_dci_polytriangle,
                                   draw_dci_colorized_polytriangle,
                                   draw_dc_polygon,
                                   draw_dc_ellipse,
                                   draw_dc_elliptical_arc};

}  // namespace VL_Action_Index
