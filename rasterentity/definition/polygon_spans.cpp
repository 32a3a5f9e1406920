#include "rasterentity/definition/polygon_spans.h"

#include <algorithm>
#include <cmath>

namespace {

/// Points that are not numbers or lie at infinity would order no crossings.
bool isFinite(const LmPolygonPointReal& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

PolygonSpans::PolygonSpans(const std::vector<LmPolygonPointReal>& polygon, int32_t width,
                           int32_t height)
    : m_width(width), m_height(height), m_startingAt(static_cast<size_t>(std::max(height, 0))) {
    for (size_t i = 0; i + 1 < polygon.size(); ++i) {
        LmPolygonPointReal a = polygon[i];
        LmPolygonPointReal b = polygon[i + 1];
        if (!isFinite(a) || !isFinite(b) || a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        const double firstRow = std::max(std::ceil(a.y), 0.0);
        const double lastRow = std::min(std::ceil(b.y) - 1, static_cast<double>(height) - 1);
        if (!(firstRow <= lastRow)) continue;
        const double slope = (b.x - a.x) / (b.y - a.y);
        m_startingAt[static_cast<size_t>(firstRow)].push_back(
            {a.y, slope, a.x, static_cast<int32_t>(lastRow)});
    }
}

void PolygonSpans::forEachSpan(
    const std::function<void(int32_t row, int32_t first, int32_t last)>& span) const {
    std::vector<Edge> active;
    std::vector<double> crossings;
    for (int32_t row = 0; row < m_height; ++row) {
        const std::vector<Edge>& starting = m_startingAt[static_cast<size_t>(row)];
        active.insert(active.end(), starting.begin(), starting.end());
        std::erase_if(active, [row](const Edge& edge) { return edge.lastRow < row; });
        crossings.clear();
        for (const Edge& edge : active)
            crossings.push_back(edge.xAtTop + (row - edge.top) * edge.slope);
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double first = std::max(std::ceil(crossings[i]), 0.0);
            const double last =
                std::min(std::ceil(crossings[i + 1]) - 1, static_cast<double>(m_width) - 1);
            if (first <= last) span(row, static_cast<int32_t>(first), static_cast<int32_t>(last));
        }
    }
}
