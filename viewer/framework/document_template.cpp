/*
 * Creates documents with their frames and views, and owns the documents until they close.
 * OpenDocumentFile() makes the document, loads it, names it and only then gives it a frame. A
 * closing document comes back through destroyDocument(), which frees it.
 */
#include "viewer/framework/document_template.h"

#include <algorithm>

#include "viewer/framework/document_frame.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

std::vector<Document*> DocumentTemplate::documents() const {
    std::vector<Document*> result;
    for (const auto& document : m_documents) result.push_back(document.get());
    return result;
}

Document* DocumentTemplate::OpenDocumentFile(const std::string& path) {
    const CMainFrameServices::BusyScope busy;
    Document* document = CreateNewDocument();
    document->SetTitle(text::kUntitled.utf8);
    if (!(path.empty() ? document->OnNewDocument() : document->OnOpenDocument(path))) {
        // The template has made no view yet, so this mainly drops the contents and frees the
        // document.
        document->OnCloseDocument();
        return nullptr;
    }
    // Set after loading, so that a file that failed to open does not reach the recent files.
    if (!path.empty()) document->SetPathName(path);
    CreateNewFrame(*document);
    return document;
}

Document* DocumentTemplate::CreateNewDocument() {
    Document* document = m_documents.emplace_back(m_newDocument()).get();
    document->m_template = this;
    return document;
}

DocumentView* DocumentTemplate::createView(Document& document) const {
    DocumentView* view = m_newView();
    document.AddView(*view);
    return view;
}

DocumentFrame* DocumentTemplate::CreateNewFrame(Document& document) const {
    DocumentFrame* frame = m_newFrame();
    DocumentView* view = createView(document);
    QvMainFrame().addFrame(frame);
    frame->setView(view);
    // The title was set before there was a frame, so it is passed on now that the view has one.
    document.updateFrameTitles();
    frame->ActivateFrame();
    view->OnInitialUpdate();
    QvMainFrame().updateCommands();
    return frame;
}

bool DocumentTemplate::SaveAllModified() const {
    return std::ranges::all_of(documents(), &Document::SaveModified);
}

// Does not ask about unsaved changes; SaveAllModified() does. Each close has to remove its
// document from m_documents for the loop to end.
void DocumentTemplate::CloseAllDocuments() {
    while (!m_documents.empty()) m_documents.back()->OnCloseDocument();
}

void DocumentTemplate::destroyDocument(Document* document) {
    const auto place = std::ranges::find(m_documents, document, &std::unique_ptr<Document>::get);
    // Holds the document past the erase, so that its destructor runs when m_documents no longer
    // lists it. The document must belong to this template.
    const std::unique_ptr<Document> last = std::move(*place);
    m_documents.erase(place);
}
