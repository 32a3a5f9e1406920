#pragma once

// Measures a text by drawing it on a device that only collects extents. All widths are for a text
// height of 1.

#include <string_view>

namespace tarvos {

/// A scratch drawing with a view of it. Where they cannot be made, widths are estimated.
struct TextMeasureContext;

/// The engine's one context.
TextMeasureContext& textMeasureContext();

enum TextMeasureKind {
    kMeasureAdvance = 0,
    kMeasureWithoutLeftBearing = 1,
    kMeasureWithoutRightBearing = 2,
    kMeasureInk = 3
};

/// Does nothing to a context that is ready. The first measurement calls it.
int viewTextMeasureInit(TextMeasureContext& context);
void viewTextMeasureFree(TextMeasureContext& context);

/// The fonts are file names.
double viewTextMeasure(TextMeasureContext& context, std::string_view font, std::string_view bigFont,
                       std::string_view text, int kind);
/// The room beside the ink of the text that was measured last.
double viewTextMeasureLeftBearing();
double viewTextMeasureRightBearing();

/// The usual width of a character, in a text font or in the font of tolerance symbols.
double viewTextEstimateWidth(int code, bool isToleranceFont);

}  // namespace tarvos
