/*
 * Draws polylines that have a width as filled bands. joinedSegments first turns the vertices into
 * segments with square ends, then goes over each neighbouring pair to mitre their corners or to
 * set a wedge where an arc takes part. appendWidePolyline writes the result in order: straight
 * segments through BandWriter, arcs through appendWideArc, and each wedge right after the segment
 * it belongs to. Joining is done in object coordinates; BandWriter moves corners to the world as
 * it writes them.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "viewengine/model/vectors/curves.h"
#include "viewengine/model/vectors/dashes.h"
#include "viewengine/model/vectors/polylines.h"
#include "viewengine/model/vectors/vec_settings.h"

namespace tarvos {
namespace {

constexpr double kTolerance = 0.00001;
/// A turn this near to a reversal, in radians, is not mitred.
constexpr double kHairpin = 0.5;
constexpr double kTangentLength = 100;
/// What must remain of the renderer's buffer for a straight segment to be written.
constexpr std::size_t kReservedRecords = 10;

struct Corners {
    Vec3 left;
    Vec3 right;
};

Vec3 unitVector(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

// Left and right are as seen along the heading: at (5, 0) with heading 0 and width 2 they are (5,
// 1) and (5, -1).
Corners across(const Vec3& point, double heading, double width) {
    const Vec3 toLeft = Vec3{-std::sin(heading), std::cos(heading), 0} * (width / 2);
    return {point + toLeft, point - toLeft};
}

struct EdgeLine {
    bool isVertical;
    double slope;
    double intercept;  ///< the x of a vertical line

    static EdgeLine through(const Vec3& a, const Vec3& b) {
        // Nearly equal x values would make the slope huge or divide by zero, so such a line is
        // kept by its x alone.
        if (std::abs(b.x - a.x) < kTolerance) return {true, 0, a.x};
        const double slope = (b.y - a.y) / (b.x - a.x);
        return {false, slope, a.y - slope * a.x};
    }
};

std::optional<Vec3> crossing(const EdgeLine& a, const EdgeLine& b, double z) {
    // A vertical line carries slope 0 like a horizontal one, so both fields must agree before two
    // lines count as parallel.
    if (a.isVertical == b.isVertical && std::abs(a.slope - b.slope) < kTolerance)
        return std::nullopt;
    // Swapping once is enough, as two vertical lines have already returned. From here on b has a
    // slope and can give the y.
    if (b.isVertical) return crossing(b, a, z);
    // For y = x and y = -x + 4 this is (4 - 0) / (1 + 1) = 2, and b then gives y = 2.
    const double x = a.isVertical ? a.intercept : (b.intercept - a.intercept) / (a.slope - b.slope);
    return Vec3{x, b.slope * x + b.intercept, z};
}

/// How a segment arrives at, or leaves, a vertex.
struct SegmentEnd {
    double heading;
    EdgeLine left;
    EdgeLine right;
};

struct Segment {
    Vec3 from;
    Vec3 to;
    double bulge;
    Widths widths;
    Corners start{};
    Corners end{};
    std::optional<Quad> wedgeAtEnd{};  ///< fills the outside of the turn when an arc meets here

    double chordHeading() const { return std::atan2(to.y - from.y, to.x - from.x); }
    SegmentEnd leaving() const { return endAt(from, -1, widths.start); }
    SegmentEnd arriving() const { return endAt(to, 1, widths.end); }

    // Works from the centre line and the widths, not from the stored corners, so a mitre made at
    // one end does not change the edges used at the other.
    SegmentEnd endAt(const Vec3& vertex, int side, double width) const {
        // A bulge is the tangent of a quarter of the sweep, so the tangent at either end is off
        // the chord by 2 * atan(bulge). For a half circle, bulge 1, the arc leaves 90 degrees to
        // the right of the chord and arrives 90 degrees to its left.
        const double heading = chordHeading() + side * 2 * std::atan(bulge);
        const bool isArc = bulge != 0;
        // A straight segment's edges pass through the corners at both its ends, which keeps a
        // taper. An arc's edges are taken as parallel to its tangent, at the width it has at the
        // vertex.
        const Corners a = across(isArc ? vertex : from, heading, isArc ? width : widths.start);
        const Corners b =
            isArc ? across(vertex + unitVector(heading) * kTangentLength, heading, width)
                  : across(to, heading, widths.end);
        return {heading, EdgeLine::through(a.left, b.left), EdgeLine::through(a.right, b.right)};
    }
};

/// An arc ends radially, so moving a straight segment's corners to the mitre would leave a
/// spike on the outside of the turn and a notch inside. Where an arc takes part, both ends stay
/// square, and the outside of the turn is filled up to the mitre point.
void fillTurn(Segment& before, const SegmentEnd& in, const Segment& after, const SegmentEnd& out,
              double turn) {
    const bool turnsLeft = turn > 0;
    const std::optional<Vec3> outerMitre = turnsLeft ? crossing(in.right, out.right, after.from.z)
                                                     : crossing(in.left, out.left, after.from.z);
    if (!outerMitre) return;
    const Vec3& vertex = after.from;
    const Corners arriving = across(vertex, in.heading, before.widths.end);
    const Corners leaving = across(vertex, out.heading, after.widths.start);
    // In a left turn the outside is on the right, and the other way round. The two orders differ
    // so that both wedges run counterclockwise in the object plane.
    before.wedgeAtEnd = turnsLeft ? Quad{vertex, arriving.right, *outerMitre, leaving.right}
                                  : Quad{vertex, leaving.left, *outerMitre, arriving.left};
}

/// Gives two segments common corners, unless they are to end square.
void mitre(Segment& before, Segment& after) {
    if (after.widths.start == 0 && after.widths.end == 0) return;
    const SegmentEnd in = before.arriving();
    const SegmentEnd out = after.leaving();
    // Brings the difference into the range from -pi to pi: going from 170 to -170 degrees is a
    // left turn of 20, not a right turn of 340.
    const double turn = std::remainder(out.heading - in.heading, kFullTurn);
    // Without a turn the edges do not cross, and near a reversal they cross far away from the
    // vertex. With 0.5 radians, turns above about 151 degrees stay square.
    if (std::abs(turn) < kTolerance || kPi - std::abs(turn) < kHairpin) return;
    if (before.bulge != 0 || after.bulge != 0) return fillTurn(before, in, after, out, turn);

    const std::optional<Vec3> left = crossing(in.left, out.left, after.from.z);
    const std::optional<Vec3> right = crossing(in.right, out.right, after.from.z);
    if (!left || !right) return;
    before.end = {*left, *right};
    after.start = before.end;
}

std::vector<Segment> joinedSegments(const DwgPolyline& polyline, const Vertices& vertices) {
    std::vector<Segment> segments;
    const auto add = [&](const DwgVertex& from, const DwgVertex& to) {
        // A segment without length has no heading, and appendStraight would divide by its length.
        // Only x and y are compared, as the bands lie flat.
        if (from.point.x == to.point.x && from.point.y == to.point.y) return false;
        // A negative width at the vertex means that the polyline's default holds; 0 is a real
        // width and is kept.
        const Widths widths{from.startWidth < 0 ? polyline.startWidth : from.startWidth,
                            from.endWidth < 0 ? polyline.endWidth : from.endWidth};
        Segment& segment = segments.emplace_back(Segment{from.point, to.point, from.bulge, widths});
        segment.start = across(from.point, segment.chordHeading(), widths.start);
        segment.end = across(to.point, segment.chordHeading(), widths.end);
        return true;
    };
    for (std::size_t i = 1; i < vertices.size(); ++i) add(*vertices[i - 1], *vertices[i]);
    // One whose last vertex repeats the first is drawn open.
    const bool closed =
        (polyline.flags & DWG_PLINE_CLOSED) && add(*vertices.back(), *vertices.front());

    for (std::size_t i = 1; i < segments.size(); ++i) mitre(segments[i - 1], segments[i]);
    // `closed` is true only if the closing segment was added, so back and front exist and are two
    // different segments.
    if (closed) mitre(segments.back(), segments.front());
    return segments;
}

class BandWriter {
public:
    BandWriter(VecList& list, const DwgEntHeader& header, std::size_t room)
        : m_list(list),
          m_header(header),
          m_toWorld(objectToWorld(header.extrusion)),
          m_room(room) {}

    void appendStraight(const Segment& segment, const DwgLtype* ltype) {
        const Vec3 chord = segment.to - segment.from;
        const double length = std::hypot(chord.x, chord.y);
        const Dashes dashes = centredDashes(ltype, length);
        // Only an undashed segment uses the stored, possibly mitred corners. Dashes get square
        // ends worked out from the centre line and the width at their place.
        if (dashes.empty()) appendBand(segment.start, segment.end);

        const auto cornersAt = [&](double distance) {
            const double share = distance / length;
            return across(segment.from + chord * share, segment.chordHeading(),
                          segment.widths.at(share));
        };
        for (const DashPiece& piece : dashes) {
            if (piece.pen != Pen::Up) appendBand(cornersAt(piece.from), cornersAt(piece.to));
        }
    }

    void appendWedge(const Quad& wedge) { appendQuad(wedge); }

private:
    void appendBand(const Corners& start, const Corners& end) {
        // Goes along the right side and back along the left, since left to left and right to right
        // would give a crossed quad.
        appendQuad({start.right, end.right, end.left, start.left});
    }

    void appendQuad(const Quad& inObject) {
        // Leaves out the whole quad, thickness included. With a room of 100 it is still written at
        // 90 records, but not at 91. Arcs are written without this test.
        if (m_list.points.size() + kReservedRecords > m_room) return;
        Quad bottom;
        std::ranges::transform(inObject, bottom.begin(),
                               [this](const Vec3& corner) { return corner * m_toWorld; });
        m_list.quad(bottom);
        if (m_header.thickness == 0) return;

        const Vec3 height = heightOf(m_header);
        m_list.outline(displaced(bottom, height));
        for (std::size_t i = 0; i < bottom.size(); ++i) {
            if (vecSettings().faces) {
                m_list.outline(wall(bottom[i], bottom[(i + 1) % bottom.size()], height));
            } else {
                m_list.edge(bottom[i], bottom[i] + height);
            }
        }
    }

    VecList& m_list;
    const DwgEntHeader& m_header;
    Mat4 m_toWorld;
    std::size_t m_room;
};

}  // namespace

void appendWidePolyline(VecList& list, const DwgPlineBuffer& buffer, const Vertices& vertices,
                        const DwgLtype* ltype, std::size_t room) {
    BandWriter bands(list, buffer.header, room);
    for (const Segment& segment : joinedSegments(buffer.polyline, vertices)) {
        if (segment.bulge == 0) {
            bands.appendStraight(segment, ltype);
        } else {
            const DwgArc arc = bulgeArc(segment.from, segment.to, segment.bulge);
            appendWideArc(list, buffer.header, arc, segment.bulge, segment.widths, ltype);
        }
        // For a closed polyline the last segment may hold the wedge at the first vertex, as the
        // closing mitre treats it as the one before.
        if (segment.wedgeAtEnd) bands.appendWedge(*segment.wedgeAtEnd);
    }
}

}  // namespace tarvos
