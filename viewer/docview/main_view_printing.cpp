// Printing and print preview of the main view.

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

#include "platform/canvas/qt/painter_surface.h"
#include "platform/desktop/boxes.h"
#include "platform/system/code_page.h"
#include "viewengine/include/drawing.h"
#include "viewengine/include/surface_device.h"
#include "viewengine/include/tables.h"
#include "viewer/docview/device_colors.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/print_area_dialog.h"
#include "viewer/docview/print_preview.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/sheets/image_functions.h"
#include "viewer/docview/sheets/image_sheet.h"
#include "viewer/docview/sheets/plot_sheet.h"
#include "viewer/resources/text/printing.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

// Prints the first sheet view through a QPrinter, or draws the same pages for the preview dialog.
// OnPreparePrinting settles the page range; printPages then runs the page loop between
// OnBeginPrinting, which saves the map and the page, and OnEndPrinting, which puts them back. For
// each page OnPrint moves the engine's view and the redline overlay to a printer device, sets
// pens, area, colours and clip, draws through OnDraw, and moves the views back. The screen's own
// map and views are used, so a step that changes them needs its counterpart.
constexpr int kPrinterColourBits = 8;
constexpr int kColourCount = 256;
constexpr int kForegroundColour = 7;
constexpr int kBackgroundColour = 0;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr double kStampDistance = 0.25;  ///< inches above the print area
constexpr double kStampGap = 0.05;       ///< inches between the two stamps
constexpr double kShadowDepth = 0.125;   ///< inches
constexpr int kFrameGap = 2;
constexpr int kStampPoints = 10;
constexpr int kPointsPerInch = 72;
constexpr Vec3 kPlanDirection{0, 0, 1};
constexpr double kPreviewShare = 0.85;  ///< of the main window

std::u16string wide(const std::string& utf8) {
    return QString::fromStdString(utf8).toStdU16String();
}

/// Puts a binding's view on another device, and its map's chain at that device's map.
void putOnDevice(CQvEngView& binding, DevRecord* device) {
    // A binding without a view, or one whose view the device refuses, keeps its map chain as it
    // was.
    if (!binding.view || viewSetDev(binding.view, device) != DWG_OK) return;
    viewBindDevMap(binding.view);
    binding.SetView(binding.view);
    mapUpdate(binding.viewMap);
}

// True for native output to a printer; a preview and a PDF file both give false.
bool isRasterPrinter(const CPrintInfo& info) {
    return !info.m_bPreview && info.printer &&
           info.printer->outputFormat() == QPrinter::NativeFormat;
}

/// A print that failed after its file was begun leaves no file that could pass for the print.
void removeFailedPrintFile(const QPrinter& printer) {
    const QString path = printer.outputFileName();
    if (!path.isEmpty()) QFile::remove(path);
}

bool hasPlaceToPrint(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return printer.isValid() && !printer.printerName().isEmpty();
}

}  // namespace

void CQvView::bindPrintCommands() {
    const auto hasSheetView = [this] { return GetFirstSheetVw() != nullptr; };
    on(cmd::kPrint, [this] { OnFilePrint(); }).enabledIf(hasSheetView);
    on(cmd::kPrintDirect, [this] { OnFilePrintDirect(); }).enabledIf(hasSheetView);
    on(cmd::kPrintPreview, [this] { OnFilePrintPreview(); }).enabledIf(hasSheetView);
    on(cmd::kPrintArea, [this] { OnPrintArea(); }).enabledIf(hasSheetView);
}

void CQvView::OnFilePrint() {
    // The window can be destroyed while the dialog or the printing runs; the QPointer then turns
    // null and the method stops before touching it.
    QPointer<QWidget> active = QApplication::activeWindow();
    if (!printDocument(false)) reportNotPrinted();
    if (!active) return;
    active->setEnabled(true);
    active->activateWindow();
}

void CQvView::OnFilePrintDirect() {
    if (!printDocument(true)) reportNotPrinted();
}

// Returns the result and leaves the general notice of a failed print to the caller; an unusable
// printer is still reported from within.
bool CQvView::PrintDirect() {
    return printDocument(true);
}

void CQvView::DdeFilePrint() {
    // Another program asked: nobody is there to answer a dialog or a notice.
    CQvAppServices& app = QvApp();
    // The earlier value is kept, so an application already in batch mode stays in it afterwards.
    const bool wasSilent = std::exchange(app.m_bBatchMode, true);
    OnFilePrint();
    app.m_bBatchMode = wasSilent;
}

void CQvView::reportNotPrinted() const {
    if (m_bPrintCancelled) return;
    const CQvDoc* document = GetDocument();
    QvErrorBox(text::kNotPrinted(document ? document->GetPathName() : std::string()));
}

void CQvView::reportUnavailable(const QPrinter& printer) {
    const bool isFile = printer.outputFormat() == QPrinter::PdfFormat;
    QvErrorBox(
        text::kPrinterUnavailable(isFile ? printer.outputFileName() : printer.printerName()));
    // The flag is set here without a cancellation to keep reportNotPrinted from adding a second
    // notice about the same failure.
    m_bPrintCancelled = true;
}

bool CQvView::printDocument(bool isDirect) {
    CPrintInfo info;
    info.printer = &QvApp().printer();
    info.m_bDirect = isDirect;
    // Cleared for each job, or an earlier cancellation would silence the notice of a later
    // failure.
    m_bPrintCancelled = false;
    if (!OnPreparePrinting(info)) return false;
    return printPages(*info.printer, info);
}

void CQvView::OnFilePrintPreview() {
    CPrintInfo info;
    info.printer = &QvApp().printer();
    info.m_bPreview = true;
    if (!GetFirstSheetVw() || !OnPreparePrinting(info)) {
        QvErrorBox(text::kPreviewFailed);
        return;
    }
    CQvPrintPreviewView preview(info.printer, &QvMainFrame());
    // Points at a local object, so it is cleared again as soon as the dialog has closed.
    m_pPrintPreview = &preview;
    preview.setWindowTitle(QString::fromStdString(GetDocument()->GetTitle()));
    preview.resize(QvMainFrame().size() * kPreviewShare);
    // The dialog emits this whenever it needs its pages anew, for example after a change of page
    // layout, and each request runs a full printPages. The lambda works on its own copy of info,
    // with the printer that the dialog passes in.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this, info](QPrinter* printer) mutable {
                         info.printer = printer;
                         printPages(*printer, info);
                     });
    desktop::runDialog(preview);
    m_pPrintPreview = nullptr;
}

// Prepares one job and hands DoPreparePrinting altered flags when no dialog may appear. There
// m_bPreview means no dialog, and m_bDirect beside it means that a printer is required: a direct
// print passes true and true, a batch preview true and false. An ordinary print outside batch mode
// passes false and false and gets the dialog.
bool CQvView::OnPreparePrinting(CPrintInfo& info) {
    CQvAppServices& app = QvApp();
    // Unattended, or asked for no dialog: the preview flag makes the default printer serve.
    const bool wasPreview = info.m_bPreview;
    const bool isDirect = info.m_bDirect;
    if (app.m_bBatchMode || info.m_bDirect) {
        info.m_bPreview = true;
        info.m_bDirect = !wasPreview;
    }
    app.ApplyPrintOrientation();
    const CQvSheet* sheet = GetFirstSheetVw() ? GetFirstSheetVw()->m_pSheet : nullptr;
    info.m_nMinPage = static_cast<std::uint16_t>(sheet ? sheet->GetFirstPage() : 1);
    info.m_nMaxPage = static_cast<std::uint16_t>(sheet ? sheet->GetPageCount() : 1);
    const bool isPrepared = DoPreparePrinting(info);
    // The real flags return before the pages are drawn, since isRasterPrinter and setPrintClip
    // read m_bPreview to tell a preview from a print.
    info.m_bPreview = wasPreview;
    info.m_bDirect = isDirect;
    if (isPrepared) {
        // Read back from the printer because the print dialog can change the orientation.
        const bool isLandscape = info.printer->pageLayout().orientation() == QPageLayout::Landscape;
        app.m_printOptions.m_nLandscape = isLandscape;
    }
    return isPrepared;
}

bool CQvView::DoPreparePrinting(CPrintInfo& info) {
    QPrinter& printer = *info.printer;
    info.m_nFromPage = info.m_nMinPage;
    // With a first page of 1, a sheet that reports 0 pages still yields the range 1 to 1.
    info.m_nToPage = std::max(info.m_nMinPage, info.m_nMaxPage);
    if (info.m_bPreview) {
        // A preview needs no printer; a print with no dialog needs one.
        if (!info.m_bDirect || hasPlaceToPrint(printer)) return true;
        QvErrorBox(text::kNoPrinter);
        return false;
    }

    QPrintDialog dialog(&printer, &QvMainFrame());
    dialog.setMinMax(info.m_nMinPage, info.m_nToPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, info.m_nToPage > info.m_nMinPage);
    if (desktop::runDialog(dialog) != QDialog::Accepted) {
        m_bPrintCancelled = true;
        return false;
    }
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The request is cut to the sheet: with pages 1 to 5, asking for 3 to 9 prints 3 to 5. A
        // reversed request such as 4 to 2 prints page 4 alone, because the end is raised to the
        // start.
        info.m_nFromPage = std::max(info.m_nMinPage, printer.fromPage());
        info.m_nToPage = std::min(info.m_nToPage, std::max(printer.toPage(), info.m_nFromPage));
    }
    return true;
}

// OnBeginPrinting and OnEndPrinting run as a pair, even when the painter cannot start, so the
// saved state is put back on that path too.
bool CQvView::printPages(QPrinter& printer, CPrintInfo& info) {
    const CWaitCursor waiting;
    OnBeginPrinting(info);
    QPainter painter;
    bool isPrinted = painter.begin(&printer);
    if (!isPrinted) reportUnavailable(printer);
    if (isPrinted) {
        canvas::PainterSurface surface(painter);
        for (int page = info.m_nFromPage; page <= info.m_nToPage && isPrinted; ++page) {
            // QPainter::begin already opens the first page, so newPage runs from the second on.
            if (page != info.m_nFromPage) isPrinted = printer.newPage();
            info.m_nCurPage = page;
            // The corners are inclusive: a width of 1000 dots gives x1 = 999.
            info.m_rectDraw = {0, 0, double(printer.width() - 1), double(printer.height() - 1)};
            if (isPrinted) isPrinted = OnPrint(surface, info);
        }
        // The call to end stands first in the condition so that the painter is closed after a
        // failed page as well, and before the file is removed.
        isPrinted = painter.end() && isPrinted;
        if (!isPrinted) removeFailedPrintFile(printer);
    }
    OnEndPrinting(info);
    return isPrinted;
}

void CQvView::OnBeginPrinting(CPrintInfo&) {
    if (m_pEngView && m_pEngView->viewMap) {
        MapRecord* map = m_pEngView->viewMap;
        m_pSavedPrintMap.reset(mapGetType(map) == MAP_3D ? mapNew3D(nullptr, nullptr)
                                                         : mapNew2D(nullptr, nullptr));
        if (m_pSavedPrintMap) mapCopy(m_pSavedPrintMap.get(), map);
    }
    const CQvSheet* sheet = GetFirstSheetVw() ? GetFirstSheetVw()->m_pSheet : nullptr;
    m_nSavedPrintPage = sheet ? sheet->GetCurrentPage() : 1;
    // Starts empty; moveToPrinter attaches the device on the first page, when there is a surface
    // to build it for.
    m_pPrinterDevice = std::make_unique<CQvDevice>();
}

bool CQvView::OnPrint(canvas::Surface& surface, CPrintInfo& info) {
    if (!m_pEngView || !m_pEngView->view || !m_pPrinterDevice) return false;
    goToPrintedPage(info.m_nCurPage);
    const Rect2& area = info.m_rectDraw;
    const devWIN2Local block{&surface,
                             &surface,
                             {int(area.x0), int(area.y0), int(area.x1), int(area.y1)},
                             kPrinterColourBits};
    CQvView::PrintedDevices screen = moveToPrinter(block);
    // Without a device moveToPrinter has returned before moving the views, so there is nothing to
    // move back.
    if (!m_pPrinterDevice->device) return false;
    setPrintPens();

    const PrintPage page{area, double(surface.resolution()), double(surface.resolution())};
    const Rect2 port = QvPrintPort(QvApp().m_printOptions, page, isRasterPrinter(info));
    if (!m_bAlternateShown) mapSetPort(m_pEngView->viewMap, &port);
    printStamps(surface, port);
    choosePrintedArea(port, page);
    const std::uint32_t background = fillPrintBackground(surface, port);
    // Has to follow setPrintPens: both write the printer's palette, and the page's foreground and
    // background must win over the pen colours.
    setPrintColors(background);
    drawFrameAndShadow(surface, port, background);

    const std::optional<canvas::Rect> previousClip = surface.state().clip;
    // Set after the stamps, the frame and the shadow, which lie outside the port and would be cut
    // off by it.
    setPrintClip(surface, port, info);
    m_bViewChanged = true;
    m_bPrinting = false;
    // The result of OnDraw is not returned but read from this flag, which therefore starts false
    // for each page.
    m_bPrintDrawFailed = false;
    OnDraw(surface);
    m_bPrinting = true;
    moveBackFromPrinter(screen);
    surface.state().clip = previousClip;
    return !m_bPrintDrawFailed;
}

void CQvView::OnEndPrinting(CPrintInfo&) {
    m_bPrinting = false;
    CQvSheet* sheet = GetFirstSheetVw() ? GetFirstSheetVw()->m_pSheet : nullptr;
    // Goes to the sheet directly, as goToPrintedPage does, instead of through the view's SetPage,
    // which would change the read-only lock.
    if (sheet && sheet->GetCurrentPage() != m_nSavedPrintPage) sheet->SetPage(m_nSavedPrintPage);
    if (m_pEngView && m_pSavedPrintMap) mapCopy(m_pEngView->viewMap, m_pSavedPrintMap.get());
    m_pSavedPrintMap.reset();
    OnSize(viewport()->width(), viewport()->height());
    m_bViewChanged = true;
    // The views must be back on their screen devices by now, or they would still refer to the
    // freed one.
    if (m_pPrinterDevice) devFree(m_pPrinterDevice->device);
    m_pPrinterDevice.reset();
}

void CQvView::goToPrintedPage(int page) {
    CQvSheet* sheet = GetFirstSheetVw()->m_pSheet;
    if (sheet && sheet->GetCurrentPage() != page) sheet->SetPage(page);
}

// Returns the devices in use before the switch, which moveBackFromPrinter needs to undo it. The
// overlay goes along when it has an engine view; otherwise its entry stays empty and is skipped on
// the way back.
CQvView::PrintedDevices CQvView::moveToPrinter(const devWIN2Local& block) {
    PrintedDevices screen{m_pEngView->device, {}};
    mapSetOrigin(m_pEngView->viewMap, MAP_Y_UP);
    // One device serves the whole job: it is made on the first page, and devReset below gives it
    // the surface and area of the current page.
    if (!m_pPrinterDevice->device) m_pPrinterDevice->Attach(devWIN2New(&block));
    DevRecord* printer = m_pPrinterDevice->device;
    if (!printer) return screen;
    putOnDevice(*m_pEngView, printer);
    if (CQvSheetVw* overlay = redlineOverlay(); overlay && overlay->GetEngView()) {
        screen.overlay = overlay->GetEngView()->device;
        putOnDevice(*overlay->GetEngView(), printer);
    }
    devReset(printer, &block, sizeof block);
    return screen;
}

void CQvView::moveBackFromPrinter(const PrintedDevices& screen) {
    putOnDevice(*m_pEngView, screen.engine.device);
    CQvSheetVw* overlay = redlineOverlay();
    if (overlay && overlay->GetEngView() && screen.overlay.device) {
        putOnDevice(*overlay->GetEngView(), screen.overlay.device);
    }
}

void CQvView::setPrintPens() {
    DevRecord* printer = m_pPrinterDevice->device;
    const CQvAppServices& app = QvApp();
    const bool hasPenColors = GetPrintColorMode() == kPrintPenColors;
    for (const CPenEntry& pen : app.m_pens.m_entries) {
        // Indices run from 0 to 255; a pen entry outside them is passed over.
        if (pen.m_nIndex < 0 || pen.m_nIndex >= kColourCount) continue;
        devSetPenWidth(printer, pen.m_nIndex, pen.m_fWidth);
        devSetPenStyle(printer, pen.m_nIndex, pen.m_nLineStyle);
        // Width and style apply in every colour mode, the colour itself only when printing in pen
        // colours with a pen number from 0 to 255.
        if (!hasPenColors || pen.m_nPen < 0 || pen.m_nPen >= kColourCount) continue;
        devSetPalette(printer, pen.m_nIndex, QvDeviceColorOf((*app.GetPalette())[pen.m_nPen]));
    }
}

void CQvView::printStamps(canvas::Surface& surface, const Rect2& port) const {
    const CPrintOptGroup& options = QvApp().m_printOptions;
    if (options.m_strLowerStamp.empty() && options.m_strUpperStamp.empty()) return;
    const canvas::StateGuard restore(surface);
    canvas::DrawState& state = surface.state();
    state.isBackgroundOpaque = false;
    state.horizontalAlign = canvas::HorizontalAlign::Left;
    state.verticalAlign = canvas::VerticalAlign::Top;
    state.textColor = canvas::kBlack;
    state.font = canvas::Font({.height = -surface.resolution() * kStampPoints / kPointsPerInch});
    const double dotsPerInch = surface.resolution();
    const int x = int(port.x0);
    // At 600 dots per inch the lower stamp starts 150 dots above the port. The upper one then
    // moves up by the text height and another 30 dots; without a lower stamp it takes that place
    // itself.
    double y = port.y0 - dotsPerInch * kStampDistance;
    if (!options.m_strLowerStamp.empty()) {
        surface.text({x, int(y)}, wide(ExpandPrintStamp(options.m_strLowerStamp)));
        y -= state.font.metrics().height + dotsPerInch * kStampGap;
    }
    if (!options.m_strUpperStamp.empty()) {
        surface.text({x, int(y)}, wide(ExpandPrintStamp(options.m_strUpperStamp)));
    }
}

std::string CQvView::ExpandPrintStamp(const std::string& stamp) const {
    const CQvDoc* document = GetDocument();
    const std::string title = document ? document->GetSheetTitle(0) : std::string();
    return QvExpandPrintStamp(stamp, title, QvApp().m_printOptions, std::time(nullptr));
}

Rect2 CQvView::ComputeScaleWindow(const Rect2& port, const PrintPage& page, double factor) const {
    Rect2 window{};
    mapGetWindow(m_pEngView->viewMap, &window);
    const Vec2 centre{(window.x0 + window.x1) / 2, (window.y0 + window.y1) / 2};
    return QvScaleWindow(centre, port, page, factor);
}

// Sets the map up for the chosen area. When the choice cannot be carried out, as with a print
// window of no width, a named view that is not found, a scale factor of 0 or a scale asked of an
// image, the map's window stays as it was.
void CQvView::choosePrintedArea(const Rect2& port, const PrintPage& page) {
    const CPrintOptGroup& options = QvApp().m_printOptions;
    MapRecord* map = m_pEngView->viewMap;
    switch (options.m_nArea) {
        case kPrintExtents:
            ZoomExtents();
            break;
        case kPrintWindow:
            if (m_printWindow.x1 != m_printWindow.x0 && m_printWindow.y1 != m_printWindow.y0) {
                mapSetWindow(map, &m_printWindow);
            }
            break;
        case kPrintNamedView:
            m_bViewChanged = true;
            showPrintedNamedView(options.m_strViewName);
            break;
        case kPrintToScale: {
            // Without a denominator there is no scale, and the window stays as it is.
            const double factor = QvPrintScaleFactor(options);
            if (factor == 0 || viewGetType(m_pEngView->view) == kImageType) break;
            const Rect2 window = ComputeScaleWindow(port, page, factor);
            mapSetWindow(map, &window);
            break;
        }
        default:
            break;
    }
}

void CQvView::showPrintedNamedView(const std::string& name) {
    const CQvSheetVw* sheetView = GetFirstSheetVw();
    DwgRecord* drawing =
        sheetView && sheetView->m_pSheet ? sheetView->m_pSheet->drawing() : nullptr;
    if (!drawing) return;
    const std::string drawingName =
        platform::CodePage::system().fromWide(QString::fromStdString(name).toStdU16String());
    dwgReopen(drawing);
    int index = -1;
    DwgView named{};
    // The order of the tests matters: the find fills index, and dwgViewGet may use it only after
    // the find has succeeded.
    const bool isFound = dwgViewFind(drawing, drawingName.c_str(), &index) == DWG_OK &&
                         index >= 0 && dwgViewGet(drawing, index, &named) == DWG_OK;
    // Closed before the result is looked at, so that the return below does not leave the drawing
    // open.
    dwgClose(drawing);
    if (!isFound) return;
    MapRecord* map = m_pEngView->viewMap;
    const Vec3& direction = named.view.direction;
    // A view from straight above needs just a window: centre (10, 5), width 8 and height 4 give
    // (6, 3) to (14, 7). Other directions replace the 3D view as a whole, which OnEndPrinting
    // undoes with the saved map.
    if (direction.x == kPlanDirection.x && direction.y == kPlanDirection.y &&
        direction.z == kPlanDirection.z) {
        const Vec2& centre = named.view.centre;
        const double halfWidth = named.view.width / 2;
        const double halfHeight = named.view.height / 2;
        const Rect2 window{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth,
                           centre.y + halfHeight};
        mapSetWindow(map, &window);
    } else {
        mapSet3D(map, &named.view);
    }
}

std::uint32_t CQvView::fillPrintBackground(canvas::Surface& surface, const Rect2& port) const {
    const std::uint32_t background = GetPrintBlackBackground() ? kBlack : kWhite;
    const canvas::Rect area{int(port.x0), int(port.y0), int(port.x1), int(port.y1)};
    surface.fillRect(area, {QvCanvasColorOf(background)});
    return background;
}

void CQvView::setPrintColors(std::uint32_t background) {
    DevRecord* printer = m_pPrinterDevice->device;
    const std::uint32_t foreground = background == kBlack ? kWhite : kBlack;
    // An HPGL sheet keeps its own entry 7, unless one-colour printing overwrites it below.
    if (!dynamic_cast<CQvHpglVw*>(GetFirstSheetVw())) {
        devSetPalette(printer, kForegroundColour, foreground);
    }
    if (GetPrintColorMode() == kPrintOneColor) {
        for (int colour = 0; colour < kColourCount; ++colour) {
            devSetPalette(printer, colour, foreground);
        }
    }
    // Must come last: the one-colour loop also fills entry 0 with the foreground, and the
    // background would otherwise print as ink.
    devSetPalette(printer, kBackgroundColour, background);
}

void CQvView::drawFrameAndShadow(canvas::Surface& surface, const Rect2& port,
                                 std::uint32_t background) const {
    const CPrintOptGroup& options = QvApp().m_printOptions;
    const canvas::StateGuard restore(surface);
    const canvas::Color ink = QvCanvasColorOf(background == kBlack ? kWhite : kBlack);
    const int x0 = int(port.x0);
    const int y0 = int(port.y0);
    const int x1 = int(port.x1);
    const int y1 = int(port.y1);
    if (options.m_nFrame) {
        surface.state().pen = {.color = ink};
        surface.state().brush = canvas::Brush::none();
        surface.rectangle({x0 - kFrameGap, y0 - kFrameGap, x1 + kFrameGap, y1 + kFrameGap});
    }
    if (options.m_nShadow) {
        // At 600 dots per inch the shadow is 75 dots deep. Its two strips, right of the port and
        // below it, overlap in the lower right corner.
        const int depth = int(surface.resolution() * kShadowDepth);
        surface.state().pen = {.color = canvas::kBlack};
        surface.state().brush = {canvas::kBlack};
        surface.rectangle({x1, y0 + depth, x1 + depth, y1 + depth});
        surface.rectangle({x0 + depth, y1, x1 + depth, y1 + depth});
    }
}

void CQvView::setPrintClip(canvas::Surface& surface, const Rect2& port,
                           const CPrintInfo& info) const {
    // The added 1 takes in the port's last column and row.
    canvas::Rect clip{int(port.x0), int(port.y0), int(port.x1) + 1, int(port.y1) + 1};
    const CQvSheetVw* first = GetFirstSheetVw();
    if (dynamic_cast<const CQvOzraVw*>(first)) {
        clip.left -= 1;
        clip.top -= 1;
    } else if (info.m_bPreview && dynamic_cast<const CQvImgAccVw*>(first)) {
        clip.left += 1;
    }
    // The clip is stored in device coordinates, so the corners are converted; normalized then puts
    // them in order if the mapping flips an axis.
    const canvas::Point topLeft = surface.toDevice({clip.left, clip.top});
    const canvas::Point bottomRight = surface.toDevice({clip.right, clip.bottom});
    surface.state().clip =
        canvas::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}.normalized();
}

void CQvView::OnPrintArea() {
    if (!GetFirstSheetVw()) return;
    if (!QvAskPrintArea(this)) return;
    // Reached only when the dialog was answered; repaint draws the bars at once instead of
    // queueing an update.
    for (QToolBar* bar : QvMainFrame().findChildren<QToolBar*>()) bar->repaint();
}
