/*
 * Prepares the colours and pattern that fillers read, and hands them batched spans in rising row
 * order.
 */
#include "graphics/pipeline/raster/span.h"

VL_Span_Data::VL_Span_Data(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                           VL_RGB32 rgb) {
    color.set_rgb(rgb, renderer);
    contrast_color.set_rgb(rendition->contrast_rgb(), renderer);
}

void VL_Span_Data::use_face_pattern(const VL_Renderer_Data* renderer,
                                    const VL_Rendition* rendition) {
    constexpr int side = 8;
    const VL_Face_Data& face = rendition->face();
    const int number = rendition->face_pattern_index();
    if (number == VL_Face_Patterns::user) {
        const bool has_bits =
            face.fill_pattern && face.fill_pattern->width > 0 && face.fill_pattern->height > 0;
        // A user pattern without bits leaves the face solid; a width or height of 0 would make the
        // pattern lookup divide by zero.
        if (has_bits) pattern = face.fill_pattern;
    } else if (number >= 0 && number < VL_Face_Patterns::user &&
               number != VL_Face_Patterns::solid) {
        pattern = VL_Fill_Pattern(side, side, renderer->face_pattern_bits(number), false);
    }
}

void VL_Span_Batch::flush() {
    if (m_count == 0) return;
    const bool rises = m_direction > 0;
    // A falling batch fills its array from the back, so the lowest row comes first in memory.
    // Three spans falling from row 10 lie at 61 to 63, and go out with first row 8; the next batch
    // starts at row 7.
    const VL_Span* lowest = &m_spans[rises ? 0 : capacity - m_count];
    m_filler(m_renderer, m_rendition, m_data, lowest, m_count, rises ? m_row : m_row - m_count + 1);
    m_row += m_direction * m_count;
    m_count = 0;
}
