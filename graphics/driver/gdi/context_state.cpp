/*
 * Turns renditions into surface state and gathers polylines into a batch, so that many lines reach
 * the surface in one call. A polyline joins the open batch if its kind, serials and clip key match
 * and there is room. Otherwise the batch is flushed and a new one opened, with pen and clip
 * selected where the serials show they are stale. The batch keeps a copy of the state it was
 * selected with, so a later flush draws it correctly even after a fill or another user changed the
 * surface. Selections follow a fixed order: check the state against what was last noted, select
 * what differs, then note the result.
 */
#include "graphics/driver/gdi/context_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/driver/gdi/segment_clip.h"
#include "platform/canvas/image_surface.h"

namespace {

// A pattern number other than these two, a user's own included, is drawn solid.
canvas::PenStyle style_of(int line_pattern) {
    constexpr int dashed = 1;
    constexpr int dotted = 2;
    if (line_pattern == dashed) return canvas::PenStyle::Dash;
    return line_pattern == dotted ? canvas::PenStyle::Dot : canvas::PenStyle::Solid;
}

canvas::PenCap cap_of(VL_Line_Cap cap) {
    if (cap == VL_Line_Cap::butt) return canvas::PenCap::Flat;
    return cap == VL_Line_Cap::square ? canvas::PenCap::Square : canvas::PenCap::Round;
}

canvas::PenJoin join_of(VL_Line_Join join) {
    if (join == VL_Line_Join::miter) return canvas::PenJoin::Miter;
    return join == VL_Line_Join::bevel ? canvas::PenJoin::Bevel : canvas::PenJoin::Round;
}

/// Whether every pixel that a batch drawn with the selection lights gets the pen's colour by copy.
bool is_thin_solid_copy(const GDI_Selection& selection) {
    // Width 0 is what `select_pen` stores for a weight of 1 or less, so this test and that mapping
    // must change together.
    const canvas::Pen& pen = selection.pen;
    return pen.width == 0 && pen.style == canvas::PenStyle::Solid &&
           selection.mix == canvas::Mix::Copy;
}

}  // namespace

GDI_Selection GDI_Selection::of(const canvas::DrawState& state) {
    // The values go in by position: their order must stay that of the fields in `GDI_Selection`.
    return {state.pen,
            state.brush,
            state.mix,
            state.backgroundColor,
            state.isBackgroundOpaque,
            state.textColor,
            state.clip,
            state.transform};
}

bool GDI_Selection::is_of(const canvas::DrawState& state) const {
    // The parts are listed by hand here, in `of`, `take_from` and `apply_to`. A field added to the
    // struct must be added to all four, or a change to it goes unnoticed or is not put back.
    return pen == state.pen && brush == state.brush && mix == state.mix &&
           background_color == state.backgroundColor &&
           is_background_opaque == state.isBackgroundOpaque && text_color == state.textColor &&
           clip == state.clip && transform == state.transform;
}

void GDI_Selection::take_from(const canvas::DrawState& state) {
    pen = state.pen;
    brush = state.brush;
    mix = state.mix;
    background_color = state.backgroundColor;
    is_background_opaque = state.isBackgroundOpaque;
    text_color = state.textColor;
    clip = state.clip;
    transform = state.transform;
}

void GDI_Selection::apply_to(canvas::DrawState& state) const {
    state.pen = pen;
    state.brush = brush;
    state.mix = mix;
    state.backgroundColor = background_color;
    state.isBackgroundOpaque = is_background_opaque;
    state.textColor = text_color;
    state.clip = clip;
    state.transform = transform;
}

GDI_Polyline_Batch::GDI_Polyline_Batch() {
    counts.reserve(count_room);
    points.reserve(point_room);
    dots.reserve(dot_room);
}

bool GDI_Polyline_Batch::has_room_for(std::size_t point_count) const {
    const bool has_count_room = counts.size() < count_limit;
    // With 4990 points waiting and a limit of 5000, a polyline of 10 still joins and one of 11
    // does not.
    return has_count_room && points.size() + point_count <= point_limit;
}

void GDI_Polyline_Batch::hold_long_lines() {
    // The larger limits only once the room is there: a polyline that joins within them is then
    // appended without growing, and cannot be left half appended.
    counts.reserve(long_count_room);
    points.reserve(long_point_room);
    // Keeps `grows_for_long_lines` from enlarging the same batch twice: when it is full again, it
    // is flushed.
    holds_long_lines = true;
    count_limit = long_count_room;
    point_limit = long_point_room;
}

void GDI_Polyline_Batch::clear() {
    kind = empty;
    // The vectors keep their capacity for the next batch. `selection` is left stale, which does no
    // harm, since `open_batch` sets it before anything is appended.
    counts.clear();
    points.clear();
    dots.clear();
    takes_dots = false;
    holds_long_lines = false;
    count_limit = count_room;
    point_limit = point_room;
    line_serial = GDI_Serial::unknown;
    clip_key = GDI_Serial::unknown;
}

GDI_Context_State::~GDI_Context_State() {
    // The surface was given a reference to this object and must not call it once it is destroyed.
    // What still waits is dropped, not drawn.
    stop_waiting();
}

void GDI_Context_State::adopt_options(const VL_Renderer_Data& renderer) {
    const VL_Renderer_Options& options = renderer.current_renderer_options;
    colors.device_system = renderer.bottom->current_renderer_options.color_system();
    colors.own_system = options.color_system();
    set_palette(options.palette());
    // A window 600 high gives 599: y = 0 falls on row 599, the lowest, and y = 599 on row 0.
    flip_base = options.window_size().y - 1;
    // What waits was meant for the surface and the window as they were; the context may be new.
    stop_waiting();
    batch = GDI_Polyline_Batch();
    forget_selections();
}

void GDI_Context_State::set_palette(const VL_Palette& palette) {
    colors.palette = palette;
    for (std::size_t index = 0; index < color_table.size(); ++index) {
        const VL_Palette_Entry& entry = palette->entries[index];
        color_table[index] = entry.use_count > 0 ? entry.color.word() : canvas::kBlack;
    }
}

void GDI_Context_State::begin_picture() {
    // An inner picture must not save its state and go on while lines of the outer one still wait.
    if (picture_depth > 0) flush();
    if (!is_recording()) {
        // Without a context an entry is pushed all the same, so that `end_picture` pops the one
        // that belongs to it.
        m_saved.push_back({context, context ? context->state() : canvas::DrawState()});
    }
    ++picture_depth;
}

void GDI_Context_State::end_picture() {
    flush();
    // An end without a beginning leaves the depth at 0 instead of taking it below.
    picture_depth = std::max(picture_depth - 1, 0);
    if (!is_recording() && !m_saved.empty()) {
        // A surface that the client has replaced meanwhile may be gone.
        if (context && context == m_saved.back().context) context->state() = m_saved.back().state;
        m_saved.pop_back();
    }
    // The serials describe the state before it was put back, so the next drawing must select anew.
    forget_selections();
}

void GDI_Context_State::flush() {
    canvas::Surface* surface = m_waited_on;
    // Released before drawing: the surface draws what waits ahead of anything else, and would
    // otherwise call back into this flush while the batch is being drawn. The pointer is copied
    // first because this call clears it.
    stop_waiting();
    // A batch may be open without polylines, as when `add_2di_polyline` opens one and clipping
    // leaves nothing. Dots need no test of their own, since `adds_dot` refuses them while there
    // are no polylines.
    const bool holds_polylines = batch.kind != GDI_Polyline_Batch::empty && !batch.counts.empty();
    if (holds_polylines && surface) draw_batch(*surface);
    batch.clear();
}

void GDI_Context_State::draw_batch(canvas::Surface& surface) {
    canvas::DrawState& state = surface.state();
    const bool was_changed = !batch.selection.is_of(state);
    std::optional<GDI_Selection> found;
    // Saved only when somebody changed the state since the batch was opened, so that they find
    // their own values again afterwards.
    if (was_changed) {
        found = GDI_Selection::of(state);
        batch.selection.apply_to(state);
    }
    if (surface.kind() == canvas::SurfaceKind::Recording) {
        // Counts of 2 and 3 over five points give one call with the first two points and another
        // with the last three.
        std::span<const canvas::Point> rest = batch.points;
        for (const std::uint32_t count : batch.counts) {
            surface.polyline(rest.first(count));
            rest = rest.subspan(count);
        }
    } else {
        surface.polylines(batch.points, batch.counts);
    }
    // Empty except on an image surface, since `takes_dots` is false elsewhere.
    surface.setPixels(batch.dots, batch.selection.pen.color);
    if (found) found->apply_to(state);
}

void GDI_Context_State::wait_on_context() {
    // One surface is waited on at a time: the former one must let go before the context is told.
    if (m_waited_on != context) stop_waiting();
    context->setPending(*this);
    m_waited_on = context;
}

void GDI_Context_State::stop_waiting() {
    if (m_waited_on) m_waited_on->releasePending(*this);
    m_waited_on = nullptr;
}

void GDI_Context_State::surfaceGone(canvas::Surface& surface) {
    // The lines had nowhere else to go; and nothing may draw on the surface from now on.
    m_waited_on = nullptr;
    batch.clear();
    if (context == &surface) context = nullptr;
    if (window == &surface) window = nullptr;
}

void GDI_Context_State::forget_selections() {
    // Unknown differs from `no_clip` too, so even with clipping off the next `keep_clip` removes
    // the clip afresh.
    line_serial = GDI_Serial::unknown;
    misc_serial = GDI_Serial::unknown;
    color_serial = GDI_Serial::unknown;
    clip_serial = GDI_Serial::unknown;
}

void GDI_Context_State::select_pen(const VL_Rendition& rendition) {
    const VL_Line_Data& line = rendition.line();
    canvas::DrawState& state = context->state();
    state.mix = colors.mix_of(rendition);
    // Weights of 0 and 1 both become width 0, the thin pen; a weight of 3 stays 3.
    state.pen = {colors.map_color(rendition, rendition.color().front),
                 line.weight > 1 ? line.weight : 0, style_of(line.line_pattern), cap_of(line.cap),
                 join_of(line.join)};
    line_serial = line.serial;
    color_serial = rendition.color().serial;
    misc_serial = rendition.misc().serial;
    // A solid line has no gaps, so the background parts keep whatever they held.
    if (line.line_pattern == VL_Line_Patterns::solid) return;
    state.isBackgroundOpaque = rendition.misc().flags & VL_Misc_Data::opaque_pattern;
    state.backgroundColor = colors.map_color(rendition, rendition.color().contrast);
}

void GDI_Context_State::select_brush(const VL_Renderer_Data& renderer,
                                     const VL_Rendition& rendition) {
    const canvas::Color front = colors.map_color(rendition, rendition.color().front);
    const int pattern = rendition.face().face_pattern;
    canvas::DrawState& state = context->state();
    state.mix = colors.mix_of(rendition);
    // The fill gets no outline. This also discards the pen of any line drawn before, which is why
    // the brush must displace the line's serial below.
    state.pen = canvas::Pen::none();
    state.brush = {front};
    // Pen and brush share this slot: after a fill the next batch finds a face serial here and
    // selects its pen again, and after a line the next fill selects its brush.
    line_serial = rendition.face().serial;
    color_serial = rendition.color().serial;
    misc_serial = rendition.misc().serial;
    if (pattern == VL_Face_Patterns::solid) return;

    const bool invert = rendition.misc().flags & VL_Misc_Data::invert_pattern;
    state.brush = GDI_Pattern_Brush(renderer, pattern, invert);
    // The pattern brush carries rows of bits without colours; its two colours come from the
    // state's text and background colours.
    state.textColor = front;
    state.backgroundColor = colors.map_color(rendition, rendition.color().contrast);
}

void GDI_Context_State::select_hard_clip(const VL_Rendition& rendition) {
    if (clipping_off) {
        remove_clip();
        return;
    }
    // The inclusive clip becomes one with exclusive right and lower edges. With a flip base of
    // 599, left 0, right 99, bottom 0 and top 49 become left 0, top 550, right 100 and bottom 600.
    context->state().clip = GDI_Flipped(rendition.transform().hard_clip, flip_base);
    clip_serial = rendition.transform().serial;
}

void GDI_Context_State::remove_clip() {
    // Works without a context too; the serial is then noted alone.
    if (context) context->state().clip.reset();
    clip_serial = GDI_Serial::no_clip;
}

void GDI_Context_State::prepare_fill(const VL_Renderer_Data& renderer,
                                     const VL_Rendition& rendition) {
    // Flushing before the brush is selected usually lets the lines go out under the state they
    // were selected with, sparing `draw_batch` a swap.
    flush();
    select_fill(renderer, rendition);
}

void GDI_Context_State::fill_figure(const VL_Renderer_Data& renderer, const VL_Rendition& rendition,
                                    std::span<const canvas::Point> figure) {
    const bool keeps_batch_waiting = fill_keeps_batch_waiting(rendition);
    if (keeps_batch_waiting) {
        // The state now holds the brush while the batch still waits with its pen; `draw_batch`
        // sees the difference and puts the batch's own selection back for its drawing.
        select_fill(renderer, rendition);
        // The surface draws what waits before anything else: it is told again after the fill.
        stop_waiting();
    } else {
        prepare_fill(renderer, rendition);
    }
    canvas::DrawState& state = context->state();
    // The fill rule is not part of `GDI_Selection`, so no check would notice it changed: it is put
    // back by hand on both ways out.
    const canvas::FillRule rule = std::exchange(state.fillRule, canvas::FillRule::Alternate);
    const auto restore = [&] {
        state.fillRule = rule;
        if (keeps_batch_waiting) wait_on_context();
    };
    try {
        context->polygon(figure);
    } catch (...) {
        // The polylines still wait: a flush that found no surface waited on would drop them.
        restore();
        throw;
    }
    restore();
}

bool GDI_Context_State::fill_keeps_batch_waiting(const VL_Rendition& rendition) const {
    const bool waits = context && m_waited_on == context && !batch.counts.empty();
    // `takes_dots` stands for an image surface here. The clips need no comparison: whichever of
    // the two reaches a pixel last, it stores the same colour.
    if (!waits || !batch.takes_dots || !is_thin_solid_copy(batch.selection)) return false;
    const bool is_solid_copy = rendition.face().face_pattern == VL_Face_Patterns::solid &&
                               colors.mix_of(rendition) == canvas::Mix::Copy;
    if (!is_solid_copy) return false;
    return colors.map_color(rendition, rendition.color().front) == batch.selection.pen.color;
}

void GDI_Context_State::select_fill(const VL_Renderer_Data& renderer,
                                    const VL_Rendition& rendition) {
    // Must come before the serials are compared: if somebody else changed the state, they would
    // claim a brush that is no longer there.
    check_selections();
    const bool has_brush = line_serial == rendition.face().serial &&
                           color_serial == rendition.color().serial &&
                           misc_serial == rendition.misc().serial;
    if (!has_brush) select_brush(renderer, rendition);
    keep_clip(rendition);
    note_selections();
}

void GDI_Context_State::keep_within_hard_clip(const VL_Rendition& rendition) {
    // The waiting batch is not flushed; it keeps the clip it was opened with in its own selection.
    check_selections();
    keep_clip(rendition);
    note_selections();
}

void GDI_Context_State::keep_clip(const VL_Rendition& rendition) {
    // Switching `clipping_off` changes the key by itself, so the clip is removed or restored at
    // the next drawing without further notice.
    if (clip_serial != clip_key_of(rendition)) select_hard_clip(rendition);
}

void GDI_Context_State::check_selections() {
    // One changed part, even the transform, discards all four serials.
    if (!m_selected.is_of(context->state())) forget_selections();
}

void GDI_Context_State::note_selections() {
    // Has to follow the last selection. A change made after it would look like somebody else's at
    // the next check and cost a full reselection.
    m_selected.take_from(context->state());
}

void GDI_Context_State::append_far_segment(const VL_DCI_Point& from, const VL_DCI_Point& to) {
    const auto flipped = [&](const VL_DCI_Point& point) {
        // Flipped in floating point because the difference may not fit an int: with a flip base of
        // 599, y = -2147483648 gives 2147484247.
        return canvas::PointF{double(point.x), double(flip_base) - point.y};
    };
    if (const auto ends = clip_segment(flipped(from), flipped(to), limits)) {
        batch.counts.push_back(2);
        batch.points.insert(batch.points.end(), ends->begin(), ends->end());
    }
}

void GDI_Context_State::append_split_polyline(const VL_Rendition& rendition, int count,
                                              const VL_DCI_Point* points) {
    // One code for each point, zero within the hard clip; the array is a member so that its memory
    // is reused.
    m_codes.resize(static_cast<std::size_t>(count));
    VD_Int_Clip(rendition.transform().hard_clip, count, points, m_codes.data());
    int run_start = 0;
    for (int i = 1; i <= count; ++i) {
        // At `i == count` the test fails without reading a code, which closes the last run. For
        // four points of which only the third is outside, the pieces are the run of points 0 and
        // 1, the segment from 1 to 2, and the segment from 2 to 3.
        const bool run_goes_on = i < count && (m_codes[i - 1] | m_codes[i]) == 0;
        if (run_goes_on) continue;
        // A run of one point draws nothing itself; the segments on either side of it reach it.
        if (i - run_start >= 2) append(i - run_start, points + run_start);
        run_start = i;
        // Two points beyond the same side share a bit, and the segment between them cannot touch
        // the hard clip.
        const bool crosses = i < count && (m_codes[i - 1] & m_codes[i]) == 0;
        if (crosses) append_far_segment(points[i - 1], points[i]);
    }
}

void GDI_Context_State::add_2di_polyline(const VL_Rendition& rendition, int count,
                                         const VL_DCI_Point* points) {
    if (count < 2) return;
    const auto size = static_cast<std::size_t>(count);
    const VL_Serial clip_key = clip_key_of(rendition);
    if (!joins_batch(GDI_Polyline_Batch::clipped_2di, rendition, clip_key, size)) {
        open_batch(GDI_Polyline_Batch::clipped_2di, rendition, clip_key, size);
    }
    // The room was checked for one polyline of `count` points. The pieces of a split one may come
    // to more, and the vectors then grow.
    if (!append_near(count, points)) append_split_polyline(rendition, count, points);
}

bool GDI_Context_State::append_near(int count, const VL_DCI_Point* points) {
    const std::span<const VL_DCI_Point> given(points, static_cast<std::size_t>(count));
    const auto is_near = [this](const VL_DCI_Point& point) {
        // Single `&` evaluates all four comparisons without branching between them, which suits a
        // test run on every point.
        return (point.x >= limits.left) & (point.x <= limits.right) & (point.y >= limits.bottom) &
               (point.y <= limits.top);
    };
    // All points are tested before any is appended, so a refusal leaves the batch untouched for
    // the splitting.
    if (!std::ranges::all_of(given, is_near)) return false;
    // The batch was opened or joined with room for the points, so they go on in place.
    const int base = flip_base;
    for (const VL_DCI_Point& point : given) batch.points.push_back(flipped(point, base));
    batch.counts.push_back(static_cast<std::uint32_t>(count));
    return true;
}

bool GDI_Context_State::adds_dot(const VL_Rendition& rendition, canvas::Point pixel,
                                 canvas::Color color) {
    const bool waits = context && m_waited_on == context && !batch.counts.empty();
    if (!waits || !batch.takes_dots || batch.dots.size() == GDI_Polyline_Batch::dot_room) {
        return false;
    }
    const bool has_key = batch.line_serial == rendition.line().serial &&
                         batch.color_serial == rendition.color().serial &&
                         batch.misc_serial == rendition.misc().serial &&
                         batch.clip_key == clip_key_of(rendition);
    const canvas::Pen& pen = batch.selection.pen;
    if (!has_key || !is_thin_solid_copy(batch.selection) || pen.color != color) return false;
    // The key alone is not enough: the pixel would be set under the state as it is now, so that
    // must still be the batch's.
    if (!batch.selection.is_of(context->state())) return false;
    batch.dots.push_back(pixel);
    return true;
}

bool GDI_Context_State::joins_batch(GDI_Polyline_Batch::Kind kind, const VL_Rendition& rendition,
                                    VL_Serial clip_key, std::size_t count) {
    const bool has_key = batch.kind == kind && batch.line_serial == rendition.line().serial &&
                         batch.color_serial == rendition.color().serial &&
                         batch.misc_serial == rendition.misc().serial && batch.clip_key == clip_key;
    // Growth is tried only when the key fits and room is lacking. An emptied batch has kind
    // `empty` and unknown serials, so the next polyline opens a new one.
    return has_key && (batch.has_room_for(count) || grows_for_long_lines(count));
}

bool GDI_Context_State::grows_for_long_lines(std::size_t count) {
    const bool waits = context && m_waited_on == context && !batch.counts.empty();
    if (!waits || batch.holds_long_lines || !batch.takes_dots) return false;
    if (!is_thin_solid_copy(batch.selection)) return false;
    const canvas::Rect bounds = context->bounds();
    // The batch's own clip counts, not the one now on the surface, since the lines will be drawn
    // with it.
    const canvas::Rect clip =
        batch.selection.clip ? batch.selection.clip->intersected(bounds) : bounds;
    if (clip.isEmpty() || !canvas::areLongLines(batch.points, batch.counts, clip)) return false;
    batch.hold_long_lines();
    // The larger room may still not do: 4900 points waiting and a polyline of 36000 exceed 40000.
    // `open_batch` then flushes, which resets the limits.
    return batch.has_room_for(count);
}

void GDI_Context_State::open_batch(GDI_Polyline_Batch::Kind kind, const VL_Rendition& rendition,
                                   VL_Serial clip_key, std::size_t count) {
    flush();
    // Comes after the flush, which ends any waiting, and needs a context.
    wait_on_context();
    batch.kind = kind;
    batch.line_serial = rendition.line().serial;
    batch.color_serial = rendition.color().serial;
    batch.misc_serial = rendition.misc().serial;
    batch.clip_key = clip_key;
    check_selections();
    const bool has_pen = line_serial == batch.line_serial && color_serial == batch.color_serial &&
                         misc_serial == batch.misc_serial;
    if (!has_pen) select_pen(rendition);
    keep_clip(rendition);
    note_selections();
    // Copied after the noting, so it holds the pen and clip just selected; later changes to the
    // surface do not reach it.
    batch.selection = m_selected;
    batch.takes_dots = dynamic_cast<const canvas::ImageSurface*>(context) != nullptr;
    // The batch is empty here, so only a polyline longer than the point limit gets this far: one
    // of 6000 points has the array enlarged and is taken whole.
    if (!batch.has_room_for(count)) batch.points.reserve(count);
}

VL_Serial GDI_Context_State::clip_key_of(const VL_Rendition& rendition) const {
    // With clipping off, renditions that differ in nothing but their transform part share a key
    // and join one batch.
    return clipping_off ? GDI_Serial::no_clip : rendition.transform().serial;
}

canvas::Point GDI_Context_State::flipped(const VL_Point& point) const {
    // Rounding y before the flip settles halves in the upward coordinate. In the default rounding
    // mode, which takes halves to even, y = 2.5 becomes 2 and, with a flip base of 599, row 597.
    return canvas::nearestPoint(
        {std::nearbyint(point.x), flip_base - std::nearbyint(double(point.y))});
}
