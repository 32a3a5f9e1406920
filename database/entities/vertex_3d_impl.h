#pragma once

#include "database/entities/vertex_impl.h"
#include "database/include/vertex_3d.h"

/// The base of the vertices in world coordinates, whose records hold only flags and a position.
class KxDbImpSpatialVertex : public KxDbImpPlacedVertex {
public:
    KxDb::Vertex3dType vertexType() const;
    void setVertexType(KxDb::Vertex3dType type);

    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    KXDB_DECLARE_FILING();

private:
    virtual const char* subclassName() const = 0;
};

class KxDbImp3dPolylineVertex : public KxDbImpSpatialVertex {
public:
    uint8_t vertexFlags() const override {
        return KxDbImpSpatialVertex::vertexFlags() | kOf3dPolyline;
    }

private:
    const char* subclassName() const override { return "KxDb3dPolylineVertex"; }
};
