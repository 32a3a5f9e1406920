/*
 * Gives views their default behaviour: an update repaints the whole viewport, and destruction
 * detaches the view from its document if it has one.
 */
#include "viewer/framework/document_view.h"

#include "viewer/framework/document_frame.h"

DocumentView::DocumentView() {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
}

DocumentView::~DocumentView() {
    if (m_document) m_document->RemoveView(*this);
}

DocumentFrame* DocumentView::GetParentFrame() const {
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* frame = dynamic_cast<DocumentFrame*>(parent)) return frame;
    }
    return nullptr;
}

void DocumentView::OnInitialUpdate() {
    // Goes through the virtual OnUpdate, so a subclass that overrides only that gets this first
    // call too.
    OnUpdate(nullptr, kHintSheetAdded, nullptr);
}

void DocumentView::OnUpdate(DocumentView*, UpdateHint, CQvSheet*) {
    viewport()->update();
}

void DocumentView::OnActivateView(bool isActive) {
    if (isActive) setFocus();
}

bool DocumentView::PrintDirect() {
    return false;
}
