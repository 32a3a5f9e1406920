#pragma once

// Spans: what every line and face comes down to, before it becomes rows of pixels.

#include <array>

#include "graphics/core/render/rendition.h"

/// A producer sets only what its filler reads.
struct VL_Span_End {
    int x;
    int z;
    VL_RGB32 color;
    VL_Parameter parameter;
    float homogeneous_w;
    VL_Vector normal;
    VL_RGB diffuse;
    VL_RGB specular;
};

/// The columns from `left.x` up to, but without, `right.x`.
struct VL_Span {
    VL_Span_End left, right;
};

struct VL_Span_Data {
    /// In that colour and the rendition's contrast colour, with no pattern.
    VL_Span_Data(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, VL_RGB32 rgb);

    void use_face_pattern(const VL_Renderer_Data* renderer, const VL_Rendition* rendition);

    VL_Driver_Color color;
    VL_Driver_Color contrast_color;
    int reserved = 0;         ///< not read by the fillers
    VL_Fill_Pattern pattern;  ///< empty for solid
};

/// Turns `count` spans, of the rows from `first_row` upwards, into calls of an image action.
using VL_Span_Filler = void(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                            const VL_Span_Data* data, const VL_Span* spans, int count,
                            int first_row);

VL_Span_Filler VD_Rasterize_DC_Spans_C08_U;   ///< one palette index
VL_Span_Filler VD_Rasterize_DC_Spans_C24_C;   ///< one colour
VL_Span_Filler VD_Rasterize_DC_Spans_C24_G;   ///< interpolated colours
VL_Span_Filler VD_Rasterize_DC_Spans_C24_T;   ///< a texture
VL_Span_Filler VD_Rasterize_DC_Spans_C24_TR;  ///< a texture, shaded at each pixel
VL_Span_Filler VD_Rasterize_DC_Spans_C24_TG;  ///< a texture, with interpolated lighting
VL_Span_Filler VD_Rasterize_DC_Spans_C24_TF;  ///< a texture, with flat lighting
/// One colour, as dots wherever the pattern lets it through.
VL_Span_Filler VD_Rasterize_DC_Spans_C24_Transparent;

/// Gathers the spans of consecutive rows, and hands them to a filler many at a time.
class VL_Span_Batch {
public:
    /// `direction` is 1 for rows that rise from `first_row`, and -1 for rows that fall.
    VL_Span_Batch(VL_Span_Filler* filler, const VL_Renderer_Data* renderer,
                  const VL_Rendition* rendition, const VL_Span_Data* data, int first_row,
                  int direction = 1)
        : m_filler(filler),
          m_renderer(renderer),
          m_rendition(rendition),
          m_data(data),
          m_row(first_row),
          m_direction(direction) {}

    /// The next row's span, to be filled in.
    VL_Span& next() {
        if (m_count == capacity) flush();
        ++m_count;
        return m_spans[m_direction > 0 ? m_count - 1 : capacity - m_count];
    }

    /// Call it after the last span.
    void flush();

private:
    static constexpr int capacity = 64;

    VL_Span_Filler* m_filler;
    const VL_Renderer_Data* m_renderer;
    const VL_Rendition* m_rendition;
    const VL_Span_Data* m_data;
    int m_row;  ///< of the span that was gathered first
    int m_direction;
    int m_count = 0;
    std::array<VL_Span, capacity> m_spans;
};
