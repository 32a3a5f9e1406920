/*
 * Fills a viewport record from two sources: the paper rectangle comes from the entity's geometry,
 * while the view and the frozen layers come from its extended data. That data is one linked list
 * read in a fixed order, so the view fields must be consumed before the layers can be found. The
 * viewport's number comes last, from its place among the drawing's paper viewports.
 */
#include "database/include/viewport.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entities/reading/class_readers.h"
#include "viewengine/bridge/entities/viewport_items.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/model/tables/table_defaults.h"

namespace tarvos {
namespace {

void take(const resbuf& item, Vec3& field) {
    field = toVec(item.point3d());
}

void take(const resbuf& item, double& field) {
    field = item.value.real;
}

void take(const resbuf& item, uint16_t& field) {
    field = static_cast<uint16_t>(item.value.int16);
}

/// Answers the first item of the list of frozen layers, or null.
const resbuf* readView(resbuf* list, DwgVPort& config) {
    const resbuf* item = firstViewItem(list);
    forEachViewField(config, [&]<class Field>(Field& field) {
        // The kind is checked before the value is taken, because the item's code decides which
        // member of its value is valid. The first misfit clears the item, so this field and all
        // later ones keep their defaults.
        if (!fitsField<Field>(item)) item = nullptr;
        if (!item) return;
        take(*item, field);
        item = item->next;
    });
    // Runs even when the list was short or absent, since the direction may then still be the zero
    // default.
    ensureDirection(config.view);

    // Two items lie between the view and the layers; a list that ends before them gives no layers.
    const resbuf* hiddenInPlot = item;
    const resbuf* brace = hiddenInPlot ? hiddenInPlot->next : nullptr;
    return brace ? brace->next : nullptr;
}

void readFrozenLayers(const DwgRecord& dwg, const resbuf* item, DwgViewport& viewport) {
    std::vector<uint16_t> layers;
    for (; item && item->code == KxDb::kDxfXDataLayer; item = item->next) {
        // Names missing from the drawing's layer table are skipped, so the count may be smaller
        // than the number of items.
        const int index = dwg.layers.find(item->text());
        if (index >= 0) layers.push_back(static_cast<uint16_t>(index));
    }
    const int count = static_cast<int>(layers.size());
    viewport.frozenLayers = newFilledArray(count, [&](int i) { return layers[i]; });
    // Without an array the count is zero, so the two always agree.
    viewport.frozenLayerCount = viewport.frozenLayers ? count : 0;
}

}  // namespace

void readFields(DwgRecord& dwg, const KxDbViewport& source, DwgEntRecord& record) {
    DwgViewport& viewport = record.viewport;
    DwgVPort& config = viewport.config;
    const KxGePoint3d centre = source.centerPoint();
    const double width = source.width();
    const double height = source.height();
    config = {};
    config.corners = {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2,
                      centre.y + height / 2};

    const KxDbResBufChain items(source.xData(kOwnApplication));
    readFrozenLayers(dwg, readView(items.get(), config), viewport);
    // Follows readView, which supplies the view's height. A rectangle 8 wide and 4 high with a
    // view height of 10 gives a view width of 20.
    if (height != 0) config.view.width = width / height * config.view.height;

    const auto entry = std::ranges::find(dwg.paperVports, entityIdOf(dwg, source.objectId()),
                                         &DwgPSpaceVPort::entity);
    if (entry == dwg.paperVports.end()) return;
    viewport.id = static_cast<uint16_t>(entry - dwg.paperVports.begin());
    // The sign carries the on state: a viewport with id 3 has number 3 when on and -3 when off.
    viewport.number = static_cast<int16_t>(source.isOn() ? viewport.id : -viewport.id);
}

}  // namespace tarvos
