#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "graphics/core/text/font_engine.h"
#include "graphics/displaylist/bounds.h"

namespace DL {

class DisplayList;
class DrawableVectorIterator;

/// What a dump adds up, in bytes.
struct DisplayListDebug {
    std::size_t drawable_memory = 0;
    std::size_t list_memory = 0;
};

using Vector = std::array<Point, 2>;

/// Who filed a drawable, or a part of one: the entity and the viewport that a pick reports. The
/// list does not interpret them.
struct Tags {
    std::uint32_t user = 0;
    std::int32_t view = 0;
};

/// Something that a display list keeps. It lives in its list's memory: see DisplayList::make.
class Drawable {
public:
    explicit Drawable(const VL_Rendition* rendition) : rendition(rendition) {}
    virtual ~Drawable() = default;

    /// Draws through the list's pen and transform.
    virtual void draw(DisplayList& list) const = 0;
    /// Widens `bounds` to the drawable's extent.
    virtual void add_bounds(Bounds& bounds) const = 0;
    /// A copy in the memory of `list`, which is not filed yet.
    virtual Drawable* clone(DisplayList& list) const = 0;

    /// The straight pieces that it consists of.
    virtual int vector_count() const { return 0; }
    virtual Vector get_vector(int) const { return {}; }
    bool has_vectors() const { return vector_count() > 0; }
    /// Walks those pieces from the first.
    virtual DrawableVectorIterator create_vector_iterator() const;

    /// Writes one line.
    virtual void dump(std::ostream& stream, int level, DisplayListDebug& debug) const;

    /// A drawable may hold parts that are found by bounds of their own, and drawn and picked
    /// apart, each with its own tags (see Lines); any other is a part of its own.
    virtual std::uint32_t part_count() const { return 1; }
    /// Widens `bounds` to the part's extent.
    virtual void add_part_bounds(std::uint32_t, Bounds& bounds) const { add_bounds(bounds); }
    /// Draws the parts at `positions` alone, from the first, each as drawing the whole would
    /// draw it, and selects the tags of each while the list picks. A part's number is its
    /// position less `first`.
    virtual void draw_parts(DisplayList& list, std::span<const std::uint32_t> positions,
                            std::uint32_t first) const;

    /// A hidden drawable draws nothing. Either change clears the tags, those of its parts too.
    void hide() { set_hidden(true); }
    void show() { set_hidden(false); }
    bool is_hidden() const { return m_hidden; }

    const VL_Rendition* rendition;  ///< the client's, which must outlive the list
    Tags tags;

protected:
    virtual void clear_part_tags() {}

private:
    void set_hidden(bool hidden);

    bool m_hidden = false;
};

/// Points in a row. They lie right behind the drawable of their kind in its list's memory, so
/// that a short line costs no pointer to them: only DisplayList::make_points makes one.
class Polything : public Drawable {
public:
    /// What only a display list can give, which has made room for the points behind a drawable
    /// of `kind_size` bytes.
    class Place {
        friend class DisplayList;
        explicit Place(std::size_t kind_size) : kind_size(std::uint16_t(kind_size)) {}
        std::uint16_t kind_size;
        friend class Polything;
    };

    Polything(Place place, const VL_Rendition* rendition, std::span<const Point> points);
    /// Over `count` points that already lie behind it.
    Polything(Place place, const VL_Rendition* rendition, std::uint32_t count)
        : Drawable(rendition), m_kind_size(place.kind_size), m_count(count) {}
    Polything(const Polything&) = delete;
    Polything& operator=(const Polything&) = delete;

    std::span<const Point> points() const { return {first_point(), m_count}; }

    void add_bounds(Bounds& bounds) const override;
    Vector get_vector(int i) const override { return {points()[i], points()[(i + 1) % m_count]}; }
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;

protected:
    /// A copy in the memory of `list`, with what its kind takes beside the points.
    template <class Kind, class... Arguments>
    Drawable* clone_as(DisplayList& list, Arguments&&... arguments) const;

private:
    // A kind derives from this alone, so that this part begins the drawable.
    const Point* first_point() const {
        return reinterpret_cast<const Point*>(reinterpret_cast<const std::byte*>(this) +
                                              m_kind_size);
    }
    Point* first_point() {
        return reinterpret_cast<Point*>(reinterpret_cast<std::byte*>(this) + m_kind_size);
    }

    std::uint16_t m_kind_size;
    std::uint32_t m_count;
};

class Polyline : public Polything {
public:
    using Polything::Polything;

    void draw(DisplayList& list) const override;
    Drawable* clone(DisplayList& list) const override;
    int vector_count() const override { return int(points().size()) - 1; }
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;
};

/// Filled, and then outlined, so that it shows however thin it is.
class Polygon : public Polything {
public:
    using Polything::Polything;

    void draw(DisplayList& list) const override;
    Drawable* clone(DisplayList& list) const override;
    int vector_count() const override { return int(points().size()); }
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;
};

/// Points in a row that fall into pieces, one after the other, as long as the counts say.
class Pieces : public Polything {
public:
    /// The counts lie in the list's memory too: see DisplayList::keep.
    Pieces(Place place, const VL_Rendition* rendition, std::span<const Point> points,
           std::span<const std::uint32_t> counts)
        : Polything(place, rendition, points),
          m_piece_count(std::uint32_t(counts.size())),
          m_counts(counts.data()) {}
    /// Over `count` points that already lie behind it.
    Pieces(Place place, const VL_Rendition* rendition, std::uint32_t count,
           std::span<const std::uint32_t> counts)
        : Polything(place, rendition, count),
          m_piece_count(std::uint32_t(counts.size())),
          m_counts(counts.data()) {}

    std::span<const std::uint32_t> counts() const { return {m_counts, m_piece_count}; }

private:
    std::uint32_t m_piece_count;
    const std::uint32_t* m_counts;
};

/// Closed contours, one after the other, filled together by the even-odd rule, so that one within
/// another is a hole, and then each outlined. A contour does not repeat its first point.
class Contours : public Pieces {
public:
    using Pieces::Pieces;

    void draw(DisplayList& list) const override;
    Drawable* clone(DisplayList& list) const override;
    /// Each contour's edges, its closing one too.
    int vector_count() const override { return int(points().size()); }
    Vector get_vector(int i) const override;
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;
};

/// Polylines of one rendition and the same tags, one after the other, each drawn as a Polyline is:
/// the strokes of a figure that the pen leaves and takes up again, such as a text's. A run has a
/// point at least.
class Runs : public Pieces {
public:
    using Pieces::Pieces;
    /// Over `count` points that already lie behind it, with the bounds of each run: see
    /// DisplayList::keep_runs. Without them, each run is drawn point by point.
    Runs(Place place, const VL_Rendition* rendition, std::uint32_t count,
         std::span<const std::uint32_t> counts, const Bounds* run_bounds)
        : Pieces(place, rendition, count, counts), m_run_bounds(run_bounds) {}
    Runs(Place place, const VL_Rendition* rendition, std::span<const Point> points,
         std::span<const std::uint32_t> counts, const Bounds* run_bounds)
        : Pieces(place, rendition, points, counts), m_run_bounds(run_bounds) {}

    /// One for each run, or none.
    std::span<const Bounds> run_bounds() const {
        return {m_run_bounds, m_run_bounds ? counts().size() : 0};
    }

    void draw(DisplayList& list) const override;
    Drawable* clone(DisplayList& list) const override;
    /// Each run's lines, and none between one run and the next.
    int vector_count() const override { return int(points().size() - counts().size()); }
    Vector get_vector(int i) const override;
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;

private:
    const Bounds* m_run_bounds = nullptr;
};

/// Straight lines of one rendition and viewport, one after the other, each filed with the tags of
/// its own entity: the lines of a drawing of many LINEs. Each line is a part, and draws as a
/// Polyline of its two points does. The lines lie right behind the drawable in its list's memory:
/// only DisplayList::make_lines makes one. The drawable's own tags are those of its first line.
class Lines final : public Drawable {
public:
    struct Line {
        Tags tags;
        Point start;
        Point end;
    };

    /// What only a display list can give, which has made room for the lines behind the drawable.
    class Place {
        friend class DisplayList;
        Place() = default;
    };

    Lines(Place place, const VL_Rendition* rendition, std::span<const Line> lines);
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    std::span<const Line> lines() const { return {first_line(), m_count}; }
    /// Where the line of a part lies, found without reading the drawable.
    const Line* line_at(std::uint32_t part) const { return first_line() + part; }

    void draw(DisplayList& list) const override;
    void add_bounds(Bounds& bounds) const override;
    Drawable* clone(DisplayList& list) const override;
    int vector_count() const override { return int(m_count); }
    Vector get_vector(int i) const override { return {lines()[i].start, lines()[i].end}; }
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;

    std::uint32_t part_count() const override { return m_count; }
    void add_part_bounds(std::uint32_t part, Bounds& bounds) const override;
    void draw_parts(DisplayList& list, std::span<const std::uint32_t> positions,
                    std::uint32_t first) const override;
    /// Draws a line between these points, as a line of these ends is drawn, without selecting
    /// tags: the caller has read the ends from elsewhere.
    void draw_between(DisplayList& list, Point start, Point end) const;

protected:
    void clear_part_tags() override;

private:
    void draw_line(DisplayList& list, const Line& line) const;

    const Line* first_line() const { return reinterpret_cast<const Line*>(this + 1); }
    Line* first_line() { return reinterpret_cast<Line*>(this + 1); }

    std::uint32_t m_count;
};

class Dot : public Drawable {
public:
    Dot(const VL_Rendition* rendition, Point point) : Drawable(rendition), point(point) {}

    void draw(DisplayList& list) const override;
    void add_bounds(Bounds& bounds) const override { bounds.add(point); }
    Drawable* clone(DisplayList& list) const override;
    int vector_count() const override { return 1; }
    Vector get_vector(int) const override { return {point, point}; }
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;

    Point point;
};

/// With its axes along x and y.
class Ellipse : public Drawable {
public:
    struct Shape {
        Point centre;
        Point radii;
        float start, end;
        bool is_arc;  ///< otherwise it is filled
    };

    Ellipse(const VL_Rendition* rendition, const Shape& shape)
        : Drawable(rendition), shape(shape) {}

    void draw(DisplayList& list) const override;
    void add_bounds(Bounds& bounds) const override;
    Drawable* clone(DisplayList& list) const override;
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;

    Shape shape;
};

class Text : public Drawable {
public:
    struct Layout {
        Point insertion;
        Bounds extent;
        double height;
        float rotation;
        VL_Font font;
        VL_Font_Engine engine;
    };

    Text(const VL_Rendition* rendition, std::u16string characters, Layout layout)
        : Drawable(rendition), characters(std::move(characters)), layout(std::move(layout)) {}

    /// For picking, it is the box of its extent.
    void draw(DisplayList& list) const override;
    void add_bounds(Bounds& bounds) const override { bounds.add(layout.extent); }
    Drawable* clone(DisplayList& list) const override;
    int vector_count() const override { return 1; }
    Vector get_vector(int) const override;
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;

    std::u16string characters;
    Layout layout;
};

/// Walks the vectors of a drawable, in either direction.
class DrawableVectorIterator {
public:
    void initialize(const Drawable* drawable);
    std::optional<Vector> next();
    std::optional<Vector> prev();

private:
    const Drawable* m_drawable = nullptr;
    int m_position = 0;
};

}  // namespace DL
