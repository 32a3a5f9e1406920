// TEXT and SHAPE: where they stand, and whether they are drawn as strokes, as a bar or not at all.

#include "viewengine/include/tables.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/drawing/placement.h"
#include "viewengine/render/text/device_text.h"
#include "viewengine/render/text/stroked_text.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

/// In text heights, for a guess at a text's size.
constexpr double kCharacterWidth = 0.8;
/// From this outline mode on, it is also the line style of a bar as high as the text.
constexpr int kFirstWideOutline = 3;
constexpr int kPlainLineStyle = 1;

/// From text units to the text's plane, with its insertion point as the origin.
Mat2 shapeOf(const DwgText& text) {
    Mat2 matrix{text.widthFactor * text.height, 0, 0, text.height, 0, 0};
    if (text.oblique != 0) {
        matrix = matrix * Mat2{std::cos(text.oblique), 0, std::sin(text.oblique), 1, 0, 0};
    }
    if (text.generation & DWG_TEXT_UPSIDE_DOWN) matrix = matrix * Mat2{1, 0, 0, -1, 0, 0};
    if (text.generation & DWG_TEXT_BACKWARD) matrix = matrix * Mat2{-1, 0, 0, 1, 0, 0};
    if (text.rotation != 0) mat2RotateAbout(0, 0, text.rotation, &matrix);
    return matrix;
}

/// Makes localPixel work in text units, for one scope.
class TextSpace {
public:
    TextSpace(ViewRecord& view, const DwgEntRecord& record)
        : m_map(*view.map), m_windowToPixel(m_map.windowToPixel) {
        const Vec3& insertion = record.text.insertion;
        Mat2 shape = shapeOf(record.text);
        const bool isBridged = drawingOf(view)->isBridged();
        if (isFlat(view) && !isBridged) {
            mat2Translate(insertion.x, insertion.y, &shape);
            m_map.windowToPixel = shape * m_map.windowToPixel;
            return;
        }
        Mat4 inPlane;
        mat4FromMat2(&inPlane, &shape);
        const Mat4 extrusion = objectToWorld(record.header.extrusion);
        // A database gives the insertion point in world coordinates.
        const Mat4 toWorld =
            isBridged ? extrusion * translationBy(insertion) : translationBy(insertion) * extrusion;
        m_map.entityToPixel = inPlane * toWorld * m_map.worldToPixel;
        // A database's text is seen as on a 3D map that looks straight down, even on a 2D map.
        if (isFlat(view)) m_map.windowToPixel = planPartOf(m_map.entityToPixel);
    }

    ~TextSpace() { m_map.entityToPixel = m_map.worldToPixel; }

    const Mat2& outerWindowToPixel() const { return m_windowToPixel.saved(); }

private:
    MapRecord& m_map;
    ScopedValue<Mat2> m_windowToPixel;
};

/// In text units: the far corner of the box that a text is taken to fill from the origin.
Vec3 estimatedCorner(const DwgText& text, bool isVertical) {
    const double length = double(textOf(text.text).size());
    return isVertical ? Vec3{1, -length, 0} : Vec3{kCharacterWidth * length, 1, 0};
}

bool isOutOfSight(const ViewRecord& view, const Vec3& corner) {
    if (!view.control.cull) return false;
    const Rect2 box = rectOf(localPixel(view, {}), localPixel(view, corner));
    return !drect_intersect(&box, &view.dev->clip, nullptr);
}

double pixelSizeOf(const ViewRecord& view) {
    constexpr double kRounding = 0.5;
    const Vec2 diagonal = localPixel(view, {1, 1, 1}) - localPixel(view, {});
    return std::max(std::abs(diagonal.x), std::abs(diagonal.y)) + (isFlat(view) ? kRounding : 0);
}

/// False for a text that is large enough to read.
bool drawAsBar(const ViewRecord& view, const Vec3& corner, bool isVertical) {
    const int mode = view.control.textOutline;
    const double size = mode == 0 ? 0 : pixelSizeOf(view);
    if (mode == 0 || size > view.control.minTextHeight) return false;

    DevRecord* dev = view.dev;
    if (mode >= kFirstWideOutline) {
        dev->ops.setLineWidth(dev, size, size);
        dev->ops.setLineStyle(dev, mode);
    }
    const Vec3 start = isVertical ? Vec3{0.5, 0, 0} : Vec3{0, 0.5, 0};
    const Vec3 run = isVertical ? Vec3{0, corner.y, 0} : Vec3{corner.x, 0, 0};
    dev->ops.moveTo(dev, localPixel(view, start));
    dev->ops.lineTo(dev, localPixel(view, start + run));
    if (mode >= kFirstWideOutline) {
        dev->ops.setLineWidth(dev, 1, 1);
        dev->ops.setLineStyle(dev, kPlainLineStyle);
    }
    return true;
}

bool drawByDevice(ViewRecord& view, DwgText& text, const DwgTstyle& style, const TextSpace& space) {
    const ScopedValue outer(view.map->windowToPixel, space.outerWindowToPixel());
    return viewTextDrawByDevice(view, text, style) == DWG_OK;
}

void drawText(ViewRecord& view, DwgEntRecord& record) {
    DwgRecord* dwg = drawingOf(view);
    if (dwg->textHandler) dwg->textHandler(dwg, &record);
    DwgTstyle style{};
    if (dwgTstyleGet(dwg, record.text.style, &style) != DWG_OK) dwgTstyleGet(dwg, 0, &style);

    const bool isVertical = style.flags & DWG_TSTYLE_VERTICAL;
    const Vec3 corner = estimatedCorner(record.text, isVertical);
    const TextSpace space(view, record);
    if (isOutOfSight(view, corner)) return;
    const TextFonts fonts = cachedFonts(textOf(style.font), textOf(style.bigFont));
    if (!fonts.main) return;

    const int pattern = view.state.devicePattern;
    useSolidLine(view);
    if (!drawAsBar(view, corner, isVertical) && !drawByDevice(view, record.text, style, space)) {
        drawStrokedText(view, record, fonts, isVertical);
    }
    usePattern(view, pattern);
}

}  // namespace

int viewTextDraw(ViewRecord* view, DwgEntRecord* record) {
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&]() -> int {
        drawText(*view, *record);
        return DWG_OK;
    });
}

void viewShapeDraw(ViewRecord* view, const DwgEntRecord* record) {
    const DwgShape& shape = record->shape;
    DwgEntRecord character;
    dwgEntDefault(&character, DWG_ENT_TEXT);
    DwgText& text = character.text;
    text.insertion = shape.insertion;
    text.height = shape.size;
    text.text[0] = static_cast<char>(shape.number);
    text.rotation = shape.rotation;
    text.widthFactor = shape.widthFactor;
    text.oblique = shape.oblique;
    text.style = shape.style;
    devSnapCapturePoint(view->dev, &shape.insertion);
    viewTextDraw(view, &character);
}
