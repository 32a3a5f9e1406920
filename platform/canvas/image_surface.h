#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/canvas/polygon_scanner.h"
#include "platform/canvas/qt/text_painter.h"
#include "platform/canvas/surface.h"

namespace canvas {

class ImageSurface;

/// How many of a batch's polylines tell whether its lines are long.
inline constexpr std::size_t kPolylinesLookedAt = 64;
/// The rows that the first segments of a batch's polylines must cross on average for its lines to
/// be walked in the order of their rows. A steep line stores into a row of its own at every step,
/// and long lines all over a frame, walked in their own order, store into more rows than the cache
/// holds; short lines store near one another anyway, and the ordering would cost more than the
/// cache saves.
inline constexpr std::int64_t kRowsOfLongLines = 16;

/// Whether the first `kPolylinesLookedAt` polylines' first segments cross `kRowsOfLongLines` rows
/// of `clip` or more on average: an image surface walks such a batch of thin solid lines that copy
/// in the order of their rows. `counts` holds the number of points of each polyline in turn.
bool areLongLines(std::span<const Point> points, std::span<const std::uint32_t> counts,
                  const Rect& clip);

/// One who must hear before an image surface's pixels change, as a picture that keeps its pixels
/// in them until somebody else draws there. It hears once: the surface forgets it as it tells it.
class PixelWatcher {
public:
    /// `surface` is about to draw on its pixels, to draw on other pixels from now on, or to go.
    /// Its image still holds the pixels as they were.
    virtual void pixelsChanging(ImageSurface& surface) = 0;

protected:
    ~PixelWatcher() = default;
};

/// A surface over pixels in memory: what a window shows, or an off-screen picture.
class ImageSurface : public Surface {
public:
    explicit ImageSurface(Image image = {}, SurfaceKind kind = SurfaceKind::Offscreen,
                          int resolution = kScreenResolution);
    ~ImageSurface() override { tellWatcher(); }
    /// A copy draws alike, and nobody watches it.
    ImageSurface(const ImageSurface& other);
    /// Whoever watches this surface hears of it first.
    ImageSurface& operator=(const ImageSurface& other);

    /// The pixels, with all that waits to be drawn on them.
    const Image& image() const {
        drawPending();
        return m_image;
    }

    /// The pixels, with all that waits to be drawn on them, for a caller who changes them
    /// himself. Whoever watches them hears of it first.
    const Image& imageToChange() {
        drawPending();
        tellWatcher();
        return m_image;
    }

    /// Draws on other pixels from now on, as when a window has changed its size. The state stays,
    /// and what waits goes to the pixels that it was drawn for.
    void setImage(Image image) {
        drawPending();
        tellWatcher();
        m_textPainter.end();
        m_image = std::move(image);
    }

    /// Makes `watcher` the one who hears before the pixels next change. Another who watched them
    /// hears first, as if they changed. The surface does not own the watcher, which must leave
    /// before it goes.
    void setWatcher(PixelWatcher& watcher) {
        if (m_watcher != &watcher) tellWatcher();
        m_watcher = &watcher;
    }
    /// Forgets `watcher`, unless another has taken its place.
    void releaseWatcher(const PixelWatcher& watcher) {
        if (m_watcher == &watcher) m_watcher = nullptr;
    }
    void setResolution(int resolution) { m_resolution = resolution; }

    SurfaceKind kind() const override { return m_kind; }
    Rect bounds() const override { return m_image.bounds(); }
    int resolution() const override { return m_resolution; }

protected:
    Image pixelsIn(const Rect& area) const override { return m_image.copy(area); }

    void strokeLines(std::span<const Point> points, bool isClosed) override;
    /// With a thin solid pen that copies, the pen and the clip are looked at once for all, and
    /// long lines are walked in the order of their rows.
    void strokePolylines(std::span<const Point> points,
                         std::span<const std::uint32_t> counts) override;
    void fillFigures(std::span<const std::span<const Point>> figures, const Brush& brush, Mix mix,
                     FillRule rule) override;
    void fillArea(const Rect& area, const Brush& brush, Mix mix) override;
    /// The watcher hears once, and the clip is looked at once for all.
    void fillPixels(std::span<const Point> pixels, Color color, Mix mix) override;
    void putPixels(const Rect& target, const PixelRows& pixels, const Rect& source,
                   Mix mix) override;
    void putText(const TextRun& run) override;

private:
    /// Tells the watcher, if there is one, that the pixels are about to change, and forgets it.
    void tellWatcher() {
        if (m_watcher) std::exchange(m_watcher, nullptr)->pixelsChanging(*this);
    }

    /// A segment of a batch's polylines, waiting to be walked.
    struct WaitingLine {
        Point from;
        Point to;
    };

    void strokePolylinesByRow(std::span<const Point> points, std::span<const std::uint32_t> counts,
                              const Rect& clip, Color color);
    void strokeWaitingLinesByRow(const Rect& clip, Color color);
    void strokeThinSolid(std::span<const Point> points, bool isClosed);
    void strokeThinStyled(std::span<const Point> points, bool isClosed);
    void strokeWide(std::span<const Point> points, bool isClosed);
    void fillScanned(const Brush& brush, Mix mix, FillRule rule);
    void fillSpans(int y, std::span<const PolygonScanner::Span> spans, const Brush& brush, Mix mix);
    void fillSpan(int y, int left, int right, const Brush& brush, Mix mix);

    Image m_image;
    SurfaceKind m_kind;
    int m_resolution;
    PolygonScanner m_scanner;
    TextPainter m_textPainter;
    // Room kept for the lines of a batch, and for them in the order of their rows: not a part of
    // the surface's state, and not copied.
    std::vector<WaitingLine> m_waitingLines;
    std::vector<WaitingLine> m_linesByRow;
    std::vector<std::uint32_t> m_rowGroupStarts;
    PixelWatcher* m_watcher = nullptr;
};

}  // namespace canvas
