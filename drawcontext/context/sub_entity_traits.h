#pragma once

// The attributes that entities set while they draw. Colour, layer and linetype are kept as stated
// and resolved only when a primitive asks: by layer, by block, layer "0" and DEFPOINTS become
// concrete values through the context's resolution services.

#include "database/include/world_draw.h"

class KxGixImpContext;

class KxGixSubEntityTraits final : public KxGiSubEntityTraits {
public:
    static constexpr int16_t kByBlock = 0;
    static constexpr int16_t kByLayer = 256;

    explicit KxGixSubEntityTraits(KxGixImpContext* context);

    KxRxClass* isA() const override { return KxGiSubEntityTraits::desc(); }

    void setColor(int16_t color) override;
    void setLayer(KxDbObjectId layer) override;
    void setLineType(KxDbObjectId linetype) override;
    void setMarker(int32_t marker) override;
    void setFillType(KxGiFillType fillType) override { m_fillType = fillType; }
    int16_t color() const override {
        if (m_isColorStale) resolveColour();
        return m_resolvedColor;
    }
    KxDbObjectId layerId() const override {
        if (m_isLayerStale) resolveLayer();
        return m_resolvedLayer;
    }
    KxDbObjectId lineTypeId() const override {
        if (m_isLinetypeStale) resolveLinetype();
        return m_resolvedLinetype;
    }
    KxGiFillType fillType() const override { return m_fillType; }
    void setThickness(double thickness) override { m_thickness = thickness; }
    double thickness() const override { return m_thickness; }

    /// Answers the thickness it replaced.
    double replaceThickness(double thickness);
    void setAll(int16_t color, KxDbObjectId linetype, KxDbObjectId layer, KxGiFillType fillType,
                double linetypeScale);
    double setLinetypeScale(double scale);
    double linetypeScale() const { return m_linetypeScale; }
    void setLinetypesEnabled(int32_t enabled) { m_linetypesEnabled = enabled; }
    /// The stated colour, before resolution.
    int16_t requestedColor() const { return m_requestedColor; }
    KxDbObjectId requestedLinetype() const { return m_requestedLinetype; }
    /// Back to the state of a new drawing; the linetype switch stays.
    void reset();
    /// Every value is resolved again when next asked for.
    void markAllStale();

private:
    void resolveColour() const;
    void resolveLayer() const;
    void resolveLinetype() const;

    KxDbObjectId m_requestedLayer;
    KxDbObjectId m_requestedLinetype;
    KxGiFillType m_fillType = kFillOutline;
    int16_t m_requestedColor = kByLayer;
    mutable int16_t m_resolvedColor = 0;
    mutable KxDbObjectId m_resolvedLinetype;
    mutable KxDbObjectId m_resolvedLayer;
    double m_thickness = 0;
    double m_linetypeScale = 1;
    mutable bool m_isColorStale = true;
    mutable bool m_isLayerStale = true;
    mutable bool m_isLinetypeStale = true;
    int32_t m_linetypesEnabled = 1;
    KxGixImpContext* m_context;
};
