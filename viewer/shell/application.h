#pragma once

#include <QObject>
#include <memory>

#include "viewer/framework/document_template.h"
#include "viewer/services/application_services.h"

class CMainFrame;
class CQvDDEServer;
class CQvEngine;
struct CQvCommandLineInfo;

/// The viewer: its start and end, its settings, its documents, and the commands that need none.
/// One exists at a time, after the QApplication.
class CQvApp : public QObject, public CQvAppServices {
public:
    CQvApp();
    ~CQvApp() override;

    /// The arguments are without the program's name. False means that the program is to end.
    bool InitInstance(const std::vector<std::string>& arguments);
    /// Follows `InitInstance` whatever that answered, and gives the program's exit code.
    int ExitInstance();

    /// The step of the start-up that makes the templates, the hidden main frame and the DDE server.
    void CreateMainFrame();
    CMainFrameServices* mainFrame() const override;

    DocumentTemplate& GetTemplate(TemplateIndex index) const override {
        return *m_pTemplates[index];
    }
    std::vector<CQvDoc*> drawingDocuments() const override;
    Document* GetDirTreeDocument() const;
    bool SaveAllModified() const;
    void CloseAllDocuments();

    void OnFileOpen();
    Document* OpenDocumentFile(const std::string& name) override;
    Document* OpenDocumentById(const std::string& id, bool asReadOnly) override;
    std::string GetFileFilter() override;

    void LoadSettings();
    void SaveSettings();

    QPrinter& printer() override;
    bool ApplyPrintOrientation() override;

    void DoOptions(int initialPage);
    bool ApplyOptions(CTreeOptionsDlg& dialog) override;

    void WinHelp(int context = 0) override;

    void OnFileCompare();
    void OnCompareSettings();
    void OnFileConvert();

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

    std::unique_ptr<CQvEngine> m_engine;
    std::unique_ptr<DocumentTemplate> m_pTemplates[kTemplateCount];
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CQvDDEServer> m_pDdeServer;
    std::unique_ptr<QPrinter> m_printer;
    int m_exitCode = 0;
};

/// `QvApp()` as the shell knows it, with what only the shell uses.
CQvApp& QvShellApp();
