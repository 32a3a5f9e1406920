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

    /// A hidden drawable draws nothing. Either change clears the tags.
    void hide() { set_hidden(true); }
    void show() { set_hidden(false); }
    bool is_hidden() const { return m_hidden; }

    const VL_Rendition* rendition;  ///< the client's, which must outlive the list
    std::uint32_t user_tag = 0;     ///< the list does not interpret the tags
    std::int32_t view_tag = 0;

private:
    void set_hidden(bool hidden);

    bool m_hidden = false;
};

/// Points in a row, which lie in the list's memory too: see DisplayList::keep.
class Polything : public Drawable {
public:
    Polything(const VL_Rendition* rendition, std::span<const Point> points)
        : Drawable(rendition), m_count(std::uint32_t(points.size())), m_points(points.data()) {}

    std::span<const Point> points() const { return {m_points, m_count}; }

    void add_bounds(Bounds& bounds) const override;
    Vector get_vector(int i) const override { return {m_points[i], m_points[(i + 1) % m_count]}; }
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;

protected:
    void give_to_pen(DisplayList& list) const;
    template <class Kind>
    Drawable* clone_as(DisplayList& list) const;

private:
    std::uint32_t m_count;
    const Point* m_points;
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

/// Closed contours, one after the other, filled together by the even-odd rule, so that one within
/// another is a hole, and then each outlined. A contour does not repeat its first point.
class Contours : public Polything {
public:
    Contours(const VL_Rendition* rendition, std::span<const Point> points,
             std::span<const std::uint32_t> counts)
        : Polything(rendition, points),
          m_contour_count(std::uint32_t(counts.size())),
          m_counts(counts.data()) {}

    std::span<const std::uint32_t> counts() const { return {m_counts, m_contour_count}; }

    void draw(DisplayList& list) const override;
    Drawable* clone(DisplayList& list) const override;
    /// Each contour's edges, its closing one too.
    int vector_count() const override { return int(points().size()); }
    Vector get_vector(int i) const override;
    void dump(std::ostream& stream, int level, DisplayListDebug& debug) const override;

private:
    std::uint32_t m_contour_count;
    const std::uint32_t* m_counts;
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
