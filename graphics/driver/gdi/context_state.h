#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/driver/gdi/color_mapping.h"
#include "graphics/pipeline/clip.h"
#include "platform/canvas/surface.h"

namespace GDI_Serial {
/// Before anything was selected, or after the surface's state was put back.
inline constexpr VL_Serial unknown = -1;
/// The clip serial while the surface has no clip.
inline constexpr VL_Serial no_clip = -2;
}  // namespace GDI_Serial

/// The parts of a surface's state that lines and fills are drawn with: those that the pen, brush
/// and clip selections set, and the transform, which the driver leaves as it finds it.
struct GDI_Selection {
    static GDI_Selection of(const canvas::DrawState& state);
    void apply_to(canvas::DrawState& state) const;
    bool operator==(const GDI_Selection&) const = default;
    /// Whether this equals `of(state)`, and making this `of(state)`, each part read where it lies
    /// in the state.
    bool is_of(const canvas::DrawState& state) const;
    void take_from(const canvas::DrawState& state);

    canvas::Pen pen;
    canvas::Brush brush;
    canvas::Mix mix = canvas::Mix::Copy;
    canvas::Color background_color = canvas::kWhite;
    bool is_background_opaque = false;
    canvas::Color text_color = canvas::kBlack;
    std::optional<canvas::Rect> clip;
    canvas::Transform transform;
};

/// Polylines that wait to go to the surface together, drawn with one pen and one clip. The serials
/// are those of the rendition parts that the pen and the clip were selected for.
struct GDI_Polyline_Batch {
    enum Kind : int {
        empty = 0,
        dc_polylines = 1,  ///< of device coordinates, which lie within the hard clip already
        clipped_2di = 3,   ///< of 2D integers, which the hard clip cuts
    };
    static constexpr std::size_t count_room = 1000;
    static constexpr std::size_t point_room = 5000;
    /// The room of a batch whose first polylines are long lines of a thin solid pen that copies,
    /// for an image surface: as many as a window shows of a dense drawing, so that the surface
    /// walks them together in the order of their rows. Short lines keep the smaller room, which
    /// stays in the cache between their appending and their drawing.
    static constexpr std::size_t long_count_room = 16384;
    static constexpr std::size_t long_point_room = 40000;
    static constexpr std::size_t dot_room = 1000;

    GDI_Polyline_Batch();

    /// Whether a polyline of `point_count` points may join: there is room for its count, and for
    /// its points beside those waiting.
    bool has_room_for(std::size_t point_count) const;
    /// Gives the batch the room of long lines.
    void hold_long_lines();
    /// Back to no polylines, and to a key that no rendition has.
    void clear();

    Kind kind = empty;
    VL_Serial line_serial = GDI_Serial::unknown;
    VL_Serial misc_serial = GDI_Serial::unknown;
    VL_Serial color_serial = GDI_Serial::unknown;
    VL_Serial clip_key = GDI_Serial::unknown;  ///< a clip serial, or GDI_Serial::no_clip
    std::vector<std::uint32_t> counts;
    std::vector<canvas::Point> points;  ///< one after the other, as the surface wants them
    /// Pixels of the pen's colour, as the surface wants them, set after the polylines. The pen is
    /// thin and solid and copies, so they light what they would light in their turn.
    std::vector<canvas::Point> dots;
    /// Whether dots may wait: on a surface of pixels, which sets each as it is told. A surface
    /// that passes its drawing on, such as a printer's, gets each call in its turn.
    bool takes_dots = false;
    /// Whether the batch has the room of long lines, until it is emptied.
    bool holds_long_lines = false;
    /// The room of the batch now: the polylines and the points that it may hold.
    std::size_t count_limit = count_room;
    std::size_t point_limit = point_room;
    GDI_Selection selection;  ///< what they are drawn with, whoever changed it since
};

/// What the device and the off-screen renderer each keep about the surface that they draw on.
/// Polylines wait in a batch, which goes to the surface before anything else is drawn and when a
/// picture ends or is shown. While lines wait, the surface knows it, and draws them before what
/// anybody else draws on it, such as the font engine's text, or reads from it. The pen, brush and
/// clip on the surface are those made for the rendition parts whose serials the state holds; an
/// unknown serial makes them again. Others may change the surface's state meanwhile, as the font
/// engine does while it draws through the renderer: what they change is selected anew, and the
/// batch is drawn as it was selected.
class GDI_Context_State : private canvas::PendingDrawing {
public:
    GDI_Context_State() = default;
    ~GDI_Context_State();
    GDI_Context_State(const GDI_Context_State&) = delete;
    GDI_Context_State& operator=(const GDI_Context_State&) = delete;

    /// The coordinates that a surface is trusted with.
    static constexpr VL_Int_Rectangle limits{-32767, 32767, -32767, 32767};

    /// Takes the colour systems, the palette and the window's height from an established renderer,
    /// and starts a new, empty batch.
    void adopt_options(const VL_Renderer_Data& renderer);
    void set_palette(const VL_Palette& palette);

    /// A recording plays the part of a picture file: it gets no clips and no saved state, and keeps
    /// each polyline as a call of its own.
    bool is_recording() const {
        return context && context->kind() == canvas::SurfaceKind::Recording;
    }

    /// Pictures nest. The end of each puts the surface's state back as it was at its beginning.
    void begin_picture();
    void end_picture();

    /// Draws what waits in the batch on the surface that it waits for, and empties it.
    void flush();
    /// Marks every serial unknown, so that the next drawing selects all anew.
    void forget_selections();

    // These need a context.
    void select_pen(const VL_Rendition& rendition);
    void select_brush(const VL_Renderer_Data& renderer, const VL_Rendition& rendition);
    void select_hard_clip(const VL_Rendition& rendition);
    void remove_clip();
    /// Selects the hard clip unless the surface has the rendition's already.
    void keep_within_hard_clip(const VL_Rendition& rendition);

    /// Flushes, then selects the brush and the clip unless the rendition's parts have them already.
    void prepare_fill(const VL_Renderer_Data& renderer, const VL_Rendition& rendition);
    /// Fills `figure`, points as the surface wants them, with the rendition's brush and hard clip
    /// by the even-odd rule, after the polylines that wait. Where the fill and they each store one
    /// colour by copy into an image's pixels, no pixel can show their order, and they go on
    /// waiting: the outline of one figure after another then waits as one batch.
    void fill_figure(const VL_Renderer_Data& renderer, const VL_Rendition& rendition,
                     std::span<const canvas::Point> figure);

    /// Adds a polyline to the batch, flushing first unless the batch is of the same kind and key.
    /// A DC or DCI polyline is drawn within the hard clip: its points lie within it, but a wide pen
    /// and their rounding do not.
    template <class Point>
    void add_polyline(GDI_Polyline_Batch::Kind kind, const VL_Rendition& rendition, int count,
                      const Point* points);
    /// Adds a 2DI polyline to the batch as `add_polyline` does. One that leaves the limits goes
    /// in pieces: the runs within the hard clip as they are, and each segment that leaves the hard
    /// clip cut at the limits.
    void add_2di_polyline(const VL_Rendition& rendition, int count, const VL_DCI_Point* points);
    /// Lets a pixel of `color` wait in the batch, at `pixel` as the surface wants it, where the
    /// batch's polylines are drawn as the pixel would be set after them, with the hard clip of the
    /// rendition selected: with the same pen and state, a thin solid pen of that colour that
    /// copies. False, with nothing added, elsewhere.
    bool adds_dot(const VL_Rendition& rendition, canvas::Point pixel, canvas::Color color);

    canvas::Point flipped(const VL_DCI_Point& point) const { return flipped(point, flip_base); }
    /// The same about a flip base of the caller's, which a loop keeps where its stores of points
    /// cannot reach.
    static canvas::Point flipped(const VL_DCI_Point& point, int flip_base) {
        return {point.x, static_cast<int>(static_cast<unsigned>(flip_base) - point.y)};
    }
    canvas::Point flipped(const VL_Point& point) const;

    /// The points as the surface wants them, in the batch's point array, which must be empty. The
    /// answer holds until the batch is next changed.
    template <class Point>
    std::span<const canvas::Point> flipped(int count, const Point* points);

    canvas::Surface* window = nullptr;
    canvas::Surface* context = nullptr;  ///< with none, nothing is drawn
    int flip_base = 0;                   ///< a window's y is the surface's row `flip_base - y`
    bool clipping_off = false;
    /// Whether a bitmap whose pixels the surface shares could be made when the renderer was
    /// established: frame buffers are then such bitmaps.
    bool dib_sections_usable = false;
    GDI_Color_Mapping colors;
    std::array<canvas::Color, VL_Palette::size> color_table{};

    VL_Serial line_serial =
        GDI_Serial::unknown;  ///< of the line part, or the face part's for a brush
    VL_Serial misc_serial = GDI_Serial::unknown;
    VL_Serial color_serial = GDI_Serial::unknown;
    VL_Serial clip_serial = GDI_Serial::unknown;
    int picture_depth = 0;
    GDI_Polyline_Batch batch;
    /// A filled figure's points as the surface wants them, while it is filled.
    std::vector<canvas::Point> figure;

private:
    void drawPending() override { flush(); }
    void surfaceGone(canvas::Surface& surface) override;

    /// Has the context draw the batch before anything else that it draws or shows.
    void wait_on_context();
    /// Tells the surface that nothing waits for it any more.
    void stop_waiting();
    void draw_batch(canvas::Surface& surface);

    struct GDI_DC_Save {
        canvas::Surface* context;
        canvas::DrawState state;
    };

    /// Whether the polyline may join the open batch, given the key it would have; a full batch of
    /// long lines is given the larger room first.
    bool joins_batch(GDI_Polyline_Batch::Kind kind, const VL_Rendition& rendition,
                     VL_Serial clip_key, std::size_t count);
    /// Gives a full batch the room of long lines where it waits for an image surface, its pen is
    /// thin and solid and copies, and its first polylines are long; whether a polyline of `count`
    /// points then has room.
    /// Out of line: it runs once for each full batch, and kept apart it leaves the appending of
    /// each polyline as short as it was.
    [[gnu::noinline]] bool grows_for_long_lines(std::size_t count);
    /// Flushes and opens a batch for the rendition, selecting its pen and clip where needed.
    void open_batch(GDI_Polyline_Batch::Kind kind, const VL_Rendition& rendition,
                    VL_Serial clip_key, std::size_t count);
    /// Selects the brush and the clip unless the rendition's parts have them already.
    void select_fill(const VL_Renderer_Data& renderer, const VL_Rendition& rendition);
    /// Whether a fill of the rendition leaves every pixel as it would be after the batch: the batch
    /// waits for an image surface with a thin solid pen that copies, and the rendition's brush is
    /// solid, copies, and has the pen's colour.
    bool fill_keeps_batch_waiting(const VL_Rendition& rendition) const;
    /// Selects the hard clip unless the clip serial says that the surface has it.
    void keep_clip(const VL_Rendition& rendition);
    /// Marks every serial unknown where the surface's state is no longer what was selected.
    void check_selections();
    /// Notes what the surface's state holds after the selections.
    void note_selections();
    /// The clip that the rendition draws within: its serial, or GDI_Serial::no_clip.
    VL_Serial clip_key_of(const VL_Rendition& rendition) const;
    template <class Point>
    void append(int count, const Point* points);
    /// Appends the 2DI polyline as it is where every point lies within the limits; false, with
    /// nothing appended, elsewhere.
    bool append_near(int count, const VL_DCI_Point* points);
    void append_far_segment(const VL_DCI_Point& from, const VL_DCI_Point& to);
    void append_split_polyline(const VL_Rendition& rendition, int count,
                               const VL_DCI_Point* points);

    GDI_Selection m_selected;
    canvas::Surface* m_waited_on = nullptr;  ///< while the batch waits: the surface it waits for
    std::vector<GDI_DC_Save> m_saved;
    std::vector<VL_Clip_Code> m_codes;
};

template <class Point>
void GDI_Context_State::add_polyline(GDI_Polyline_Batch::Kind kind, const VL_Rendition& rendition,
                                     int count, const Point* points) {
    // Fewer points draw nothing, and must not make the batch wait.
    if (count < 2) return;
    const auto size = static_cast<std::size_t>(std::max(count, 0));
    const VL_Serial clip_key = clip_key_of(rendition);
    if (!joins_batch(kind, rendition, clip_key, size)) open_batch(kind, rendition, clip_key, size);
    append(count, points);
}

template <class Point>
void GDI_Context_State::append(int count, const Point* points) {
    batch.counts.push_back(static_cast<std::uint32_t>(count));
    const std::size_t start = batch.points.size();
    batch.points.resize(start + static_cast<std::size_t>(count));
    canvas::Point* appended = batch.points.data() + start;
    for (int i = 0; i < count; ++i) appended[i] = flipped(points[i]);
}

template <class Point>
std::span<const canvas::Point> GDI_Context_State::flipped(int count, const Point* points) {
    const auto size = static_cast<std::size_t>(std::max(count, 0));
    batch.points.resize(size);
    for (std::size_t i = 0; i < size; ++i) batch.points[i] = flipped(points[i]);
    return batch.points;
}
