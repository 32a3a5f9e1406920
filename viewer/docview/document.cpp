/*
 * Owns the sheets of a document and answers for them by index, with GetSheet as the common bounds
 * check. Sheets added later go through appendSheet, which stores them and then tells the views.
 * Saving walks the list and stops when the user cancels, and the questions asked before closing a
 * frame or a document lead to that same walk. DeleteContents empties the list, both for reuse and
 * on destruction.
 */
#include "viewer/docview/document.h"

#include <algorithm>

#include "viewer/docview/server_item.h"
#include "viewer/framework/document_view.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

CQvDoc::CQvDoc() {
    // Save As writes redlines, so the command is available only while at least one sheet is one.
    on(cmd::kFileSaveAs, [this] { OnFileSaveAs(); }).enabledIf([this] {
        return std::ranges::any_of(m_sheets, &CQvSheet::IsRedline);
    });
}

CQvDoc::~CQvDoc() {
    // Virtual calls in a destructor do not reach derived classes; the qualified name makes plain
    // which version runs.
    CQvDoc::DeleteContents();
}

CQvDoc* CQvDoc::GetActive() {
    const CMainFrameServices* frame = QvApp().mainFrame();
    // Null without a main frame, and also when the active document is of another class.
    return frame ? dynamic_cast<CQvDoc*>(frame->GetActiveDocument()) : nullptr;
}

int CQvDoc::AttachSheet(std::unique_ptr<CQvSheet> sheet) {
    return appendSheet(std::move(sheet), kHintRedlineAdded);
}

int CQvDoc::AddSheet(std::unique_ptr<CQvSheet> sheet) {
    return appendSheet(std::move(sheet), kHintSheetAdded);
}

int CQvDoc::appendSheet(std::unique_ptr<CQvSheet> sheet, UpdateHint hint) {
    if (!sheet) return -1;
    // Stored before the views are told, so the pointer they receive belongs to a sheet already in
    // the list.
    m_sheets.push_back(std::move(sheet));
    UpdateAllViews(nullptr, hint, m_sheets.back().get());
    return 0;
}

bool CQvDoc::DeleteSheet(int index) {
    if (m_sheets.empty()) return true;
    if (!GetSheet(index)) return false;
    // Holding the sheet here delays its destruction until the method returns, when the list no
    // longer contains it.
    const std::unique_ptr<CQvSheet> removed = std::move(m_sheets[index]);
    m_sheets.erase(m_sheets.begin() + index);
    return true;
}

CQvSheet* CQvDoc::GetSheet(int index) const {
    return index >= 0 && index < GetSheetCount() ? m_sheets[index].get() : nullptr;
}

std::string CQvDoc::GetSheetPathName(int index) const {
    return GetSheet(index) ? GetSheet(index)->m_strPathName : std::string();
}

std::string CQvDoc::GetSheetName(int index) const {
    return GetSheet(index) ? GetSheet(index)->m_strName : std::string();
}

std::string CQvDoc::GetSheetTitle(int index) const {
    return GetSheet(index) ? GetSheet(index)->m_strTitle : std::string();
}

void CQvDoc::SetSheetPathName(int index, const std::string& path) {
    if (CQvSheet* sheet = GetSheet(index)) sheet->m_strPathName = path;
}

void CQvDoc::SetSheetName(int index, const std::string& name) {
    if (CQvSheet* sheet = GetSheet(index)) sheet->m_strName = name;
}

void CQvDoc::SetSheetTitle(int index, const std::string& title) {
    if (CQvSheet* sheet = GetSheet(index)) sheet->m_strTitle = title;
}

brisio::OpenParam CQvDoc::GetSheetIOParam(int index) const {
    return GetSheet(index) ? GetSheet(index)->m_ioParam1 : -1;
}

brisio::OpenParam CQvDoc::GetSheetIOParam2(int index) const {
    return GetSheet(index) ? GetSheet(index)->m_ioParam2 : 0;
}

void CQvDoc::SetSheetIOParam(int index, brisio::OpenParam value) {
    if (CQvSheet* sheet = GetSheet(index)) sheet->m_ioParam1 = value;
}

void CQvDoc::SetSheetIOParam2(int index, brisio::OpenParam value) {
    if (CQvSheet* sheet = GetSheet(index)) sheet->m_ioParam2 = value;
}

bool CQvDoc::OnNewDocument() {
    if (!Document::OnNewDocument()) return false;
    m_drawingWidth = 1.0;
    m_drawingHeight = 1.0;
    return true;
}

bool CQvDoc::SaveSheets(bool prompt) {
    if (m_sheets.empty()) return true;
    const SaveMode mode = prompt ? kSaveAfterAsking : kSaveUnasked;
    // GetSheet gives null past the last index, which ends the loop. After a cancel, sheets saved
    // earlier in the loop stay saved, and the document keeps its modified flag.
    for (int index = 0; CQvSheet* sheet = GetSheet(index); ++index) {
        if (sheet->m_bModified && sheet->Save({}, mode) == kSaveCancelled) return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CQvDoc::SaveModified() {
    // An unmodified document answers true without asking.
    return !IsModified() || SaveSheets(true);
}

bool CQvDoc::CanCloseFrame(DocumentFrame* frame) {
    const auto liesElsewhere = [frame](const DocumentView* view) {
        return view->GetParentFrame() != frame;
    };
    // While another frame still shows the document, closing this one loses nothing, so the
    // question waits for the last frame.
    return std::ranges::any_of(views(), liesElsewhere) || SaveSheets(true);
}

bool CQvDoc::OnSaveDocument() {
    if (!SaveModified()) return false;
    SetModifiedFlag(false);
    return true;
}

void CQvDoc::OnFileSaveAs() {
    QvMainFrame().SendCommand(cmd::kRedlineSaveAs);
}

// Takes sheets from the end, so the first sheet, over which the others lie, goes last.
void CQvDoc::DeleteContents() {
    while (!m_sheets.empty()) DeleteSheet(GetSheetCount() - 1);
    m_pThumbnail.reset();
    Document::DeleteContents();
}

bool CQvDoc::AddPropertyPages(CFilePropertySheet& properties) {
    for (const auto& sheet : m_sheets) sheet->AddPropertyPages(properties);
    return true;
}

std::unique_ptr<CQvItem> CQvDoc::OnGetEmbeddedItem() {
    return std::make_unique<CQvItem>(*this);
}
