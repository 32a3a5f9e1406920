/*
 * Binds the application's own commands to handlers and says when some of them are enabled or shown
 * as checked. The three bind methods register small lambdas, and their conditions look up the open
 * documents and the active window at each call instead of keeping a state of their own. Comparing,
 * converting, help and the web page go on to functions outside the class, while closing documents,
 * print setup and toggling the directory tree are carried out here.
 */
#include <QPageSetupDialog>
#include <QPrinter>
#include <QWhatsThis>
#include <algorithm>

#include "platform/desktop/boxes.h"
#include "viewer/docview/document.h"
#include "viewer/docview/other_programs.h"
#include "viewer/markup/compare/compare_command.h"
#include "viewer/markup/compare/drawing_conversion.h"
#include "viewer/shell/application.h"
#include "viewer/shell/dialogs/about_dialog.h"
#include "viewer/shell/dialogs/tip_dialog.h"
#include "viewer/shell/frames/main_frame.h"
#include "viewer/support/help.h"

void CQvApp::bindFileCommands() {
    on(cmd::kFileNew, [this] { GetTemplate(kDrawingTemplate).OpenDocumentFile({}); });
    on(cmd::kFileOpen, [this] { OnFileOpen(); });
    on(cmd::kCompare, [this] { OnFileCompare(); }).enabledIf([this] { return canCompare(); });
    on(cmd::kCompareSettings, [this] { OnCompareSettings(); });
    on(cmd::kConvert, [this] { OnFileConvert(); }).enabledIf([this] { return canConvert(); });
    on(cmd::kPrintSetup, [this] { OnPrintSetup(); });
    on(cmd::kOptions, [this] { OnOptions(); });
    on(cmd::kExit, [this] { m_mainFrame->close(); });
}

void CQvApp::bindWindowCommands() {
    const auto hasTree = [this] { return GetDirTreeDocument() != nullptr; };
    const auto hasWindow = [this] { return m_mainFrame->MDIGetActive() != nullptr; };
    on(cmd::kDirectoryTree, [this] { OnToggleDirTree(); }).checkedIf(hasTree);
    // The handler uses the tree document without testing it, so it depends on `hasTree` as its
    // condition. `kCloseWindow` below depends on `hasWindow` in the same way.
    on(cmd::kRaiseDirectoryTree, [this] {
        GetDirTreeDocument()->firstView()->GetParentFrame()->ActivateFrame();
    }).enabledIf(hasTree);
    on(cmd::kCloseAll, [this] { OnCloseAll(); }).enabledIf(hasWindow);
    on(cmd::kCloseWindow, [this] { m_mainFrame->MDIGetActive()->close(); }).enabledIf(hasWindow);
    on(cmd::kFocusMissingFileDialog, [this] {
        if (m_pMissingFileDialog) m_pMissingFileDialog->activateWindow();
    });
}

void CQvApp::bindHelpCommands() {
    on(cmd::kTips, [] { CQvTipDlg().DoModal(); });
    on(cmd::kAbout, [] { CQvAboutDlg().DoModal(); });
    on(cmd::kWebPage, QvOpenWebPage).enabledIf(QvHasBrowser);
    on(cmd::kContextHelp, QWhatsThis::enterWhatsThisMode).checkedIf(QWhatsThis::inWhatsThisMode);

    constexpr std::pair<cmd::Id, HelpContext> kTopics[] = {
        {cmd::kHelpIndex, kHelpContents},    {cmd::kDefaultHelp, kHelpContents},
        {cmd::kHelpTopics, kHelpContents},   {cmd::kHelp, kHelpContents},
        {cmd::kHelpButton, kHelpContents},   {cmd::kHelpUsing, kHelpOnHelp},
        {cmd::kHelpOnOpening, kHelpOpening}, {cmd::kHelpOnZooming, kHelpZooming},
        {cmd::kHelpOnMarkup, kHelpMarkup},   {cmd::kHelpOnPrinting, kHelpPrinting},
    };
    // `topic` is captured by value because the loop variable and the table are gone by the time a
    // command runs.
    for (const auto& topic : kTopics) on(topic.first, [this, topic] { WinHelp(topic.second); });
}

void CQvApp::WinHelp(int context) {
    QvShowManual(context);
}

void CQvApp::OnFileCompare() {
    QvFileCompare();
}

void CQvApp::OnCompareSettings() {
    QvCompareSettings();
}

void CQvApp::OnFileConvert() {
    QvFileConvert();
}

void CQvApp::OnCloseAll() {
    for (const auto& documentTemplate : m_pTemplates) {
        for (Document* document : documentTemplate->documents()) {
            // A document whose `SaveModified` answers false stays open, and the loop still goes on
            // to the others.
            if (document->SaveModified()) document->OnCloseDocument();
        }
    }
}

void CQvApp::OnPrintSetup() {
    // The stored orientation has to reach the printer before the dialog opens, since the dialog
    // starts from the printer's page layout.
    ApplyPrintOrientation();
    QPageSetupDialog dialog(&printer(), m_mainFrame.get());
    desktop::runDialog(dialog);
    // The orientation is read back from the printer and not from the dialog. After a cancelled
    // dialog this gives what the printer already had.
    m_printOptions.m_nLandscape = printer().pageLayout().orientation() == QPageLayout::Landscape;
}

void CQvApp::OnToggleDirTree() {
    // The open document is itself the on/off state, the same one that puts the check mark on the
    // command.
    if (Document* tree = GetDirTreeDocument()) {
        tree->OnCloseDocument();
    } else {
        GetTemplate(kDirTreeTemplate).OpenDocumentFile({});
    }
}

bool CQvApp::canCompare() const {
    const auto isComparable = [](const CQvDoc* document) {
        const CQvSheet* sheet = document->GetFirstSheet();
        // An unsaved drawing has no path, and a preview is not a document the user opened, so
        // neither counts. With two saved drawings and one preview the count is 2 and comparing is
        // enabled; closing either drawing disables it.
        return !document->GetPathName().empty() && !document->m_bPreview && sheet &&
               sheet->m_bLoaded;
    };
    return std::ranges::count_if(drawingDocuments(), isComparable) >= 2;
}

bool CQvApp::canConvert() const {
    // One convertible drawing is enough here. Unlike `canCompare`, this does not ask whether the
    // drawing is a preview.
    return std::ranges::any_of(drawingDocuments(), [](const CQvDoc* document) {
        const CQvSheet* sheet = document->GetFirstSheet();
        return !document->GetPathName().empty() && sheet && sheet->IsConvertible();
    });
}
