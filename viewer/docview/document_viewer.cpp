#include "viewer/docview/document_viewer.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/desktop/boxes.h"
#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "viewer/docview/dialogs/input_dialogs.h"
#include "viewer/docview/dialogs/send_dialogs.h"
#include "viewer/docview/file_identification.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"
#include "viewer/support/popup_menu.h"
#include "viewer/support/scrolling.h"

using namespace docviewer;

namespace {

constexpr double kPagesPerWheelLine = 0.1;
constexpr int kWheelNotch = QWheelEvent::DefaultDeltasPerStep;
constexpr int kWheelScrollsPages = -1;
constexpr int kRichClipFormats = 18;
constexpr int kPlainClipFormats = 9;

/// Null while the library cannot be loaded. Once it is, it stays.
CreateWindow* windowFactory() {
    static const platform::Module* library = nullptr;
    if (!library) {
        const CWaitCursor waiting;
        const std::optional<platform::Module> loaded = QvLoadDocViewerLib(QvGetModuleDirectory());
        if (loaded) library = new platform::Module(*loaded);
    }
    return library ? library->function<CreateWindow>(kWindowClass) : nullptr;
}

double pagesOfWheel(int delta) {
    const int lines = QvGetMouseScrollLines();
    if (lines == kWheelScrollsPages) return delta <= 0 ? kPagesPerWheelLine : -kPagesPerWheelLine;
    const double notches = double(-delta) / kWheelNotch;
    return std::round(notches * lines) * kPagesPerWheelLine;
}

void takeRange(CQvOIView::Bar& bar, Param packed) {
    bar.minimum = static_cast<std::uint32_t>(packed);
    bar.maximum = packed >> kRangeShift;
}

/// The kinds that the program reads itself. Web drawings are read by a library that may be absent.
constexpr std::array<std::string_view, 14> kOwnExtensions{".dwg",  ".dxf", ".plt",  ".hpg", ".hgl",
                                                          ".hpgl", ".sld", ".bmp",  ".png", ".jpg",
                                                          ".jpeg", ".tif", ".tiff", ".gif"};

}  // namespace

bool QvIsNamedAsOwnKind(const std::string& path) {
    const std::string_view extension = platform::extensionOf(path);
    return std::any_of(kOwnExtensions.begin(), kOwnExtensions.end(),
                       [&](std::string_view own) { return platform::equalNoCase(extension, own); });
}

std::string QvGetModuleDirectory() {
    return platform::programFolder() + '/';
}

std::optional<platform::Module> QvLoadDocViewerLib(const std::string& directory) {
    return platform::Module::load(platform::joinPath(directory, kModule));
}

bool CQvOIDoc::OnOpenDocument(const std::string& path) {
    if (!Document::OnOpenDocument(path)) return false;
    QvApp().SetWorkDirOf(platform::absolutePath(path));
    return true;
}

bool CQvOIDoc::PrepareSendFiles(std::vector<Attachment>& attachments) {
    CSendFilesDlg dialog(firstView());
    dialog.EnableXrefs(false);
    dialog.EnableRedlines(false);
    if (!dialog.DoModal()) return false;
    if (dialog.sendsDrawing()) AddDocumentAttachment(attachments);
    return true;
}

void CQvOIDoc::AddDocumentAttachment(std::vector<Attachment>& attachments) const {
    attachments.push_back({GetPathName(), GetTitle()});
}

Param CQvOIWnd::send(Message message, Param first, Param second) const {
    return m_window ? m_window->send(message, first, second) : 0;
}

Param CQvOIWnd::sendRecord(Message message, const void* record) const {
    return send(message, 0, reinterpret_cast<Param>(record));
}

Param CQvOIWnd::SetOption(OptionId id, const void* value, OptionFlags flags) const {
    const OptionRecord option{id, flags, value};
    return sendRecord(kSetOption, &option);
}

Param CQvOIWnd::SetOptionValue(OptionId id, int value) const {
    return SetOption(id, &value, kForThisWindow);
}

int CQvOIWnd::CountPages() const {
    if (!m_window) return 0;
    // The window lays the document out when it is first asked about it.
    DocumentInfo info;
    sendRecord(kGetDocumentInfo, &info);
    send(kBeginPages);
    PageRecord record;
    while (sendRecord(kMeasurePage, &record) == 0) ++record.page;
    return record.page + 1;
}

CQvOIView::CQvOIView() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const cmd::Id id : {cmd::kCopy, cmd::kCopyWindow}) {
        on(id, [this] { m_viewer.send(kCopy); }).enabledIf([this] { return hasSelection(); });
    }
    on(cmd::kPrint, [this] { onPrint(); });
    on(cmd::kPrintDirect, [this] { PrintDirect(); });
    for (const cmd::Id id : {cmd::kPrintPreview, cmd::kPrintArea, cmd::kZoomLimits}) {
        on(id).enabledIf(QvUpdateDisable);
    }
    on(cmd::kToggleSpace, [this] {
        m_viewer.m_wrapMode = m_viewer.m_wrapMode == kUnwrapped ? kWrapped : kUnwrapped;
        m_viewer.SetOptionValue(kWrapMode, m_viewer.m_wrapMode);
    }).enabledIf([this] {
          return m_viewer.m_displayType == kTextDisplay;
      }).checkedIf([this] { return m_viewer.m_wrapMode != kUnwrapped; });
    bindZoomCommands();
    bindScrollCommands();
}

CQvOIView::~CQvOIView() {
    m_viewer.send(kCloseFile);
    m_viewer.m_window.reset();
}

void CQvOIView::bindZoomCommands() {
    const auto bind = [this](cmd::Id id, OptionId ofBitmap, OptionId ofVectors, int value) {
        const auto setOption = [=, this] {
            m_viewer.SetOptionValue(m_viewer.m_displayType == kBitmap ? ofBitmap : ofVectors,
                                    value);
        };
        on(id, setOption).enabledIf([this, id] {
            return showsPicture() && (id != cmd::kZoomWindow || hasSelection());
        });
    };
    bind(cmd::kStartView, kBitmapFit, kVectorFit, kOriginalSize);
    bind(cmd::kZoomExtents, kBitmapFit, kVectorFit, kFitWindow);
    bind(cmd::kZoomIn, kBitmapZoom, kVectorZoom, kZoomIn);
    bind(cmd::kZoomOut, kBitmapZoom, kVectorZoom, kZoomOut);
    bind(cmd::kZoomWindow, kBitmapZoom, kVectorZoom, kZoomSelection);
}

void CQvOIView::bindScrollCommands() {
    const auto sending = [this](Message message, ScrollCode code) {
        return [=, this] { m_viewer.send(message, code); };
    };
    on(cmd::kNextPage, sending(kSetVertical, kPageForward)).enabledIf([this] {
        return m_vertical.position < m_vertical.lastPosition();
    });
    on(cmd::kPreviousPage, sending(kSetVertical, kPageBack)).enabledIf([this] {
        return m_vertical.position > m_vertical.minimum;
    });
    on(cmd::kFirstPage, [this] { scrollToEnd(false); });
    on(cmd::kLastPage, [this] { scrollToEnd(true); });
    on(cmd::kGoToPage, [this] { onGoToPage(); }).enabledIf([this] {
        return m_vertical.isShown && m_pageCount > 1;
    });
    on(cmd::kPanDrawingLeft, sending(kScrollSideways, kLineForward));
    on(cmd::kPanDrawingRight, sending(kScrollSideways, kLineBack));
    on(cmd::kPanDrawingUp, sending(kScrollUpOrDown, kLineForward));
    on(cmd::kPanDrawingDown, sending(kScrollUpOrDown, kLineBack));
}

void CQvOIView::closeFrame() {
    if (DocumentFrame* frame = GetParentFrame()) QTimer::singleShot(0, frame, &QWidget::close);
}

bool CQvOIView::hasSelection() const {
    return m_viewer.send(kGetSelectionState) & kHasSelection;
}

bool CQvOIView::showsPicture() const {
    return m_viewer.m_displayType == kBitmap || m_viewer.m_displayType == kVector;
}

void CQvOIView::OnInitialUpdate() {
    DocumentView::OnInitialUpdate();
    const std::string& path = GetDocument()->GetPathName();
    if (QvIsNamedAsOwnKind(path)) {
        QvErrorBox(QvUnknownKindText(path));
        closeFrame();
        return;
    }
    CreateWindow* createWindow = windowFactory();
    if (!createWindow) {
        QvMessageBox(platform::Severity::Warning, "Document type not supported");
        closeFrame();
        return;
    }
    if (!m_viewer.m_window) {
        const Listener listener = std::bind_front(&CQvOIView::WindowProc, this);
        m_viewer.m_window.reset(createWindow(viewport(), &listener));
        QWidget& window = m_viewer.m_window->widget();
        auto* layout = new QVBoxLayout(viewport());
        layout->setContentsMargins({});
        layout->addWidget(&window);
        setFocusProxy(&window);
        for (QWidget* part : window.findChildren<QWidget*>()) part->installEventFilter(this);
    }
    SetViewerOptions(QvApp().m_textOptions);
    m_viewer.sendRecord(kViewFile, GetDocument()->GetPathName().c_str());
    m_pageCount = m_viewer.CountPages();
}

void CQvOIView::SetViewerOptions(const CTextDataOptGroup& options) {
    const OptionFlags flags = options.m_nMakeDefault ? kAlsoAsDefault : kForThisWindow;
    const FontRecord font{options.m_szFace, options.m_wSize, options.m_wStyle};
    const std::pair<OptionId, const void*> values[] = {
        {kDefaultFont, &font},
        {kHeaderFont, &font},
        {kPrintFont, &font},
        {kTableFont, &font},
        {kSheetShowGrid, &options.m_nTextSwitch1},
        {kSheetPrintGrid, &options.m_nTextSwitch1},
        {kTableShowGrid, &options.m_nTextSwitch1},
        {kTablePrintGrid, &options.m_nTextSwitch1},
        {kSheetPrintHeadings, &options.m_nTextSwitch2},
        {kTablePrintHeadings, &options.m_nTextSwitch2},
        {kSheetClipFormat, &options.m_nStoredClipFormat},
        {kTableClipFormat, &options.m_nStoredClipFormat},
        {kLayout, &options.m_nDisplayOption2},
        {kEncoding, &options.m_nDisplayOption1},
    };
    for (const auto& [id, value] : values) m_viewer.SetOption(id, value, flags);

    const int clipFormats = options.m_nTextSwitch3 ? kRichClipFormats : kPlainClipFormats;
    const int hasScrollBars = 1;
    m_viewer.SetOption(kClipFormats, &clipFormats, kAlsoAsDefault);
    m_viewer.SetOption(kScrollBars, &hasScrollBars, kAlsoAsDefault);

    m_viewer.m_wrapMode = options.m_nDisplayOption2 == kLayoutUnwrapped ? kUnwrapped : kWrapped;
    m_viewer.SetOptionValue(kWrapMode, m_viewer.m_wrapMode);
    if (m_pageCount > 0) m_pageCount = m_viewer.CountPages();
}

Param CQvOIView::WindowProc(Notification notification, Param value) {
    Bar& bar = notification <= kVerticalBarShown ? m_vertical : m_horizontal;
    DocumentInfo info;
    switch (notification) {
        case kDocumentChanged:
            m_viewer.sendRecord(kGetDocumentInfo, &info);
            m_viewer.m_displayType = info.displayType;
            return 1;
        case kOpenFile:
            openRequestedFile(*reinterpret_cast<const FileRequest*>(value));
            return kFileRequestDone;
        case kVerticalPosition:
        case kHorizontalPosition:
            bar.position = value;
            return 0;
        case kVerticalPage:
        case kHorizontalPage:
            bar.page = value;
            return 0;
        case kVerticalRange:
        case kHorizontalRange:
            takeRange(bar, value);
            return 0;
        case kVerticalBarShown:
        case kHorizontalBarShown:
            bar.isShown = value == 1;
            return 0;
        default:
            return 0;
    }
}

void CQvOIView::openRequestedFile(const FileRequest& request) {
    CQvAppServices& app = QvApp();
    const std::string workDirectory = app.m_szWorkDir;
    Document* opened = app.OpenDocumentFile(request.path);
    app.m_szWorkDir = workDirectory;
    if (request.isTemporary) app.m_tempFiles.insert(app.m_tempFiles.begin(), request.path);
    if (opened && !request.title.empty()) opened->SetTitle(request.title);
}

bool CQvOIView::OnMouseWheel(bool isShiftDown, int delta) {
    if (!m_vertical.isShown && !m_horizontal.isShown) return false;
    const Bar& bar = isShiftDown ? m_horizontal : m_vertical;
    if (!bar.isShown) return true;
    const std::int64_t target = bar.position + std::int64_t(pagesOfWheel(delta) * bar.page);
    const std::int64_t position = std::max<std::int64_t>(0, std::min(target, bar.lastPosition()));
    if (position != bar.position) {
        m_viewer.send(isShiftDown ? kSetHorizontal : kSetVertical, kToPosition, position);
    }
    return true;
}

bool CQvOIView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return DocumentView::eventFilter(watched, event);
    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    // The window itself sums the small steps of a touch pad.
    const int delta = wheel.angleDelta().y();
    if (std::abs(delta) < kWheelNotch) return false;
    return OnMouseWheel(wheel.modifiers() & Qt::ShiftModifier, delta);
}

void CQvOIView::contextMenuEvent(QContextMenuEvent* event) {
    CQvPopupMenu::TrackAt(event->globalPos(), res::kOtherFormatMenu);
}

void CQvOIView::scrollToEnd(bool isLast) {
    const auto scroll = [&](Message message, const Bar& bar) {
        if (!bar.isShown) return;
        m_viewer.send(message, kToPosition, isLast ? bar.lastPosition() : bar.minimum);
    };
    scroll(kSetHorizontal, m_horizontal);
    scroll(kSetVertical, m_vertical);
}

void CQvOIView::onGoToPage() {
    const std::int64_t span = m_vertical.lastPosition() - m_vertical.minimum;
    const std::int64_t step = std::max<std::int64_t>(1, span / (m_pageCount - 1));
    const std::int64_t current = (m_vertical.position - m_vertical.minimum) / step + 1;
    CPageDlg dialog;
    dialog.SetMin(1);
    dialog.SetMax(m_pageCount);
    dialog.SetCurrent(std::min<std::int64_t>(current, m_pageCount));
    if (dialog.DoModal()) m_viewer.send(kSetVertical, kToPosition, (dialog.m_nPage - 1) * step);
}

void CQvOIView::onPrint() {
    if (!QvApp().m_bBatchMode) {
        QPrintDialog dialog(&QvApp().printer(), this);
        if (desktop::runDialog(dialog) != QDialog::Accepted) return;
    }
    if (!PrintDirect()) QvErrorBox(text::kNotPrinted(GetDocument()->GetPathName()));
}

bool CQvOIView::PrintDirect() {
    const CWaitCursor waiting;
    QPagedPaintDevice& printer = QvApp().printer();
    return m_viewer.sendRecord(kPrint, &printer) != 0;
}
