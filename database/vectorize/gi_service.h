#pragma once

#include "database/include/mesh_data.h"
#include "database/include/rx_service.h"

class KxGiImpTextStyle;

struct KxGiImpEdgeData {
    const int16_t* colors = nullptr;
    const KxDbObjectId* layers = nullptr;
    const KxDbObjectId* linetypes = nullptr;
    const int32_t* markers = nullptr;
    const uint8_t* visibility = nullptr;
};

struct KxGiImpFaceData {
    const int16_t* colors = nullptr;
    const KxDbObjectId* layers = nullptr;
    const int32_t* markers = nullptr;
    const KxGeVector3d* normals = nullptr;
    const uint8_t* visibility = nullptr;
};

struct KxGiImpVertexData {
    const KxGeVector3d* normals = nullptr;
    int32_t orientation = KxGiVertexData::kNoOrientation;
};

/// Makes and destroys the implementations of the graphics interface's argument objects, for every
/// library alike. The deleting operations accept null.
class KxGiImpService : public KxRxService {
public:
    KXRX_DECLARE_CLASS(KxGiImpService);

    static constexpr const char* kName = "KxGiServices";

    /// The one in the service dictionary. Fatal outside kxgiInit and kxgiTerm.
    static KxGiImpService& instance();

    virtual KxGiImpEdgeData* newEdgeData() const;
    virtual KxGiImpFaceData* newFaceData() const;
    virtual KxGiImpVertexData* newVertexData() const;
    virtual KxGiImpTextStyle* newTextStyle(const char* fileName, const char* bigFontFileName,
                                           double textSize, double xScale, double obliquingAngle,
                                           double trackingPercent, bool backward, bool upsideDown,
                                           bool vertical, bool overlined, bool underlined,
                                           const char* styleName) const;
    virtual KxGiImpTextStyle* newTextStyle() const;

    virtual void deleteEdgeData(KxGiImpEdgeData* data) const;
    virtual void deleteFaceData(KxGiImpFaceData* data) const;
    virtual void deleteVertexData(KxGiImpVertexData* data) const;
    virtual void deleteTextStyle(KxGiImpTextStyle* style) const;
};

/// Registers the classes of the graphics interface, and its service.
void kxgiInit();
/// Every argument object must be gone by now.
void kxgiTerm();
