#pragma once

#include "database/include/resbuf.h"
#include "viewengine/include/table_records.h"

// A viewport entity keeps its view in its extended data.

namespace tarvos {

/// The item that holds the first value of the view: it follows the application's name, "MVIEW", a
/// brace and a version. Null for a list that ends before it.
inline resbuf* firstViewItem(resbuf* list) {
    constexpr int kLeadingItems = 4;
    for (int i = 0; list && i < kLeadingItems; ++i) list = list->next;
    return list;
}

/// Calls `visit(field)` in the order of the items. A field is a Vec3, a double or a uint16_t.
template <class Config, class Visit>
void forEachViewField(Config& config, Visit visit) {
    const auto each = [&](auto&... fields) { (visit(fields), ...); };
    auto& view = config.view;
    each(view.target, view.direction, view.twist, view.height, view.centre.x, view.centre.y);
    each(view.lensLength, view.frontClip, view.backClip, view.mode);
    each(config.circleZoom, config.fastZoom, config.ucsIcon);
    each(config.snap.on, config.grid.on, config.snap.style, config.snap.isopair);
    each(config.snap.rotation, config.snap.base.x, config.snap.base.y);
    each(config.snap.spacing.x, config.snap.spacing.y, config.grid.spacing.x,
         config.grid.spacing.y);
}

/// Whether an item is of the kind that a field of that type takes.
template <class Field>
bool fitsField(const resbuf* item) {
    if (!item) return false;
    if (std::is_same_v<Field, Vec3>) return item->code == KxDb::kDxfXDataPoint;
    return item->code ==
           (std::is_same_v<Field, double> ? KxDb::kDxfXDataReal : KxDb::kDxfXDataInt16);
}

}  // namespace tarvos
