/*
 * Registers the two mesh vertex classes, both under the DXF name VERTEX, and forwards position and
 * vertex type to the implementation object. Each default constructor creates the implementation
 * that fits its class, and that object supplies the flags and the subclass name that tell the two
 * apart.
 */
#include "database/entities/mesh_vertex_impl.h"

KXRX_DEFINE_CLASS(KxDbPolyFaceMeshVertex, KxDbVertex, .create = kxrxNew<KxDbPolyFaceMeshVertex>,
                  .dxfName = "VERTEX", .appName = KxDb::kAppNone);
KXRX_DEFINE_CLASS(KxDbPolygonMeshVertex, KxDbVertex, .create = kxrxNew<KxDbPolygonMeshVertex>,
                  .dxfName = "VERTEX", .appName = KxDb::kAppNone);

KxDbPolyFaceMeshVertex::KxDbPolyFaceMeshVertex()
    : KxDbMeshVertex(KxDbServices::newImp<KxDbImpPolyFaceMeshVertex>()) {}

KxDbPolyFaceMeshVertex::KxDbPolyFaceMeshVertex(const KxGePoint3d& position)
    : KxDbPolyFaceMeshVertex() {
    // The delegated constructor has already made the implementation object that this call writes
    // to.
    setPosition(position);
}

KxDbPolygonMeshVertex::KxDbPolygonMeshVertex()
    : KxDbMeshVertex(KxDbServices::newImp<KxDbImpPolygonMeshVertex>()) {}

KxDbPolygonMeshVertex::KxDbPolygonMeshVertex(const KxGePoint3d& position)
    : KxDbPolygonMeshVertex() {
    setPosition(position);
}

KxDbImpMeshVertex* KxDbMeshVertex::vertex() const {
    return imp<KxDbImpMeshVertex>();
}

KxDb::Vertex3dType KxDbMeshVertex::vertexType() const {
    return vertex()->vertexType();
}

void KxDbMeshVertex::setVertexType(KxDb::Vertex3dType type) {
    vertex()->setVertexType(type);
}

KxGePoint3d KxDbMeshVertex::position() const {
    return vertex()->position();
}

Ozra::ErrorStatus KxDbMeshVertex::setPosition(const KxGePoint3d& position) {
    vertex()->setPosition(position);
    return Ozra::eOk;
}

// The position is all that changes, so even a singular matrix gives a usable result and there is
// nothing to refuse.
Ozra::ErrorStatus KxDbImpMeshVertex::transformBy(const KxGeMatrix3d& xform) {
    setPosition(xform * position());
    return Ozra::eOk;
}
