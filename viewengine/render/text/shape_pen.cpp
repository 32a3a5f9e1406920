#include "viewengine/render/text/shape_pen.h"

#include <utility>

#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/drawing/vector_list.h"

namespace tarvos {

PlanePixels::PlanePixels(const ViewRecord& view) : m_view(&view), m_kind(Kind::Whole) {
    using namespace map_entries;
    if (isFlat(view)) {
        m_kind = Kind::Flat;
        m_windowToPixel = view.map->windowToPixel;
        return;
    }
    const Mat4& m = view.map->entityToPixel;
    const bool hasFiniteZRow =
        std::isfinite(at(m, kZRow, kXColumn)) && std::isfinite(at(m, kZRow, kYColumn));
    if (dividesByW(m) || !hasFiniteZRow) return;
    m_kind = Kind::Plane;
    m_x = {at(m, kXRow, kXColumn), at(m, kXRow, kYColumn)};
    m_y = {at(m, kYRow, kXColumn), at(m, kYRow, kYColumn)};
    m_translation = {at(m, kTranslationRow, kXColumn), at(m, kTranslationRow, kYColumn)};
}

ShapePen::ShapePen(ViewRecord& view, const DwgEntHeader& text)
    : m_view(view), m_strokes(view.dev), m_header(text), m_plane(view) {
    // The map already holds the text's own extrusion.
    m_header.extrusion = kZAxis;
    if (isFlat(view)) m_header.thickness = 0;
}

void ShapePen::moveTo(Vec2 point) {
    m_position = point;
    m_strokes.moveTo(pixelOf(point, 0));
}

bool ShapePen::goFlatSteps(const GlyphStep* steps, uint32_t count, double scale) {
    // Copies, which the gathering's stores cannot reach, so that they stay in registers.
    const PlanePixels plane = m_plane;
    Vec2 position = m_position;
    bool down = isDown;
    const auto go = [&](std::size_t i, Vec2& pixel) {
        const GlyphStep& step = steps[i];
        if (step.pen != PenChange::Keep) down = step.pen == PenChange::Down;
        position = position + step.direction * (step.length * scale);
        pixel = plane.of(position);
        return down;
    };
    if (!m_strokes.addPoints(count, go)) return false;
    m_position = position;
    isDown = down;
    return true;
}

void ShapePen::drawEdges(Vec2 previous, Vec2 point, Vec2 bottom) {
    m_strokes.lineTo(pixelOf(point, m_header.thickness));
    if (isDown) m_strokes.lineTo(pixelOf(previous, m_header.thickness));
    m_strokes.moveTo(bottom);
}

void ShapePen::beginCharacter() {
    if (m_header.thickness == 0) return;
    m_strokes.lineTo(pixelOf(m_position, m_header.thickness));
    moveTo(m_position);
}

bool ShapePen::arcTo(const DwgArc& arc, Vec2 end) {
    return playArc(arc, 1, end);
}

bool ShapePen::bulgeTo(Vec2 end, double bulge) {
    DwgEntRecord from;
    dwgEntDefault(&from, DWG_ENT_VERTEX);
    DwgEntRecord to = from;
    from.vertex.point = {m_position.x, m_position.y, 0};
    from.vertex.bulge = bulge;
    to.vertex.point = {end.x, end.y, 0};

    DwgEntRecord arc;
    dwgCalcBulgeArc(&from, &to, &arc);
    return playArc(arc.arc, bulge, end);
}

bool ShapePen::playArc(const DwgArc& arc, double direction, Vec2 end) {
    DwgEntRecord record{};
    record.header = m_header;
    const bool isCircle = arc.startAngle == arc.endAngle;
    if (isCircle) {
        record.circle = {arc.centre, arc.radius};
    } else {
        record.arc = arc;
    }
    const VectorList vectors(m_view, [&](VecItem* items, int* count) {
        return isCircle ? dwgCircleVec(&record, items, count, nullptr)
                        : dwgArcVec(&record, items, count, direction, nullptr);
    });
    m_strokes.handOver();
    vectors.playLocal(DEV_FILL_NONE);
    moveTo(end);
    return vectors.status() != DWG_ERR_MEMORY;
}

}  // namespace tarvos
