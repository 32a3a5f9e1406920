/*
 * Turns the drawing calls of an entity into calls on the engine's drawing functions, at once and
 * with the current traits. Circles and texts are first built in the member record, which
 * startRecord resets; arcs go out as chords, polylines and polygons as a vertex list, and shells
 * face by face as quads, polygons or whole contours. The traits have to reach the view before
 * anything is drawn, so each path runs applyTraits ahead of its drawing call. On a pick device,
 * circles and arcs also offer their exact curve to snap, after their drawn form has been tested.
 */
#include "viewengine/bridge/converters/capture/world_geometry.h"

#include <cmath>
#include <optional>

#include "database/include/gi_text_style.h"
#include "database/vectorize/tessellation.h"
#include "geometry/curves/circular_arc.h"
#include "viewengine/bridge/converters/capture/every_hit.h"
#include "viewengine/bridge/converters/capture/traits.h"
#include "viewengine/bridge/converters/curve_converters.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/record_converters.h"
#include "viewengine/bridge/converters/vertex_list.h"
#include "viewengine/bridge/views/block_drawing.h"
#include "viewengine/bridge/views/figures.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/picking/pick_device.h"
#include "viewengine/render/picking/snap_candidates.h"

using namespace tarvos;

namespace {

// The answer of each primitive here, also of one that draws nothing, such as a text with a null
// string.
constexpr bool kGoOn = false;

/// Null for any other device.
PickDevLocal* pickStateOf(const ViewRecord& view) {
    return view.dev->driverId == DEV_DRIVER_PICK ? &localOf<PickDevLocal>(view.dev) : nullptr;
}

/// On a pick device, makes a circle or an arc an entity whose exact curve is offered to snap.
class ExactCurve {
public:
    // On any other device the bracket stays empty, and both the constructor and offer do nothing.
    ExactCurve(const ViewRecord& view, const DwgEntRecord& record)
        : m_dev(view.dev), m_pick(pickStateOf(view)), m_type(record.header.type) {
        if (!m_pick) return;
        // The flag goes up before the bracket opens. The bracket then lasts as long as this
        // object, so what is drawn in between falls inside one entity.
        m_pick->flags |= PICK_EXACT_CURVE_FOLLOWS;
        m_bracket.emplace(view, record);
    }

    // Call it after the drawing, since the curve is built only where the hit flag is up by then.
    // The arguments go unchanged to a constructor of KxGeCircArc3d: centre, normal and radius from
    // circle, a finished curve from drawArc.
    template <class... Definition>
    void offer(const Definition&... definition) const {
        if (!m_pick || !(m_pick->flags & PICK_EXACT_CURVE_HIT)) return;
        auto curve = std::make_unique<KxGeCircArc3d>(definition...);
        // At an answer of 1 the list owns the curve, so it is released here; at any other answer
        // the unique_ptr deletes it.
        if (viewSnapListAdd(m_dev, DWG_UNKNOWN_ENTITY, m_type, curve.get()) == 1) curve.release();
    }

private:
    DevRecord* m_dev;
    PickDevLocal* m_pick;
    int m_type;
    std::optional<EntityBracket> m_bracket;
};

// The layer and linetype indexes are narrowed to the 16 bits that the header has for them.
void copyTraits(DwgEntHeader& header) {
    const DwgGiCurrentTraits& traits = currentTraits();
    header.layer = static_cast<uint16_t>(traits.layerIndex);
    header.colour = traits.colour;
    header.linetype = static_cast<uint16_t>(traits.linetypeIndex);
}

}  // namespace

DwgWorldGeometry::DwgWorldGeometry(ViewRecord* view) : m_view(view) {
    // This type counts until the first circle or text: applyTraits and ExactCurve pass it on,
    // though an arc or a shell never fills the record.
    dwgEntDefault(&m_record, DWG_ENT_ARC);
}

void DwgWorldGeometry::applyTraits() const {
    const DwgGiCurrentTraits& traits = currentTraits();
    viewDwg13SetEntityState(m_view, m_record.header.type, traits.layerIndex, traits.linetypeIndex,
                            traits.colour);
}

// The default comes first, so nothing of the previous circle or text survives into the next. The
// traits are applied last because applyTraits reads the type that has just been set.
void DwgWorldGeometry::startRecord(int type) {
    dwgEntDefault(&m_record, type);
    copyTraits(m_record.header);
    applyTraits();
}

bool DwgWorldGeometry::circle(const KxGePoint3d& first, const KxGePoint3d& second,
                              const KxGePoint3d& third) {
    // The circle through the three points is worked out once, and its centre, radius and normal go
    // to the other overload.
    const KxGeCircArc3d through(first, second, third);
    return circle(through.center(), through.radius(), through.normal());
}

bool DwgWorldGeometry::circle(const KxGePoint3d& center, double radius,
                              const KxGeVector3d& normal) {
    startRecord(DWG_ENT_CIRCLE);
    m_record.circle = {toVec(center), radius};
    m_record.header.extrusion = toVec(normal);
    const ExactCurve exact(*m_view, m_record);
    drawTiltedArc(m_view, m_record.header, {toVec(center), radius, 0, kFullTurn}, 1);
    // The snap curve is built from the caller's own values, so it is exact however the circle was
    // drawn.
    exact.offer(center, normal, radius);
    return kGoOn;
}

bool DwgWorldGeometry::arc(const KxGePoint3d& start, const KxGePoint3d& onArc,
                           const KxGePoint3d& end, KxGiArcType) {
    drawArc(KxGeCircArc3d(start, onArc, end));
    return kGoOn;
}

bool DwgWorldGeometry::arc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
                           const KxGeVector3d& startVector, double sweep, KxGiArcType) {
    // The angles run from 0 to the sweep, counted from the start vector: a sweep of π/2 gives the
    // quarter turn that begins there. The arc type plays no part.
    drawArc(KxGeCircArc3d(center, normal, startVector, radius, 0, sweep));
    return kGoOn;
}

void DwgWorldGeometry::drawArc(const KxGeCircArc3d& curve) {
    const ExactCurve exact(*m_view, m_record);
    // Needed before the chords, which take their linetype from the view's state and not from a
    // record.
    applyTraits();
    drawCurveAsPolyline(m_view, curve);
    exact.offer(curve);
}

bool DwgWorldGeometry::polyline(uint32_t count, const KxGePoint3d* points, const KxGeVector3d*) {
    drawPath({points, count}, false);
    return kGoOn;
}

bool DwgWorldGeometry::polygon(uint32_t count, const KxGePoint3d* points) {
    // One or two points stay an open path. The test also keeps an empty list away from
    // points.front() in drawPath.
    drawPath({points, count}, count > 2);
    return kGoOn;
}

void DwgWorldGeometry::drawPath(std::span<const KxGePoint3d> points, bool isClosed) const {
    const EveryHit everyHit(*m_view);
    DwgVertexListConverter path(m_view, nullptr, DwgVertexListConverter::Kind::Spatial);
    copyTraits(path.header());
    // One pattern runs along the whole path instead of starting again at each vertex.
    path.setLinetypeGeneration(true);
    for (const KxGePoint3d& point : points) path.addPoint(toVec(point));
    // A pattern that runs on does not cover the closing segment of a closed list.
    if (isClosed) path.addPoint(toVec(points.front()));
    applyTraits();
    path.draw();
}

bool DwgWorldGeometry::shell(uint32_t pointCount, const KxGePoint3d* points,
                             uint32_t faceListLength, const int32_t* faceList, const KxGiEdgeData*,
                             const KxGiFaceData*, const KxGiVertexData*, const resbuf*) {
    const EveryHit everyHit(*m_view);
    // The faces of a shell are the pieces of one area: a hatch's, a region's or a solid's.
    const ScopedValue pieces(m_view->dev->piecesOfArea, uint8_t{1});
    applyTraits();
    // The points of a shell are world coordinates, so the entity map becomes the world map before
    // any face is drawn; drawFilledContours reads it through entityPixel.
    m_view->map->entityToPixel = m_view->map->worldToPixel;
    kxgiForEachFace({faceList, faceListLength}, [&](KxGiFaceList face) {
        // A face whose list fails the check is passed over, and the others are still drawn. The
        // check has to come first because the drawing below indexes the points without testing the
        // range.
        if (kxgiIsSoundFaceList(face, pointCount)) drawFace(points, face);
    });
    return kGoOn;
}

/// A filled face that has holes goes whole to a device that fills around them; for any other it
/// is cut into triangles.
void DwgWorldGeometry::drawFace(const KxGePoint3d* points, KxGiFaceList face) const {
    const bool fill = m_view->solidControl.thirdMode != kSolidsOutlined;
    // A face of one loop, as most are, is that loop.
    const bool isOneLoop = !face.empty() && face[0] > 0 && face.size() == 1 + size_t(face[0]);
    // The list {4, 0, 1, 2, 3} has 1 + 4 entries, so it is one loop and its indexes are drawn
    // where they lie, with no vector of loops. Any further loop makes the list longer than that.
    if (isOneLoop) {
        drawLoop(points, face.subspan(1), fill);
        return;
    }
    const std::vector<KxGiLoop> loops = kxgiLoopsOf(face);
    if (fill && loops.size() > 1) {
        // False means that nothing has been drawn yet, so cutting the face into triangles does not
        // paint it twice.
        if (drawFilledContours(points, loops)) return;
        kxgiTessellateFace(points, nullptr, face, [&](int32_t a, int32_t b, int32_t c) {
            const int32_t triangle[] = {a, b, c};
            drawLoop(points, triangle, true);
        });
        return;
    }
    // Reached with a single loop, or with several that are only outlined; an outline needs no care
    // for holes.
    for (const KxGiLoop& loop : loops) drawLoop(points, loop.indexes, fill);
}

bool DwgWorldGeometry::drawFilledContours(const KxGePoint3d* points,
                                          const std::vector<KxGiLoop>& loops) const {
    constexpr size_t kLeastCorners = 3;
    DevRecord* dev = m_view->dev;
    if (!dev->ops.filledContours) return false;
    std::vector<int> counts;
    counts.reserve(loops.size());
    std::size_t pointCount = 0;
    for (const KxGiLoop& loop : loops) {
        // One loop with fewer than three corners sends the whole face back to be cut.
        if (loop.indexes.size() < kLeastCorners) return false;
        counts.push_back(static_cast<int>(loop.indexes.size()));
        pointCount += loop.indexes.size();
    }
    std::vector<Vec2> pixels;
    pixels.reserve(pointCount);
    const MapRecord& map = *m_view->map;
    // The pixels follow in the same order as the counts: a square with a triangular hole gives
    // counts {4, 3} and seven pixels, the first four of them the square's.
    for (const KxGiLoop& loop : loops) {
        for (const int32_t index : loop.indexes) {
            pixels.push_back(entityPixel(map, toVec(points[index])));
        }
    }
    // The device answers 0 when it has filled the face; anything else makes drawFace cut it.
    return dev->ops.filledContours(dev, static_cast<int>(counts.size()), counts.data(),
                                   pixels.data()) == 0;
}

void DwgWorldGeometry::drawLoop(const KxGePoint3d* points, KxGiFaceList indexes, bool fill) const {
    const auto corner = [&](int32_t index) { return toVec(points[index]); };
    // Fewer than three corners bound no area, so such a loop is dropped.
    if (indexes.size() < 3) return;
    if (indexes.size() <= 4) {
        // The last index is the fourth corner of a quad and repeats the third of a triangle: {7,
        // 8, 9} goes out as corners 7, 8, 9, 9.
        dwg13CaptureQuad(m_view, corner(indexes[0]), corner(indexes[1]), corner(indexes[2]),
                         corner(indexes.back()), 0, DWG13_ALL_EDGES, fill);
        return;
    }
    std::vector<Vec3> corners(indexes.size());
    std::ranges::transform(indexes, corners.begin(), corner);
    dwg13CapturePolygon(m_view, static_cast<int>(corners.size()), corners.data(), fill);
}

void DwgWorldGeometry::startText(const KxGePoint3d& position, const KxGeVector3d& normal,
                                 const KxGeVector3d& direction, const char* text) {
    startRecord(DWG_ENT_TEXT);
    // The rotation is measured in the plane of the text, so the direction is brought into that
    // plane's axes first. A direction that comes out as (0, 1) gives π/2.
    const Vec3 inPlane = inEntitySpace(toVec(direction), toVec(normal));
    m_record.header.extrusion = toVec(normal);
    m_record.text.insertion = toVec(position);
    m_record.text.rotation = std::atan2(inPlane.y, inPlane.x);
    setText(m_record.text.text, text);
}

bool DwgWorldGeometry::text(const KxGePoint3d& position, const KxGeVector3d& normal,
                            const KxGeVector3d& direction, const char* text, int32_t length, bool,
                            const KxGiTextStyle& style) {
    if (!text) return kGoOn;
    // A text with a length need not have a terminator.
    const std::string counted = length < 0 ? text : std::string(text, strnlen(text, length));
    startText(position, normal, direction, counted.c_str());
    const int index =
        dwgTstyleFindOrAddEx(drawingOf(*m_view), orEmpty(style.fileName()).data(),
                             style.bigFontFileName(), DWG_KEEP, DWG_KEEP, DWG_KEEP, DWG_KEEP, 0);
    DwgText& record = m_record.text;
    // A negative index, for a style neither found nor added, becomes style 0.
    record.style = static_cast<uint16_t>(std::max(index, 0));
    record.height = style.textSize();
    record.widthFactor = style.xScale();
    record.oblique = style.obliquingAngle();
    // The renderer applies the spacing in the units of the font, before any scaling.
    record.heightScale = style.trackingPercent();
    viewTextDraw(m_view, &m_record);
    return kGoOn;
}

bool DwgWorldGeometry::text(const KxGePoint3d& position, const KxGeVector3d& normal,
                            const KxGeVector3d& direction, double height, double widthFactor,
                            double oblique, const char* text) {
    if (!text) return kGoOn;
    // The style stays as startRecord's default leaves it; only height, width factor and obliquing
    // come from the caller.
    startText(position, normal, direction, text);
    m_record.text.height = height;
    m_record.text.widthFactor = widthFactor;
    m_record.text.oblique = oblique;
    viewTextDraw(m_view, &m_record);
    return kGoOn;
}
