/*
 * Turns spans of one colour, one palette index or two end colours into image or dot calls on a
 * renderer. The arguments are packed into a VL_Span_Rows, whose block drawing serves solid spans
 * and opaque patterns: a painter fills each row and the contrast colour is laid over it. A
 * transparent pattern must leave pixels untouched, so it takes another path: open pixels are found
 * one by one, then joined into runs that go out as separate rows, or sent as single dots. Nothing
 * is kept from one call to the next.
 */
#include <algorithm>
#include <optional>

#include "graphics/pipeline/raster/ramps.h"
#include "graphics/pipeline/raster/span_rows.h"

using namespace VL_Action_Index;

namespace {

// Without a pattern this is false, so solid spans take the block path. The pattern is tested first
// because the functions for open pixels read it through is_contrast, which needs one to be set.
bool is_transparent(const VL_Span_Rows& rows) {
    return rows.data->pattern && !(rows.rendition->misc().flags & VL_Misc_Data::opaque_pattern);
}

/// Calls `draw(point)` for each pixel that the pattern lets through.
template <class Draw>
void for_each_open_pixel(const VL_Span_Rows& rows, Draw draw) {
    for (int k = 0; k < rows.count; ++k) {
        const auto& [left, right] = rows.spans[k];
        const int y = rows.first_row + k;
        // The ramp takes as many steps as the span has columns, so the depth of the exclusive
        // right edge is approached but not reached. An empty span still builds a ramp, but draws
        // nothing.
        VL_Fixed_Ramp depth(left.z, right.z, right.x - left.x);
        for (int x = left.x; x < right.x; ++x, depth.advance()) {
            if (!rows.is_contrast(x, y)) draw(VL_DCI_Point{x, y, depth.unsigned_whole()});
        }
    }
}

/// Calls `draw(start, end)` for each run of pixels in a row that the pattern lets through.
template <class Draw>
void for_each_open_run(const VL_Span_Rows& rows, Draw draw) {
    // Empty until the first open pixel. The test below looks at it before `end`, whose initial
    // zeros are therefore never compared with a pixel.
    std::optional<VL_DCI_Point> start;
    VL_DCI_Point end{};
    for_each_open_pixel(rows, [&](VL_DCI_Point point) {
        // A run goes on only in the same row and the very next column: open columns 3, 4 and 7 of
        // one row give the runs 3 to 4 and 7 to 7. A run that reaches the edge of its row doesn't
        // join the next row.
        const bool goes_on = start && point.y == end.y && point.x == end.x + 1;
        if (start && !goes_on) draw(*start, end);
        if (!goes_on) start = point;
        end = point;
    });
    // A run is drawn when the next one begins, so the last one is still pending here. If no pixel
    // was open there is none.
    if (start) draw(*start, end);
}

// Makes a painter for VL_Span_Rows::draw. The pixel is captured by value, because the painter
// outlives this call's parameter.
template <class Pixel>
auto uniform(Pixel pixel) {
    return [pixel](const VL_Span&, int n, Pixel* row) { std::fill_n(row, n, pixel); };
}

/// Draws the runs that the pattern lets through, each as one row of `pixel`. The ends of a run
/// keep their depths with `keeps_depth`, and are at depth 0 without.
template <class Key, class Pixel>
void draw_open_runs(const VL_Renderer_Data* image_renderer, const VL_Span_Rows& rows, Key action,
                    Pixel pixel, bool keeps_depth) {
    constexpr int own_size = 4096;
    Pixel own_row[own_size];
    for_each_open_run(rows, [&](VL_DCI_Point start, VL_DCI_Point end) {
        // Both ends belong to the run, so columns 3 to 4 make 2 pixels.
        const int n = end.x - start.x + 1;
        Pixel* row = own_row;
        // Up to 4096 pixels fit in the array on the stack; a longer run borrows the renderer's
        // raster buffer.
        if (n > own_size) {
            row =
                static_cast<Pixel*>(image_renderer->procure_raster_buffer(n * long(sizeof(Pixel))));
        }
        std::fill_n(row, n, pixel);
        if (!keeps_depth) start.z = end.z = 0;
        image_renderer->call(action, rows.rendition, &start, &end, 0, row);
    });
}

/// Whether the renderer draws dots as the standard routine does: as one-pixel rows, by the
/// renderer that installed it.
bool draws_dots_as_rows(const VL_Renderer_Data* renderer) {
    return renderer->actions[draw_dci_dot].routine == VD_Standard_Routines()[draw_dci_dot];
}

}  // namespace

void VD_Rasterize_DC_Spans_C24_Transparent(const VL_Renderer_Data* renderer,
                                           const VL_Rendition* rendition, const VL_Span_Data* data,
                                           const VL_Span* spans, int count, int first_row) {
    const VL_Span_Rows rows{renderer, rendition, data, spans, count, first_row};
    if (draws_dots_as_rows(renderer)) {
        // The rows go to the renderer that the dot action is installed with, which need not be the
        // one that was passed in.
        const VL_Renderer_Data* dot_renderer = renderer->actions[draw_dci_dot].renderer;
        draw_open_runs(dot_renderer, rows, draw_dci_rgb32_image, data->color.rgb, true);
        return;
    }
    // A renderer of its own dots gets each one.
    for_each_open_pixel(rows, [&](VL_DCI_Point point) {
        renderer->call(draw_dci_dot, rendition, &point, &data->color.rgb);
    });
}

void VD_Rasterize_DC_Spans_C08_U(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Span_Data* data, const VL_Span* spans, int count,
                                 int first_row) {
    const VL_Span_Rows rows{renderer, rendition, data, spans, count, first_row};
    // Only the low eight bits of the index are kept, one byte for each pixel: 259 becomes 3.
    const auto index = static_cast<unsigned char>(data->color.index);
    if (!is_transparent(rows)) {
        const auto contrast = static_cast<unsigned char>(data->contrast_color.index);
        rows.draw(draw_dci_index8_image, contrast, uniform(index));
        return;
    }
    // Here the runs go out at depth 0, while the block path above passes on the depths of the
    // spans.
    draw_open_runs(renderer, rows, draw_dci_index8_image, index, false);
}

void VD_Rasterize_DC_Spans_C24_C(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Span_Data* data, const VL_Span* spans, int count,
                                 int first_row) {
    const VL_Span_Rows rows{renderer, rendition, data, spans, count, first_row};
    if (is_transparent(rows)) {
        VD_Rasterize_DC_Spans_C24_Transparent(renderer, rendition, data, spans, count, first_row);
    } else {
        rows.draw(draw_dci_rgb32_image, data->contrast_color.rgb, uniform(data->color.rgb));
    }
}

void VD_Rasterize_DC_Spans_C24_G(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Span_Data* data, const VL_Span* spans, int count,
                                 int first_row) {
    const VL_Span_Rows rows{renderer, rendition, data, spans, count, first_row};
    rows.draw_shaded([](const VL_Span& span, int n, VL_RGB32* row) {
        // The width n is above 0, as empty spans are skipped before painting. The right colour
        // belongs to the column after the last: red from 0 to 100 over 4 pixels gives 0, 25, 50
        // and 75.
        VL_Color_Ramp color(span.left.color, span.right.color, n);
        for (int i = 0; i < n; ++i, color.advance()) row[i] = color.value();
    });
}
