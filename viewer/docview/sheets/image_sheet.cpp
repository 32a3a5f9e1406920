/*
 * Loads raster images through the imaging library and shows them as sheets whose extents are the
 * image's size in pixels. A sheet gives its view a 3D map of its own below the caller's map, and
 * the binding inside the view sets ports and windows on that map and on the image's map. Extents
 * fits the image to the view, while StartView shows it at its own size.
 */
#include "viewer/docview/sheets/image_sheet.h"

#include <cmath>
#include <utility>

#include "viewengine/include/surface_device.h"

int CQvEngImg::Close() {
    // The handle is cleared before the free call runs, so a second Close passes null and not a
    // freed pointer.
    QvImgFree(std::exchange(m_handle, nullptr));
    return 0;
}

int CQvEngImg::GetFileName(std::string& name) const {
    return QvImgGetFileName(m_handle, name);
}

int CQvEngImg::GetExtents(Vec3& minimum, Vec3& maximum) const {
    imaging::FileInfo info;
    QvImgGetInfo(m_handle, info);
    minimum = {0, 0, 0};
    maximum = {double(info.width), double(info.height), 0};
    return 0;
}

int CQvEngImgView::CurrentExtents(Rect2& extents) {
    Vec3 minimum{};
    Vec3 maximum{};
    document.GetExtents(minimum, maximum);
    extents = {minimum.x, minimum.y, maximum.x, maximum.y};
    return 0;
}

int CQvEngImgView::StartView() {
    Rect2 screen{};
    mapGetWindow(device.map, &screen);
    mapSetPort(viewMap, &screen);
    mapSetWindow(viewMap, &screen);

    Rect2 image{};
    CurrentExtents(image);
    // Rounding down keeps the middle on a whole pixel for odd sizes. On a screen of 800 by 600, an
    // image of 301 by 200 has its middle at (150, 100), so its port runs from (250, 200) to (551,
    // 400), as large as the image itself.
    const Vec2 middle{std::floor(image.x1 / 2), std::floor(image.y1 / 2)};
    const double left = (screen.x0 + screen.x1) / 2 - middle.x;
    const double bottom = (screen.y0 + screen.y1) / 2 - middle.y;
    const Rect2 port{left, bottom, left + image.x1, bottom + image.y1};
    mapSetPort(QvImgGetMap(document.handle()), &port);
    mapPanCenter(viewMap, &middle);
    return 0;
}

int CQvEngImgView::Extents() {
    Rect2 port{};
    mapGetWindow(mapGetSubmap(viewMap), &port);
    mapSetPort(viewMap, &port);

    Rect2 image{};
    CurrentExtents(image);
    mapSetWindow(viewMap, &image);
    mapSetPort(QvImgGetMap(document.handle()), &image);
    return 0;
}

CQvImgAcc::CQvImgAcc(const std::string& path) {
    m_image.Attach(QvImgLoad(path, &m_loadFailure));
    if (m_image.handle()) markLoaded(path);
}

std::unique_ptr<CQvSheetVw> CQvImgAcc::CreateSheetVw(const CQvDevice& device) {
    return NewView(device.map, device);
}

std::unique_ptr<CQvSheetVw> CQvImgAcc::NewView(MapRecord* map, const CQvDevice& device) {
    OwnedMap ownMap(mapNew3D(nullptr, map));
    if (!ownMap) return nullptr;
    // The view is built on the raw pointer and takes the map over afterwards, so ownMap has to
    // hold it until the constructor has returned.
    auto view = makeView<CQvImgAccVw>(m_image, device, ownMap.get());
    view->takeMap(std::move(ownMap));
    return view;
}

CQvImgAccVw::CQvImgAccVw(const CQvEngImg& image, const CQvDevice& device, MapRecord* map) {
    m_binding.bind(QvImgViewNew(image.handle(), device.device, map));
    m_binding.Extents();
}

int CQvImgAccVw::GetExtents(Vec3& minimum, Vec3& maximum) {
    return m_binding.document.GetExtents(minimum, maximum);
}

const CQvPalette* CQvImgAccVw::GetPalette() {
    // Built on the first request and then kept, so the returned pointer refers to a member of this
    // view. An image without colours of its own gets a copy of the base class's palette.
    if (!m_palette) {
        const imaging::Palette colors = QvImgCreatePalette(m_binding.view);
        m_palette = colors.isEmpty() ? *CQvSheetVw::GetPalette() : CQvPalette(colors);
    }
    return &*m_palette;
}

int CQvImgAccVw::Draw(const DrawRequest& request) {
    devWIN2SetDC(m_binding.device.device, request.output, request.output);
    m_binding.Draw();
    return 0;
}
