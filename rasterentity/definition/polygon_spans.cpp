#include "rasterentity/definition/polygon_spans.h"

#include <algorithm>
#include <cmath>

namespace {

/// Points that are not numbers or lie at infinity would order no crossings.
bool isFinite(const LmPolygonPointReal& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

/// The first pixel centre at or to the right of a crossing, within 0 to `width`: a crossing left
/// of the buffer flips every pixel of the row, one right of it none.
size_t firstPixelRightOf(double crossing, int32_t width) {
    if (std::isnan(crossing)) return 0;
    const double pixel = std::clamp(std::ceil(crossing), 0.0, static_cast<double>(width));
    return static_cast<size_t>(pixel);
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
    // A pixel lies inside when an odd number of crossings lies at or left of its centre. Each
    // crossing flips the pixel it reaches first, so that a row costs its crossings and its width
    // and no ordering: a polygon of a million edges that all cross every row stays linear.
    std::vector<Edge> active;
    std::vector<uint8_t> flips(static_cast<size_t>(std::max(m_width, 0)) + 1);
    for (int32_t row = 0; row < m_height; ++row) {
        const std::vector<Edge>& starting = m_startingAt[static_cast<size_t>(row)];
        active.insert(active.end(), starting.begin(), starting.end());
        std::erase_if(active, [row](const Edge& edge) { return edge.lastRow < row; });
        if (active.empty()) continue;
        // A polygon left open by points that are no numbers crosses some rows an odd number of
        // times: those rows pair their crossings in order, and the last one starts nothing.
        if (active.size() % 2 != 0) {
            emitPairs(row, active, span);
            continue;
        }
        std::fill(flips.begin(), flips.end(), uint8_t{0});
        for (const Edge& edge : active) flips[firstPixelRightOf(edge.crossing(row), m_width)] ^= 1;
        emitRow(row, flips, span);
    }
}

void PolygonSpans::emitRow(
    int32_t row, const std::vector<uint8_t>& flips,
    const std::function<void(int32_t row, int32_t first, int32_t last)>& span) const {
    bool inside = false;
    int32_t first = 0;
    for (int32_t x = 0; x < m_width; ++x) {
        if (flips[static_cast<size_t>(x)] == 0) continue;
        inside = !inside;
        if (inside) {
            first = x;
        } else {
            span(row, first, x - 1);
        }
    }
    if (inside) span(row, first, m_width - 1);
}

void PolygonSpans::emitPairs(
    int32_t row, const std::vector<Edge>& active,
    const std::function<void(int32_t row, int32_t first, int32_t last)>& span) const {
    std::vector<double> crossings;
    crossings.reserve(active.size());
    for (const Edge& edge : active) {
        const double crossing = edge.crossing(row);
        if (!std::isnan(crossing)) crossings.push_back(crossing);
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const size_t first = firstPixelRightOf(crossings[i], m_width);
        const size_t end = firstPixelRightOf(crossings[i + 1], m_width);
        if (first < end) span(row, static_cast<int32_t>(first), static_cast<int32_t>(end) - 1);
    }
}
