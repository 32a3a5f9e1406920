// Polylines that may leave the hard clip.

#include "graphics/pipeline/clipping/classify.h"
#include "graphics/pipeline/clipping/clipped_line.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

// Takes the two points that begin at `ends` and clips in double, whatever the point type. Null
// colours pass through as null.
template <class Point>
void draw_segment(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                  const Point* ends, const VL_RGB32* first_color, const VL_RGB32* second_color) {
    VD_Draw_Clipped_2D_Line(renderer, rendition, ends[0].template as<double>(),
                            ends[1].template as<double>(), first_color, second_color);
}

// The walk calls back in two ways. A run of n points goes on whole to the action `Inner`; a single
// segment is named by the index of its first point and goes through the clipper. Both index the
// caller's array, hence `points + first`.
template <const auto& Inner, class Point>
void draw_plain(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                const Point* points) {
    VD_Walk_Strip<2>(
        renderer, rendition, count, points,
        [&](int first, int n) { renderer->call(Inner, rendition, n, points + first); },
        [&](int first) { draw_segment(renderer, rendition, points + first, nullptr, nullptr); });
}

template <const auto& Inner, class Point>
void draw_colorized(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                    const Point* points, const VL_RGB32* colors, bool single_color) {
    // Null stays null, and a single colour serves every segment, so in both cases the pointer does
    // not move. Otherwise segment i has colour i: a run that begins at point 3 passes `colors +
    // 3`.
    const auto color = [&](int i) { return single_color || !colors ? colors : colors + i; };
    VD_Walk_Strip<2>(
        renderer, rendition, count, points,
        [&](int first, int n) {
            renderer->call(Inner, rendition, n, points + first, color(first), single_color);
        },
        [&](int first) {
            // Both ends get the segment's one colour, so the visible part is drawn flat.
            draw_segment(renderer, rendition, points + first, color(first), color(first));
        });
}

// Colours belong to points here, not to segments, and there is no null case: `colors` must hold
// one for each point.
template <const auto& Inner, class Point>
void draw_gouraud(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                  const Point* points, const VL_RGB32* colors) {
    VD_Walk_Strip<2>(
        renderer, rendition, count, points,
        [&](int first, int n) {
            renderer->call(Inner, rendition, n, points + first, colors + first);
        },
        [&](int first) {
            // The segment from point 4 to point 5 takes colours 4 and 5.
            draw_segment(renderer, rendition, points + first, colors + first, colors + first + 1);
        });
}

}  // namespace

// Pairs each action that clips with the dc or dci action that draws its unclipped runs. `Point` is
// left open in each entry and follows from the signature that the table expects for the action, so
// a `2d` key must go with a `dc` one and a `2di` key with a `dci` one.
void VD_Enter_2D_Line_Routines(VL_Routine_Table& table) {
    table.set(draw_2d_polyline, draw_plain<draw_dc_polyline>);
    table.set(draw_2di_polyline, draw_plain<draw_dci_polyline>);
    table.set(draw_2d_colorized_polyline, draw_colorized<draw_dc_colorized_polyline>);
    table.set(draw_2di_colorized_polyline, draw_colorized<draw_dci_colorized_polyline>);
    table.set(draw_2d_gouraud_polyline, draw_gouraud<draw_dc_gouraud_polyline>);
    table.set(draw_2di_gouraud_polyline, draw_gouraud<draw_dci_gouraud_polyline>);
}
