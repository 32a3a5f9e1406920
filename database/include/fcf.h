#pragma once

#include "database/include/entity.h"

class KxDbImpFcf;

/// A feature control frame: the boxed lines of a geometric tolerance, sized by a dimension style.
/// Its text is multiline text, with a line feed between lines and "%%v" between boxes.
class KxDbFcf : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbFcf, KxDbImpFcf);

    static constexpr int kAllLines = -1;

    KxDbFcf();
    /// With a null text the frame keeps all its defaults.
    KxDbFcf(const char* text, const KxGePoint3d& location, const KxGeVector3d& normal,
            const KxGeVector3d& direction);

    virtual void setText(const char* text);
    /// A copy for the caller to free with delString; null for a line that is missing or empty.
    virtual char* text(int line = kAllLines) const;

    /// The middle of the left edge of the first line.
    virtual void setLocation(const KxGePoint3d& location);
    virtual KxGePoint3d location() const;
    virtual void setOrientation(const KxGeVector3d& normal, const KxGeVector3d& direction);
    virtual KxGeVector3d normal() const;
    virtual KxGeVector3d direction() const;

    /// Appends top left, top right, bottom right and bottom left.
    virtual void getBoundingPoints(KxGePoint3dArray& points) const;
    /// Appends nothing.
    virtual void getBoundingPline(KxGePoint3dArray& /*points*/) const {}

    virtual void setDimensionStyle(KxDbHardPointerId style);
    virtual KxDbHardPointerId dimensionStyle() const;
    /// Takes the current dimension variables as its overrides.
    virtual void setDimVars();
    /// Only marks the frame as modified.
    virtual void edit();

protected:
    explicit KxDbFcf(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};
