/*
 * Turns arcs, circles and bulged segments into the points of a vector list. The C functions that
 * draw hand vectorize a callback, which fills the list and answers an estimate. Points go through
 * a frame that carries the curve's own angles into the world. Plain curves take their angles from
 * the segment table, while dashed ones are measured along equal chords, so that dashes lie on
 * straight pieces and not on the true curve. The table sits in the shared settings, so
 * vecSettingsForCurves has to run before it is read.
 */
#include "viewengine/model/vectors/curves.h"

#include <algorithm>
#include <cmath>

#include "viewengine/model/vectors/dashes.h"
#include "viewengine/model/vectors/vec_settings.h"

using namespace tarvos;

namespace {

// The extrusion step that comes with a segment table that was made for want of one.
constexpr int kArcExtrusionStep = 1;
constexpr int kCircleExtrusionStep = 3;
/// What the estimate for a dashed curve adds for its ends.
constexpr int kSpareRecords = 10;

/// The plane of a circle, in the world.
class CircleFrame {
public:
    // The start angle is turned into the axes, so at() counts its angles from there: at(0) is
    // where an arc begins and at(sweep) where it ends. A start of 90 degrees makes the x axis (0,
    // 1, 0) and the y axis (-1, 0, 0) before they go to the world.
    CircleFrame(const DwgEntHeader& header, const Vec3& centre, bool centreIsWorld,
                double startAngle = 0) {
        const Mat4 toWorld = objectToWorld(header.extrusion);
        const double c = std::cos(startAngle);
        const double s = std::sin(startAngle);
        m_centre = centreIsWorld ? centre : centre * toWorld;
        m_xAxis = Vec3{c, s, 0} * toWorld;
        m_yAxis = Vec3{-s, c, 0} * toWorld;
    }

    Vec3 at(const Vec2& unit, double radius) const {
        return m_centre + m_xAxis * (unit.x * radius) + m_yAxis * (unit.y * radius);
    }
    Vec3 at(double angle, double radius) const {
        return at({std::cos(angle), std::sin(angle)}, radius);
    }

private:
    Vec3 m_centre;
    Vec3 m_xAxis;
    Vec3 m_yAxis;
};

/// Equal chords along a circle.
struct Chords {
    double radius;
    double angle;

    double length() const { return 2 * radius * std::sin(angle / 2); }

    // Walks `distance` along the chain of chords, not along the circle. With radius 1 and chords
    // of 90 degrees a chord is 1.414 long, so 2.121 gives index 1 and share 0.5, the middle of the
    // second chord. The length is not zero here, because suits() turns down any path shorter than
    // its pattern.
    Vec3 pointAt(const CircleFrame& frame, double distance) const {
        double index = 0;
        const double share = std::modf(distance / length(), &index);
        const Vec3 from = frame.at(index * angle, radius);
        return from + (frame.at((index + 1) * angle, radius) - from) * share;
    }
};

Chords chordsOf(const DwgArc& arc) {
    return {arc.radius, kFullTurn / vecSettingsForCurves(kArcExtrusionStep).segmentCount()};
}

// A last chord that is cut short counts by its share of the angle: a sweep of one and a half steps
// is one and a half chords long.
double chordLengthOf(const DwgArc& arc) {
    const Chords chords = chordsOf(arc);
    return chords.length() * sweepOf(arc) / chords.angle;
}

// The whole steps, plus the first point and the exact end. With steps of 45 degrees a sweep of 100
// gives 4 points, at 0, 45, 90 and 100. A sweep of 0 still gives 2, both at the start.
int pointCountOf(const DwgArc& arc) {
    return static_cast<int>(sweepOf(arc) / chordsOf(arc).angle) + 2;
}

// Counts one piece more than the dashes for each repeat: length 100 with a pattern of 10 and 3
// dashes gives 40.
double dashesAlong(double length, const DwgLtype& ltype) {
    return length / ltype.patternLength * (ltype.dashCount + 1);
}

// Each piece adds only its far end, with a flag for how the pen gets there, so the pieces must
// follow one another without holes.
void appendDashes(VecList& list, const CircleFrame& frame, const Chords& chords,
                  const Dashes& dashes, double sweep) {
    list.move(frame.at(0, chords.radius));
    for (const DashPiece& piece : cutAtChords(dashes, chords.length())) {
        const int flags = piece.pen == Pen::Up    ? DWGVEC_MOVE
                          : piece.pen == Pen::Dot ? DWGVEC_DOT
                                                  : DWGVEC_DRAW;
        list.add(flags, chords.pointAt(frame, piece.to));
    }
    // The last point lies on a chord, perhaps part of the way along it, so it is put on the
    // curve's real end. For a circle the sweep is 0 and this closes it on its first point.
    list.points.back().point = frame.at(sweep, chords.radius);
}

void appendPlainArc(VecList& list, const DwgEntHeader& header, const DwgArc& arc, double direction,
                    bool centreIsWorld) {
    // The count has to come before the table is read, as it goes through vecSettingsForCurves.
    const int count = pointCountOf(arc);
    const DwgVecSettings& settings = vecSettings();
    const CircleFrame frame(header, arc.centre, centreIsWorld, arc.startAngle);
    const auto pointAt = [&](int step) {
        // A negative direction only turns the order round; the points stay the same.
        const int index = direction < 0 ? count - 1 - step : step;
        if (index == count - 1) return frame.at(sweepOf(arc), arc.radius);
        // A sweep of a full turn or more runs past the end of the table, and the remainder brings
        // it back to the start.
        return frame.at(settings.segmentTable[index % settings.segmentCount()], arc.radius);
    };

    // A thick arc is one closed outline: along the bottom, up at the end, back along the top, and
    // down again by the closing flag.
    const bool isThick = header.thickness != 0;
    list.add(isThick ? DWGVEC_MOVE | DWGVEC_CLOSE : DWGVEC_MOVE, pointAt(0));
    for (int i = 1; i < count; ++i) list.draw(pointAt(i));
    if (!isThick) return;

    const Vec3 height = heightOf(header);
    for (int i = count - 1; i >= 0; --i) list.draw(pointAt(i) + height);
    // The outline already has the uprights at both ends, so only the points between them are asked
    // for an edge.
    for (int i = 1; i < count - 1; ++i) {
        if (settings.hasEdgeAt(i)) list.edge(pointAt(i), pointAt(i) + height);
    }
}

double plainArcEstimate(const DwgEntHeader& header, int count) {
    if (header.thickness == 0) return count;
    // A step of 0 means no edges, and must not be divided by.
    const int step = vecSettings().extrusionStep;
    const int edges = step != 0 ? count / step : 0;
    return 2 * (edges + count) + (vecSettings().hasEdgeAt(count - 1) ? 2 : 4);
}

/// Where a wide arc is cut across.
struct CrossSection {
    Vec3 inner;
    Vec3 outer;
};

// Draws an arc as a band with half its width on either side of the radius, the width changing
// evenly from one end to the other. It keeps references to the list and the arc, which must
// outlive it.
class WideArc {
public:
    // No width may pass the diameter, or the inner radius would fall below zero. With radius 5 a
    // width of 14 becomes 10, which puts the inner edge on the centre.
    WideArc(VecList& list, const DwgEntHeader& header, const DwgArc& arc, Widths widths)
        : m_list(list),
          m_arc(arc),
          m_frame(header, arc.centre, false, arc.startAngle),
          m_isThick(header.thickness != 0),
          m_height(heightOf(header)),
          m_widths{std::min(widths.start, 2 * arc.radius), std::min(widths.end, 2 * arc.radius)} {}

    void appendSolid() {
        const int steps = pointCountOf(m_arc) - 1;
        CrossSection from = section(0, 0);
        // Without faces the sides set uprights only at the far section of each step, so the first
        // section needs its own.
        if (m_isThick) appendCap(from);
        for (int i = 1; i <= steps; ++i) {
            // The last step stops at the exact sweep, however short that makes it, but takes an
            // equal share of the taper. A sweep of 100 degrees in steps of 45 has sections at 45,
            // 90 and 100, with shares 1/3, 2/3 and 1.
            const double angle = i == steps ? sweepOf(m_arc) : i * chordsOf(m_arc).angle;
            const CrossSection to = section(angle, static_cast<double>(i) / steps);
            m_list.quad(band(from, to));
            if (m_isThick) appendTopAndSides(from, to);
            from = to;
        }
    }

    void appendDashed(const Dashes& dashes, bool fromTheEnd) {
        // One share sets both the angle and the width, so the taper keeps its place whichever end
        // the dashes are measured from. On a length of 10, distance 2.5 is share 0.25, or 0.75
        // from the end.
        const auto sectionAt = [&, length = chordLengthOf(m_arc)](double distance) {
            const double share = fromTheEnd ? 1 - distance / length : distance / length;
            return section(share * sweepOf(m_arc), share);
        };
        for (const DashPiece& piece : cutAtChords(dashes, chordsOf(m_arc).length())) {
            if (piece.pen == Pen::Up) continue;
            const CrossSection far = sectionAt(piece.to);
            // A dot begins and ends at the same distance, so its quad shrinks to a line across the
            // band.
            m_list.quad(band(sectionAt(piece.from), far));
            if (m_isThick) appendCap(far);
        }
    }

private:
    // The corners go round the band; pairing inner with outer at both ends in the same order would
    // make the sides cross.
    static Quad band(const CrossSection& from, const CrossSection& to) {
        return {from.inner, to.inner, to.outer, from.outer};
    }

    CrossSection section(double angle, double share) const {
        const double half = m_widths.at(share) / 2;
        return {m_frame.at(angle, m_arc.radius - half), m_frame.at(angle, m_arc.radius + half)};
    }

    void appendCap(const CrossSection& at) {
        if (vecSettings().faces) return m_list.quad(wall(at.inner, at.outer, m_height));
        m_list.edge(at.inner, at.inner + m_height);
        m_list.edge(at.outer + m_height, at.outer);
    }

    void appendTopAndSides(const CrossSection& from, const CrossSection& to) {
        m_list.quad(displaced(band(from, to), m_height));
        for (const auto side : {&CrossSection::inner, &CrossSection::outer}) {
            if (vecSettings().faces) {
                m_list.quad(wall(from.*side, to.*side, m_height));
            } else {
                m_list.edge(to.*side, to.*side + m_height);
            }
        }
    }

    VecList& m_list;
    const DwgArc& m_arc;
    CircleFrame m_frame;
    bool m_isThick;
    Vec3 m_height;
    Widths m_widths;  ///< at the start angle and the end angle
};

double appendCircleWalls(VecList& list, const DwgEntHeader& header, const DwgCircle& circle) {
    const std::vector<Vec2>& table = vecSettings().segmentTable;
    const CircleFrame frame(header, circle.centre, false);
    // The remainder joins the last point to the first, which closes the ring of walls.
    for (std::size_t i = 0; i < table.size(); ++i) {
        list.quad(wall(frame.at(table[i], circle.radius),
                       frame.at(table[(i + 1) % table.size()], circle.radius), heightOf(header)));
    }
    return 0;
}

double appendPlainCircle(VecList& list, const DwgEntHeader& header, const DwgCircle& circle) {
    const DwgVecSettings& settings = vecSettings();
    const int segments = settings.segmentCount();
    const CircleFrame frame(header, circle.centre, settings.worldCentres);
    const auto pointAt = [&](int index) {
        return frame.at(settings.segmentTable[index], circle.radius);
    };
    // The closing flag stands for the last chord, so the first point is not repeated.
    const auto appendRing = [&](const Vec3& lift) {
        list.add(DWGVEC_MOVE | DWGVEC_CLOSE, pointAt(0) + lift);
        for (int i = 1; i < segments; ++i) list.draw(pointAt(i) + lift);
    };

    appendRing({});
    if (header.thickness == 0) return segments;

    const Vec3 height = heightOf(header);
    appendRing(height);
    for (int i = 1; i <= segments; ++i) {
        if (settings.hasEdgeAt(i)) list.edge(pointAt(i), pointAt(i) + height);
    }
    const int edges = settings.extrusionStep != 0 ? (segments + 1) / settings.extrusionStep : 0;
    return 2 * (edges + segments);
}

}  // namespace

// The result is at least 0 and less than two turns, which bounds the number of points. From 350 to
// 10 degrees is -340, which becomes 20; a claim of 810 becomes 450.
double tarvos::sweepOf(const DwgArc& arc) {
    const double sweep = arc.endAngle - arc.startAngle;
    // Without this, a sweep that is not a number would reach the conversion to int in
    // pointCountOf, which is undefined.
    if (!std::isfinite(sweep)) return 0;
    // However many turns the angles claim, one more than the arc needs looks the same.
    return sweep < -kFullTurn || sweep > kFullTurn ? std::fmod(sweep, kFullTurn) + kFullTurn
           : sweep < 0                             ? sweep + kFullTurn
                                                   : sweep;
}

// A bulge is the tangent of a quarter of the arc's angle, so it must not be 0 here. From (0, 0) to
// (10, 0) with bulge 1, the half angle is 90 degrees and the middle 270, which gives centre (5,
// 0), radius 5 and angles from 180 to 360.
DwgArc tarvos::bulgeArc(const Vec3& from, const Vec3& to, double bulge) {
    const Vec3 chord = to - from;
    const double halfChord = std::hypot(chord.x, chord.y) / 2;
    const double halfAngle = 2 * std::atan(std::abs(bulge));

    // From the centre to the middle of the arc.
    double middle = std::atan2(chord.y, chord.x) + kPi / 2 + (bulge > 0 ? kPi : 0);
    // On a level chord, a tiny y of either sign would swing atan2 between plus and minus half a
    // turn, so the angle is chosen by the signs alone.
    if (std::abs(chord.y) < kNegligible && std::abs(chord.x) >= kNegligible) {
        middle = (chord.x > 0) == (bulge > 0) ? 3 * kPi / 2 : kPi / 2;
    }
    // Beyond a half circle the tangent is negative, which moves the centre across the chord to the
    // arc's own side.
    const double apothem = halfChord / std::tan(halfAngle);
    const Vec3 centre{(from.x + to.x) / 2 - apothem * std::cos(middle),
                      (from.y + to.y) / 2 - apothem * std::sin(middle), from.z};
    return {centre, halfChord / std::sin(halfAngle), middle - halfAngle, middle + halfAngle};
}

void tarvos::appendArc(VecList& list, const DwgEntHeader& header, const DwgArc& arc,
                       double direction) {
    appendPlainArc(list, header, arc, direction, false);
}

void tarvos::appendWideArc(VecList& list, const DwgEntHeader& header, const DwgArc& arc,
                           double direction, Widths widths, const DwgLtype* ltype) {
    // The widths come in the order of drawing, but WideArc wants them at the start angle and the
    // end angle.
    if (direction < 0) std::swap(widths.start, widths.end);
    WideArc wide(list, header, arc, widths);
    const Dashes dashes = centredDashes(ltype, chordLengthOf(arc));
    dashes.empty() ? wide.appendSolid() : wide.appendDashed(dashes, direction >= 0);
}

int dwgCalcBulgeArc(const DwgEntRecord* vertex, const DwgEntRecord* next, DwgEntRecord* arc) {
    // The arc is worked out before anything is written, so `arc` may be one of the two vertex
    // records.
    const DwgArc geometry =
        bulgeArc(vertex->vertex.point, next->vertex.point, vertex->vertex.bulge);
    arc->header = vertex->header;
    arc->arc = geometry;
    return DWG_OK;
}

int dwgArcVec(const DwgEntRecord* record, DwgVecPoint* out, int* count, double direction,
              const DwgLtype* ltype) {
    return vectorize(out, count, [&](VecList& list) {
        const DwgArc& arc = record->arc;
        const Dashes dashes = centredDashes(ltype, chordLengthOf(arc));
        if (dashes.empty()) {
            appendPlainArc(list, record->header, arc, direction, vecSettings().worldCentres);
            return plainArcEstimate(record->header, pointCountOf(arc));
        }
        const CircleFrame frame(record->header, arc.centre, false, arc.startAngle);
        appendDashes(list, frame, chordsOf(arc), dashes, sweepOf(arc));
        // A sweep stays under two turns, so cuts at the corners add fewer than two pieces for each
        // segment of the table.
        return dashesAlong(arc.radius * sweepOf(arc), *ltype) +
               2 * (vecSettings().segmentCount() + 1) + kSpareRecords;
    });
}

int dwgArcVecWidth(const DwgEntRecord* record, DwgVecPoint* out, int* count, double direction,
                   double startWidth, double endWidth, const DwgLtype* ltype) {
    // The return type is spelled out because the branches give both double and int.
    return vectorize(out, count, [&](VecList& list) -> double {
        const DwgArc& arc = record->arc;
        appendWideArc(list, record->header, arc, direction, {startWidth, endWidth}, ltype);
        if (isDashed(ltype)) return 4 * dashesAlong(arc.radius * sweepOf(arc), *ltype);
        return record->header.thickness == 0 ? 4 * (pointCountOf(arc) - 1)
                                             : 16 * pointCountOf(arc) - 8;
    });
}

int dwgCircleVec(const DwgEntRecord* record, DwgVecPoint* out, int* count, const DwgLtype* ltype) {
    return vectorize(out, count, [&](VecList& list) {
        const DwgVecSettings& settings = vecSettingsForCurves(kCircleExtrusionStep);
        const DwgCircle& circle = record->circle;
        // Walls take no dashes, so a thick circle with faces leaves before the line type is looked
        // at.
        if (record->header.thickness != 0 && settings.faces)
            return appendCircleWalls(list, record->header, circle);

        const int chordCount = settings.segmentCount() + 1;
        const Chords chords{circle.radius, kFullTurn / chordCount};
        // The pattern is fitted to the outline of the chords, which is a little shorter than the
        // true circle, so that it closes after a whole number of repeats.
        const Dashes dashes = fittedDashes(ltype, chordCount * chords.length());
        if (dashes.empty()) return appendPlainCircle(list, record->header, circle);

        appendDashes(list, CircleFrame(record->header, circle.centre, false), chords, dashes, 0);
        return dashesAlong(kFullTurn * circle.radius, *ltype) + 2 * chordCount + kSpareRecords;
    });
}
