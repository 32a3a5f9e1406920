// The colours of the main view: its palette, the forced white background, inverted images, and the
// settings that printing reads through the view.

#include "viewengine/include/display_list.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/sheets/image_sheet.h"
#include "viewer/docview/sheets/raster_sheets.h"
#include "viewer/markup/redline/redline_sheet.h"
#include "viewer/markup/redline/redline_sheet_view.h"
#include "viewer/services/application_services.h"

namespace {

/// The entries that an inversion exchanges: black and white.
constexpr int kBlackEntry = 0;
constexpr int kWhiteEntry = 7;

}  // namespace

// Fetches the palette once, from the first sheet view or else from the application, and keeps it
// in m_pPalette; while that is set, later calls change nothing.
int CQvView::OnQueryNewPalette() {
    if (!m_pPalette) {
        CQvSheetVw* first = GetFirstSheetVw();
        m_pPalette = first ? first->GetPalette() : QvApp().GetPalette();
    }
    // A true-colour window realises no palette, so no colour changes here.
    return 0;
}

// The forced background overrides the screen option without writing to it, so switching it off
// brings the user's setting back.
int CQvView::GetBackgroundMode() const {
    return m_bForcedBackground ? kBackgroundWhite : QvApp().m_screenOptions.m_nBackground;
}

// With the forced background, setPrintColors gives the drawing colours one ink, and
// GetPrintBlackBackground returning 0 makes the page white, so the print comes out black on white.
int CQvView::GetPrintColorMode() const {
    return m_bForcedBackground ? kPrintOneColor : QvApp().m_printOptions.m_nColorMode;
}

int CQvView::GetPrintBlackBackground() const {
    return m_bForcedBackground ? 0 : QvApp().m_printOptions.m_nBlackBackground;
}

void CQvView::OnToggleForcedBackground() {
    if (!m_pEngView) return;
    m_bForcedBackground = !m_bForcedBackground;
    DevRecord* device = m_pEngView->device.device;
    if (devGetDriverID(device) == DEV_DRIVER_DISPLAY_LIST) {
        // The cast holds only for the display list driver, hence the test above. The whole block
        // is copied first so that devReset gets a new singleColour together with the other
        // settings as they were.
        VelithDevLocal local = *static_cast<VelithDevLocal*>(devGetLocal(device));
        local.singleColour = m_bForcedBackground ? 1 : 0;
        devReset(device, &local, sizeof local);
    }
    askForRepopulation();
    applyDisplaySettingsToAll();
    markChanged();
    UpdateScrollBars();
}

// A raster sheet view answers for itself; otherwise the engine's view must be an image with a
// positive answer from QvImgIsBitonal, so zero and negative results leave the command disabled.
bool CQvView::canInvert() const {
    if (auto* raster = dynamic_cast<CQvLMRasterVw*>(GetFirstSheetVw())) {
        return raster->IsBitonal() != 0;
    }
    return showsImage() && QvImgIsBitonal(m_pEngView->view) > 0;
}

void CQvView::OnToggleInvert() {
    if (!m_pEngView) return;
    m_bInverted = !m_bInverted;
    if (showsImage()) {
        QvImgInvert(m_pEngView->view);
    } else {
        DevRecord* device = m_pEngView->device.device;
        // The black entry is held here because the next line overwrites it. Swapping entries 0 and
        // 7 is its own reverse, so a second toggle restores the palette.
        const std::uint32_t black = devGetPalette(device, kBlackEntry);
        devSetPalette(device, kBlackEntry, devGetPalette(device, kWhiteEntry));
        devSetPalette(device, kWhiteEntry, black);
    }
    markChanged();
    UpdateScrollBars();
}

bool CQvView::canShowImageStartView() const {
    const CQvSheetVw* first = GetFirstSheetVw();
    return isImageSheetView(first) || dynamic_cast<const CQvLMRasterVw*>(first) != nullptr;
}

void CQvView::OnImageStartView() {
    if (!m_pEngView) return;
    if (auto* raster = dynamic_cast<CQvLMRasterVw*>(GetFirstSheetVw())) {
        raster->ZoomOneToOne();
    } else {
        m_pEngView->StartView();
    }
    markChanged();
}

void CQvView::ClearRedlineSelection() {
    auto* overlay = dynamic_cast<CQvRedVw*>(redlineOverlay());
    if (!overlay) return;
    overlay->m_selection.DeleteAll();
    if (CQvRed* sheet = overlay->redline()) {
        sheet->m_notes.ClearSelection();
        sheet->m_links.ClearSelection();
    }
    // The overlay alone is drawn again, between binding the window's device and showing the
    // pixels.
    bindWindowDevice();
    overlay->Draw({&m_window, &m_window, false});
    showWindowPixels();
}

void CQvView::bindViewCommands() {
    const auto showsDrawing = [this] {
        const CQvSheetVw* first = GetFirstSheetVw();
        // Raster views are ruled out by their type, whatever isDrawingSheetView says of them.
        return isDrawingSheetView(first) && !dynamic_cast<const CQvLMRasterVw*>(first);
    };
    const auto isForced = [this] { return m_bForcedBackground; };
    on(cmd::kWhiteBackground, [this] { OnToggleForcedBackground(); })
        .enabledIf(showsDrawing)
        .checkedIf(isForced);
    on(cmd::kInvert, [this] { OnToggleInvert(); }).enabledIf([this] { return canInvert(); });
    on(cmd::kZoomActualSize, [this] { OnImageStartView(); }).enabledIf([this] {
        return canShowImageStartView();
    });
    on(cmd::kRedraw, [this] { Redraw(); }).enabledIf([this] { return m_pEngView != nullptr; });
    on(cmd::kRebuild, [this] { OnRebuildDisplayList(); }).enabledIf([this] {
        return m_pEngView != nullptr;
    });
}
