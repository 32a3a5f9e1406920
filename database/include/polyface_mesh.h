#pragma once

#include "database/include/face_record.h"
#include "database/include/mesh_vertex.h"
#include "database/include/object_iterator.h"
#include "database/include/sequence_end.h"

class KxDbImpPolyFaceMesh;

/// Faces over a shared list of points. It owns its vertices and, after them, its face records.
class KxDbPolyFaceMesh : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbPolyFaceMesh, KxDbImpPolyFaceMesh);

    KxDbPolyFaceMesh();

    /// As appended, or as a file claims. Drawing sets them to what the list holds.
    int16_t numVertices() const;
    int16_t numFaces() const;

    // Outside a database the mesh owns what is appended from then on, and the forms with an id
    // answer eNoDatabase. In one, the caller closes it. A full mesh answers eOutOfRange.

    /// Answers eVertexAfterFace once the mesh has a face.
    Ozra::ErrorStatus appendVertex(KxDbPolyFaceMeshVertex* vertex);
    Ozra::ErrorStatus appendVertex(KxDbObjectId& id, KxDbPolyFaceMeshVertex* vertex);
    /// Answers eInvalidMeshVertexIndex for a face that names a vertex beyond the last.
    Ozra::ErrorStatus appendFaceRecord(KxDbFaceRecord* face);
    Ozra::ErrorStatus appendFaceRecord(KxDbObjectId& id, KxDbFaceRecord* face);

    /// Opens a vertex or a face record.
    Ozra::ErrorStatus openVertex(KxDbVertex*& vertex, KxDbObjectId id, KxDb::OpenMode mode,
                                 bool openErased = false) const;
    Ozra::ErrorStatus openSequenceEnd(KxDbSequenceEnd*& sequenceEnd, KxDb::OpenMode mode);
    /// Walks the vertices and the face records. The caller deletes it.
    KxDbObjectIterator* vertexIterator() const;
};
