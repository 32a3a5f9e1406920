#pragma once

#include "database/include/color.h"
#include "database/include/object.h"

class KxDbImpMlineStyle;

/// How multilines look: their parallel lines (the elements), their fill and their end caps. It is
/// kept under its name in the drawing's multiline style dictionary.
class KxDbMlineStyle : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbMlineStyle, KxDbImpMlineStyle);

    KxDbMlineStyle();

    /// Makes the style as it is when new: no name, no elements, no fill and no caps.
    void initMlineStyle();
    /// Takes another style's settings, and adds its elements to those that this one has.
    void set(const KxDbMlineStyle& other);

    /// A name is cut to 31 characters and kept in upper case.
    const char* name() const;
    Ozra::ErrorStatus setName(const char* name);
    /// A description is cut to 255 characters.
    const char* description() const;
    Ozra::ErrorStatus setDescription(const char* description);

    bool showMiters() const;
    void setShowMiters(bool on);
    bool startSquareCap() const;
    void setStartSquareCap(bool on);
    bool startRoundCap() const;
    void setStartRoundCap(bool on);
    bool startInnerArcs() const;
    void setStartInnerArcs(bool on);
    bool endSquareCap() const;
    void setEndSquareCap(bool on);
    bool endRoundCap() const;
    void setEndRoundCap(bool on);
    bool endInnerArcs() const;
    void setEndInnerArcs(bool on);
    bool filled() const;
    void setFilled(bool on);

    int fillColor() const;
    Ozra::ErrorStatus setFillColor(int colorIndex);

    /// The angles of the end miters, in radians. One outside 10 to 170 degrees is eInvalidInput.
    double startAngle() const;
    Ozra::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Ozra::ErrorStatus setEndAngle(double angle);

    // Elements stand in the order of falling offset, so `index` is told where one went. An index
    // outside the list is eInvalidInput.
    int numElements() const;
    Ozra::ErrorStatus addElement(int& index, double offset, const KxCmColor& color,
                                 KxDbObjectId linetype);
    Ozra::ErrorStatus setElement(int& index, double offset, const KxCmColor& color,
                                 KxDbObjectId linetype);
    Ozra::ErrorStatus getElementAt(int index, double& offset, KxCmColor& color,
                                   KxDbObjectId& linetype) const;
    Ozra::ErrorStatus removeElementAt(int index);

protected:
    explicit KxDbMlineStyle(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};
