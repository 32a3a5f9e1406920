#pragma once

#include <QMainWindow>
#include <vector>

#include "viewer/resources/menus.h"
#include "viewer/services/command_target.h"

class Document;
class DocumentFrame;
class DocumentView;
class QAction;
class QMenu;

enum StatusPane { kPromptPane, kXPane, kYPane, kZPane };

/// How a window is to be shown. The numbers are stored in the profile.
enum ShowCommand { kShowAsItIs = -1, kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3 };

/// What documents, views and dialogs use of the main window: its commands, menus and status bar,
/// and the frames of the documents in it. The shell's main frame is the one implementation.
class CMainFrameServices : public QMainWindow, public CommandTarget {
public:
    /// Offers a command to the active view, its document, its frame, this frame and the
    /// application. False if it is disabled.
    virtual bool SendCommand(cmd::Id id) = 0;
    /// The same, once the running command and any dialog have ended.
    virtual void PostCommand(cmd::Id id) = 0;
    virtual void runPostedCommands() = 0;

    /// Holds posted commands back, so that none closes a document under the code that uses it.
    struct BusyScope {
        BusyScope();
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

        /// True while a scope lives anywhere.
        static bool isHeld();
    };

    /// Enables and checks the menu items and buttons now, as happens whenever the program is idle.
    virtual void updateCommands() = 0;
    virtual QAction* action(cmd::Id id) const = 0;
    virtual void fillMenu(QMenu& menu, const res::Menu& items) = 0;
    /// A submenu can be opened only while one of its entries can be chosen. True when one of
    /// `menu`'s can.
    virtual bool enableSubmenus(QMenu& menu) const = 0;

    /// With `inputMode`, the prompt can be selected and copied.
    virtual bool SetStatusPrompt(int pane, const QString& text, bool inputMode = false) = 0;
    virtual QString statusText(int pane) const = 0;

    /// Non-zero while a context menu is open.
    virtual void SetStateFlag(int value) = 0;

    virtual void addFrame(DocumentFrame* frame) = 0;
    virtual std::vector<DocumentFrame*> frames() const = 0;
    virtual DocumentFrame* MDIGetActive() const = 0;
    virtual DocumentView* GetActiveView() const = 0;
    virtual Document* GetActiveDocument() const = 0;

    virtual void ActivateFrame(ShowCommand command = kShowAsItIs) = 0;
};

/// There is one from the application's `CreateMainFrame` to its `ExitInstance`.
CMainFrameServices& QvMainFrame();

/// Shows a text in a pane of the status bar that belongs to a frame, or to a widget in it.
bool QvSetFramePrompt(QWidget* frame, int pane, const QString& text, bool inputMode);
