// The smaller commands of the main view: the clipboard, the list dialogs, the pan steps and the
// options of this one view.

#include "platform/desktop/clipboard.h"
#include "viewengine/include/display_list.h"
#include "viewengine/include/drawing.h"
#include "viewer/docview/dialogs/list_dialogs.h"
#include "viewer/docview/document_viewer.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/sheets/plot_sheet.h"
#include "viewer/options/drawing_option_pages.h"
#include "viewer/options/tree_options_dialog.h"
#include "viewer/resources/text/view_commands.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

// Binds the main view's clipboard, list, pan and option commands to handlers and carries them out.
// The list commands are offered by flags on the first sheet view, or on the main one for named
// views. A handler that alters the display updates the engine's state, sets m_bViewChanged and
// invalidates the view. The options take a longer path: prepareOptionGroups collects the values
// and notes whose they are, the dialog edits them, and writeBackOptions stores them in this view,
// the document and the application. The scopes noted before the dialog decide which groups may
// replace the application's defaults.
constexpr double kPanStep = 0.66;

struct PanStep {
    cmd::Id id;
    double x;
    double y;
};

// The signs are those handed unchanged to mapPanFactor: left is positive x and up is negative y.
// The left command thus passes (0.66, 0) and the up command (0, -0.66).
constexpr PanStep kPanSteps[] = {
    {cmd::kPanDrawingLeft, kPanStep, 0},
    {cmd::kPanDrawingRight, -kPanStep, 0},
    {cmd::kPanDrawingUp, 0, -kPanStep},
    {cmd::kPanDrawingDown, 0, kPanStep},
};

/// 1 where a group is the view's own, and -1 where the page shows the application's.
int scopeOf(bool isViewsOwn) {
    return isViewsOwn ? kMakeDefaultOn : kMakeDefaultHidden;
}

/// Whether a page that began with this scope asks for its values to become the default.
bool makesDefault(int scope, const COptionGroup& after) {
    // Both conditions are needed. A page that started hidden showed the application's values, so
    // its state after the dialog must not count as the user's wish; a page that started on counts
    // unless the user switched it off.
    return scope == kMakeDefaultOn && after.m_nMakeDefault == kMakeDefaultOn;
}

}  // namespace

void CQvView::bindListCommands() {
    const auto hasView = [this] { return m_pEngView != nullptr; };
    on(cmd::kCopy, [this] { OnEditCopy(); }).enabledIf([this] { return OnUpdateEditCopy(); });
    on(cmd::kCut, [this] { OnEditCut(); }).enabledIf([this] { return OnUpdateEditCut(); });
    // Save is answered by a warning message, without any condition on when it is enabled; the
    // handler writes nothing.
    on(cmd::kFileSave, [this] { OnFileClose(); });
    on(cmd::kLayers, [this] { OnLayers(); }).enabledIf([this] {
        return hasList(&CQvSheet::m_bHasLayers);
    });
    on(cmd::kNamedViews, [this] { OnNamedViews(); }).enabledIf([this] {
        return hasList(&CQvSheet::m_bHasNamedViews);
    });
    on(cmd::kBlocks, [this] { OnBlocks(); }).enabledIf([this] {
        return hasList(&CQvSheet::m_bHasBlocks);
    });
    on(cmd::kXrefs, [this] { OnXrefs(); }).enabledIf([this] {
        return hasList(&CQvSheet::m_bHasXrefs);
    });
    for (const PanStep& step : kPanSteps) {
        // The step is captured by value, so each handler keeps its own pair of factors after the
        // loop has moved on.
        on(step.id, [this, step] { OnPanStep(step.x, step.y); }).enabledIf(hasView);
    }
    on(cmd::kOptions, [this] { OnViewOptions(); });
}

// Taking a pointer to a member of CQvSheet lets one test serve four commands. A missing sheet view
// or sheet gives false, which disables the command.
bool CQvView::hasList(bool CQvSheet::*isAvailable) const {
    // The named views are those of the drawing, also while its preview is shown.
    const bool asksMain = isAvailable == &CQvSheet::m_bHasNamedViews && m_bAlternateShown;
    const CQvSheetVw* sheetView = asksMain ? m_pMainSheetVw : GetFirstSheetVw();
    return sheetView && sheetView->m_pSheet && sheetView->m_pSheet->*isAvailable;
}

void CQvView::OnEditCopy() {
    // A measurement result takes precedence over a redline selection. A null pointer means there
    // is no such text, and the selection is copied instead.
    if (const std::string* text = MeasureResultText(m_nTool)) return desktop::copyText(*text);
    CopyRedlineSelection();
}

void CQvView::OnEditCut() {
    // A measurement is only copied: it is no part of the drawing.
    if (const std::string* text = MeasureResultText(m_nTool)) return desktop::copyText(*text);
    CutRedlineSelection();
}

bool CQvView::OnUpdateEditCopy() const {
    // Asks the same two sources as OnEditCopy, so the command is enabled exactly when one of them
    // has something to offer. A new source must be added in both places.
    return MeasureResultText(m_nTool) || CanCopyRedline();
}

bool CQvView::OnUpdateEditCut() const {
    return MeasureResultText(m_nTool) || CanCutRedline();
}

void CQvView::OnFileClose() {
    QvMessageBox(platform::Severity::Warning, text::kViewedNotSaved);
}

void CQvView::OnIgnoredCommand() {}

// Shared by the layer and named view dialogs. When NeedsRedraw reports nothing, the view is
// neither repopulated nor marked as changed.
void CQvView::repopulateIfNeeded() {
    if (!m_pEngView || !NeedsRedraw()) return;
    askForRepopulation();
    m_bViewChanged = true;
    InvalidateView(true);
}

void CQvView::OnLayers() {
    if (!GetFirstSheetVw()) return;
    CLayerDlg dialog(*this);
    // The dialog's result is ignored on purpose of the flow here: whether anything is redrawn
    // depends on NeedsRedraw, not on how the dialog was closed.
    dialog.DoModal();
    repopulateIfNeeded();
}

void CQvView::OnNamedViews() {
    if (!m_pMainSheetVw) return;
    // Zoom Previous goes back to what was shown before the dialog, and only after OK.
    const int previousKind = m_nPreviousView;
    const MapView3D previousModel = m_savedModelView;
    const MapView3D previousPaper = m_savedPaperView;
    SavePreviousView();
    CNamedViewDlg dialog(*this);
    if (!dialog.DoModal()) {
        m_nPreviousView = previousKind;
        m_savedModelView = previousModel;
        m_savedPaperView = previousPaper;
        return;
    }
    if (!m_pEngView) return;
    // The space is read back from the engine because the dialog may have changed it, and is passed
    // on to the overlay so that the markup uses the same space as the drawing. A view marked
    // kNoPaperSpace keeps that mark.
    if (m_nPaperSpace != kNoPaperSpace) {
        m_nPaperSpace = m_pEngView->GetPaperSpace();
        if (CQvSheetVw* overlay = redlineOverlay()) {
            overlay->GetEngView()->SetPaperSpace(m_nPaperSpace);
        }
    }
    RefreshPlanFlag();
    repopulateIfNeeded();
    UpdateScrollBars();
}

void CQvView::OnBlocks() {
    if (!GetFirstSheetVw()) return;
    CBlockDlg dialog(*this);
    // The order matters: m_bChanged is read after the dialog has run, and OK without a change
    // causes no redraw.
    if (!dialog.DoModal() || !dialog.m_bChanged || !m_pEngView) return;
    askForRepopulation();
    InvalidateView(true);
    m_bViewChanged = true;
}

void CQvView::OnXrefs() {
    CQvSheetVw* first = GetFirstSheetVw();
    if (!first) return;
    CXrefDlg dialog(*this);
    if (!dialog.DoModal() || !dialog.m_bChanged || !first->GetEngView()) return;
    // Works on the engine view of the first sheet view, not on m_pEngView as OnBlocks does. The
    // populate flag is set and the valid flag cleared before the view is invalidated, so the
    // repaint finds both in place.
    VelithDLSetPopulate(first->GetEngView()->view, 1);
    VelithDLSetValid(first->GetEngView()->view, 0);
    InvalidateView(true);
    m_bViewChanged = true;
}

void CQvView::OnPanStep(double fx, double fy) {
    if (!m_pEngView) return;
    // Changes the view map in place, so no repopulation is asked for. The scroll bars are updated
    // last, from the map as it is after the pan.
    mapPanFactor(m_pEngView->viewMap, fx, fy);
    m_bViewChanged = true;
    InvalidateView(true);
    UpdateScrollBars();
}

// The options of this view

void CQvView::OnViewOptions() {
    // The scopes are kept apart from the groups because the dialog can change m_nMakeDefault in a
    // group, while the write-back still has to know what it was at the start.
    ViewOptionScopes scopes;
    DrawingOptionGroups groups;
    prepareOptionGroups(groups, scopes);
    CTreeOptionsDlg dialog(text::kOptions, 0, &QvMainFrame());
    // Stays empty when there is no redline overlay, so the pages receive a lister that holds no
    // function.
    RedlineLayerLister listLayers;
    if (hasRedlineOverlay()) {
        listLayers = [this](QComboBox& layers) { return FillRedlineLayerCombo(layers); };
    }
    DrawingOptionPages pages(groups, listLayers);
    pages.addTo(dialog);
    // Leaving here on false means that none of the page values reach the view, the document or the
    // application through writeBackOptions.
    if (!QvApp().ApplyOptions(dialog)) return;
    if (writeBackOptions(pages, scopes)) {
        if (m_pEngView) askForRepopulation();
        m_bViewChanged = true;
        InvalidateView(true);
    }
}

void CQvView::prepareOptionGroups(DrawingOptionGroups& groups, ViewOptionScopes& scopes) const {
    const CQvAppServices& app = QvApp();
    const CQvSheetVw* first = GetFirstSheetVw();
    // A dynamic_cast of a null pointer yields null, so without a sheet view the drawing and plot
    // groups come from the application and their scopes are hidden.
    const bool isDrawing = dynamic_cast<const CQvOzraVw*>(first) != nullptr;
    const bool hasList =
        m_pEngView && devGetDriverID(m_pEngView->device.device) == DEV_DRIVER_DISPLAY_LIST;
    const bool isPlot = dynamic_cast<const CQvHpglVw*>(first) != nullptr;

    scopes.drawing = scopeOf(isDrawing);
    scopes.solid = scopeOf(isDrawing);
    scopes.displayList = scopeOf(hasList);
    scopes.plot = scopeOf(isPlot);
    groups.dwg = isDrawing ? m_dwgOptions : app.m_dwgOptions;
    groups.solid = isDrawing ? m_solidOptions : app.m_solidOptions;
    groups.displayList = hasList ? m_displayListOptions : app.m_displayListOptions;
    groups.hpgl = isPlot ? m_hpglOptions : app.m_hpglOptions;
    // The scope is written after the groups are copied, since each copy brings along the
    // m_nMakeDefault of its source.
    groups.dwg.m_nMakeDefault = scopes.drawing;
    groups.solid.m_nMakeDefault = scopes.solid;
    groups.displayList.m_nMakeDefault = scopes.displayList;
    groups.hpgl.m_nMakeDefault = scopes.plot;

    const CQvDoc* document = GetDocument();
    groups.redline = document ? document->m_redOptions : app.m_redOptions;
    // Hidden is kept, and any other value becomes on. A document whose group was left at
    // kMakeDefaultOff therefore opens with the choice on again, and that adjusted value is what
    // the scope records.
    if (groups.redline.m_nMakeDefault != kMakeDefaultHidden) {
        groups.redline.m_nMakeDefault = kMakeDefaultOn;
    }
    scopes.redline = groups.redline.m_nMakeDefault;
    groups.note.m_nMakeDefault = kMakeDefaultHidden;
    groups.link.m_nMakeDefault = kMakeDefaultHidden;
    // The text scope follows the frame's active view rather than this one: it is on when that view
    // is a CQvOIView.
    const bool isTextActive = dynamic_cast<CQvOIView*>(QvMainFrame().GetActiveView()) != nullptr;
    groups.text.m_nMakeDefault = scopeOf(isTextActive);
}

bool CQvView::writeBackOptions(const DrawingOptionPages& pages, const ViewOptionScopes& scopes) {
    CQvAppServices& app = QvApp();
    CQvSheetVw* first = GetFirstSheetVw();
    // Gives false without a sheet view. Otherwise the settings are applied, and a nonzero result
    // counts as a change.
    const auto applyToFirst = [first] { return first && first->ApplyDisplaySettings() != 0; };
    bool isChanged = false;

    m_dwgOptions = pages.dwg.m_group;
    // The call stands first in the condition so that it runs every time. With isChanged in front,
    // an earlier change would short-circuit it and the settings would not be applied.
    isChanged = applyToFirst() || pages.dwg.m_bChanged || isChanged;
    if (makesDefault(scopes.drawing, pages.dwg.m_group)) app.m_dwgOptions = pages.dwg.m_group;

    m_solidOptions = pages.solid.m_group;
    isChanged = applyToFirst() || pages.solid.m_bChanged || isChanged;
    if (makesDefault(scopes.solid, pages.solid.m_group)) app.m_solidOptions = pages.solid.m_group;

    // The units and load pages write into the drawing group, so they must follow the whole-group
    // assignments above, which would otherwise overwrite their values.
    pages.units.copyTo(m_dwgOptions);
    if (makesDefault(scopes.drawing, pages.units.m_group)) pages.units.copyTo(app.m_dwgOptions);
    pages.load.copyTo(m_dwgOptions);
    // Load settings go to the application whatever the scope. With a hidden drawing scope the
    // units stay in this view, yet the xref path still reaches the application's group and, from
    // there, the search path set next.
    pages.load.copyTo(app.m_dwgOptions);
    dwgSetXRefSearchPath(app.m_dwgOptions.m_strXrefPath.c_str());

    m_displayListOptions = pages.displayList.m_group;
    isChanged = applyToFirst() || pages.displayList.m_bChanged || isChanged;
    if (makesDefault(scopes.displayList, pages.displayList.m_group)) {
        app.m_displayListOptions = pages.displayList.m_group;
    }

    m_hpglOptions = pages.hpgl.m_group;
    isChanged = applyToFirst() || pages.hpgl.m_bChanged || isChanged;
    if (makesDefault(scopes.plot, pages.hpgl.m_group)) app.m_hpglOptions = pages.hpgl.m_group;

    // Called before isChanged is looked at, because the markup options must be stored even when a
    // change is already known.
    isChanged = writeBackMarkupOptions(pages, scopes) || isChanged;
    return isChanged;
}

bool CQvView::writeBackMarkupOptions(const DrawingOptionPages& pages,
                                     const ViewOptionScopes& scopes) {
    CQvAppServices& app = QvApp();
    bool isChanged = false;
    if (CQvDoc* document = GetDocument()) document->m_redOptions = pages.redline.m_group;
    if (CQvSheetVw* overlay = redlineOverlay()) {
        // Applying comes first, so it happens whether or not the page changed. Without an overlay
        // a changed redline page asks for no redraw, though its values are still stored.
        isChanged = overlay->ApplyDisplaySettings() != 0 || pages.redline.m_bChanged;
    }
    if (makesDefault(scopes.redline, pages.redline.m_group)) {
        app.m_redOptions = pages.redline.m_group;
    }
    app.m_noteOptions = pages.note.m_group;
    isChanged = isChanged || pages.note.m_bChanged;
    // The old switch must be compared before the assignment below; afterwards both sides would be
    // equal and no change would be seen.
    isChanged = isChanged || app.m_linkOptions.m_nLinkSwitch2 != pages.link.m_group.m_nLinkSwitch2;
    app.m_linkOptions = pages.link.m_group;
    // Differs from makesDefault: here only off holds the values back, so a hidden page is stored
    // as well. An active CQvOIView receives them in either case.
    if (pages.text.m_group.m_nMakeDefault != kMakeDefaultOff) {
        app.m_textOptions = pages.text.m_group;
    }
    if (auto* documentViewer = dynamic_cast<CQvOIView*>(QvMainFrame().GetActiveView())) {
        documentViewer->SetViewerOptions(pages.text.m_group);
    }
    return isChanged;
}
