#pragma once

#include "database/vectorize/null_geometry.h"
#include "database/vectorize/plane_geometry.h"
#include "database/vectorize/tessellation.h"
#include "database/vectorize/traits.h"

class KxDbLegacyContext;
struct KxDbLegacyState;
class KxRxImpSet;
class KxRxSet;

/// A sink that turns each primitive into new entities, with the attributes of its traits and of the
/// drawing current in the engine context that it serves: the one given, or for none the context in
/// use. They go to a set, whose owner then owns them; the vertices of a polyline or
/// mesh follow it there as entities of their own. Endless lines give nothing, since only a host
/// could clip them.
class KxGiExplodeGeometry : public KxGiNullWorldGeometry {
public:
    KxGiExplodeGeometry(KxGiWorldDraw* draw, KxGiExplodeTraits* traits, KxRxSet* output,
                        KxDbLegacyContext* legacy = nullptr);

    KXGI_DECLARE_PRIMITIVES();
    /// Takes the whole polyline.
    bool pline(const KxDbPolyline& polyline, uint32_t firstSegment, uint32_t segmentCount) override;

    /// Takes the entity over.
    virtual void addEntity(KxDbEntity* entity);

private:
    struct Attributes {
        int16_t color;
        KxDbObjectId layer;
        KxDbObjectId linetype;
    };

    const KxDbLegacyState& state() const;
    KxDbDatabase* drawing() const;
    Attributes curveAttributes() const;
    /// Those of an edge or a face. Without data, those of any surface.
    template <class Data = KxGiFaceData>
    Attributes surfaceAttributes(const Data* data = nullptr, size_t index = 0) const;
    void emit(KxDbEntity* entity, const Attributes& attributes);
    void emit(KxDbEntity* entity) { emit(entity, curveAttributes()); }

    void planarPolyline(KxGiPoints points, const KxGeVector3d& normal, bool closed);
    void spatialPolyline(KxGiPoints points, bool closed);
    void polygonMesh(uint32_t rows, uint32_t columns, KxGiPoints points);
    void meshFaces(uint32_t rows, uint32_t columns, const KxGePoint3d* points,
                   const KxGiFaceData& faces);
    void meshEdges(uint32_t rows, uint32_t columns, const KxGePoint3d* points,
                   const KxGiEdgeData& edges);
    void fillFace(const KxGePoint3d* points, KxGiFaceList face, const Attributes& attributes);
    void makeExplodeSolid(const KxGePoint3d& a, const KxGePoint3d& b, const KxGePoint3d& c,
                          const Attributes& attributes);
    void endlessLine(const KxGePoint3d& first, const KxGePoint3d& second, bool isRay);

    KxDbLegacyContext* m_legacy;
    KxGiExplodeTraits* m_traits;
    KxRxSet* m_output;
    KxRxImpSet* m_plainSet;  ///< the output, if it can add without a search
    /// For the first solid of a shell.
    const resbuf* m_pendingXData = nullptr;
};
