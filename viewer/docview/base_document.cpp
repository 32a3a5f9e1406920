// The properties of a document's file, and handing that file on.

#include <filesystem>

#include "platform/desktop/opener.h"
#include "platform/system/paths.h"
#include "viewengine/include/xrefs.h"
#include "viewer/docview/dialogs/file_properties.h"
#include "viewer/docview/dialogs/send_dialogs.h"
#include "viewer/docview/document.h"
#include "viewer/docview/other_programs.h"
#include "viewer/framework/document_view.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kFolderKey[] = "SendToFolderPath";

// Goes depth first: each reference is added before those nested in it. One that cannot be read is
// skipped with its nested ones, and its siblings are still added.
void attachXrefs(const DwgRecord* drawing, std::vector<Attachment>& attachments) {
    for (int index = 0; index < dwgXrefCount(drawing); ++index) {
        char path[DWG_MAX_PATH] = {};
        DwgRecord* nested = nullptr;
        if (dwgXrefGetAll(drawing, index, nullptr, path, nullptr, nullptr, &nested) != DWG_OK) {
            continue;
        }
        attachments.push_back({path, std::string(platform::fileNameOf(path))});
        if (nested) attachXrefs(nested, attachments);
    }
}

/// Never over a file that is there.
bool copyInto(const std::string& folder, const Attachment& file) {
    // The name can be a sheet's title, so only its last part is joined to the folder.
    const std::string target = platform::joinPath(folder, platform::fileNameOf(file.fileName));
    std::error_code error;
    // Without copy options a target that exists is an error, and this is what protects the file
    // that is there.
    std::filesystem::copy_file(file.path, target, error);
    if (error) QvErrorBox(text::kCopyFailed(file.path, target, error.message()));
    return !error;
}

}  // namespace

CQvBaseDoc::CQvBaseDoc() {
    // The path is read at each call, so the commands follow the path that the document has at that
    // moment.
    const auto hasFile = [this] { return !GetPathName().empty(); };
    on(cmd::kFileProperties, [this] { OnFileProperties(); }).enabledIf(hasFile);
    on(cmd::kOpenInOwnProgram, [this] { OnOpenInAssociatedProgram(); }).enabledIf(hasFile);
    on(cmd::kSendMail, [this] { OnFileSendMail(); }).enabledIf(hasFile);
    on(cmd::kSendToFolder, [this] { OnSendToFolder(); }).enabledIf(hasFile);
}

void CQvBaseDoc::OnFileProperties() {
    auto* properties = new CFilePropertySheet(text::kPropertiesOf(GetPathName()), &QvMainFrame());
    properties->SetFile(GetPathName());
    // These pages come after the general one, which the sheet's constructor has already added as
    // the first tab.
    AddPropertyPages(*properties);
    properties->show();
}

void CQvBaseDoc::OnOpenInAssociatedProgram() {
    // The document closes only after the other program was opened and SaveModified has agreed. If
    // either fails, it stays open.
    if (GetPathName().empty() || !QvOpenWithAssociatedProgram(GetPathName())) return;
    if (SaveModified()) OnCloseDocument();
}

void CQvBaseDoc::OnFileSendMail() {
    std::vector<Attachment> attachments;
    if (!PrepareSendFiles(attachments)) return;
    std::vector<std::string> paths;
    for (const Attachment& file : attachments) paths.push_back(file.path);
    if (const std::error_code error = desktop::composeMail(paths)) {
        QvErrorBox(text::kMailFailed(error.message()));
    }
}

void CQvBaseDoc::OnSendToFolder() {
    std::vector<Attachment> attachments;
    if (!PrepareSendFiles(attachments)) return;
    Profile& profile = QvApp().m_profile;
    CSendToFolderDlg dialog;
    dialog.setFolder(profile.GetString(sendFolderSection(), kFolderKey));
    if (!dialog.DoModal()) return;
    // Stored before the copying starts, so the folder is remembered even when a copy fails.
    profile.WriteString(sendFolderSection(), kFolderKey, dialog.folder());

    for (const Attachment& file : attachments) {
        // The question is asked only after a failed copy with files still to come. Of three files,
        // a failure of the second asks, while a failure of the third ends with its error box. The
        // address tells which file is last, so the loop must go by reference.
        if (copyInto(dialog.folder(), file) || &file == &attachments.back()) continue;
        if (!QvAskYesNo(text::kAskCopyRest)) return;
    }
}

// False means that there is no sheet or that the dialog was cancelled. After OK the result is true
// even if no file was added.
bool CQvDoc::PrepareSendFiles(std::vector<Attachment>& attachments) {
    const CQvSheet* first = GetFirstSheet();
    if (!first) return false;
    const auto redline = std::ranges::find_if(m_sheets, &CQvSheet::IsRedline);
    CSendFilesDlg dialog(firstView());
    dialog.EnableXrefs(first->drawing() && dwgXrefCount(first->drawing()) > 0);
    dialog.EnableRedlines(redline != m_sheets.end());
    if (!dialog.DoModal()) return false;

    if (dialog.sendsDrawing()) attachments.push_back({first->m_strPathName, first->m_strTitle});
    if (dialog.sendsRedlines() && redline != m_sheets.end()) {
        CQvSheet& sheet = **redline;
        // This is a reference, so the test below sees a path that Save may have given the sheet.
        // Save gets a copy of the string, which stays the same if the member changes meanwhile.
        const std::string& path = sheet.m_strPathName;
        if (sheet.m_bModified) sheet.Save(std::string(path), kSaveForSending);
        if (!path.empty()) attachments.push_back({path, std::string(platform::fileNameOf(path))});
    }
    if (dialog.sendsXrefs()) attachXrefs(first->drawing(), attachments);
    return true;
}
