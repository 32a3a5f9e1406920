#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "graphics/core/render/rendition.h"
#include "graphics/displaylist/bounds.h"
#include "graphics/displaylist/side_by_side_rounding.h"
#include "graphics/displaylist/unwritten_allocator.h"

namespace DL {

/// Draws figures whose pixel coordinates may have any size, through a renderer's 2D integer
/// actions. What lies too far out for an integer is cut off, and what is not a number is dropped.
/// A line that shrinks into one pixel still shows, as a dot.
class PixelPen {
public:
    explicit PixelPen(const VL_Renderer_Data* renderer) : renderer(renderer) {}

    /// Begins a figure, and gives its points one by one.
    void start() {
        m_places.clear();
        m_is_near = true;
    }
    void add(Place place) {
        m_places.push_back(place);
        m_is_near = m_is_near && is_near(place);
    }
    /// Adds the first point again, unless the figure ends there.
    void close();

    // Each draws the figure, which stays.
    void stroke(const VL_Rendition& rendition);
    void fill(const VL_Rendition& rendition);

    /// Draws the line between two places as `start`, an `add` of each and `stroke` would, but
    /// leaves the figure as it was.
    void stroke_line(const VL_Rendition& rendition, Place from, Place to);
    /// Draws the figure of these points, of any type with an `x` and a `y`, as `start`, an `add`
    /// of each and `stroke` would. Where every point lies within the pen's reach they are rounded
    /// where they lie and the figure is left as it was; else the figure holds them afterwards.
    template <class AnyPoint>
    void stroke_points(const VL_Rendition& rendition, std::span<const AnyPoint> points);

    /// Draws polylines, one after the other, each `counts` long from its first point in `firsts`,
    /// as `stroke_points` of each in turn would. Where every point lies within the pen's reach all
    /// are rounded in one pass and the figure is left as it was.
    template <class AnyPoint>
    void stroke_runs(const VL_Rendition& rendition, std::span<const std::uint32_t> counts,
                     std::span<const AnyPoint* const> firsts);

    /// Draws the figure of these points through `mapping`, as `start`, an `add` of each mapped
    /// point and `stroke` would. Where every mapped point lies within the pen's reach they are
    /// rounded as they are mapped and the figure is left as it was; else the figure holds them
    /// afterwards.
    void stroke_mapped(const VL_Rendition& rendition, std::span<const Point> points,
                       const Mapping& mapping);
    /// Draws polylines of these points through `mapping`, one after the other and each `counts`
    /// long, as `stroke_mapped` of each in turn would. Where every mapped point lies within the
    /// pen's reach all are mapped and rounded in one pass and the figure is left as it was.
    /// `run_bounds`, one for each run or none, hold each run's points: a run whose bounds map
    /// into one pixel is drawn as that pixel's dot without mapping its points.
    void stroke_mapped_runs(const VL_Rendition& rendition, std::span<const std::uint32_t> counts,
                            std::span<const Point> points, const Mapping& mapping,
                            std::span<const Bounds> run_bounds = {});

    /// Fills the polygon of these points, of any type with an `x` and a `y`, where `filled`, and
    /// then outlines it closed, as `start`, an `add` of each, `fill`, `close` and `stroke` would.
    /// Where every point lies within the pen's reach each is rounded once, for the fill and the
    /// outline, and the figure is left as it was; else the figure holds them afterwards.
    template <class AnyPoint>
    void draw_polygon_of(const VL_Rendition& rendition, std::span<const AnyPoint> points,
                         bool filled);
    /// Fills and outlines the polygon of these points through `mapping`, as `start`, an `add` of
    /// each mapped point, `fill`, `close` and `stroke` would, rounding each mapped point once
    /// where all lie within the pen's reach; else the figure holds them afterwards.
    void draw_polygon_mapped(const VL_Rendition& rendition, std::span<const Point> points,
                             const Mapping& mapping);

    // The same for a figure of closed contours, given one after the other, each `counts` long
    // and without its first point again. The fill takes them together by the even-odd rule, so
    // that one within another is a hole; the outline closes each.
    void fill_contours(const VL_Rendition& rendition, std::span<const std::uint32_t> counts);
    void stroke_contours(const VL_Rendition& rendition, std::span<const std::uint32_t> counts);
    /// Fills the contours and then outlines them, as the two above one after the other do,
    /// rounding each point once.
    void draw_contours(const VL_Rendition& rendition, std::span<const std::uint32_t> counts);
    /// Draws the contours of these points, of any type with an `x` and a `y`, as `start`, an
    /// `add` of each and `draw_contours` would. Where every point lies within the pen's reach
    /// each is rounded where it lies and the figure is left as it was; else the figure holds
    /// them afterwards.
    template <class AnyPoint>
    void draw_contours_of(const VL_Rendition& rendition, std::span<const std::uint32_t> counts,
                          std::span<const AnyPoint> points);

    void dot(const VL_Rendition& rendition, Place place);

    /// Whether the two places are drawn on one pixel; false for a place beyond the pen's reach.
    static bool is_same_pixel(Place first, Place second);

    /// The filled ellipse, or its arc between two angles.
    void ellipse(const VL_Rendition& rendition, Place centre, Place radii, double start, double end,
                 bool is_arc) const;

    const VL_Renderer_Data* renderer;

    /// Within this distance of the origin along both axes a figure's points go to whole pixels
    /// as they are, and the renderer clips the whole pixels.
    static constexpr double reach = 1e9;
    /// A run of fewer points is mapped point by point: its bounds would cost as much.
    static constexpr std::size_t least_points_by_bounds = 3;

private:
    /// For a value within the pen's reach. It is the floor of value + 0.5, without a call.
    static std::int32_t nearest(double value) {
        constexpr std::int64_t bias = std::int64_t(1) << 31;
        return std::int32_t(std::int64_t(value + (bias + 0.5)) - bias);
    }
    template <class AnyPoint>
    static bool is_near(const AnyPoint& point) {
        return std::abs(point.x) <= reach && std::abs(point.y) <= reach;
    }
    void round_off(std::span<const Place> places);
    /// Rounds each run of points as `round_off_points` would, one after the other into the
    /// pixels, and notes how many pixels each kept, while every point lies within the pen's
    /// reach; false, with the pixels left unfinished, at the first that does not.
    template <class AnyPoint>
    bool round_off_near_runs(std::span<const std::uint32_t> counts,
                             std::span<const AnyPoint* const> firsts);
    /// Whether a point's x and y are two doubles side by side, and nothing else.
    template <class AnyPoint>
    static constexpr bool is_pair_of_doubles() {
        return std::is_standard_layout_v<AnyPoint> &&
               std::is_same_v<decltype(AnyPoint::x), double> &&
               std::is_same_v<decltype(AnyPoint::y), double> &&
               sizeof(AnyPoint) == 2 * sizeof(double) && offsetof(AnyPoint, y) == sizeof(double);
    }
    /// `draw_pixels` of each run of rounded pixels.
    void draw_rounded_runs(const VL_Rendition& rendition);
    template <class AnyPoint>
    void round_off_points(std::span<const AnyPoint> points);
    /// As `round_off_points`, while every point lies within the pen's reach; false, with the
    /// pixels left unfinished, at the first that does not.
    template <class AnyPoint>
    bool round_off_near(std::span<const AnyPoint> points);
    /// Maps and rounds the points into `pixels`, which have room for all, leaving out each that
    /// repeats the one before; how many were kept, or nothing at the first point beyond the
    /// pen's reach.
    static std::optional<std::size_t> round_mapped(std::span<const Point> points,
                                                   const Mapping& mapping, VL_DCI_Point* pixels);
    bool round_off_mapped(std::span<const Point> points, const Mapping& mapping);
    /// Maps and rounds each run of points as `round_off_mapped` would, one after the other into
    /// the pixels, and notes how many pixels each kept; false, with the pixels left unfinished, at
    /// the first point beyond the pen's reach.
    bool round_off_mapped_runs(std::span<const std::uint32_t> counts, std::span<const Point> points,
                               const Mapping& mapping, std::span<const Bounds> run_bounds);
    /// Maps and rounds points, and the corners of bounds. Each axis of a mapping is a scale and
    /// an offset, and a place mapped and rounded along an axis gives a pixel that never goes back
    /// as the place goes on: where the lowest and the highest corner of bounds round to one
    /// pixel, so does every place between them, and where both corners lie within the pen's
    /// reach, so does every place between them.
    class MappedRounding;
    template <class AnyPoint>
    static VL_DCI_Point pixel_of(const AnyPoint& point) {
        return {nearest(point.x), nearest(point.y), 0};
    }
    template <class AnyPoint>
    bool round_contours_near(std::span<const std::uint32_t> counts,
                             std::span<const AnyPoint> points);
    void draw_rounded_contours(const VL_Rendition& rendition);
    /// Fills the rounded polygon where `filled`, and then outlines it closed.
    void draw_rounded_polygon(const VL_Rendition& rendition, bool filled);
    void draw_pixels(const VL_Rendition& rendition);
    void draw_pixels(const VL_Rendition& rendition, std::span<const VL_DCI_Point> pixels);
    void stroke_near(const VL_Rendition& rendition, std::span<const Place> places);
    /// `stroke_near` of the line between two places within the pen's reach.
    void draw_line_near(const VL_Rendition& rendition, Place from, Place to);
    /// Draws what lies within the pen's reach of a line that leaves it.
    [[gnu::noinline]] void stroke_far_line(const VL_Rendition& rendition, Place from, Place to);

    using Pixels = std::vector<VL_DCI_Point, UnwrittenAllocator<VL_DCI_Point>>;

    /// Gathers pixels into `pixels`, leaving out each that repeats the one before, as
    /// `round_off` leaves them out. The pixels must have room for all that are offered. Each
    /// pixel is written, and a repeat is written over by the next: whether a fine curve's next
    /// pixel repeats comes in no order that a branch could foresee.
    class PixelRun {
    public:
        explicit PixelRun(Pixels& pixels) : m_pixels(pixels) {}
        PixelRun(const PixelRun&) = delete;
        PixelRun& operator=(const PixelRun&) = delete;
        ~PixelRun() { m_pixels.resize(m_kept); }

        void keep(const VL_DCI_Point& pixel) {
            const bool repeats = (m_kept > 0) & (pixel.x == m_lastX) & (pixel.y == m_lastY);
            m_pixels[m_kept] = pixel;
            m_kept += repeats ? 0 : 1;
            m_lastX = pixel.x;
            m_lastY = pixel.y;
        }
        std::size_t kept() const { return m_kept; }

    private:
        Pixels& m_pixels;
        std::size_t m_kept = 0;
        std::int32_t m_lastX = 0;
        std::int32_t m_lastY = 0;
    };

    /// Where the outline of a contour lies among the pixels of the filled figure.
    struct Outline {
        std::size_t first;
        std::size_t count;
    };

    std::vector<Place> m_places;
    std::vector<Place> m_figure;  ///< the figure, while one of its contours is drawn
    /// Every pixel that room is made for is written before it is read: rounding writes each in
    /// its turn, and what is left over is taken away at the end.
    Pixels m_pixels;
    std::vector<Outline> m_outlines;         ///< of the contours whose figure `m_pixels` holds
    std::vector<std::uint32_t> m_run_sizes;  ///< how many pixels each rounded run kept
    bool m_is_near = true;
};

template <class AnyPoint>
void PixelPen::stroke_points(const VL_Rendition& rendition, std::span<const AnyPoint> points) {
    if (!round_off_near(points)) {
        start();
        for (const AnyPoint& point : points) add({point.x, point.y});
        stroke(rendition);
        return;
    }
    draw_pixels(rendition);
}

template <class AnyPoint>
void PixelPen::stroke_runs(const VL_Rendition& rendition, std::span<const std::uint32_t> counts,
                           std::span<const AnyPoint* const> firsts) {
    if (!round_off_near_runs(counts, firsts)) {
        for (std::size_t run = 0; run < counts.size(); ++run) {
            stroke_points(rendition, std::span<const AnyPoint>(firsts[run], counts[run]));
        }
        return;
    }
    draw_rounded_runs(rendition);
}

template <class AnyPoint>
bool PixelPen::round_off_near_runs(std::span<const std::uint32_t> counts,
                                   std::span<const AnyPoint* const> firsts) {
    std::size_t points = 0;
    for (const std::uint32_t count : counts) points += count;
    m_pixels.resize(points);
    m_run_sizes.resize(counts.size());
    // Each pixel is written, and a repeat is written over by the next: whether a fine glyph's
    // next pixel repeats comes in no order that a branch could foresee. A run's first pixel is
    // never a repeat, whatever pixel the run before ended on.
    std::size_t kept = 0;
#if defined(__SSE2__)
    if constexpr (is_pair_of_doubles<AnyPoint>()) {
        // A point's x and y are rounded side by side. No place within the reach rounds to this
        // pair, so a run's first pixel never repeats it.
        constexpr std::int64_t no_pixel = std::numeric_limits<std::int64_t>::min();
        const SideBySideRounding rounding(reach);
        VL_DCI_Point* const pixels = m_pixels.data();
        for (std::size_t run = 0; run < counts.size(); ++run) {
            const std::size_t run_start = kept;
            std::int64_t last = no_pixel;
            const AnyPoint* const first = firsts[run];
            for (const AnyPoint& point : std::span<const AnyPoint>(first, counts[run])) {
                const __m128d place = _mm_loadu_pd(&point.x);
                if (!rounding.is_near(place)) return false;
                const __m128i rounded = rounding.nearest(place);
                const std::int64_t pair = SideBySideRounding::pair_of(rounded);
                SideBySideRounding::write(pixels[kept], rounded);
                kept += pair == last ? 0 : 1;
                last = pair;
            }
            m_run_sizes[run] = std::uint32_t(kept - run_start);
        }
        m_pixels.resize(kept);
        return true;
    }
#endif
    for (std::size_t run = 0; run < counts.size(); ++run) {
        const std::size_t run_start = kept;
        bool is_first = true;
        std::int32_t last_x = 0;
        std::int32_t last_y = 0;
        for (const AnyPoint& point : std::span<const AnyPoint>(firsts[run], counts[run])) {
            if (!is_near(point)) return false;
            const std::int32_t x = nearest(point.x);
            const std::int32_t y = nearest(point.y);
            const bool repeats = !is_first & (x == last_x) & (y == last_y);
            VL_DCI_Point& pixel = m_pixels[kept];
            pixel.x = x;
            pixel.y = y;
            pixel.z = 0;
            kept += repeats ? 0 : 1;
            is_first = false;
            last_x = x;
            last_y = y;
        }
        m_run_sizes[run] = std::uint32_t(kept - run_start);
    }
    m_pixels.resize(kept);
    return true;
}

template <class AnyPoint>
bool PixelPen::round_off_near(std::span<const AnyPoint> points) {
#if defined(__SSE2__)
    if constexpr (is_pair_of_doubles<AnyPoint>()) {
        // A point's x and y are rounded side by side, as those of one run.
        if (points.size() <= std::numeric_limits<std::uint32_t>::max()) {
            const std::uint32_t count = std::uint32_t(points.size());
            const AnyPoint* const first = points.data();
            return round_off_near_runs(std::span(&count, 1), std::span(&first, 1));
        }
    }
#endif
    m_pixels.resize(points.size());
    PixelRun run(m_pixels);
    for (const AnyPoint& point : points) {
        if (!is_near(point)) return false;
        run.keep(pixel_of(point));
    }
    return true;
}

/// Points that fall on one pixel in a row count once. Whether a fine curve's next point falls on
/// the pixel of the one before comes in no order that a branch could foresee, so each pixel is
/// written and a repeat is written over by the next.
template <class AnyPoint>
void PixelPen::round_off_points(std::span<const AnyPoint> points) {
    m_pixels.resize(points.size());
    PixelRun run(m_pixels);
    for (const AnyPoint& point : points) run.keep(pixel_of(point));
}

template <class AnyPoint>
void PixelPen::draw_polygon_of(const VL_Rendition& rendition, std::span<const AnyPoint> points,
                               bool filled) {
    if (!std::all_of(points.begin(), points.end(), is_near<AnyPoint>)) {
        start();
        for (const AnyPoint& point : points) add({point.x, point.y});
        if (filled) fill(rendition);
        close();
        stroke(rendition);
        return;
    }
    round_off_points(points);
    draw_rounded_polygon(rendition, filled);
}

template <class AnyPoint>
void PixelPen::draw_contours_of(const VL_Rendition& rendition,
                                std::span<const std::uint32_t> counts,
                                std::span<const AnyPoint> points) {
    if (!round_contours_near(counts, points)) {
        start();
        for (const AnyPoint& point : points) add({point.x, point.y});
        draw_contours(rendition, counts);
        return;
    }
    draw_rounded_contours(rendition);
}

/// Rounds each point once into the figure that `fill_contours` fills, and notes where in it each
/// contour's closed outline lies: the figure leaves out a pixel that repeats the one before, as
/// the outline does, so the outline is the figure's run from its contour's first pixel (or the
/// one before, which that pixel repeats) to the first pixel again. False, with the figure
/// unfinished, at the first point beyond the pen's reach, also one that no contour takes.
template <class AnyPoint>
bool PixelPen::round_contours_near(std::span<const std::uint32_t> counts,
                                   std::span<const AnyPoint> points) {
    // Each contour adds its first pixel again, and the way back to the first contour.
    m_pixels.resize(points.size() + 2 * counts.size());
    m_outlines.clear();
    PixelRun run(m_pixels);
    VL_DCI_Point figure_start{};
    std::size_t first = 0;
    for (const std::uint32_t count : counts) {
        if (count > points.size() - first) break;
        if (count == 0) continue;
        const std::span<const AnyPoint> contour = points.subspan(first, count);
        if (!is_near(contour[0])) return false;
        const VL_DCI_Point contour_start = pixel_of(contour[0]);
        run.keep(contour_start);
        const std::size_t outline_first = run.kept() - 1;
        for (const AnyPoint& point : contour.subspan(1)) {
            if (!is_near(point)) return false;
            run.keep(pixel_of(point));
        }
        run.keep(contour_start);
        m_outlines.push_back({outline_first, run.kept() - outline_first});
        if (first == 0) figure_start = contour_start;
        if (first > 0) run.keep(figure_start);
        first += count;
    }
    return std::all_of(points.begin() + std::ptrdiff_t(first), points.end(), is_near<AnyPoint>);
}

/// What lies within `limit` of the origin along both axes, of a polygon or of a segment.
std::vector<Place> polygon_within(std::vector<Place> corners, double limit);
bool segment_within(Place& from, Place& to, double limit);

}  // namespace DL
