#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "viewengine/include/generic_device.h"
#include "viewengine/render/plane_geometry.h"

namespace test {

/// "x,y" to two decimals.
inline std::string textOf(Vec2 point) {
    const auto rounded = [](double value) { return std::round(value * 100) / 100 + 0.0; };
    std::ostringstream text;
    text << rounded(point.x) << ',' << rounded(point.y);
    return text.str();
}

/// A device that notes its lines as "x,y x,y", under a 2D map with one unit to the pixel.
class Recorder {
public:
    Recorder() {
        constexpr Rect2 kWindow{-50000, -50000, 50000, 50000};
        devGENLocal local{};
        local.window = kWindow;
        local.aspect = 1;
        local.moveTo = [](DevRecord*, Vec2 point) { s_current->m_pen = point; };
        local.lineTo = [](DevRecord*, Vec2 point) {
            const Vec2 from = std::exchange(s_current->m_pen, point);
            s_current->lines.push_back(textOf(from) + ' ' + textOf(point));
        };
        s_current = this;
        dev = devGENNew(&local);
        map = mapNew2D(&kWindow, devGetMap(dev));
    }

    ~Recorder() {
        mapFree(map);
        devFree(dev);
    }

    DevRecord* dev;
    MapRecord* map;
    std::vector<std::string> lines;

private:
    static inline Recorder* s_current;
    Vec2 m_pen{};
};

}  // namespace test
