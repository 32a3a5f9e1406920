#pragma once

#include "database/entities/mline_style_impl.h"
#include "database/include/mline.h"

/// Stands at the top of every operation that asks a KxDbMlineStyleRef about its style. The style
/// stays open from the first question until the outermost scope ends.
class KxDbMlineStyleScope {
public:
    KxDbMlineStyleScope();
    ~KxDbMlineStyleScope();

    KxDbMlineStyleScope(const KxDbMlineStyleScope&) = delete;
    KxDbMlineStyleScope& operator=(const KxDbMlineStyleScope&) = delete;
};

/// A multiline's style, with its scale and justification. A style that its dictionary does not
/// list is replaced by "STANDARD", and failing that by one without elements.
class KxDbMlineStyleRef {
public:
    using Style = KxDbImpMlineStyle;

    /// In place of an element: the path itself.
    static constexpr int kReferenceLine = -1;

    double scale = 1;
    char justification = KxDbMline::kZero;
    KxDbObjectId styleId;

    Ozra::ErrorStatus setStyle(KxDbObjectId id);

    int numElements() const { return static_cast<int>(data().elements.size()); }
    /// An element that the style lacks lies at offset 0, and looks as its layer does: its linetype
    /// is BYLAYER of the style's drawing; without a style, of the multiline's drawing, and for a
    /// multiline in none, of the current drawing.
    KxDbMlineStyleElement getElementAt(int element, const KxDbDatabase* multilineDrawing) const;
    /// The scaled distance of an element, or of the reference line, from the path.
    double offsetFromPath(int element) const;
    /// Appends the elements that lie on the given one, and that one itself.
    void coincidentElements(int element, KxGeIntArray& elements) const;

    const char* name() const { return data().name.c_str(); }
    bool showMiters() const { return has(Style::kShowMiters); }
    bool startSquareCap() const { return has(Style::kStartSquareCap); }
    bool startRoundCap() const { return has(Style::kStartRoundCap); }
    bool startInnerArcs() const { return has(Style::kStartInnerArcs); }
    double startAngle() const { return data().startAngle; }
    bool endSquareCap() const { return has(Style::kEndSquareCap); }
    bool endRoundCap() const { return has(Style::kEndRoundCap); }
    bool endInnerArcs() const { return has(Style::kEndInnerArcs); }
    double endAngle() const { return data().endAngle; }
    int16_t fillColor() const { return data().fillColor; }
    bool filled() const { return has(Style::kFilled); }

private:
    const Style::Data& data() const;
    bool has(Style::Flag flag) const { return (data().flags & flag) != 0; }
    bool hasElement(int element) const;
    /// The unscaled offset of an element; 0 for one that the style lacks.
    double elementOffset(int element) const;
};

/// Looks a name up in a drawing's multiline styles. Null when that fails.
KxDbObjectId kxdbFindMlineStyle(const KxDbDatabase* database, const char* name);

inline constexpr char kStandardMlineStyleName[] = "STANDARD";
