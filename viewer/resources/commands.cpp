/*
 * Keeps the wording, icon names and keys of the commands in one constant table, and hands that
 * table out whole as a read-only view. It has no behaviour and no changing state: a row only ties
 * an id to its texts. menus.cpp arranges menus and tool bars with the same ids, so the two meet at
 * the id alone. A label, prompt or key is therefore changed here once for all the places that show
 * the command, while the order in a menu or on a bar is set there and does not follow the order of
 * these rows.
 */
#include "viewer/resources/commands.h"

namespace res {
namespace {

using namespace cmd;

// A row is filled by position: id, label, prompt, icon, shortcuts. A command with a key but no
// icon needs "" as a placeholder, as in kFileSaveAs; without it "Ctrl+Shift+S" would become the
// icon's name. Fields left off fall back to empty strings, not null, so a reader may test the
// first character. "Ctrl++; Ctrl+=; +" is three shortcuts, and "Ctrl+," is one, since only "; "
// separates. No key occurs twice; Qt treats a key shared by two enabled actions as ambiguous and
// triggers neither. Ctrl+N and Ctrl+S belong to the redline commands, so kFileNew and kFileSave
// have none.
constexpr Command kCommands[] = {
    // File
    {kFileNew, "&New", "Start an empty document"},
    {kFileOpen, "&Open...", "Open a drawing, plot, slide, image or text", "open", "Ctrl+O"},
    {kFileClose, "&Close", "Close the active document", "close", "Ctrl+W"},
    {kFileSave, "&Save", "Save the active document"},
    {kFileSaveAs, "Save &As...", "Save the redline under a new name", "", "Ctrl+Shift+S"},
    {kCloseAll, "Close A&ll", "Close all documents", "", "Ctrl+Shift+W"},
    {kAddFile, "A&dd File...", "Lay another file over this drawing", "add-file"},
    {kFileProperties, "Propert&ies...", "Show the file's size, dates, layers and blocks", "properties", "Alt+Return"},
    {kConvert, "Con&vert...", "Save the drawing as DWG or DXF", "convert"},
    {kCompare, "&Compare Drawings...", "Show how two open drawings differ", "compare"},
    {kCompareSettings, "Compare Se&ttings...", "Choose the layers and colours of a comparison"},
    {kSendMail, "&Mail Recipient...", "Send the document by mail", "mail"},
    {kSendToFolder, "&Folder...", "Copy the document and its files to a folder", "folder"},
    {kOpenInOwnProgram, "Open in Its Own Pro&gram", "Open the file in the program that belongs to it", "external"},
    {kPrint, "&Print...", "Print the active document", "print", "Ctrl+P"},
    {kPrintDirect, "Print No&w", "Print on the default printer, without asking"},
    {kPrintPreview, "Print P&review", "Show the page as it will be printed", "preview", "Ctrl+Shift+P"},
    {kPrintSetup, "Page Set&up...", "Choose the paper and its orientation"},
    {kPrintArea, "Print Ar&ea...", "Choose what is printed, and its scale, layout and pens", "print-area"},
    {kExit, "E&xit", "Leave Brisca", "", "Ctrl+Q"},

    // Edit
    {kUndo, "&Undo", "Take back the last change of the redline", "undo", "Ctrl+Z"},
    {kCut, "Cu&t", "Cut the selection", "cut", "Ctrl+X"},
    {kCopy, "&Copy", "Copy the selection or the measurement", "copy", "Ctrl+C"},
    {kPaste, "&Paste", "Paste the clipboard"},
    {kCopyWindow, "Copy &Window", "Copy a rectangle of the picture to the clipboard", "copy-window", "Ctrl+Shift+C"},
    {kDelete, "&Delete", "Delete the selected markup", "delete", "Del"},
    {kDuplicate, "Dup&licate", "Make a copy of the selected markup", "", "Ctrl+D"},
    {kMoveMarkup, "&Move", "Move the selected markup"},
    {kOpenNoteOrLink, "&Open Note or Link", "Read the selected note, or follow the selected link"},
    {kEditNoteOrLink, "&Edit Note or Link...", "Change the selected note or link", "", "F2"},
    {kNextNote, "Next &Note", "Select the next note", "", "F7"},
    {kNextLink, "Next L&ink", "Select the next link", "", "F8"},

    // Zoom and pan
    {kZoomIn, "Zoom &In", "Enlarge the picture", "zoom-in", "Ctrl++; Ctrl+=; +"},
    {kZoomOut, "Zoom &Out", "Reduce the picture", "zoom-out", "Ctrl+-; -"},
    {kZoomWindow, "Zoom &Window", "Enlarge a rectangle to fill the window", "zoom-window", "Z"},
    {kZoomExtents, "&Extents", "Show all of the drawing", "zoom-extents", "Ctrl+0; Home"},
    {kZoomRecalcExtents, "Recal&culated Extents", "Measure the drawing again and show all of it"},
    {kZoomLimits, "&Limits", "Show the drawing's limits", "zoom-limits"},
    {kZoomPrevious, "Pre&vious View", "Go back to the view before", "zoom-previous", "Backspace"},
    {kStartView, "&Start View", "Show the view that the file was saved with", "home"},
    {kZoomRealTime, "Real-&Time Zoom", "Zoom by dragging up and down", "zoom-drag"},
    {kZoomActualSize, "&Actual Size", "Show one pixel of the image on each pixel of the screen", "actual-size", "Ctrl+1"},
    {kPan, "&Pan", "Drag the drawing in the window", "pan", "P"},
    {kPanDrawingLeft, "Scroll &Right", "Show what lies to the right", "right", "Right"},
    {kPanDrawingRight, "Scroll &Left", "Show what lies to the left", "left", "Left"},
    {kPanDrawingUp, "Scroll &Down", "Show what lies below", "down", "Down"},
    {kPanDrawingDown, "Scroll &Up", "Show what lies above", "up", "Up"},
    {kRedraw, "&Redraw", "Draw the picture again", "redraw", "F5"},
    {kRebuild, "Re&generate", "Build the picture again from the drawing", "", "Ctrl+F5"},

    // View
    {kViewPoint, "&Custom...", "Enter the direction from which the drawing is seen", "view-point"},
    {kPlanView, "&Plan", "Look straight down on the drawing", "plan"},
    {kViewTop, "&Top", "Look from above", "view-top"},
    {kViewBottom, "&Bottom", "Look from below", "view-bottom"},
    {kViewLeft, "&Left", "Look from the left", "view-left"},
    {kViewRight, "&Right", "Look from the right", "view-right"},
    {kViewFront, "&Front", "Look from the front", "view-front"},
    {kViewBack, "Bac&k", "Look from behind", "view-back"},
    {kViewSouthWest, "&South-West Isometric", "Look down from the south-west", "view-sw"},
    {kViewSouthEast, "South-&East Isometric", "Look down from the south-east", "view-se"},
    {kViewNorthEast, "&North-East Isometric", "Look down from the north-east", "view-ne"},
    {kViewNorthWest, "North-&West Isometric", "Look down from the north-west", "view-nw"},
    {kRotate90, "Rotate &90°", "Turn the picture by a quarter", "rotate-90", "Ctrl+R"},
    {kRotate180, "Rotate &180°", "Turn the picture upside down", "rotate-180"},
    {kRotate270, "Rotate &270°", "Turn the picture by three quarters", "rotate-270", "Ctrl+Shift+R"},
    {kMirrorLeftRight, "Mirror &Left to Right", "Exchange left and right", "mirror-h"},
    {kMirrorTopBottom, "Mirror &Top to Bottom", "Exchange top and bottom", "mirror-v"},
    {kToggleSpace, "S&witch Space", "Switch between model space and paper space", "space", "F4"},
    {kModelSpace, "&Model Space", "Show the model"},
    {kPaperSpace, "P&aper Space", "Show the sheet with its viewports"},
    {kThumbnail, "T&humbnail", "Show the preview picture that is stored in the file", "image"},
    {kWhiteBackground, "Wh&ite Background", "Show this drawing on white", "background"},
    {kInvert, "In&vert", "Exchange light and dark", "invert"},
    {kNextPage, "&Next Page", "Show the next page", "next", "PgDown"},
    {kPreviousPage, "&Previous Page", "Show the page before", "previous", "PgUp"},
    {kFirstPage, "&First Page", "Show the first page", "first", "Ctrl+Home"},
    {kLastPage, "&Last Page", "Show the last page", "last", "Ctrl+End"},
    {kGoToPage, "&Go to Page...", "Show a page by its number", "go-to", "Ctrl+G"},
    {kLayers, "&Layers...", "Choose which layers are shown", "layers", "Ctrl+L"},
    {kNamedViews, "&Named Views...", "Show a view that is stored in the drawing", "named-views"},
    {kBlocks, "&Blocks...", "Choose which blocks are shown", "blocks", "Ctrl+B"},
    {kXrefs, "E&xternal References...", "Choose which referenced drawings are shown", "xrefs"},
    {kStatusBar, "&Status Bar", "Show or hide the status bar"},

    // Redline files and markup
    {kRedline, "Start &Redlining...", "Start a redline for this drawing, or open one", "redline"},
    {kRedlineNew, "&New Redline", "Start a new redline", "new", "Ctrl+N"},
    {kRedlineOpen, "&Open Redline...", "Lay a saved redline over the drawing", "redline-open", "Ctrl+Shift+O"},
    {kRedlineSave, "&Save Redline", "Save the redline", "save", "Ctrl+S"},
    {kRedlineSaveAs, "Save Redline &As...", "Save the redline under a new name"},
    {kRedlineClose, "Clos&e Redline", "Save the redline and take it off the drawing", "close"},
    {kSelectMarkup, "Selec&t", "Select, move and copy markup", "select", "S"},
    {kMarkLine, "&Line", "Draw a line", "line"},
    {kMarkCircle, "&Circle", "Draw a circle", "circle"},
    {kMarkRectangle, "Rectan&gle", "Draw a rectangle", "rectangle"},
    {kMarkCloud, "Clou&d", "Draw a cloud around something", "cloud"},
    {kMarkArrow, "Arro&w with Text", "Point at something and say why", "arrow"},
    {kMarkText, "Te&xt", "Write a text", "text"},
    {kMarkTextHeight, "Text &Height", "Drag out the height of new texts", "text-height"},
    {kMarkSketch, "S&ketch", "Draw freehand", "sketch"},
    {kMarkNote, "&Pin Note", "Pin a note to a point", "note"},
    {kMarkLink, "L&ink", "Make an area that leads to another document", "link"},

    // Measuring and snapping
    {kMeasureDistance, "&Distance", "Measure between two points", "distance", "D"},
    {kMeasurePolyline, "&Length of a Path", "Measure along several points", "path"},
    {kMeasurePerimeter, "&Perimeter", "Measure around a closed shape", "perimeter"},
    {kMeasureArea, "&Area", "Measure the area of a closed shape", "area", "A"},
    {kMeasureToRedline, "&Keep Measurements in Redline", "Write each measurement into the redline"},
    {kCalibrate, "&Calibrate Image...", "Give an image its scale from a known length", "calibrate"},
    {kEntityInfo, "Entity &Information", "Send the description of an entity to the partner program", "info"},
    {kSnapEndpoint, "&Endpoint", "Snap to the ends of lines and arcs", "snap-end"},
    {kSnapMidpoint, "&Midpoint", "Snap to the middles of lines and arcs", "snap-middle"},
    {kSnapIntersection, "&Intersection", "Snap to where two objects cross", "snap-cross"},
    {kSnapCentre, "&Centre", "Snap to the centres of circles and arcs", "snap-centre"},
    {kSnapQuadrant, "&Quadrant", "Snap to the quarter points of circles and arcs", "snap-quadrant"},
    {kSnapTangent, "&Tangent", "Snap to where a line from the last point touches a curve", "snap-tangent"},
    {kSnapPerpendicular, "&Perpendicular", "Snap to the foot of a perpendicular from the last point", "snap-foot"},
    {kSnapInsertion, "In&sertion Point", "Snap to the insertion points of blocks and texts", "snap-insertion"},
    {kSnapNode, "N&ode", "Snap to points", "snap-node"},
    {kSnapNearest, "&Nearest", "Snap to the nearest point of an object", "snap-nearest"},
    {kSnapApertureBox, "Show Aperture &Box", "Show the square in which snap points are looked for"},
    {kSnapMarker, "Show Mar&ker", "Mark the snap point under the pointer"},
    {kSnapSettings, "Snap Settin&gs...", "Choose the snap modes, the aperture and the marker", "magnet"},

    // Settings
    {kOptions, "&Options...", "Change the settings", "options", "Ctrl+,"},
    {kFileTypes, "&File Types...", "Choose the files that the desktop opens with Brisca"},

    // Windows
    {kNewWindow, "&New Window", "Show the active document in another window", "new-window"},
    {kCascadeWindows, "&Cascade", "Let the windows overlap", "cascade"},
    {kTileWindows, "&Tile", "Put the windows side by side", "tile"},
    {kCloseWindow, "Cl&ose Window", "Close the active window", "", "Ctrl+F4"},
    {kNextWindow, "Ne&xt Window", "Go to the next window", "", "F6"},
    {kPreviousWindow, "&Previous Window", "Go to the window before", "", "Shift+F6"},
    {kDirectoryTree, "&Directory Tree", "Browse folders and preview their files", "tree", "F9"},
    {kRaiseDirectoryTree, "&Go to Directory Tree", "Bring the directory tree to the front"},

    // The directory tree
    {kTreeOpen, "&Open", "Open the selected file or folder", "open"},
    {kTreeCollapse, "Co&llapse", "Close the selected folder"},
    {kTreeExplore, "Show in File &Manager", "Open the selected folder in the file manager", "folder"},
    {kTreeProperties, "Propert&ies...", "Show the properties of the selected file or folder", "properties"},

    // Tool bars; each id is also that of its bar
    {kStandardBar, "S&tandard", "Show or hide the standard tool bar"},
    {kMeasureBar, "M&easure", "Show or hide the measuring tools"},
    {kRedlineBar, "&Redline Files", "Show or hide the redline file commands"},
    {kMarkupBar, "&Markup", "Show or hide the markup tools"},
    {kViewBar, "&View", "Show or hide the zoom and view commands"},
    {kSnapBar, "Object S&nap", "Show or hide the snap modes"},
    {kViewPointBar, "View &Points", "Show or hide the view points"},
    {kOrientationBar, "&Orientation", "Show or hide the rotate and mirror commands"},
    {kPageBar, "P&ages", "Show or hide the page commands"},
    {kScrollBar, "Scro&ll", "Show or hide the scroll steps"},
    {kWindowBar, "&Windows", "Show or hide the window commands"},
    {kDisplayBar, "&Display", "Show or hide the display commands"},
    {kInPlaceBar, "S&tandard", "Show or hide the standard tool bar"},

    // Help
    {kTips, "&Tip of the Day...", "Show a tip", "tip"},
    {kHelpIndex, "&Contents", "Show the manual", "help", "F1"},
    {kHelpUsing, "&Using the Manual", "Show how to find things in the manual"},
    {kContextHelp, "What's T&his?", "Explain the button that you click next", "", "Shift+F1"},
    {kWebPage, "Manual in Web &Browser", "Read the manual in your web browser", "web"},
    {kAbout, "&About Brisca", "Show the version of the program", "info"},
};

}  // namespace

// The span owns nothing and points straight at the table. The table is a compile-time constant
// with static storage, so the view, its rows and the texts they point to stay valid for the whole
// run, and even a static initialiser elsewhere may call this. The texts are not all ASCII: the
// rotate labels hold a degree sign, so code that turns them into a QString has to decode them as
// UTF-8, not Latin-1. An "&" in a label marks the mnemonic, the letter that follows it, and is not
// part of the visible text.
std::span<const Command> commands() {
    // The length comes from the array itself, so a new row needs no count to be changed. Rows come
    // out in the order written, grouped by theme and not sorted by id, so a search by id has to
    // walk them and not bisect. Keep ids unique, or a search that stops at the first match will
    // never reach the second row. The kPanDrawing ids name the way the drawing moves, but their
    // labels and keys name the way the view moves: kPanDrawingLeft is "Scroll Right" on the Right
    // key. Swapping either side to make the words agree would reverse the command.
    return kCommands;
}

}  // namespace res
