/*
 * Draws a paper space viewport: the model space seen through it first, then its border on the
 * sheet. For the contents it gives the view a map of its own and narrows the device's clip, and
 * inside that it applies the viewport's frozen layers. Each of these changes to the shared view,
 * device and drawing is undone before the border is drawn.
 */
#include "viewengine/bridge/converters/viewport_converter.h"

#include <memory>

#include "database/include/viewport.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entities/reading/class_readers.h"
#include "viewengine/bridge/views/block_drawing.h"
#include "viewengine/bridge/views/figures.h"
#include "viewengine/include/bridge.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/drawing/paper_space.h"
#include "viewengine/render/picking/pick_device.h"

using namespace tarvos;

namespace {

// The driver is asked first, because only a pick device has this kind of local data. A viewport of
// 0 stands for none.
void tellPickDevice(DevRecord* dev, int viewport) {
    if (dev->driverId == DEV_DRIVER_PICK) localOf<PickDevLocal>(dev).viewport = viewport;
}

}  // namespace

DwgViewportConverter::DwgViewportConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_VIEWPORT) {
    readFields(drawing(), source<KxDbViewport>(), m_record);
    setCommonProperties();
}

bool DwgViewportConverter::isCulled() const {
    return m_view->control.cull &&
           !drect_intersect(&m_record.viewport.config.corners, &m_view->map->window, nullptr);
}

int DwgViewportConverter::draw() {
    const int id = m_record.viewport.id;
    // The sheet's own viewport passes this test, but gets neither contents nor border below.
    if (id == 0 || !m_view->paperSpace || isCulled()) return DWG_OK;
    const bool isSheet = id == kSheetViewport;
    // A failure here doesn't keep the border from being drawn; the status is answered at the end.
    const int status = isSheet ? DWG_OK : drawThroughOwnMap();

    const EntityBracket bracket(*m_view, m_record);
    const bool hasBorder = !isSheet && m_entity->visibility() != KxDb::kInvisible &&
                           passesSheetLayerFilter(drawing(), m_record.header.layer);
    if (hasBorder) drawBorder();
    return status;
}

int DwgViewportConverter::drawThroughOwnMap() {
    const DwgVPort& config = m_record.viewport.config;
    const std::unique_ptr<MapRecord, decltype(&mapFree)> map(mapNew3D(nullptr, m_view->map),
                                                             mapFree);
    if (!map) return DWG_FAILED;
    mapSetPort(map.get(), &config.corners);
    mapSet3D(map.get(), &config.view);

    DevRecord* dev = m_view->dev;
    // A copy, since setClip() is about to change the device's clip.
    const Rect2 sheetClip = dev->clip;
    int status = DWG_OK;
    {
        // This block ends before the map is freed, so the view has the sheet's map back by then.
        const ScopedValue shownMap(m_view->map, map.get());
        const ScopedValue shownSpace(m_view->paperSpace, DWG_MODEL_SPACE);
        Rect2 clip = mapped(map->visibleWindow, map->windowToPixel);
        // A pick device's clip is its aperture, which must not grow.
        if (dev->driverId != DEV_DRIVER_PICK || drect_intersect(&clip, &sheetClip, &clip)) {
            dev->ops.setClip(dev, &clip);
            dev->ops.setViewHandle(dev, m_record.viewport.id);
            if (m_record.viewport.number > 0) status = drawModelSpace();
        }
    }
    // Runs even when nothing was drawn, so that the sheet goes on with its own handle and clip.
    dev->ops.setViewHandle(dev, kSheetViewport);
    dev->ops.setClip(dev, &sheetClip);
    return status;
}

int DwgViewportConverter::drawModelSpace() {
    DwgRecord& dwg = drawing();
    const ScopedValue viewport(dwg.curEntity);
    const int colour = m_view->state.colour;
    // The references are set up after the layers have changed, both here and after the restoring
    // below, so keep each pair in this order.
    viewVPortFreezeLayers(m_view, &m_record);
    dwgSetupXrefsFromBase(&dwg);
    tellPickDevice(m_view->dev, m_record.viewport.id);

    const int status = viewDwg13BlockDrawByName(m_view, kModelSpaceName);

    tellPickDevice(m_view->dev, 0);
    useDeviceColour(*m_view, colour);
    viewVPortRestoreLayers(m_view, &m_record);
    dwgSetupXrefsFromBase(&dwg);
    // The viewport's copy of a layer may have been a frozen one.
    m_view->state.layerIndex = -1;
    return status;
}

void DwgViewportConverter::drawBorder() const {
    const auto [x0, y0, x1, y1] = m_record.viewport.config.corners;
    // The first corner is repeated, so that five points give the four sides.
    const Vec3 corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    for (std::size_t i = 1; i < std::size(corners); ++i) {
        dwg13CaptureLine(m_view, corners[i - 1], corners[i], 0, true);
    }
}
