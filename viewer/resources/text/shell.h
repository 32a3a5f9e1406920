/*
 * Supplies the program's own texts: start-up, settings, file opening, help, the directory tree,
 * file properties and options. The other wording headers for printing, sheets and view commands
 * include this one, so a name added here is also visible there and must not clash with theirs in
 * namespace text. Some entries are more than sentences: file filters and layer names are read by
 * code or by other programs, and their form has to survive translation.
 */
#pragma once

// The wording of viewer/shell/.

#include "viewer/resources/text.h"

namespace text {

// The program
inline constexpr res::Text kProgramName{57344, "Brisca"};
inline constexpr res::Text kReady{57345, "Ready"};
inline constexpr res::Text kDrawingTypeName{103, "Brisca Drawing Viewer"};
inline constexpr res::Text kAboutPurpose{
    106, "Views, marks up, measures and prints engineering drawings."};
inline constexpr res::Text kAboutFormats{105, "DWG, DXF, HPGL plots, slides, images and text."};
// The value is the Qt version, as in "Built with Qt 6.5.0."
inline constexpr res::Text kAboutToolkit{107, "Built with Qt %1."};
inline constexpr res::Text kAboutFonts{
    115,
    "The stroke fonts derive from the Hershey Fonts, created by Dr. A. V. Hershey at the U.S. "
    "National Bureau of Standards, in the format of James Hurt, Cognition, Inc."};
inline constexpr res::Text kEngineFailed{14158, "The drawing engine could not be started."};
// The switches are spelled as typed on the command line, so a translation leaves -paper and -model
// alone.
inline constexpr res::Text kPaperAndModel{238,
                                          "The switches -paper and -model exclude each other."};
inline constexpr res::Text kAskImport{14605, "Replace your settings with those in %1?"};
inline constexpr res::Text kImportUnreadable{14606, "The settings file %1 cannot be read."};
// Tells the user that the running program goes on with its old settings; without this the import
// would seem to have failed.
inline constexpr res::Text kImportDone{
    14607, "The settings were imported. They hold from the next start."};
// The reason fills %1 and the full stop follows it, so a reason is passed without one of its own.
inline constexpr res::Text kSettingsNotSaved{14700, "The settings could not be saved: %1."};

// Opening
inline constexpr res::Text kFileUnreadable{14701, "%1 cannot be opened: %2."};
inline constexpr res::Text kRedlineUnreadable{14160, "%1 could not be loaded."};
inline constexpr res::Text kRequestedFileNotOpened{
    14171, "%1 could not be opened for the program that asked for it."};
inline constexpr res::Text kNotPrinted{14702, "%1 was not printed."};
inline constexpr res::Text kNothingToPrint{14705, "No file was named to print."};
// Uses Qt's form, a name with its pattern in brackets. The rows of kDefaultFileFilters have
// another form, name=patterns with semicolons between them, so the two cannot be exchanged without
// conversion.
inline constexpr res::Text kAllFilesFilter{14273, "All files (*)"};
inline constexpr res::Text kChooseProgram{14582, "Choose a Program"};
inline constexpr res::Text kUntitled{91, "Untitled"};

/// What File Open offers until the profile says otherwise.
inline constexpr res::Text kDefaultFileFilters[] = {
    {14310,
     "All drawings and "
     "images=*.dwg;*.dxf;*.dwf;*.plt;*.hpg;*.hgl;*.hpgl;*.sld;*.bmp;*.png;*.jpg;*.jpeg;*.tif;*."
     "tiff;*.gif"},
    {14311, "Drawings (*.dwg)=*.dwg"},
    {14312, "Drawing interchange (*.dxf)=*.dxf"},
    {14313, "Web drawings (*.dwf)=*.dwf"},
    {14314, "HPGL plots=*.plt;*.hpg;*.hgl;*.hpgl"},
    {14315, "Slides (*.sld)=*.sld"},
    {14316, "Images=*.bmp;*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.gif"},
    {14317, "All files=*.*"},
};

// Tips and help
inline constexpr res::Text kTipHeading{221, "Did you know?"};
inline constexpr res::Text kNoTips{222, "There are no tips: tips.txt is missing or empty."};
// For a file that is there but cannot be read; a missing or empty one gets kNoTips.
inline constexpr res::Text kTipsDamaged{223, "The tips file cannot be read."};
inline constexpr res::Text kNoManual{14703, "The manual %1 is missing."};

// The directory tree and file properties
inline constexpr res::Text kDirectoryTree{93, "Directory Tree"};
inline constexpr res::Text kRemovableDrive{14154, "Removable disk"};
inline constexpr res::Text kNetworkDrive{14155, "Network folder"};
inline constexpr res::Text kPropertiesOf{14156, "Properties of %1"};
inline constexpr res::Text kFolderUnreadable{14561, "The folder %1 cannot be listed: %2."};
// Shown when the selection is a drive, which is neither a file nor a folder.
inline constexpr res::Text kDriveHasNoProperties{
    14571, "Select a file or a folder to see its properties."};
inline constexpr res::Text kStatusUnreadable{14572, "The properties of %1 cannot be read."};
// Stands in brackets so that it is not mistaken for the name of a block.
inline constexpr res::Text kMainEntities{14030, "(Entities outside blocks)"};
inline constexpr res::Text kYes{14131, "Yes"};
inline constexpr res::Text kNo{14132, "No"};
inline constexpr res::Text kRelease{14563, "Release %1"};
inline constexpr res::Text kUnknownRelease{14564, "Unknown"};
// One text for two releases, because DWG files of release 11 and 12 carry the same version mark
// and cannot be told apart by it.
inline constexpr res::Text kRelease11Or12{14573, "Release 11 or 12"};
inline constexpr res::Text kNone{14565, "(None)"};
inline constexpr res::Text kFolderType{14566, "Folder"};
inline constexpr res::Text kUnknownType{14567, "Unknown type"};
inline constexpr res::Text kSizeInBytes{14568, "%1 bytes"};
// The first value is the short size and the second the exact one: 2 and 2048 give "2 KB (2048
// bytes)". No rounding or grouping of digits happens here; the caller passes both as they should
// appear.
inline constexpr res::Text kSizeInKilobytes{14569, "%1 KB (%2 bytes)"};
inline constexpr res::Text kSizeInMegabytes{14570, "%1 MB (%2 bytes)"};

// Sending
inline constexpr res::Text kNoSuchFolder{14708,
                                         "%1 is not the full path of a folder that is there."};

// Options
inline constexpr res::Text kOptions{14217, "Options"};
inline constexpr res::Text kDrawingPages{14601, "Drawings"};
inline constexpr res::Text kFormatPages{14602, "Other Formats"};
inline constexpr res::Text kMarkupPages{14603, "Markup"};
inline constexpr res::Text kGeneralPages{14604, "General"};
inline constexpr res::Text kNotANumber{14704, "Please enter a number from %1 to %2."};
// Names both limits, so 0 and 8 give "from 0 to 8". It is for fields where 2.5 is refused although
// it lies in the range; kNotANumber is for those that accept fractions.
inline constexpr res::Text kNotAWholeNumber{14709, "Please enter a whole number from %1 to %2."};
// Lists the extension in both cases, since a pattern can be matched with regard to case and font
// files are found under either.
inline constexpr res::Text kShapeFontFilter{14415, "Shape fonts (*.shx *.SHX)"};
inline constexpr res::Text kChooseFont{14416, "Choose a Replacement Font"};
// Follows a number directly, so the space at the front belongs to it: 12 becomes "12 pt".
inline constexpr res::Text kPoints{14468, " pt"};
inline constexpr res::Text kBold{14481, "Bold"};
inline constexpr res::Text kItalic{14482, "Italic"};
inline constexpr res::Text kRegular{14483, "Regular"};

// The layers of a comparison
inline constexpr res::Text kOnlyInFirstLayer{14627, "ONLY_IN_A"};
// These become layer names in a drawing, so they keep to capitals and underscores: layer names up
// to release 14 allow no spaces. The legend of the comparison refers to the layers by name, so
// what it shows has to match what is written.
inline constexpr res::Text kOnlyInSecondLayer{14628, "ONLY_IN_B"};
inline constexpr res::Text kChangedInFirstLayer{14629, "CHANGED_A"};
inline constexpr res::Text kChangedInSecondLayer{14630, "CHANGED_B"};
inline constexpr res::Text kUnchangedLayer{14631, "UNCHANGED"};

}  // namespace text
