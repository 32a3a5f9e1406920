#include "viewer/markup/compare/comparison_sheet.h"

#include "platform/system/message.h"
#include "viewengine/include/tarvos.h"
#include "viewer/io/brisio.h"
#include "viewer/resources/text/measure.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kTemplateDrawing[] = "didedi32.eng";
constexpr char kDwgExtension[] = "dwg";

int resultVersion(DwgRecord* drawingA, DwgRecord* drawingB) {
    const bool isBridge =
        dwgGetType(drawingA) == DWG_TYPE_BRIDGE || dwgGetType(drawingB) == DWG_TYPE_BRIDGE;
    return isBridge ? DWG_VERSION_13 : DWG_VERSION_12;
}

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

std::string QvModuleFile(const char* name) {
    return QvApp().m_szModuleDir + name;
}

CQvComp::CQvComp(CQvDoc* document, DwgRecord* drawingA, DwgRecord* drawingB) : CQvDwg(document) {
    m_drawingA.Attach(drawingA);
    m_drawingB.Attach(drawingB);
    DwgRecord* result = nullptr;
    {
        const CWaitCursor wait;
        result = dwgNew(nullptr, QvModuleFile(kTemplateDrawing).c_str(), DWG_LOAD_ALL,
                        resultVersion(drawingA, drawingB));
    }
    if (!result) {
        dwgGetErrno();
        return;
    }
    m_drawing.Attach(result);
    m_bSavable = true;
    m_strPathName.clear();
    m_drawing.SetFileName({});
    SetModifiedFlag(true);
    m_bLoaded = false;
}

std::string CQvComp::proposedFileName() const {
    // Every volume here allows long names.
    const std::string& name = m_strName.empty() ? m_strTitle : m_strName;
    return name + "." + kDwgExtension;
}

int CQvComp::Save(const std::string& path, SaveMode mode) {
    const bool asks = mode == kSaveAfterAsking;
    if (asks && !m_bModified) return kSaveDeclined;
    if (!m_bSavable || !drawing()) {
        QvMessageBox(platform::Severity::Warning, text::kComparisonNotSavable);
        return kSaveDeclined;
    }
    if (asks) {
        const platform::Answer answer = askToSave(m_strName.empty() ? m_strTitle : m_strName);
        if (answer == platform::Answer::Cancel) return kSaveCancelled;
        if (answer == platform::Answer::No) return kSaveDeclined;
    }
    brisio::DialogRecord dialog;
    std::string target = path;
    if (target.empty()) {
        dialog.folder = QvApp().m_szWorkDir;
        dialog.fileName = proposedFileName();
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
