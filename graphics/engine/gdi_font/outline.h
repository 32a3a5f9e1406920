#pragma once

// Glyphs as contours of points, and their mapping into a box of four corners.

#include <array>
#include <vector>

#include "graphics/core/math/contour_set.h"
#include "graphics/core/text/metrics.h"
#include "platform/canvas/font.h"

/// Bottom left, bottom right, top right and top left.
using Text_Box = std::array<VL_Point, 4>;

/// Towards zero, and kept within what a surface takes.
inline int truncated(double value) {
    return canvas::nearestPoint({std::trunc(value), 0}).x;
}

inline canvas::Point truncated(const VL_Point& point) {
    return {truncated(point.x), truncated(point.y)};
}

inline VL_Point between(const VL_Point& from, const VL_Point& to, float fraction) {
    return from + (to - from) * fraction;
}

/// The part of a box between two fractions of its length.
Text_Box part_of(const Text_Box& box, float from, float to);

struct Outline {
    /// The glyph, moved by `glyph_matrix`, in whole units. A curve gets `resolution` segments for
    /// each four text heights of its length; with 0, only its control points are kept.
    static Outline of_glyph(const canvas::Font& font, char16_t character,
                            const canvas::Transform& glyph_matrix, int resolution,
                            float text_height);
    static Outline of_path(const canvas::Path& path);

    bool empty() const { return points.empty(); }
    canvas::Path path() const;
    /// An empty handle when there are no points.
    VL_Contour_Set contour_set(VL_Contour_Mode mode) const;

    std::vector<int> counts;
    std::vector<VL_Point> points;
};

/// The box and advance of the glyph as `glyph_matrix` moves it.
VL_Glyph_Metrics glyph_metrics(const canvas::Font& font, char16_t character,
                               const canvas::Transform& glyph_matrix, float advance_offset);

/// Warps points that are laid out from the top-left corner of `source`, y downwards, into
/// `corners`. With `flip`, y is first moved by `y_offset` and then taken from `*flip`. False for a
/// box or a source that is degenerate.
bool map_points_to_bbox(Outline& outline, const VL_Float_Rectangle& source, const Text_Box& corners,
                        float y_offset = 0, const float* flip = nullptr);
