/*
 * Draws, copies, measures and dumps the shapes that a display list keeps. Stored coordinates pass
 * through the list's transform to the list's pen, except that a text goes to its font engine
 * unless the list is picking. Points, and the lines of a Lines, lie in the list's memory right
 * behind their drawable, so their clones ask the target list for new room and then copy the
 * Drawable base over. Shapes with straight pieces report them as two-point vectors numbered from
 * 0, which DrawableVectorIterator walks by position.
 */
#include "graphics/displaylist/drawable.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "graphics/displaylist/display_list.h"

namespace DL {
namespace {

/// What a dump counts for each drawable's place in the list.
constexpr std::size_t kEntrySize = 20;

std::ostream& indented(std::ostream& stream, int level) {
    for (int i = 0; i < level; ++i) stream << "    ";
    return stream;
}

std::ostream& heading(std::ostream& stream, const char* text, int level) {
    return indented(stream, level) << text << level;
}

void finish_line(std::ostream& stream, const Drawable* drawable) {
    stream << ", this = " << drawable << '\n';
}

void account(DisplayListDebug& debug, std::size_t size) {
    debug.drawable_memory += size;
    debug.list_memory += kEntrySize;
}

template <class Kind>
void dump_plain(const Kind& drawable, const char* text, std::ostream& stream, int level,
                DisplayListDebug& debug) {
    finish_line(heading(stream, text, level), &drawable);
    account(debug, sizeof drawable);
}

void dump_points(const Polything& drawable, const char* text, std::ostream& stream, int level,
                 DisplayListDebug& debug) {
    finish_line(heading(stream, text, level) << ", points = " << drawable.points().size(),
                &drawable);
    // The size is that of a Polything, whatever kind was passed. It holds for Polygon, which adds
    // no members; a kind with members of its own has to count them itself, as Contours and Runs
    // do.
    account(debug, sizeof drawable + drawable.points().size_bytes());
}

void give_to_pen(DisplayList& list, std::span<const Point> points) {
    list.pen.start();
    for (const Point point : points) list.pen.add(list.transform()(point));
}

/// Filled, and then outlined, so that it shows however thin it is.
void draw_polygon(DisplayList& list, const VL_Rendition& rendition, std::span<const Point> points) {
    list.pen.draw_polygon_mapped(rendition, points, list.transform());
}

std::ostream& operator<<(std::ostream& stream, Point point) {
    return stream << point.x << "," << point.y;
}

}  // namespace

void Drawable::dump(std::ostream& stream, int level, DisplayListDebug&) const {
    finish_line(heading(stream, "Drawable: level  ", level), this);
}

// The positions can be ignored because a drawable without parts of its own is its single part. The
// tags are selected before drawing, so that a pick made while drawing finds them.
void Drawable::draw_parts(DisplayList& list, std::span<const std::uint32_t>, std::uint32_t) const {
    list.select(tags);
    draw(list);
}

// Showing does not bring back the tags that hiding cleared: whoever shows a drawable has to tag it
// again.
void Drawable::set_hidden(bool hidden) {
    m_hidden = hidden;
    tags = {};
    clear_part_tags();
}

// The points go `m_kind_size` bytes past the start, so that member must be set before
// first_point() is called. It is the size of the whole derived kind: at sizeof(Polything), the
// members that Contours or Runs initialise after this constructor would overwrite the first
// points.
Polything::Polything(Place place, const VL_Rendition* rendition, std::span<const Point> points)
    : Drawable(rendition), m_kind_size(place.kind_size), m_count(std::uint32_t(points.size())) {
    std::uninitialized_copy(points.begin(), points.end(), first_point());
}

void Polything::add_bounds(Bounds& bounds) const {
    bounds = widened_by(bounds, points());
}

void Polything::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    dump_points(*this, "Polything: level  ", stream, level, debug);
}

template <class Kind, class... Arguments>
Drawable* Polything::clone_as(DisplayList& list, Arguments&&... arguments) const {
    Kind* copy = list.make_points<Kind>(rendition, points(), std::forward<Arguments>(arguments)...);
    // Takes over the tags and the hidden flag, which make_points is not given. Only the base is
    // assigned, so the copy keeps the count and layout it was built with.
    static_cast<Drawable&>(*copy) = *this;
    return copy;
}

void Polyline::draw(DisplayList& list) const {
    list.pen.stroke_mapped(*rendition, points(), list.transform());
}

Drawable* Polyline::clone(DisplayList& list) const {
    return clone_as<Polyline>(list);
}

void Polyline::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    indented(stream, level) << "Polyline: rendition = " << rendition;
    stream << ", points = " << points().size();
    // An empty polyline has no front or back to read.
    if (!points().empty()) stream << ", (" << points().front() << ")x(" << points().back() << ")";
    finish_line(stream, this);
    account(debug, sizeof *this + points().size_bytes());
}

void Polygon::draw(DisplayList& list) const {
    draw_polygon(list, *rendition, points());
}

Drawable* Polygon::clone(DisplayList& list) const {
    return clone_as<Polygon>(list);
}

void Polygon::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    dump_points(*this, "Polygon: level  ", stream, level, debug);
}

void Contours::draw(DisplayList& list) const {
    give_to_pen(list, points());
    list.pen.draw_contours(*rendition, counts());
}

Drawable* Contours::clone(DisplayList& list) const {
    // The copy holds only a pointer to its counts, so they are first copied into the target list
    // and cannot be left pointing into the source's memory.
    return clone_as<Contours>(list, list.keep(counts()));
}

// Finds the contour that holds edge `i` by taking off the counts before it. With counts 3 and 4,
// edge 2 joins points 2 and 0, closing the first contour; edge 6 has `at` 3 in the second and
// joins points 6 and 3. An empty contour is passed over before the remainder is taken, and an edge
// past the end gives an empty vector.
Vector Contours::get_vector(int i) const {
    const std::span<const Point> all = points();
    std::size_t first = 0;
    for (const std::uint32_t count : counts()) {
        const std::size_t at = std::size_t(i) - first;
        if (at < count) return {all[first + at], all[first + (at + 1) % count]};
        first += count;
    }
    return {};
}

void Contours::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    finish_line(heading(stream, "Contours: level  ", level)
                    << ", points = " << points().size() << ", contours = " << counts().size(),
                this);
    account(debug, sizeof *this + points().size_bytes() + counts().size_bytes());
}

void Runs::draw(DisplayList& list) const {
    list.pen.stroke_mapped_runs(*rendition, counts(), points(), list.transform(), run_bounds());
}

Drawable* Runs::clone(DisplayList& list) const {
    const KeptRuns kept = list.keep_runs(counts());
    const std::span<const Bounds> bounds = run_bounds();
    std::ranges::copy(bounds, kept.run_bounds);
    // Without bounds in the source, those in the kept room were never filled, so the copy gets a
    // null pointer and run_bounds() stays empty.
    return clone_as<Runs>(list, kept.counts, bounds.empty() ? nullptr : kept.run_bounds);
}

Vector Runs::get_vector(int i) const {
    const std::span<const Point> all = points();
    std::size_t first = 0;
    std::size_t lines_before = 0;
    for (const std::uint32_t count : counts()) {
        const std::size_t lines = count - 1;
        const std::size_t at = std::size_t(i) - lines_before;
        if (at < lines) return {all[first + at], all[first + at + 1]};
        first += count;
        lines_before += lines;
    }
    return {};
}

void Runs::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    finish_line(heading(stream, "Runs: level  ", level)
                    << ", points = " << points().size() << ", runs = " << counts().size(),
                this);
    account(debug, sizeof *this + points().size_bytes() + counts().size_bytes() +
                       run_bounds().size_bytes());
}

Lines::Lines(Place, const VL_Rendition* rendition, std::span<const Line> lines)
    : Drawable(rendition), m_count(std::uint32_t(lines.size())) {
    if (!lines.empty()) tags = lines.front().tags;
    std::uninitialized_copy(lines.begin(), lines.end(), first_line());
}

void Lines::draw(DisplayList& list) const {
    for (const Line& line : lines()) {
        list.select(line.tags);
        draw_line(list, line);
    }
}

void Lines::draw_parts(DisplayList& list, std::span<const std::uint32_t> positions,
                       std::uint32_t first) const {
    for (const std::uint32_t position : positions) {
        const Line& line = first_line()[position - first];
        list.select(line.tags);
        draw_line(list, line);
    }
}

void Lines::draw_line(DisplayList& list, const Line& line) const {
    draw_between(list, line.start, line.end);
}

void Lines::draw_between(DisplayList& list, Point start, Point end) const {
    // As the pen's figure of the two mapped ends would be drawn, without the figure.
    const Mapping& mapping = list.transform();
    list.pen.stroke_line(*rendition, mapping(start), mapping(end));
}

void Lines::add_bounds(Bounds& bounds) const {
    for (const Line& line : lines()) {
        bounds.add(line.start);
        bounds.add(line.end);
    }
}

void Lines::add_part_bounds(std::uint32_t part, Bounds& bounds) const {
    bounds.add(first_line()[part].start);
    bounds.add(first_line()[part].end);
}

Drawable* Lines::clone(DisplayList& list) const {
    Lines* copy = list.make_lines(rendition, lines());
    // The constructor took the tags of the first line; this puts back the drawable's own, and its
    // hidden flag.
    static_cast<Drawable&>(*copy) = *this;
    return copy;
}

void Lines::clear_part_tags() {
    for (Line& line : std::span(first_line(), m_count)) line.tags = {};
}

void Lines::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    finish_line(heading(stream, "Lines: level  ", level) << ", lines = " << m_count, this);
    account(debug, sizeof *this + lines().size_bytes());
}

void Dot::draw(DisplayList& list) const {
    list.pen.dot(*rendition, list.transform()(point));
}

Drawable* Dot::clone(DisplayList& list) const {
    return list.make<Dot>(*this);
}

void Dot::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    dump_plain(*this, "Dot: level  ", stream, level, debug);
}

void Ellipse::draw(DisplayList& list) const {
    const Mapping& transform = list.transform();
    // Radii are lengths, so they take the scale but not the offset. A mapping that flips y makes
    // one negative, and the pen takes its absolute value.
    const Place radii{shape.radii.x * transform.scale.x, shape.radii.y * transform.scale.y};
    list.pen.ellipse(*rendition, transform(shape.centre), radii, shape.start, shape.end,
                     shape.is_arc);
}

// Two opposite corners suffice: centre (10, 20) with radii (3, 4) gives (7, 16) and (13, 24). An
// arc gets the box of its whole ellipse.
void Ellipse::add_bounds(Bounds& bounds) const {
    for (const double sign : {-1.0, 1.0}) {
        bounds.add(Point{to_scalar(shape.centre.x + sign * shape.radii.x),
                         to_scalar(shape.centre.y + sign * shape.radii.y)});
    }
}

Drawable* Ellipse::clone(DisplayList& list) const {
    return list.make<Ellipse>(*this);
}

void Ellipse::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    dump_plain(*this, "Ellipse: level  ", stream, level, debug);
}

void Text::draw(DisplayList& list) const {
    if (list.is_picking()) {
        const auto [x0, y0, x1, y1] = layout.extent;
        const Point corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        draw_polygon(list, *rendition, corners);
        return;
    }
    // The rendition belongs to the client and may serve other drawables, so font, rotation and
    // height are set on a copy. A height of 2.5 at a y scale of -4 becomes 10.
    VL_Rendition sized = *rendition;
    VL_Text_Data& text = sized.modify_text();
    text.font = layout.font;
    text.rotation = layout.rotation;
    text.height = float(layout.height * std::abs(list.transform().scale.y));

    const Place at = list.transform()(layout.insertion);
    const VL_Point point{float(std::round(at.x)), float(std::round(at.y)), 0};
    layout.engine->draw_2d_text(sized, point, characters.data(), int(characters.size()));
}

Drawable* Text::clone(DisplayList& list) const {
    return list.make<Text>(*this);
}

// Text has no strokes to report, so its single vector is the diagonal of its extent.
Vector Text::get_vector(int) const {
    return {{{layout.extent.x0, layout.extent.y0}, {layout.extent.x1, layout.extent.y1}}};
}

void Text::dump(std::ostream& stream, int level, DisplayListDebug& debug) const {
    dump_plain(*this, "Text: level  ", stream, level, debug);
}

DrawableVectorIterator Drawable::create_vector_iterator() const {
    DrawableVectorIterator iterator;
    iterator.initialize(this);
    return iterator;
}

// The iterator keeps a bare pointer, so the drawable must outlive it.
void DrawableVectorIterator::initialize(const Drawable* drawable) {
    m_drawable = drawable;
    m_position = 0;
}

// The position stands between vectors: next() returns the one after it and prev() the one before,
// so a next() followed by a prev() gives the same vector twice. At the end the position stays put.
// A polyline without points counts -1 vectors, which ends the walk at once.
std::optional<Vector> DrawableVectorIterator::next() {
    if (!m_drawable || m_position >= m_drawable->vector_count()) return std::nullopt;
    return m_drawable->get_vector(m_position++);
}

std::optional<Vector> DrawableVectorIterator::prev() {
    if (!m_drawable || m_position == 0) return std::nullopt;
    return m_drawable->get_vector(--m_position);
}

}  // namespace DL
