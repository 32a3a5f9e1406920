#pragma once

// Where a print goes on the paper, what part of the drawing it shows, and its stamps.

#include <ctime>
#include <string>

#include "viewengine/include/linear_algebra.h"

class CPrintOptGroup;

/// A rectangle of device pixels, with the resolution of the device.
struct PrintPage {
    Rect2 drawingRect;  ///< the printable area
    double dotsPerInchX = 0;
    double dotsPerInchY = 0;
};

/// The rectangle that the drawing is printed into, from the margins and the size of the print
/// options. A raster printer cannot print at the paper's very corner, so the margins shrink by a
/// quarter and a sixteenth of the unit there. It stops at the printable area's right and bottom.
Rect2 QvPrintPort(const CPrintOptGroup& options, const PrintPage& page, bool isRasterPrinter);

/// Drawing units that one paper inch shows at the fixed scale; 0 when the scale has none.
double QvPrintScaleFactor(const CPrintOptGroup& options);

/// The window, centred on `centre`, that fills the port at `factor` drawing units an inch.
Rect2 QvScaleWindow(Vec2 centre, const Rect2& port, const PrintPage& page, double factor);

/// The stamp with its placeholders, written in any case, replaced: "%DATE%", "%TIME%", "%FILE%"
/// (the title) and "%SCALE%" (empty unless the print is to a fixed scale).
std::string QvExpandPrintStamp(std::string stamp, const std::string& title,
                               const CPrintOptGroup& options, std::time_t now);

class QPrinter;

/// A print job, from its preparation to its end.
struct CPrintInfo {
    QPrinter* printer = nullptr;
    bool m_bPreview = false;
    bool m_bDirect = false;  ///< with no print dialog
    int m_nMinPage = 1;
    int m_nMaxPage = 1;
    int m_nFromPage = 1;
    int m_nToPage = 1;
    int m_nCurPage = 1;
    Rect2 m_rectDraw{};  ///< the printable area, in device pixels
};
