#pragma once

// What a display-list device has filed, counted by the figures that it was given.

#include "viewengine/render/display_list/dl_device.h"

namespace test {

/// The figures that the current space of the device's display list holds: a drawable of runs
/// counts each run, and one of lines each line, as the polyline that it was filed as; 0 without a
/// current space.
inline int filedFigures(DevRecord* dev) {
    const DLDevice* device = DLDevice::of(dev);
    DLSpace* space = device ? device->manager.currentSpace() : nullptr;
    if (!space) return 0;
    int count = 0;
    for (const DL::Drawable* drawable : space->displayList().drawables()) {
        const auto* runs = dynamic_cast<const DL::Runs*>(drawable);
        count += runs ? int(runs->counts().size()) : int(drawable->part_count());
    }
    return count;
}

}  // namespace test
