/*
 * Holds a flat four-cornered entity as 2D corners plus one shared elevation, both measured in the
 * coordinate system of the normal, and offers world points through its accessors. Drawing is left
 * to viewportDraw, since worldDraw declines. The second class inherits the corners, filing and
 * drawing, and replaces the legacy type and the way the entity is transformed and copied.
 */
#pragma once

#include <array>

#include "database/entities/extruded_entity.h"
#include "database/include/solid.h"
#include "database/include/trace.h"
#include "geometry/foundation/point2d.h"

class KxDbImpTrace : public KxDbImpExtruded<> {
public:
    static constexpr int16_t kLegacyType = 9;
    static constexpr int kCornerCount = 4;
    using WorldCorners = std::array<KxGePoint3d, kCornerCount>;

    // In the coordinate system of the normal. Whoever changes them asserts write access first.
    std::array<KxGePoint2d, kCornerCount> corners;
    // One depth along the normal for all four corners, which are 2D and carry no z of their own.
    double elevation = 0;

    Ozra::ErrorStatus getPointAt(uint16_t index, KxGePoint3d& point) const;
    Ozra::ErrorStatus setPointAt(uint16_t index, const KxGePoint3d& point);
    WorldCorners worldCorners() const;
    void setWorldCorners(const WorldCorners& points);
    void setElevation(double value);
    // The base gets a vector of unit length: (0, 0, 2) is passed on as (0, 0, 1).
    void setNormal(const KxGeVector3d& normal) override {
        KxDbImpExtruded::setNormal(normal.normal());
    }

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    /// Whether it is filled depends on the view.
    bool worldDraw(KxGiWorldDraw* /*draw*/) override { return false; }
    void viewportDraw(KxGiViewportDraw* draw) override;
    KXDB_DECLARE_FILING();

protected:
    /// Moves the corners and the normal, and leaves the thickness.
    void transformPlane(const KxGeMatrix3d& xform);
};

class KxDbImpSolid : public KxDbImpTrace {
public:
    static constexpr int16_t kLegacyType = 11;

    // The inherited body is bound to the base's constant of 9, so hiding that constant is not
    // enough; this override is what passes 11 on.
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;
};
