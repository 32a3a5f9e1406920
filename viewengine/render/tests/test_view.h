/*
 * Sets up a drawing, an image surface, a device, a map and a view for each test, and reads the
 * resulting pixels back in drawing coordinates.
 */
#pragma once

#include "platform/canvas/image_surface.h"
#include "viewengine/model/tests/test_drawing.h"
#include "viewengine/render/plane_geometry.h"

namespace test {

/// A drawing shown on a square picture, one unit to the pixel, with y upwards.
class ViewTest : public testing::Test {
protected:
    // The last pixel's coordinate, so the picture is 401 pixels on each side.
    static constexpr int kLast = 400;

    ViewTest() {
        const devWINLocal local{&surface, {0, 0, kLast, kLast}};
        dev = devWINNew(&local);
        map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 window{0, 0, kLast, kLast};
        mapSetWindow(map, &window);
        view = viewDwgNew(dwg.get(), dev, map);
    }

    ~ViewTest() override {
        // The view goes before the map and device it was made with; the surface and drawing are
        // members and outlive all three.
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
    }

    // Image rows count downwards, so y 400 is row 0.
    canvas::Color colourAt(int x, int y) const { return surface.image().at(x, kLast - y); }
    bool isInked(int x, int y) const { return colourAt(x, y) != canvas::kBlack; }

    int inkedPixels() const {
        // Counting in one run from row 0 relies on the rows lying next to each other in memory.
        const canvas::Color* pixels = surface.image().row(0);
        return int(std::count_if(pixels, pixels + (kLast + 1) * (kLast + 1),
                                 [](canvas::Color colour) { return colour != canvas::kBlack; }));
    }

    Drawing dwg = newDrawing();
    canvas::ImageSurface surface{canvas::Image(kLast + 1, kLast + 1)};
    DevRecord* dev;
    MapRecord* map;
    ViewRecord* view;
};

}  // namespace test
