#pragma once

#include "database/annotation/annotation_impl.h"
#include "database/annotation/dim_overrides.h"

/// The base of leaders and tolerance frames, which take their sizes from a dimension style and from
/// overrides of their own.
class KxDbImpDimStyledEntity : public KxDbImpAnnotation {
public:
    KxDbObjectId dimensionStyle() const { return m_dimStyle; }
    virtual void setDimensionStyle(KxDbObjectId style) { change(m_dimStyle, style); }
    /// Has the next close bring the entity up to date with its variables.
    Ozra::ErrorStatus setDimVarsPending(KxDbDxfFiler* filer);
    /// Takes the current variables that differ from the current style as its overrides.
    virtual void setDimVars();

    KxDbLegacyDimVars dimVars() const { return kxdbEffectiveDimVars(*this, m_dimStyle); }

protected:
    /// DIMSCALE, or 1 where that is zero.
    static double scaleOf(const KxDbDimVars& variables) {
        return variables.dimscale == 0 ? 1 : variables.dimscale;
    }
    KxDbObjectId textStyleOf(const KxDbLegacyDimVars& variables) const;

    KxDbObjectId m_dimStyle;
    bool m_areDimVarsPending = false;
};
