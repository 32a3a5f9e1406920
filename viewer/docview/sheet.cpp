#include "viewer/docview/sheet.h"

#include "viewer/docview/document.h"
#include "viewer/services/application_services.h"

CQvSheet::CQvSheet(CQvDoc* document)
    : m_nOpenFilter(QvApp().m_nFileOpenFilter), m_pDocument(document) {}

bool CQvSheet::SetModifiedFlag(bool isModified) {
    m_bModified = isModified;
    if (m_pDocument) m_pDocument->SetModifiedFlag(isModified);
    return m_bModified;
}

void CQvSheet::markLoaded(const std::string& path) {
    m_ioParam1 = QvApp().m_openParam1;
    m_ioParam2 = QvApp().m_openParam2;
    m_strFilePath = path;
    m_bLoaded = true;
}

OwnedMap CQvSheet::newMapOn(const CQvDevice& device, MapKind kind) {
    OwnedMap map(kind == MAP_3D ? mapNew3D(nullptr, nullptr) : mapNew2D(nullptr, nullptr));
    if (!map) return nullptr;
    mapSetSubmap(map.get(), device.map);
    Rect2 port{};
    mapGetWindow(device.map, &port);
    port.x0 += 1.0;
    port.y0 += 1.0;
    mapSetPort(map.get(), &port);
    return map;
}

std::unique_ptr<CQvSheetVw> CQvSheet::newViewWithOwnMap(const CQvDevice& device) {
    OwnedMap map = newMapOn(device, MAP_3D);
    if (!map) return nullptr;
    std::unique_ptr<CQvSheetVw> view = NewView(map.get(), device);
    if (!view || !view->GetEngView()->view) return nullptr;
    view->takeMap(std::move(map));
    return view;
}
