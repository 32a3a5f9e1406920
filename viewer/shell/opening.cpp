/*
 * Turns a name, a choice in the file dialog or a document id into an open document. These ways
 * meet in OpenDocumentFile, which makes a local absolute path of the name, reuses a document that
 * already shows it and otherwise lets openWithTemplate choose the template. openChosenFile then
 * puts the title and parameters of the chosen file over what sheet 0 got from the opening. A
 * markup id opens its document first and then attaches the markup to it as a sheet.
 */
#include <QUrl>

#include "platform/system/download.h"
#include "platform/system/paths.h"
#include "viewer/docview/document.h"
#include "viewer/docview/document_viewer.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/other_programs.h"
#include "viewer/markup/redline_loading.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/application.h"
#include "viewer/shell/frames/main_frame.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kFilterSection[] = "File Open Filters";

std::string filterKey(int index) {
    return "Type" + std::to_string(index);
}

/// The file on this machine that a name means. A failed download has been reported.
std::optional<std::string> localFileOf(const std::string& name) {
    // Tested before the web address, so that a file URL becomes a plain path and is never
    // downloaded.
    if (name.starts_with("file:")) {
        return QUrl(QString::fromStdString(name)).toLocalFile().toStdString();
    }
    if (!platform::isWebAddress(name)) return name;
    // The wait cursor lasts only for the download and is gone before the message box appears.
    const platform::Download download = [&name] {
        const CWaitCursor wait;
        return platform::download(name);
    }();
    if (download) return download.path;
    QvMessageBox(platform::Severity::Error, text::kFileUnreadable(name, download.error));
    return std::nullopt;
}

void nameFirstSheet(CQvDoc& document, const std::string& path, const std::string& title) {
    document.SetSheetPathName(0, path);
    document.SetSheetName(0, std::string(platform::fileNameOf(path)));
    document.SetSheetTitle(0, title);
    // The title is read back from the sheet, so the document shows whatever the sheet made of it.
    document.SetTitle(document.GetSheetTitle(0));
}

void makeReadOnly(CQvDoc& document) {
    document.m_bReadOnly = true;
    document.UpdateAllViews();
}

}  // namespace

std::string CQvApp::GetFileFilter() {
    // The defaults are written only when the whole section is missing, so a list that the user has
    // shortened is left as it is.
    if (!QvProfileSectionExists(kFilterSection)) {
        int index = 0;
        for (const res::Text& entry : text::kDefaultFileFilters) {
            m_profile.WriteString(kFilterSection, filterKey(index++), entry.utf8);
        }
    }
    std::string filter;
    for (int index = 0;; ++index) {
        std::string entry = m_profile.GetString(kFilterSection, filterKey(index));
        // The first empty entry ends the list: with Type0 and Type2 but no Type1, Type2 is not
        // reached.
        if (entry.empty()) return filter + "||";
        const std::size_t equals = entry.find('=');
        // An entry without a pattern is passed over and does not end the list.
        if (equals == std::string::npos || equals + 1 == entry.size()) continue;
        // "Drawings=*.dwg" becomes "Drawings|*.dwg". Further entries follow after another bar, and
        // two bars close the filter.
        entry[equals] = '|';
        filter += filter.empty() ? entry : '|' + entry;
    }
}

void CQvApp::OnFileOpen() {
    brisio::DialogRecord dialog{.owner = m_mainFrame.get(),
                                .folder = m_szWorkDir,
                                .defaultExtension = "dwg",
                                .filter = GetFileFilter(),
                                .filterIndex = m_nFileOpenFilter,
                                .allowsSeveral = true};
    const bool isChosen = brisio::chooseFileToOpen(dialog);
    // The filter is remembered even when the dialog was cancelled.
    m_nFileOpenFilter = dialog.filterIndex;
    if (!isChosen) return;
    for (const brisio::ChosenFile& file : dialog.files) {
        Document* document = openChosenFile(file);
        // The first file that fails to open ends the whole selection, and those after it are not
        // tried.
        if (!document) return;
        auto* drawing = dynamic_cast<CQvDoc*>(document);
        if (drawing && brisio::isReadOnly()) makeReadOnly(*drawing);
    }
}

Document* CQvApp::openChosenFile(const brisio::ChosenFile& file) {
    // Set before the opening, which reads them from these members and resets them when it is
    // through.
    m_openParam1 = file.params.first;
    m_openParam2 = file.params.second;
    Document* document = OpenDocumentFile(file.path);
    if (auto* drawing = dynamic_cast<CQvDoc*>(document)) {
        drawing->SetSheetIOParam(0, file.params.first);
        drawing->SetSheetIOParam2(0, file.params.second);
        // OpenDocumentFile has already named the sheet after the file, so the title from the
        // dialog has to be set afterwards.
        nameFirstSheet(*drawing, file.path, file.title);
    }
    return document;
}

Document* CQvApp::OpenDocumentFile(const std::string& name) {
    const CMainFrame::BusyScope busy;
    const std::optional<std::string> file = localFileOf(name);
    if (!file) return nullptr;
    std::string path;
    QvResolveShortcut(*file, path);
    // findOpenDocument compares paths as plain text, so the same file must be spelt the same way
    // each time.
    path = platform::absolutePath(path);

    Document* document = findOpenDocument(path);
    const bool wasOpen = document != nullptr;
    if (wasOpen) {
        document->firstView()->GetParentFrame()->ActivateFrame();
        m_mainFrame->ActivateFrame();
    } else {
        // 0 counts as not given, and the parameter is then looked up by path.
        if (m_openParam1 == 0) m_openParam1 = brisio::paramsOf(path).first;
        document = openWithTemplate(path);
    }
    m_openParam1 = 0;
    m_openParam2 = 0;

    if (auto* drawing = dynamic_cast<CQvDoc*>(document)) {
        // The sheet is named after the file that was asked for, which for a shortcut is the
        // shortcut and not its target.
        nameFirstSheet(*drawing, platform::absolutePath(*file),
                       std::string(platform::fileNameOf(*file)));
        // Only for a new document. One that was already open would get its redline a second time.
        if (m_redOptions.m_nAutoOpenRedline && !wasOpen) {
            drawing->OpenRedline();
            drawing->UpdateAllViews(nullptr, kHintViewChangedRepaint);
        }
    }
    return document;
}

Document* CQvApp::findOpenDocument(const std::string& path) const {
    for (const TemplateIndex index : {kDrawingTemplate, kDocumentViewerTemplate}) {
        for (Document* document : GetTemplate(index).documents()) {
            const bool isPreview = static_cast<CQvBaseDoc*>(document)->m_bPreview;
            // A document without a view is passed over, because the caller activates the frame of
            // the first view without a test.
            if (document->GetPathName() == path && !isPreview && document->firstView()) {
                return document;
            }
        }
    }
    return nullptr;
}

Document* CQvApp::openWithTemplate(const std::string& path) {
    if (!Document::checkReadable(path)) {
        // A file that cannot be read also leaves the list of recent files.
        m_recentFiles.remove(path);
        return nullptr;
    }
    const FileKind kind = QvIdentifyFile(path);
    if (kind != kFileUnknown) {
        Document* drawing = GetTemplate(kDrawingTemplate).OpenDocumentFile(path);
        // An image named as one that the viewer reads itself has been refused with its reason, and
        // the document viewer would only refuse it again.
        if (drawing || kind != kFileImage || QvIsNamedAsOwnKind(path)) return drawing;
    }
    return GetTemplate(kDocumentViewerTemplate).OpenDocumentFile(path);
}

Document* CQvApp::OpenDocumentById(const std::string& id, bool asReadOnly) {
    if (const auto documentId = brisio::documentOfMarkup(id)) {
        // openMarkupById calls back here with the id of the document, which opens before its
        // markup.
        return openMarkupById(id, *documentId, asReadOnly);
    }
    const std::optional<brisio::ChosenFile> file = brisio::findDocument(id);
    return file ? openChosenFile(*file) : nullptr;
}

Document* CQvApp::openMarkupById(const std::string& id, const std::string& documentId,
                                 bool asReadOnly) {
    auto* drawing = dynamic_cast<CQvDoc*>(OpenDocumentById(documentId, asReadOnly));
    if (!drawing) return nullptr;
    const std::optional<brisio::ChosenFile> file = brisio::findMarkup(id, asReadOnly);
    // Stands before the test for a missing markup, so the drawing becomes read-only in that case
    // too. Null from here on does not mean that nothing opened, since the drawing stays open.
    if (!file || file->isReadOnly) makeReadOnly(*drawing);
    if (!file) return nullptr;

    std::unique_ptr<CQvSheet> redline = QvLoadRedline(*drawing, file->path);
    if (!redline) {
        QvMessageBox(platform::Severity::Warning, text::kRedlineUnreadable(file->path));
        return nullptr;
    }
    redline->m_ioParam1 = file->params.first;
    redline->m_ioParam2 = file->params.second;
    redline->m_strPathName = file->path;
    redline->m_strName = file->title;
    redline->m_strTitle = file->title;
    // The sheet is handed over here, so its fields have to be filled in before.
    drawing->AttachSheet(std::move(redline));
    return drawing;
}
