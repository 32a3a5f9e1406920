#include "viewer/docview/sheet_view.h"

#include "viewengine/include/display_list.h"
#include "viewer/docview/main_view.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

CQvSheetVw::~CQvSheetVw() {
    if (m_pSheet && m_pSheet->m_pSheetVw == this) m_pSheet->m_pSheetVw = nullptr;
}

bool CQvSheetVw::IsDisplayListValid() {
    return VelithDLIsValid(GetEngView()->view) != 0;
}

int CQvSheetVw::GetWindow(Rect2& window) {
    return mapGetWindow(GetEngView()->viewMap, &window) == DWG_OK ? DWG_OK : DWG_FAILED;
}

int CQvSheetVw::GetPort(Rect2& port) {
    return mapGetPort(GetEngView()->viewMap, &port) == DWG_OK ? DWG_OK : DWG_FAILED;
}

int CQvSheetVw::SetWindow(const Rect2& window) {
    return mapSetWindow(GetEngView()->viewMap, &window) == DWG_OK ? DWG_OK : DWG_FAILED;
}

int CQvSheetVw::SetPort(const Rect2& port) {
    return mapSetPort(GetEngView()->viewMap, &port) == DWG_OK ? DWG_OK : DWG_FAILED;
}

const CQvPalette* CQvSheetVw::GetPalette() {
    return QvApp().GetPalette();
}

int CQvSheetVw::backgroundMode() const {
    return m_pView ? m_pView->GetBackgroundMode() : QvApp().m_screenOptions.m_nBackground;
}

bool CQvSheetVw::usesDisplayList() const {
    return (m_pView ? m_pView->m_displayListOptions : QvApp().m_displayListOptions).m_nDL4 != 0;
}

void CQvSheetVw::showPrompt(const QString& prompt) const {
    if (m_pView) m_pView->SetPrompt(kPromptPane, prompt, false);
}

void CQvSheetVw::bindDisplayList(const DrawRequest& request) {
    canvas::Surface* window = m_pView ? m_pView->windowSurface() : request.output;
    devVelithSetDC(GetEngView()->device.device, window, request.attributes, request.output);
}
