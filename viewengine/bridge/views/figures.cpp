/*
 * Turns lines, faces, polygons and arcs in drawing coordinates into calls on a view's device.
 * Points go through the view's map to pixels, and lines and quads also hand their unmapped points
 * to object snap. Thickness turns a segment into an upright face, which the quad code uses to
 * raise its sides. Arcs are put into an entity record instead: one function draws it through
 * viewArcDraw, the other only fills it from a bulge for its caller.
 */
#include "viewengine/bridge/views/figures.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "viewengine/include/renderers.h"
#include "viewengine/model/vector_operators.h"
#include "viewengine/render/drawing/projection.h"

using namespace tarvos;

namespace {

constexpr int kCornerCount = 4;

Vec2 capturedPixel(const ViewRecord& view, const Vec3& point) {
    const Vec2 pixel = dwg13PixelOf(view, point);
    devSnapCapturePoint(view.dev, &point);
    return pixel;
}

void drawFace(const ViewRecord& view, const Vec3 (&corners)[kCornerCount], bool fill) {
    Vec2 pixels[kCornerCount];
    for (int i = 0; i < kCornerCount; ++i) mapLocalToPix(view.map, &corners[i], &pixels[i]);
    devSnapCaptureQuad(view.dev, &corners[0], &corners[1], &corners[2], &corners[3]);
    (fill ? view.dev->ops.quadFill : view.dev->ops.quadOutline)(view.dev, pixels);
}

/// From the centre of a bulged segment's arc to the middle of that arc.
double directionOfBulge(const Vec3& chord, double bulge) {
    // Level chords get exact quarter turns. For a chord that runs left, the sign of a tiny y would
    // make atan2 jump between pi and -pi, and the answer by a full turn.
    if (std::abs(chord.y) < kNegligible && std::abs(chord.x) >= kNegligible) {
        const bool pointsDown = (chord.x > 0) == (bulge > 0);
        return pointsDown ? 3 * kPi / 2 : kPi / 2;
    }
    // A quarter turn from the chord points to its left. A positive bulge runs counter-clockwise
    // and so lies on the right, half a turn further. Chord (0, 2) with bulge 1 gives pi/2 + pi/2 +
    // pi, a full turn, which points along +X.
    return std::atan2(chord.y, chord.x) + kPi / 2 + (bulge > 0 ? kPi : 0);
}

/// What the arc of a bulged segment takes from its chord and bulge alone, worked out once.
struct BulgeShape {
    BulgeShape() = default;
    BulgeShape(const Vec3& chord, double bulge);

    /// Whether the shape is that of the chord and bulge, to the bit: a zero's sign turns an angle.
    bool isOf(const Vec3& chord, double bulge) const {
        return std::bit_cast<std::uint64_t>(chord.x) == chordX &&
               std::bit_cast<std::uint64_t>(chord.y) == chordY &&
               std::bit_cast<std::uint64_t>(bulge) == bulgeBits;
    }

    std::uint64_t chordX = 0;
    std::uint64_t chordY = 0;
    std::uint64_t bulgeBits = 0;
    bool isMade = false;
    double radius = 0;
    double toChord = 0;  ///< from the chord's middle back to the centre, along the direction
    double directionCos = 0;
    double directionSin = 0;
    double startAngle = 0;
    double endAngle = 0;
};

BulgeShape::BulgeShape(const Vec3& chord, double bulge)
    : chordX(std::bit_cast<std::uint64_t>(chord.x)),
      chordY(std::bit_cast<std::uint64_t>(chord.y)),
      bulgeBits(std::bit_cast<std::uint64_t>(bulge)),
      isMade(true) {
    // A bulge is the tangent of a quarter of the arc's angle, so this is half that angle. Chord
    // (2, 0) with bulge 0.4142 gives pi/4, a radius of 1.414 and `toChord` 1. Beyond a half circle
    // the tangent is negative, which moves the centre to the arc's side of the chord. A bulge of 0
    // would divide by zero.
    const double halfAngle = 2 * std::atan(std::abs(bulge));
    const double halfChord = std::hypot(chord.x, chord.y) / 2;
    const double direction = directionOfBulge(chord, bulge);
    radius = halfChord / std::sin(halfAngle);
    toChord = halfChord / std::tan(halfAngle);
    directionCos = std::cos(direction);
    directionSin = std::sin(direction);
    // The angles run counter-clockwise whatever the bulge's sign, so with a negative bulge the arc
    // starts at the segment's end: chord (2, 0) with bulge -1 gives 0 to pi, and angle 0 is the
    // end point.
    startAngle = direction - halfAngle;
    endAngle = direction + halfAngle;
}

/// The shape last worked out on this thread. Segments of one shape often come one after another,
/// as in the copies of a part repeated across a drawing, and their arcs then cost no angles.
thread_local BulgeShape t_lastBulgeShape;

}  // namespace

bool dwg13IsThick(double thickness) {
    return std::abs(thickness) > kNegligible;
}

Vec2 dwg13PixelOf(const ViewRecord& view, const Vec3& point) {
    return worldPointPixel(*view.map, point);
}

int dwg13CaptureLine(ViewRecord* view, Vec3 start, Vec3 end, double thickness, bool startNew) {
    // A face is complete in itself, so `startNew` plays no part here.
    if (dwg13IsThick(thickness)) {
        const Vec3 rise{0, 0, thickness};
        drawFace(*view, {start, start + rise, end + rise, end}, false);
        return DWG_OK;
    }

    DevRecord* dev = view->dev;
    if (startNew) dev->ops.moveTo(dev, capturedPixel(*view, start));
    // A segment without length is drawn as a point, after any move to its start.
    const Vec2 pixel = capturedPixel(*view, end);
    (start == end ? dev->ops.point : dev->ops.lineTo)(dev, pixel);
    return DWG_OK;
}

Vec2 dwg13CaptureThinLineFrom(ViewRecord* view, const Vec3& start, Vec2 startPixel,
                              const Vec3& end) {
    DevRecord* dev = view->dev;
    // The start's pixel is known, but object snap still has to be given the point itself.
    devSnapCapturePoint(dev, &start);
    dev->ops.moveTo(dev, startPixel);
    const Vec2 pixel = capturedPixel(*view, end);
    (start == end ? dev->ops.point : dev->ops.lineTo)(dev, pixel);
    return pixel;
}

void dwg13CaptureWholeLine(ViewRecord* view, const Vec3& start, const Vec3& end) {
    DevRecord* dev = view->dev;
    const bool isCapturing = dev->snap.state & DEV_SNAP_CAPTURING;
    // The whole-line operation gets pixels only and skips the snap calls, so a capturing device
    // needs the longer way.
    if (isCapturing || start == end) {
        dwg13CaptureLine(view, start, end, 0, true);
        return;
    }
    dev->ops.line(dev, dwg13PixelOf(*view, start), dwg13PixelOf(*view, end));
}

void dwg13CaptureQuad(ViewRecord* view, Vec3 c0, Vec3 c1, Vec3 c2, Vec3 c3, double thickness,
                      int edges, bool fill) {
    const Vec3 corners[kCornerCount] = {c0, c1, c2, c3};
    // With all edges shown, a thin quad is finished by its one face. A thick one goes on to the
    // loop, which adds a wall on each side. With fewer edges no face is drawn: 5 (bits 0 and 2)
    // gives the sides from corner 0 to 1 and from 2 to 3.
    if (edges == DWG13_ALL_EDGES) {
        drawFace(*view, corners, fill);
        if (!dwg13IsThick(thickness)) return;
    }
    for (int i = 0; i < kCornerCount; ++i) {
        if (edges & (1 << i))
            dwg13CaptureLine(view, corners[i], corners[(i + 1) % kCornerCount], thickness, true);
    }
}

void dwg13CapturePolygon(ViewRecord* view, int count, const Vec3* points, bool fill) {
    if (count <= 0) return;
    std::vector<Vec2> pixels(count);
    for (int i = 0; i < count; ++i) mapLocalToPix(view->map, &points[i], &pixels[i]);
    view->dev->ops.polygon(view->dev, count, pixels.data(), fill ? DEV_FILL_SOLID : DEV_FILL_NONE);
}

int dwg13CaptureArc(ViewRecord* view, Vec3 centre, Vec3 start, Vec3 end) {
    const Vec3 toStart = start - centre;
    const Vec3 toEnd = end - centre;
    DwgEntRecord record;
    dwgEntDefault(&record, DWG_ENT_ARC);
    // The radius comes from `start` alone, and `end` gives only a direction. Around (0, 0), start
    // (2, 0) and end (0, 5) make a radius of 2 from 0 to pi/2.
    record.arc = {centre, std::hypot(toStart.x, toStart.y), std::atan2(toStart.y, toStart.x),
                  std::atan2(toEnd.y, toEnd.x)};
    viewArcDraw(view, &record);
    return DWG_OK;
}

int dwg13BulgeArc(Vec3 start, Vec3 end, double bulge, DwgEntRecord* record) {
    const Vec3 chord = end - start;
    BulgeShape& shape = t_lastBulgeShape;
    // The shape depends on the chord and bulge but not on where the segment lies, so copies that
    // are only moved share it, and just the centre is worked out anew.
    if (!shape.isMade || !shape.isOf(chord, bulge)) shape = BulgeShape(chord, bulge);

    DwgArc& arc = record->arc;
    arc.radius = shape.radius;
    // From the chord's middle, back against the arc's direction. For (0, 0) to (2, 0) with bulge
    // 0.4142 the direction is (0, -1) and the centre (1, 1).
    arc.centre = {(start.x + end.x) / 2 - shape.toChord * shape.directionCos,
                  (start.y + end.y) / 2 - shape.toChord * shape.directionSin, start.z};
    arc.startAngle = shape.startAngle;
    arc.endAngle = shape.endAngle;
    return DWG_OK;
}
