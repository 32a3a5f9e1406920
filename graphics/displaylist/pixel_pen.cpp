#include "graphics/displaylist/pixel_pen.h"

#include <cstddef>
#include <iterator>
#include <optional>

using namespace VL_Action_Index;

namespace DL {
namespace {

/// One side of the square around the origin.
struct Side {
    double Place::*axis;
    double sign;

    double beyond(const Place& place, double limit) const { return sign * place.*axis - limit; }

    Place crossing(const Place& inner, const Place& outer, double limit) const {
        const double t = beyond(inner, limit) / (sign * (inner.*axis - outer.*axis));
        Place place{std::lerp(inner.x, outer.x, t), std::lerp(inner.y, outer.y, t)};
        place.*axis = sign * limit;
        return place;
    }
};

constexpr Side kSides[] = {{&Place::x, -1}, {&Place::x, 1}, {&Place::y, -1}, {&Place::y, 1}};

bool is_finite(const Place& place) {
    return std::isfinite(place.x + place.y);
}

bool is_within_reach(const Place& place) {
    return std::abs(place.x) <= PixelPen::reach && std::abs(place.y) <= PixelPen::reach;
}

}  // namespace

std::vector<Place> polygon_within(std::vector<Place> corners, double limit) {
    if (!std::ranges::all_of(corners, is_finite)) return {};
    for (const Side& side : kSides) {
        std::vector<Place> kept;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Place& from = corners[i];
            const Place& to = corners[(i + 1) % corners.size()];
            const bool starts_inside = side.beyond(from, limit) <= 0;
            const bool ends_inside = side.beyond(to, limit) <= 0;
            if (starts_inside) kept.push_back(from);
            if (starts_inside && !ends_inside) kept.push_back(side.crossing(from, to, limit));
            if (!starts_inside && ends_inside) kept.push_back(side.crossing(to, from, limit));
        }
        corners = std::move(kept);
    }
    return corners;
}

bool segment_within(Place& from, Place& to, double limit) {
    if (!is_finite(from) || !is_finite(to)) return false;
    for (const Side& side : kSides) {
        const bool starts_outside = side.beyond(from, limit) > 0;
        const bool ends_outside = side.beyond(to, limit) > 0;
        if (starts_outside && ends_outside) return false;
        if (starts_outside) from = side.crossing(to, from, limit);
        if (ends_outside) to = side.crossing(from, to, limit);
    }
    return true;
}

void PixelPen::close() {
    if (m_places.empty()) return;
    const Place first = m_places.front();
    if (first.x != m_places.back().x || first.y != m_places.back().y) m_places.push_back(first);
}

void PixelPen::stroke(const VL_Rendition& rendition) {
    if (m_is_near) {
        stroke_near(rendition, m_places);
        return;
    }
    for (std::size_t i = 1; i < m_places.size(); ++i) {
        Place ends[] = {m_places[i - 1], m_places[i]};
        if (segment_within(ends[0], ends[1], reach)) stroke_near(rendition, ends);
    }
}

void PixelPen::stroke_line(const VL_Rendition& rendition, Place from, Place to) {
    // The ends stay in their registers unless the line must be cut at the reach.
    if (is_within_reach(from) && is_within_reach(to)) {
        draw_line_near(rendition, from, to);
        return;
    }
    stroke_far_line(rendition, from, to);
}

void PixelPen::stroke_far_line(const VL_Rendition& rendition, Place from, Place to) {
    if (segment_within(from, to, reach)) draw_line_near(rendition, from, to);
}

void PixelPen::draw_line_near(const VL_Rendition& rendition, Place from, Place to) {
    // The two pixels stay on the stack: a line is drawn as the figure of its two places is, a
    // dot where both round to one pixel.
    const VL_DCI_Point ends[] = {pixel_of(from), pixel_of(to)};
    if (ends[0].x == ends[1].x && ends[0].y == ends[1].y) {
        renderer->call(draw_2di_dot, &rendition, ends, nullptr);
        return;
    }
    renderer->call(draw_2di_polyline, &rendition, int(std::size(ends)), ends);
}

void PixelPen::stroke_mapped(const VL_Rendition& rendition, std::span<const Point> points,
                             const Mapping& mapping) {
    if (!round_off_mapped(points, mapping)) {
        start();
        for (const Point point : points) add(mapping(point));
        stroke(rendition);
        return;
    }
    draw_pixels(rendition);
}

void PixelPen::stroke_mapped_runs(const VL_Rendition& rendition,
                                  std::span<const std::uint32_t> counts,
                                  std::span<const Point> points, const Mapping& mapping,
                                  std::span<const Bounds> run_bounds) {
    if (!round_off_mapped_runs(counts, points, mapping, run_bounds)) {
        // Nothing is drawn yet: each run goes as it would alone, cut at the reach.
        std::size_t first = 0;
        for (const std::uint32_t count : counts) {
            stroke_mapped(rendition, points.subspan(first, count), mapping);
            first += count;
        }
        return;
    }
    draw_rounded_runs(rendition);
}

#if defined(__SSE2__)
static_assert(sizeof(Point) == 2 * sizeof(std::int32_t));

/// Maps places to pixels and rounds them with x and y side by side: each goes through the very
/// operations of the mapping and of `nearest`, so the bits are the same as of each alone.
class PixelPen::MappedRounding {
public:
    explicit MappedRounding(const Mapping& mapping)
        : m_scale(_mm_set_pd(mapping.scale.y, mapping.scale.x)),
          m_offset(_mm_set_pd(mapping.offset.y, mapping.offset.x)) {}

    /// Maps each point and rounds it into `pixels`, leaving out each that repeats the one
    /// before; how many were kept, or nothing at the first point beyond the reach. Each pixel is
    /// written, and a repeat is written over by the next: whether a fine curve's next pixel
    /// repeats comes in no order that a branch could foresee.
    std::optional<std::size_t> round(std::span<const Point> points, VL_DCI_Point* pixels) const {
        std::size_t kept = 0;
        std::int64_t last = 0;
        for (const Point& point : points) {
            const __m128i whole = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&point));
            const __m128d place = mapped(_mm_cvtepi32_pd(whole));
            if (!m_rounding.is_near(place)) return std::nullopt;
            const __m128i rounded = m_rounding.nearest(place);
            const std::int64_t pair = SideBySideRounding::pair_of(rounded);
            const bool repeats = (kept > 0) & (pair == last);
            SideBySideRounding::write(pixels[kept], rounded);
            kept += repeats ? 0 : 1;
            last = pair;
        }
        return kept;
    }

    /// Whether both corners of the bounds lie within the reach and round to one pixel, which is
    /// then written.
    bool is_one_pixel(const Window& bounds, VL_DCI_Point& pixel) const {
        const __m128d low = mapped(_mm_set_pd(bounds.y0, bounds.x0));
        const __m128d high = mapped(_mm_set_pd(bounds.y1, bounds.x1));
        if (!m_rounding.is_near(low) || !m_rounding.is_near(high)) return false;
        const __m128i low_pixel = m_rounding.nearest(low);
        const __m128i high_pixel = m_rounding.nearest(high);
        if (SideBySideRounding::pair_of(low_pixel) != SideBySideRounding::pair_of(high_pixel)) {
            return false;
        }
        SideBySideRounding::write(pixel, low_pixel);
        return true;
    }

private:
    __m128d mapped(__m128d place) const { return _mm_add_pd(_mm_mul_pd(place, m_scale), m_offset); }

    const SideBySideRounding m_rounding{PixelPen::reach};
    const __m128d m_scale;
    const __m128d m_offset;
};
#else
/// Maps places to pixels and rounds them as `stroke_mapped` does.
class PixelPen::MappedRounding {
public:
    explicit MappedRounding(const Mapping& mapping) : m_mapping(mapping) {}

    /// Maps each point and rounds it into `pixels`, leaving out each that repeats the one
    /// before; how many were kept, or nothing at the first point beyond the reach.
    std::optional<std::size_t> round(std::span<const Point> points, VL_DCI_Point* pixels) const {
        std::size_t kept = 0;
        for (const Point point : points) {
            const Place place = m_mapping(point);
            if (!is_near(place)) return std::nullopt;
            const VL_DCI_Point pixel = pixel_of(place);
            if (kept > 0 && pixels[kept - 1].x == pixel.x && pixels[kept - 1].y == pixel.y) {
                continue;
            }
            pixels[kept++] = pixel;
        }
        return kept;
    }

    /// Whether both corners of the bounds lie within the reach and round to one pixel, which is
    /// then written.
    bool is_one_pixel(const Window& bounds, VL_DCI_Point& pixel) const {
        const Place low = m_mapping(Place{bounds.x0, bounds.y0});
        const Place high = m_mapping(Place{bounds.x1, bounds.y1});
        if (!is_near(low) || !is_near(high)) return false;
        const VL_DCI_Point low_pixel = pixel_of(low);
        const VL_DCI_Point high_pixel = pixel_of(high);
        if (low_pixel.x != high_pixel.x || low_pixel.y != high_pixel.y) return false;
        pixel = low_pixel;
        return true;
    }

private:
    const Mapping& m_mapping;
};
#endif

std::optional<std::size_t> PixelPen::round_mapped(std::span<const Point> points,
                                                  const Mapping& mapping, VL_DCI_Point* pixels) {
    return MappedRounding(mapping).round(points, pixels);
}

/// As `round_off_points` of the mapped points, mapping each once; false, with the pixels left
/// unfinished, at the first point beyond the pen's reach.
bool PixelPen::round_off_mapped(std::span<const Point> points, const Mapping& mapping) {
    m_pixels.resize(points.size());
    const std::optional<std::size_t> kept = round_mapped(points, mapping, m_pixels.data());
    if (!kept) return false;
    m_pixels.resize(*kept);
    return true;
}

bool PixelPen::round_off_mapped_runs(std::span<const std::uint32_t> counts,
                                     std::span<const Point> points, const Mapping& mapping,
                                     std::span<const Bounds> run_bounds) {
    m_pixels.resize(points.size());
    m_run_sizes.resize(counts.size());
    const bool has_bounds = run_bounds.size() == counts.size();
    const MappedRounding rounding(mapping);
    // Each run is rounded on its own, so that its first pixel is never taken for a repeat of the
    // pixel that the run before ended on.
    std::size_t kept = 0;
    std::size_t first = 0;
    for (std::size_t run = 0; run < counts.size(); ++run) {
        const std::span<const Point> run_points = points.subspan(first, counts[run]);
        // Each point of a run whose bounds round to one pixel rounds to it, and the run's
        // repeats leave that pixel alone.
        const bool has_one_pixel =
            has_bounds && run_points.size() >= least_points_by_bounds &&
            rounding.is_one_pixel(Window::of(run_bounds[run]), m_pixels[kept]);
        if (has_one_pixel) {
            m_run_sizes[run] = 1;
            ++kept;
            first += counts[run];
            continue;
        }
        const std::optional<std::size_t> run_kept =
            rounding.round(run_points, m_pixels.data() + kept);
        if (!run_kept) return false;
        m_run_sizes[run] = std::uint32_t(*run_kept);
        kept += *run_kept;
        first += counts[run];
    }
    m_pixels.resize(kept);
    return true;
}

void PixelPen::fill(const VL_Rendition& rendition) {
    constexpr std::size_t least_corners = 3;
    if (m_is_near) {
        round_off(m_places);
    } else {
        round_off(polygon_within(m_places, reach));
    }
    if (m_pixels.size() < least_corners) return;
    renderer->call(draw_2di_polygon, &rendition, int(m_pixels.size()), m_pixels.data(), nullptr);
}

void PixelPen::draw_polygon_mapped(const VL_Rendition& rendition, std::span<const Point> points,
                                   const Mapping& mapping) {
    if (!round_off_mapped(points, mapping)) {
        start();
        for (const Point point : points) add(mapping(point));
        fill(rendition);
        close();
        stroke(rendition);
        return;
    }
    draw_rounded_polygon(rendition, true);
}

/// The outline's pixels are the fill's and the first again: the point that closes the figure is
/// the first, whose pixel is left out where the last pixel repeats it.
void PixelPen::draw_rounded_polygon(const VL_Rendition& rendition, bool filled) {
    constexpr std::size_t least_corners = 3;
    if (filled && m_pixels.size() >= least_corners) {
        renderer->call(draw_2di_polygon, &rendition, int(m_pixels.size()), m_pixels.data(),
                       nullptr);
    }
    if (!m_pixels.empty()) {
        const VL_DCI_Point first = m_pixels.front();
        const VL_DCI_Point& last = m_pixels.back();
        if (first.x != last.x || first.y != last.y) m_pixels.push_back(first);
    }
    draw_pixels(rendition);
}

void PixelPen::fill_contours(const VL_Rendition& rendition, std::span<const std::uint32_t> counts) {
    // One figure: each contour is closed, and from the first point of the first the figure goes
    // out to each other contour and back along the same edge, which the even-odd rule counts
    // twice, so not at all.
    m_figure.swap(m_places);
    m_places.clear();
    std::size_t first = 0;
    for (const std::uint32_t count : counts) {
        if (count > m_figure.size() - first) break;
        const auto contour = m_figure.begin() + std::ptrdiff_t(first);
        m_places.insert(m_places.end(), contour, contour + count);
        if (count > 0) m_places.push_back(*contour);
        if (first > 0 && count > 0) m_places.push_back(m_figure.front());
        first += count;
    }
    fill(rendition);
    m_figure.swap(m_places);
}

void PixelPen::stroke_contours(const VL_Rendition& rendition,
                               std::span<const std::uint32_t> counts) {
    m_figure.swap(m_places);
    std::size_t first = 0;
    for (const std::uint32_t count : counts) {
        if (count > m_figure.size() - first) break;
        const auto contour = m_figure.begin() + std::ptrdiff_t(first);
        m_places.assign(contour, contour + count);
        close();
        stroke(rendition);
        first += count;
    }
    m_figure.swap(m_places);
}

void PixelPen::draw_contours(const VL_Rendition& rendition, std::span<const std::uint32_t> counts) {
    if (!m_is_near) {
        fill_contours(rendition, counts);
        stroke_contours(rendition, counts);
        return;
    }
    round_contours_near(counts, std::span<const Place>(m_places));
    draw_rounded_contours(rendition);
}

/// Fills the rounded figure, and then outlines each of its contours from the same pixels.
void PixelPen::draw_rounded_contours(const VL_Rendition& rendition) {
    constexpr std::size_t least_corners = 3;
    if (m_pixels.size() >= least_corners) {
        renderer->call(draw_2di_polygon, &rendition, int(m_pixels.size()), m_pixels.data(),
                       nullptr);
    }
    const std::span<const VL_DCI_Point> figure = m_pixels;
    for (const Outline& outline : m_outlines) {
        draw_pixels(rendition, figure.subspan(outline.first, outline.count));
    }
}

void PixelPen::dot(const VL_Rendition& rendition, Place place) {
    start();
    add(place);
    stroke(rendition);
}

bool PixelPen::is_same_pixel(Place first, Place second) {
    if (!is_within_reach(first) || !is_within_reach(second)) return false;
    return nearest(first.x) == nearest(second.x) && nearest(first.y) == nearest(second.y);
}

void PixelPen::ellipse(const VL_Rendition& rendition, Place centre, Place radii, double start,
                       double end, bool is_arc) const {
    const VL_Point middle{float(centre.x), float(centre.y), 0};
    const VL_Point size{float(std::abs(radii.x)), float(std::abs(radii.y)), 1};
    if (!std::isfinite(middle.x + middle.y + size.x + size.y)) return;
    renderer->call(is_arc ? draw_2d_elliptical_arc : draw_2d_ellipse, &rendition, &middle, &size,
                   start, end, nullptr);
}

void PixelPen::round_off(std::span<const Place> places) {
    round_off_points(places);
}

void PixelPen::draw_rounded_runs(const VL_Rendition& rendition) {
    const VL_DCI_Point* first = m_pixels.data();
    for (const std::uint32_t size : m_run_sizes) {
        if (size == 1) {
            renderer->call(draw_2di_dot, &rendition, first, nullptr);
        } else if (size > 1) {
            renderer->call(draw_2di_polyline, &rendition, int(size), first);
        }
        first += size;
    }
}

void PixelPen::stroke_near(const VL_Rendition& rendition, std::span<const Place> places) {
    round_off(places);
    draw_pixels(rendition);
}

void PixelPen::draw_pixels(const VL_Rendition& rendition) {
    draw_pixels(rendition, m_pixels);
}

/// A dot for one pixel, and a line through more.
void PixelPen::draw_pixels(const VL_Rendition& rendition, std::span<const VL_DCI_Point> pixels) {
    if (pixels.size() == 1) {
        renderer->call(draw_2di_dot, &rendition, pixels.data(), nullptr);
    } else if (!pixels.empty()) {
        renderer->call(draw_2di_polyline, &rendition, int(pixels.size()), pixels.data());
    }
}

}  // namespace DL
