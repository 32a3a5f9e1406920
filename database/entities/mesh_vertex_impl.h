#pragma once

#include <array>

#include "database/entities/vertex_3d_impl.h"
#include "database/include/face_record.h"
#include "database/include/mesh_vertex.h"

class KxDbImpMeshVertex : public KxDbImpSpatialVertex {
public:
    /// These are reported among the vertex flags, and never stored.
    enum MeshFlag : uint8_t { kOfMesh = 64, kOfPolyFaceMesh = 128 };

    /// Accepts any matrix.
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
};

class KxDbImpPolygonMeshVertex : public KxDbImpMeshVertex {
public:
    uint8_t vertexFlags() const override { return KxDbImpMeshVertex::vertexFlags() | kOfMesh; }

private:
    const char* subclassName() const override { return "KxDbPolygonMeshVertex"; }
};

class KxDbImpPolyFaceMeshVertex : public KxDbImpMeshVertex {
public:
    uint8_t vertexFlags() const override {
        return KxDbImpMeshVertex::vertexFlags() | kOfMesh | kOfPolyFaceMesh;
    }

private:
    const char* subclassName() const override { return "KxDbPolyFaceMeshVertex"; }
};

class KxDbImpFaceRecord : public KxDbImpSubEntity {
public:
    static constexpr int kMaxCorners = 4;
    using Indexes = std::array<int16_t, kMaxCorners>;

    /// Whoever changes these asserts write access first.
    Indexes indexes = {};

    /// The number of indexes before the first 0.
    int cornerCount() const;
    /// For readers: what follows the first 0 is dropped.
    void storeIndexes(const Indexes& values);
    /// Whether every corner names one of that many vertices.
    bool fitsVertexCount(size_t count) const;
    Ozra::ErrorStatus makeEdgeVisibleAt(uint16_t corner, bool isVisible);

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(KxDbImpVertex::kLegacyType); }
    KXDB_DECLARE_FILING();
};
