/*
 * Copies the caller's points into owned vectors, closes an open outline by repeating its first
 * point, and keeps a bounding box. LmPolygon is filled once by its constructor; LmPolygonSet grows
 * with addRing() and packs its rings into one vector, where a start index and a size find each
 * again.
 */
#include "raster/filters/polygon.h"

#include <algorithm>

LmPolygon::LmPolygon(LmPolygonPointReal const* points, int32_t count, int32_t columnsPerPixel,
                     bool walkedFromBelow)
    : m_columnsPerPixel(std::max(columnsPerPixel, 1)), m_walkedFromBelow(walkedFromBelow) {
    if (points == nullptr || count <= 0) return;
    m_points.assign(points, points + count);
    if (!(m_points.front() == m_points.back())) m_points.push_back(m_points.front());
    m_minX = m_maxX = m_points.front().x;
    m_minY = m_maxY = m_points.front().y;
    for (LmPolygonPointReal const& point : m_points) {
        m_minX = std::min(m_minX, point.x);
        m_maxX = std::max(m_maxX, point.x);
        m_minY = std::min(m_minY, point.y);
        m_maxY = std::max(m_maxY, point.y);
    }
}

void LmPolygonSet::addRing(LmPolygonPoint const* points, int32_t count) {
    if (points == nullptr || count <= 0) return;
    const bool wasEmpty = isEmpty();
    m_ringStarts.push_back(static_cast<int32_t>(m_points.size()));
    m_points.insert(m_points.end(), points, points + count);
    if (!(points[0] == points[count - 1])) m_points.push_back(points[0]);
    m_ringSizes.push_back(static_cast<int32_t>(m_points.size()) - m_ringStarts.back());
    // Without this the box would keep its initial corner: a first ring spanning x 5 to 9 would
    // report minX 0.
    if (wasEmpty) {
        m_minX = m_maxX = points[0].x;
        m_minY = m_maxY = points[0].y;
    }
    for (int32_t i = 0; i < count; ++i) {
        m_minX = std::min(m_minX, points[i].x);
        m_maxX = std::max(m_maxX, points[i].x);
        m_minY = std::min(m_minY, points[i].y);
        m_maxY = std::max(m_maxY, points[i].y);
    }
}

// The pointer lasts only until the next addRing(), which may reallocate the shared vector. The
// index is not checked.
LmPolygonPoint const* LmPolygonSet::ring(int32_t i) const {
    return m_points.data() + m_ringStarts[static_cast<size_t>(i)];
}

int32_t LmPolygonSet::ringSize(int32_t i) const {
    return m_ringSizes[static_cast<size_t>(i)];
}
