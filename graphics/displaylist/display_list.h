#pragma once

#include <array>

#include "graphics/core/render/selector.h"
#include "graphics/displaylist/bounds_index.h"
#include "graphics/displaylist/drawable.h"
#include "graphics/displaylist/list_memory.h"
#include "graphics/displaylist/pixel_pen.h"

namespace DL {

/// Counts of runs kept in a display list's memory, with room right behind them for the bounds of
/// each run.
struct KeptRuns {
    std::span<const std::uint32_t> counts;
    Bounds* run_bounds = nullptr;
};

/// A picture that is kept, to be drawn again at any zoom. It shows its logical bounds on its screen
/// bounds, and draws what may be visible there in the order of filing.
class DisplayList {
public:
    explicit DisplayList(const VL_Renderer& renderer);
    ~DisplayList();
    DisplayList(const DisplayList&) = delete;

    /// A drawable in this list's memory, which must then be given to `add`.
    template <class Kind, class... Arguments>
    Kind* make(Arguments&&... arguments) {
        void* place = m_memory.allocate(sizeof(Kind), alignof(Kind));
        return new (place) Kind(std::forward<Arguments>(arguments)...);
    }
    /// A drawable of points in a row (a polyline, polygon or contours) in this list's memory,
    /// with a copy of the points right behind it, which must then be given to `add`.
    template <class Kind, class... Arguments>
    Kind* make_points(const VL_Rendition* rendition, std::span<const Point> points,
                      Arguments&&... arguments) {
        static_assert(sizeof(Kind) % alignof(Point) == 0);
        void* place = m_memory.allocate(sizeof(Kind) + points.size_bytes(), alignof(Kind));
        return new (place) Kind(Polything::Place(sizeof(Kind)), rendition, points,
                                std::forward<Arguments>(arguments)...);
    }
    /// Lines with a copy of these right behind them in this list's memory, which must then be
    /// given to `add`.
    Lines* make_lines(const VL_Rendition* rendition, std::span<const Lines::Line> lines) {
        static_assert(sizeof(Lines) % alignof(Lines::Line) == 0);
        void* place = m_memory.allocate(sizeof(Lines) + lines.size_bytes(), alignof(Lines));
        return new (place) Lines(Lines::Place(), rendition, lines);
    }
    /// A copy of the counts in this list's memory.
    std::span<const std::uint32_t> keep(std::span<const std::uint32_t> counts);
    /// A copy of these counts and those `after` them in this list's memory, with room for the
    /// bounds of each of their runs, which the caller notes.
    KeptRuns keep_runs(std::span<const std::uint32_t> counts,
                       std::span<const std::uint32_t> after = {});

    /// Files a drawable under its bounds, and owns it from then on. The bounds are asked of the
    /// drawable again when the index is made: a drawable does not change once it is filed.
    void add(Drawable* drawable);
    /// Files a polyline of a point or more with these tags. Polylines filed one after the other
    /// with one rendition and the same tags become one drawable of their runs, up to a few dozen
    /// points; lines of two points filed one after the other with one rendition and view tag,
    /// each of another user tag than the one before, become one drawable of Lines, up to a few
    /// hundred, unless the entity of the last goes on with another polyline. Either is
    /// filed before anything else is, and before the list is drawn, picked or counted; a polyline
    /// that none follows so is filed as a Polyline.
    void add_run(const VL_Rendition* rendition, std::span<const Point> points,
                 std::uint32_t user_tag, std::int32_t view_tag);
    /// Files polylines of these points, one after the other and each `counts` long, as `add_run`
    /// of each in turn files them.
    void add_runs(const VL_Rendition* rendition, std::span<const std::uint32_t> counts,
                  std::span<const Point> points, std::uint32_t user_tag, std::int32_t view_tag);

    /// Room in this list's memory for the points of polylines each `counts` long, where `add_run`
    /// of each in turn would put them all on runs that wait, those that wait now or runs that
    /// wait after them: the places of their points, one after the other, in pieces that follow
    /// one another in the polylines' points. The caller writes each point at its place and then
    /// files them with `file_room`, or gives the room back with `give_back_room`, and asks
    /// nothing else of the list in between; `counts` must stay as they are until then. Empty,
    /// with nothing made, where a polyline would join lines or take one back: `add_runs` files
    /// those. Memory that runs out throws std::bad_alloc and leaves the list as it was.
    std::span<const std::span<Point>> make_room(const VL_Rendition* rendition,
                                                std::span<const std::uint32_t> counts,
                                                std::uint32_t user_tag, std::int32_t view_tag);
    /// Files the polylines of the room as `add_run` of each in turn files them, without copying
    /// their points. `run_bounds` are the bounds of each polyline's points, one for each, where
    /// the caller found them as it wrote the points; without them the list finds them. Memory
    /// that runs out gives the room back, and throws std::bad_alloc.
    void file_room(std::span<const Bounds> run_bounds = {});
    void give_back_room();
    std::span<Drawable* const> drawables() {
        file_runs();
        return m_drawables;
    }

    void set_logical_bounds(const Window& bounds);
    void set_screen_bounds(const Bounds& bounds);
    const Bounds& screen_bounds() const { return m_screen; }
    /// From display-list units to pixels.
    const Mapping& transform() const { return m_transform; }

    /// Draws what reaches into the screen bounds. The caller has begun a picture.
    void draw() { draw_bounded(m_screen); }

    /// Draws what reaches into `pixels` through a selector, whose key is then the address of the
    /// Tags of each drawable or part, or of the first in a row of those with one user tag.
    void pick(VL_Selector_Data& selector, const Bounds& pixels);
    bool is_picking() const { return m_selector != nullptr; }
    /// While picking, what is drawn next is of these tags: a drawable whose parts have tags of
    /// their own says so before each part.
    void select(const Tags& tags) {
        if (m_selector && tags.user != m_last_tag) select_now(tags);
    }

    PixelPen pen;

private:
    /// Runs that wait to be filed together. Their points lie in the list's memory, where the
    /// drawable that they become is made in front of them, so that they are not copied again.
    struct WaitingRuns {
        const VL_Rendition* rendition = nullptr;
        std::uint32_t user_tag = 0;
        std::int32_t view_tag = 0;
        /// Where the room for the drawable begins, which `kind_size` bytes take up before the
        /// points; null while no point waits.
        std::byte* place = nullptr;
        std::size_t kind_size = 0;
        std::size_t point_count = 0;
        std::vector<std::uint32_t> counts;
        /// Of each run's points, one for each count.
        std::vector<Bounds> bounds;
        /// Lines of two points, in place of the runs while there are any. They share the
        /// rendition and the view tag; the user tag above is the first line's.
        std::vector<Lines::Line> lines;

        Point* points() const { return reinterpret_cast<Point*>(place + kind_size); }
        std::byte* end() const { return reinterpret_cast<std::byte*>(points() + point_count); }
    };
    /// Runs of a room that are filed together, as one drawable.
    struct RoomGroup {
        std::size_t first_run = 0;
        std::size_t run_count = 0;
        std::size_t point_count = 0;
        /// The room made for the drawable, in front of the points, unless the group goes on the
        /// runs that wait.
        std::byte* place = nullptr;
        std::size_t kind_size = 0;
        /// The counts kept for the drawable where it is filed at once and holds more than one.
        KeptRuns kept;
    };
    struct Room {
        const VL_Rendition* rendition = nullptr;
        Tags tags;
        std::span<const std::uint32_t> counts;
        /// Whether the first group goes on the runs that wait; else they are filed first.
        bool joins = false;
        /// The counts kept for the runs that wait, where they are filed with the room.
        KeptRuns kept_waiting;
        std::vector<RoomGroup> groups;
        std::vector<std::span<Point>> pieces;
        /// Of each polyline's points, where the list finds them.
        std::vector<Bounds> run_bounds;
        ListMemory::Mark mark;
    };
    /// Where a part lies.
    struct PartPlace {
        std::uint32_t drawable = 0;
        std::uint32_t part = 0;
    };

    /// Whether a polyline of these points and tags joins the lines that wait, which a lone line
    /// that waits as a run becomes first.
    bool joins_lines(const VL_Rendition* rendition, std::span<const Point> points,
                     const Tags& tags);
    /// Whether a polyline of `count` points and these tags would join the lines that wait.
    bool would_join_lines(const VL_Rendition* rendition, std::size_t count, const Tags& tags) const;
    /// Puts a polyline of these points on the runs that wait, where they already have their
    /// rendition and tags.
    void wait_with_runs(std::span<const Point> points);
    /// Room for `count` more points at the end of the runs that wait, which will be `run_count`
    /// runs: grown in place, or made anew with the points that wait moved there. The points that
    /// wait stay as they are if memory runs out.
    Point* waiting_room(std::size_t run_count, std::size_t count);
    /// Makes the drawable of the runs that wait, in front of their points, and files it, with
    /// counts kept before where they are more than one run, and the bounds of each run noted
    /// behind them. The runs' bounds widen the list's extent.
    void file_waiting(const KeptRuns& kept);
    /// The bounds of each polyline of the room, from the points written there.
    std::span<const Bounds> bounds_of_room();
    void forget_waiting();
    /// Splits the polylines of a room into the runs that are filed together.
    void plan_room_groups();
    void lay_out_room();
    /// Whether a polyline of `count` points and these tags goes on the runs that wait, with no
    /// lines waiting, as `add_run` would put it there.
    bool goes_on_runs(const VL_Rendition* rendition, std::size_t count, std::uint32_t user_tag,
                      std::int32_t view_tag) const;
    /// A polyline of the entity whose line waits last among the lines joins that line's run, as
    /// it would have had the line waited alone: the line leaves the lines, which are filed.
    void take_back_last_line(const VL_Rendition* rendition, const Tags& tags);
    /// The line waits as a run of its own, with the rendition that waits.
    void wait_as_run(const Lines::Line& line);
    /// Files the runs or lines that wait, if any; a lone line as a Polyline.
    void file_runs();
    void add_now(Drawable* drawable);
    /// Files a drawable whose extent widened the list's already.
    void add_widened(Drawable* drawable);
    /// The place of the part at `position` in the order of all parts, searched from the drawable
    /// at `from` on.
    PartPlace place_of(std::uint32_t position, std::uint32_t from) const;
    /// Draws the parts at these positions, from the lowest up.
    void draw_found(std::span<const std::uint32_t> found);
    /// Draws the parts at the front of `positions` that lie in the drawable at `place`, and
    /// answers how many they were.
    std::size_t draw_parts(PartPlace place, std::span<const std::uint32_t> positions);
    /// Draws these parts, from the lowest up, as draw_found draws them, reading a line of Lines
    /// from the index in place of the drawable.
    void draw_few(std::span<const BoundsIndex::Found> found);
    /// Draws those at the front of `found` that lie in the drawable at `place`, as draw_parts
    /// draws them, and answers how many they were.
    std::size_t draw_few_parts(PartPlace place, std::span<const BoundsIndex::Found> found);
    void select_now(const Tags& tags);
    /// Where drawing the part at `place` reads first: its drawable, and its line where it is one
    /// of Lines, found without reading the drawable; an address may repeat.
    std::array<const void*, 3> memory_of(PartPlace place) const;
    /// Makes the index of all parts, and the first part of each drawable where a drawable holds
    /// more than one.
    void index_parts();
    void recompute_transform();
    Bounds logical_area_of(const Bounds& pixels) const;
    void draw_bounded(const Bounds& pixels);
    void draw_one(const Drawable& drawable);

    VL_Renderer m_renderer;
    ListMemory m_memory;
    std::vector<Drawable*> m_drawables;
    WaitingRuns m_runs;
    Room m_room;
    Bounds m_extent;
    std::size_t m_part_count = 0;
    BoundsIndex
        m_index;  ///< of the parts, made when an area is first asked for, again after an add
    /// The number of each drawable's first part, with the count of all parts at the end; empty
    /// while every drawable is one part, so that a part's position is its drawable's.
    std::vector<std::uint32_t> m_first_parts;

    Window m_logical{scalarMinimum, scalarMinimum, scalarMaximum, scalarMaximum};
    Bounds m_screen{0, 0, 0, 0};
    Mapping m_transform;
    VL_Selector_Data* m_selector = nullptr;
    std::optional<std::uint32_t> m_last_tag;
};

}  // namespace DL
