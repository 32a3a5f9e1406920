/*
 * Turns font glyphs into polylines, computes the metrics of a glyph moved by a matrix, and fits
 * outlines into a four-cornered box. An outline keeps its points in one run, with a count per
 * contour to divide them. For a glyph, each contour's points are moved and rounded to whole units
 * first, and curves are flattened between the rounded points. Metrics are worked out apart from
 * that, from the font's own box or the exact curves, and rounded only at the end.
 */
#include "graphics/engine/gdi_font/outline.h"

#include <limits>
#include <optional>

namespace {

// Box edges this short, and cross products this small, count as zero, which keeps point_in_box
// from dividing by almost nothing.
constexpr float least_length = 1e-6f;

VL_Point in_whole_units(canvas::PointF point, const canvas::Transform& glyph_matrix) {
    const canvas::Point rounded = canvas::nearestPoint(glyph_matrix.map(point));
    return {float(rounded.x), float(rounded.y), 0};
}

/// Appends the quadratic curve from `a` over `b` to `c`, perhaps without its end.
void flatten(std::vector<VL_Point>& points, const VL_Point& a, const VL_Point& b, const VL_Point& c,
             int resolution, float text_height) {
    constexpr float heights_per_resolution = 4;
    constexpr float least_step = 1e-4f;
    const float first_leg = (b - a).length();
    const float second_leg = (c - b).length();
    const float chord = (c - a).length();
    // The curve's length is estimated from its legs and its chord. For legs of 10 at a right angle
    // the chord is 14.14 and the estimate 18.05. With a text height of 20 and a resolution of 10
    // the step is 80 / 180.5 = 0.443, giving points at t = 0, 0.443 and 0.886.
    const float length = (2 * (first_leg + second_leg) + chord) / 3;
    const float step = heights_per_resolution * text_height / (float(resolution) * length);

    // The step may have been divided by zero above, so a length of zero is dealt with here, and a
    // resolution of zero below, before the step is looked at.
    if (length == 0) {
        points.push_back(a);
    } else if (first_leg == 0) {
        points.insert(points.end(), {a, c});
    } else if (chord == 0) {
        // The curve runs out and back along one line; the caller adds the return to the end.
        points.insert(points.end(), {a, b});
    } else if (second_leg == 0) {
        points.insert(points.end(), {b, c});
    } else if (resolution == 0) {
        // A resolution of zero keeps the control point as a corner instead of sampling the curve.
        points.insert(points.end(), {a, b, c});
    } else if (!(step <= 1)) {
        // A step above 1 is longer than the curve, so the chord will do. The negated test also
        // catches a step that is not a number.
        points.insert(points.end(), {a, c});
    } else {
        // A text height of zero makes the step zero; the least step keeps the loop moving and
        // holds it to about 10,000 points.
        for (float t = 0; t <= 1; t += std::max(step, least_step)) {
            points.push_back(between(between(a, b, t), between(b, c, t), t));
        }
    }
}

std::vector<VL_Point> flattened(const canvas::GlyphContour& contour,
                                const canvas::Transform& glyph_matrix, int resolution,
                                float text_height) {
    VL_Point current = in_whole_units(contour.start, glyph_matrix);
    std::vector<VL_Point> points{current};
    for (const canvas::GlyphContour::Segment& segment : contour.segments) {
        const VL_Point end = in_whole_units(segment.end, glyph_matrix);
        if (segment.isCurve) {
            // Sampling starts at t = 0, which is the current point again, so it is taken off first
            // to keep it from appearing twice.
            points.pop_back();
            flatten(points, current, in_whole_units(segment.control, glyph_matrix), end, resolution,
                    text_height);
        }
        // Sampling can stop short of the end, as at 0.886, so the end is added unless it is there
        // already. A line of no length adds nothing.
        if (points.back() != end) points.push_back(end);
        current = end;
    }
    // Contours are closed explicitly, and the repeated first point is included in the contour's
    // count.
    if (points.back() != points.front()) points.push_back(points.front());
    return points;
}

/// Where the line down the box at `u` crosses the line along it at `v`.
std::optional<VL_Point> point_in_box(const Text_Box& box, float u, float v) {
    // Here u runs from corner 3 to corner 2, and v from corner 3 to corner 0, so v = 0 lies on the
    // ymax edge. In a box 10 wide and 20 high with corner 0 at the origin, u = 0.5 and v = 0.25
    // give (5, 15).
    const VL_Point top = between(box[3], box[2], u);
    const VL_Point left = between(box[3], box[0], v);
    const VL_Vector down = between(box[0], box[1], u) - top;
    const VL_Vector along = left - between(box[2], box[1], v);
    const float crossing = along.cross(down).z;
    // The two lines are parallel, or one has shrunk to a point, so there is no single crossing.
    if (std::abs(crossing) <= least_length) return std::nullopt;
    return top + down * ((top - left).cross(along).z / crossing);
}

/// A glyph's black box, with y upwards, before it is rounded to whole units.
struct Glyph_Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

/// Whether the matrix takes each axis onto an axis, as a scale, a mirror or a quarter turn does.
bool keeps_axes(const canvas::Transform& glyph_matrix) {
    // The comparison with zero is exact. It works for quarter turns because glyph_matrix_of has
    // cut the tiny remainder of a cosine to zero.
    const bool is_diagonal = glyph_matrix.m12 == 0 && glyph_matrix.m21 == 0;
    const bool is_crosswise = glyph_matrix.m11 == 0 && glyph_matrix.m22 == 0;
    return is_diagonal || is_crosswise;
}

/// The font's box for the glyph, moved by a matrix that keeps the axes: the box of the moved glyph.
Glyph_Box moved_box(const canvas::GlyphMetrics& glyph, const canvas::Transform& glyph_matrix) {
    const canvas::PointF corner =
        glyph_matrix.map(canvas::PointF{double(glyph.left), double(glyph.top)});
    const canvas::PointF across = glyph_matrix.map(canvas::PointF{double(glyph.width), 0});
    const canvas::PointF down = glyph_matrix.map(canvas::PointF{0, -double(glyph.height)});
    // Whichever edges now point left or up push the corner that way. Take left 1, top 10, width 6,
    // height 10 and a quarter turn from (x, y) to (-y, x): the corner lands on (-10, 1), and the
    // box has left -10, top 7, width 10 and height 6.
    return {.left = corner.x + std::min(0.0, across.x) + std::min(0.0, down.x),
            .top = corner.y + std::max(0.0, across.y) + std::max(0.0, down.y),
            .width = std::abs(across.x) + std::abs(down.x),
            .height = std::abs(across.y) + std::abs(down.y)};
}

/// Widens the range to hold the quadratic curve from `start` over `control` to `end`, taken along
/// one axis.
void hold_curve(double start, double control, double end, double& least, double& greatest) {
    const double bend = start - 2 * control + end;
    // The curve turns back where its derivative is zero. From 0 over 10 to 0 the bend is -20 and
    // the turning is at t = 0.5, with the value 5, so the range reaches 5 and not the control
    // point's 10. With no bend there is no such place, and -1 is passed over by the range test.
    const double turning = bend == 0 ? -1 : (start - control) / bend;
    for (double t : {0.0, turning, 1.0}) {
        if (t < 0 || t > 1) continue;
        const double value = (1 - t) * (1 - t) * start + 2 * t * (1 - t) * control + t * t * end;
        least = std::min(least, value);
        greatest = std::max(greatest, value);
    }
}

/// The box around the glyph's curves as the matrix moves them; an empty box for no contours.
Glyph_Box box_around(const std::vector<canvas::GlyphContour>& contours,
                     const canvas::Transform& glyph_matrix) {
    // Without contours the infinite starting limits would be left in the result.
    if (contours.empty()) return {};
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double bottom = left;
    double top = -left;
    for (const canvas::GlyphContour& contour : contours) {
        canvas::PointF start = glyph_matrix.map(contour.start);
        for (const canvas::GlyphContour::Segment& segment : contour.segments) {
            const canvas::PointF end = glyph_matrix.map(segment.end);
            // A line is the curve whose control point is its start.
            const canvas::PointF control =
                segment.isCurve ? glyph_matrix.map(segment.control) : start;
            hold_curve(start.x, control.x, end.x, left, right);
            hold_curve(start.y, control.y, end.y, bottom, top);
            start = end;
        }
    }
    return {.left = left, .top = top, .width = right - left, .height = top - bottom};
}

}  // namespace

// The fractions run along the direction from corner 0 to corner 1, and the corner order is kept:
// 0.25 to 0.5 of a box from 0 to 100 spans 25 to 50.
Text_Box part_of(const Text_Box& box, float from, float to) {
    return {between(box[0], box[1], from), between(box[0], box[1], to), between(box[3], box[2], to),
            between(box[3], box[2], from)};
}

// A glyph without contours gives an empty outline.
Outline Outline::of_glyph(const canvas::Font& font, char16_t character,
                          const canvas::Transform& glyph_matrix, int resolution,
                          float text_height) {
    Outline outline;
    for (const canvas::GlyphContour& contour : font.glyphOutline(character)) {
        const std::vector<VL_Point> points =
            flattened(contour, glyph_matrix, resolution, text_height);
        outline.counts.push_back(int(points.size()));
        outline.points.insert(outline.points.end(), points.begin(), points.end());
    }
    return outline;
}

Outline Outline::of_path(const canvas::Path& path) {
    Outline outline;
    for (const canvas::Figure& figure : path) {
        outline.counts.push_back(int(figure.size()));
        for (const auto [x, y] : figure) outline.points.push_back({float(x), float(y), 0});
    }
    return outline;
}

// Points lose their fractions here, so flattened curves come out slightly coarser. The counts must
// not add up to more than the number of points, since one iterator runs on through all the
// contours.
canvas::Path Outline::path() const {
    canvas::Path path;
    auto point = points.begin();
    for (const int count : counts) {
        canvas::Figure& figure = path.emplace_back();
        for (int i = 0; i < count; ++i) figure.push_back(truncated(*point++));
    }
    return path;
}

VL_Contour_Set Outline::contour_set(VL_Contour_Mode mode) const {
    if (empty()) return {};
    VL_Contour_Set set(int(counts.size()), counts.data(), points.data(), true);
    set.set_mode(mode);
    return set;
}

VL_Glyph_Metrics glyph_metrics(const canvas::Font& font, char16_t character,
                               const canvas::Transform& glyph_matrix, float advance_offset) {
    const canvas::GlyphMetrics glyph = font.glyphMetrics(character);
    // When the axes are kept, moving the font's box gives the exact result. Under another turn or
    // a slant, the box around the moved box could be larger than the glyph, so the curves
    // themselves are measured.
    const Glyph_Box box = keeps_axes(glyph_matrix)
                              ? moved_box(glyph, glyph_matrix)
                              : box_around(font.glyphOutline(character), glyph_matrix);
    const canvas::PointF advance = glyph_matrix.map(canvas::PointF{double(glyph.advance), 0});
    return {.black_box_width = float(std::round(box.width)),
            .black_box_height = float(std::round(box.height)),
            .origin_x = float(std::round(box.left)),
            .origin_y = float(std::round(box.top)),
            .advance_x = float(std::round(advance.x)) + advance_offset,
            .advance_y = float(std::round(advance.y))};
}

bool map_points_to_bbox(Outline& outline, const VL_Float_Rectangle& source, const Text_Box& corners,
                        float y_offset, const float* flip) {
    const float width = source.xmax - source.xmin;
    const float height = source.ymax - source.ymin;
    if (width == 0 || height == 0) return false;
    // The remainder brings in the closing edge from corner 3 to corner 0. A collapsed box is
    // refused here, before any point has moved.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if ((corners[(i + 1) % corners.size()] - corners[i]).length() <= least_length) return false;
    }
    for (VL_Point& point : outline.points) {
        // With a flip of 20 and an offset of 4, a point at 11 goes to 20 - 15 = 5; in a source 20
        // high that is a quarter of the way from the 3-2 edge to the 0-1 edge. A null flip leaves
        // the direction as it is.
        const float y = flip ? *flip - (point.y + y_offset) : point.y + y_offset;
        const std::optional<VL_Point> mapped = point_in_box(corners, point.x / width, y / height);
        // Points are replaced one by one, so after a failure here the earlier ones are already in
        // the box and the outline is a mixture.
        if (!mapped) return false;
        point = {mapped->x, mapped->y, point.z};
    }
    return true;
}
