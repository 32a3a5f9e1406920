#pragma once

// The wording of the measuring tools, the copy-area tool, comparison and conversion.

#include "viewer/resources/text.h"

namespace text {

// The measuring tools. A result reads as its label, where paper space is shown the space it was
// measured in, and the value.
inline constexpr res::Text kDistanceStartPrompt{14221, "Click the first point to measure from."};
inline constexpr res::Text kDistanceNextPrompt{14222, "Click the point to measure to."};
inline constexpr res::Text kPathNextPrompt{
    14225, "Click the next point; click the first point or double-click to close the path."};
inline constexpr res::Text kAreaStartPrompt{14280, "Click the first corner of the area."};
inline constexpr res::Text kAreaNextPrompt{
    14281, "Click the next corner; click the first corner or double-click to close the area."};
inline constexpr res::Text kPolylineNextPrompt{
    14616, "Click the next point; double-click to end the polyline."};
inline constexpr res::Text kAreaLabel{14478, "Area: "};
inline constexpr res::Text kDistanceLabel{14479, "Distance: "};
inline constexpr res::Text kPathLabel{14480, "Perimeter: "};
inline constexpr res::Text kPolylineLabel{14617, "Length: "};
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
