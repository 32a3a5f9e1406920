/*
 * Runs the program from its command line to its exit code. InitInstance loads the settings, starts
 * the engine, builds the main frame and then opens or prints the files it was given; ExitInstance
 * takes all this down, documents first, and saves the settings. The steps lean on each other: the
 * engine start uses loaded options, and documents need the templates that are made with the main
 * frame. m_exitCode carries the outcome from the first to the last.
 */
#include "viewer/shell/application.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "platform/desktop/boxes.h"
#include "platform/desktop/printers.h"
#include "platform/system/key_store.h"
#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/document_viewer.h"
#include "viewer/docview/engine.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/main_view.h"
#include "viewer/resources/icons.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/browser/tree_frame.h"
#include "viewer/shell/browser/tree_view.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/dde/topics.h"
#include "viewer/shell/dialogs/splash_window.h"
#include "viewer/shell/dialogs/tip_dialog.h"
#include "viewer/shell/frames/main_frame.h"
#include "viewer/shell/registration/file_types.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kPickSection[] = "EntityPick";
constexpr char kWorkDirKey[] = "WorkDir";
constexpr char kOpenFilterKey[] = "FileOpenFilter";
constexpr char kTreeViewKey[] = "TreeView";
constexpr int kDefaultPickAperture = 16;
constexpr int kMinPickAperture = 8;
constexpr int kMaxPickAperture = 25;
constexpr int kMaxHighlight = 7;

/// While it lives, boxes and dialogs are not shown: their text goes to standard error, a question
/// takes its safe answer and a dialog is cancelled.
class UnattendedRun {
public:
    // Installing a handler returns the one before it, which is kept so that the destructor can put
    // it back.
    UnattendedRun()
        : m_previousHandler(platform::setMessageHandler(platform::answerUnattended)),
          m_previousDriver(desktop::setDialogDriver(cancelDialog)) {}
    ~UnattendedRun() {
        platform::setMessageHandler(m_previousHandler);
        desktop::setDialogDriver(m_previousDriver);
    }
    // A copy would put the previous handlers back a second time, perhaps while the original still
    // needs its own.
    UnattendedRun(const UnattendedRun&) = delete;
    UnattendedRun& operator=(const UnattendedRun&) = delete;

private:
    static void cancelDialog(QDialog& dialog) {
        std::fprintf(stderr, "Brisca: nobody can answer the dialog \"%s\", so it is cancelled.\n",
                     qUtf8Printable(dialog.windowTitle()));
        dialog.reject();
    }

    platform::MessageHandler m_previousHandler;
    desktop::DialogDriver m_previousDriver;
};

}  // namespace

// The cast is unchecked, so this may be called only while the running application is a CQvApp.
CQvApp& QvShellApp() {
    return static_cast<CQvApp&>(QvApp());
}

CQvApp::CQvApp() {
    QApplication::setApplicationName(text::kProgramName);
    QApplication::setDesktopFileName("brisca");
    QApplication::setWindowIcon(res::icon("brisca"));
    bindFileCommands();
    bindWindowCommands();
    bindHelpCommands();
}

// Closes the documents and the frame while the other members still exist. After ExitInstance there
// is nothing left to do here.
CQvApp::~CQvApp() {
    destroyMainFrame();
}

// False means that there is nothing to keep running for, not that something failed: an import and
// a successful print also end here. Success or failure is told by m_exitCode.
bool CQvApp::InitInstance(const std::vector<std::string>& arguments) {
    const CQvCommandLineInfo info(arguments);
    ApplyCommandLine(info);
    if (!info.ini.empty()) {
        ImportIniSettings(info);
        return false;
    }
    sldInit();
    QvHpglInit();
    // Must come before startEngine, which passes the loaded search path for external references to
    // the engine.
    LoadSettings();
    m_recentFiles.load(m_profile);
    if (!startEngine()) {
        m_exitCode = EXIT_FAILURE;
        return false;
    }

    const bool isPrinting = info.shellCommand == CQvCommandLineInfo::FilePrint ||
                            info.shellCommand == CQvCommandLineInfo::FilePrintTo;
    // Without an audience there is neither a splash screen nor a tip, since nobody could close
    // them.
    const bool hasAudience = !isPrinting && !desktop::isUnattended();
    CQvSplashWnd::EnableSplashScreen(hasAudience && info.showsSplash());
    CreateMainFrame();
    // A driven run stops here with a frame that this method has not shown: it registers nothing
    // and opens no file from the command line.
    if (info.isDriven()) return true;

    RegisterTemplateVerbs();
    RegisterFileTypes(false);
    if (isPrinting) {
        m_exitCode = printAndEnd(info) ? EXIT_SUCCESS : EXIT_FAILURE;
        return false;
    }
    // Shown first, so that the file's view has its size and its messages a window.
    const bool hadTree = m_bTreeView;
    m_mainFrame->RestoreWindowPlacement(kShowNormal);
    CQvSplashWnd::ShowSplashScreen(m_mainFrame.get());
    if (!ProcessShellCommand(info)) {
        m_exitCode = EXIT_FAILURE;
        return false;
    }
    if (hadTree) OnToggleDirTree();
    // A zero timer fires from the event loop, so the modal tip does not hold up the rest of the
    // start.
    if (hasAudience) QTimer::singleShot(0, this, &CQvApp::ShowTipsAtStartup);
    QvRegisterOnFirstRun();
    return true;
}

CMainFrameServices* CQvApp::mainFrame() const {
    return m_mainFrame.get();
}

// On failure, m_engine tells how far the start got: it is still empty if brisio did not start, but
// set if the engine reported an error. ExitInstance relies on this to decide whether to call
// dwgTerm.
bool CQvApp::startEngine() {
    dwgSetModuleFileDir(m_szModuleDir.c_str());
    if (!brisio::start()) return false;
    m_engine = std::make_unique<CQvEngine>();
    // The engine's constructor returns no result, so its failure is read from the error number
    // straight afterwards.
    if (dwgGetErrno() != DWG_OK) {
        QvErrorBox(text::kEngineFailed);
        return false;
    }
    viewSetHandler([] { return QvViewAbortHandler(); });
    m_engine->LoadDefaultShx(m_szModuleDir, "txt.shx");
    dwgSetXRefSearchPath(m_dwgOptions.m_strXrefPath.c_str());
    return true;
}

// The templates are made before the frame, so a frame that exists implies that they do too.
// destroyMainFrame depends on this.
void CQvApp::CreateMainFrame() {
    m_pTemplates[kDrawingTemplate] = DocumentTemplate::make<CQvDoc, CQvFrame, CQvView>();
    m_pTemplates[kDocumentViewerTemplate] = DocumentTemplate::make<CQvOIDoc, CQvOIFrm, CQvOIView>();
    m_pTemplates[kDirTreeTemplate] =
        DocumentTemplate::make<CDirTreeDoc, CDirTreeFrame, CDirTreeView>();
    m_mainFrame = std::make_unique<CMainFrame>();
    m_pDdeServer = std::make_unique<CQvDDEServer>();
}

// Succeeds if at least one file opened or if there was none to open. With a first file that fails
// and a second that opens, the result is true. The previous handler parent is put back in either
// case.
bool CQvApp::ProcessShellCommand(const CQvCommandLineInfo& info) {
    QWidget* previousParent = SetHandlerParent(m_mainFrame.get());
    const bool hasFile = info.shellCommand != CQvCommandLineInfo::FileDde && !info.fileName.empty();
    bool isDone = !hasFile || OpenDocumentFile(info.fileName);
    // Each further file opens beside the first; one that fails has said why, and the rest go on.
    if (hasFile && info.shellCommand == CQvCommandLineInfo::FileOpen) {
        for (const std::string& path : info.moreFileNames)
            isDone = OpenDocumentFile(path) || isDone;
    }
    if (isDone) ApplyCommandLineToDocuments(info);
    SetHandlerParent(previousParent);
    return isDone;
}

bool CQvApp::printAndEnd(const CQvCommandLineInfo& info) {
    // A run that prints and ends has nobody to close a box: it says on standard error what it
    // would have shown, and a question takes its safe answer.
    const UnattendedRun unattended;
    // The view needs a size, since what it shows may be what is printed.
    m_mainFrame->setAttribute(Qt::WA_DontShowOnScreen);
    // With the attribute set beforehand, showing the frame lays it out without putting it on the
    // screen.
    m_mainFrame->show();
    if (!info.printerName.empty())
        printer().setPrinterName(QString::fromStdString(info.printerName));
    if (!ProcessShellCommand(info)) return false;

    // No view is active when the command line named no file, which is reported differently from a
    // view that could not print.
    DocumentView* view = m_mainFrame->GetActiveView();
    if (view && view->PrintDirect()) return true;
    const QString failure = view ? text::kNotPrinted(info.fileName) : text::kNothingToPrint();
    std::fprintf(stderr, "Brisca: %s\n", qUtf8Printable(failure));
    return false;
}

void CQvApp::ShowTipsAtStartup() {
    if (!CQvTipDlg::showsAtStartup()) return;
    // The splash screen goes first, so that it does not lie over the modal dialog.
    CQvSplashWnd::HideSplashScreen();
    CQvTipDlg(m_mainFrame.get()).DoModal();
}

// Called by both ExitInstance and the destructor; the second call finds no frame and returns. The
// same test keeps CloseAllDocuments from using templates that were never made, as after a failed
// engine start.
void CQvApp::destroyMainFrame() {
    m_pDdeServer.reset();
    if (!m_mainFrame) return;
    CloseAllDocuments();
    m_mainFrame.reset();
}

int CQvApp::ExitInstance() {
    destroyMainFrame();
    // The documents are closed by now, so their views no longer need the temporary files. The
    // exchange empties the list, so no file is removed twice.
    for (const std::string& path : std::exchange(m_tempFiles, {})) std::remove(path.c_str());
    QvMarkFirstRunDone();
    if (m_bSaveSettings) SaveSettings();
    // dwgTerm runs while the engine object still exists, and only if one was created.
    if (m_engine) dwgTerm();
    m_engine.reset();

    // Flushed after SaveSettings, so that the file gets the values just written. An import is
    // reported as done only if this succeeds.
    if (const std::error_code error = platform::KeyStore::user().flush()) {
        QvMessageBox(platform::Severity::Warning, text::kSettingsNotSaved(error.message()));
    } else if (m_bSettingsImported) {
        QvMessageBox(platform::Severity::Information, text::kImportDone);
    }
    QvHpglTerm();
    brisio::exit();
    return m_exitCode;
}

// Loading and saving both walk this one list, so a group added here takes part in both. The
// pointers lead to members and are valid as long as the application object.
std::vector<COptionGroup*> CQvApp::storedGroups() {
    return {&m_screenOptions,      &m_snapOptions,  &m_markerOptions,  &m_compareOptions,
            &m_dwgOptions,         &m_solidOptions, &m_printOptions,   &m_redOptions,
            &m_notifyOptions,      &m_noteOptions,  &m_linkOptions,    &m_hpglOptions,
            &m_displayListOptions, &m_textOptions,  &m_fontMapOptions, &m_pens};
}

void CQvApp::LoadSettings() {
    const char* section = CScreenOptGroup::kSection;
    m_szWorkDir = m_profile.GetString(section, kWorkDirKey, m_szModuleDir);
    m_nFileOpenFilter = m_profile.GetInt(section, kOpenFilterKey, m_nFileOpenFilter);
    m_bTreeView = m_profile.GetInt(section, kTreeViewKey, 0) != 0;

    const int aperture = m_profile.GetInt(kPickSection, "Aperture", kDefaultPickAperture);
    // A size outside the range moves to the nearer limit: 5 becomes 8 and 40 becomes 25.
    m_nPickAperture = std::clamp(aperture, kMinPickAperture, kMaxPickAperture);
    m_nPickHighlight = m_profile.GetInt(kPickSection, "Highlight", 0);
    // Unlike the aperture, a value on either side of the range becomes the maximum: both -1 and 9
    // give 7.
    if (m_nPickHighlight < 0 || m_nPickHighlight > kMaxHighlight) m_nPickHighlight = kMaxHighlight;
    m_nInfoMode = m_profile.GetInt(kPickSection, "Infomode", 0);

    for (COptionGroup* group : storedGroups()) group->Load();
    brisio::settingsLoaded({});
}

void CQvApp::SaveSettings() {
    const char* section = CScreenOptGroup::kSection;
    m_profile.WriteString(section, kWorkDirKey, m_szWorkDir);
    m_profile.WriteInt(section, kOpenFilterKey, m_nFileOpenFilter);
    m_profile.WriteInt(section, kTreeViewKey, m_bTreeView);
    // Copied before the loop, since m_textOptions would otherwise save the format it held earlier.
    m_textOptions.m_nStoredClipFormat = m_screenOptions.m_nClipFormat;
    for (COptionGroup* group : storedGroups()) group->Save();
    m_recentFiles.save(m_profile);
}

std::vector<CQvDoc*> CQvApp::drawingDocuments() const {
    std::vector<CQvDoc*> drawings;
    for (Document* document : GetTemplate(kDrawingTemplate).documents()) {
        // The cast holds because CreateMainFrame makes this template with CQvDoc as its document
        // type.
        drawings.push_back(static_cast<CQvDoc*>(document));
    }
    return drawings;
}

Document* CQvApp::GetDirTreeDocument() const {
    const std::vector<Document*> trees = GetTemplate(kDirTreeTemplate).documents();
    return trees.empty() ? nullptr : trees.front();
}

// Stops at the first template that answers false; those after it are not asked.
bool CQvApp::SaveAllModified() const {
    return std::ranges::all_of(m_pTemplates, &DocumentTemplate::SaveAllModified);
}

void CQvApp::CloseAllDocuments() {
    for (const auto& documentTemplate : m_pTemplates) documentTemplate->CloseAllDocuments();
}

// Made on first use and then kept, so a printer name set by printAndEnd still holds when the view
// prints.
QPrinter& CQvApp::printer() {
    if (!m_printer) m_printer = desktop::makeDefaultPrinter();
    return *m_printer;
}

bool CQvApp::ApplyPrintOrientation() {
    printer().setPageOrientation(m_printOptions.m_nLandscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
    return true;
}
