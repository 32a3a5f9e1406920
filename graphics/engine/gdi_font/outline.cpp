#include "graphics/engine/gdi_font/outline.h"

#include <optional>

namespace {

constexpr float least_length = 1e-6f;

VL_Point in_whole_units(canvas::PointF point, double scale) {
    const canvas::Point rounded = canvas::nearestPoint({point.x * scale, point.y * scale});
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
    const float length = (2 * (first_leg + second_leg) + chord) / 3;
    const float step = heights_per_resolution * text_height / (float(resolution) * length);

    if (length == 0) {
        points.push_back(a);
    } else if (first_leg == 0) {
        points.insert(points.end(), {a, c});
    } else if (chord == 0) {
        points.insert(points.end(), {a, b});
    } else if (second_leg == 0) {
        points.insert(points.end(), {b, c});
    } else if (resolution == 0) {
        points.insert(points.end(), {a, b, c});
    } else if (!(step <= 1)) {
        points.insert(points.end(), {a, c});
    } else {
        for (float t = 0; t <= 1; t += std::max(step, least_step)) {
            points.push_back(between(between(a, b, t), between(b, c, t), t));
        }
    }
}

std::vector<VL_Point> flattened(const canvas::GlyphContour& contour, double scale, int resolution,
                                float text_height) {
    VL_Point current = in_whole_units(contour.start, scale);
    std::vector<VL_Point> points{current};
    for (const canvas::GlyphContour::Segment& segment : contour.segments) {
        const VL_Point end = in_whole_units(segment.end, scale);
        if (segment.isCurve) {
            points.pop_back();
            flatten(points, current, in_whole_units(segment.control, scale), end, resolution,
                    text_height);
        }
        if (points.back() != end) points.push_back(end);
        current = end;
    }
    if (points.back() != points.front()) points.push_back(points.front());
    return points;
}

/// Where the line down the box at `u` crosses the line along it at `v`.
std::optional<VL_Point> point_in_box(const Text_Box& box, float u, float v) {
    const VL_Point top = between(box[3], box[2], u);
    const VL_Point left = between(box[3], box[0], v);
    const VL_Vector down = between(box[0], box[1], u) - top;
    const VL_Vector along = left - between(box[2], box[1], v);
    const float crossing = along.cross(down).z;
    if (std::abs(crossing) <= least_length) return std::nullopt;
    return top + down * ((top - left).cross(along).z / crossing);
}

}  // namespace

Text_Box part_of(const Text_Box& box, float from, float to) {
    return {between(box[0], box[1], from), between(box[0], box[1], to), between(box[3], box[2], to),
            between(box[3], box[2], from)};
}

Outline Outline::of_glyph(const canvas::Font& font, char16_t character, double scale,
                          int resolution, float text_height) {
    Outline outline;
    for (const canvas::GlyphContour& contour : font.glyphOutline(character)) {
        const std::vector<VL_Point> points = flattened(contour, scale, resolution, text_height);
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

VL_Glyph_Metrics glyph_metrics(const canvas::Font& font, char16_t character, double scale,
                               float advance_offset) {
    const canvas::GlyphMetrics glyph = font.glyphMetrics(character);
    const auto scaled = [&](int value) { return float(std::round(value * scale)); };
    return {.black_box_width = scaled(glyph.width),
            .black_box_height = scaled(glyph.height),
            .origin_x = scaled(glyph.left),
            .origin_y = scaled(glyph.top),
            .advance_x = scaled(glyph.advance) + advance_offset};
}

bool map_points_to_bbox(Outline& outline, const VL_Float_Rectangle& source, const Text_Box& corners,
                        float y_offset, const float* flip) {
    const float width = source.xmax - source.xmin;
    const float height = source.ymax - source.ymin;
    if (width == 0 || height == 0) return false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if ((corners[(i + 1) % corners.size()] - corners[i]).length() <= least_length) return false;
    }
    for (VL_Point& point : outline.points) {
        const float y = flip ? *flip - (point.y + y_offset) : point.y + y_offset;
        const std::optional<VL_Point> mapped = point_in_box(corners, point.x / width, y / height);
        if (!mapped) return false;
        point = {mapped->x, mapped->y, point.z};
    }
    return true;
}
