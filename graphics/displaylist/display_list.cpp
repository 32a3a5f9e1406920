#include "graphics/displaylist/display_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace DL {
namespace {

constexpr int kGroupSize = 32;
constexpr std::size_t kLookAhead = 8;
/// How far ahead a found drawable's slot is asked for, so that it waits in the cache by the time
/// that the drawable itself is asked for.
constexpr std::size_t kSlotLookAhead = 2 * kLookAhead;
/// Room for the places of the parts from the one drawn to the farthest one asked for.
constexpr std::size_t kPlacesAhead = 32;
static_assert(kPlacesAhead > kSlotLookAhead);

/// How many pixels a drawable may reach beyond its bounds, by rounding and a wide line.
constexpr double kPixelMargin = 4;

/// The most points that runs filed together hold, so that a zoom still passes over most of a
/// large figure's runs by their bounds.
constexpr std::size_t kMostPointsOfRuns = 64;

/// The most lines filed together. Each is found by its own bounds, so this only spreads the cost
/// of the drawable that holds them.
constexpr std::size_t kMostLines = 256;

constexpr std::size_t kPointsOfALine = 2;

/// A zoom draws from the index's notes where the groups of the index that meet it hold at most
/// this share of all parts. Beyond it the notes of those found lie over too much of the index,
/// read out of their order, and reading the drawables in the order of their memory is cheaper.
constexpr std::size_t kFewShare = 16;

/// What the index notes of a part: that it is a line of Lines, and at which corners of its bounds
/// the line starts, so that a zoom draws the line from the index without reading it.
constexpr std::uint8_t kIsLine = 1;
constexpr std::uint8_t kStartsAtRight = 2;
constexpr std::uint8_t kStartsAtTop = 4;

std::uint8_t note_of(const Lines::Line& line) {
    std::uint8_t note = kIsLine;
    if (line.start.x > line.end.x) note |= kStartsAtRight;
    if (line.start.y > line.end.y) note |= kStartsAtTop;
    return note;
}

/// The line of a part whose bounds and note these are.
std::pair<Point, Point> line_of(const Bounds& bounds, std::uint8_t note) {
    const bool starts_at_right = note & kStartsAtRight;
    const bool starts_at_top = note & kStartsAtTop;
    const Point start{starts_at_right ? bounds.x1 : bounds.x0,
                      starts_at_top ? bounds.y1 : bounds.y0};
    const Point end{starts_at_right ? bounds.x0 : bounds.x1, starts_at_top ? bounds.y0 : bounds.y1};
    return {start, end};
}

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

KeptRuns DisplayList::keep_runs(std::span<const std::uint32_t> counts,
                                std::span<const std::uint32_t> after) {
    static_assert(alignof(Bounds) <= alignof(std::uint32_t));
    const std::size_t run_count = counts.size() + after.size();
    void* room = m_memory.allocate(run_count * (sizeof(std::uint32_t) + sizeof(Bounds)),
                                   alignof(std::uint32_t));
    auto* copy = static_cast<std::uint32_t*>(room);
    std::uint32_t* end = std::uninitialized_copy(counts.begin(), counts.end(), copy);
    end = std::uninitialized_copy(after.begin(), after.end(), end);
    auto* run_bounds = reinterpret_cast<Bounds*>(end);
    std::uninitialized_default_construct_n(run_bounds, run_count);
    return {{copy, run_count}, run_bounds};
}

void DisplayList::add(Drawable* drawable) {
    file_runs();
    add_now(drawable);
}

void DisplayList::add_now(Drawable* drawable) {
    drawable->add_bounds(m_extent);
    add_widened(drawable);
}

void DisplayList::add_widened(Drawable* drawable) {
    m_drawables.push_back(drawable);
    m_part_count += drawable->part_count();
}

void DisplayList::add_run(const VL_Rendition* rendition, std::span<const Point> points,
                          std::uint32_t user_tag, std::int32_t view_tag) {
    const Tags tags{user_tag, view_tag};
    if (joins_lines(rendition, points, tags)) {
        m_runs.lines.push_back({tags, points[0], points[1]});
        return;
    }
    take_back_last_line(rendition, tags);
    if (!goes_on_runs(rendition, points.size(), user_tag, view_tag)) {
        file_runs();
        m_runs.rendition = rendition;
        m_runs.user_tag = user_tag;
        m_runs.view_tag = view_tag;
    }
    wait_with_runs(points);
}

void DisplayList::add_runs(const VL_Rendition* rendition, std::span<const std::uint32_t> counts,
                           std::span<const Point> points, std::uint32_t user_tag,
                           std::int32_t view_tag) {
    const std::span<const std::span<Point>> room = make_room(rendition, counts, user_tag, view_tag);
    if (!room.empty()) {
        std::size_t first = 0;
        for (const std::span<Point> piece : room) {
            std::ranges::copy(points.subspan(first, piece.size()), piece.begin());
            first += piece.size();
        }
        file_room();
        return;
    }
    std::size_t first = 0;
    for (const std::uint32_t count : counts) {
        const std::span<const Point> run = points.subspan(first, count);
        first += count;
        if (!goes_on_runs(rendition, run.size(), user_tag, view_tag)) {
            add_run(rendition, run, user_tag, view_tag);
            continue;
        }
        wait_with_runs(run);
    }
}

bool DisplayList::goes_on_runs(const VL_Rendition* rendition, std::size_t count,
                               std::uint32_t user_tag, std::int32_t view_tag) const {
    // With no lines waiting, a polyline joins neither lines nor takes one back: it goes on the
    // runs wherever they are of its rendition and tags and have room for it.
    return m_runs.lines.empty() && m_runs.rendition == rendition && m_runs.user_tag == user_tag &&
           m_runs.view_tag == view_tag && m_runs.point_count + count <= kMostPointsOfRuns;
}

bool DisplayList::would_join_lines(const VL_Rendition* rendition, std::size_t count,
                                   const Tags& tags) const {
    if (count != kPointsOfALine) return false;
    if (m_runs.rendition != rendition || m_runs.view_tag != tags.view) return false;
    if (!m_runs.lines.empty()) {
        return m_runs.lines.back().tags.user != tags.user && m_runs.lines.size() < kMostLines;
    }
    // Lines of one entity stay runs, as the strokes of a figure.
    const bool waits_as_lone_line =
        m_runs.counts.size() == 1 && m_runs.point_count == kPointsOfALine;
    return waits_as_lone_line && m_runs.user_tag != tags.user;
}

bool DisplayList::joins_lines(const VL_Rendition* rendition, std::span<const Point> points,
                              const Tags& tags) {
    if (!would_join_lines(rendition, points.size(), tags)) return false;
    if (!m_runs.lines.empty()) return true;

    // The lone line that waits as a run becomes the first of the lines.
    const Tags waiting{m_runs.user_tag, m_runs.view_tag};
    const Point* line = m_runs.points();
    m_runs.lines.push_back({waiting, line[0], line[1]});
    m_memory.give_back_last(m_runs.place, m_runs.end());
    m_runs.place = nullptr;
    m_runs.kind_size = 0;
    m_runs.point_count = 0;
    m_runs.counts.clear();
    m_runs.bounds.clear();
    return true;
}

void DisplayList::take_back_last_line(const VL_Rendition* rendition, const Tags& tags) {
    if (m_runs.lines.empty() || m_runs.rendition != rendition) return;
    const Lines::Line last = m_runs.lines.back();
    if (last.tags.user != tags.user || last.tags.view != tags.view) return;
    m_runs.lines.pop_back();
    file_runs();
    m_runs.rendition = rendition;
    wait_as_run(last);
}

void DisplayList::wait_as_run(const Lines::Line& line) {
    m_runs.user_tag = line.tags.user;
    m_runs.view_tag = line.tags.view;
    wait_with_runs(std::array{line.start, line.end});
}

void DisplayList::wait_with_runs(std::span<const Point> points) {
    // The bounds' room first, so that nothing after the count takes memory but the points'.
    m_runs.bounds.reserve(m_runs.bounds.size() + 1);
    m_runs.counts.push_back(std::uint32_t(points.size()));
    Point* room = nullptr;
    try {
        room = waiting_room(m_runs.counts.size(), points.size());
    } catch (...) {
        m_runs.counts.pop_back();
        throw;
    }
    m_runs.bounds.push_back(widened_by(Bounds(), points));
    std::ranges::copy(points, room);
    m_runs.point_count += points.size();
}

Point* DisplayList::waiting_room(std::size_t run_count, std::size_t count) {
    static_assert(sizeof(Runs) >= sizeof(Polyline) && alignof(Runs) == alignof(Polyline));
    static_assert(sizeof(Polyline) % alignof(Point) == 0 && sizeof(Runs) % alignof(Point) == 0);
    const std::size_t kind_size = run_count > 1 ? sizeof(Runs) : sizeof(Polyline);
    const std::size_t room_size = count * sizeof(Point);
    if (m_runs.place) {
        // A drawable of runs takes more room in front of the points than a polyline.
        const std::size_t shift = kind_size > m_runs.kind_size ? kind_size - m_runs.kind_size : 0;
        if (m_memory.grow(m_runs.end(), shift + room_size)) {
            if (shift > 0) {
                const Point* waiting = m_runs.points();
                m_runs.kind_size = kind_size;
                std::memmove(m_runs.points(), waiting, m_runs.point_count * sizeof(Point));
            }
            return m_runs.points() + m_runs.point_count;
        }
    }
    const std::size_t kept_size = m_runs.point_count * sizeof(Point);
    auto* place = static_cast<std::byte*>(
        m_memory.allocate(kind_size + kept_size + room_size, alignof(Runs)));
    auto* points = reinterpret_cast<Point*>(place + kind_size);
    if (m_runs.place) std::ranges::copy(std::span(m_runs.points(), m_runs.point_count), points);
    m_runs.place = place;
    m_runs.kind_size = kind_size;
    return points + m_runs.point_count;
}

void DisplayList::file_runs() {
    if (m_runs.lines.size() > 1) {
        Lines* lines = make_lines(m_runs.rendition, m_runs.lines);
        m_runs.lines.clear();
        m_runs.rendition = nullptr;
        add_now(lines);
        return;
    }
    if (m_runs.lines.size() == 1) {
        wait_as_run(m_runs.lines.front());
        m_runs.lines.clear();
    }
    if (m_runs.counts.empty()) return;
    file_waiting(m_runs.counts.size() > 1 ? keep_runs(m_runs.counts) : KeptRuns());
}

void DisplayList::file_waiting(const KeptRuns& kept) {
    const auto count = std::uint32_t(m_runs.point_count);
    Point* points = m_runs.points();
    Drawable* drawable = nullptr;
    if (m_runs.counts.size() == 1) {
        void* place = reinterpret_cast<std::byte*>(points) - sizeof(Polyline);
        drawable =
            new (place) Polyline(Polything::Place(sizeof(Polyline)), m_runs.rendition, count);
    } else {
        void* place = reinterpret_cast<std::byte*>(points) - sizeof(Runs);
        drawable = new (place) Runs(Polything::Place(sizeof(Runs)), m_runs.rendition, count,
                                    kept.counts, kept.run_bounds);
        std::ranges::copy(m_runs.bounds, kept.run_bounds);
    }
    drawable->tags = {m_runs.user_tag, m_runs.view_tag};
    for (const Bounds& run : m_runs.bounds) m_extent.add(run);
    add_widened(drawable);
    forget_waiting();
}

void DisplayList::forget_waiting() {
    m_runs.place = nullptr;
    m_runs.kind_size = 0;
    m_runs.point_count = 0;
    m_runs.counts.clear();
    m_runs.bounds.clear();
    m_runs.rendition = nullptr;
}

std::span<const std::span<Point>> DisplayList::make_room(const VL_Rendition* rendition,
                                                         std::span<const std::uint32_t> counts,
                                                         std::uint32_t user_tag,
                                                         std::int32_t view_tag) {
    m_room.groups.clear();
    m_room.pieces.clear();
    if (counts.empty() || !m_runs.lines.empty()) return {};
    const Tags tags{user_tag, view_tag};
    const bool joins = goes_on_runs(rendition, counts.front(), user_tag, view_tag);
    // Without lines waiting, a polyline that neither joins them nor goes on the runs that wait
    // begins runs of its own.
    if (!joins && would_join_lines(rendition, counts.front(), tags)) return {};
    m_room.rendition = rendition;
    m_room.tags = tags;
    m_room.counts = counts;
    m_room.joins = joins;
    m_room.kept_waiting = KeptRuns();
    plan_room_groups();
    try {
        lay_out_room();
    } catch (...) {
        give_back_room();
        throw;
    }
    return m_room.pieces;
}

void DisplayList::plan_room_groups() {
    std::size_t points_together = m_room.joins ? m_runs.point_count : 0;
    m_room.groups.push_back({});
    for (std::size_t run = 0; run < m_room.counts.size(); ++run) {
        const std::size_t count = m_room.counts[run];
        // A polyline that the runs before it have no room for begins runs of its own.
        if (run > 0 && points_together + count > kMostPointsOfRuns) {
            RoomGroup next;
            next.first_run = run;
            m_room.groups.push_back(next);
            points_together = 0;
        }
        RoomGroup& group = m_room.groups.back();
        ++group.run_count;
        group.point_count += count;
        points_together += count;
    }
}

void DisplayList::lay_out_room() {
    const std::span<const std::uint32_t> counts = m_room.counts;
    // Until the room takes memory, giving it back gives back nothing.
    m_room.mark = m_memory.mark();
    std::size_t first_new = 0;
    if (m_room.joins) {
        const RoomGroup& joining = m_room.groups.front();
        Point* room = waiting_room(m_runs.counts.size() + joining.run_count, joining.point_count);
        // The points that wait stay, wherever they now lie.
        m_room.mark = {m_memory.mark().block, m_runs.end()};
        m_room.pieces.emplace_back(room, joining.point_count);
        if (m_room.groups.size() > 1) {
            m_room.kept_waiting = keep_runs(m_runs.counts, counts.first(joining.run_count));
        }
        first_new = 1;
    } else if (m_runs.counts.size() > 1) {
        m_room.kept_waiting = keep_runs(m_runs.counts);
    }
    for (std::size_t at = first_new; at < m_room.groups.size(); ++at) {
        RoomGroup& group = m_room.groups[at];
        group.kind_size = group.run_count > 1 ? sizeof(Runs) : sizeof(Polyline);
        group.place = static_cast<std::byte*>(
            m_memory.allocate(group.kind_size + group.point_count * sizeof(Point), alignof(Runs)));
        m_room.pieces.emplace_back(reinterpret_cast<Point*>(group.place + group.kind_size),
                                   group.point_count);
        const bool is_filed_at_once = at + 1 < m_room.groups.size();
        if (is_filed_at_once && group.run_count > 1) {
            group.kept = keep_runs(counts.subspan(group.first_run, group.run_count));
        }
    }
}

void DisplayList::file_room(std::span<const Bounds> run_bounds) {
    try {
        if (m_drawables.capacity() < m_drawables.size() + m_room.groups.size() + 1) {
            m_drawables.reserve(
                std::max(m_drawables.size() + m_room.groups.size() + 1, 2 * m_drawables.size()));
        }
        m_runs.counts.reserve(m_runs.counts.size() + m_room.counts.size());
        m_runs.bounds.reserve(m_runs.bounds.size() + m_room.counts.size());
        if (run_bounds.size() != m_room.counts.size()) run_bounds = bounds_of_room();
    } catch (...) {
        give_back_room();
        throw;
    }
    // Nothing below takes memory.
    if (!m_room.joins && !m_runs.counts.empty()) file_waiting(m_room.kept_waiting);
    const std::span<const std::uint32_t> counts = m_room.counts;
    for (std::size_t at = 0; at < m_room.groups.size(); ++at) {
        const RoomGroup& group = m_room.groups[at];
        const std::span<const std::uint32_t> runs =
            counts.subspan(group.first_run, group.run_count);
        const std::span<const Bounds> bounds = run_bounds.subspan(group.first_run, group.run_count);
        KeptRuns kept = group.kept;
        if (at == 0 && m_room.joins) {
            m_runs.counts.insert(m_runs.counts.end(), runs.begin(), runs.end());
            m_runs.bounds.insert(m_runs.bounds.end(), bounds.begin(), bounds.end());
            kept = m_room.kept_waiting;
        } else {
            m_runs.rendition = m_room.rendition;
            m_runs.user_tag = m_room.tags.user;
            m_runs.view_tag = m_room.tags.view;
            m_runs.place = group.place;
            m_runs.kind_size = group.kind_size;
            m_runs.point_count = 0;
            m_runs.counts.assign(runs.begin(), runs.end());
            m_runs.bounds.assign(bounds.begin(), bounds.end());
        }
        m_runs.point_count += group.point_count;
        if (at + 1 < m_room.groups.size()) file_waiting(kept);
    }
    m_room.groups.clear();
    m_room.pieces.clear();
}

std::span<const Bounds> DisplayList::bounds_of_room() {
    m_room.run_bounds.resize(m_room.counts.size());
    for (std::size_t at = 0; at < m_room.groups.size(); ++at) {
        const RoomGroup& group = m_room.groups[at];
        const std::span<const Point> piece = m_room.pieces[at];
        std::size_t first = 0;
        for (std::size_t run = group.first_run; run < group.first_run + group.run_count; ++run) {
            const std::uint32_t count = m_room.counts[run];
            m_room.run_bounds[run] = widened_by(Bounds(), piece.subspan(first, count));
            first += count;
        }
    }
    return m_room.run_bounds;
}

void DisplayList::give_back_room() {
    m_memory.give_back_since(m_room.mark);
    m_room.groups.clear();
    m_room.pieces.clear();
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
    if (m_index.size() != m_part_count) index_parts();
    // A pick reads the tags of each part it draws, which the index does not hold.
    if (!m_selector) {
        const std::size_t most = std::max(m_part_count / kFewShare, std::size_t(kGroupSize));
        const std::optional<std::vector<BoundsIndex::Found>> few =
            m_index.overlapping_few(area, most);
        if (few) {
            draw_few(*few);
            return;
        }
    }
    draw_found(m_index.overlapping(area));
}

void DisplayList::draw_found(std::span<const std::uint32_t> found) {
    // Those found lie anywhere in memory, and so do their slots: asking for the later ones early
    // hides the wait. Each place is searched once, in order, from the one before, and kept until
    // it is drawn. A drawable may draw several of those found at once, so each one is asked for
    // in its turn, not only the one at the look-ahead's distance.
    std::array<PartPlace, kPlacesAhead> ahead;
    std::size_t placed = 0;
    std::size_t asked = 0;
    std::uint32_t from = 0;
    for (std::size_t i = 0; i < found.size();) {
        for (; placed < std::min(found.size(), i + kSlotLookAhead + 1); ++placed) {
            const PartPlace place = place_of(found[placed], from);
            from = place.drawable;
            ahead[placed % kPlacesAhead] = place;
            __builtin_prefetch(&m_drawables[place.drawable]);
        }
        // The asking stays here: the compiler drops a call to a function that only asks, as one
        // that does nothing. A part that follows the one found before it lies beside that one,
        // where the processor's own look-ahead finds it, as it does for a whole replay. Parts
        // that a drawable drew together with an earlier one are not asked for any more.
        asked = std::max(asked, i);
        for (; asked < std::min(placed, i + kLookAhead + 1); ++asked) {
            if (asked > 0 && found[asked] == found[asked - 1] + 1) continue;
            for (const void* address : memory_of(ahead[asked % kPlacesAhead])) {
                __builtin_prefetch(address);
            }
        }
        i += draw_parts(ahead[i % kPlacesAhead], found.subspan(i));
    }
}

void DisplayList::draw_few(std::span<const BoundsIndex::Found> found) {
    // The drawables of those found lie anywhere in memory: each is asked for ahead, from a place
    // searched apart from the one drawn.
    std::uint32_t from = 0;
    std::uint32_t ahead_from = 0;
    std::size_t asked = 0;
    for (std::size_t i = 0; i < found.size();) {
        for (; asked < std::min(found.size(), i + kLookAhead + 1); ++asked) {
            const PartPlace place = place_of(found[asked].position, ahead_from);
            ahead_from = place.drawable;
            __builtin_prefetch(m_drawables[place.drawable]);
        }
        const PartPlace place = place_of(found[i].position, from);
        from = place.drawable;
        i += draw_few_parts(place, found.subspan(i));
    }
}

std::size_t DisplayList::draw_few_parts(PartPlace place,
                                        std::span<const BoundsIndex::Found> found) {
    const Drawable& drawable = *m_drawables[place.drawable];
    const std::uint32_t first = found.front().position - place.part;
    std::size_t count = 1;
    if (!m_first_parts.empty()) {
        const std::uint32_t end = m_first_parts[place.drawable + 1];
        while (count < found.size() && found[count].position < end) ++count;
    }
    if (drawable.is_hidden()) return count;
    for (const BoundsIndex::Found& part : found.first(count)) {
        const std::uint8_t note = m_index.note_at(part.slot);
        if (note & kIsLine) {
            const auto [start, end] = line_of(m_index.bounds_at(part.slot), note);
            static_cast<const Lines&>(drawable).draw_between(*this, start, end);
        } else {
            drawable.draw_parts(*this, std::span(&part.position, 1), first);
        }
    }
    return count;
}

void DisplayList::index_parts() {
    std::vector<Bounds> all(m_part_count);
    std::vector<std::uint8_t> notes(m_part_count);
    m_first_parts.clear();
    const bool is_one_part_each = m_part_count == m_drawables.size();
    if (!is_one_part_each) m_first_parts.reserve(m_drawables.size() + 1);
    std::uint32_t position = 0;
    for (const Drawable* drawable : m_drawables) {
        if (!is_one_part_each) m_first_parts.push_back(position);
        const std::uint32_t parts = drawable->part_count();
        // Only lines are drawables of more than one part.
        const auto* lines = parts > 1 ? dynamic_cast<const Lines*>(drawable) : nullptr;
        for (std::uint32_t part = 0; part < parts; ++part) {
            if (lines) notes[position] = note_of(*lines->line_at(part));
            drawable->add_part_bounds(part, all[position++]);
        }
    }
    if (!is_one_part_each) m_first_parts.push_back(position);
    m_index = BoundsIndex(all, notes, kGroupSize);
}

DisplayList::PartPlace DisplayList::place_of(std::uint32_t position, std::uint32_t from) const {
    if (m_first_parts.empty()) return {position, 0};
    // Mostly the part is one of the same drawable as the last, or of the next.
    for (std::uint32_t near = from; near < from + 2 && near + 1 < m_first_parts.size(); ++near) {
        if (position < m_first_parts[near + 1]) return {near, position - m_first_parts[near]};
    }
    const auto after =
        std::upper_bound(m_first_parts.begin() + from, m_first_parts.end(), position);
    const auto drawable = std::uint32_t(after - m_first_parts.begin() - 1);
    return {drawable, position - m_first_parts[drawable]};
}

std::array<const void*, 3> DisplayList::memory_of(PartPlace place) const {
    const Drawable* drawable = m_drawables[place.drawable];
    std::array<const void*, 3> addresses{drawable, drawable, drawable};
    if (m_first_parts.empty()) return addresses;
    const std::uint32_t parts = m_first_parts[place.drawable + 1] - m_first_parts[place.drawable];
    // Only lines are drawables of more than one part. A line may end on the next cache line.
    if (parts > 1) {
        const auto* line = reinterpret_cast<const std::byte*>(
            static_cast<const Lines*>(drawable)->line_at(place.part));
        addresses[1] = line;
        addresses[2] = line + sizeof(Lines::Line) - 1;
    }
    return addresses;
}

void DisplayList::select_now(const Tags& tags) {
    m_selector->key = reinterpret_cast<std::uintptr_t>(&tags);
    m_selector->primitive_number = 0;
    m_last_tag = tags.user;
}

void DisplayList::draw_one(const Drawable& drawable) {
    if (drawable.is_hidden()) return;
    select(drawable.tags);
    drawable.draw(*this);
}

std::size_t DisplayList::draw_parts(PartPlace place, std::span<const std::uint32_t> positions) {
    const Drawable& drawable = *m_drawables[place.drawable];
    const std::uint32_t first = positions.front() - place.part;
    std::size_t count = 1;
    if (!m_first_parts.empty()) {
        const std::uint32_t end = m_first_parts[place.drawable + 1];
        while (count < positions.size() && positions[count] < end) ++count;
    }
    if (!drawable.is_hidden()) drawable.draw_parts(*this, positions.first(count), first);
    return count;
}

}  // namespace DL
