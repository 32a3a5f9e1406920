#pragma once

#include "database/annotation/text/placed_symbols.h"
#include "database/include/shape_engine.h"
#include "database/include/text.h"

class KxDbImpText : public KxDbImpPlacedSymbols {
public:
    static constexpr int16_t kLegacyType = 7;

    /// In the coordinate system of the normal, at the elevation of the position.
    KxGePoint2d planeAlignment;
    std::string text;
    int16_t generation = 0;  ///< KxDb::TextGeneration bits
    int16_t horizontalMode = KxDb::kTextLeft;
    int16_t verticalMode = KxDb::kTextBase;

    bool hasAlignmentPoint() const {
        return horizontalMode != KxDb::kTextLeft || verticalMode != KxDb::kTextBase;
    }
    bool isDefaultAlignment() const {
        return horizontalMode == KxDb::kTextMid || !hasAlignmentPoint();
    }
    KxGePoint3d alignmentPoint() const { return extrusion.toWorld(rawAlignmentPoint()); }
    KxGePoint3d rawAlignmentPoint() const {
        return {planeAlignment.x, planeAlignment.y, planePosition.z};
    }
    Ozra::ErrorStatus setAlignmentPoint(const KxGePoint3d& point) {
        return setRawAlignmentPoint(extrusion.toPlane(point));
    }
    Ozra::ErrorStatus setRawAlignmentPoint(const KxGePoint3d& point);
    Ozra::ErrorStatus setGeneration(int bit, bool on) {
        return change(generation, on ? generation | bit : generation & ~bit);
    }
    /// The style that a text read into the drawing takes for the style name of its file (null
    /// where the file names none): the drawing's first style where it names none, or one that the
    /// drawing lacks.
    static KxDbObjectId styleOfRead(KxDbDatabase* drawing, const char* name);

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    void subSetDatabaseDefaults(KxDbDatabase* database) override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;
    KXDB_DECLARE_FILING();

protected:
    void drawText(KxGiWorldDraw* draw, const std::string& shown) const;
    /// The groups of the entity and of the text, but for the vertical mode.
    Ozra::ErrorStatus dxfInFirstPart(KxDbDxfFiler* filer);
    Ozra::ErrorStatus dxfOutFirstPart(KxDbDxfFiler* filer) const;

private:
    void mirrorReadably(const KxGeMatrix3d& xform);
    double sumOfTopAndBottom() const;
    /// The box of the strokes about the position, along the baseline. False when the text leaves
    /// no mark or its style cannot be loaded.
    bool measureStrokes(double slant, double stretch, KxDbTextExtents& box) const;
    /// Style names are looked up in the drawing, the one that the filer reads for.
    bool dxfInTextGroup(const resbuf& group, KxDbDatabase* drawing);
};
