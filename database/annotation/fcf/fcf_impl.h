#pragma once

#include <string_view>
#include <vector>

#include "database/annotation/dim_styled_entity.h"
#include "database/include/fcf.h"

class KxDbImpFcf : public KxDbImpDimStyledEntity {
public:
    /// What the frame takes from its dimension variables.
    struct Sizes {
        double textHeight = 0;
        double gap = 0;
        KxDbObjectId textStyle;
    };

    KxGePoint3d location;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    KxGeVector3d direction = KxGeVector3d::kXAxis;
    std::string text;

    /// The text, cut at its line feeds, up to its first empty line.
    std::vector<std::string_view> lines() const;
    const Sizes& sizes() const;
    void getBoundingPoints(KxGePoint3dArray& points) const;

    void setDimensionStyle(KxDbObjectId style) override;
    void setDimVars() override;

    Ozra::ErrorStatus subClose() override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& /*extents*/) const override { return Ozra::eOk; }
    Ozra::ErrorStatus explode(EntitySet& /*entities*/) const override {
        return Ozra::eNotApplicable;
    }
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    KXDB_DECLARE_FILING();

private:
    /// Has the sizes taken from the style at their next use, by when a reader has supplied the
    /// overrides too.
    void applyStyle() { m_isStyleApplied = !m_dimStyle; }
    void storeSizesAsOverrides();
    Ozra::ErrorStatus squareAxes(bool keepsNormal);

    mutable Sizes m_sizes;
    mutable bool m_isStyleApplied = true;
    bool m_needsStyle = false;  ///< it was read without one
};
