#pragma once

#include <set>
#include <utility>
#include <vector>

#include "viewengine/include/tarvos.h"

namespace test {

/// A line as the generic device was given it, with its colour and the entity that drew it.
struct Stroke {
    int colour = 0;
    Vec2 from{};
    Vec2 to{};
    DwgEntId entity = 0;
};

/// The entities of the top level that, themselves or through what they hold, drew the strokes.
inline std::set<DwgEntId> entitiesDrawn(const std::vector<Stroke>& strokes) {
    std::set<DwgEntId> entities;
    for (const Stroke& stroke : strokes) entities.insert(stroke.entity);
    return entities;
}

/// A generic device of 1000 by 1000 pixels with y downwards, under a map of the kind given, that
/// notes the lines that it is given. One lives at a time.
class StrokeDevice {
public:
    static constexpr double kWindowEdge = 999;

    explicit StrokeDevice(MapKind kind = MAP_3D) {
        const devGENLocal local{{0, 0, kWindowEdge, kWindowEdge},
                                MAP_Y_DOWN,
                                1,
                                nullptr,
                                onColour,
                                onMove,
                                onLine,
                                nullptr,
                                nullptr,
                                nullptr};
        // A device made while another one draws takes the strokes until it goes.
        m_previous = std::exchange(s_current, this);
        dev = devGENNew(&local);
        map =
            kind == MAP_2D ? mapNew2D(nullptr, devGetMap(dev)) : mapNew3D(nullptr, devGetMap(dev));
    }

    ~StrokeDevice() {
        mapFree(map);
        devFree(dev);
        s_current = m_previous;
    }

    StrokeDevice(const StrokeDevice&) = delete;
    StrokeDevice& operator=(const StrokeDevice&) = delete;

    DevRecord* dev;
    MapRecord* map;
    std::vector<Stroke> strokes;

private:
    static void onColour(DevRecord*, int colour) { s_current->m_pen.colour = colour; }
    static void onMove(DevRecord*, Vec2 point) { s_current->m_pen.from = point; }
    static void onLine(DevRecord* dev, Vec2 point) {
        Stroke& pen = s_current->m_pen;
        s_current->strokes.push_back(
            {pen.colour, std::exchange(pen.from, point), point, dev->userHandle});
    }

    static inline StrokeDevice* s_current = nullptr;
    StrokeDevice* m_previous = nullptr;
    Stroke m_pen;
};

}  // namespace test
