#include <algorithm>

#include "graphics/pipeline/raster/ramps.h"
#include "graphics/pipeline/raster/span_rows.h"

using namespace VL_Action_Index;

namespace {

bool is_transparent(const VL_Span_Rows& rows) {
    return rows.data->pattern && !(rows.rendition->misc().flags & VL_Misc_Data::opaque_pattern);
}

/// Calls `draw(point)` for each pixel that the pattern lets through.
template <class Draw>
void for_each_open_pixel(const VL_Span_Rows& rows, Draw draw) {
    for (int k = 0; k < rows.count; ++k) {
        const auto& [left, right] = rows.spans[k];
        const int y = rows.first_row + k;
        VL_Fixed_Ramp depth(left.z, right.z, right.x - left.x);
        for (int x = left.x; x < right.x; ++x, depth.advance()) {
            if (!rows.is_contrast(x, y)) draw(VL_DCI_Point{x, y, depth.unsigned_whole()});
        }
    }
}

template <class Pixel>
auto uniform(Pixel pixel) {
    return [pixel](const VL_Span&, int n, Pixel* row) { std::fill_n(row, n, pixel); };
}

}  // namespace

void VD_Rasterize_DC_Spans_C24_Transparent(const VL_Renderer_Data* renderer,
                                           const VL_Rendition* rendition, const VL_Span_Data* data,
                                           const VL_Span* spans, int count, int first_row) {
    for_each_open_pixel({renderer, rendition, data, spans, count, first_row},
                        [&](VL_DCI_Point point) {
                            renderer->call(draw_dci_dot, rendition, &point, &data->color.rgb);
                        });
}

void VD_Rasterize_DC_Spans_C08_U(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Span_Data* data, const VL_Span* spans, int count,
                                 int first_row) {
    const VL_Span_Rows rows{renderer, rendition, data, spans, count, first_row};
    const auto index = static_cast<unsigned char>(data->color.index);
    if (!is_transparent(rows)) {
        const auto contrast = static_cast<unsigned char>(data->contrast_color.index);
        rows.draw(draw_dci_index8_image, contrast, uniform(index));
        return;
    }
    for_each_open_pixel(rows, [&](VL_DCI_Point point) {
        point.z = 0;
        renderer->call(draw_dci_index8_image, rendition, &point, &point, 0, &index);
    });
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
        VL_Color_Ramp color(span.left.color, span.right.color, n);
        for (int i = 0; i < n; ++i, color.advance()) row[i] = color.value();
    });
}
