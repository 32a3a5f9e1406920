/*
 * Runs the options dialog and carries the confirmed choices back to the program. DoOptions adds
 * the drawing pages and hands the dialog to ApplyOptions, which adds the general pages, shows it
 * and stores their results. Only after a confirmed dialog does copyBack store the drawing groups,
 * and an active document viewer then gets its text options.
 */
#include <QStatusBar>

#include "viewengine/include/drawing.h"
#include "viewengine/include/view.h"
#include "viewer/docview/document_viewer.h"
#include "viewer/options/drawing_option_pages.h"
#include "viewer/options/tree_options_dialog.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/application.h"
#include "viewer/shell/frames/main_frame.h"
#include "viewer/shell/options/general_pages.h"
#include "viewer/shell/registration/file_types_page.h"

namespace {

/// Only a group that the active window has a copy of can be kept apart from the default.
void hideMakeDefaultBoxes(DrawingOptionGroups& groups, bool isDocumentViewerActive) {
    // The text group is set apart below because a document viewer has its own copy of it; with no
    // window at all, it is hidden like the rest.
    const std::initializer_list<COptionGroup*> unused = {
        &groups.dwg,     &groups.solid, &groups.displayList, &groups.hpgl,
        &groups.redline, &groups.note,  &groups.link};
    for (COptionGroup* group : unused) group->m_nMakeDefault = kMakeDefaultHidden;
    groups.text.m_nMakeDefault = isDocumentViewerActive ? kMakeDefaultOn : kMakeDefaultHidden;
}

void copyBack(const DrawingOptionPages& pages, CQvAppServices& app) {
    // The whole group goes first, because the units and load pages then write their own fields
    // over it. In the other order this assignment would wipe them out. The search path is passed
    // on last, when it is final.
    app.m_dwgOptions = pages.dwg.m_group;
    pages.units.copyTo(app.m_dwgOptions);
    pages.load.copyTo(app.m_dwgOptions);
    dwgSetXRefSearchPath(app.m_dwgOptions.m_strXrefPath.c_str());
    app.m_solidOptions = pages.solid.m_group;
    app.m_displayListOptions = pages.displayList.m_group;
    app.m_hpglOptions = pages.hpgl.m_group;
    app.m_redOptions = pages.redline.m_group;
    app.m_noteOptions = pages.note.m_group;
    app.m_linkOptions = pages.link.m_group;
    // Only an unticked box keeps the default as it was. A hidden box counts as consent, so with no
    // window open the text options are stored.
    if (pages.text.m_group.m_nMakeDefault != kMakeDefaultOff)
        app.m_textOptions = pages.text.m_group;
}

}  // namespace

void CQvApp::DoOptions(int initialPage) {
    DocumentView* view = m_mainFrame->GetActiveView();
    auto* documentViewer = dynamic_cast<CQvOIView*>(view);
    DrawingOptionGroups groups;
    // Has to come before the pages are built from these groups.
    if (documentViewer || !view) hideMakeDefaultBoxes(groups, documentViewer != nullptr);

    CTreeOptionsDlg dialog(text::kOptions, initialPage);
    DrawingOptionPages pages(groups, {});
    pages.addTo(dialog);
    if (!ApplyOptions(dialog)) return;
    copyBack(pages, *this);
    // Applies even when the text options were not made the default, so the open viewer follows the
    // page in either case.
    if (documentViewer) documentViewer->SetViewerOptions(pages.text.m_group);
}

bool CQvApp::ApplyOptions(CTreeOptionsDlg& dialog) {
    // The bar can also be switched by its own command, so the setting is taken from the window
    // before the page copies it.
    m_screenOptions.m_nStatusBar = !m_mainFrame->statusBar()->isHidden();
    CScreenOptPage screen(m_screenOptions);
    CClipOptPage clipboard(m_screenOptions);
    CToolbarOptPage toolBars(m_mainFrame->toolBars(), m_screenOptions.m_nToolTips);
    CPageRegistry fileTypes;
    CPageNotifications notifications(m_notifyOptions);
    const std::initializer_list<OptionPage*> pages = {&screen, &clipboard, &toolBars, &fileTypes,
                                                      &notifications};

    CTreeOptionsNode* general = dialog.AddGroup(text::kGeneralPages);
    for (OptionPage* page : pages) dialog.AddPage(*page, general);
    const bool isConfirmed = dialog.DoModal();
    // The pages are locals while the dialog belongs to the caller, so they are taken out before
    // they go, whether or not the user confirmed.
    for (OptionPage* page : pages) dialog.RemovePage(*page);
    if (!isConfirmed) return false;

    // Both pages started from a full copy of the group. The screen page's copy is taken whole,
    // then the two fields of the clipboard page; taking the latter whole would undo the screen
    // page's changes.
    m_screenOptions = screen.m_group;
    m_screenOptions.m_nClipOption = clipboard.m_group.m_nClipOption;
    m_screenOptions.m_nClipFormat = clipboard.m_group.m_nClipFormat;
    m_screenOptions.m_nToolTips = toolBars.m_nToolTips;
    m_notifyOptions = notifications.m_group;
    m_mainFrame->toolBars().SetToolTips(m_screenOptions.m_nToolTips);
    m_mainFrame->statusBar()->setVisible(m_screenOptions.m_nStatusBar);
    if (screen.m_bChanged) {
        for (CQvDoc* document : drawingDocuments()) {
            document->UpdateAllViews(nullptr, kHintDisplaySettings, document->GetFirstSheet());
        }
    }
    return true;
}
