#pragma once

#include "database/include/world_draw.h"
#include "viewengine/include/view.h"

/// What the next primitive of a capture is drawn with. All captures share one.
struct DwgGiCurrentTraits {
    int16_t colour = 0;
    int layerIndex = 0;
    KxDbObjectId layerId;
    int linetypeIndex = 0;
    KxDbObjectId linetypeId;
    double thickness = 0;
};

namespace tarvos {

DwgGiCurrentTraits& currentTraits();

/// The value of View3dSolidControl::thirdMode that asks for filled faces, and that for outlines.
enum SolidDisplayMode { kSolidsFilled = 1, kSolidsOutlined = 2 };

}  // namespace tarvos

class DwgSubEntityTraits : public KxGiSubEntityTraits {
public:
    /// Starts from the view's current colour, layer and linetype.
    explicit DwgSubEntityTraits(ViewRecord* view);

    void setColor(int16_t color) override { tarvos::currentTraits().colour = color; }
    void setLayer(KxDbObjectId layer) override;
    void setLineType(KxDbObjectId linetype) override;
    void setMarker(int32_t) override {}
    void setFillType(KxGiFillType fillType) override { m_fillType = fillType; }
    void setThickness(double thickness) override { tarvos::currentTraits().thickness = thickness; }

    int16_t color() const override { return tarvos::currentTraits().colour; }
    KxDbObjectId layerId() const override { return tarvos::currentTraits().layerId; }
    KxDbObjectId lineTypeId() const override { return tarvos::currentTraits().linetypeId; }
    KxGiFillType fillType() const override { return m_fillType; }
    double thickness() const override { return tarvos::currentTraits().thickness; }

private:
    DwgRecord* m_dwg;
    KxGiFillType m_fillType;
};
