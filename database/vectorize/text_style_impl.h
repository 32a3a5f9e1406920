/*
 * Declares the value holder of a text style: setters that check their input, public fields for
 * reading, and the two operations that use the engine, loadStyleRec and measure.
 */
#pragma once

#include <optional>
#include <string>

#include "database/include/shape_engine.h"
#include "geometry/foundation/error_status.h"

/// The values behind a KxGiTextStyle, which describes the operations.
class KxGiImpTextStyle {
public:
    KxGiImpTextStyle();

    void setTextSize(double size);
    void setXScale(double scale);
    void setObliquingAngle(double angle);
    void setTrackingPercent(double tracking);
    void setFileName(const char* name);
    void setBigFontFileName(const char* name);
    Ozra::ErrorStatus setStyleName(const char* name);
    void setFont(const char* typeface, bool bold, bool italic, int32_t charSet,
                 int32_t pitchAndFamily);
    Ozra::ErrorStatus font(char*& typeface, bool& bold, bool& italic, int32_t& charSet,
                           int32_t& pitchAndFamily) const;

    // Not const, because a substituted font changes fileName or bigFontFileName.
    int32_t loadStyleRec();
    KxDbTextExtents measure(const char* text, bool measureSpaces, int32_t length, bool raw,
                            KxGiWorldDraw* draw) const;

    // It has no default here, since the constructor takes it from the legacy header.
    double textSize;
    double xScale = 1;
    // In radians.
    double obliquingAngle = 0;
    double trackingPercent = 1;
    bool backward = false;
    bool upsideDown = false;
    bool vertical = false;
    bool underlined = false;
    bool overlined = false;
    // Unset and empty differ for callers, though loadStyleRec skips both.
    std::optional<std::string> fileName;
    std::optional<std::string> bigFontFileName;
    std::optional<std::string> styleName;

private:
    void handValuesToEngine() const;

    // True with an empty m_typeface.name means that an empty typeface was given.
    bool m_hasTypeface = false;
    KxDbTypeface m_typeface;  ///< under its English name
};
