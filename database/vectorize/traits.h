#pragma once

#include "database/core/legacy/table_index.h"
#include "database/include/world_draw.h"

/// The record at a legacy index of a table; a negative index counts as 0.
KxDbObjectId tableIdFromIndex(int16_t index, KxDb::LegacyIndexKind kind, KxDbDatabase* database);

/// The database's own holder of attributes. It keeps colour and linetype, but reports neither, nor
/// a fill type: so what is exploded through it is filled, and takes its colour from its block.
class KxGiImpSubEntityTraits : public KxGiSubEntityTraits {
public:
    void setColor(int16_t color) override { m_color = color; }
    void setLayer(KxDbObjectId layer) override { m_layer = layer; }
    void setLineType(KxDbObjectId linetype) override { m_linetype = linetype; }
    void setMarker(int32_t /*marker*/) override {}
    void setFillType(KxGiFillType /*fillType*/) override {}
    int16_t color() const override { return 0; }
    KxDbObjectId layerId() const override { return m_layer; }
    KxDbObjectId lineTypeId() const override { return {}; }
    KxGiFillType fillType() const override { return kFillUnset; }
    void setThickness(double thickness) override { m_thickness = thickness; }
    double thickness() const override { return m_thickness; }

    virtual void setLayerIndex(int16_t /*index*/) {}
    virtual void setLinetypeIndex(int16_t /*index*/) {}
    virtual int16_t layerIndex() const { return 0; }
    virtual int16_t linetypeIndex() const { return 0; }

private:
    static constexpr int16_t kByLayer = 256;

    int16_t m_color = kByLayer;
    KxDbObjectId m_layer;
    KxDbObjectId m_linetype;
    double m_thickness = 0;
};

/// The holder for graphics that are exploded into entities.
class KxGiExplodeTraits : public KxGiImpSubEntityTraits {
public:
    void setLayerIndex(int16_t index) override;
};
