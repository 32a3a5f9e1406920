// Flat, colorized and Gouraud triangle strips that lie within the hard clip.

#include "graphics/pipeline/points.h"
#include "graphics/pipeline/raster/triangle_scan.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

// Shared by a whole strip: the front colour and face pattern are looked up once, not for each
// triangle.
VL_Span_Data face_data(const VL_Renderer_Data* renderer, const VL_Rendition* rendition) {
    VL_Span_Data data(renderer, rendition, rendition->front_rgb());
    data.use_face_pattern(renderer, rendition);
    return data;
}

// Fills one triangle, given a pointer to its first corner. The batch starts at the lowest corner's
// row, and the scan asks for an edge by the numbers of its two corners.
void scan_flat(VL_Span_Filler* filler, const VL_Renderer_Data* renderer,
               const VL_Rendition* rendition, const VL_Span_Data& data,
               const VL_DCI_Point* corners) {
    const VL_Sorted_Triangle triangle(corners, 0);
    VL_Span_Batch batch(filler, renderer, rendition, &data, corners[triangle.low].y);
    VD_Scan_Triangle(corners, triangle, batch, [&](int from, int to) {
        return VL_Flat_Edge(corners[from], corners[to], rendition->face().depth_offset);
    });
}

// Both other corners are compared with the first, so they may differ from each other by twice the
// tolerance: reds of 100, 97 and 103 pass. Alpha is not compared.
bool is_nearly_flat(const VL_RGB32* colors) {
    constexpr int tolerance = 3;
    const auto is_near = [&](VL_RGB32 other) {
        return std::abs(colors->red - other.red) <= tolerance &&
               std::abs(colors->green - other.green) <= tolerance &&
               std::abs(colors->blue - other.blue) <= tolerance;
    };
    return is_near(colors[1]) && is_near(colors[2]);
}

void VD_Standard_Draw_DCI_Polytriangle(const VL_Renderer_Data* renderer,
                                       const VL_Rendition* rendition, int count,
                                       const VL_DCI_Point* points) {
    const bool is_mapped =
        renderer->current_renderer_options.color_system() == VL_Color_System::mapped;
    // The colour system is the same for the whole strip, so the filler is chosen once.
    VL_Span_Filler* filler = is_mapped ? VD_Rasterize_DC_Spans_C08_U : VD_Rasterize_DC_Spans_C24_C;
    const VL_Span_Data data = face_data(renderer, rendition);
    // Each point from the third on closes a triangle with the two before it: 5 points give 3
    // triangles, and fewer than 3 give none.
    for (int i = 0; i + 2 < count; ++i) scan_flat(filler, renderer, rendition, data, points + i);
}

void VD_Standard_Draw_DCI_Colorized_Polytriangle(const VL_Renderer_Data* renderer,
                                                 const VL_Rendition* rendition, int count,
                                                 const VL_DCI_Point* points, const VL_RGB32* colors,
                                                 bool single_color) {
    // Not const, unlike in the other routines, because the loop changes its colour.
    VL_Span_Data data = face_data(renderer, rendition);
    for (int i = 0; i + 2 < count; ++i) {
        // Without colours the front colour from face_data() stays. Otherwise triangle `i` takes
        // colour `i`, or the first one if a single colour serves the strip.
        if (colors) data.color.set_rgb(colors[single_color ? 0 : i], renderer);
        scan_flat(VD_Rasterize_DC_Spans_C24_C, renderer, rendition, data, points + i);
    }
}

// Needs a colour for each point, where the colorized form takes one for each triangle.
void VD_Standard_Draw_DCI_Gouraud_Polytriangle(const VL_Renderer_Data* renderer,
                                               const VL_Rendition* rendition, int count,
                                               const VL_DCI_Point* points, const VL_RGB32* colors) {
    const VL_Span_Data data = face_data(renderer, rendition);
    for (int i = 0; i + 2 < count; ++i) {
        // Such a triangle goes out as a strip of 3 points. With `single_color` false, its only
        // triangle has index 0 and takes the first corner's colour, at most 3 steps per channel
        // from the others.
        if (is_nearly_flat(colors + i)) {
            VD_Standard_Draw_DCI_Colorized_Polytriangle(renderer, rendition, 3, points + i,
                                                        colors + i, false);
            continue;
        }
        // Here the corner numbers count from the strip's start, not the triangle's, so `from` and
        // `to` index the full point and colour arrays.
        const VL_Sorted_Triangle triangle(points, i);
        VL_Span_Batch batch(VD_Rasterize_DC_Spans_C24_G, renderer, rendition, &data,
                            points[triangle.low].y);
        VD_Scan_Triangle(points, triangle, batch, [&](int from, int to) {
            // The last value is the number of rows the edge spans, over which its colour changes.
            return VL_Gouraud_Edge{{points[from], points[to], rendition->face().depth_offset},
                                   {colors[from], colors[to], points[to].y - points[from].y}};
        });
    }
}

/// The float routines round their points, and go on to the renderer's integer action.
template <const auto& Integer_Action, class... Colors>
void round_and_draw(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                    const VL_Point* points, Colors... colors) {
    // The rounded points are a temporary that lives until the call returns. `colors` is empty for
    // flat strips, the colours and the single-colour flag for colorized ones, and the colours
    // alone for Gouraud.
    renderer->call(Integer_Action, rendition, count, VL_Rounded_Points(count, points).data(),
                   colors...);
}

}  // namespace

void VD_Enter_Polytriangle_Routines(VL_Routine_Table& table) {
    table.set(draw_dci_polytriangle, VD_Standard_Draw_DCI_Polytriangle);
    table.set(draw_dci_colorized_polytriangle, VD_Standard_Draw_DCI_Colorized_Polytriangle);
    table.set(draw_dci_gouraud_polytriangle, VD_Standard_Draw_DCI_Gouraud_Polytriangle);
    // Because the float entries look up the integer action when called, replacing an integer
    // routine in the table changes the float one as well.
    table.set(draw_dc_polytriangle, round_and_draw<draw_dci_polytriangle>);
    table.set(draw_dc_colorized_polytriangle, round_and_draw<draw_dci_colorized_polytriangle>);
    table.set(draw_dc_gouraud_polytriangle, round_and_draw<draw_dci_gouraud_polytriangle>);
}
