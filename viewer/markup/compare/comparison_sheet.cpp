/*
 * Makes the drawing that a comparison is copied into, and saves it as DWG. The constructor's
 * outcome decides the rest: only a result that was created sets m_bSavable, which Save requires
 * together with a drawing.
 */
#include "viewer/markup/compare/comparison_sheet.h"

#include "viewengine/include/tarvos.h"
#include "viewer/resources/text/measure.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kTemplateDrawing[] = "didedi32.eng";
constexpr char kDwgExtension[] = "dwg";
/// The name proposed where the folder allows no long names.
constexpr char kShortFileName[] = "comp0000.dwg";

int resultVersion(DwgRecord* drawingA, DwgRecord* drawingB) {
    const bool isBridge =
        dwgGetType(drawingA) == DWG_TYPE_BRIDGE || dwgGetType(drawingB) == DWG_TYPE_BRIDGE;
    return isBridge ? DWG_VERSION_13 : DWG_VERSION_12;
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
    // m_bSavable stays false here, so Save never gets as far as writing.
    if (!result) {
        dwgGetErrno();
        return;
    }
    m_drawing.Attach(result);
    m_bSavable = true;
    // The result must not carry the template's path. It exists in memory only, so it starts as
    // modified; otherwise kSaveAfterAsking would return before saving it.
    m_strPathName.clear();
    m_drawing.SetFileName({});
    SetModifiedFlag(true);
    m_bLoaded = false;
}

std::string CQvComp::proposedFileName() const {
    if (!QvAllowsLongNames(QvApp().m_szWorkDir)) return kShortFileName;
    const std::string& name = m_strName.empty() ? m_strTitle : m_strName;
    return name + "." + kDwgExtension;
}

int CQvComp::Save(const std::string& path, SaveMode mode) {
    // Only kSaveAfterAsking stops at an unchanged sheet; the other modes go on to write it.
    if (mode == kSaveAfterAsking && !m_bModified) return kSaveNotDone;
    if (!m_bSavable || !drawing()) {
        QvMessageBox(platform::Severity::Warning, text::kDrawingNotSavable);
        return kSaveNotDone;
    }
    return saveAsChosenDwg(path, mode, m_strName.empty() ? m_strTitle : m_strName,
                           proposedFileName());
}
