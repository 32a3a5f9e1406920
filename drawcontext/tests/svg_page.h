#pragma once

// Draws a DWG or DXF file through the drawing context onto an SVG page, one group for each
// viewport, with the traits as style: so that a test and a person can see what the library gives.
//
//     const SvgDrawing page = test::drawFileAsSvg("plan.dxf", {{"model", 0, 0}});
//     std::ofstream("plan.svg") << page.svg;

#include <string>
#include <vector>

namespace test {

/// One viewport of the page: it shows the whole drawing, seen from +z, in its own column.
struct SvgViewportSetup {
    std::string name;
    /// Its layer "0" is hidden when set, to tell the viewports apart.
    bool hidesLayerZero = false;
};

struct SvgDrawing {
    std::string svg;
    /// Empty when the file was read and drawn.
    std::string error;
    int polylines = 0;
    int polygons = 0;
    int faces = 0;
};

/// The page is `width` pixels wide for each viewport.
SvgDrawing drawFileAsSvg(const std::string& path, const std::vector<SvgViewportSetup>& viewports,
                         int width = 800);

}  // namespace test
