/*
 * Turns a viewport record into a KxDbViewport in an open block. The record's corner rectangle
 * gives size and centre, the entity is appended, and only then are its view data and on state set.
 * The new id goes into the engine's table of paper space viewports; a failed append gives 0 and no
 * entry.
 */
#include "database/include/viewport.h"
#include "viewengine/bridge/entities/viewport_items.h"
#include "viewengine/bridge/entities/writing/writers.h"
#include "viewengine/include/tables.h"

using namespace tarvos;

namespace {

void put(resbuf& item, const Vec3& field) {
    item.setPoint(toPoint(field));
}

void put(resbuf& item, double field) {
    item.value.real = field;
}

void put(resbuf& item, uint16_t field) {
    item.value.int16 = static_cast<int16_t>(field);
}

/// A viewport whose extended data holds no whole view keeps what it has.
void writeView(const DwgVPort& config, KxDbViewport& viewport) {
    const KxDbResBufChain items(viewport.xData(kOwnApplication));
    resbuf* item = firstViewItem(items.get());
    bool isWhole = true;
    forEachViewField(config, [&]<class Field>(const Field& field) {
        // Once one item does not fit, isWhole stays false and item is no longer advanced, so a
        // chain that ends early is not followed past its end.
        isWhole = isWhole && fitsField<Field>(item);
        if (!isWhole) return;
        put(*item, field);
        item = item->next;
    });
    if (isWhole) viewport.setXData(items.get());
}

DwgEntId appendViewport(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const Rect2& frame = record->viewport.config.corners;
    const NewEntity<KxDbViewport> viewport(dwg, record);
    viewport->setHeight(frame.y1 - frame.y0);
    viewport->setWidth(frame.x1 - frame.x0);
    // Corners (2, 1) and (10, 5) give height 4, width 8 and centre (6, 3, 0).
    viewport->setCenterPoint({(frame.x0 + frame.x1) / 2, (frame.y0 + frame.y1) / 2, 0});
    const DwgEntId id = viewport.appendTo(block);
    if (id == 0) return 0;

    writeView(record->viewport.config, *viewport);
    // addRecord raises viewportsWritten only after this write, so the first viewport still sees 0
    // and is not switched on here.
    if (dwg->bridgeArea.viewportsWritten > 0 && record->viewport.number > 0) viewport->setOn();
    return id;
}

}  // namespace

DwgEntId dwg13ViewportWrite(DwgRecord* dwg, KxDbBlockTableRecord* block,
                            const DwgEntRecord* record) {
    const CurrentDatabase current(dwg->database);
    DwgPSpaceVPort entry;
    dwgPSpaceVPortReset(&entry);
    entry.flags = DWG_PVPORT_IN_USE;
    entry.entity = appendViewport(dwg, block, record);
    if (entry.entity != 0) dwgPSpaceVPortAdd(dwg, &entry, nullptr);
    return entry.entity;
}
