#pragma once

#include <QMainWindow>
#include <deque>
#include <map>

#include "viewer/framework/document_frame.h"
#include "viewer/resources/menus.h"
#include "viewer/shell/frames/tool_bar_set.h"

class QLabel;
class QLineEdit;
class QMdiArea;

enum StatusPane { kPromptPane, kXPane, kYPane, kZPane };

/// The main window, with the menus, tool bars, status bar and the frames of all documents.
class CMainFrame : public QMainWindow, public CommandTarget {
public:
    CMainFrame();
    ~CMainFrame() override;

    /// Offers a command to the active view, its document, its frame, this frame and the
    /// application. False if it is disabled.
    bool SendCommand(cmd::Id id);
    /// The same, once the running command and any dialog have ended.
    void PostCommand(cmd::Id id);
    void runPostedCommands();

    /// Holds posted commands back, so that none closes a document under the code that uses it.
    struct BusyScope {
        BusyScope();
        ~BusyScope();
    };

    /// Enables and checks the menu items and buttons now, as happens whenever the program is idle.
    void updateCommands();
    QAction* action(cmd::Id id) const { return m_actions.at(id); }
    void fillMenu(QMenu& menu, const res::Menu& items);
    /// A submenu can be opened only while one of its entries can be chosen. True when one of
    /// `menu`'s can.
    bool enableSubmenus(QMenu& menu) const;

    /// With `inputMode`, the prompt can be selected and copied.
    bool SetStatusPrompt(int pane, const QString& text, bool inputMode = false);
    QString statusText(int pane) const;

    /// Non-zero while a context menu is open.
    void SetStateFlag(int value) { m_menuTracking = value; }

    void addFrame(DocumentFrame* frame);
    std::vector<DocumentFrame*> frames() const;
    DocumentFrame* MDIGetActive() const;
    DocumentView* GetActiveView() const;
    Document* GetActiveDocument() const;

    void ActivateFrame(ShowCommand command = kShowAsItIs);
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
    std::deque<cmd::Id> m_postedCommands;
    int m_menuTracking = 0;
};

/// Shows a text in a pane of the status bar that belongs to a frame, or to a widget in it.
bool QvSetFramePrompt(QWidget* frame, int pane, const QString& text, bool inputMode);
