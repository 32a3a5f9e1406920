#pragma once

#include "database/annotation/annotation_impl.h"

/// What texts and shapes have in common: the place and the proportions in which the shape engine
/// draws them.
class KxDbImpPlacedSymbols : public KxDbImpAnnotation {
public:
    /// In the coordinate system of the normal; z is the elevation.
    KxGePoint3d planePosition;
    double height = 0;
    double rotation = 0;
    double widthFactor = 1;
    double oblique = 0;
    KxDbObjectId style;
    KxDbExtrusion extrusion;

    KxGePoint3d position() const { return extrusion.toWorld(planePosition); }
    Ozra::ErrorStatus setPosition(const KxGePoint3d& point) {
        return change(planePosition, extrusion.toPlane(point));
    }
    Ozra::ErrorStatus setRotation(double angle);
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    Ozra::ErrorStatus setThickness(double thickness);
    KXDB_DECLARE_LEGACY_FORM();

protected:
    static constexpr int kPositionGroup = KxDb::kDxfPoint;
    static constexpr int kHeightGroup = KxDb::kDxfReal;
    static constexpr int kWidthFactorGroup = KxDb::kDxfReal + 1;
    static constexpr int kRotationGroup = KxDb::kDxfAngle;
    static constexpr int kObliqueGroup = KxDb::kDxfAngle + 1;

    /// Carries the place, the baseline and the sizes through a matrix that scales uniformly.
    void transformFrame(const KxGeMatrix3d& xform);
    void turnHalfway();
    /// Sets the traits and the shape engine's pen. The caller pops the model transform.
    void beginDrawing(KxGiWorldDraw* draw, int generation) const;
    /// Stores one of the groups above, or the normal. False for any other.
    bool dxfInPlacement(const resbuf& group);
};
