/*
 * Gives the main view its sentences as constants that exist before any code runs, each a
 * translation number with a UTF-8 literal. A constant used as it stands converts to a QString; one
 * with %1 is called with the value to put there. Most tools speak in two stages: a prompt from the
 * first group when the tool is chosen, then one from the rubber-band group once a point is down.
 * The rest report what a click did or why something cannot be drawn, printed or closed.
 */
#pragma once

// The wording of the main drawing view: its prompts and messages.

#include "viewer/resources/text.h"

namespace text {

// What each tool asks for when it is chosen.
inline constexpr res::Text kPromptCopyWindow{14233, "Drag a window to copy to the clipboard."};
inline constexpr res::Text kPromptZoomWindow{14207, "Drag a window to zoom into."};
inline constexpr res::Text kPromptPan{14208, "Drag the drawing, or click two points."};
inline constexpr res::Text kPromptMarkLine{14274, "Click the start of the line."};
inline constexpr res::Text kPromptMarkCircle{14275, "Click the centre of the circle."};
inline constexpr res::Text kPromptMarkCloud{14276, "Click the first corner of the cloud."};
inline constexpr res::Text kPromptMarkBox{14279, "Click the first corner."};
inline constexpr res::Text kPromptMarkSketch{14278, "Drag to sketch."};
inline constexpr res::Text kPromptMarkNote{14206, "Click where the note goes."};
inline constexpr res::Text kPromptMarkLink{14215, "Click the first corner of the linked area."};
inline constexpr res::Text kPromptMeasureDistance{14221, "Click the first point to measure from."};
inline constexpr res::Text kPromptMeasurePath{14224, "Click the first point of the path."};
inline constexpr res::Text kPromptMeasureArea{14280, "Click the first corner of the area."};
inline constexpr res::Text kPromptEntityInfo{
    14626, "Click a block reference to send its description to the connected program."};
// Names both clicks at once, unlike the prompts that ask for a first point and leave the rest to a
// later text.
inline constexpr res::Text kPromptCalibrate{14209, "Click the two ends of a known distance."};
inline constexpr res::Text kPromptMarkPolyline{14615, "Click the first point of the polyline."};

// What a running rubber band asks for.
inline constexpr res::Text kPromptOtherCorner{14190, "Click or release at the other corner."};
// "Click or release" covers both ways to finish a band: a second click, or letting go after a
// drag. kPromptPan offers the same two ways.
inline constexpr res::Text kPromptPanTo{14238, "Click or release where the point goes."};
inline constexpr res::Text kPromptLineEnd{14189, "Click the end of the line."};
inline constexpr res::Text kPromptRadius{14191, "Click a point of the circle."};
// This outline closes on its first corner, whereas kPromptLinkArea ends with a double-click, so
// the two prompts cannot stand in for each other.
inline constexpr res::Text kPromptNextVertex{
    14277, "Click the next corner; click the first corner again to close."};
inline constexpr res::Text kPromptArrowEnd{14192, "Click where the arrow points from."};
inline constexpr res::Text kPromptTextBox{14202, "Drag the box for the text."};
inline constexpr res::Text kPromptTextHeight{14203, "Drag the height of the text."};
inline constexpr res::Text kPromptLinkArea{
    14214, "Click the next corner; double-click to finish the area."};
inline constexpr res::Text kPromptRealTimeZoom{14613, "Drag up to zoom in, down to zoom out."};
inline constexpr res::Text kPromptPanDone{14614, "Drag again, or choose another tool."};

// What a click of the entity information tool did.
inline constexpr res::Text kInfoSent{14637, "The description was sent to the connected program."};
inline constexpr res::Text kInfoNothingPicked{
    14638, "No block reference lies under the pointer: nothing was sent."};
// Kept apart from kInfoNothingPicked because the user's next step differs: here another click does
// not help until a program is connected.
inline constexpr res::Text kInfoNoProgram{
    14639, "No program is connected to receive the description: nothing was sent."};

// Messages.
inline constexpr res::Text kNoDisplayListDevice{
    14166, "The drawing cannot be shown: the display list could not be made."};
inline constexpr res::Text kUndrawnObjects{14185, "%1 objects of this drawing cannot be shown."};
// The singular has its number written out and no %1, so it is used without a value; Qt warns when
// arg finds no marker to replace. The caller picks by count: 3 gives "3 objects of this drawing
// cannot be shown." through kUndrawnObjects, which for 1 would read "1 objects".
inline constexpr res::Text kUndrawnObject{14186, "1 object of this drawing cannot be shown."};
inline constexpr res::Text kUndrawnSolids{
    14184, "%1 objects of this drawing, such as solids, cannot be shown."};
inline constexpr res::Text kUndrawnSolid{
    14187, "1 object of this drawing, such as a solid, cannot be shown."};
inline constexpr res::Text kImageNotReadWhole{
    14188, "The image file %1 could not be read whole: the print would lack part of it."};
// Two corners make just a line back and forth, so three is the least that bounds an area.
inline constexpr res::Text kTooFewCorners{
    14217, "An outline needs at least three corners before it closes."};
inline constexpr res::Text kCloudTooFewCorners{14239, "A cloud needs at least three corners."};

inline constexpr res::Text kCredits{
    14616,
    "Brisca: drawn, measured and marked up by the people who made it. Thank you for looking."};

}  // namespace text
