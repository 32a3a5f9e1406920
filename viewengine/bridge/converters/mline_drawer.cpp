// Draws an MLINE: its fill, its parallel elements, its joints and its caps.

#include <cmath>
#include <span>
#include <vector>

#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/wide_segment.h"
#include "viewengine/bridge/tables/mline_styles.h"
#include "viewengine/bridge/views/figures.h"
#include "viewengine/model/allocation.h"

using namespace tarvos;

namespace {

using Path = std::vector<Vec3>;

enum class End { Start, Finish };

Vec3 midpoint(const Vec3& a, const Vec3& b) {
    return (a + b) * 0.5;
}

class MlineDrawer {
public:
    /// The record has two vertices or more, and the style has an element.
    MlineDrawer(ViewRecord* view, const DwgEntRecord& record, const MlineStyle& style)
        : m_view(view),
          m_record(record),
          m_style(style),
          m_vertices(record.mline.vertices, record.mline.vertexCount),
          m_elements(style.elements, style.elementCount) {
        for (const MlineElement& element : m_elements) m_paths.push_back(elementPolyline(element));
    }

    void draw() const {
        if (isFilled()) drawFill();
        for (std::size_t i = 0; i < m_elements.size(); ++i) drawElement(i);
        if (m_style.showMiters) {
            for (std::size_t k = 1; k + 1 < m_vertices.size(); ++k) drawCrossLine(k);
        }
        if (!isClosed()) drawCaps();
    }

private:
    bool isClosed() const { return m_record.mline.flags & DWG_MLINE_CLOSED; }
    bool isFilled() const { return m_style.isFilled && m_view->control.fill; }

    double justificationShift() const {
        const auto [lowest, highest] = std::ranges::minmax(m_elements, {}, &MlineElement::offset);
        if (m_record.mline.justification == DWG_MLINE_TOP) return highest.offset;
        return m_record.mline.justification == DWG_MLINE_BOTTOM ? lowest.offset : 0;
    }

    /// A point for each vertex. That of a closed multiline ends with its first point again.
    Path elementPolyline(const MlineElement& element) const {
        const double distance = (element.offset - justificationShift()) * m_record.mline.scale;
        const std::size_t count = m_vertices.size();
        const auto side = [&](std::size_t from) {
            return DwgLine2d::fromPoints(m_vertices[from], m_vertices[(from + 1) % count])
                .offset(distance);
        };

        // Where two sides are parallel, the later one gives the point at which it starts.
        Path path(count);
        for (std::size_t k = 0; k < count; ++k)
            path[k] = side(k).intersect(side((k + count - 1) % count));
        if (isClosed()) {
            path.push_back(path.front());
            return path;
        }
        const auto cut = [](const DwgLine2d& line, const Vec3& vertex, double angle) {
            return DwgLine2d::fromPointAngle(vertex, line.angle() + angle).intersect(line);
        };
        path.front() = cut(side(0), m_vertices.front(), m_style.startAngle);
        path.back() = cut(side(count - 2), m_vertices.back(), m_style.endAngle);
        return path;
    }

    /// To the device each part is an entity of its own colour.
    template <class Draw>
    void drawPart(int colour, Draw draw) const {
        DwgEntRecord part = m_record;
        part.header.colour = static_cast<int16_t>(resolvedColour(*m_view, colour));
        useDeviceColour(*m_view, part.header.colour);
        const EntityBracket bracket(*m_view, part);
        draw();
    }

    void drawFill() const {
        const Path& first = m_paths.front();
        const Path& last = m_paths.back();
        drawPart(m_style.fillColour, [&] {
            for (std::size_t k = 0; k + 1 < first.size(); ++k) {
                dwg13CaptureQuad(m_view, first[k], last[k], last[k + 1], first[k + 1], 0,
                                 DWG13_ALL_EDGES, true);
            }
        });
    }

    void drawElement(std::size_t index) const {
        const Path& path = m_paths[index];
        drawPart(m_elements[index].colour, [&] {
            for (std::size_t k = 0; k + 1 < path.size(); ++k) {
                DwgWideSegment segment(m_view, path[k], path[k + 1]);
                segment.setLinetypeAndScale(m_elements[index].linetype, 1);
                segment.draw();
            }
        });
    }

    /// A joint or a square cap. Each half has the colour of the outer element that it touches.
    void drawCrossLine(std::size_t vertex) const {
        const Vec3& first = m_paths.front()[vertex];
        const Vec3& last = m_paths.back()[vertex];
        const Vec3 middle = midpoint(first, last);
        drawPart(m_elements.front().colour,
                 [&] { dwg13CaptureLine(m_view, first, middle, 0, true); });
        drawPart(m_elements.back().colour,
                 [&] { dwg13CaptureLine(m_view, middle, last, 0, true); });
    }

    void drawCaps() const {
        if (m_style.startCaps & MLINE_CAP_SQUARE) drawCrossLine(0);
        if (m_style.endCaps & MLINE_CAP_SQUARE) drawCrossLine(m_vertices.size() - 1);
        for (std::size_t i = 0; i < m_elements.size() / 2; ++i) drawMlineCapArcs(i);
    }

    /// Joins an element to its partner, which lies as far from the other side.
    void drawMlineCapArcs(std::size_t element) const {
        const int kind = element == 0 ? MLINE_CAP_ROUND : MLINE_CAP_INNER_ARCS;
        const std::size_t partner = m_elements.size() - 1 - element;
        // The arcs run counter-clockwise, so they start on the left at the start of the line.
        const double spread = m_elements[element].offset - m_elements[partner].offset;
        const bool isOnLeft = spread * m_record.mline.scale >= 0;
        const std::size_t left = isOnLeft ? element : partner;
        const std::size_t right = isOnLeft ? partner : element;
        if (m_style.startCaps & kind) drawCapArc(End::Start, left, right);
        if (m_style.endCaps & kind) drawCapArc(End::Finish, right, left);
    }

    /// Where a cap about a centre crosses the line midway between its two elements.
    Vec3 mlineCapApex(End end, const Vec3& centre, double radius) const {
        const std::size_t last = m_vertices.size() - 1;
        Vec3 outwards = end == End::Start ? m_vertices[0] - m_vertices[1]
                                          : m_vertices[last] - m_vertices[last - 1];
        outwards.z = 0;
        vec3Normalize(&outwards, &outwards);
        return centre + outwards * radius;
    }

    void drawCapArc(End end, std::size_t from, std::size_t to) const {
        const std::size_t vertex = end == End::Start ? 0 : m_vertices.size() - 1;
        const Vec3& first = m_paths[from][vertex];
        const Vec3& last = m_paths[to][vertex];
        const Vec3 centre = midpoint(first, last);
        const double radius = std::hypot(first.x - centre.x, first.y - centre.y);
        const Vec3 apex = mlineCapApex(end, centre, radius);
        if (isFilled()) {
            // A half circle as wide as the radius covers the half disc.
            const DwgWideSegment disc(m_view, midpoint(centre, first), midpoint(centre, last),
                                      radius, radius, 0, 1);
            const ScopedValue widths(m_view->control.polylineWidths, VIEW_WIDTHS_ON);
            drawPart(m_style.fillColour, [&] { disc.draw(); });
        }
        drawPart(m_elements[from].colour, [&] { dwg13CaptureArc(m_view, centre, first, apex); });
        drawPart(m_elements[to].colour, [&] { dwg13CaptureArc(m_view, centre, apex, last); });
    }

    ViewRecord* m_view;
    const DwgEntRecord& m_record;
    const MlineStyle& m_style;
    std::span<const Vec3> m_vertices;
    std::span<const MlineElement> m_elements;
    std::vector<Path> m_paths;  ///< one for each element
};

}  // namespace

int viewMlineDraw(ViewRecord* view, DwgEntRecord* record) {
    const MlineStyleTable* styles = drawingOf(*view)->mlineStyles;
    const DwgMline& mline = record->mline;
    if (!styles || !styles->entries.has(mline.style)) return DWG_FAILED;
    const MlineStyle& style = styles->entries[mline.style];
    if (!mline.vertices || mline.vertexCount < 2 || style.elementCount < 1) return DWG_OK;

    const PixelTransform plane(*view, objectToWorld(record->header.extrusion));
    return unlessOutOfMemory(DWG_OK, [&] {
        MlineDrawer(view, *record, style).draw();
        return DWG_OK;
    });
}
