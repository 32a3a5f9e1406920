#pragma once

#include "database/include/entity.h"

class KxDbDimStyleTableRecord;
class KxDbImpDimension;

/// Annotates a measurement. All that is seen of it lies in an anonymous block, which comes with the
/// drawing: this library never makes or rebuilds one. Points are in world coordinates.
class KxDbDimension : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbDimension, KxDbImpDimension);

    KxDbDimension();

    /// The middle of the text. It shares its elevation with the block position.
    KxGePoint3d textPosition() const;
    Ozra::ErrorStatus setTextPosition(const KxGePoint3d& position);
    bool isUsingDefaultTextPosition() const;
    Ozra::ErrorStatus useSetTextPosition();
    Ozra::ErrorStatus useDefaultTextPosition();

    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry for a vector too short to give a direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);

    /// A copy for the caller to free with delString; null when the measured value is shown.
    char* dimensionText() const;
    Ozra::ErrorStatus setDimensionText(const char* text);
    double textRotation() const;
    Ozra::ErrorStatus setTextRotation(double angle);
    double horizontalRotation() const;
    Ozra::ErrorStatus setHorizontalRotation(double angle);

    KxDbObjectId dimensionStyle() const;
    /// The null id stands for the drawing's current style.
    Ozra::ErrorStatus setDimensionStyle(KxDbObjectId style);
    /// Fills the caller's record with the style's variables and this dimension's overrides.
    Ozra::ErrorStatus getDimstyleData(KxDbDimStyleTableRecord*& record) const;
    /// Keeps the variables in which the record differs from the style as overrides.
    Ozra::ErrorStatus setDimstyleData(KxDbDimStyleTableRecord* record);
    Ozra::ErrorStatus setDimstyleData(KxDbObjectId recordId);

    KxDbObjectId dimBlockId() const;
    Ozra::ErrorStatus setDimBlockId(KxDbObjectId block);
    KxGePoint3d dimBlockPosition() const;
    /// Always answers eNotApplicable.
    Ozra::ErrorStatus setDimBlockPosition(const KxGePoint3d& position);
    /// Leaves the block as it is, and marks it as up to date.
    Ozra::ErrorStatus recomputeDimBlock(bool force = true);

    // What the dimension hears from its style.
    void erased(const KxDbObject* source, bool erasing) override;
    void objectClosed(KxDbObjectId sourceId) override;

protected:
    explicit KxDbDimension(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};
