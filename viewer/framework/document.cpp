/*
 * Keeps a document's name, modified state and list of views in step with the frames that show
 * them. A change of title or state is passed on to the frame of each view. Closing may start from
 * the command, the template or the loss of the last view, and ends in OnCloseDocument(), which
 * destroys the views, then the contents, then the document through its template.
 */
#include "viewer/framework/document.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/paths.h"
#include "viewer/framework/document_frame.h"
#include "viewer/framework/document_template.h"
#include "viewer/framework/document_view.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"

Document::Document() {
    on(cmd::kFileClose, [this] {
        if (SaveModified()) OnCloseDocument();
    });
}

void Document::SetTitle(const std::string& title) {
    m_title = title;
    updateFrameTitles();
}

void Document::SetPathName(const std::string& path, bool addToRecentFiles) {
    m_pathName = platform::absolutePath(path);
    SetTitle(std::string(platform::fileNameOf(m_pathName)));
    if (addToRecentFiles) QvApp().m_recentFiles.add(m_pathName);
}

void Document::SetModifiedFlag(bool isModified) {
    m_isModified = isModified;
    updateFrameTitles();
}

void Document::AddView(DocumentView& view) {
    view.m_document = this;
    m_views.push_back(&view);
}

void Document::RemoveView(DocumentView& view) {
    std::erase(m_views, &view);
    // OnCloseDocument() is already emptying the list, and must not be entered again when the last
    // view goes.
    if (m_isClosing) return;
    if (m_views.empty()) {
        OnCloseDocument();
    } else {
        updateFrameTitles();
    }
}

void Document::UpdateAllViews(DocumentView* sender, UpdateHint hint, CQvSheet* sheet) {
    // Goes through a copy, since an update that adds or removes views would upset iterators into
    // m_views.
    for (DocumentView* view : std::vector(m_views)) {
        if (view != sender) view->OnUpdate(sender, hint, sheet);
    }
}

bool Document::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnOpenDocument(const std::string& path) {
    // Checked before DeleteContents(), so an unreadable path leaves the present contents alone.
    if (!checkReadable(path)) return false;
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

void Document::DeleteContents() {
    m_isModified = false;
}

bool Document::SaveModified() {
    return true;
}

bool Document::CanCloseFrame(DocumentFrame* frame) {
    for (const DocumentView* view : m_views) {
        if (view->GetParentFrame() != frame) return true;
    }
    return SaveModified();
}

void Document::OnCloseDocument() {
    m_isClosing = true;
    // Ends only if destroying a view takes it out of m_views, as RemoveView() does.
    while (DocumentView* view = firstView()) {
        if (DocumentFrame* frame = view->GetParentFrame()) {
            frame->destroyView(view);
        } else {
            delete view;
        }
    }
    DeleteContents();
    // Destroys this object, so no member can be used afterwards.
    if (m_template) m_template->destroyDocument(this);
}

bool Document::checkReadable(const std::string& path) {
    const bool isAccessible = access(path.c_str(), R_OK) == 0;
    // errno is read at once, before another call can change it. A readable directory passes
    // access() and is then refused as not a file.
    const char* cause = isAccessible ? "it is not a file" : std::strerror(errno);
    if (isAccessible && platform::isRegularFile(path)) return true;
    QvMessageBox(platform::Severity::Error, text::kFileUnreadable(path, cause));
    return false;
}

void Document::updateFrameTitles() {
    for (const DocumentView* view : m_views) {
        if (DocumentFrame* frame = view->GetParentFrame()) frame->updateTitle();
    }
}
