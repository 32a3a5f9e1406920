// Polylines that lie within the hard clip.

#include "graphics/pipeline/device/pattern_walker.h"
#include "graphics/pipeline/points.h"
#include "graphics/pipeline/raster/span_lines.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

// Serves both point types: float points are rounded here, and integer points pass through
// VD_Rounded unchanged.
template <class Point>
void draw_polyline(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                   const Point* points, VL_Line_Colors colors) {
    if (count < 2) return;
    // The walker's pieces are thin and solid, so when they come back through these routines they
    // take the loop below.
    if (!VD_Is_Thin_And_Solid(rendition)) {
        const VL_Float_Points floats(count, points);
        VD_Walk_Line_Pattern(renderer, rendition, {floats.data(), std::size_t(count)}, colors);
        return;
    }
    // A point shared by two segments is rounded the same way both times, so the segments meet.
    for (int i = 0; i + 1 < count; ++i) {
        const VL_DCI_Point ends[] = {VD_Rounded(points[i]), VD_Rounded(points[i + 1])};
        // Gouraud lines get a pointer to the start vertex's colour, with the end vertex's next to
        // it.
        if (colors.kind == VL_Line_Colors::per_vertex) {
            VD_Span_DCI_Gouraud_Line(renderer, rendition, ends, colors.at(i));
        } else if (colors.colors) {
            VD_Span_DCI_Colorized_Line(renderer, rendition, ends, colors.at(i));
        } else {
            VD_Span_DCI_Line(renderer, rendition, ends);
        }
    }
}

void VD_Standard_Draw_DCI_Polyline(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                   int count, const VL_DCI_Point* points) {
    draw_polyline(renderer, rendition, count, points, {});
}

// Goes through the renderer's table, so a renderer with its own integer routine gets float lines
// too. The rounded points are a temporary that lasts until the call returns.
void VD_Standard_Draw_DC_Polyline(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  int count, const VL_Point* points) {
    renderer->call(draw_dci_polyline, rendition, count, VL_Rounded_Points(count, points).data());
}

// Null colours are allowed with either kind and mean the rendition's own colour.
template <class Point>
void draw_colorized_polyline(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                             int count, const Point* points, const VL_RGB32* colors,
                             bool single_color) {
    const auto kind = single_color ? VL_Line_Colors::single : VL_Line_Colors::per_segment;
    draw_polyline(renderer, rendition, count, points, {kind, colors});
}

// Needs a colour for each of the `count` points, as neighbours are read in pairs.
template <class Point>
void draw_gouraud_polyline(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                           int count, const Point* points, const VL_RGB32* colors) {
    draw_polyline(renderer, rendition, count, points, {VL_Line_Colors::per_vertex, colors});
}

}  // namespace

void VD_Enter_Polyline_Routines(VL_Routine_Table& table) {
    table.set(draw_dc_polyline, VD_Standard_Draw_DC_Polyline);
    table.set(draw_dci_polyline, VD_Standard_Draw_DCI_Polyline);
    // The action's signature picks the point type, so one template fills both the float and the
    // integer entry.
    table.set(draw_dc_colorized_polyline, draw_colorized_polyline);
    table.set(draw_dci_colorized_polyline, draw_colorized_polyline);
    table.set(draw_dc_gouraud_polyline, draw_gouraud_polyline);
    table.set(draw_dci_gouraud_polyline, draw_gouraud_polyline);
}
