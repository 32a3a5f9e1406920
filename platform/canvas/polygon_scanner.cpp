#include "platform/canvas/polygon_scanner.h"

#include <cmath>

namespace canvas {
namespace {

int firstPixelFrom(double coordinate, int lowest, int highest) {
    return int(std::ceil(std::clamp<double>(coordinate, lowest, highest)));
}

}  // namespace

void PolygonScanner::addEdge(PointF from, PointF to) {
    if (!std::isfinite(from.x + from.y + to.x + to.y)) return;
    if (from.y < to.y) m_edges.push_back({from, to, 1});
    if (from.y > to.y) m_edges.push_back({to, from, -1});
}

void PolygonScanner::scan(const Rect& clip, FillRule rule, const SpanSink& sink) {
    if (!m_edges.empty() && !clip.isEmpty()) {
        std::ranges::sort(m_edges, {}, [](const Edge& edge) { return edge.top.y; });
        auto waiting = m_edges.begin();
        for (int y = firstPixelFrom(waiting->top.y, clip.top, clip.bottom); y < clip.bottom; ++y) {
            while (waiting != m_edges.end() && waiting->top.y <= y) m_active.push_back(&*waiting++);
            std::erase_if(m_active, [y](const Edge* edge) { return edge->bottom.y <= y; });
            if (m_active.empty() && waiting == m_edges.end()) break;
            scanRow(y, clip, rule, sink);
        }
    }
    m_edges.clear();
    m_active.clear();
}

void PolygonScanner::scanRow(int y, const Rect& clip, FillRule rule, const SpanSink& sink) {
    m_crossings.clear();
    for (const Edge* edge : m_active) {
        const auto& [top, bottom, direction] = *edge;
        const double x = top.x + (y - top.y) * (bottom.x - top.x) / (bottom.y - top.y);
        m_crossings.push_back({firstPixelFrom(x, clip.left, clip.right), direction});
    }
    std::ranges::sort(m_crossings, {}, &Crossing::x);

    int winding = 0;
    for (std::size_t i = 0; i + 1 < m_crossings.size(); ++i) {
        winding += m_crossings[i].direction;
        const bool isInside = rule == FillRule::Winding ? winding != 0 : winding % 2 != 0;
        const int left = m_crossings[i].x;
        const int right = m_crossings[i + 1].x;
        if (isInside && left < right) sink(y, left, right);
    }
}

}  // namespace canvas
