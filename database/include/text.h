#pragma once

#include "database/include/entity.h"

class KxDbImpText;

namespace KxDb {

enum TextHorzMode : int32_t {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5,
};

enum TextVertMode : int32_t { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

}  // namespace KxDb

/// One line of text in the plane of its normal. It is always drawn from its position: the modes and
/// the alignment point only record how that position was chosen.
///
/// Points are in world coordinates. A setter answers eInvalidInput, and changes nothing, for a
/// value outside its range.
class KxDbText : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbText, KxDbImpText);

    KxDbText();
    KxDbText(const KxGePoint3d& position, const char* text, KxDbObjectId style = {},
             double height = 0, double rotation = 0);

    KxGePoint3d position() const;
    Ozra::ErrorStatus setPosition(const KxGePoint3d& position);
    KxGePoint3d alignmentPoint() const;
    /// Answers eNotApplicable while the text is left-aligned on its baseline.
    Ozra::ErrorStatus setAlignmentPoint(const KxGePoint3d& point);
    bool isDefaultAlignment() const;

    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry for a vector too short to give a direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    double thickness() const;
    Ozra::ErrorStatus setThickness(double thickness);
    /// At most 85 degrees either way, and stored within one positive turn.
    double oblique() const;
    Ozra::ErrorStatus setOblique(double angle);
    double rotation() const;
    Ozra::ErrorStatus setRotation(double angle);
    double height() const;
    Ozra::ErrorStatus setHeight(double height);
    double widthFactor() const;
    Ozra::ErrorStatus setWidthFactor(double factor);

    /// A copy for the caller to free with delString; null when there is no text.
    char* textString() const;
    Ozra::ErrorStatus setTextString(const char* text);
    KxDbObjectId textStyle() const;
    Ozra::ErrorStatus setTextStyle(KxDbObjectId style);

    bool isMirroredInX() const;
    Ozra::ErrorStatus mirrorInX(bool mirrored);
    bool isMirroredInY() const;
    Ozra::ErrorStatus mirrorInY(bool mirrored);
    KxDb::TextHorzMode horizontalMode() const;
    Ozra::ErrorStatus setHorizontalMode(KxDb::TextHorzMode mode);
    KxDb::TextVertMode verticalMode() const;
    Ozra::ErrorStatus setVerticalMode(KxDb::TextVertMode mode);

    /// This library checks no spelling: the answer is 1, and the text stays.
    int correctSpelling();

    /// Takes any matrix, unlike transformBy.
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;

protected:
    explicit KxDbText(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};
