// The save of a drawing made in the viewer, a comparison's result or a hybrid, to a DWG file that
// the user chooses.

#include <unistd.h>

#include "platform/system/message.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/sheets/drawing_sheet.h"
#include "viewer/io/brisio.h"
#include "viewer/resources/text/measure.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kDwgExtension[] = "dwg";
/// The shortest longest name that counts as long.
constexpr long kLongNameLength = 200;

platform::Answer askToSave(const std::string& name) {
    const QString question = QString(text::kAskSaveBefore) + " \"" + QString::fromStdString(name) +
                             "\" " + QString(text::kAskSaveAfter);
    platform::Message message;
    message.severity = platform::Severity::Question;
    message.text = question.toStdString();
    message.buttons = platform::Buttons::YesNoCancel;
    message.safeAnswer = platform::Answer::No;
    return platform::ask(message);
}

std::string dwgFilter() {
    return QString("%1|%2|%3|*||")
        .arg(QString(text::kDwgFilterName), QString(text::kDwgFilterPattern),
             QString(text::kAllFilesFilter))
        .toStdString();
}

}  // namespace

bool QvAllowsLongNames(const std::string& folder) {
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return longest >= kLongNameLength;
}

int CQvDwg::saveAsChosenDwg(const std::string& path, SaveMode mode, const std::string& name,
                            const std::string& proposedName) {
    if (mode == kSaveAfterAsking) {
        const platform::Answer answer = askToSave(name);
        if (answer == platform::Answer::Cancel) return kSaveCancelled;
        if (answer == platform::Answer::No) return kSaveNotDone;
    }
    brisio::DialogRecord dialog;
    std::string target = path;
    if (target.empty()) {
        dialog.owner = QvApp().mainFrame();
        dialog.folder = QvApp().m_szWorkDir;
        dialog.fileName = proposedName;
        dialog.defaultExtension = kDwgExtension;
        dialog.filter = dwgFilter();
        if (!brisio::chooseFileToSave(dialog)) return kSaveCancelled;
        target = dialog.file().path;
    }
    int status = DWG_OK;
    {
        const CWaitCursor wait;
        status = dwgSave(drawing(), target.c_str());
    }
    if (status != DWG_OK) {
        QvMessageBox(platform::Severity::Warning, text::kDrawingNotWritten(target));
        return kSaveCancelled;
    }
    SetModifiedFlag(false);
    if (path.empty() && !brisio::fileWritten(dialog)) {
        QvMessageBox(platform::Severity::Warning, text::kSaveNotCompleted);
    } else {
        m_strPathName = target;
    }
    return kSaveDone;
}
