/*
 * Lays out the menu bar, the context menus and the tool bars as plain data: lists of command ids,
 * separators and titled submenus. Small functions each build one list, and larger menus call them
 * to nest it. The three public functions build their result on the first call, keep it, and return
 * a reference to the same constant object from then on. Texts and icons are not given here except
 * for submenu titles; a command's own come from its row in commands.cpp.
 */
#include "viewer/resources/menus.h"

namespace res {
namespace {

using namespace cmd;

// clang-format off
Menu fileMenu() {
    // An entry is either an id or a title with a list of its own. kSeparator and kFirstRecentFile
    // have no row in the command table, so a search there by id finds nothing for them.
    return {
        kFileOpen, {"Open Recen&t", {kFirstRecentFile}}, kAddFile, kOpenInOwnProgram, kSeparator,
        kFileSave, kFileSaveAs, kConvert, {"Se&nd To", {kSendMail, kSendToFolder}}, kSeparator,
        kPrintSetup, kPrintArea, kPrintPreview, kPrint, kPrintDirect, kSeparator,
        kFileProperties, kSeparator,
        kFileClose, kCloseAll, kExit,
    };
}

Menu editMenu() {
    return {
        kUndo, kSeparator,
        kCut, kCopy, kCopyWindow, kDuplicate, kMoveMarkup, kDelete, kSeparator,
        kOpenNoteOrLink, kEditNoteOrLink, kNextNote, kNextLink,
    };
}

// Used in both the View menu and the drawing's context menu. Each call returns a list of its own,
// and the title belongs to the caller, so the mnemonic can differ: "View &Point" in one, "Vi&ew
// Point" in the other.
Menu viewPointMenu() {
    return {
        kPlanView, kViewPoint, kSeparator,
        kViewTop, kViewBottom, kViewLeft, kViewRight, kViewFront, kViewBack, kSeparator,
        kViewSouthWest, kViewSouthEast, kViewNorthEast, kViewNorthWest,
    };
}

Menu orientationMenu() {
    return {kRotate90, kRotate180, kRotate270, kSeparator, kMirrorLeftRight, kMirrorTopBottom};
}

Menu pageMenu() {
    return {kFirstPage, kPreviousPage, kNextPage, kLastPage, kSeparator, kGoToPage};
}

Menu toolBarMenu() {
    // The ids are those of the bars in toolBars(), all but kInPlaceBar, whose label is the same as
    // that of kStandardBar. A new bar needs an entry here too if the user is to switch it from
    // this menu.
    return {
        kStandardBar, kViewBar, kRedlineBar, kMarkupBar, kMeasureBar, kSnapBar, kViewPointBar,
        kOrientationBar, kPageBar, kDisplayBar, kScrollBar, kWindowBar,
    };
}

Menu viewMenu() {
    return {
        kLayers, kNamedViews, kBlocks, kXrefs, kSeparator,
        kModelSpace, kPaperSpace, kToggleSpace, kSeparator,
        {"View &Point", viewPointMenu()}, {"&Orientation", orientationMenu()},
        {"Pa&ge", pageMenu()}, kSeparator,
        kThumbnail, kWhiteBackground, kInvert, kSeparator,
        {"&Tool Bars", toolBarMenu()}, kStatusBar, kDirectoryTree,
    };
}

Menu scrollMenu() {
    // The ids name the drawing's movement and the labels the view's, so this order reads Scroll
    // Left, Right, Up, Down on screen.
    return {kPanDrawingRight, kPanDrawingLeft, kPanDrawingDown, kPanDrawingUp};
}

Menu zoomMenu() {
    return {
        kZoomIn, kZoomOut, kZoomWindow, kZoomRealTime, kSeparator,
        kZoomExtents, kZoomRecalcExtents, kZoomLimits, kZoomActualSize, kStartView, kZoomPrevious,
        kSeparator,
        kPan, {"Scroll &by a Step", scrollMenu()},
        kSeparator,
        kRedraw, kRebuild,
    };
}

Menu markupMenu() {
    return {
        kRedline, kRedlineNew, kRedlineOpen, kRedlineSave, kRedlineSaveAs, kRedlineClose,
        kSeparator,
        kSelectMarkup, kSeparator,
        kMarkLine, kMarkCircle, kMarkRectangle, kMarkCloud, kMarkSketch, kSeparator,
        kMarkArrow, kMarkText, kMarkTextHeight, kSeparator,
        kMarkNote, kMarkLink,
    };
}

Menu snapMenu() {
    return {
        kSnapEndpoint, kSnapMidpoint, kSnapIntersection, kSnapCentre, kSnapQuadrant, kSnapTangent,
        kSnapPerpendicular, kSnapInsertion, kSnapNode, kSnapNearest, kSeparator,
        kSnapApertureBox, kSnapMarker, kSnapSettings,
    };
}

Menu measureMenu() {
    return {
        kMeasureDistance, kMeasurePolyline, kMeasurePerimeter, kMeasureArea, kSeparator,
        kMeasureToRedline, kCalibrate,
    };
}

Menu toolsMenu() {
    return {
        {"&Measure", measureMenu()}, {"Object &Snap", snapMenu()}, kEntityInfo, kSeparator,
        kCompare, kCompareSettings, kSeparator,
        kFileTypes, kOptions,
    };
}

Menu windowMenu() {
    return {
        kNewWindow, kCloseWindow, kSeparator,
        kCascadeWindows, kTileWindows, kSeparator,
        kNextWindow, kPreviousWindow, kRaiseDirectoryTree,
    };
}

Menu helpMenu() {
    return {kTips, kSeparator, kHelpIndex, kHelpUsing, kContextHelp, kWebPage, kSeparator, kAbout};
}

Menu treeMenu() {
    // The ids for opening in its own program, converting, the thumbnail and redrawing also stand
    // in the main menus, so the id alone does not tell which menu it was chosen from.
    return {
        kTreeOpen, kTreeCollapse, kTreeExplore, kOpenInOwnProgram, kConvert, kSeparator,
        kThumbnail, kRedraw, kSeparator,
        kTreeProperties,
    };
}

Menu barMenu() {
    // A copy is extended, so the Tool Bars submenu of the View menu, where the status bar has its
    // own entry beside it, does not gain these two.
    Menu menu = toolBarMenu();
    menu.insert(menu.end(), {kSeparator, kStatusBar});
    return menu;
}

Menu drawingMenu() {
    return {
        kZoomWindow, kPan, kZoomRealTime, kSelectMarkup, kSeparator,
        kZoomExtents, kZoomPrevious, kSeparator,
        kLayers, kNamedViews, {"Vi&ew Point", viewPointMenu()}, {"&Measure", measureMenu()},
        {"&Object Snap", snapMenu()}, kEntityInfo, kSeparator,
        kCopy, kDelete, kSeparator,
        kFileProperties,
    };
}

Menu otherFormatMenu() {
    return {
        kZoomWindow, kPan, kZoomRealTime, kSelectMarkup, kSeparator,
        kZoomExtents, kZoomActualSize, kZoomPrevious, kSeparator,
        {"&Orientation", orientationMenu()}, {"Pa&ge", pageMenu()}, {"&Measure", measureMenu()},
        kSeparator,
        kFileProperties,
    };
}
// clang-format on

}  // namespace

const Menu& menuBar() {
    // The submenus are copied in when this is first built; nothing updates them later. The window
    // menu takes its title from a named constant, so other code can refer to the same text.
    static const Menu bar = {
        {"&File", fileMenu()},
        {"&Edit", editMenu()},
        {"&View", viewMenu()},
        {"&Zoom", zoomMenu()},
        {"&Markup", markupMenu()},
        {"&Tools", toolsMenu()},
        {kWindowMenuTitle, windowMenu()},
        {"&Help", helpMenu()},
    };
    return bar;
}

const Menu& contextMenu(ContextMenu which) {
    // The position is the key: the entries must stand in the order of the ContextMenu values,
    // starting from 0. Put a new menu at the place of its value, or later values will open the
    // wrong one.
    static const Menu menus[] = {
        treeMenu(),
        barMenu(),
        drawingMenu(),
        otherFormatMenu(),
        {kCopy, kPrint, kSeparator, kOpenInOwnProgram, kFileProperties},
    };
    // The value is used as an index as it is, so it must be one of the enumerators with an entry
    // above, 0 to 4.
    return menus[which];
}

// Each bar is named by the id of the command that shows or hides it. A command may stand on
// several bars, as kMeasureDistance does on kViewBar and kMeasureBar, so its state has to be shown
// on each. kInPlaceBar is a shorter kStandardBar, without opening files, the directory tree and
// the properties.
const std::vector<ToolBar>& toolBars() {
    // clang-format off
    static const std::vector<ToolBar> bars = {
        {kStandardBar, 1, {kFileOpen, kDirectoryTree, kSeparator, kPrint, kPrintPreview,
                           kSeparator, kCopyWindow, kFileProperties, kOptions}},
        {kInPlaceBar, 1, {kPrint, kPrintPreview, kSeparator, kCopyWindow, kOptions}},
        {kViewBar, 1, {kZoomWindow, kPan, kZoomRealTime, kSeparator, kZoomIn, kZoomOut,
                       kZoomExtents, kZoomPrevious, kStartView, kSeparator, kLayers, kNamedViews,
                       kToggleSpace, kSeparator, kMeasureDistance, kMeasureArea, kRedline}},
        {kRedlineBar, 2, {kRedlineNew, kRedlineOpen, kRedlineSave, kRedlineClose}},
        {kMarkupBar, 2, {kSelectMarkup, kMarkLine, kMarkCircle, kMarkRectangle, kMarkCloud,
                         kMarkSketch, kMarkArrow, kMarkText, kMarkTextHeight, kMarkNote, kMarkLink,
                         kSeparator, kUndo, kDelete}},
        {kMeasureBar, 2, {kMeasureDistance, kMeasurePolyline, kMeasurePerimeter, kMeasureArea,
                          kCalibrate, kEntityInfo}},
        {kSnapBar, 2, {kSnapEndpoint, kSnapMidpoint, kSnapIntersection, kSnapCentre, kSnapQuadrant,
                       kSnapTangent, kSnapPerpendicular, kSnapInsertion, kSnapNode, kSnapNearest,
                       kSnapSettings}},
        {kViewPointBar, 3, {kPlanView, kViewPoint, kViewTop, kViewBottom, kViewLeft, kViewRight,
                            kViewFront, kViewBack, kViewSouthWest, kViewSouthEast, kViewNorthEast,
                            kViewNorthWest}},
        {kOrientationBar, 3, {kRotate90, kRotate180, kRotate270, kMirrorLeftRight,
                              kMirrorTopBottom}},
        {kPageBar, 3, {kFirstPage, kPreviousPage, kNextPage, kLastPage, kGoToPage}},
        {kDisplayBar, 3, {kBlocks, kXrefs, kThumbnail, kWhiteBackground, kInvert, kRedraw}},
        {kScrollBar, 3, {kPanDrawingRight, kPanDrawingLeft, kPanDrawingDown, kPanDrawingUp}},
        {kWindowBar, 3, {kNewWindow, kCascadeWindows, kTileWindows}},
    };
    // clang-format on
    return bars;
}

}  // namespace res
