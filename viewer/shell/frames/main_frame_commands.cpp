/*
 * Builds the actions and menus of the main window and carries each chosen command to a handler.
 * createActions makes one QAction per command, and fillMenu puts these same actions into the
 * menus, so one pass of updateCommands refreshes a command wherever it shows. A triggered action
 * reaches SendCommand directly or through the queue of PostCommand; SendCommand runs it along
 * commandRoute and then refreshes the actions. Opening a menu of the menu bar refreshes them too.
 * While a BusyScope is held, neither the refresh nor the queue goes on.
 */
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "platform/system/paths.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/print_area_dialog.h"
#include "viewer/resources/commands.h"
#include "viewer/resources/icons.h"
#include "viewer/shell/application.h"
#include "viewer/shell/dialogs/tip_dialog.h"
#include "viewer/shell/frames/main_frame.h"
#include "viewer/shell/registration/file_types_page.h"

namespace {

// How long a queue that may not run yet waits before it looks again.
constexpr int kRetryMilliseconds = 50;
// An object name, by which listWindows finds its own earlier entries among the fixed items of the
// menu.
constexpr char kListedWindow[] = "listed window";
constexpr char kRecentFilesMenu[] = "recent files";
/// The text that a command shows when no handler gives it another.
constexpr char kOwnText[] = "own text";
/// What the status bar says while the pointer rests on the command greyed.
constexpr char kGreyedPrompt[] = "greyed prompt";
constexpr std::pair<StatusPane, cmd::Id> kCoordinatePanes[] = {
    {kXPane, cmd::kPaneX}, {kYPane, cmd::kPaneY}, {kZPane, cmd::kPaneZ}};

/// Keys go to the window that has the focus. A box that has just come up may not have it yet, and
/// the keys typed meanwhile would otherwise run the frame's commands behind it.
class ModalShortcutGuard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true swallows the event, so the action is not triggered. The filter sits on
        // the actions because Qt delivers a shortcut as an event to the action that owns it.
        return event->type() == QEvent::Shortcut && QApplication::activeModalWidget() != nullptr;
    }
};

/// A menu gives no status tip for a greyed item; this says, of those that have one, why it is
/// greyed while the pointer rests on it.
class GreyedPrompts : public QObject {
public:
    GreyedPrompts(QStatusBar& statusBar, QObject* parent)
        : QObject(parent), m_statusBar(statusBar) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        QString prompt;
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QAction* item = menu->actionAt(at);
            // An item that can be chosen leaves the prompt empty, which makes show() take back the
            // earlier one.
            if (item && !item->isEnabled()) prompt = item->property(kGreyedPrompt).toString();
        } else if (event->type() != QEvent::Leave && event->type() != QEvent::Hide) {
            return false;
        }
        // After the menu's own handling of the move, which clears the status bar.
        QTimer::singleShot(0, this, [this, prompt] { show(prompt); });
        // The menu still has to see the event, to move its highlight.
        return false;
    }

private:
    void show(const QString& prompt) {
        if (!prompt.isEmpty()) {
            m_statusBar.showMessage(prompt);
        } else if (!m_shown.isEmpty() && m_statusBar.currentMessage() == m_shown) {
            // Only this text goes: the tip of an item that can be chosen stays.
            m_statusBar.clearMessage();
        }
        m_shown = prompt;
    }

    QStatusBar& m_statusBar;
    // The last prompt passed to show(), empty when there was none. Comparing it with the bar's
    // present text tells this object's message from one set elsewhere.
    QString m_shown;
};

void showLabel(QAction& action, const CommandHandler* handler) {
    // The first call keeps the original text before any label can replace it. If a handler turns
    // "Undo" into "Undo Move" and later gives no label, the kept "Undo" comes back.
    if (!action.property(kOwnText).isValid()) action.setProperty(kOwnText, action.text());
    const std::optional<std::string> label = handler ? handler->label() : std::nullopt;
    action.setText(label ? QString::fromStdString(*label) : action.property(kOwnText).toString());
}

QString numberedLabel(int number, QString name) {
    // A doubled ampersand shows as a plain one instead of marking an access key: 3 and "A&B.dwg"
    // give "&3 A&&B.dwg", shown as "3 A&B.dwg" with 3 as the key.
    return QString("&%1 %2").arg(number).arg(name.replace('&', "&&"));
}

}  // namespace

void CMainFrame::createActions() {
    auto* shortcutGuard = new ModalShortcutGuard(this);
    for (const res::Command& command : res::commands()) {
        auto* action = new QAction(res::icon(command.icon), command.label, this);
        action->installEventFilter(shortcutGuard);
        action->setStatusTip(command.prompt);
        action->setWhatsThis(command.prompt);
        // An empty string means that the command has no such text. The pointer itself must not be
        // null, and the same holds for the shortcuts.
        if (*command.greyedPrompt) action->setProperty(kGreyedPrompt, command.greyedPrompt);
        if (*command.shortcuts) {
            action->setShortcuts(QKeySequence::listFromString(command.shortcuts));
            // shortcut() is the first key of the list, so the tool tip names only that one,
            // although the others work as well.
            const QString keys = action->shortcut().toString(QKeySequence::NativeText);
            action->setToolTip(action->iconText() + " (" + keys + ')');
        }
        connect(action, &QAction::triggered, [this, id = command.id] {
            // A context menu runs within an event of the view, which the command may destroy.
            if (m_menuTracking) return PostCommand(id);
            SendCommand(id);
        });
        m_actions[command.id] = action;
    }
}

void CMainFrame::createMenus() {
    for (const res::MenuItem& item : res::menuBar()) {
        QMenu* menu = menuBar()->addMenu(item.title);
        fillMenu(*menu, item.items);
        // Submenus need no such connection, since opening the menu above them has already
        // refreshed their actions.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::OnInitMenuPopup);
        if (menu->title() == res::kWindowMenuTitle) {
            connect(menu, &QMenu::aboutToShow, [this, menu] { listWindows(*menu); });
        }
    }
}

void CMainFrame::fillMenu(QMenu& menu, const res::Menu& items) {
    if (!m_greyedPrompts) m_greyedPrompts = new GreyedPrompts(*statusBar(), this);
    // One filter serves all menus. The recursion below installs it on the submenus too, because
    // each menu receives its own mouse events.
    menu.installEventFilter(m_greyedPrompts);
    for (const res::MenuItem& item : items) {
        if (item.title) {
            fillMenu(*menu.addMenu(item.title), item.items);
        } else if (item.id == res::kSeparator) {
            menu.addSeparator();
        } else if (item.id == cmd::kFirstRecentFile) {
            // The name lets enableSubmenus recognise this menu. fillRecentFiles clears the whole
            // menu at each opening, so a fixed item placed beside kFirstRecentFile would vanish.
            menu.setObjectName(kRecentFilesMenu);
            connect(&menu, &QMenu::aboutToShow, [this, &menu] { fillRecentFiles(menu); });
        } else {
            menu.addAction(action(item.id));
        }
    }
}

void CMainFrame::fillRecentFiles(QMenu& menu) {
    menu.clear();
    int number = 0;
    for (const std::string& path : QvApp().m_recentFiles.paths()) {
        const std::string name(platform::fileNameOf(path));
        // The path is captured by copy, because opening the file may remove it from the very list
        // that this loop walks.
        QAction* entry = menu.addAction(numberedLabel(++number, QString::fromStdString(name)),
                                        [path] { QvApp().OpenDocumentFile(path); });
        entry->setStatusTip(QString::fromStdString(path));
    }
    if (number == 0) menu.addAction("No Recent Files")->setEnabled(false);
}

void CMainFrame::listWindows(QMenu& menu) {
    // The separator bears the same name as the entries, so it goes with them and does not pile up
    // from one opening to the next.
    qDeleteAll(menu.findChildren<QAction*>(kListedWindow));
    menu.addSeparator()->setObjectName(kListedWindow);
    int number = 0;
    for (DocumentFrame* frame : frames()) {
        // With the frame as the receiver, Qt drops the connection when the frame is destroyed, so
        // an old entry cannot call a frame that is gone.
        QAction* entry = menu.addAction(numberedLabel(++number, frame->windowTitle()), frame,
                                        [frame] { frame->ActivateFrame(); });
        entry->setObjectName(kListedWindow);
        entry->setCheckable(true);
        entry->setChecked(frame == MDIGetActive());
    }
}

void CMainFrame::OnInitMenuPopup() {
    // The tool is finished before the refresh, so that the menu shows the commands as they stand
    // after it.
    if (auto* view = dynamic_cast<CQvView*>(GetActiveView())) view->FinishTool();
    updateCommands();
    for (CQvDoc* document : QvApp().drawingDocuments()) {
        document->UpdateAllViews(nullptr, kHintEndTool);
    }
}

CommandRoute CMainFrame::commandRoute() {
    DocumentFrame* frame = MDIGetActive();
    // The active frame's part comes first. This window and the application follow even when no
    // document is open. The route holds plain pointers and the active frame changes, so it is
    // built afresh for each use and not kept.
    CommandRoute route = frame ? frame->commandRoute() : CommandRoute();
    route.insert(route.end(), {this, &QvApp()});
    return route;
}

bool CMainFrame::SendCommand(cmd::Id id) {
    // The scope ends with the lambda, before updateCommands, which does nothing while a scope is
    // held.
    const bool hasRun = [&] {
        const BusyScope busy;
        return runCommand(commandRoute(), id);
    }();
    updateCommands();
    return hasRun;
}

void CMainFrame::PostCommand(cmd::Id id) {
    m_postedCommands.push_back(id);
    // Each post starts its own timer. One run may empty the queue for the others, which then find
    // nothing to do.
    QTimer::singleShot(0, this, &CMainFrame::runPostedCommands);
}

bool CMainFrame::mayRunPostedCommands() const {
    // The tips may be left open for hours while another program drives the viewer.
    QWidget* dialog = QApplication::activeModalWidget();
    return !BusyScope::isHeld() && !m_menuTracking && (!dialog || dynamic_cast<CQvTipDlg*>(dialog));
}

void CMainFrame::runPostedCommands() {
    while (!m_postedCommands.empty()) {
        // Asked again before each command, since the one before may have changed the answer. What
        // may not run yet stays in the queue, in its order.
        if (!mayRunPostedCommands()) {
            return QTimer::singleShot(kRetryMilliseconds, this, &CMainFrame::runPostedCommands);
        }
        const cmd::Id id = m_postedCommands.front();
        // Taken off before it runs, so that a run of the queue from an event loop inside the
        // command cannot start it a second time.
        m_postedCommands.pop_front();
        SendCommand(id);
    }
}

void CMainFrame::updateCommands() {
    // A document may be half loaded behind a dialog.
    if (BusyScope::isHeld() || QApplication::activeModalWidget()) return;
    const CommandRoute route = commandRoute();
    for (const auto& [id, action] : m_actions) {
        const CommandHandler* handler = findHandler(route, id);
        const std::optional<bool> isChecked = handler ? handler->isChecked() : std::nullopt;
        // A command without a handler on the route is greyed.
        action->setEnabled(handler && handler->isEnabled());
        action->setCheckable(isChecked.has_value());
        // This does not emit triggered, the signal that createActions connects, so refreshing a
        // check mark never runs the command.
        action->setChecked(isChecked.value_or(false));
        showLabel(*action, handler);
    }
    for (const auto& [pane, id] : kCoordinatePanes) {
        // Clearing repaints, and a repaint wakes the program again: only what changed.
        QLabel& label = *m_panes[pane];
        // The handler is there even without a document: bindCommands binds the pane ids on this
        // window, which is always on the route. That binding and the status bar panes must
        // therefore exist before the first refresh.
        if (!label.text().isEmpty() && !findHandler(route, id)->isEnabled()) label.clear();
    }
    for (QAction* menu : menuBar()->actions()) {
        // The result is not used here, so the titles in the menu bar stay enabled even when all
        // their items are greyed.
        if (menu->menu()) enableSubmenus(*menu->menu());
    }
}

bool CMainFrame::enableSubmenus(QMenu& menu) const {
    // Its entries are made when it opens.
    if (menu.objectName() == kRecentFilesMenu) return !QvApp().m_recentFiles.paths().empty();
    bool hasEnabledItem = false;
    for (QAction* item : menu.actions()) {
        // The submenu is settled first, because the next line reads whether its item is enabled. A
        // submenu with two greyed items returns false and is greyed itself. The loop does not stop
        // at the first enabled item, or later submenus would keep their old state.
        if (QMenu* submenu = item->menu()) item->setEnabled(enableSubmenus(*submenu));
        hasEnabledItem |= !item->isSeparator() && item->isEnabled();
    }
    return hasEnabledItem;
}

void CMainFrame::bindCommands() {
    for (const auto& [pane, id] : kCoordinatePanes) on(id).enabledIf(QvUpdateDisable);
    on(cmd::kPaneSpare).enabledIf(QvUpdateEnable);
    on(cmd::kPrintArea, [this] { OnPrintArea(); });
    on(cmd::kFileTypes, [this] { OnFileTypes(); });

    on(cmd::kStatusBar, [this] {
        // Read before the switch: when the bar is hidden it is about to be shown, so the option
        // becomes true.
        QvApp().m_screenOptions.m_nStatusBar = statusBar()->isHidden();
        // isHidden() tells whether the bar itself was hidden. isVisible() would also be false
        // while the main window is not on the screen.
        statusBar()->setVisible(statusBar()->isHidden());
    }).checkedIf([this] { return !statusBar()->isHidden(); });
    // GetNextBar moves the position on and returns null once it is 0, which ends the loop. The
    // tool bars have to be created earlier, or no command to show or hide them is bound.
    for (int position = 1; QToolBar* bar = m_toolBars.GetNextBar(position);) {
        on(CToolBarSet::idOf(*bar), [bar] { bar->setVisible(bar->isHidden()); }).checkedIf([bar] {
            return !bar->isHidden();
        });
    }
}

void CMainFrame::bindWindowCommands() {
    const auto hasWindow = [this] { return MDIGetActive() != nullptr; };
    const auto hasSeveral = [this] { return frames().size() > 1; };
    const auto hasFile = [this] {
        const auto* document = dynamic_cast<CQvBaseDoc*>(GetActiveDocument());
        // Neither a preview nor a missing document counts, so the handler of kNewWindow can use
        // the active document without testing it.
        return document && !document->m_bPreview;
    };
    on(cmd::kNewWindow, [this] {
        GetActiveDocument()->GetDocTemplate()->CreateNewFrame(*GetActiveDocument());
    }).enabledIf(hasFile);
    on(cmd::kCascadeWindows, [this] { m_area->cascadeSubWindows(); }).enabledIf(hasWindow);
    on(cmd::kTileWindows, [this] { m_area->tileSubWindows(); }).enabledIf(hasWindow);
    on(cmd::kNextWindow, [this] { m_area->activateNextSubWindow(); }).enabledIf(hasSeveral);
    on(cmd::kPreviousWindow, [this] { m_area->activatePreviousSubWindow(); }).enabledIf(hasSeveral);
}

void CMainFrame::OnPrintArea() {
    if (!QvAskPrintArea(nullptr)) return;
    // update() reaches only the widget it is called on, so each descendant gets its own call. The
    // repaints follow later, from the event loop.
    for (QWidget* part : findChildren<QWidget*>()) part->update();
}

void CMainFrame::OnFileTypes() {
    FormDialog dialog("File Types", this);
    // The layout gives the page to the dialog, which deletes it. OnOK runs while the dialog still
    // exists, and only when it was accepted.
    auto* page = new CPageRegistry;
    dialog.body().addWidget(page, 1);
    if (dialog.DoModal()) page->OnOK();
}
