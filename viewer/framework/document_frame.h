#pragma once

#include <QMdiSubWindow>
#include <QPointer>

#include "viewer/framework/document_view.h"
#include "viewer/services/main_frame_services.h"

/// Shows the window in that way, and raises it.
void QvShowWindow(QWidget& window, ShowCommand command);

/// The window of one view, inside the main frame.
class DocumentFrame : public QMdiSubWindow, public CommandTarget {
public:
    DocumentFrame();

    /// Takes the view that the frame is for.
    void setView(DocumentView* view);
    /// Destroying the frame's own view closes the frame.
    virtual void destroyView(DocumentView* view);

    /// The view that has the focus or had it last.
    DocumentView* GetActiveView() const;
    Document* GetActiveDocument() const;

    virtual void ActivateFrame(ShowCommand command = kShowAsItIs);
    virtual void OnMDIActivate(bool isActive);

    /// The active view, its document, and this frame.
    virtual CommandRoute commandRoute();

    void updateTitle();

protected:
    /// Makes what fills the frame; here, the view itself.
    virtual QWidget* OnCreateClient(DocumentView* view);
    DocumentView* ownView() const { return m_view; }
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<DocumentView> m_view;
};

/// The frame of a drawing.
class CQvFrame : public DocumentFrame {
public:
    /// The first document fills the main frame.
    void ActivateFrame(ShowCommand command = kShowAsItIs) override;
    void OnMDIActivate(bool isActive) override;
};
