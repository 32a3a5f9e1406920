/*
 * Ties an MDI subwindow to one view: shows it, titles it, passes activation on and closes with it.
 * setView() comes first, since the title, the active view and the active document all start from
 * m_view. Closing works from both ends: closeEvent() asks the document and destroys the view,
 * while destroyView() destroys the view and closes the window.
 */
#include "viewer/framework/document_frame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <algorithm>

#include "viewer/resources/icons.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

void QvShowWindow(QWidget& window, ShowCommand command) {
    if (command == kShowMinimized) return window.showMinimized();
    if (command == kShowMaximized) {
        window.showMaximized();
    } else if (command == kShowNormal) {
        window.showNormal();
    } else if (window.isMinimized()) {
        // Clears only the minimised bit, so a window that was also maximised comes back maximised.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.show();
    window.raise();
}

DocumentFrame::DocumentFrame() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(res::icon("file"));
    // The main frame has these keys, and a key that two actions claim reaches neither.
    for (QAction* action : actions()) action->setShortcuts(QList<QKeySequence>());
    connect(this, &QMdiSubWindow::windowStateChanged,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // The exclusive or keeps the bits that changed, so maximising a window that is
                // already active does not report an activation.
                if ((before ^ now) & Qt::WindowActive) OnMDIActivate(now & Qt::WindowActive);
            });
}

void DocumentFrame::setView(DocumentView* view) {
    m_view = view;
    setWidget(OnCreateClient(view));
}

QWidget* DocumentFrame::OnCreateClient(DocumentView* view) {
    return view;
}

void DocumentFrame::destroyView(DocumentView* view) {
    const bool isOwnView = view == m_view;
    // Cleared before the delete, so that closeEvent(), reached through close(), finds no view to
    // ask about or destroy a second time.
    if (isOwnView) m_view = nullptr;
    delete view;
    if (isOwnView) close();
}

DocumentView* DocumentFrame::GetActiveView() const {
    if (!m_view) return nullptr;
    // Climbs from the focused widget to the nearest view, which need not be the frame's own; if
    // there is none, its own view answers.
    for (QWidget* part = focusWidget(); part; part = part->parentWidget()) {
        if (auto* view = dynamic_cast<DocumentView*>(part)) return view;
    }
    return m_view;
}

Document* DocumentFrame::GetActiveDocument() const {
    const DocumentView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void DocumentFrame::ActivateFrame(ShowCommand command) {
    const bool mustRestore = command == kShowAsItIs && isMinimized();
    QvShowWindow(*this, mustRestore ? kShowNormal : command);
    if (mdiArea()) mdiArea()->setActiveSubWindow(this);
}

void DocumentFrame::OnMDIActivate(bool isActive) {
    if (DocumentView* view = GetActiveView()) view->OnActivateView(isActive);
}

CommandRoute DocumentFrame::commandRoute() {
    return {GetActiveView(), GetActiveDocument(), this};
}

void DocumentFrame::updateTitle() {
    const Document* document = m_view ? m_view->GetDocument() : nullptr;
    if (!document) return;
    const std::vector<DocumentView*>& views = document->views();
    QString title = QString::fromStdString(document->GetTitle());
    if (views.size() > 1) {
        // With two views, the second has index 1 and gets ":2", so a modified plan.dwg reads
        // "plan.dwg:2 *".
        title += ':' + QString::number(std::ranges::find(views, m_view.get()) - views.begin() + 1);
    }
    setWindowTitle(document->IsModified() ? title + " *" : title);
}

void DocumentFrame::closeEvent(QCloseEvent* event) {
    if (m_view && !m_view->GetDocument()->CanCloseFrame(this)) return event->ignore();
    if (m_view) destroyView(m_view);
    QMdiSubWindow::closeEvent(event);
}

void CQvFrame::ActivateFrame(ShowCommand command) {
    const auto isOther = [this](const DocumentFrame* frame) { return frame != this; };
    // The template adds this frame to the main frame before activating it, so the search has to
    // leave it out.
    const bool isFirst = isHidden() && std::ranges::none_of(QvMainFrame().frames(), isOther);
    DocumentFrame::ActivateFrame(isFirst ? kShowMaximized : command);
}

void CQvFrame::OnMDIActivate(bool isActive) {
    DocumentFrame::OnMDIActivate(isActive);
    if (CMainFrameServices* frame = QvApp().mainFrame())
        frame->SetStatusPrompt(kPromptPane, text::kReady);
}
