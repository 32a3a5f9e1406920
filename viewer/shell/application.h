#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "viewer/framework/document_template.h"
#include "viewer/io/brisio.h"
#include "viewer/services/option_groups.h"
#include "viewer/services/palette.h"
#include "viewer/services/profile.h"
#include "viewer/services/recent_files.h"

class CMainFrame;
class CQvDDEServer;
class CQvDoc;
class CQvEngine;
class CTreeOptionsDlg;
class QPrinter;
class QWidget;
struct CQvCommandLineInfo;

enum TemplateIndex { kDrawingTemplate, kDocumentViewerTemplate, kDirTreeTemplate, kTemplateCount };

/// The viewer: its start and end, its settings, its documents, and the commands that need none.
/// One exists at a time, after the QApplication.
class CQvApp : public QObject, public CommandTarget {
public:
    CQvApp();
    ~CQvApp() override;

    /// The arguments are without the program's name. False means that the program is to end.
    bool InitInstance(const std::vector<std::string>& arguments);
    /// Follows `InitInstance` whatever that answered, and gives the program's exit code.
    int ExitInstance();

    /// The step of the start-up that makes the templates, the hidden main frame and the DDE server.
    void CreateMainFrame();
    CMainFrame* mainFrame() const { return m_mainFrame.get(); }

    DocumentTemplate& GetTemplate(TemplateIndex index) const { return *m_pTemplates[index]; }
    std::vector<CQvDoc*> drawingDocuments() const;
    Document* GetDirTreeDocument() const;
    bool SaveAllModified() const;
    void CloseAllDocuments();

    void OnFileOpen();
    /// Opens a file or a web address, or activates the document that has it open. Null on a
    /// failure, which has been reported.
    Document* OpenDocumentFile(const std::string& name);
    Document* OpenDocumentById(const std::string& id, bool asReadOnly);
    /// The file types of File Open, as the filter of a `brisio::DialogRecord`.
    std::string GetFileFilter();

    void LoadSettings();
    void SaveSettings();
    const CQvPalette* GetPalette() const { return &m_palette; }

    /// Answers the previous owner of the missing-font and missing-xref dialogs.
    QWidget* SetHandlerParent(QWidget* parent);

    /// The printer with the user's paper and orientation, made on first use.
    QPrinter& printer();
    /// Gives the printer the orientation of the print options.
    bool ApplyPrintOrientation();

    void DoOptions(int initialPage);
    /// Adds the general pages to the dialog, runs it and applies them. True for OK.
    bool ApplyOptions(CTreeOptionsDlg& dialog);

    /// Shows the manual at the topic of a help context, or at its contents.
    void WinHelp(int context = 0);

    void OnFileCompare();
    void OnCompareSettings();
    void OnFileConvert();

    /// File Open starts next in the folder of this full path.
    void SetWorkDirOf(const std::string& fullPath);

    Profile m_profile;
    RecentFiles m_recentFiles;
    std::string m_szModuleDir;             ///< ends in '/'
    std::string m_szWorkDir;               ///< where File Open starts; ends in '/'
    std::vector<std::string> m_tempFiles;  ///< deleted at the end

    /// Of the file that is being opened.
    brisio::OpenParam m_openParam1 = 0;
    brisio::OpenParam m_openParam2 = 0;

    QPointer<QWidget> m_pHandlerParent;
    QPointer<QWidget> m_pMissingFileDialog;  ///< the one that opened last
    int m_nFileOpenFilter = 0;
    int m_nInfoMode = 0;
    /// The service that the entity information talks to; empty while there is no conversation.
    std::string m_hDdeClientConv;
    int m_nPickAperture = 16;
    int m_nPickHighlight = 0;
    int m_nDialogValue = 0;
    bool m_bBatchMode = false;  ///< printing asks nothing, and drawing gives no notices
    bool m_bTreeView = false;
    bool m_bSaveSettings = true;
    bool m_bSettingsImported = false;

    CDwgOptGroup m_dwgOptions;
    C3DSolidOptGroup m_solidOptions;
    CRastOptGroup m_rasterOptions;
    CHybridOptGroup m_hybridOptions;
    CRedOptGroup m_redOptions;
    CPrintOptGroup m_printOptions;
    CNoteOptGroup m_noteOptions;
    CLinkOptGroup m_linkOptions;
    CDLOptGroup m_displayListOptions;
    CHpglOptGroup m_hpglOptions;
    CScreenOptGroup m_screenOptions;
    CFontMapOptGroup m_fontMapOptions;
    CSettingsOptGroup m_snapOptions;
    CSettings2OptGroup m_markerOptions;
    CCompareOptGroup m_compareOptions;
    CNotifyOptGroup m_notifyOptions;
    CTextDataOptGroup m_textOptions;
    CMiscOptGroup m_miscOptions;
    CPenOptGroup m_pens;

    // The command line's three steps.
    void ApplyCommandLine(const CQvCommandLineInfo& info);
    void ImportIniSettings(const CQvCommandLineInfo& info);
    bool ApplyCommandLineToDocuments(const CQvCommandLineInfo& info);
    /// Opens the files that the command line names, then applies its switches to them. False when
    /// none of them opened.
    bool ProcessShellCommand(const CQvCommandLineInfo& info);

private:
    bool startEngine();
    bool printAndEnd(const CQvCommandLineInfo& info);
    void ShowTipsAtStartup();
    void destroyMainFrame();
    std::vector<COptionGroup*> storedGroups();

    void bindFileCommands();
    void bindWindowCommands();
    void bindHelpCommands();
    void OnOptions() { DoOptions(0); }
    void OnCloseAll();
    void OnPrintSetup();
    void OnToggleDirTree();
    bool canCompare() const;
    bool canConvert() const;

    Document* findOpenDocument(const std::string& path) const;
    Document* openWithTemplate(const std::string& path);
    Document* openChosenFile(const brisio::ChosenFile& file);
    Document* openMarkupById(const std::string& id, const std::string& documentId, bool asReadOnly);

    CQvPalette m_palette;
    std::unique_ptr<CQvEngine> m_engine;
    std::unique_ptr<DocumentTemplate> m_pTemplates[kTemplateCount];
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CQvDDEServer> m_pDdeServer;
    std::unique_ptr<QPrinter> m_printer;
    int m_exitCode = 0;
};

CQvApp& QvApp();

/// There is one from `CreateMainFrame` to `ExitInstance`.
CMainFrame& QvMainFrame();
