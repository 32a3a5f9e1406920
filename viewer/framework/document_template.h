#pragma once

#include <memory>

#include "viewer/framework/document.h"

/// One kind of document, with its frame and view; and the open documents of that kind.
class DocumentTemplate {
public:
    template <class DocumentClass, class FrameClass, class ViewClass>
    static std::unique_ptr<DocumentTemplate> make() {
        auto result = std::make_unique<DocumentTemplate>();
        result->m_newDocument = [] { return new DocumentClass; };
        result->m_newFrame = [] { return new FrameClass; };
        result->m_newView = [] { return new ViewClass; };
        return result;
    }

    /// In the order of their opening.
    std::vector<Document*> documents() const;

    /// Opens the file, or a new document for an empty path, in a frame of its own. Null on a
    /// failure, which has been reported.
    Document* OpenDocumentFile(const std::string& path);

    /// A document that has no view yet.
    Document* CreateNewDocument();
    /// A view of the document, which the caller places and then gives its initial update.
    DocumentView* createView(Document& document) const;
    /// Shows the document in one more frame.
    DocumentFrame* CreateNewFrame(Document& document) const;

    /// False as soon as the user keeps one document.
    bool SaveAllModified() const;
    void CloseAllDocuments();

private:
    friend class Document;
    void destroyDocument(Document* document);

    std::function<Document*()> m_newDocument;
    std::function<DocumentFrame*()> m_newFrame;
    std::function<DocumentView*()> m_newView;
    std::vector<std::unique_ptr<Document>> m_documents;
};
