#pragma once

// The state of the plotter that draws a plot file. Places are in plotter units.

#include <array>
#include <optional>
#include <vector>

#include "viewengine/include/hpgl.h"
#include "viewengine/render/pictures/picture_file.h"
#include "viewengine/render/plane_geometry.h"

struct HpglRecord : tarvos::PictureFile {};

namespace tarvos {

inline constexpr char kDefaultLabelTerminator = '\x03';
/// Of the distance from P1 to P2.
inline constexpr Vec2 kDefaultCharacterShare{0.0075, 0.015};

/// Red, green and blue.
using Rgb = std::array<uint8_t, 3>;
inline constexpr Rgb kBlackRgb{0, 0, 0};
inline constexpr Rgb kWhiteRgb{255, 255, 255};

struct HpglPen {
    int32_t colour = 0;  ///< or HPGL_OWN_COLOUR
    Rgb rgb{};
    uint8_t flag = 0;
    int width = 1;
    int style = 0;
};

struct PolygonPoint {
    Vec2 point;
    bool isPenDown;
};

enum class PolygonState { Off, AwaitsFirstPoint, HasFirstPoint };

/// All that DF sets back.
struct HpglModes {
    bool isRelative = false;
    /// In user units, while scaling is on.
    std::optional<Rect2> scaling;

    int fillType = DEV_FILL_SOLID;
    double hatchSpacing = 0;
    std::vector<PolygonPoint> polygon;
    PolygonState polygonState = PolygonState::Off;

    Vec2 characterSize{};
    Vec2 direction{1, 0};
    bool isDirectionAbsolute = false;
    Vec2 carriageReturn{};
    float slant = 0;
    int labelTerminator = kDefaultLabelTerminator;
};

struct HpglView : ViewRecord {
    /// What DF and IN do.
    void setDefaults();
    void initialise();

    void giveDefaultColour(int pen);
    /// Red in the low byte, and without the flags that a surface's palette has above the blue.
    uint32_t background() const { return dev->ops.getPaletteEntry(dev, 0) & 0xFFFFFF; }
    void growExtents(const Rect2& box) { extents = extents ? united(*extents, box) : box; }
    Vec2 span() const { return p2 - p1; }

    bool hasMetUnsupported = false;
    /// Of what the current draw has drawn.
    std::optional<Rect2> extents;
    Rect2 range{};
    Vec2 p1{};
    Vec2 p2{};
    /// Under the view's map.
    MapRecord plotterMap{};
    HpglModes modes;
    Vec2 firstPolygonPoint{};
    Vec2 defaultCharacterSize{};

    Vec2 position{};
    Vec2 savedPosition{};
    bool isPenDown = false;
    int currentPen = 0;
    int penCount = 0;
    std::array<HpglPen, HPGL_MAX_PENS> pens{};
    Rgb darkest = kBlackRgb;
    Rgb brightest = kWhiteRgb;
};

/// Plotter units are whole numbers.
inline Vec2 wholeUnits(Vec2 point) {
    return {double(truncated(point.x)), double(truncated(point.y))};
}

constexpr Vec2 timesEach(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace tarvos
