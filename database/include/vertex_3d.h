#pragma once

#include "database/include/vertex.h"

class KxDbImp3dPolylineVertex;

namespace KxDb {
enum Vertex3dType : int32_t { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
}  // namespace KxDb

/// A point of a KxDb3dPolyline, in world coordinates.
class KxDb3dPolylineVertex : public KxDbVertex {
    KXDB_DECLARE_MEMBERS(KxDb3dPolylineVertex, KxDbImp3dPolylineVertex);

    KxDb3dPolylineVertex();
    explicit KxDb3dPolylineVertex(const KxGePoint3d& position);

    KxDb::Vertex3dType vertexType() const;
    void setVertexType(KxDb::Vertex3dType type);
    KxGePoint3d position() const;
    Ozra::ErrorStatus setPosition(const KxGePoint3d& position);
};
