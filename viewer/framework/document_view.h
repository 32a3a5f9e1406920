#pragma once

#include <QAbstractScrollArea>

#include "viewer/framework/document.h"

/// A widget that shows a document. It paints on its `viewport()`, whose mouse and paint events
/// reach the usual handlers of this class. It has its document by `OnInitialUpdate`.
class DocumentView : public QAbstractScrollArea, public CommandTarget {
public:
    DocumentView();
    ~DocumentView() override;

    Document* GetDocument() const { return m_document; }
    DocumentFrame* GetParentFrame() const;

    /// Called once, when the view is in its frame and has not been painted. It may have been
    /// resized before.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(DocumentView* sender, UpdateHint hint, CQvSheet* sheet);
    virtual void OnActivateView(bool isActive);

    /// Prints on the application's printer with no dialog, as the switch `-print` asks. False when
    /// nothing was printed.
    virtual bool PrintDirect();

private:
    friend class Document;
    Document* m_document = nullptr;
};
