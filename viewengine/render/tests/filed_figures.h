#pragma once

// What a display-list device has filed, counted by the figures that it was given.

#include <sstream>
#include <string>
#include <typeinfo>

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

/// What the current space of the device's display list holds, drawable by drawable in their
/// order: the kind, the entity and view tags, the runs and the lines; empty without a current
/// space.
inline std::string filedList(DevRecord* dev) {
    std::ostringstream text;
    const DLDevice* device = DLDevice::of(dev);
    DLSpace* space = device ? device->manager.currentSpace() : nullptr;
    if (!space) return text.str();
    for (const DL::Drawable* drawable : space->displayList().drawables()) {
        text << typeid(*drawable).name() << ' ' << drawable->tags.user << ' '
             << drawable->tags.view;
        if (const auto* runs = dynamic_cast<const DL::Runs*>(drawable)) {
            for (const std::uint32_t count : runs->counts()) text << " run " << count;
        }
        for (int i = 0; i < drawable->vector_count(); ++i) {
            const auto [start, end] = drawable->get_vector(i);
            text << " (" << start.x << ',' << start.y << ")-(" << end.x << ',' << end.y << ')';
        }
        text << '\n';
    }
    return text.str();
}

}  // namespace test
