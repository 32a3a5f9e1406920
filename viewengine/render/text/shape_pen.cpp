/*
 * Carries a text's pen from point to point, turning text units into pixels and collecting them in
 * one run of strokes. Steps without thickness are gathered in bulk, through SSE2 where the build
 * has it and the map is affine; thick ones go point by point and gain edges. Arcs and bulges meet
 * in playArc, which plays them as vectors outside the collected strokes. The plane keeps entries
 * taken from the map, so a changed map needs followMap before the next point.
 */
#include "viewengine/render/text/shape_pen.h"

#include <cstddef>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/drawing/vector_list.h"

namespace tarvos {

PlanePixels::PlanePixels(const ViewRecord& view) : m_view(&view) {
    using namespace map_entries;
    if (isFlat(view)) {
        // x' = a x + c y + e and y' = b x + d y + f, as a point times the map gives them.
        const Mat2& m = view.map->windowToPixel;
        m_isAffine = true;
        m_rows = {{m.a, m.b}, {m.c, m.d}, {m.e, m.f}};
        return;
    }
    const Mat4& m = view.map->entityToPixel;
    // The rows leave out the z term, which is 0 times these entries. That is 0 only for finite
    // entries: with an infinity or NaN the full product gives NaN, so such a map keeps to
    // localPixel.
    const bool hasFiniteZRow =
        std::isfinite(at(m, kZRow, kXColumn)) && std::isfinite(at(m, kZRow, kYColumn));
    if (dividesByW(m) || !hasFiniteZRow) return;
    m_isAffine = true;
    m_rows = {{at(m, kXRow, kXColumn), at(m, kXRow, kYColumn)},
              {at(m, kYRow, kXColumn), at(m, kYRow, kYColumn)},
              {at(m, kTranslationRow, kXColumn), at(m, kTranslationRow, kYColumn)}};
}

ShapePen::ShapePen(ViewRecord& view, const DwgEntHeader& text)
    : m_view(view), m_strokes(view.dev), m_header(text), m_plane(view) {
    // The map already holds the text's own extrusion.
    m_header.extrusion = kZAxis;
    // A zero here also sends goSteps down its flat path and keeps beginCharacter from drawing.
    if (isFlat(view)) m_header.thickness = 0;
}

void ShapePen::moveTo(Vec2 point) {
    m_position = point;
    m_strokes.moveTo(pixelOf(point, 0));
}

bool ShapePen::goFlatSteps(const GlyphStep* steps, uint32_t count, double scale) {
#if defined(__SSE2__)
    if (const PlanePixels::Rows* rows = m_plane.affineRows()) {
        return goAffineSteps(steps, count, scale, *rows);
    }
#endif
    // Copies, which the gathering's stores cannot reach, so that they stay in registers.
    const PlanePixels plane = m_plane;
    // Position and pen state are worked on as copies and stored only on success, so after a false
    // goSteps can repeat the whole run from an unchanged start.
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

#if defined(__SSE2__)
namespace {

__m128d sideBySide(Vec2 point) {
    // _mm_set_pd takes the high lane first, so x lands in the low lane, as a load from a Vec2
    // would put it.
    return _mm_set_pd(point.y, point.x);
}

Vec2 apart(__m128d point) {
    Vec2 result;
    _mm_storeu_pd(&result.x, point);
    return result;
}

}  // namespace

bool ShapePen::goAffineSteps(const GlyphStep* steps, uint32_t count, double scale,
                             const PlanePixels::Rows& rows) {
    // Each lane takes the operations that goSteps and PlanePixels::of give its coordinate, in the
    // same order, so that every point comes out to the bit as theirs.
    static_assert(sizeof(Vec2) == 2 * sizeof(double) && offsetof(Vec2, y) == sizeof(double));
    const __m128d xRow = sideBySide(rows.xRow);
    const __m128d yRow = sideBySide(rows.yRow);
    const __m128d translation = sideBySide(rows.translation);
    __m128d position = sideBySide(m_position);
    bool down = isDown;
    const auto go = [&](std::size_t i, Vec2& pixel) {
        const GlyphStep& step = steps[i];
        if (step.pen != PenChange::Keep) down = step.pen == PenChange::Down;
        const __m128d factor = _mm_set1_pd(step.length * scale);
        position = _mm_add_pd(position, _mm_mul_pd(_mm_loadu_pd(&step.direction.x), factor));
        const __m128d x = _mm_unpacklo_pd(position, position);
        const __m128d y = _mm_unpackhi_pd(position, position);
        // For position (2, 3) this is (2, 2) * xRow + (3, 3) * yRow, which gives both pixel
        // coordinates at once.
        const __m128d sum = _mm_add_pd(_mm_mul_pd(x, xRow), _mm_mul_pd(y, yRow));
        _mm_storeu_pd(&pixel.x, _mm_add_pd(sum, translation));
        return down;
    };
    if (!m_strokes.addPoints(count, go)) return false;
    m_position = apart(position);
    isDown = down;
    return true;
}
#endif

// Called with the bottom line already made. With thickness 5, a step from (0, 0) to (3, 0) rises
// to height 5 at (3, 0), runs back along the top to (0, 0), then moves to the bottom at (3, 0) for
// the next step. With the pen up only the upright is drawn.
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
    // Strokes collected earlier must reach the device before the curve does, to keep the drawing
    // order.
    m_strokes.handOver();
    vectors.playLocal(DEV_FILL_NONE);
    // The next stroke starts from the caller's end point, not from one computed off the arc, and
    // does so even when the vectors failed.
    moveTo(end);
    return vectors.status() != DWG_ERR_MEMORY;
}

}  // namespace tarvos
