#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/canvas/draw_state.h"
#include "platform/canvas/image.h"

namespace canvas {

enum class SurfaceKind { Window, Offscreen, Printer, Recording };

/// The dots for each inch of a screen whose pixels are not scaled.
inline constexpr int kScreenResolution = 96;

/// A text that is laid out: along the x axis, with its baseline at y = 0.
struct TextRun {
    std::u16string_view text;
    std::vector<double> offsets;  ///< Where each character starts, and where the last one ends.
    Transform placement;
};

class Surface;

/// Drawing that waits elsewhere to go to a surface, such as lines that are collected to be drawn
/// together. The surface has it drawn before anything else is drawn on it or read from it, so that
/// the pixels come out in the order of the calls.
class PendingDrawing {
public:
    /// Draws what waits, through the surface's ordinary calls. The surface has already forgotten
    /// the holder by then: drawing that waits again is set again.
    virtual void drawPending() = 0;
    /// The surface is being destroyed, and what waits for it is lost.
    virtual void surfaceGone(Surface& surface) = 0;

protected:
    ~PendingDrawing() = default;
};

/// Something to draw on, in true colour and with no antialiasing: an image (`ImageSurface`), a
/// printer (`PainterSurface`) or a recording (`Recording`). Coordinates are logical, may have any
/// value, and pass through the state's transform and clip. Nothing here fails.
class Surface {
public:
    Surface() = default;
    virtual ~Surface();
    /// A copy draws alike, but nothing waits for it.
    Surface(const Surface& other) : m_state(other.m_state) {}
    /// What waits for this surface is drawn on it first, and goes on waiting for it alone.
    Surface& operator=(const Surface& other);

    virtual SurfaceKind kind() const = 0;
    virtual Rect bounds() const = 0;     ///< In device pixels.
    virtual int resolution() const = 0;  ///< Device pixels for each inch.

    /// The pixels under `area`, which is in device pixels; empty where the surface keeps none.
    Image readPixels(const Rect& area) const {
        drawPending();
        return pixelsIn(area);
    }

    /// Makes `holder` the one whose drawing waits for this surface. What another holder had
    /// waiting is drawn first. The surface does not own the holder, which must release itself
    /// before it is destroyed.
    void setPending(PendingDrawing& holder);
    /// Forgets `holder`, unless another has taken its place; nothing is drawn.
    void releasePending(const PendingDrawing& holder) {
        if (m_pending == &holder) m_pending = nullptr;
    }

    DrawState& state() { return m_state; }
    const DrawState& state() const { return m_state; }

    /// The device pixels that can be drawn on now.
    Rect clipBox() const { return m_state.clip ? m_state.clip->intersected(bounds()) : bounds(); }
    void intersectClip(const Rect& area) { m_state.clip = clipBox().intersected(area); }

    Point toDevice(Point logical) const { return m_state.transform.map(logical); }
    Point toLogical(Point device) const { return m_state.transform.inverse().map(device); }

    // With the pen. A thin line leaves out its last pixel, so lines in a row touch each pixel once.
    void moveTo(Point point) { m_state.position = point; }
    void lineTo(Point point);
    void polyline(std::span<const Point> points);
    void polylines(std::span<const Point> points, std::span<const std::uint32_t> counts);
    void strokePath(const Path& path);

    // Filled with the brush, then outlined with the pen. A fill has its top and left edges, and
    // not the other two; the outline of a rectangle or an ellipse lies on the area's last pixels.
    void polygon(std::span<const Point> points);
    void rectangle(const Rect& area);
    void ellipse(const Rect& area);

    // With no pen.
    void fillPath(const Path& path);
    void fillRect(const Rect& area, const Brush& brush, Mix mix = Mix::Copy);
    void invertRect(const Rect& area) { fillRect(area, {kWhite}, Mix::Xor); }
    void setPixel(Point point, Color color);
    /// Sets each of these pixels to the colour, in their order, as `setPixel` of each would.
    void setPixels(std::span<const Point> points, Color color);

    /// Draws the part `source` of the pixels onto `target`, stretched to fit. Where pixels shrink
    /// under `Mix::And` or `Mix::Or`, all that fall on one place are mixed, so thin lines survive.
    void drawPixels(const Rect& target, const PixelRows& pixels, const Rect& source,
                    Mix mix = Mix::Copy);
    void drawPixels(Point topLeft, const PixelRows& pixels, Mix mix = Mix::Copy);

    /// Draws in the font and the text colour, whatever the mix. `advances`, if given, has one for
    /// each character, in place of the font's own.
    void text(Point anchor, std::u16string_view text, std::span<const int> advances = {});

    /// The outlines that `text` would fill, flattened, in logical units.
    Path textPath(Point anchor, std::u16string_view text, std::span<const int> advances = {}) const;

    /// For each character, how far from the text's start it ends, with the character extra.
    std::vector<int> textExtents(std::u16string_view text) const;

protected:
    /// Draws what waits for the surface. Each drawing and reading call does this first.
    void drawPending() const {
        if (m_pending) drawAndForgetPending();
    }

    virtual Image pixelsIn(const Rect& area) const;

    /// The pen's width in device pixels, at least 1.
    int devicePenWidth() const;

    /// The colour that a brush gives to a device pixel.
    Color colorOf(const Brush& brush, Point pixel) const;

    // What each kind of surface does. These work in device pixels, and obey the clip.
    virtual void strokeLines(std::span<const Point> points, bool isClosed) = 0;
    /// Open polylines one after the other, each `counts` long, in device pixels: `strokeLines` of
    /// each of two points or more, up to a count that is longer than the points left.
    virtual void strokePolylines(std::span<const Point> points,
                                 std::span<const std::uint32_t> counts);
    virtual void fillFigures(std::span<const std::span<const Point>> figures, const Brush& brush,
                             Mix mix, FillRule rule) = 0;
    virtual void fillArea(const Rect& area, const Brush& brush, Mix mix) = 0;
    /// Each of these device pixels in its turn, as `fillArea` of its own pixel with a brush of the
    /// colour would fill it.
    virtual void fillPixels(std::span<const Point> pixels, Color color, Mix mix);
    virtual void putPixels(const Rect& target, const PixelRows& pixels, const Rect& source,
                           Mix mix) = 0;
    virtual void putText(const TextRun& run) = 0;

private:
    /// `points` in device pixels. The answer holds until the next call.
    std::span<const Point> mapped(std::span<const Point> points);
    Rect mapped(const Rect& area) const;
    void stroke(std::span<const Point> points, bool isClosed);
    TextRun layOut(Point anchor, std::u16string_view text, std::span<const int> advances) const;
    void drawAndForgetPending() const;

    DrawState m_state;
    std::vector<Point> m_mapped;
    // Reading the pixels, which leaves the surface as it is, also draws what waits.
    mutable PendingDrawing* m_pending = nullptr;
};

/// Puts a surface's state back as it was when the guard was made.
class StateGuard {
public:
    explicit StateGuard(Surface& surface) : m_surface(surface), m_saved(surface.state()) {}
    ~StateGuard() { m_surface.state() = std::move(m_saved); }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    Surface& m_surface;
    DrawState m_saved;
};

/// The lengths of a style's dashes and gaps in turn, in pen widths; none for a solid line.
std::span<const int> dashesOf(PenStyle style, bool isThin);

}  // namespace canvas
