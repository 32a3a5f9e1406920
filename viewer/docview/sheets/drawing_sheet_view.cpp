/*
 * Draws a drawing sheet in a view, either straight from the drawing or through the engine's
 * display list, which is filled once and then replayed. Draw binds the output, picks one of the
 * two ways and puts the hyperlink outlines on top when drawing to the screen. The list's valid
 * flag connects the steps: filling the list sets it, replaying needs it, and direct drawing clears
 * it. Prints and recordings neither fill nor replace the list. Options come from the main view if
 * there is one, and from the application otherwise.
 */
#include "viewer/docview/sheets/drawing_sheet_view.h"

#include <QApplication>
#include <QTimer>
#include <array>
#include <cstring>
#include <utility>

#include "platform/canvas/surface.h"
#include "platform/system/code_page.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/background_colors.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"

namespace {

// Each control block is read first and then written back whole, so that settings without an option
// keep their values.
void applyDrawingOptions(ViewRecord* view, const CDwgOptGroup& options, bool forceImages) {
    ViewControl control{};
    viewGetViewControl(view, &control);
    control.circleSegments = options.m_nViewControl0;
    control.linetypes = options.m_nViewControl1;
    control.fill = options.m_nViewControl2;
    control.polylineWidths = options.m_nViewControl3;
    control.textMode = options.m_nFontSearch;
    control.textOutline = options.m_nViewControl5;
    control.minTextHeight = options.m_nViewControl6;
    control.images = forceImages ? 1 : options.m_nLoadRasters;
    viewSetViewControl(view, &control);

    ViewDwgControl drawingControl{};
    viewDwgGetControl(view, &drawingControl);
    drawingControl.attributeDisplay = options.m_nDwgControl1;
    drawingControl.xrefs = options.m_nDwgControl2;
    drawingControl.blockDisplay = VIEW_BLOCKS_VISIBLE;
    viewDwgSetControl(view, &drawingControl);
}

/// An unknown choice counts as the first.
std::uint8_t engineCode(int choice, const std::array<std::uint8_t, 3>& codes) {
    return choice > 0 && choice < std::ssize(codes) ? codes[choice] : codes.front();
}

void applySolidOptions(ViewRecord* view, const C3DSolidOptGroup& options) {
    constexpr std::array<std::uint8_t, 3> kModeCodes{1, 2, 4};
    // The choices are not in the order of the codes: here 0 gives 2 and 1 gives 1, and a choice of
    // 7 falls back to 2.
    constexpr std::array<std::uint8_t, 3> kSwitchCodes{2, 1, 4};
    View3dSolidControl control{};
    viewGet3dSolidControl(view, &control);
    control.regenerationKind = engineCode(options.m_nSolidMode, kModeCodes);
    control.secondMode = engineCode(options.m_nSolidMode2, kModeCodes);
    control.thirdMode = engineCode(options.m_nSolidSwitch, kSwitchCodes);
    control.isolines = options.m_nIsolines;
    control.chordDeviation = options.m_fSolidResolution;
    viewSet3dSolidControl(view, &control);
}

void dropDisplayList(ViewRecord* view) {
    VelithDLSetPopulate(view, 0);
    VelithDLSetValid(view, 0);
}

/// The list is replayed at any zoom, so nothing may be left out as too small or out of sight.
int drawInFullDetail(CQvEngView& binding) {
    ViewControl usual{};
    viewGetViewControl(binding.view, &usual);
    // The former settings stay in usual and are put back after the drawing whatever its status, so
    // that picking and direct drawing do not inherit the full detail.
    ViewControl full = usual;
    full.textOutline = 0;
    full.cull = 0;
    viewSetViewControl(binding.view, &full);
    const int lineTypeUse = devSetLineTypeUse(binding.device.device, 1);

    const int status = binding.Draw();

    devSetLineTypeUse(binding.device.device, lineTypeUse);
    viewSetViewControl(binding.view, &usual);
    return status;
}

}  // namespace

QString QvDrawingText(std::string_view text) {
    return QString::fromStdU16String(platform::CodePage::system().toWide(text));
}

CQvOzraVw::CQvOzraVw(const CQvEngDwg& drawing, const CQvDevice& device, MapRecord* map) {
    m_binding.bind(viewDwgNew(drawing.handle(), device.device, map));
    // Without a view the snap and redline flags stay off, and nothing further may be asked of the
    // binding.
    if (!m_binding.view) return;
    if (m_binding.GetPaperSpace() != kModelSpaceShown) {
        m_binding.SetPaperSpace(kPaperSpaceShown);
        m_nPaperSpace = kPaperSpaceShown;
    }
    m_bCanRedline = true;
    m_bCanSnap = true;
}

CQvOzraVw::~CQvOzraVw() {
    m_binding.FreeView();
}

bool CQvOzraVw::hasDatabase() const {
    return dwgGetType(drawing()) == DWG_TYPE_BRIDGE;
}

int CQvOzraVw::SetPaperSpace(int flag) {
    // The engine knows no kNoPaperSpace and is given model space instead; the difference survives
    // only in m_nPaperSpace.
    m_binding.SetPaperSpace(flag == kNoPaperSpace ? kModelSpaceShown : flag);
    m_nPaperSpace = flag == kNoPaperSpace ? kNoPaperSpace : m_binding.GetPaperSpace();
    // Paper is flat, so a 3D map is turned to look straight down with no twist. This has to come
    // before the extents are fitted, as they depend on the direction.
    if (flag == kPaperSpaceShown && mapGetType(m_binding.viewMap) == MAP_3D) {
        MapView3D plan{};
        mapGet3D(m_binding.viewMap, &plan);
        plan.direction = {0, 0, 1};
        plan.twist = 0;
        mapSet3D(m_binding.viewMap, &plan);
    }
    m_binding.Extents();
    return flag;
}

int CQvOzraVw::GetExtents(Vec3& minimum, Vec3& maximum) {
    const DwgSpace space = m_nPaperSpace > kModelSpaceShown ? DWG_PAPER_SPACE : DWG_MODEL_SPACE;
    dwgGetExtents(drawing(), space, &minimum, &maximum);
    return 0;
}

int CQvOzraVw::ApplyDisplaySettings() {
    const CDwgOptGroup& options = m_pView ? m_pView->m_dwgOptions : QvApp().m_dwgOptions;
    applyDrawingOptions(m_binding.view, options, alwaysShowsImages());
    hideFrozenLayers(options.m_nLayerFilter != 0);
    applyPalette();
    applySolidOptions(m_binding.view, m_pView ? m_pView->m_solidOptions : QvApp().m_solidOptions);
    return 0;
}

void CQvOzraVw::hideFrozenLayers(bool hide) {
    // Layers that are off are filtered in either case; the choice concerns frozen ones only. The
    // filter belongs to the drawing, not to this view.
    dwgSetLayerFilter(drawing(), DWG_FILTER_OFF_LAYERS | (hide ? DWG_FILTER_FROZEN_LAYERS : 0));
}

void CQvOzraVw::applyPalette() {
    DevRecord* device = m_binding.device.device;
    const int mode = backgroundMode();
    QvSetBackgroundEntries(device, mode);
    const std::uint32_t foreground = devGetPalette(device, kForegroundEntry);
    // Only the system background can turn out close to the foreground entry, which would make
    // figures in that colour vanish, so the entry is inverted within the bits of kWhiteEntry.
    if (mode == kBackgroundSystem && QvAreColorsClose(foreground, QvBackgroundColor(mode))) {
        devSetPalette(device, kForegroundEntry, ~foreground & kWhiteEntry);
    }
}

int CQvOzraVw::Draw(const DrawRequest& request) {
    // A recording, like a print, is drawn on a device that has no display list.
    const bool isOffScreen =
        request.isPrinting || request.output->kind() == canvas::SurfaceKind::Recording;
    const bool hasList = devGetDriverID(m_binding.device.device) == DEV_DRIVER_DISPLAY_LIST;
    if (hasList) {
        bindDisplayList(request);
    } else {
        devWIN2SetDC(m_binding.device.device, request.attributes, request.output);
    }
    viewSetHandler(QvViewAbortHandler);

    applyBlockVisibility();
    // Block visibility is applied just before and reset just after, so both ways of drawing have
    // to finish their engine calls in between.
    const int status = usesDisplayList() ? drawThroughList(isOffScreen) : drawDirectly(isOffScreen);
    resetBlockVisibility();
    // The drawing's own hyperlinks show only while the pointer is over them.
    if (!isOffScreen) m_links.DrawOutlines(m_binding, *request.output, false, false);
    return status;
}

int CQvOzraVw::drawDirectly(bool isPrinting) {
    // A list left from earlier would no longer match what is drawn here, so it is dropped before
    // and after. A print leaves the screen's list alone.
    if (!isPrinting) dropDisplayList(m_binding.view);
    const int status = m_binding.Draw();
    reportUnreadableFile(status);
    if (!isPrinting) dropDisplayList(m_binding.view);
    collectHyperlinks();
    return status;
}

int CQvOzraVw::drawThroughList(bool isPrinting) {
    // Lists that hold only what the window they were filled for showed are drawn anew for every
    // picture: replayed, they could differ from the drawing.
    const bool isReplayable = VelithDLHoldsEveryFigure(m_binding.view) != 0;
    if (!isPrinting && IsDisplayListValid() && !isReplayable) {
        VelithDLSetValid(m_binding.view, 0);
        devClear(m_binding.device.device);
    }
    int status = DWG_OK;
    // The first paint fills the list and later ones only replay it, as long as it is valid and
    // holds every figure. A print always takes this branch, even with a valid list.
    if (isPrinting || !IsDisplayListValid()) {
        status = populateDisplayList(isPrinting);
        const CDLOptGroup& options =
            m_pView ? m_pView->m_displayListOptions : QvApp().m_displayListOptions;
        // Asked again because filling may have changed the answer. A list that holds only the
        // window's figures has already put them on the screen, so a replay would be a second
        // drawing of the same picture.
        const bool isShown = VelithDLHoldsEveryFigure(m_binding.view) == 0;
        if (isPrinting || options.m_nDL5 || isShown) return status;
    }
    // If filling failed, the list is still invalid and this call returns without drawing.
    replayDisplayList();
    return status;
}

int CQvOzraVw::populateDisplayList(bool isPrinting) {
    showPrompt(text::kRegenerating);
    // Keeps the drawing open until the end of the function. If reopening fails, the user is told,
    // and the status returned is that of the drawing attempt.
    const ReopenedDrawing reopened(drawing());
    reportUnreadableFile(reopened.status());

    const CWaitCursor waiting;
    if (!isPrinting) VelithDLSetPopulate(m_binding.view, 1);
    const int status = drawInFullDetail(m_binding);
    if (!isPrinting) {
        // An image that could not be read would not read on a second try either.
        if (status == DWG_OK || status == DWG_ERR_READ) VelithDLSetValid(m_binding.view, 1);
        // Also after a stop, or rubber bands and highlights would be filed.
        VelithDLSetPopulate(m_binding.view, 0);
    }
    collectHyperlinks();
    showPrompt(text::kReady);
    return status;
}

void CQvOzraVw::replayDisplayList() {
    const ScopedAbortHandler handler(QvReplayAbortHandler);
    Rect2 window{};
    // All early returns come before the submap is changed, so the map is never left on the display
    // list's device.
    if (!IsDisplayListValid() || GetWindow(window) != DWG_OK) return;
    if (VelithDLZoomWindow(m_binding.view, &window) != DWG_OK) return;
    if (m_pView) mapSetSubmap(m_binding.viewMap, m_pView->displayListDevice().map);
    VelithDLDraw(m_binding.view);
    // The screen's submap must come back, or later work with the map would use the list's
    // coordinates.
    if (m_pView) mapSetSubmap(m_binding.viewMap, m_pView->screenDevice().map);
}

void CQvOzraVw::collectHyperlinks() {
    const UrlArea* areas = nullptr;
    const int count = VelithDLGetUrls(m_binding.view, &areas);
    std::vector<HyperlinkRecord> records;
    for (int i = 0; areas && i < count; ++i) {
        const UrlArea& area = areas[i];
        HyperlinkRecord& record = records.emplace_back();
        // The length is bounded by the array, as a target that fills it may have no terminating
        // zero.
        record.target.assign(area.text, strnlen(area.text, sizeof area.text));
        if (area.points) record.outline.assign(area.points, area.points + area.pointCount);
    }
    // Only a population finds them; a replay leaves the links as they were.
    if (count > 0 || areas) m_links.LoadFromRecords(records);
    // Comes last because the areas belong to the engine; the records above hold copies of the
    // texts and outlines.
    VelithDLClearUrls(m_binding.view);
}

void CQvOzraVw::reportUnreadableFile(int status) {
    if (status != DWG_ERR_OPEN && status != DWG_ERR_VERSION) {
        // Only a success arms the report again. Other errors leave the flag alone, so the sequence
        // gone, read error, gone is reported once, while gone, success, gone is reported twice.
        if (status == DWG_OK) m_bUnreadableReported = false;
        return;
    }
    // Every paint would find the file gone again: the user hears of it once.
    if (std::exchange(m_bUnreadableReported, true)) return;
    std::string path;
    m_binding.document.GetFileName(path);
    const QString message =
        status == DWG_ERR_OPEN ? text::kDrawingGone(path) : text::kDrawingChangedOnDisk(path);
    // A message box runs events of its own, which must not happen inside a paint.
    QTimer::singleShot(0, qApp, [message] { QvErrorBox(message); });
}
