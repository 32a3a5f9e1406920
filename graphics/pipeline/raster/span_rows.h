#pragma once

// What the span fillers do alike.

#include <climits>

#include "graphics/pipeline/raster/span.h"

struct VL_Span_Rows {
    /// Whether the pattern gives that pixel the contrast colour, or leaves it out.
    bool is_contrast(int x, int y) const {
        const VL_Fill_Pattern_Data& pattern = *data->pattern;
        const int column = (x % pattern.width + pattern.width) % pattern.width;
        const int row = (y % pattern.height + pattern.height) % pattern.height;
        const unsigned byte = pattern.bits[row * pattern.row_bytes + column / CHAR_BIT];
        const bool inverts = rendition->misc().flags & VL_Misc_Data::invert_pattern;
        return bool(byte >> column % CHAR_BIT & 1) != inverts;
    }

    /// Draws each span that is not empty through `action`. `paint(span, n, row)` fills in its n
    /// pixels, and the pattern is then laid over them.
    template <class Key, class Pixel, class Paint>
    void draw(Key action, Pixel contrast, Paint paint) const {
        constexpr int own_row_size = 4096;
        Pixel own_row[own_row_size];
        for (int k = 0; k < count; ++k) {
            const VL_Span& span = spans[k];
            const int y = first_row + k;
            const int n = span.right.x - span.left.x;
            if (n <= 0) continue;

            Pixel* row = own_row;
            if (n > own_row_size) {
                row = static_cast<Pixel*>(renderer->procure_raster_buffer(n * long(sizeof(Pixel))));
            }
            paint(span, n, row);
            for (int i = 0; data->pattern && i < n; ++i) {
                if (is_contrast(span.left.x + i, y)) row[i] = contrast;
            }
            const VL_DCI_Point start{span.left.x, y, span.left.z};
            const VL_DCI_Point end{span.right.x - 1, y, span.right.z};
            renderer->call(action, rendition, &start, &end, 0, row);
        }
    }

    /// The same in colours that vary, which a transparent pattern replaces by the flat colour.
    template <class Paint>
    void draw_shaded(Paint paint) const {
        if (data->pattern && rendition->misc().flags == 0) {
            VD_Rasterize_DC_Spans_C24_Transparent(renderer, rendition, data, spans, count,
                                                  first_row);
        } else {
            draw(VL_Action_Index::draw_dci_rgb32_image, data->contrast_color.rgb, paint);
        }
    }

    const VL_Renderer_Data* renderer;
    const VL_Rendition* rendition;
    const VL_Span_Data* data;
    const VL_Span* spans;
    int count;
    int first_row;
};
