#pragma once

// What the span fillers do alike.

#include <algorithm>
#include <climits>

#include "graphics/pipeline/raster/span.h"

struct VL_Span_Rows {
    /// Pixels that a block may have without taking memory from the heap.
    static constexpr long own_block_size = 4096;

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
    /// pixels, and the pattern is then laid over them. Spans of consecutive rows that cover the
    /// same columns at the same depths go together, as one block, as far as it fits on the stack.
    template <class Key, class Pixel, class Paint>
    void draw(Key action, Pixel contrast, Paint paint) const {
        for (int k = 0; k < count;) {
            const int rows = rows_alike(k);
            draw_block(action, contrast, paint, k, rows);
            k += rows;
        }
    }

    /// How many spans, from span `first` on, cover the columns and depths that it covers.
    int rows_alike(int first) const {
        const VL_Span& span = spans[first];
        const auto is_alike = [&](const VL_Span& other) {
            return other.left.x == span.left.x && other.right.x == span.right.x &&
                   other.left.z == span.left.z && other.right.z == span.right.z;
        };
        const long width = std::max(span.right.x - span.left.x, 1);
        const long most = std::max(own_block_size / width, 1L);
        int rows = 1;
        while (first + rows < count && rows < most && is_alike(spans[first + rows])) ++rows;
        return rows;
    }

    /// Spans `first` to `first + rows - 1`, which are alike, in one call: the top row first.
    template <class Key, class Pixel, class Paint>
    void draw_block(Key action, Pixel contrast, Paint paint, int first, int rows) const {
        const VL_Span& span = spans[first];
        const int n = span.right.x - span.left.x;
        if (n <= 0) return;

        const long size = long(n) * rows;
        Pixel own_block[own_block_size];
        Pixel* block = own_block;
        if (size > own_block_size) {
            block =
                static_cast<Pixel*>(renderer->procure_raster_buffer(size * long(sizeof(Pixel))));
        }
        for (int i = 0; i < rows; ++i) {
            const int k = first + rows - 1 - i;
            Pixel* row = block + long(i) * n;
            paint(spans[k], n, row);
            for (int j = 0; data->pattern && j < n; ++j) {
                if (is_contrast(span.left.x + j, first_row + k)) row[j] = contrast;
            }
        }
        const VL_DCI_Point start{span.left.x, first_row + first + rows - 1, span.left.z};
        const VL_DCI_Point end{span.right.x - 1, first_row + first, span.right.z};
        const int stride = rows > 1 ? n * int(sizeof(Pixel)) : 0;
        renderer->call(action, rendition, &start, &end, stride, block);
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
