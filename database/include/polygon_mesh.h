#pragma once

#include "database/include/mesh_vertex.h"
#include "database/include/object_iterator.h"
#include "database/include/sequence_end.h"

class KxDbImpPolygonMesh;

namespace KxDb {
/// The kind of smoothed surface. The library stores and files any value.
enum PolyMeshType : int32_t { kSimpleMesh = 0 };
}  // namespace KxDb

/// A grid of M rows of N points. It may also hold the points of a smoothed surface, which it does
/// not compute. No setter relates its value to the vertices that the mesh has.
class KxDbPolygonMesh : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbPolygonMesh, KxDbImpPolygonMesh);

    KxDbPolygonMesh();
    /// Any number of points but M times N is fatal.
    KxDbPolygonMesh(KxDb::PolyMeshType type, int16_t mSize, int16_t nSize,
                    const KxGePoint3dArray& points, bool isMClosed = false, bool isNClosed = false);

    KxDb::PolyMeshType polyMeshType() const;
    Ozra::ErrorStatus setPolyMeshType(KxDb::PolyMeshType type);
    int16_t mSize() const;
    Ozra::ErrorStatus setMSize(int16_t size);
    int16_t nSize() const;
    Ozra::ErrorStatus setNSize(int16_t size);
    bool isMClosed() const;
    Ozra::ErrorStatus makeMClosed();
    Ozra::ErrorStatus makeMOpen();
    bool isNClosed() const;
    Ozra::ErrorStatus makeNClosed();
    Ozra::ErrorStatus makeNOpen();
    /// The size of the grid of the smoothed surface.
    int16_t mSurfaceDensity() const;
    Ozra::ErrorStatus setMSurfaceDensity(int16_t density);
    int16_t nSurfaceDensity() const;
    Ozra::ErrorStatus setNSurfaceDensity(int16_t density);

    /// Outside a database the mesh owns the vertex from now on. In one, the caller closes it.
    Ozra::ErrorStatus appendVertex(KxDbPolygonMeshVertex* vertex);
    /// Answers eNoDatabase outside a database.
    Ozra::ErrorStatus appendVertex(KxDbObjectId& id, KxDbPolygonMeshVertex* vertex);
    Ozra::ErrorStatus openVertex(KxDbPolygonMeshVertex*& vertex, KxDbObjectId id,
                                 KxDb::OpenMode mode, bool openErased = false) const;
    Ozra::ErrorStatus openSequenceEnd(KxDbSequenceEnd*& sequenceEnd, KxDb::OpenMode mode);
    /// The caller deletes the iterator.
    KxDbObjectIterator* vertexIterator() const;
};
