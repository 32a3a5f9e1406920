#include "graphics/displaylist/display_list.h"

#include <memory>

namespace DL {
namespace {

constexpr int kGroupSize = 32;
constexpr std::size_t kLookAhead = 8;
/// How far ahead a found drawable's slot is asked for, so that it waits in the cache by the time
/// that the drawable itself is asked for.
constexpr std::size_t kSlotLookAhead = 2 * kLookAhead;

/// How many pixels a drawable may reach beyond its bounds, by rounding and a wide line.
constexpr double kPixelMargin = 4;

/// The most points that runs filed together hold, so that a zoom still passes over most of a
/// large figure's runs by their bounds.
constexpr std::size_t kMostPointsOfRuns = 64;

}  // namespace

DisplayList::DisplayList(const VL_Renderer& renderer) : pen(renderer.data), m_renderer(renderer) {}

DisplayList::~DisplayList() {
    for (Drawable* drawable : m_drawables) std::destroy_at(drawable);
}

std::span<const std::uint32_t> DisplayList::keep(std::span<const std::uint32_t> counts) {
    auto* copy =
        static_cast<std::uint32_t*>(m_memory.allocate(counts.size_bytes(), alignof(std::uint32_t)));
    std::uninitialized_copy(counts.begin(), counts.end(), copy);
    return {copy, counts.size()};
}

void DisplayList::add(Drawable* drawable) {
    file_runs();
    add_now(drawable);
}

void DisplayList::add_now(Drawable* drawable) {
    drawable->add_bounds(m_extent);
    m_drawables.push_back(drawable);
}

void DisplayList::add_run(const VL_Rendition* rendition, std::span<const Point> points,
                          std::uint32_t user_tag, std::int32_t view_tag) {
    const bool joins = m_runs.rendition == rendition && m_runs.user_tag == user_tag &&
                       m_runs.view_tag == view_tag &&
                       m_runs.points.size() + points.size() <= kMostPointsOfRuns;
    if (!joins) {
        file_runs();
        m_runs.rendition = rendition;
        m_runs.user_tag = user_tag;
        m_runs.view_tag = view_tag;
    }
    m_runs.points.insert(m_runs.points.end(), points.begin(), points.end());
    m_runs.counts.push_back(std::uint32_t(points.size()));
}

void DisplayList::file_runs() {
    if (m_runs.counts.empty()) return;
    Drawable* drawable = nullptr;
    if (m_runs.counts.size() == 1) {
        drawable = make_points<Polyline>(m_runs.rendition, m_runs.points);
    } else {
        drawable = make_points<Runs>(m_runs.rendition, m_runs.points, keep(m_runs.counts));
    }
    drawable->user_tag = m_runs.user_tag;
    drawable->view_tag = m_runs.view_tag;
    add_now(drawable);
    m_runs.points.clear();
    m_runs.counts.clear();
    m_runs.rendition = nullptr;
}

void DisplayList::set_logical_bounds(const Window& bounds) {
    m_logical = bounds;
    recompute_transform();
}

void DisplayList::set_screen_bounds(const Bounds& bounds) {
    m_screen = bounds;
    recompute_transform();
}

void DisplayList::pick(VL_Selector_Data& selector, const Bounds& pixels) {
    m_selector = &selector;
    m_last_tag.reset();
    pen.renderer = &selector;
    draw_bounded(pixels);
    pen.renderer = m_renderer.data;
    m_selector = nullptr;
}

void DisplayList::recompute_transform() {
    m_transform = Mapping::between(m_logical, Window::of(m_screen));
}

Bounds DisplayList::logical_area_of(const Bounds& pixels) const {
    const Window area =
        m_transform.inverse()(Window{pixels.x0 - kPixelMargin, pixels.y0 - kPixelMargin,
                                     pixels.x1 + kPixelMargin, pixels.y1 + kPixelMargin});
    const auto [x0, x1] = std::minmax(area.x0, area.x1);
    const auto [y0, y1] = std::minmax(area.y0, area.y1);
    return {to_scalar(x0 - 1), to_scalar(y0 - 1), to_scalar(x1 + 1), to_scalar(y1 + 1)};
}

void DisplayList::draw_bounded(const Bounds& pixels) {
    file_runs();
    const Bounds area = logical_area_of(pixels);
    // By position, since a drawable may file others while it draws.
    if (area.contains(m_extent)) {
        const std::size_t count = m_drawables.size();
        for (std::size_t position = 0; position < count; ++position)
            draw_one(*m_drawables[position]);
        return;
    }
    if (m_index.size() != m_drawables.size()) m_index = BoundsIndex(bounds_of_all(), kGroupSize);
    const std::vector<std::uint32_t> positions = m_index.overlapping(area);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Those found lie anywhere in memory, and so do their slots: asking for the later ones
        // early hides the wait.
        if (i + kSlotLookAhead < positions.size())
            __builtin_prefetch(&m_drawables[positions[i + kSlotLookAhead]]);
        if (i + kLookAhead < positions.size())
            __builtin_prefetch(m_drawables[positions[i + kLookAhead]]);
        draw_one(*m_drawables[positions[i]]);
    }
}

std::vector<Bounds> DisplayList::bounds_of_all() const {
    std::vector<Bounds> all(m_drawables.size());
    for (std::size_t position = 0; position < all.size(); ++position)
        m_drawables[position]->add_bounds(all[position]);
    return all;
}

void DisplayList::draw_one(const Drawable& drawable) {
    if (drawable.is_hidden()) return;
    if (m_selector && drawable.user_tag != m_last_tag) {
        m_selector->key = reinterpret_cast<std::uintptr_t>(&drawable);
        m_selector->primitive_number = 0;
        m_last_tag = drawable.user_tag;
    }
    drawable.draw(*this);
}

}  // namespace DL
