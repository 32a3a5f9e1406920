#pragma once

#include <optional>

#include "database/include/layer_table.h"
#include "database/tables/symbol_table_record_impl.h"

struct KxDbLegacyState;

class KxDbImpLayerTableRecord : public KxDbImpSymbolTableRecord {
public:
    static constexpr uint16_t kDefaultColorIndex = 7;

    /// The bits of DXF group 70, and of a release-12 entry.
    enum LayerFlag : int {
        kFrozenFlag = 0x01,
        kFrozenInNewViewportsFlag = 0x02,
        kLockedFlag = 0x04
    };

    int isFrozen = 0;  ///< as it was set
    bool isOff = false;
    bool isFrozenInNewViewports = false;
    bool isLocked = false;
    KxCmColor color{kDefaultColorIndex};
    KxDbObjectId linetypeId;

    bool isDefpoints() const { return storedName() == KxDb::kDefpointsLayerName; }
    int layerFlags() const;
    void setLayerFlags(int flags);
    /// The colour index, negative for a layer that is off.
    int signedColorIndex() const { return isOff ? -color.colorIndex() : color.colorIndex(); }
    Ozra::ErrorStatus setSignedColorIndex(int index);

    Ozra::ErrorStatus setIsFrozen(int frozen);
    virtual Ozra::ErrorStatus setLinetypeObjectId(KxDbObjectId id);
    /// Tells the legacy engine's context that the layer's drawing is current in that its layer
    /// cache is stale.
    void markLayerChange() const;
    /// Tells each context that the drawing is current in that its tables changed, and makes it
    /// forget the fonts that it selected last.
    void markTablesChanged() const;

    Ozra::ErrorStatus setName(const char* name) override;
    Ozra::ErrorStatus postRead() override;
    Ozra::ErrorStatus subClose() override;
    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    bool isNeededBy(const KxDbDatabase& drawing) const override;
    bool isInCurrentDrawing() const;
    /// The legacy engine's state of the record's drawing in the context that the drawing is
    /// current in, whether that context is in use or not; else null.
    KxDbLegacyState* currentDrawingState() const;
    KxDbObjectId findLinetype(const char* name) const;
    const char* linetypeNameForDxf(const KxDbDxfFiler* filer) const;
    void dxfInGroup(KxDbDxfFiler* filer, const resbuf& group);

    std::optional<std::string> m_pendingLinetypeName;  ///< from DXF, until postRead finds it
};
