/*
 * Writes polygon meshes and polyfaces as vector records. appendMesh lays the flat vertex list out
 * in a MeshGrid, which gives quads while faces are on and otherwise a line along each row and
 * column. appendPolyface looks up the corners that each face record names. Both paths test an
 * index against the vertices present before they read one.
 */
#include <algorithm>
#include <cstdlib>

#include "viewengine/model/vectors/polylines.h"
#include "viewengine/model/vectors/vec_settings.h"

namespace tarvos {
namespace {

/// The vertices of a polygon mesh by row and column. It may have fewer than it claims.
class MeshGrid {
public:
    // Rows round up, so that a partly filled last one counts: 3 columns, 4 claimed rows and 7
    // vertices give (7 + 2) / 3 = 3 rows, and as 3 is not 4 the mesh is not closed in M. m_rows is
    // made from m_columns and m_closedM from m_rows, so the fields must stay declared in this
    // order.
    MeshGrid(const DwgPolyline& mesh, const Vertices& vertices)
        : m_vertices(vertices),
          m_columns(mesh.nCount),
          m_rows(static_cast<int>(
              std::min<std::size_t>(mesh.mCount, (vertices.size() + m_columns - 1) / m_columns))),
          m_closedM((mesh.flags & DWG_PLINE_CLOSED) && m_rows == mesh.mCount),
          m_closedN(mesh.flags & DWG_PLINE_CLOSED_N) {}

    void appendLines(VecList& list) const {
        for (int row = 0; row < m_rows; ++row)
            appendLine(list, indexOf(row, 0), 1, m_columns, m_closedN);
        for (int column = 0; column < m_columns; ++column)
            appendLine(list, column, m_columns, m_rows, m_closedM);
    }

    void appendFaces(VecList& list) const {
        for (int row = 0; row + 1 < m_rows; ++row) {
            for (int column = 0; column + 1 < m_columns; ++column) appendCell(list, row, column);
            if (m_closedN) appendCell(list, row, m_columns - 1);
        }
        for (int column = 0; m_closedM && column + 1 < m_columns; ++column)
            appendCell(list, m_rows - 1, column);
    }

private:
    // Wraps past the last row or column, which gives closing cells their far corners: with 3
    // columns, row 1 and column 3 give index 3.
    std::size_t indexOf(int row, int column) const {
        return static_cast<std::size_t>(row % m_rows) * m_columns + column % m_columns;
    }

    void appendLine(VecList& list, std::size_t first, std::size_t stride, int count,
                    bool closed) const {
        // With 3 columns, 3 rows and 7 vertices, column 1 would run over 1, 4 and 7. Index 7 is
        // missing, so the line stops after 4 and is not closed.
        const std::size_t last = first + (count - 1) * stride;
        int flags = closed && last < m_vertices.size() ? DWGVEC_MOVE | DWGVEC_CLOSE : DWGVEC_MOVE;
        for (std::size_t i = first; i <= last && i < m_vertices.size(); i += stride) {
            list.add(flags, m_vertices[i]->point);
            flags = DWGVEC_DRAW;
        }
    }

    void appendCell(VecList& list, int row, int column) const {
        const std::array corners{indexOf(row, column), indexOf(row, column + 1),
                                 indexOf(row + 1, column + 1), indexOf(row + 1, column)};
        if (std::ranges::max(corners) >= m_vertices.size()) return;
        Quad quad;
        std::ranges::transform(corners, quad.begin(),
                               [this](std::size_t i) { return m_vertices[i]->point; });
        list.quad(quad);
    }

    const Vertices& m_vertices;
    int m_columns;
    int m_rows;
    bool m_closedM;
    bool m_closedN;
};

void appendFace(VecList& list, const DwgVertex& face, const Vertices& vertices) {
    std::span<const int16_t> indices = face.indices;
    // A last index of 0 leaves a triangle. Any other 0, or an index past the vertices, drops the
    // whole face before a record is written.
    if (indices.back() == 0) indices = indices.first(indices.size() - 1);
    const auto isMissing = [&](int index) {
        return index == 0 || std::abs(index) > std::ssize(vertices);
    };
    if (std::ranges::any_of(indices, isMissing)) return;

    const std::size_t first = list.points.size();
    // Indices count from 1, and a negative one hides the edge that leaves its vertex. So 1, -2, 3,
    // 0 gives MOVE | CLOSE at vertex 1, DRAW at 2 and MOVE at 3.
    int flags = indices.back() > 0 ? DWGVEC_MOVE | DWGVEC_CLOSE : DWGVEC_MOVE;
    for (const int index : indices) {
        list.add(flags, vertices[std::abs(index) - 1]->point);
        flags = index > 0 ? DWGVEC_DRAW : DWGVEC_MOVE;
    }
    list.markFace(first);
}

}  // namespace

void appendMesh(VecList& list, const DwgPolyline& mesh, const Vertices& vertices) {
    // The grid divides by nCount, and a negative mCount would become a huge unsigned row count.
    if (mesh.mCount <= 0 || mesh.nCount <= 0) return;
    const MeshGrid grid(mesh, vertices);
    vecSettings().faces ? grid.appendFaces(list) : grid.appendLines(list);
}

void appendPolyface(VecList& list, const DwgPlineBuffer& buffer) {
    const Vertices vertices = drawnVertices(buffer);
    for (const auto& [header, vertex] : std::span(buffer.elements, buffer.info.elements)) {
        if (header.type == DWG_ENT_FACE_RECORD) appendFace(list, vertex, vertices);
    }
}

}  // namespace tarvos
