#pragma once

// Meshes and shells: their faces for filling, or their edges with linetypes. Per-face and per-edge
// data change the traits face by face and edge by edge.

#include "drawcontext/primitives/primitive.h"

class KxGiEdgeData;
class KxGiFaceData;
class KxGiVertexData;

class KxGixMesh : public KxGixPrimitive {
public:
    KxGixMesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points, const KxGiEdgeData* edges,
              const KxGiFaceData* faces, const KxGiVertexData* vertices)
        : m_rows(rows),
          m_columns(columns),
          m_points(points),
          m_edges(edges),
          m_faces(faces),
          m_vertices(vertices) {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;

private:
    void drawFaces(KxGixViewportSet& set, KxGixImpContext& context);
    void drawEdges(KxGixViewportSet& set, KxGixImpContext& context);

    uint32_t m_rows;
    uint32_t m_columns;
    const KxGePoint3d* m_points;
    const KxGiEdgeData* m_edges;
    const KxGiFaceData* m_faces;
    const KxGiVertexData* m_vertices;
};

class KxGixShell : public KxGixPrimitive {
public:
    KxGixShell(uint32_t pointCount, const KxGePoint3d* points, uint32_t faceListLength,
               const int32_t* faceList, const KxGiEdgeData* edges, const KxGiFaceData* faces,
               const KxGiVertexData* vertices)
        : m_pointCount(pointCount),
          m_points(points),
          m_faceListLength(faceListLength),
          m_faceList(faceList),
          m_edges(edges),
          m_faces(faces),
          m_vertices(vertices) {}

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;

private:
    void drawFaces(KxGixViewportSet& set, KxGixImpContext& context);
    void drawEdges(KxGixViewportSet& set, KxGixImpContext& context);
    /// Whether the loop at `at` has its count and indices within the list and the points.
    bool isSoundLoop(uint32_t at) const;

    uint32_t m_pointCount;
    const KxGePoint3d* m_points;
    uint32_t m_faceListLength;
    const int32_t* m_faceList;
    const KxGiEdgeData* m_edges;
    const KxGiFaceData* m_faces;
    const KxGiVertexData* m_vertices;
};
