/*
 * Provides what a document says while it opens, draws, lists its parts and is sent. The opening
 * texts separate causes: unknown kind, empty file, unread image coding, damage, or too new a
 * release. Some failures still show something, such as a preview picture or the first part of a
 * DWF file, and their texts say so, which keeps the user from taking a partial view for the whole.
 * The constants of shell.h come along with the include.
 */
#pragma once

// The wording of documents and sheets.

#include "viewer/resources/text/shell.h"

namespace text {

// Opening
inline constexpr res::Text kFileNotLoaded{14167,
                                          "%1 cannot be shown: it is damaged or incomplete."};
inline constexpr res::Text kFileTypeUnsupported{
    14168, "%1 is not a drawing, plot, slide or image of any kind that the viewer reads."};
// An empty file is no damaged one, so it has its own sentence in place of kFileNotLoaded.
inline constexpr res::Text kFileEmpty{14850, "%1 is empty: it holds nothing to show."};
inline constexpr res::Text kImageKindNotRead{
    14851, "%1 cannot be shown: it is an image whose kind of colours or coding is not read."};
inline constexpr res::Text kDrawingNotLoaded{
    14172, "The drawing %1 cannot be read: it is damaged, or of a release later than 14."};
/// The reason that the reader gave, under the sentence above.
inline constexpr res::Text kReasonAtLine{14194, "Line %1: %2"};
// For data without lines, where a byte position is the useful place to name; kReasonAtLine serves
// text. With 512 and "bad length" it reads "Byte 512: bad length".
inline constexpr res::Text kReasonAtByte{14195, "Byte %1: %2"};
inline constexpr res::Text kOnlyPreviewShown{
    14587, "%1 is of a release later than 14. Only its preview picture can be shown."};
// The counterpart of kOnlyPreviewShown: the release is just as unreadable, but here nothing at all
// can be displayed.
inline constexpr res::Text kNewerWithoutPreview{
    14588, "%1 is of a release later than 14, and has no preview picture."};

// DWF files
inline constexpr res::Text kDwfNotRead{14611, "%1 cannot be read as a DWF file."};
inline constexpr res::Text kDwfRestNotRead{
    14612, "The rest of %1 cannot be read: the file is damaged or incomplete."};
// Differs from kDwfRestNotRead in promising that the part before the damage is on view, so it fits
// only where that part is kept.
inline constexpr res::Text kDwfPartlyRead{
    14619, "%1 is damaged or incomplete. What could be read up to the damage is shown."};
inline constexpr res::Text kDwfProgressCaption{30727, "Reading DWF"};
inline constexpr res::Text kDwfEntitiesRead{28185, "Entities read:"};
inline constexpr res::Text kDwfContinue{28186, "Continue"};
inline constexpr res::Text kDwfStopAndClose{28187, "Stop and Close"};
inline constexpr res::Text kDwfStop{28188, "Stop"};

// Sending
inline constexpr res::Text kMailFailed{61842, "The mail program could not be started: %1."};
// Takes the file, the target and the reason, in that order. The full stop is already here: a
// reason that ends in one would show two.
inline constexpr res::Text kCopyFailed{14635, "%1 could not be copied to %2: %3."};
inline constexpr res::Text kAskCopyRest{14636, "Copy the remaining files?"};

// Drawing
inline constexpr res::Text kRegenerating{14204, "Drawing... Press Esc to stop."};
inline constexpr res::Text kDrawingChangedOnDisk{
    14235, "%1 has changed since it was opened. Close it and open it again."};
// Here the file cannot be read at all, so the advice of kDrawingChangedOnDisk to open it again
// would not help.
inline constexpr res::Text kDrawingGone{14236, "%1 can no longer be read."};
inline constexpr res::Text kPlotInstructionsSkipped{
    14609, "This plot uses instructions that are not carried out, so parts of it may be missing."};

// Lists
inline constexpr res::Text kNoXrefs{14033, "(No external references)"};
// The brackets set such a line apart from real entries, as it stands in a list where names would
// be.
inline constexpr res::Text kNoNamedViews{14133, "(No named views)"};
inline constexpr res::Text kNoViewports{14288, "(No viewports)"};
inline constexpr res::Text kLayerListFailed{14174, "The layers cannot be listed."};
inline constexpr res::Text kNamedListFailed{14175, "The drawing has no named views."};
inline constexpr res::Text kXrefListFailed{14176, "The external references cannot be listed."};
// The wildcard is required: "WALL" alone is refused, while "WALL*" finds WALL and WALL-1 but not
// OLD-WALL. A range such as [A-C] stands for one character, so [A-C]1 finds B1 and not AB1.
inline constexpr res::Text kBadFilter{
    14286,
    "A filter needs a wildcard: * for any text, ? for one character, or [A-C] for one of "
    "a range. WALL* lists all names that begin with WALL."};

// Missing files
inline constexpr res::Text kShapeFontMissing{111, "This shape font was not found:"};
inline constexpr res::Text kShapeFontAdvice{112, "If you skip it, its texts use the default font."};
inline constexpr res::Text kOtherFontMissing{113, "This font was not found:"};
// Says more than kShapeFontAdvice because a replacement of the same kind as the missing font is no
// choice here: it has to be a shape font.
inline constexpr res::Text kOtherFontAdvice{
    114, "Only shape fonts can be used. If you skip it, its texts use the default font."};

// Other dialogs
inline constexpr res::Text kNumberNeeded{14720, "Please enter a number."};
inline constexpr res::Text kViewPointTitle{14104, "View Point"};
// A direction of 0, 0, 0 points nowhere, so at least one component must differ from zero.
inline constexpr res::Text kZeroDirection{14108, "The direction needs a value other than zero."};
inline constexpr res::Text kPageOfPages{14625, "Page %1 of %2 is shown."};
inline constexpr res::Text kSnapModesPage{14589, "Snap Modes"};
inline constexpr res::Text kSnapMarkerPage{14590, "Marker"};
inline constexpr res::Text kSnapSettingsTitle{14591, "Snap Settings"};

}  // namespace text
