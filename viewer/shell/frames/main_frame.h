/*
 * Declares the main window as the hub between the menus and tool bars, which share one QAction per
 * command id, and the handlers that carry the commands out. A triggered action runs through
 * SendCommand at once, or waits in the queue of PostCommand while m_menuTracking is set.
 * updateCommands asks the handlers on the same route which actions are enabled, checked or
 * relabelled.
 */
#pragma once

#include <deque>
#include <map>

#include "viewer/framework/document_frame.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/shell/frames/tool_bar_set.h"

class QLabel;
class QLineEdit;
class QMdiArea;

/// The main window, with the menus, tool bars, status bar and the frames of all documents.
class CMainFrame : public CMainFrameServices {
public:
    CMainFrame();
    ~CMainFrame() override;

    bool SendCommand(cmd::Id id) override;
    void PostCommand(cmd::Id id) override;
    void runPostedCommands() override;

    void updateCommands() override;
    // The lookup throws for an id that has no action, so the actions have to exist before any menu
    // or tool bar is filled.
    QAction* action(cmd::Id id) const override { return m_actions.at(id); }
    void fillMenu(QMenu& menu, const res::Menu& items) override;
    bool enableSubmenus(QMenu& menu) const override;

    bool SetStatusPrompt(int pane, const QString& text, bool inputMode = false) override;
    QString statusText(int pane) const override;

    void SetStateFlag(int value) override { m_menuTracking = value; }

    void addFrame(DocumentFrame* frame) override;
    std::vector<DocumentFrame*> frames() const override;
    DocumentFrame* MDIGetActive() const override;
    DocumentView* GetActiveView() const override;
    Document* GetActiveDocument() const override;

    void ActivateFrame(ShowCommand command = kShowAsItIs) override;
    void RestoreWindowPlacement(ShowCommand command);
    CToolBarSet& toolBars() { return m_toolBars; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createStatusBar();
    void bindCommands();
    void bindWindowCommands();
    CommandRoute commandRoute();
    bool mayRunPostedCommands() const;
    void fillRecentFiles(QMenu& menu);
    void listWindows(QMenu& menu);
    void OnInitMenuPopup();
    void OnPrintArea();
    void OnFileTypes();

    QMdiArea* m_area;
    CToolBarSet m_toolBars;
    std::map<cmd::Id, QAction*> m_actions;
    std::vector<QLabel*> m_panes;
    QLineEdit* m_promptOverlay = nullptr;
    // Commands waiting for runPostedCommands, oldest first.
    std::deque<cmd::Id> m_postedCommands;
    // While this is not zero, triggered actions are queued instead of run, and the queue stands
    // still. Whoever sets it has to set it back to 0.
    int m_menuTracking = 0;
    /// Watches every menu that the frame fills.
    QObject* m_greyedPrompts = nullptr;
};
