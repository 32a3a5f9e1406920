/*
 * Words the print dialogs, their warnings and the names they list. Several texts are made to go
 * inside others: the units complete the warning about the page, and the names of the two scale
 * fields complete kNotBelow. A Text can be passed as a value directly, because it converts to
 * QString.
 */
#pragma once

// The wording of printing, the print settings and their dialogs.

#include "viewer/resources/text/shell.h"

namespace text {

inline constexpr res::Text kPrintAreaTitle{14060, "Print Area"};
inline constexpr res::Text kPageLayoutTitle{14062, "Page Layout"};
// Speaks of "the width and height above", so it has to stand below those two fields.
// kPagesLieLandscape replaces it when the paper is turned.
inline constexpr res::Text kPagesStandUpright{
    14831,
    "Pages are printed upright (portrait), and a wide drawing is made to fit across the "
    "printed area. Page Setup in the File menu turns the paper to landscape; the printed "
    "area keeps the width and height above, so widen it to fill the turned page."};
inline constexpr res::Text kPagesLieLandscape{
    14832,
    "Pages are printed on their side (landscape). Page Setup in the File menu turns the "
    "paper upright; the printed area keeps the width and height above."};
// Takes five values for six places, as the unit %3 appears twice. With 9, 12, kInchesUnit, 8.5 and
// 11 it says that the area ends 9 by 12 inches from the corner and the page prints 8.5 by 11
// inches.
inline constexpr res::Text kPrintedAreaPastPage{
    14860,
    "The printed area ends %1 by %2 %3 from the page's corner, and this page prints only "
    "%4 by %5 %3: the part beyond, with the frame and the shadow there, is cut off. Make the "
    "margins, the width or the height smaller."};
inline constexpr res::Text kInchesUnit{14861, "inches"};
inline constexpr res::Text kMillimetresUnit{14862, "mm"};
inline constexpr res::Text kPensTitle{14052, "Pens and Colours"};
inline constexpr res::Text kColorPickTitle{14053, "Choose a Colour"};
inline constexpr res::Text kPreviewFailed{61705, "The print preview could not be shown."};
inline constexpr res::Text kAskApplyPens{181, "Apply the changes to the selected pens?"};
inline constexpr res::Text kAskDefaultPens{
    14560, "Give every colour its own pen, a solid line and the thinnest width?"};
// In lower case because it lands in mid-sentence: kNotBelow(kNumeratorName, 1) gives "The drawing
// units must be at least 1."
inline constexpr res::Text kNumeratorName{14632, "drawing units"};
inline constexpr res::Text kDenominatorName{14633, "paper units"};
inline constexpr res::Text kNotBelow{14634, "The %1 must be at least %2."};
inline constexpr res::Text kPrinterUnavailable{14706, "The printer %1 cannot be written to."};
inline constexpr res::Text kNoPrinter{14707, "There is no printer to print on."};
inline constexpr res::Text kLineStyleNames[] = {
    {14073, "Solid"},    {14074, "Dashed"},       {14075, "Dotted"},
    {14076, "Dash-dot"}, {14077, "Dash-dot-dot"},
};

}  // namespace text
