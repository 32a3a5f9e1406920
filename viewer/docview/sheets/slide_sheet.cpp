/*
 * Shows a slide through the engine while holding its file open only for the length of a read. The
 * sheet loads the slide and closes the file at once; the engine view then reopens it around each
 * draw or extents query and closes it again. A failed reopen comes back as DWG_FAILED, which the
 * sheet view uses to detect that the file has gone.
 */
#include "viewer/docview/sheets/slide_sheet.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <utility>

#include "viewengine/include/display_list.h"
#include "viewer/docview/file_identification.h"
#include "viewer/resources/text/sheets.h"

#include "viewer/docview/sheets/background_colors.h"

int CQvEngSld::Close() {
    // The member is nulled as the handle is passed on, so a second Close cannot free the same
    // slide twice.
    sldFree(std::exchange(m_handle, nullptr));
    return 0;
}

int CQvEngSld::GetFileName(std::string& name) const {
    return readEngineText(name, [this](char* buffer) { return sldGetFileName(m_handle, buffer); });
}

int CQvEngSld::GetExtents(Vec3& minimum, Vec3& maximum) const {
    return sldGetExtents(m_handle, &minimum, &maximum);
}

int CQvEngSldView::FreeView() {
    return unbind(viewSldFree(view));
}

int CQvEngSldView::Extents() {
    return viewSldRange(view);
}

int CQvEngSldView::Draw() {
    if (sldReopen(document.handle()) != DWG_OK) return DWG_FAILED;
    // The status is held over the close, so the file is shut after a failed draw too.
    const int status = viewSldDraw(view);
    sldClose(document.handle());
    return status;
}

int CQvEngSldView::CurrentExtents(Rect2& extents) {
    if (sldReopen(document.handle()) != DWG_OK) return DWG_FAILED;
    Vec3 minimum{};
    Vec3 maximum{};
    document.GetExtents(minimum, maximum);
    extents = {minimum.x, minimum.y, maximum.x, maximum.y};
    sldClose(document.handle());
    return 0;
}

CQvSld::CQvSld(const std::string& path) {
    m_slide.Attach(sldLoad(path.c_str(), 0));
    if (!m_slide.handle()) return;
    // The slide stays loaded; only its file is let go, and the engine view's sldReopen relies on
    // this same handle.
    sldClose(m_slide.handle());
    markLoaded(path);
}

std::unique_ptr<CQvSheetVw> CQvSld::CreateSheetVw(const CQvDevice& device) {
    std::unique_ptr<CQvSheetVw> view = newViewWithOwnMap(device);
    if (view) view->GetEngView()->Extents();
    return view;
}

std::unique_ptr<CQvSheetVw> CQvSld::NewView(MapRecord* map, const CQvDevice& device) {
    return makeView<CQvSldVw>(m_slide, device, map);
}

CQvSldVw::CQvSldVw(const CQvEngSld& slide, const CQvDevice& device, MapRecord* map) {
    m_binding.bind(viewSldNew(slide.handle(), device.device, map));
}

int CQvSldVw::GetExtents(Vec3& minimum, Vec3& maximum) {
    m_binding.document.GetExtents(minimum, maximum);
    return 0;
}

int CQvSldVw::Draw(const DrawRequest& request) {
    // Printing leaves the device's background entries alone.
    if (!request.isPrinting) QvSetBackgroundEntries(m_binding.device.device, backgroundMode());
    const int status = drawFile(request, false);
    reportUnreadableFile(status);
    return status;
}

void CQvSldVw::reportUnreadableFile(int status) {
    std::string path;
    m_binding.document.GetFileName(path);
    // A failed draw alone is not enough: if the file can still be read, the failure has another
    // cause and no message is shown.
    const bool isGone =
        status == DWG_FAILED && !QFileInfo(QString::fromStdString(path)).isReadable();
    if (!isGone) {
        m_bUnreadableReported = false;
        return;
    }
    // Nothing was drawn: the next paint tries again, as the file may come back.
    VelithDLSetValid(m_binding.view, 0);
    // One message for each disappearance: the first failing paint reports, the following ones stay
    // silent, and a paint that finds the file readable rearms the flag above.
    if (std::exchange(m_bUnreadableReported, true)) return;
    // Built now and captured by value, because the view may be destroyed before the timer fires.
    const QString message = text::kDrawingGone(path);
    // A message box runs events of its own, which must not happen inside a paint.
    QTimer::singleShot(0, qApp, [message] { QvErrorBox(message); });
}
