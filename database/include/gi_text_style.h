#pragma once

#include "database/include/gi_types.h"
#include "database/include/rx_object.h"
#include "geometry/foundation/error_status.h"
#include "geometry/foundation/point2d.h"

class KxGiImpTextStyle;
class KxGiWorldDraw;

/// The fonts and proportions in which a text is drawn or measured. A value that is out of range is
/// ignored or replaced by the default, without a report.
class KxGiTextStyle : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxGiTextStyle);

    /// The bits that loadStyleRec answers.
    enum LoadResult {
        kFontsLoaded = 0x01,
        kFontMissing = 0x02,
        kBigFontMissing = 0x04,
        kFontReplaced = 0x08,
        kBigFontReplaced = 0x10,
    };

    /// Has no font, and the text size of the current drawing.
    KxGiTextStyle();
    /// The names may be null.
    KxGiTextStyle(const char* fileName, const char* bigFontFileName, double textSize, double xScale,
                  double obliquingAngle, double trackingPercent, bool backward, bool upsideDown,
                  bool vertical, bool overlined, bool underlined, const char* styleName = nullptr);
    ~KxGiTextStyle() override;
    KxGiTextStyle(const KxGiTextStyle&) = delete;
    KxGiTextStyle& operator=(const KxGiTextStyle&) = delete;

    /// Makes this the style of the shape engine, and loads its fonts. The name of a font that was
    /// replaced becomes that of its substitute.
    int32_t loadStyleRec() const;

    void setTextSize(double size);
    void setXScale(double xScale);
    /// At most 85 degrees either way.
    void setObliquingAngle(double angle);
    /// The factor on the advance of each character, from 0.75 to 4.
    void setTrackingPercent(double tracking);
    void setBackward(bool backward);
    void setUpsideDown(bool upsideDown);
    void setVertical(bool vertical);
    void setUnderlined(bool underlined);
    void setOverlined(bool overlined);
    /// The file of an installed TrueType font sets the typeface too; any other clears it.
    void setFileName(const char* name);
    void setBigFontFileName(const char* name);

    double textSize() const;
    double xScale() const;
    double obliquingAngle() const;
    double trackingPercent() const;
    bool isBackward() const;
    bool isUpsideDown() const;
    bool isVertical() const;
    bool isUnderlined() const;
    bool isOverlined() const;
    /// The names are null until they are set, and stay the style's.
    const char* fileName() const;
    const char* bigFontFileName() const;
    const char* styleName() const;

    /// Stored in upper case. Answers eStringTooLong, or eInvalidInput for no symbol name.
    Ozra::ErrorStatus setStyleName(const char* name);
    Ozra::ErrorStatus setFont(const char* typeface, bool bold, bool italic, int32_t charSet,
                              int32_t pitchAndFamily);
    /// The caller frees the typeface with delString. It is null when there is none.
    Ozra::ErrorStatus font(char*& typeface, bool& bold, bool& italic, int32_t& charSet,
                           int32_t& pitchAndFamily) const;

    /// The width and height of a text in the fonts that loadStyleRec loaded.
    KxGePoint2d extents(const char* text, bool measureSpaces, int32_t length, bool raw,
                        KxGiWorldDraw* draw = nullptr) const;
    Ozra::ErrorStatus textBox(const char* text, bool measureSpaces, int32_t length, bool raw,
                              KxGePoint2d& minimum, KxGePoint2d& maximum,
                              KxGiWorldDraw* draw = nullptr) const;

    /// Any value but 1 turns the shape engine's tracking on, for the text that it draws next.
    void setTrackingMode(double tracking) const;

private:
    KxGiImpTextStyle* m_imp;
};
