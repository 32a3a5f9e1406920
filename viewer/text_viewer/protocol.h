#pragma once

// How the viewer drives the window of the document-viewer library, a module that it loads when it
// first meets a file of no other kind.

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace docviewer {

inline constexpr char kModule[] = "SCCVW.so";
/// The name under which the module exports its `CreateWindow`.
inline constexpr char kWindowClass[] = "SCCVIEWER";

/// A number, or the address of a record.
using Param = std::intptr_t;

/// What each takes as its first and second parameter. All but those that say so answer 0.
enum Message {
    kScrollSideways = 0x114,  ///< a ScrollCode
    kScrollUpOrDown = 0x115,  ///< a ScrollCode
    kCloseFile = 2025,
    kCopy = 2028,
    kGetSelectionState = 2037,  ///< answers kHasSelection or 0
    kGetDocumentInfo = 2043,    ///< 0, DocumentInfo
    kPrint = 2049,              ///< 0, QPagedPaintDevice; answers 1 when it printed
    kSetOption = 2074,          ///< 0, OptionRecord
    kViewFile = 2076,           ///< 0, the path as a `const char*`
    kMeasurePage = 2077,        ///< 0, PageRecord; answers 1 from the last page on
    kBeginPages = 2078,
    kSetHorizontal = 2093,  ///< a ScrollCode, a position
    kSetVertical = 2094,    ///< a ScrollCode, a position
};

enum ScrollCode {
    kLineBack = 0,
    kLineForward = 1,
    kPageBack = 5,
    kPageForward = 6,
    kToPosition = 7
};

inline constexpr Param kHasSelection = 1;

enum Notification {
    kDocumentChanged = 2131,
    kOpenFile = 2133,  ///< FileRequest
    kQueryHost = 2139,
    kVerticalPosition = 2141,
    kVerticalPage = 2142,
    kVerticalRange = 2143,  ///< the minimum in the low half, the maximum in the high
    kVerticalBarShown = 2144,
    kHorizontalPosition = 2145,
    kHorizontalPage = 2146,
    kHorizontalRange = 2147,
    kHorizontalBarShown = 2148,
};

inline constexpr int kRangeShift = 32;
inline constexpr Param kFileRequestDone = 24;

enum DisplayType { kNoDisplay = 0, kHexDisplay = 2, kTextDisplay = 3, kBitmap = 7, kVector = 9 };

struct DocumentInfo {
    int displayType = kNoDisplay;
};

/// A letter page.
struct PageRecord {
    int page = 0;  ///< from 0
    int unitsPerInch = 1440;
    int width = 12240;
    int height = 15840;
};

struct FileRequest {
    std::string path;
    std::string title;  ///< may be empty
    bool isTemporary = false;
};

struct FontRecord {
    std::string face;
    int halfPoints = 0;
    int style = 0;  ///< TextStyleBit
};

/// The first four have a FontRecord for their value, and the others an int.
enum OptionId {
    kDefaultFont = 337780,
    kHeaderFont = 337783,
    kPrintFont = 337784,
    kTableFont = 338382,
    kEncoding = 337785,  ///< a TextEncoding
    kWrapMode = 337881,  ///< kWrapped or kUnwrapped
    kBitmapFit = 337993,
    kBitmapZoom = 337996,
    kVectorFit = 338083,
    kVectorZoom = 338086,
    kTableShowGrid = 338181,
    kTablePrintGrid = 338182,
    kTablePrintHeadings = 338183,
    kTableClipFormat = 338184,
    kSheetShowGrid = 338281,
    kSheetPrintGrid = 338282,
    kSheetPrintHeadings = 338283,
    kSheetClipFormat = 338284,
    kScrollBars = 338481,
    kClipFormats = 338484,
    kLayout = 338582,  ///< a TextLayout
};

enum WrapMode { kWrapped = 1, kUnwrapped = 3 };
enum Fit { kOriginalSize = 1, kFitWindow = 2 };
enum Zoom { kZoomIn = 1, kZoomOut = 2, kZoomSelection = 3 };
enum OptionFlags { kForThisWindow = 2, kAlsoAsDefault = 3 };

struct OptionRecord {
    OptionId id;
    OptionFlags flags;
    const void* value;
};

class Window {
public:
    virtual ~Window() = default;

    /// A child of the parent, for as long as this object lives.
    virtual QWidget& widget() = 0;
    virtual Param send(Message message, Param first, Param second) = 0;
};

using Listener = std::function<Param(Notification, Param)>;
using CreateWindow = Window*(QWidget* parent, const Listener* listener);

}  // namespace docviewer
