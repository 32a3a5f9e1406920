#pragma once

#include "platform/canvas/surface.h"

class QBrush;
class QPainter;

namespace canvas {

/// A surface whose drawing stays vectors: a printer's page, a preview of it, or a recording.
/// Nothing can be read back, so the pen and the brush always draw as `Mix::Copy`; pixels drawn with
/// `Mix::And` leave out their white, and with `Mix::Or` their black.
class PainterSurface : public Surface {
public:
    /// The painter must be active, and outlive the surface. Its coordinates are the device pixels.
    /// The surface sets its pen, brush and clip as it goes.
    explicit PainterSurface(QPainter& painter, SurfaceKind kind = SurfaceKind::Printer);
    PainterSurface(QPainter& painter, SurfaceKind kind, const Rect& bounds);

    SurfaceKind kind() const override { return m_kind; }
    Rect bounds() const override { return m_bounds; }
    int resolution() const override;

protected:
    void strokeLines(std::span<const Point> points, bool isClosed) override;
    void fillFigures(std::span<const std::span<const Point>> figures, const Brush& brush, Mix mix,
                     FillRule rule) override;
    void fillArea(const Rect& area, const Brush& brush, Mix mix) override;
    void putPixels(const Rect& target, const PixelRows& pixels, const Rect& source,
                   Mix mix) override;
    void putText(const TextRun& run) override;

private:
    void applyClip();
    bool reachesClip(std::span<const Point> points, int margin) const;
    QBrush qtBrush(const Brush& brush) const;

    QPainter& m_painter;
    SurfaceKind m_kind;
    Rect m_bounds;
    std::optional<Rect> m_appliedClip;
};

}  // namespace canvas
