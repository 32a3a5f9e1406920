#pragma once

// The attributes of the single edges, faces and vertices of a mesh or shell. Each array has one
// element for each of them, is borrowed from the caller, and is null until it is set.

#include "database/include/gi_types.h"
#include "database/include/object_id.h"
#include "database/include/rx_object.h"
#include "geometry/foundation/vector3d.h"

struct KxGiImpEdgeData;
struct KxGiImpFaceData;
struct KxGiImpVertexData;

class KxGiEdgeData : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxGiEdgeData);

    KxGiEdgeData();
    ~KxGiEdgeData() override;
    KxGiEdgeData(const KxGiEdgeData&) = delete;
    KxGiEdgeData& operator=(const KxGiEdgeData&) = delete;

    void setColors(const int16_t* colors);
    void setLayerIds(const KxDbObjectId* layers);
    void setLinetypeIds(const KxDbObjectId* linetypes);
    void setSelectionMarkers(const int32_t* markers);
    /// Values of KxGiVisibility.
    void setVisibility(const uint8_t* visibility);

    const int16_t* colors() const;
    const KxDbObjectId* layerIds() const;
    const KxDbObjectId* linetypeIds() const;
    const int32_t* selectionMarkers() const;
    const uint8_t* visibility() const;

private:
    KxGiImpEdgeData* m_imp;
};

class KxGiFaceData : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxGiFaceData);

    KxGiFaceData();
    ~KxGiFaceData() override;
    KxGiFaceData(const KxGiFaceData&) = delete;
    KxGiFaceData& operator=(const KxGiFaceData&) = delete;

    void setColors(const int16_t* colors);
    void setLayerIds(const KxDbObjectId* layers);
    void setSelectionMarkers(const int32_t* markers);
    void setNormals(const KxGeVector3d* normals);
    /// Values of KxGiVisibility.
    void setVisibility(const uint8_t* visibility);

    const int16_t* colors() const;
    const KxDbObjectId* layerIds() const;
    const int32_t* selectionMarkers() const;
    const KxGeVector3d* normals() const;
    const uint8_t* visibility() const;

private:
    KxGiImpFaceData* m_imp;
};

class KxGiVertexData : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxGiVertexData);

    static constexpr int32_t kNoOrientation = -1;

    KxGiVertexData();
    ~KxGiVertexData() override;
    KxGiVertexData(const KxGiVertexData&) = delete;
    KxGiVertexData& operator=(const KxGiVertexData&) = delete;

    void setNormals(const KxGeVector3d* normals);
    const KxGeVector3d* normals() const;
    void setOrientationFlag(int32_t orientation);
    int32_t orientationFlag() const;

private:
    KxGiImpVertexData* m_imp;
};
