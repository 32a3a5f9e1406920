/*
 * Displays a drawing's preview picture as a sheet view of its own. The view loads the picture in
 * its constructor, and the sheet drops the view if there is none. Engine callers reach the picture
 * through Draw, which finds the surface behind the device, while the sheet view paints straight
 * onto the request's output; both end in paint.
 */
#include "viewer/docview/sheets/thumbnail_sheet.h"

#include "viewengine/include/display_list.h"
#include "viewengine/include/memory.h"

std::unique_ptr<CQvSheetVw> CQvD13::CreateSheetVw(const CQvDevice& device) {
    return CreateThumbView(device);
}

std::unique_ptr<CQvD13Vw> CQvD13::CreateThumbView(const CQvDevice& device) {
    OwnedMap map = newMapOn(device, MAP_2D);
    if (!map) return nullptr;
    auto view = makeView<CQvD13Vw>(m_strFilePath, device, map.get());
    // The view was built on the bare map pointer and takes ownership here. From now on the map
    // goes with the view, also when it is dropped for want of a picture.
    view->takeMap(std::move(map));
    if (!view->HasPicture()) return nullptr;
    view->SetPaperSpace(0);
    view->m_nPaperSpace = kNoPaperSpace;
    return view;
}

int CQvEngD13View::FreeView() {
    picture.reset();
    globalMemFree(view);
    // Cleared after the free, so that the binding does not keep a pointer to released memory.
    SetView(nullptr);
    return 0;
}

int CQvEngD13View::Extents() {
    Rect2 extents{};
    CurrentExtents(extents);
    // The window becomes exactly the picture's rectangle, which is also what paint maps to pixels.
    mapSetWindow(viewMap, &extents);
    return 0;
}

int CQvEngD13View::CurrentExtents(Rect2& extents) {
    const canvas::Rect area = picture ? picture->GetPictureRect() : canvas::Rect();
    drect_set(&extents, area.left, area.top, area.right, area.bottom);
    return 1;
}

int CQvEngD13View::Draw() {
    void* local = devGetLocal(device.device);
    // The driver decides the type of the local data, so each cast holds only under its own case;
    // other drivers are refused.
    switch (devGetDriverID(device.device)) {
        case DEV_DRIVER_WIN2:
            paint(*static_cast<devWIN2Local*>(local)->drawingContext);
            return DWG_OK;
        case DEV_DRIVER_DISPLAY_LIST:
            paint(*static_cast<VelithDevLocal*>(local)->outputDC);
            return DWG_OK;
        default:
            return DWG_ERR_ARGUMENT;
    }
}

void CQvEngD13View::paint(canvas::Surface& surface) {
    if (!picture) return;
    // The map is brought up to date first, as the pixel rectangle below is computed from it.
    mapUpdate(viewMap);
    Rect2 extents{};
    Rect2 pixels{};
    CurrentExtents(extents);
    mapRectToPix(viewMap, &extents, &pixels);
    // The pixels of the display-list device count upwards.
    if (devGetDriverID(device.device) == DEV_DRIVER_DISPLAY_LIST &&
        mapGetSubmap(viewMap) == device.map) {
        const double height = surface.bounds().height();
        // Mirrors both edges in the surface's height: on a height of 600, edges at 100 and 400
        // become 500 and 200.
        drect_set(&pixels, pixels.x0, height - pixels.y0, pixels.x1, height - pixels.y1);
    }
    const canvas::Point first = canvas::nearestPoint({pixels.x0, pixels.y0});
    const canvas::Point last = canvas::nearestPoint({pixels.x1, pixels.y1});
    picture->Draw(surface, {first.x, first.y, last.x, last.y});
}

CQvD13Vw::CQvD13Vw(const std::string& path, const CQvDevice& device, MapRecord* map) {
    m_binding.picture = QvLoadThumbnail(path);
    // Without a picture no engine view is made, and CreateThumbView then answers null.
    if (!m_binding.picture) return;
    m_binding.SetView(viewPreD13New(nullptr, device.device, map));
    m_binding.Extents();
}

int CQvD13Vw::GetExtents(Vec3& minimum, Vec3&) {
    minimum = {0, 0, 0};
    return 0;
}

int CQvD13Vw::Draw(const DrawRequest& request) {
    m_binding.paint(*request.output);
    return 0;
}
