#pragma once

#include "platform/canvas/polygon_scanner.h"
#include "platform/canvas/qt/text_painter.h"
#include "platform/canvas/surface.h"

namespace canvas {

/// A surface over pixels in memory: what a window shows, or an off-screen picture.
class ImageSurface : public Surface {
public:
    explicit ImageSurface(Image image = {}, SurfaceKind kind = SurfaceKind::Offscreen,
                          int resolution = kScreenResolution);

    /// The pixels, with all that waits to be drawn on them.
    const Image& image() const {
        drawPending();
        return m_image;
    }

    /// Draws on other pixels from now on, as when a window has changed its size. The state stays,
    /// and what waits goes to the pixels that it was drawn for.
    void setImage(Image image) {
        drawPending();
        m_textPainter.end();
        m_image = std::move(image);
    }
    void setResolution(int resolution) { m_resolution = resolution; }

    SurfaceKind kind() const override { return m_kind; }
    Rect bounds() const override { return m_image.bounds(); }
    int resolution() const override { return m_resolution; }

protected:
    Image pixelsIn(const Rect& area) const override { return m_image.copy(area); }

    void strokeLines(std::span<const Point> points, bool isClosed) override;
    void fillFigures(std::span<const std::span<const Point>> figures, const Brush& brush, Mix mix,
                     FillRule rule) override;
    void fillArea(const Rect& area, const Brush& brush, Mix mix) override;
    void putPixels(const Rect& target, const PixelRows& pixels, const Rect& source,
                   Mix mix) override;
    void putText(const TextRun& run) override;

private:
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
};

}  // namespace canvas
