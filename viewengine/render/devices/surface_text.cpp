// The surface devices' own text.

#include "platform/system/code_page.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/devices/surface_driver.h"
#include "viewengine/render/scoped_value.h"

using namespace tarvos;
using namespace tarvos::surface;

namespace {

constexpr const char* kFontFamily = "Courier New";
/// A font's cell is this much higher than the text that it is asked for.
constexpr double kCellPerTextHeight = 1.1;

// Nothing is drawn while either cell size is 0, and setFont changes neither of them, so a font
// alone does not bring text out.
void drawText(DevRecord* dev, const char* text) {
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface || !text || dev->textCellWidth == 0 || dev->textCellHeight == 0) return;
    // Only for this text: the surface gets its own background setting back on return.
    const ScopedValue transparent(surface->state().isBackgroundOpaque, false);
    surface->text(pixelOf(dev->attributes.position), platform::CodePage::system().toWide(text));
}

/// A negative height is that of the capitals.
int setFont(DevRecord* dev, const char*, const char*, double height, double widthFactor,
            double angle, double oblique) {
    // The two names passed in are ignored, and the family is the same for every request.
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface) return DWG_FAILED;
    // The sign is taken after truncation, so a height of -0.5 counts as 0 and not as one of
    // capitals.
    const bool isCapitalHeight = truncated(height) < 0;
    canvas::FontRequest request{
        .family = kFontFamily,
        .height = truncated(isCapitalHeight ? height : height * kCellPerTextHeight),
        .averageWidth = std::abs(truncated(height * widthFactor)),
        .escapement = truncated(angle),
        .isItalic = static_cast<uint8_t>(truncated(oblique)) != 0,
        .isFixedPitch = true};

    // A trial font is made only to be measured, as the share of the cell that capitals fill is
    // known only from its metrics.
    const canvas::FontMetrics metrics = canvas::Font(request).metrics();
    const int capitals = metrics.height - metrics.descent - metrics.internalLeading;
    // Enlarges the cell until its capitals have the height asked for. With a height of -20, a
    // measured cell of 23 and capitals of 15, the request becomes -30. Without the test, capitals
    // of 0 would be divided by.
    if (isCapitalHeight && capitals > 0)
        request.height = truncated(height * metrics.height / capitals);
    if (truncated(height * widthFactor) > 0)
        request.averageWidth = truncated(metrics.averageWidth * widthFactor);
    surface->state().font = canvas::Font(request);
    return DWG_OK;
}

// Both directions are first reset to left and top, which therefore also serve values not tested
// for here. Middle is treated as bottom.
void setTextAlign(DevRecord* dev, int horizontal, int vertical) {
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface) return;
    canvas::DrawState& state = surface->state();
    state.horizontalAlign = canvas::HorizontalAlign::Left;
    if (horizontal == DEV_ALIGN_CENTRE) state.horizontalAlign = canvas::HorizontalAlign::Center;
    if (horizontal == DEV_ALIGN_RIGHT) state.horizontalAlign = canvas::HorizontalAlign::Right;
    state.verticalAlign = canvas::VerticalAlign::Top;
    if (vertical == DEV_ALIGN_BASELINE) state.verticalAlign = canvas::VerticalAlign::Baseline;
    if (vertical == DEV_ALIGN_BOTTOM || vertical == DEV_ALIGN_MIDDLE) {
        state.verticalAlign = canvas::VerticalAlign::Bottom;
    }
}

// Repeating the current size returns early and so keeps a font chosen by setFont. A new size
// replaces that font by one with only a height and a width, and its family, angle and slant are
// lost.
void setTextSize(DevRecord* dev, double width, double height) {
    if (width == dev->textCellWidth && height == dev->textCellHeight) return;
    shared::setTextSize(dev, width, height);
    if (canvas::Surface* surface = surfaceOf(dev)) {
        surface->state().font =
            canvas::Font({.height = truncated(height), .averageWidth = truncated(width)});
    }
}

// The surface is given the finished colour and not its index, so a later change to the palette
// does not reach it until this is called again.
void setTextColor(DevRecord* dev, int colour) {
    if (canvas::Surface* surface = surfaceOf(dev)) {
        surface->state().textColor = colourOf(dev, clampedColour(*dev, colour));
    }
}

}  // namespace

void tarvos::surface::installTextOps(DevOps& ops) {
    ops.deviceText = drawText;
    ops.deviceText2 = drawText;
    ops.setFont = setFont;
    ops.setTextAlign = setTextAlign;
    ops.setTextSize = setTextSize;
    ops.setTextColor = setTextColor;
}
