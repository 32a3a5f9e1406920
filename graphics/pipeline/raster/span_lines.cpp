/*
 * Draws a line segment or a clipped rectangle by making one span for each row and passing the
 * spans through a VL_Span_Batch to a filler. The line functions narrow down to two that scan, one
 * for a single colour and one for two; points in floating point are rounded first, and lines that
 * aren't thin and solid leave for the standard polyline actions. Line_Scanner steps column, depth
 * and colour together from row to row. The batch holds back its last spans, so scanning must end
 * with a flush.
 */
#include "graphics/pipeline/raster/span_lines.h"

#include "graphics/pipeline/points.h"
#include "graphics/pipeline/raster/ramps.h"
#include "graphics/pipeline/raster/span.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

/// A place on a line, with its depth and colour.
struct Station {
    int x;
    int z;
    VL_RGB32 color;
};

// Serves for one scan: the ramps are set up for the whole segment and used up on the way.
class Line_Scanner {
public:
    // Depths are cut to 16 bits, the range of the depth ramp. A horizontal line has 0 rows, and
    // the ramps then divide by 1 instead.
    Line_Scanner(const VL_DCI_Point* points, VL_RGB32 first_color, VL_RGB32 last_color)
        : m_first{points[0].x, std::uint16_t(points[0].z), first_color},
          m_last{points[1].x, std::uint16_t(points[1].z), last_color},
          m_row(points[0].y),
          m_rise(points[1].y - points[0].y),
          m_rows(std::abs(m_rise)),
          m_x(m_first.x, m_last.x, m_rows),
          m_z(m_first.z, m_last.z, m_rows),
          m_color(first_color, last_color, m_rows) {}

    void scan(VL_Span_Filler* filler, const VL_Renderer_Data* renderer,
              const VL_Rendition* rendition, const VL_Span_Data& data) {
        // A line at exactly 45 degrees counts as steep and gets one pixel in each row. A
        // horizontal line never does, since that path would give it no rows.
        const bool is_steep = m_rows > 0 && m_rows >= std::abs(m_last.x - m_first.x);
        const bool falls = m_rise < 0;
        // A steep line leaves out its end with the greater y whichever way it runs: from 7 up to
        // 10 it covers rows 7, 8 and 9, and from 10 down to 7 it covers 9, 8 and 7.
        const int first_row = is_steep && falls ? m_row - 1 : m_row;
        VL_Span_Batch batch(filler, renderer, rendition, &data, first_row, falls ? -1 : 1);
        if (is_steep) {
            scan_pixels(batch);
        } else {
            scan_runs(batch);
        }
        batch.flush();
    }

private:
    // Sets only position, depth and colour; the two fillers used here read nothing else of a
    // span's end.
    static void set_end(VL_Span_End& end, const Station& station, int shift) {
        end.x = station.x + shift;
        end.z = station.z;
        end.color = station.color;
    }

    // Reads before it steps, so the first call gives the values that the ramps start with.
    Station next_station() {
        const Station station{m_x.whole(), m_z.unsigned_whole(), m_color.value()};
        m_x.advance();
        m_z.advance();
        m_color.advance();
        return station;
    }

    // The ramp's half unit rounds to the nearest column: from (0, 0) to (2, 4) the columns are 0,
    // 1, 1 and 2.
    void scan_pixels(VL_Span_Batch& batch) {
        for (int row = 0; row < m_rows; ++row) {
            const Station station = next_station();
            VL_Span& span = batch.next();
            set_end(span.left, station, 0);
            set_end(span.right, station, 1);
        }
    }

    /// One run in each row, and half a run at each end.
    void scan_runs(VL_Span_Batch& batch) {
        const bool is_rightward = m_last.x > m_first.x;
        const std::uint32_t rightward_bias = VL_Fixed_Ramp::one - (m_rise > 0 ? 1 : 0);
        const std::uint32_t leftward_bias = m_rise > 0 ? 0 : -1;
        // Replaces the ramp's usual start, so that the first step is half a run. From (0, 0) to
        // (10, 2) the step is 5 columns, and the runs are columns 0 to 2, 3 to 7 and 8 to 9. The
        // bias of one fixed-point unit settles exact ties by the vertical direction: from x = 0 to
        // 8 over 2 rows, the first run has 2 pixels if the line rises and 3 if it falls.
        m_x.value = std::uint32_t(m_first.x) * VL_Fixed_Ramp::one;
        m_x.value +=
            is_rightward ? rightward_bias + (m_x.step >> 1) : leftward_bias + ((m_x.step + 1) >> 1);

        Station from = m_first;
        for (int row = 0; row <= m_rows; ++row) {
            const Station to = row < m_rows ? next_station() : m_last;
            VL_Span& span = batch.next();
            // Spans exclude their right edge, so a leftward run is shifted by 1 to keep its
            // starting column and leave out the one it reaches. Either way the line's first point
            // is drawn and its last is not, and two equal points give an empty span.
            set_end(span.left, is_rightward ? from : to, is_rightward ? 0 : 1);
            set_end(span.right, is_rightward ? to : from, is_rightward ? 0 : 1);
            from = to;
        }
    }

    Station m_first;
    Station m_last;
    int m_row;
    int m_rise;
    int m_rows;
    VL_Fixed_Ramp m_x;
    VL_Fixed_Ramp m_z;
    VL_Color_Ramp m_color;
};

}  // namespace

void VD_Span_DCI_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                      const VL_DCI_Point* points) {
    if (VD_Is_Thin_And_Solid(rendition)) {
        VD_Span_DCI_Colorized_Line(renderer, rendition, points, &rendition->front_rgb());
    } else {
        VD_Call_Standard(draw_dci_polyline, renderer, rendition, 2, points);
    }
}

void VD_Span_DC_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                     const VL_Point* points) {
    if (VD_Is_Thin_And_Solid(rendition)) {
        VD_Span_DC_Colorized_Line(renderer, rendition, points, &rendition->front_rgb());
    } else {
        VD_Call_Standard(draw_dc_polyline, renderer, rendition, 2, points);
    }
}

void VD_Span_DCI_Colorized_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                const VL_DCI_Point* points, const VL_RGB32* color) {
    if (!VD_Is_Thin_And_Solid(rendition)) {
        // The polyline action takes no colour, so the colour travels in a copy and the caller's
        // rendition stays as it was.
        VL_Rendition colored = *rendition;
        colored.set_color(*color);
        VD_Call_Standard(draw_dci_polyline, renderer, &colored, 2, points);
        return;
    }
    const VL_Span_Data data(renderer, rendition, *color);
    Line_Scanner(points, *color, *color)
        .scan(VD_Rasterize_DC_Spans_C24_C, renderer, rendition, data);
}

void VD_Span_DC_Colorized_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                               const VL_Point* points, const VL_RGB32* color) {
    // The rounded points are a temporary that lives until the call returns, so their data must not
    // be kept longer.
    VD_Span_DCI_Colorized_Line(renderer, rendition, VL_Rounded_Points(2, points).data(), color);
}

void VD_Span_DCI_Gouraud_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                              const VL_DCI_Point* points, const VL_RGB32* colors) {
    if (!VD_Is_Thin_And_Solid(rendition)) {
        VD_Call_Standard(draw_dci_gouraud_polyline, renderer, rendition, 2, points, colors);
        return;
    }
    // The filler takes its colours from the spans, and without a pattern neither colour in this
    // data reaches a pixel.
    const VL_Span_Data data(nullptr, rendition, colors[0]);
    Line_Scanner(points, colors[0], colors[1])
        .scan(VD_Rasterize_DC_Spans_C24_G, renderer, rendition, data);
}

void VD_Span_DC_Gouraud_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                             const VL_Point* points, const VL_RGB32* colors) {
    VD_Span_DCI_Gouraud_Line(renderer, rendition, VL_Rounded_Points(2, points).data(), colors);
}

void VD_Span_DC_Rectangle(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int left,
                          int right, int bottom, int top) {
    constexpr int most_depth_bits = 32;
    const VL_Int_Rectangle& clip = rendition->transform().hard_clip;
    const int bits =
        std::clamp(renderer->current_renderer_options.buffer_depth(), 0, most_depth_bits);
    // All depth bits set: 65535 for 16 bits. The shift is done in 64 bits because shifting a
    // 32-bit one by 32 is undefined.
    const int farthest = int((std::uint64_t(1) << bits) - 1);

    VL_Span_Data data(renderer, rendition, rendition->front_rgb());
    data.use_face_pattern(renderer, rendition);
    const int first_row = std::max(bottom, clip.bottom);
    VL_Span_Batch batch(VD_Rasterize_DC_Spans_C24_C, renderer, rendition, &data, first_row);
    // The top row is included, and the clip's inclusive right edge gets 1 added to match the
    // exclusive `right`. A rectangle outside the clip gives no rows or only empty spans. All rows
    // are alike, so a solid one can go out in blocks: at 100 columns, up to 40 rows a call.
    for (int row = first_row; row <= std::min(top, clip.top); ++row) {
        VL_Span& span = batch.next();
        span.left.x = std::max(left, clip.left);
        span.right.x = std::min(right, clip.right + 1);
        span.left.z = farthest;
        span.right.z = farthest;
    }
    batch.flush();
}
