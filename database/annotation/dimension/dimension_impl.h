#pragma once

#include "database/annotation/annotation_impl.h"
#include "database/include/dimension.h"
#include "geometry/foundation/scale.h"

class KxDbImpDimension : public KxDbImpAnnotation {
public:
    static constexpr int16_t kLegacyType = 23;

    /// Drawing files hold these as they are.
    enum Flag : uint8_t {
        kDefaultTextPosition = 1,
        kBlockIsExclusive = 2,  ///< no other dimension uses the block
        kBlockStale = 4,
        kStyleReactorAttached = 8,
        kInStyleNotification = 16,
    };

    /// DXF group 70: a kind, and the bits after it.
    enum DxfType {
        kRotated = 0,
        kAligned = 1,
        k2LineAngular = 2,
        kDiametric = 3,
        kRadial = 4,
        k3PointAngular = 5,
        kOrdinate = 6,
        kExclusiveBlockBit = 32,
        kOrdinateXBit = 64,
        kOwnTextPositionBit = 128,
    };

    // The two points are in the coordinate system of the normal, at the elevation.
    KxGePoint2d planeTextPosition;
    KxGePoint2d blockPosition;
    double elevation = 0;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    uint8_t flags = kDefaultTextPosition;
    std::string userText;
    double textRotation = 0;
    double horizontalRotation = 0;
    KxDbObjectId dimensionStyle;
    KxDbObjectId dimBlock;
    KxGeScale3d blockScale;
    double blockRotation = 0;

    bool has(Flag flag) const { return (flags & flag) != 0; }
    void storeFlag(Flag flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
    bool isBlockStale() const { return has(kBlockStale); }
    void setBlockStale(bool stale);

    /// `change`, for a value that the block shows.
    template <class Field>
    Ozra::ErrorStatus redefine(Field& field, const Field& value) {
        setBlockStale(true);
        return change(field, value);
    }

    KxGePoint3d toWorld(const KxGePoint2d& planePoint) const;
    /// Moves a point of the plane, and with it the elevation, to a world point.
    Ozra::ErrorStatus place(KxGePoint2d& planePoint, KxGePoint3d point);
    Ozra::ErrorStatus setTextPosition(const KxGePoint3d& point);
    Ozra::ErrorStatus useDefaultTextPosition(bool use);
    void setBlockPosition(const KxGePoint3d& point) { place(blockPosition, point); }
    void setBlockRotation(double angle);

    Ozra::ErrorStatus setDimensionStyle(KxDbObjectId style, bool detachOld);
    Ozra::ErrorStatus getDimstyleData(KxDbDimStyleTableRecord* record) const;
    Ozra::ErrorStatus setDimstyleData(const KxDbDimStyleTableRecord* record);
    Ozra::ErrorStatus recomputeDimBlock(bool force);
    void erased(const KxDbObject* style, bool erasing);
    void objectClosed(KxDbObjectId id);

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus subErase(bool erasing) override;
    void prepareToDraw() override { recomputeDimBlock(false); }
    bool worldDraw(KxGiWorldDraw* draw) override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    /// DXF is read through the legacy entity record, and written only by the kinds.
    KXDB_DECLARE_FILING();

protected:
    // A kind files and transforms its own values through these.
    virtual void dwgInDefinition(KxDbDwgFiler* /*filer*/) {}
    virtual void dwgOutDefinition(KxDbDwgFiler* /*filer*/) const {}
    /// Runs once the plane has moved.
    virtual void transformDefinition(const KxGeMatrix3d& /*xform*/) {}

    /// The groups of the entity and of the dimension, and the marker of the kind.
    Ozra::ErrorStatus dxfOutCommon(KxDbDxfFiler* filer, const char* className,
                                   const KxGePoint3d& definitionPoint, int type,
                                   double oblique = 0) const;

private:
    Ozra::ErrorStatus dxfOutDimensionFields(KxDbDxfFiler* filer, const KxGePoint3d& definitionPoint,
                                            int type) const;
    Ozra::ErrorStatus dxfOutDimensionTail(KxDbDxfFiler* filer, double oblique) const;
    Ozra::ErrorStatus getTextStyle(KxDbObjectId& textStyle) const;
    /// Whether the dimension belongs to a drawing that is current in a context of the engine.
    bool isInCurrentDrawing() const;
    void attachToStyle();
    void transformBlockPlacement(const KxGeMatrix3d& xform, const KxGeVector3d& newNormal);
    /// Through the record of the context that the drawing is current in.
    void regenerate(KxDbLegacyContext& context);
};
