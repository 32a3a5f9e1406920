/*
 * Holds the wording for redline files, markup tools, notes, links and undo, each text paired with
 * a number that is used once here. Where a text contains %1, the caller fills it by calling the
 * text with a value, as in kRedlineDrawingChanged(name); the others are used as they stand. An
 * ampersand marks the letter that works as the keyboard shortcut of a button, label or menu entry.
 */
#pragma once

// The wording of redline markup, notes and links.

#include "viewer/resources/text/sheets.h"
#include "viewer/resources/text/shell.h"

namespace text {

// Redline files
inline constexpr res::Text kRedlineTemplateUnreadable{
    14169, "A new redline cannot be started: the redline template REDLINE.ENG cannot be read."};
inline constexpr res::Text kRedlineNotWritten{
    14170,
    "The redline %1 could not be written. The markup is still open, and the file as it was."};
// Here %1 is the redline itself; in the next question it is what has been marked up, as a new
// redline has no name yet.
inline constexpr res::Text kAskSaveRedline{14195, "Save the changes to the redline %1?"};
inline constexpr res::Text kAskSaveNewRedline{14228, "Save the markup of %1 as a redline?"};
// Asked when the open dialog reports that there is no redline; a yes runs OnRedlineNew.
inline constexpr res::Text kAskStartRedline{14231,
                                            "This drawing has no redline yet. Start a new one?"};
// Goes to the status bar when no redline is counted for the drawing, in place of the choice
// dialog.
inline constexpr res::Text kNoRedlineToChoose{
    14829,
    "No redline lies beside this drawing yet. Pick a markup tool to start one, or Open Redline to "
    "find one kept elsewhere."};
// Put in the status bar by OnRedlineNew, which also runs when a tool finds no redline to draw on.
inline constexpr res::Text kRedlineStarted{
    14830,
    "A new redline lies over the drawing: draw with the markup tools, and Save Redline keeps "
    "it beside the drawing."};
// Draw shows this for DWG_ERR_VERSION, with the file name the binding gives.
inline constexpr res::Text kRedlineDrawingChanged{
    14235, "The redline %1 can no longer be used: its file has changed. The markup is closed."};

inline constexpr res::Text kRedlineChoiceTitle{14821, "Redline"};
// The three captions appear in this order in one dialog, so their shortcut letters S, O and N have
// to stay different.
inline constexpr res::Text kRedlineChoiceNew{14822, "&Start a new redline"};
inline constexpr res::Text kRedlineChoiceOpen{14823, "&Open a redline"};
inline constexpr res::Text kRedlineChoiceNeither{14824, "&Neither: do not mark this drawing up"};

// The text of a text box
inline constexpr res::Text kRedlineTextTitle{14825, "Redline Text"};
// Describes the line breaking to the user, so it must stay in step with QvLayOutTextBox. By this
// wording, a box 50 wide with a text height of 5 takes 10 characters to a line.
inline constexpr res::Text kRedlineTextLabel{
    14826,
    "&Text. A line holds as many characters as the box is text heights wide, and the lines go "
    "on below the box as the text needs:"};

// Making markup
inline constexpr res::Text kLinkTooShort{14817, "A link needs an outline of three points or more."};
// Asked only when the map is a 3D one, not in plan, and paper space is not shown. A no gives up
// the tool.
inline constexpr res::Text kAskRedlinePlan{
    14226, "Markup is drawn in the plan view. Turn the view to the plan view?"};
// Shown when paper space is up and neither the application's nor the document's switch allows
// markup there. The next text is for the case where only the application's does.
inline constexpr res::Text kRedlineReadOnly{14237, "This drawing cannot be marked up."};
inline constexpr res::Text kRedlineNotInPaperSpace{
    14240, "Markup cannot be drawn while paper space is shown."};
inline constexpr res::Text kPromptHyperlinkTool{14614, "Click a hyperlink of the drawing."};

// Notes and links
inline constexpr res::Text kChooseLinkTarget{14092, "Choose the File to Link"};
inline constexpr res::Text kNoteLabel{14103, "&Text of note %1:"};
inline constexpr res::Text kNewNoteLabel{14827, "&Text of the new note:"};
inline constexpr res::Text kNoteNotMade{14205, "The note could not be made."};
inline constexpr res::Text kLinkNotMade{14816, "The link could not be made."};
inline constexpr res::Text kAskFollowLink{14218, "Open %1?"};
inline constexpr res::Text kLinkUnreadable{14219, "The target of the link cannot be read."};
inline constexpr res::Text kAskOpenUnknownLink{
    14818, "The link leads to %1, which is neither a file nor a web address. Open it anyway?"};
inline constexpr res::Text kNoteNotWritten{14177, "The text of the note could not be stored."};
inline constexpr res::Text kLinkNotWritten{14179, "The target of the link could not be stored."};
inline constexpr res::Text kNoteTextTitle{14819, "Note"};

/// What the link file dialog offers when the settings file has no "File Types".
inline constexpr res::Text kLinkFileFilters[] = {
    {14258, "Drawings (*.dwg, *.dxf, *.dwf)=*.dwg;*.dxf;*.dwf"},
    {14259, "Drawing interchange (*.dxf)=*.dxf"},
    {14260, "Web drawings (*.dwf)=*.dwf"},
    {14261, "HPGL plots=*.plt;*.hpg;*.hgl;*.hpgl"},
    {14262, "Slides (*.sld)=*.sld"},
    {14263, "Redlines (*.red)=*.red"},
    {14264, "Images=*.bmp;*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.gif"},
    {14265, "Text (*.txt)=*.txt"},
    {14266, "PDF documents (*.pdf)=*.pdf"},
    {14267, "Web pages (*.htm;*.html)=*.htm;*.html"},
    {14268, "Spreadsheets (*.csv;*.ods;*.xls)=*.csv;*.ods;*.xls"},
    {14269, "Documents (*.odt;*.doc;*.rtf)=*.odt;*.doc;*.rtf"},
    {14270, "Presentations (*.odp;*.ppt)=*.odp;*.ppt"},
    {14271, "Archives (*.zip)=*.zip"},
    {14272, "Programs' data (*.xml)=*.xml"},
};

// Edit Undo
inline constexpr res::Text kUndoNothing{14813, "&Undo"};
// The undo captions share the letter U, so the shortcut stays the same whichever of them is shown.
inline constexpr res::Text kUndoAdd{14814, "&Undo Add"};
inline constexpr res::Text kUndoDelete{14815, "&Undo Delete"};
inline constexpr res::Text kUndoMove{14820, "&Undo Move"};

}  // namespace text
