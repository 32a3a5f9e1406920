#pragma once

#include "database/include/vertex_3d.h"

class KxDbImpMeshVertex;
class KxDbImpPolyFaceMeshVertex;
class KxDbImpPolygonMeshVertex;

/// What the points of both kinds of mesh have in common. It is no class of the runtime system.
class KxDbMeshVertex : public KxDbVertex {
public:
    KxDb::Vertex3dType vertexType() const;
    void setVertexType(KxDb::Vertex3dType type);
    /// In world coordinates.
    KxGePoint3d position() const;
    Ozra::ErrorStatus setPosition(const KxGePoint3d& position);

protected:
    explicit KxDbMeshVertex(KxDbSystemInternals* internals) : KxDbVertex(internals) {}

private:
    KxDbImpMeshVertex* vertex() const;
};

class KxDbPolyFaceMeshVertex : public KxDbMeshVertex {
    KXDB_DECLARE_MEMBERS(KxDbPolyFaceMeshVertex, KxDbImpPolyFaceMeshVertex);

    KxDbPolyFaceMeshVertex();
    explicit KxDbPolyFaceMeshVertex(const KxGePoint3d& position);
};

class KxDbPolygonMeshVertex : public KxDbMeshVertex {
    KXDB_DECLARE_MEMBERS(KxDbPolygonMeshVertex, KxDbImpPolygonMeshVertex);

    KxDbPolygonMeshVertex();
    explicit KxDbPolygonMeshVertex(const KxGePoint3d& position);
};
