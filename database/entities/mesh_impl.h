#pragma once

#include <array>

#include "database/entities/complex_entity_impl.h"
#include "database/entities/entity_filing.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"

/// What both kinds of mesh do alike.
class KxDbImpMesh : public KxDbImpVertexOwner {
public:
    void fromLegacy(KxDbLegacyContext& context) override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override {
        return transformVertices(xform);
    }

protected:
    /// The DXF groups 70 to 75.
    using Numbers = std::array<int16_t, 6>;

    /// The numbers given are the defaults. A whole read ends in takeNumbers.
    Ozra::ErrorStatus dxfInNumbers(KxDbDxfFiler* filer, const char* className, Numbers numbers);
    Ozra::ErrorStatus dxfOutNumbers(KxDbDxfFiler* filer, const char* className,
                                    const Numbers& numbers) const;

private:
    virtual void takeNumbers(const Numbers& numbers) = 0;
};

class KxDbImpPolyFaceMesh : public KxDbImpMesh {
public:
    // Whoever changes these asserts write access first.
    int16_t numVertices = 0;
    int16_t numFaces = 0;

    /// Without a place for the id, these also work outside a database.
    Ozra::ErrorStatus appendVertex(KxDbObjectId* id, KxDbPolyFaceMeshVertex* vertex);
    Ozra::ErrorStatus appendFaceRecord(KxDbObjectId* id, KxDbFaceRecord* face);

    bool worldDraw(KxGiWorldDraw* draw) override;
    void toLegacy(KxDbLegacyContext& context) const override;
    KXDB_DECLARE_FILING();

private:
    void takeNumbers(const Numbers& numbers) override;
    Ozra::ErrorStatus appendCounted(KxDbObjectId* id, KxDbEntity* member, int16_t& count);
};

class KxDbImpPolygonMesh : public KxDbImpMesh {
public:
    struct Grid {
        enum Flag : int16_t { kClosedInM = 1, kSmoothed = 4, kIsPolygonMesh = 16, kClosedInN = 32 };

        bool has(Flag flag) const { return (flags & flag) != 0; }

        int16_t flags = kIsPolygonMesh;
        int16_t mSize = 0;
        int16_t nSize = 0;
        int16_t mDensity = 0;
        int16_t nDensity = 0;
        int16_t surfaceType = 0;
    };

    /// Whoever changes it asserts write access first.
    Grid grid;

    bool worldDraw(KxGiWorldDraw* draw) override;
    void toLegacy(KxDbLegacyContext& context) const override;
    KXDB_DECLARE_FILING();

private:
    void takeNumbers(const Numbers& numbers) override;
};
