#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "viewer/io/brisio.h"
#include "viewer/services/command_target.h"
#include "viewer/services/option_groups.h"
#include "viewer/services/palette.h"
#include "viewer/services/profile.h"
#include "viewer/services/recent_files.h"

class CMainFrameServices;
class CQvDoc;
class CTreeOptionsDlg;
class Document;
class DocumentTemplate;
class QPrinter;
class QWidget;

enum TemplateIndex { kDrawingTemplate, kDocumentViewerTemplate, kDirTreeTemplate, kTemplateCount };

/// What the documents, views, dialogs and settings of the viewer use of the application: the
/// settings, and the services that only the shell can give. The shell's application is the one
/// implementation; one exists at a time, from its construction to its destruction.
class CQvAppServices : public CommandTarget {
public:
    /// Null before the main frame is made and after it is gone.
    virtual CMainFrameServices* mainFrame() const = 0;

    virtual DocumentTemplate& GetTemplate(TemplateIndex index) const = 0;
    virtual std::vector<CQvDoc*> drawingDocuments() const = 0;

    /// Opens a file or a web address, or activates the document that has it open. Null on a
    /// failure, which has been reported.
    virtual Document* OpenDocumentFile(const std::string& name) = 0;
    virtual Document* OpenDocumentById(const std::string& id, bool asReadOnly) = 0;
    /// The file types of File Open, as the filter of a `brisio::DialogRecord`.
    virtual std::string GetFileFilter() = 0;

    /// The printer with the user's paper and orientation, made on first use.
    virtual QPrinter& printer() = 0;
    /// Gives the printer the orientation of the print options.
    virtual bool ApplyPrintOrientation() = 0;

    /// Adds the general pages to the dialog, runs it and applies them. True for OK.
    virtual bool ApplyOptions(CTreeOptionsDlg& dialog) = 0;

    /// Shows the manual at the topic of a help context, or at its contents.
    virtual void WinHelp(int context = 0) = 0;

    const CQvPalette* GetPalette() const { return &m_palette; }

    /// Answers the previous owner of the missing-font and missing-xref dialogs.
    QWidget* SetHandlerParent(QWidget* parent);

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

protected:
    /// Becomes what `QvApp()` answers. The settings start as their defaults, with the program's
    /// folder as the work folder.
    CQvAppServices();
    ~CQvAppServices() override;

    CQvPalette m_palette;
};

/// The application; there is one from its construction to its destruction.
CQvAppServices& QvApp();
