/*
 * Turns strokes in the frame of a text into calls on a graphics target, or into a box when
 * measuring. One static pen serves all callers, so its state outlives each shape. shpset composes
 * the placement and resets the pen through place, after which lines and arcs go out and track
 * stretches the advance between characters. Measure mode, box, target and pen state are not reset
 * by place; whoever draws or measures sets them.
 */
#include "database/vectorize/fonts/shape_pen.h"

#include "database/core/legacy/style_fonts.h"
#include "database/fileio/legacy/draw_state.h"

namespace {

constexpr double kTiny = 1e-10;

KxGeMatrix3d scaling(double x, double y) {
    KxGeMatrix3d matrix;
    // If both are 0, the matrix stays as constructed. If one is, it becomes tiny instead: factors
    // 0 and 2 give 1e-10 and 2.
    if (x == 0 && y == 0) return matrix;
    // The transform must stay invertible.
    matrix(0, 0) = std::abs(x) <= kTiny ? kTiny : x;
    matrix(1, 1) = std::abs(y) <= kTiny ? kTiny : y;
    return matrix;
}

/// The size, slant and mirroring of the shapes.
KxGeMatrix3d proportions(double height, double widthFactor, double oblique, int generation) {
    const double xSign = generation & KxDb::kTextBackward ? -1 : 1;
    const double ySign = generation & KxDb::kTextUpsideDown ? -1 : 1;
    KxGeMatrix3d shear;
    // Taking both signs into the angle makes the slant follow the mirroring: the top of a letter
    // shifts by xSign * height * tan(oblique), whether or not the text is upside down.
    if (std::abs(oblique) > kTiny) shear(0, 1) = std::tan(oblique * xSign * ySign);
    return shear * scaling(xSign * widthFactor * height, ySign * height);
}

}  // namespace

KxDbShapePen& kxdbPen() {
    static KxDbShapePen pen;
    return pen;
}

void KxDbShapePen::place(const KxGeMatrix3d& placement, const KxGeMatrix3d& toWorld,
                         const KxGePoint3d& start) {
    m_placement = placement;
    m_toWorld = toWorld;
    position = m_start = start;
    scale = 1;
    stack.clear();
    m_targetSaidStop = false;
    m_endOfLastCharacter.reset();
}

void KxDbShapePen::line(const KxGePoint3d& from, const KxGePoint3d& to) {
    if (isMeasuring()) {
        measure(from);
        measure(to);
    } else if (target) {
        const KxGePoint3d ends[] = {from, to};
        // Gathered with |=, so a request to stop holds until the next place.
        m_targetSaidStop |= target->geometry().polyline(std::size(ends), ends);
    }
}

void KxDbShapePen::arc(const KxGePoint3d& center, double radius, double startAngle, double sweep) {
    if (isMeasuring() || !target) return;
    KxGiWorldGeometry& sink = target->geometry();
    if (sweep == KxGe::kTwoPi) {
        m_targetSaidStop |= sink.circle(center, radius, KxGeVector3d::kZAxis);
    } else {
        const KxGeVector3d towardsStart(std::cos(startAngle), std::sin(startAngle), 0);
        m_targetSaidStop |= sink.arc(center, radius, KxGeVector3d::kZAxis, towardsStart, sweep);
    }
}

bool KxDbShapePen::track() {
    const KxDbLegacyTextStyle& style = kxdbLegacyTextStyle();
    if (!m_isTracking || style.isVertical) return false;
    // Stretches the advance about the end of the last character: from 3 to 5 with a tracking of
    // 1.5, the pen lands on 6. The first character after a placement has no such end and keeps its
    // advance.
    if (m_endOfLastCharacter) position.scaleBy(style.tracking, *m_endOfLastCharacter);
    m_endOfLastCharacter = position;
    return true;
}

void KxDbShapePen::setTracking(bool on) {
    m_isTracking = on;
    // Otherwise the next character would be stretched from a point that belongs to earlier text.
    m_endOfLastCharacter.reset();
}

bool KxDbShapePen::isStopped() const {
    return m_targetSaidStop || kxdbLegacyDrawState().breakFlag;
}

void kxdbSetTextTracking(bool on) {
    kxdbPen().setTracking(on);
}

KxGePoint3d kxdbShapePen() {
    return kxdbPen().worldPosition();
}

int shpset(double rotation, double height, const KxGePoint3d& insertion, double widthFactor,
           double oblique, int generation, const KxGeVector3d* normal, double elevation,
           KxGiWorldDraw* draw, bool planeOnly) {
    // Applied from right to left: size and slant, rotation, shift, then the plane of the normal.
    // The height in that plane comes from `elevation`; insertion.z isn't used.
    const KxGeMatrix3d placement =
        (normal ? KxGeMatrix3d::planeToWorld(*normal) : KxGeMatrix3d::kIdentity) *
        KxGeMatrix3d::translation({insertion.x, insertion.y, elevation}) *
        KxGeMatrix3d::rotation(rotation, KxGeVector3d::kZAxis) *
        proportions(height, widthFactor, oblique, generation);

    KxGeMatrix3d toWorld = placement;
    KxGePoint3d start;
    if (draw) {
        KxGiContext* context = draw->context();
        context->pushModelTransform(placement);
        toWorld = context->modelToWorldTransform();
        // The context's transform is read after the push, so it already includes the placement.
        if (planeOnly) start = context->worldToModelTransform() * (placement * start);
    }
    kxdbPen().place(placement, toWorld, start);
    return kxdbUnifontActive() && !kxdbBigFontActive() ? 0 : 1;
}
