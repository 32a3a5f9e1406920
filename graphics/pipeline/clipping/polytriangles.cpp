// Triangle strips that may leave the hard clip.

#include "graphics/pipeline/clipping/classify.h"
#include "graphics/pipeline/clipping/clipped_triangle.h"
#include "graphics/pipeline/device/homogeneous_weights.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;
using Attributes = VL_Triangle_Attributes;

namespace {

// An optional array that was not given must stay null: moved on by `first`, it would look like a
// given one.
template <class T>
const T* slice(const T* values, int first) {
    return values ? values + first : nullptr;
}

/// `describe(corner, point, triangle)` gives a corner its attributes.
template <class Point, class Draw_Run, class Describe>
void walk(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
          const Point* points, const Attributes& attributes, Draw_Run draw_run, Describe describe) {
    // The walk names a triangle by the index of its first corner, and the next two points complete
    // it. Runs go to `draw_run` without a triangle being built.
    VD_Walk_Strip<3>(renderer, rendition, count, points, draw_run, [&](int first) {
        // Each cut triangle starts afresh from the shared attributes, with empty corners, so
        // nothing is carried over from the one before.
        VL_Clip_Triangle triangle{attributes, {}};
        int i = first;
        for (VL_Clip_Corner& corner : triangle.corners) {
            corner.point = points[i].template as<double>();
            // The point index moves on while `first` stays: for the triangle that begins at point
            // 4, the calls get 4, 5 and 6, each with triangle 4.
            describe(corner, i++, first);
        }
        VD_Draw_Clipped_2D_Triangle(renderer, rendition, triangle);
    });
}

template <const auto& Inner, class Point>
void draw_plain(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                const Point* points) {
    // With no attributes the corners need only their points, so there is nothing to describe.
    walk(
        renderer, rendition, count, points, {},
        [&](int first, int n) { renderer->call(Inner, rendition, n, points + first); },
        [](VL_Clip_Corner&, int, int) {});
}

template <const auto& Inner, class Point>
void draw_colorized(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                    const Point* points, const VL_RGB32* colors, bool single_color) {
    // Without colours every triangle takes the rendition's own.
    const auto color = [&](int i) { return single_color || !colors ? colors : colors + i; };
    // The attributes must agree with what the describing callback below fills in: a flat colour if
    // there are colours, and nothing otherwise.
    const Attributes attributes{colors ? Attributes::flat : Attributes::none};
    walk(
        renderer, rendition, count, points, attributes,
        [&](int first, int n) {
            renderer->call(Inner, rendition, n, points + first, color(first), single_color);
        },
        [&](VL_Clip_Corner& corner, int, int triangle) {
            // All three corners take the colour of the triangle, not of their own point. The test
            // guards the dereference, since `color` gives null when there are no colours.
            if (colors) corner.color = *color(triangle);
        });
}

template <const auto& Inner, class Point>
void draw_gouraud(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                  const Point* points, const VL_RGB32* colors) {
    // Each point has its own colour, so `colors` must be given, and corner i takes `colors[i]`
    // whichever triangle it is cut from.
    walk(
        renderer, rendition, count, points, {Attributes::per_corner},
        [&](int first, int n) {
            renderer->call(Inner, rendition, n, points + first, colors + first);
        },
        [&](VL_Clip_Corner& corner, int i, int) { corner.color = colors[i]; });
}

template <const auto& Inner, class Point>
void draw_textured(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                   const Point* points, const VL_RGB32* colors, const VL_Parameter* parameters,
                   const float* given_w, const VL_Vector* normals) {
    // Made once for the whole strip, before the walk, so that runs and cut triangles read the same
    // w values. Both callbacks refer to it, so it must live until the walk has ended.
    const VL_Homogeneous_Weights w(rendition, count, points, given_w);
    const auto draw_run = [&](int first, int n) {
        // Colours, w values and normals may each be missing and go through `slice`. The parameters
        // are moved on without a test, so they must be given.
        renderer->call(Inner, rendition, n, points + first, slice(colors, first),
                       parameters + first, slice(w.data(), first), slice(normals, first));
    };
    const auto describe = [&](VL_Clip_Corner& corner, int i, int) {
        // Indexed by point and not by triangle, so neighbouring triangles agree at the corners
        // they share.
        corner.parameter = parameters[i];
        if (colors) corner.color = colors[i];
        // A cut triangle passes on w values also where it was given none: then 0.
        corner.w = w.data() ? w.data()[i] : 0;
        if (normals) corner.normal = normals[i];
    };
    // Cut pieces keep the normals too, so that they are lit as the rest of the strip is.
    const Attributes attributes{colors ? Attributes::per_corner : Attributes::none, true,
                                normals != nullptr};
    walk(renderer, rendition, count, points, attributes, draw_run, describe);
}

}  // namespace

// As with polylines, each clipping action is paired with the inner action that its unclipped runs
// go to, and the key's signature settles the point type.
void VD_Enter_2D_Triangle_Routines(VL_Routine_Table& table) {
    table.set(draw_2d_polytriangle, draw_plain<draw_dc_polytriangle>);
    table.set(draw_2di_polytriangle, draw_plain<draw_dci_polytriangle>);
    table.set(draw_2d_colorized_polytriangle, draw_colorized<draw_dc_colorized_polytriangle>);
    table.set(draw_2di_colorized_polytriangle, draw_colorized<draw_dci_colorized_polytriangle>);
    table.set(draw_2d_gouraud_polytriangle, draw_gouraud<draw_dc_gouraud_polytriangle>);
    table.set(draw_2di_gouraud_polytriangle, draw_gouraud<draw_dci_gouraud_polytriangle>);
    table.set(draw_2d_textured_polytriangle, draw_textured<draw_dc_textured_polytriangle>);
    table.set(draw_2di_textured_polytriangle, draw_textured<draw_dci_textured_polytriangle>);
}
