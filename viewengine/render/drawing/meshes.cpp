/*
 * Turns mesh vertices into pixels as they arrive and draws outlines between those already held.
 * Mesh vertices come row by row, and each one past the first row and column completes a cell.
 * Polyface vertices are only stored, so they must come before the faces that number them.
 */
#include "viewengine/render/drawing/meshes.h"

#include "viewengine/render/drawing/projection.h"

namespace tarvos {

void MeshRenderer::drawCell(size_t vertex, size_t inOtherRow) const {
    const Vec2 corners[] = {m_grid[vertex], m_grid[vertex - 1], m_grid[inOtherRow - 1],
                            m_grid[inOtherRow]};
    m_view.dev->ops.quadOutline(m_view.dev, corners);
}

void MeshRenderer::viewMeshVertex(const DwgVertex& vertex) {
    if (m_polyline.nCount <= 0) return;
    const size_t columns = m_polyline.nCount;
    const size_t index = m_grid.size();
    m_grid.push_back(worldPixel(m_view, vertex.point));
    if (index >= columns && index % columns != 0) drawCell(index, index - columns);
}

void MeshRenderer::finish() const {
    constexpr size_t kRowsOfSmallestRing = 3;
    if (m_grid.empty() || !(m_polyline.flags & DWG_PLINE_CLOSED)) return;
    const size_t columns = m_polyline.nCount;
    const size_t rows = m_grid.size() / columns;
    if (rows < kRowsOfSmallestRing) return;
    // With 4 columns and 3 rows, the first cell joins vertices 1, 0, 8 and 9.
    for (size_t column = 1; column < columns; ++column)
        drawCell(column, (rows - 1) * columns + column);
}

void MeshRenderer::viewPfaceVertex(const DwgVertex& vertex) {
    m_faceVertices.push_back(worldPixel(m_view, vertex.point));
}

void MeshRenderer::viewPfaceFace(const DwgVertex& face) const {
    DevRecord* dev = m_view.dev;
    const int16_t* indices = face.indices;
    if (indices[0] == 0) return;
    bool isEdgeVisible = false;
    // Indices count from 1, and a corner's sign tells whether the edge leaving it is drawn: 1, -2,
    // 3, 0 moves to 1, draws to 2, moves to 3 and draws back to 1.
    for (const int index : {indices[0], indices[1], indices[2], indices[3], indices[0]}) {
        const size_t number = std::abs(index);
        if (number == 0) continue;
        if (number > m_faceVertices.size()) return;
        (isEdgeVisible ? dev->ops.lineTo : dev->ops.moveTo)(dev, m_faceVertices[number - 1]);
        isEdgeVisible = index > 0;
    }
}

}  // namespace tarvos
