/*
 * Turns a run's format into a loaded text style and measures text boxes in it. One style is kept
 * at a time, and consecutive runs that look alike share it. Measuring reads that style without a
 * check of its own, so fragmentTextStyle must have answered non-null first, and again after
 * forgetStyle.
 */
#include "database/annotation/mtext/run_gauge.h"

#include <tuple>

namespace {

/// All that has a bearing on the glyphs.
auto appearanceOf(const MTextFormatState& format) {
    // The tuple holds references, so comparing copies nothing, but both formats must outlive it.
    const KxDbTypeface& face = format.typeface;
    return std::tie(format.fontFile, format.bigFontFile, face.name, face.bold, face.italic,
                    face.charSet, face.pitchAndFamily, format.height, format.widthFactor,
                    format.obliqueAngle, format.tracking, format.isUnderlined, format.isOverlined);
}

std::unique_ptr<KxGiTextStyle> makeStyle(const MTextFormatState& format, bool isVertical) {
    auto style = std::make_unique<KxGiTextStyle>();
    const KxDbTypeface& face = format.typeface;
    if (face.name.empty()) {
        style->setFileName(format.fontFile.c_str());
    } else {
        style->setFont(face.name.c_str(), face.bold, face.italic, face.charSet,
                       face.pitchAndFamily);
    }
    style->setBigFontFileName(format.bigFontFile.c_str());
    style->setTextSize(format.height);
    style->setXScale(format.widthFactor);
    style->setObliquingAngle(format.obliqueAngle);
    style->setTrackingPercent(format.tracking);
    style->setVertical(isVertical);
    style->setOverlined(format.isOverlined);
    style->setUnderlined(format.isUnderlined);
    return style;
}

bool loads(const KxGiTextStyle& style) {
    return (style.loadStyleRec() & KxGiTextStyle::kFontsLoaded) != 0;
}

}  // namespace

// The gauge owns the style: the pointer is good until a different format comes along or
// forgetStyle is called.
const KxGiTextStyle* MTextRunGauge::fragmentTextStyle(const MTextFormatState& format,
                                                      bool isVertical) {
    if (m_style && m_style->isVertical() == isVertical &&
        appearanceOf(format) == appearanceOf(m_format))
        return m_style.get();

    // Remembers the format as asked for, even if base fonts replace its own below, so the next run
    // like it finds the cached style.
    m_format = format;
    m_style = makeStyle(format, isVertical);
    if (loads(*m_style)) return m_style.get();

    m_style->setFileName(m_base.fontFile.c_str());
    m_style->setBigFontFileName(m_base.bigFontFile.c_str());
    // With no style kept, the answer is null and the next call tries the fonts again.
    if (!loads(*m_style)) forgetStyle();
    return m_style.get();
}

MTextRunGauge::Size MTextRunGauge::measure(std::string_view text, Blanks blanks) const {
    if (text.empty()) return {};

    KxGePoint2d low;
    KxGePoint2d high;
    m_style->textBox(text.data(), blanks == kWithBlanks, int32_t(text.size()), true, low, high,
                     m_draw);
    // From low (0.1, -0.2) and high (2.1, 0.8) come width 2, height 1, left bearing 0.1, top 0.8
    // and depth 0.2.
    return {high.x - low.x, high.y - low.y, low.x, high.y, -low.y};
}

MTextRunGauge::Size MTextRunGauge::measureStackPart(std::string_view text) const {
    // Ink alone would lose a leading blank, so the blanks are counted and the margin of a "0" is
    // taken off the end.
    if (!text.starts_with(' ')) return measure(text, kInkOnly);

    Size size = measure(text, kWithBlanks);
    size.width -= blankMargin();
    return size;
}

double MTextRunGauge::roomAfter(std::string_view text) const {
    // A width of 1.0 with blanks, 0.7 of ink and a left bearing of 0.1 leave 0.2.
    const Size ink = measure(text, kInkOnly);
    return measure(text, kWithBlanks).width - ink.width - ink.leftBearing;
}
