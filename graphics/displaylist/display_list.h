#pragma once

#include <memory_resource>

#include "graphics/core/render/selector.h"
#include "graphics/displaylist/bounds_index.h"
#include "graphics/displaylist/drawable.h"
#include "graphics/displaylist/pixel_pen.h"

namespace DL {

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
    /// A copy of the counts in this list's memory.
    std::span<const std::uint32_t> keep(std::span<const std::uint32_t> counts);

    /// Files a drawable under its bounds, and owns it from then on. The bounds are asked of the
    /// drawable again when the index is made: a drawable does not change once it is filed.
    void add(Drawable* drawable);
    /// Files a polyline of a point or more with these tags. Polylines filed one after the other
    /// with one rendition and the same tags become one drawable of their runs, up to a few dozen
    /// points, which is filed before anything else is, and before the list is drawn, picked or
    /// counted; a polyline that none follows so is filed as a Polyline.
    void add_run(const VL_Rendition* rendition, std::span<const Point> points,
                 std::uint32_t user_tag, std::int32_t view_tag);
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

    /// Draws what reaches into `pixels` through a selector, whose key is then the address of each
    /// drawable, or of the first in a row of those with one user tag.
    void pick(VL_Selector_Data& selector, const Bounds& pixels);
    bool is_picking() const { return m_selector != nullptr; }

    PixelPen pen;

private:
    /// Runs that wait to be filed together.
    struct WaitingRuns {
        const VL_Rendition* rendition = nullptr;
        std::uint32_t user_tag = 0;
        std::int32_t view_tag = 0;
        std::vector<Point> points;
        std::vector<std::uint32_t> counts;
    };

    /// Files the runs that wait, if any.
    void file_runs();
    void add_now(Drawable* drawable);
    void recompute_transform();
    Bounds logical_area_of(const Bounds& pixels) const;
    void draw_bounded(const Bounds& pixels);
    void draw_one(const Drawable& drawable);
    std::vector<Bounds> bounds_of_all() const;

    VL_Renderer m_renderer;
    std::pmr::monotonic_buffer_resource m_memory;
    std::vector<Drawable*> m_drawables;
    WaitingRuns m_runs;
    Bounds m_extent;
    BoundsIndex m_index;  ///< made when a part is first asked for, and again after an add

    Window m_logical{scalarMinimum, scalarMinimum, scalarMaximum, scalarMaximum};
    Bounds m_screen{0, 0, 0, 0};
    Mapping m_transform;
    VL_Selector_Data* m_selector = nullptr;
    std::optional<std::uint32_t> m_last_tag;
};

}  // namespace DL
