/*
 * Records drawing as an SVG document held in memory. The surface paints through a QPainter into
 * the generator, which writes to the buffer that finish() reads. Text goes in as filled outlines
 * rather than characters.
 */
#include "platform/canvas/recording.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "platform/canvas/qt/conversions.h"
#include "platform/canvas/qt/font_face.h"
#include "platform/canvas/qt/painter_surface.h"

namespace canvas {
namespace {

/// Records text as outlines: whoever gets the picture may not have the font.
class RecordingSurface : public PainterSurface {
public:
    RecordingSurface(QPainter& painter, const Rect& area)
        : PainterSurface(painter, SurfaceKind::Recording, area), m_painter(painter) {}

    using Surface::drawPending;

protected:
    void putText(const TextRun& run) override {
        const QPainterPath outlines = toQt(run.placement).map(outlinesOf(run, state().font));
        m_painter.fillPath(outlines, QColor(state().textColor));
    }

private:
    QPainter& m_painter;
};

}  // namespace

// The order matters: members are destroyed last to first, so the surface goes before its painter,
// the painter before the generator, and the generator before the buffer it writes to.
struct Recording::Parts {
    QBuffer document;
    QSvgGenerator generator;
    QPainter painter;
    std::optional<RecordingSurface> surface;
};

Recording::Recording(const Rect& area, int resolution) {
    requireApplication();
    m_parts = std::make_unique<Parts>();
    m_parts->generator.setOutputDevice(&m_parts->document);
    m_parts->generator.setResolution(resolution);
    m_parts->generator.setSize(toQt(area).size());
    m_parts->generator.setViewBox(toQt(area));
    m_parts->generator.setTitle("Brisca");
    m_parts->generator.setDescription("A view of a drawing");
    // The size, view box and titles are set before this, since the generator takes no such changes
    // while a painter is active on it.
    m_parts->painter.begin(&m_parts->generator);
    m_parts->surface.emplace(m_parts->painter, area);
}

Recording::~Recording() = default;

Surface& Recording::surface() {
    return *m_parts->surface;
}

std::string Recording::finish() {
    // A second call finds the painter closed and answers the same document again.
    if (m_parts->painter.isActive()) {
        // Pending drawing still needs the open painter, so it comes out before the end.
        m_parts->surface->drawPending();
        m_parts->painter.end();
    }
    return m_parts->document.data().toStdString();
}

}  // namespace canvas
