// Draws a drawing's model space through the view engine, as the viewer shows it, into a DWF
// stream: each entity's strokes as polylines and its fills as triangle strips, on its layer and in
// its colour, with units that take the DWF's logical points back to the drawing's. With -images it
// adds, above the plan, a picture of the garden in direct colour and a bitonal north sign.
//
//     make_dwf samples/plan.dxf samples/plan.dwf
//     make_dwf samples/plan.dxf samples/plan-images.dwf -images

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dwfimport/reader/colors.h"
#include "dwfimport/stream/writer.h"
#include "platform/system/paths.h"
#include "viewengine/include/generic_device.h"
#include "viewengine/include/tarvos.h"

namespace {

/// The logical space that the drawing fills, with room to spare below 2^31.
constexpr int kLogicalWidth = 1 << 24;
constexpr int kLogicalHeight = 3 << 22;
constexpr char kTemplateDrawing[] = "didedi32.eng";
constexpr int kDxfLoadFlags = 0x1001;
constexpr double kMargin = 0.05;
constexpr char kViewName[] = "PLAN";
constexpr char kImagesSwitch[] = "-images";
constexpr int32_t kImageLayer = 1000;
constexpr char kImageLayerName[] = "IMAGES";

/// What the device's callbacks write into.
struct DwfOutput {
    ZT_Writer writer;
    std::vector<ZT_Logical_Point> stroke;
    DwgRecord* drawing = nullptr;
    std::set<int> definedLayers;
    int colour = -1;
};

DwfOutput output;

ZT_Logical_Point logical(Vec2 point) {
    const auto clamp = [](double value, int size) {
        return static_cast<int32_t>(std::clamp(value + 0.5, 0.0, size - 1.0));
    };
    return {clamp(point.x, kLogicalWidth), clamp(point.y, kLogicalHeight)};
}

void flushStroke() {
    if (output.stroke.size() >= 2) {
        output.writer.polyline(
            ZT_Polyline(static_cast<int>(output.stroke.size()), output.stroke.data(), true));
    }
    output.stroke.clear();
}

void setColour(DevRecord*, int colour) {
    if (colour == output.colour) return;
    flushStroke();
    output.colour = colour;
    output.writer.color_index(std::clamp(colour, 0, kStandardColorCount - 1));
}

void moveTo(DevRecord*, Vec2 point) {
    flushStroke();
    output.stroke.push_back(logical(point));
}

void lineTo(DevRecord*, Vec2 point) {
    output.stroke.push_back(logical(point));
}

void fillQuad(DevRecord*, const Vec2* corners) {
    flushStroke();
    // A strip takes the corners in the order 0, 1, 3, 2.
    const ZT_Logical_Point strip[] = {logical(corners[0]), logical(corners[1]), logical(corners[3]),
                                      logical(corners[2])};
    output.writer.polytriangle(ZT_Polytriangle(4, strip, true));
}

void beginEntity(DevRecord*, DwgRecord*, const DwgEntRecord* record) {
    flushStroke();
    const int index = record->header.layer;
    ZT_Layer layer;
    layer.m_layer_num = index + 1;
    if (output.definedLayers.insert(index).second) {
        DwgLayer table{};
        dwgLayerGet(output.drawing, index, &table);
        layer.m_has_name = true;
        layer.m_layer_name = ZT_String::from_bytes(table.name);
        layer.m_visibility = table.colour >= 0;
    }
    output.writer.layer(layer);
}

void endEntity(DevRecord*) {
    flushStroke();
}

/// The model extents with a margin, widened to the proportions of the logical space.
Rect2 framing(DwgRecord* drawing) {
    Vec3 low{};
    Vec3 high{};
    dwgGetExtents(drawing, DWG_MODEL_SPACE, &low, &high);
    const double scale =
        std::max((high.x - low.x) / kLogicalWidth, (high.y - low.y) / kLogicalHeight);
    const double spread = scale * (1 + 2 * kMargin);
    const double middleX = (low.x + high.x) / 2;
    const double middleY = (low.y + high.y) / 2;
    return {middleX - kLogicalWidth * spread / 2, middleY - kLogicalHeight * spread / 2,
            middleX + kLogicalWidth * spread / 2, middleY + kLogicalHeight * spread / 2};
}

/// The units that take a logical point to the drawing's point that the device drew there.
ZT_Units unitsOf(const Rect2& window) {
    ZT_Matrix matrix;
    matrix(0, 0) = (window.x1 - window.x0) / kLogicalWidth;
    matrix(1, 1) = (window.y1 - window.y0) / kLogicalHeight;
    matrix(3, 0) = window.x0;
    matrix(3, 1) = window.y0;
    ZT_Units units;
    units.set_dwf_to_application_adjoint_transform(matrix);
    units.set_units(ZT_String(u"mm"));
    return units;
}

/// The logical box of what the drawing shows at first, or of all of the logical space.
ZT_Logical_Box startBox(DwgRecord* drawing, const Rect2& window) {
    int space = DWG_MODEL_SPACE;
    DwgViewBlock view{};
    if (dwgGetStartView(drawing, &space, &view) != DWG_OK || space != DWG_MODEL_SPACE) {
        return {{0, 0}, {kLogicalWidth - 1, kLogicalHeight - 1}};
    }
    const double toLogicalX = kLogicalWidth / (window.x1 - window.x0);
    const double toLogicalY = kLogicalHeight / (window.y1 - window.y0);
    const Vec2 low{(view.centre.x - view.width / 2 - window.x0) * toLogicalX,
                   (view.centre.y - view.height / 2 - window.y0) * toLogicalY};
    const Vec2 high{(view.centre.x + view.width / 2 - window.x0) * toLogicalX,
                    (view.centre.y + view.height / 2 - window.y0) * toLogicalY};
    return {logical(low), logical(high)};
}

void writeStart(DwgRecord* drawing, const Rect2& window) {
    output.writer.units(unitsOf(window));
    const ZT_Logical_Box start = startBox(drawing, window);
    output.writer.view({start});
    output.writer.named_view({ZT_String::from_bytes(kViewName), start});
    std::vector<uint32_t> colours;
    for (const StandardColor& colour : standardColors()) {
        colours.push_back(uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue);
    }
    output.writer.color_map(ZT_Color_Map(colours));
}

/// With fills and the widths of polylines, and texts as strokes.
void showAsTheViewerDoes(ViewRecord* view) {
    constexpr int kCircleSegments = 96;
    ViewControl control{};
    viewGetViewControl(view, &control);
    control.circleSegments = kCircleSegments;
    control.linetypes = VIEW_LINETYPES_ON;
    control.fill = 1;
    control.polylineWidths = VIEW_WIDTHS_ON;
    control.textMode = VIEW_TEXT_BY_STROKES;
    control.textOutline = 0;
    viewSetViewControl(view, &control);
}

/// The logical point where the device drew the drawing's point.
ZT_Logical_Point logicalAt(const Rect2& window, double x, double y) {
    return logical({(x - window.x0) * kLogicalWidth / (window.x1 - window.x0),
                    (y - window.y0) * kLogicalHeight / (window.y1 - window.y0)});
}

/// A garden under the sky: blue at the top row, which comes first, green below the horizon.
ZT_Image gardenPicture() {
    constexpr int kColumns = 64;
    constexpr int kRows = 24;
    constexpr int kHorizon = 14;
    std::vector<uint8_t> pixels;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool isSky = row < kHorizon;
            const auto shade = static_cast<uint8_t>(column * 2);
            // Blue, green, red.
            const uint8_t blue = isSky ? 230 : 40;
            const int grass = 150 + shade / 2;
            const auto green = static_cast<uint8_t>(isSky ? 140 + row * 6 : grass);
            const uint8_t red = isSky ? 90 : shade;
            pixels.insert(pixels.end(), {blue, green, red});
        }
    }
    ZT_Image image;
    image.set(kColumns, kRows, ZT_Image::RGB, std::move(pixels));
    return image;
}

/// A north sign: an arrow pointing up inside a ring, one bit a pixel, the first row at the top.
ZT_Image northSign() {
    constexpr int kSide = 32;
    constexpr int kBytesPerRow = kSide / 8;
    constexpr double kCentre = (kSide - 1) / 2.0;
    std::vector<uint8_t> bits(kBytesPerRow * kSide, 0);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const double dx = column - kCentre;
            const double dy = row - kCentre;
            const double distance = std::sqrt(dx * dx + dy * dy);
            const bool isRing = distance > kCentre - 2 && distance <= kCentre;
            // The arrow widens from its tip at the top to the middle of the ring.
            const bool isArrow = row >= 3 && row <= kSide / 2 && std::abs(dx) <= (row - 3) / 2.0;
            if (isRing || isArrow) bits[row * kBytesPerRow + column / 8] |= 0x80 >> (column % 8);
        }
    }
    ZT_Image image;
    image.set(kSide, kSide, ZT_Image::Bitonal, std::move(bits));
    return image;
}

void writeImages(const Rect2& window) {
    flushStroke();
    output.writer.layer({kImageLayer, true, ZT_String::from_bytes(kImageLayerName), true});
    ZT_Image garden = gardenPicture();
    garden.set_corners(logicalAt(window, 8000, 8400), logicalAt(window, 12000, 9900));
    output.writer.image(garden);
    ZT_Image north = northSign();
    north.set_corners(logicalAt(window, 6600, 8400), logicalAt(window, 7500, 9300));
    output.writer.image(north);
}

bool drawInto(DwgRecord* drawing, bool withImages) {
    devGENLocal local{};
    local.window = {0, 0, kLogicalWidth - 1, kLogicalHeight - 1};
    local.orientation = MAP_Y_UP;
    local.aspect = 1;
    local.setColor = setColour;
    local.moveTo = moveTo;
    local.lineTo = lineTo;
    local.quadFill = fillQuad;
    local.beginEntity = beginEntity;
    local.endEntity = endEntity;
    DevRecord* dev = devGENNew(&local);
    if (!dev) return false;
    const Rect2 window = framing(drawing);
    writeStart(drawing, window);
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    mapSetWindow(map, &window);
    ViewRecord* view = viewDwgNew(drawing, dev, map);
    if (view) showAsTheViewerDoes(view);
    const bool isDrawn = view && viewDwgDraw(view) == DWG_OK;
    if (view) viewDwgFree(view);
    mapFree(map);
    devFree(dev);
    flushStroke();
    if (withImages) writeImages(window);
    output.writer.end_of_dwf();
    return isDrawn;
}

bool writeFile(const std::string& path) {
    const std::vector<uint8_t>& bytes = output.writer.bytes();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const bool withImages = argc == 4 && std::string(argv[3]) == kImagesSwitch;
    if (argc != 3 && !withImages) {
        std::fprintf(stderr, "usage: make_dwf DRAWING.dxf DRAWING.dwf [-images]\n");
        return 2;
    }
    dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
    dwgInit();
    const std::string templatePath =
        platform::joinPath(platform::programFolder(), kTemplateDrawing);
    output.drawing = dxfLoad(argv[1], templatePath.c_str(), kDxfLoadFlags);
    if (output.drawing) dwgDrawingExtents(output.drawing);
    const bool isWritten =
        output.drawing && drawInto(output.drawing, withImages) && writeFile(argv[2]);
    if (output.drawing) dwgFree(output.drawing);
    dwgTerm();
    if (!isWritten) std::fprintf(stderr, "make_dwf: %s could not be drawn\n", argv[1]);
    return isWritten ? 0 : 1;
}
