// Draws a drawing through the view engine onto a plotter's E-size sheet, which is what the viewer
// shows a plot on unless told otherwise, as a plot file, and onto a screen of 640 by 480 pixels,
// as a slide.
//
//     make_pictures samples/plan.dxf samples/plan.plt samples/plan.sld

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/system/bytes.h"
#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"

namespace {

// 44 by 34 inches, in the units of the plotter: 1016 to the inch.
constexpr int kPlotWidth = 44704;
constexpr int kPlotHeight = 34544;
constexpr int kSlideWidth = 640;
constexpr int kSlideHeight = 480;
/// How the viewer reads a DXF file: through the drawing database, onto the empty drawing.
constexpr char kTemplateDrawing[] = "didedi32.eng";
constexpr int kDxfLoadFlags = 0x1001;
/// A share of the drawing's size left free around it.
constexpr double kMargin = 0.05;

// What a slide consists of.
constexpr char kSlideIdentification[] = "Tessary Slide\r\n\x1A";
constexpr std::uint8_t kSlideType = 0x56;
constexpr std::uint8_t kSlideLevel = 2;
constexpr std::int32_t kSquarePixels = 13'330'000;
constexpr std::uint16_t kHardwareFill = 2;
constexpr std::uint16_t kByteOrderTest = 0x1234;
constexpr std::uint16_t kNewColour = 0xFF00;
constexpr std::uint16_t kEndOfSlide = 0xFC00;

DwgRecord* openDrawing(const char* path) {
    const std::string templatePath =
        platform::joinPath(platform::programFolder(), kTemplateDrawing);
    DwgRecord* drawing = dxfLoad(path, templatePath.c_str(), kDxfLoadFlags);
    if (drawing) dwgDrawingExtents(drawing);
    return drawing;
}

/// The model extents with a margin, widened to the proportions of a device.
Rect2 framing(DwgRecord* drawing, double width, double height) {
    Vec3 low{};
    Vec3 high{};
    dwgGetExtents(drawing, DWG_MODEL_SPACE, &low, &high);
    const double scale = std::max((high.x - low.x) / width, (high.y - low.y) / height);
    const double spread = scale * (1 + 2 * kMargin);
    const double middleX = (low.x + high.x) / 2;
    const double middleY = (low.y + high.y) / 2;
    return {middleX - width * spread / 2, middleY - height * spread / 2,
            middleX + width * spread / 2, middleY + height * spread / 2};
}

/// Draws the drawing's model space onto a device, in the window that suits its pixels.
bool drawOn(DwgRecord* drawing, DevRecord* dev, double width, double height) {
    const Rect2 window = framing(drawing, width, height);
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    mapSetWindow(map, &window);
    ViewRecord* view = viewDwgNew(drawing, dev, map);
    const bool isDrawn = view && viewDwgDraw(view) == DWG_OK;
    if (view) viewDwgFree(view);
    mapFree(map);
    return isDrawn;
}

bool writePlot(DwgRecord* drawing, const std::string& path) {
    devHPGLLocal local;
    devHPGLLocalDefault(&local, devHPGLStandardPlotter(), DEV_COLOUR_COUNT - 1);
    local.window = {0, 0, kPlotWidth, kPlotHeight};
    std::snprintf(local.fileName, sizeof local.fileName, "%s", path.c_str());
    DevRecord* dev = devHPGLNew(&local);
    const bool isDrawn = dev && drawOn(drawing, dev, kPlotWidth, kPlotHeight);
    const bool isClosed = dev && devHPGLFree(dev) == DWG_OK;
    devHPGLLocalFree(&local);
    return isDrawn && isClosed;
}

/// The slide that the lines of the device of plain lines go into; a device has room for no more.
struct SlideWriter {
    platform::Bytes bytes;
    Vec2 position{};

    void word(std::uint16_t value) { platform::appendLittle(bytes, value); }
    std::uint16_t pixel(double value, int size) const {
        return static_cast<std::uint16_t>(std::clamp<double>(value + 0.5, 0, size - 1));
    }
};

SlideWriter slide;

void beginSlide() {
    slide = SlideWriter{};
    slide.bytes.assign(kSlideIdentification, kSlideIdentification + sizeof kSlideIdentification);
    slide.bytes.push_back(kSlideType);
    slide.bytes.push_back(kSlideLevel);
    slide.word(kSlideWidth - 1);
    slide.word(kSlideHeight - 1);
    platform::appendLittle(slide.bytes, kSquarePixels);
    slide.word(kHardwareFill);
    slide.word(kByteOrderTest);
}

void setSlideColour(DevRecord*, int colour) {
    slide.word(kNewColour | static_cast<std::uint8_t>(colour));
}

void moveOnSlide(DevRecord*, Vec2 point) {
    slide.position = point;
}

void lineOnSlide(DevRecord*, Vec2 point) {
    for (const Vec2 end : {slide.position, point}) {
        slide.word(slide.pixel(end.x, kSlideWidth));
        slide.word(slide.pixel(end.y, kSlideHeight));
    }
    slide.position = point;
}

bool writeSlide(DwgRecord* drawing, const std::string& path) {
    devGENLocal local{};
    local.window = {0, 0, kSlideWidth - 1, kSlideHeight - 1};
    local.orientation = MAP_Y_UP;
    local.aspect = 1;
    local.setColor = setSlideColour;
    local.moveTo = moveOnSlide;
    local.lineTo = lineOnSlide;
    beginSlide();
    DevRecord* dev = devGENNew(&local);
    const bool isDrawn = dev && drawOn(drawing, dev, kSlideWidth, kSlideHeight);
    if (dev) devFree(dev);
    slide.word(kEndOfSlide);
    std::ofstream file(path, std::ios::binary);
    file << platform::asText(slide.bytes);
    return isDrawn && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_pictures DRAWING.dxf PLOT.plt SLIDE.sld\n");
        return 2;
    }
    dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
    dwgInit();
    DwgRecord* drawing = openDrawing(argv[1]);
    const bool isWritten = drawing && writePlot(drawing, argv[2]) && writeSlide(drawing, argv[3]);
    if (drawing) dwgFree(drawing);
    dwgTerm();
    if (!isWritten) std::fprintf(stderr, "make_pictures: %s could not be drawn\n", argv[1]);
    return isWritten ? 0 : 1;
}
