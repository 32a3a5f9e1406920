/*
 * Builds the main window and finds the document the user is working on. GetActiveDocument asks
 * GetActiveView, which asks MDIGetActive, and each gives null when no document frame has a view.
 * The window's placement is written to the profile on closing and read back by
 * RestoreWindowPlacement. Dropped files go to the application to be opened.
 */
#include "viewer/shell/frames/main_frame.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "viewer/resources/text/shell.h"
#include "viewer/shell/application.h"
#include "viewer/shell/frames/window_placement.h"
#include "viewer/support/popup_menu.h"

namespace {

constexpr QSize kFirstSize(1100, 760);
// Serves only to measure a minimum width, so that the coordinate panes do not jump as the numbers
// change.
constexpr char kWidestCoordinate[] = "-0000000.00000";

QLabel* newPane() {
    auto* pane = new QLabel;
    // Keeps Qt from reading a text with tags in it as rich text.
    pane->setTextFormat(Qt::PlainText);
    pane->setIndent(pane->fontMetrics().averageCharWidth());
    return pane;
}

}  // namespace

CMainFrame::CMainFrame() : m_area(new QMdiArea) {
    setWindowTitle(text::kProgramName);
    setAcceptDrops(true);
    resize(kFirstSize.boundedTo(screen()->availableSize()));
    m_area->setFrameShape(QFrame::NoFrame);
    setCentralWidget(m_area);

    createActions();
    createMenus();
    createStatusBar();
    m_toolBars.CreateToolBars(*this, *this);
    bindCommands();
    bindWindowCommands();
    // The signal comes each time the event loop is about to wait, so updateCommands runs often and
    // must stay quick.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CMainFrame::updateCommands);
}

// Left to the base class, the area would be deleted only after the members of this class had gone.
CMainFrame::~CMainFrame() {
    // The frames may still call the application while they go.
    delete m_area;
}

// The order of creation fixes the numbers that SetStatusPrompt and statusText take: 0 is the
// prompt, 1 to 3 are X, Y and Z.
void CMainFrame::createStatusBar() {
    QLabel* prompt = m_panes.emplace_back(newPane());
    // With the Ignored policy a long prompt cannot force the window to grow wider.
    prompt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    prompt->setText(text::kReady);
    statusBar()->addWidget(prompt, 1);
    for (const char* axis : {"X", "Y", "Z"}) {
        QLabel* pane = m_panes.emplace_back(newPane());
        pane->setToolTip(QString("%1 coordinate of the pointer").arg(axis));
        pane->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(kWidestCoordinate));
        statusBar()->addPermanentWidget(pane);
    }
    statusBar()->setVisible(QvApp().m_screenOptions.m_nStatusBar);
}

bool CMainFrame::SetStatusPrompt(int pane, const QString& text, bool inputMode) {
    if (pane < 0 || pane >= std::ssize(m_panes)) return false;
    QLabel& label = *m_panes[pane];
    const bool isNew = label.text() != text;
    label.setText(text);
    if (pane != kPromptPane) return true;

    // The overlay is made on first use and then kept; leaving input mode only hides it.
    if (inputMode && !m_promptOverlay) {
        m_promptOverlay = new QLineEdit(&label);
        m_promptOverlay->setReadOnly(true);
        m_promptOverlay->setFocusPolicy(Qt::ClickFocus);
    }
    if (m_promptOverlay) {
        // The label may have changed size since the last call, so the overlay is fitted anew each
        // time.
        m_promptOverlay->setGeometry(label.rect());
        m_promptOverlay->setText(text);
        m_promptOverlay->setVisible(inputMode);
    }
    // A temporary status message would cover the prompt.
    statusBar()->clearMessage();
    // The text must show during a long operation too.
    if (isNew) label.repaint();
    return true;
}

// A wrong number throws here, whereas SetStatusPrompt answers false.
QString CMainFrame::statusText(int pane) const {
    return m_panes.at(pane)->text();
}

void CMainFrame::addFrame(DocumentFrame* frame) {
    m_area->addSubWindow(frame);
    frame->resize(m_area->size() * 3 / 4);
}

// Frames without a view are left out. The list is in order of creation, on which the fallback in
// MDIGetActive relies.
std::vector<DocumentFrame*> CMainFrame::frames() const {
    std::vector<DocumentFrame*> open;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        auto* frame = dynamic_cast<DocumentFrame*>(window);
        if (frame && frame->GetActiveView()) open.push_back(frame);
    }
    return open;
}

DocumentFrame* CMainFrame::MDIGetActive() const {
    auto* current = dynamic_cast<DocumentFrame*>(m_area->currentSubWindow());
    if (current && current->GetActiveView()) return current;
    // When the current window does not qualify, the frame created last takes its place.
    const std::vector<DocumentFrame*> open = frames();
    return open.empty() ? nullptr : open.back();
}

DocumentView* CMainFrame::GetActiveView() const {
    const DocumentFrame* frame = MDIGetActive();
    return frame ? frame->GetActiveView() : nullptr;
}

Document* CMainFrame::GetActiveDocument() const {
    const DocumentView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CMainFrame::ActivateFrame(ShowCommand command) {
    QvShowWindow(*this, command);
    activateWindow();
}

void CMainFrame::RestoreWindowPlacement(ShowCommand command) {
    const auto stored =
        WindowPlacement::parse(QvApp().m_profile.GetString(kApplicationSection, kMainPlacementKey));
    if (stored) {
        // The screen that the window lay on may be gone.
        if (QGuiApplication::screenAt(stored->normalArea.center())) setGeometry(stored->normalArea);
        // kShowNormal counts as no special wish and gives way to the stored state. A caller that
        // asks for kShowMaximized gets it, whatever was stored.
        if (command == kShowNormal) command = stored->showCommand;
    }
    updateCommands();
    QvShowWindow(*this, command);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    CQvApp& app = QvShellApp();
    const BusyScope busy;
    // normalGeometry() gives the area without maximising, so that a maximised window can later
    // return to its former size. The settings are written before the user is asked about changes,
    // and so are kept even if the closing is then refused.
    app.m_profile.WriteString(kApplicationSection, kMainPlacementKey,
                              WindowPlacement::of(*this, normalGeometry()).text());
    m_toolBars.SaveBarState(*this);
    app.m_bTreeView = app.GetDirTreeDocument() != nullptr;
    event->setAccepted(app.SaveAllModified());
    if (event->isAccepted()) QCoreApplication::exit();
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
    // childAt gives the innermost widget, such as a button, so the search climbs through the
    // parents until it meets a bar. Elsewhere no menu opens.
    for (QWidget* part = childAt(event->pos()); part; part = part->parentWidget()) {
        if (qobject_cast<QToolBar*>(part) || part == statusBar()) {
            CQvPopupMenu::TrackFromMsg(*this, event->pos(), res::kBarMenu);
            return;
        }
    }
}

// Without acceptance here Qt delivers no drop, so anything but addresses is turned away at this
// point.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// The copy action tells the source to keep its files. The addresses are copied into the delayed
// call because the event does not outlive this method.
void CMainFrame::dropEvent(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The program that dragged the files must not wait for their messages.
    QTimer::singleShot(0, this, [this, addresses = event->mimeData()->urls()] {
        ActivateFrame();
        for (const QUrl& address : addresses) {
            // The name is passed as an encoded address and not as a path: "my plan.dwg" ends in
            // "my%20plan.dwg".
            QvApp().OpenDocumentFile(address.toEncoded().toStdString());
        }
    });
}
