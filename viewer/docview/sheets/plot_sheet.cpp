/*
 * Loads HPGL plots and draws them through engine views, on screen or on paper. Before drawing, pen
 * 1 is adjusted to the background so that it stays visible; on screen the device's background and
 * foreground entries are set as well. Changed display settings are applied by building a new
 * engine view and giving it the stored pens. Plot commands that the engine does not support lead
 * to a notice for the user.
 */
#include "viewer/docview/sheets/plot_sheet.h"

#include <QCheckBox>
#include <QTimer>
#include <utility>

#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/background_colors.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/form_dialog.h"

namespace {

constexpr int kBackgroundPenColor = 0;
constexpr int kWhitePenColor = 7;
constexpr int kDarkPenColor = 8;
// The mark of pens set from the options; it differs from both 0 and 1, the marks that adjusting
// pen 1 sets.
constexpr int kUnmarked = 255;

/// Pen 1, whose colour follows the background. Its mark is 1 while it has been made dark.
struct FirstPen {
    static constexpr int kNumber = 1;

    // Takes a snapshot of the pen. set writes to the engine but leaves these members alone, so
    // they go on describing the pen as it was found.
    explicit FirstPen(ViewRecord* plotView) : view(plotView) {
        viewHpglGetPen(view, kNumber, &color, &width, &flag, &mark);
    }

    void set(int newColor, int newMark) const {
        viewHpglSetPen(view, kNumber, newColor, width, flag, newMark);
    }

    void suitBlack() const {
        if (color == kBackgroundPenColor) set(kWhitePenColor, 0);
    }

    void suitWhite() const {
        if (color == kWhitePenColor) set(kDarkPenColor, 1);
    }

    ViewRecord* view;
    int color = 0;
    int width = 0;
    int flag = 0;
    std::uint8_t mark = 0;
};

class CQvHpglNoticeDlg : public FormDialog {
public:
    CQvHpglNoticeDlg() : FormDialog("Plot File", nullptr, QDialogButtonBox::Ok) {
        addParagraph(text::kPlotInstructionsSkipped);
        body().addWidget(m_turnOff);
    }

    QCheckBox* m_turnOff = new QCheckBox("&Do not show this notice again");
};

std::optional<LongRect> plotterLimits(int device) {
    // A device number outside the table gives no limits, and the caller then passes null to the
    // engine.
    if (device < 0 || device >= std::ssize(QvPlotDevices())) return std::nullopt;
    const auto [x0, y0, x1, y1] = QvPlotDevices()[device].limits;
    return LongRect{x0, y0, x1, y1};
}

void runNotice() {
    const CMainFrameServices::BusyScope busy;
    CQvHpglNoticeDlg notice;
    notice.DoModal();
    QvApp().m_notifyOptions.m_nHpglNotice = !notice.m_turnOff->isChecked();
}

}  // namespace

int CQvEngHpgl::Close() {
    if (m_handle) hpglFree(std::exchange(m_handle, nullptr));
    return 0;
}

int CQvEngHpgl::GetFileName(std::string& name) const {
    return readEngineText(name, [this](char* buffer) { return hpglGetFileName(m_handle, buffer); });
}

int CQvEngHpglView::FreeView() {
    return unbind(viewHpglFree(view));
}

int CQvEngHpglView::Extents() {
    return viewHpglRange(view);
}

int CQvEngHpglView::Draw() {
    return viewHpglDraw(view);
}

int CQvEngHpglView::CurrentExtents(Rect2& extents) {
    viewHpglGetRange(view, &extents);
    return 0;
}

CQvHpgl::CQvHpgl(const std::string& path) {
    m_plot.Attach(hpglLoad(path.c_str(), 0));
    if (m_plot.handle()) markLoaded(path);
}

std::unique_ptr<CQvSheetVw> CQvHpgl::CreateSheetVw(const CQvDevice& device) {
    std::unique_ptr<CQvSheetVw> view = newViewWithOwnMap(device);
    if (!view) return nullptr;
    // This map belongs to the new view, so its type may be changed here; NewView uses the caller's
    // map as it is.
    mapSetType(view->GetEngView()->viewMap, MAP_2D);
    view->GetEngView()->Extents();
    return view;
}

std::unique_ptr<CQvSheetVw> CQvHpgl::NewView(MapRecord* map, const CQvDevice& device) {
    return makeView<CQvHpglVw>(m_plot, device, map);
}

CQvHpglVw::CQvHpglVw(const CQvEngHpgl& plot, const CQvDevice& device, MapRecord* map) {
    m_binding.bind(viewHpglNew(plot.handle(), device.device, map));
}

int CQvHpglVw::GetExtents(Vec3& minimum, Vec3&) {
    minimum.x = 0;
    minimum.y = 0;
    return 0;
}

int CQvHpglVw::ApplyDisplaySettings() {
    const CHpglOptGroup& options = m_pView ? m_pView->m_hpglOptions : QvApp().m_hpglOptions;
    const int penCount = options.m_settings.penCount;
    const std::optional<LongRect> limits = plotterLimits(options.m_nDevice);
    // The call names no view, and it comes before the new view is created.
    viewHpglSetDevice(penCount, options.m_nDevice, limits ? &*limits : nullptr);

    ViewRecord* renewed =
        viewHpglNew(m_binding.document.handle(), m_binding.device.device, m_binding.viewMap);
    // The old view is freed only once the new one exists, so a failure leaves the binding as it
    // was. The result is 1 in both cases.
    if (!renewed) return 1;
    m_binding.FreeView();
    m_binding.bind(renewed);

    const int storedCount = options.m_pPens ? std::ssize(*options.m_pPens) : 0;
    // Pens are numbered from 1 and the list from 0. With 8 pens configured and 6 stored, pens 1 to
    // 6 are set and the other two are left as the new view has them.
    for (int index = 0; index < std::min(penCount, storedCount); ++index) {
        const QvHpglPen& pen = (*options.m_pPens)[index];
        viewHpglSetPen(renewed, index + 1, pen.color, pen.width, pen.flag, kUnmarked);
    }
    return 1;
}

int CQvHpglVw::Draw(const DrawRequest& request) {
    if (request.isPrinting) {
        suitPenToPaper();
        return drawFile(request, false);
    }
    suitPenToScreen();
    const int status = drawFile(request, true);
    // The notice is raised for screen drawing alone, and the status still goes back to the caller.
    if (status == DWG_ERR_UNSUPPORTED_COMMAND) showNotice();
    return status;
}

void CQvHpglVw::suitPenToPaper() {
    const FirstPen pen(m_binding.view);
    if (QvApp().m_printOptions.m_nBlackBackground) {
        pen.suitBlack();
    } else {
        pen.suitWhite();
    }
}

void CQvHpglVw::suitPenToScreen() {
    const FirstPen pen(m_binding.view);
    const int mode = backgroundMode();
    std::uint32_t foreground = kWhiteEntry;
    if (mode == kBackgroundBlack) {
        pen.suitBlack();
    } else if (mode == kBackgroundWhite) {
        foreground = kBlackEntry;
        pen.suitWhite();
    } else if (mode == kBackgroundGrey) {
        // A pen darkened for white has colour 8 and mark 1: on grey it returns to colour 7, keeps
        // its mark, and the foreground stays white. With another mark the foreground turns black.
        if (pen.mark != 1) foreground = kBlackEntry;
        if (pen.color == kDarkPenColor) pen.set(kWhitePenColor, pen.mark);
    } else {
        // On other backgrounds pen 1 is set whatever colour it had: dark where the background is
        // the white entry, white elsewhere.
        pen.set(QvBackgroundColor(mode) == kWhiteEntry ? kDarkPenColor : kWhitePenColor, pen.mark);
    }
    devSetPalette(m_binding.device.device, kBackgroundEntry, QvBackgroundColor(mode));
    devSetPalette(m_binding.device.device, kForegroundEntry, foreground);
}

void CQvHpglVw::showNotice() {
    if (!QvApp().m_notifyOptions.m_nHpglNotice || QvApp().m_bBatchMode) return;
    // Once per view. The option is tested first, so a notice that was suppressed does not use up
    // this one showing.
    if (std::exchange(m_wasNoticeShown, true)) return;
    // With a window the notice waits for the event loop. Because m_pView is the timer's context
    // object, the notice is dropped if that window is destroyed first.
    if (!m_pView) return runNotice();
    // No dialog may run inside a paint event.
    QTimer::singleShot(0, m_pView, runNotice);
}
