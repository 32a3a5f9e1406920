/*
 * Supplies the texts for measuring, comparing and converting, from prompts and field labels to
 * results and failures. The measuring texts are pieces: a label, a note on the space and the end
 * points are put together around a value, so spaces and order matter. The comparison texts follow
 * a run from the choice of two drawings through progress to counts, a closing sentence and a
 * legend. Texts with %1 and higher need exactly as many values as they have different markers, in
 * the order of the marker numbers.
 */
#pragma once

// The wording of the measuring tools, the copy-area tool, comparison and conversion.

#include "viewer/resources/text.h"

namespace text {

// The measuring tools; the prompts of their first clicks are the main view's. A result reads as its
// label, where paper space is shown the space it was measured in, and the value.
inline constexpr res::Text kDistanceNextPrompt{14222, "Click the point to measure to."};
// A path closes back to its first point, by a click there or by a double-click; its result is
// therefore labelled as a perimeter.
inline constexpr res::Text kPathNextPrompt{
    14225, "Click the next point; click the first point or double-click to close the path."};
inline constexpr res::Text kAreaNextPrompt{
    14281, "Click the next corner; click the first corner or double-click to close the area."};
// A polyline stays open: the double-click ends it without a segment back to the start, so its
// result is a length and not a perimeter.
inline constexpr res::Text kPolylineNextPrompt{
    14616, "Click the next point; double-click to end the polyline."};
// The space at the end is part of the text. A translation that drops it would run the label into
// whatever is appended, as in "Area:12.5".
inline constexpr res::Text kAreaLabel{14478, "Area: "};
inline constexpr res::Text kDistanceLabel{14479, "Distance: "};
inline constexpr res::Text kPathLabel{14480, "Perimeter: "};
inline constexpr res::Text kPolylineLabel{14617, "Length: "};
// Takes six values, x, y and z of the first point and then of the second: 0, 0, 0, 3, 4, 0 gives
// "from 0, 0, 0 to 3, 4, 0". A coordinate passed as a double is written by QString::number with
// six significant digits, so 1234567.0 becomes "1.23457e+06"; pass a finished string where more
// digits or another form is wanted.
inline constexpr res::Text kDistanceEndPoints{14618, "from %1, %2, %3 to %4, %5, %6"};
inline constexpr res::Text kThroughViewport{14620, "(model space)"};
inline constexpr res::Text kInPaperSpace{14621, "(paper space)"};
inline constexpr res::Text kCopyResultHint{14622, "Edit Copy puts the result on the clipboard."};
inline constexpr res::Text kSegmentEndPoints{14623, "segment from %1, %2, %3 to %4, %5, %6"};
inline constexpr res::Text kNotInOnePlane{14624,
                                          "The corners of the area do not lie in one plane."};

// The copy-area tool.
inline constexpr res::Text kClipboardBusy{14180, "The clipboard is in use by another program."};

}  // namespace text

namespace text {

// Comparison.
inline constexpr res::Text kCompareTitle{14021, "Compare Drawings"};
inline constexpr res::Text kCompareSettingsTitle{14022, "Compare Settings"};
inline constexpr res::Text kCompareResultTitle{14051, "Comparison Result"};
inline constexpr res::Text kCompareSheetFailed{14169, "The comparison drawing could not be made."};
inline constexpr res::Text kDrawingNotWritten{14170, "%1 could not be written."};
// First half of a question that kAskSaveAfter ends, with a name in between: "Save the changes to
// plan.dwg before closing?" Neither half has a space at the joint, so the caller adds both, and a
// translation has to change the halves together.
inline constexpr res::Text kAskSaveBefore{14196, "Save the changes to"};
inline constexpr res::Text kAskSaveAfter{14213, "before closing?"};
// Handles are the identities by which an object of one drawing finds its partner in the other;
// without them nothing can be called changed or unchanged.
inline constexpr res::Text kCompareNoHandles{
    14197, "A drawing has no handles, so its objects cannot be paired with the other's."};
inline constexpr res::Text kCompareIndexFailed{14198, "The drawing index could not be made."};
inline constexpr res::Text kCompareSameDrawing{14199, "Choose two different drawings."};
inline constexpr res::Text kCompareNotLoaded{14200,
                                             "A chosen drawing is not loaded from its file."};
inline constexpr res::Text kCompareTooFew{14201, "Open two drawings to compare them."};
// The order of the values matters: the first drawing comes first, as in "a.dwg compared with
// b.dwg".
inline constexpr res::Text kComparisonTitle{14244, "%1 compared with %2"};
inline constexpr res::Text kDrawingFileChanged{
    14245, "%1 has changed on disk since it was opened, and is closed."};
inline constexpr res::Text kDrawingNotReopened{14246, "%1 cannot be read again, and is closed."};
inline constexpr res::Text kDwgFilterName{14258, "Drawings (*.dwg)"};
// A pattern for matching file names, not wording to be read: a translation must leave it as it is.
// Its readable partner is kDwgFilterName.
inline constexpr res::Text kDwgFilterPattern{14272, "*.dwg"};
inline constexpr res::Text kDxfFilterName{14828, "Drawing interchange files (*.dxf)"};
inline constexpr res::Text kDrawingNotSavable{14284, "This drawing cannot be saved."};
inline constexpr res::Text kSaveNotCompleted{14285, "The saved file could not be registered."};
inline constexpr res::Text kPreparingIndexes{14474, "Preparing the drawing indexes..."};
inline constexpr res::Text kComparing{14475, "Comparing... Press Esc to stop."};

// The compare dialogs.
inline constexpr res::Text kFirstDrawing{28342, "Drawing &A:"};
// In Qt labels the letter after & is underlined and chosen with Alt, here Alt+B. A translation
// must carry an & of its own to keep a key.
inline constexpr res::Text kSecondDrawing{28343, "Drawing &B:"};
inline constexpr res::Text kGeometryOnly{28348, "&Geometry only"};
inline constexpr res::Text kUseIndexFiles{28346, "&Use stored index files"};
inline constexpr res::Text kSaveIndexFiles{28347, "&Save index files"};
// Begins a phrase that kDifferences completes, with the limit between them, as in "Stop after 500
// differences".
inline constexpr res::Text kStopAtLimit{28498, "S&top after"};
inline constexpr res::Text kDifferences{28351, "differences"};
inline constexpr res::Text kSettingsButton{28350, "Se&ttings..."};
inline constexpr res::Text kOnlyInA{28367, "Only in &A"};
inline constexpr res::Text kOnlyInB{28369, "Only in &B"};
inline constexpr res::Text kChangedA{28371, "Changed, A's &version"};
// The & sits on the e because kChangedA, which ends in the same word, already uses the v.
inline constexpr res::Text kChangedB{28372, "Changed, B's v&ersion"};
inline constexpr res::Text kUnchanged{28373, "&Unchanged"};
inline constexpr res::Text kCountedObjects{28501, "Objects compared: "};
inline constexpr res::Text kCountedDifferences{28502, "Differences: "};
inline constexpr res::Text kCountedUnchanged{28503, "Unchanged: "};
// Objects counted here are in neither of the two counts above; kSomeUnreadable explains why they
// are left out.
inline constexpr res::Text kCountedUnreadable{28504, "Not compared: "};
inline constexpr res::Text kSomeUnreadable{
    28505,
    "Some objects could not be compared, because they could not be read or are of a kind "
    "that the comparison does not know, such as hatches. The result leaves them out."};
// Must not be shown together with kCompareComplete: after a stop at the limit, objects that were
// not reached may still differ.
inline constexpr res::Text kLimitReached{
    28506, "The comparison stopped at the difference limit: the result is incomplete."};
inline constexpr res::Text kCompareComplete{28507, "The comparison is complete."};
// Introduces the rows of kCategoryMeanings. Those are picked by position, so reordering them would
// attach meanings to the wrong layers. With ONLY_IN_A for %1, the second row reads "ONLY_IN_A:
// objects only in the first drawing".
inline constexpr res::Text kCompareLegend{
    14833, "The result shows each kind of object on a layer of its own, in its colour:"};
/// What each layer of the result holds, in the order of the categories.
inline constexpr res::Text kCategoryMeanings[] = {
    {14834, "%1: objects alike in both drawings"},
    {14835, "%1: objects only in the first drawing"},
    {14836, "%1: objects only in the second drawing"},
    {14837, "%1: changed objects as the first drawing has them"},
    {14838, "%1: changed objects as the second drawing has them"},
};

// Conversion.
inline constexpr res::Text kConvertTitle{14109, "Convert Drawing"};
inline constexpr res::Text kConvertDrawing{14110, "&Drawing:"};
// The key is W here and X in kConvertToDxf, since both names begin with the same D.
inline constexpr res::Text kConvertToDwg{14111, "D&WG"};
inline constexpr res::Text kConvertToDxf{14112, "D&XF"};
inline constexpr res::Text kConvertDecimals{14113, "&Decimal places:"};
inline constexpr res::Text kConvertBinary{14115, "&Binary"};
inline constexpr res::Text kConvertFormat{14117, "Format"};
// The extension tells the format: the proposal is the drawing's own name, as a save proposes.
inline constexpr res::Text kConvertedDxfName{14118, "%1"};
// The name goes in unchanged, so "plan.dwg" stays "plan.dwg"; the text adds no extension of its
// own.
inline constexpr res::Text kConvertedDwgName{14119, "%1"};
inline constexpr res::Text kConvertNothing{
    14229, "No open drawing can be converted: it needs a file of its own."};
inline constexpr res::Text kConverted{14230, "The drawing was converted to %1."};
inline constexpr res::Text kConvertNotLoaded{14290, "The drawing could not be read from its file."};
// Concerns writing the file, while kConvertNotCompleted concerns the step of registering it, so
// the two tell the user at which stage the conversion ended.
inline constexpr res::Text kConvertNotWritten{14291, "The converted drawing could not be written."};
inline constexpr res::Text kConvertNotCompleted{14292,
                                                "The converted file could not be registered."};

}  // namespace text
