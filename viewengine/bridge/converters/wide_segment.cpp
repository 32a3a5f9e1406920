#include "viewengine/bridge/converters/wide_segment.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/views/figures.h"
#include "viewengine/render/devices/stroke_runs.h"
#include "viewengine/render/drawing/projection.h"

using namespace tarvos;

namespace {

constexpr double kSharpestMitre = kPi / 6;
/// No sound mitre moves a corner by more than this many widths.
constexpr double kMitreReach = 4;
constexpr int kDefaultCircleSegments = 24;

double levelDistance(const Vec3& from, const Vec3& to) {
    const Vec3 span{to.x - from.x, to.y - from.y, 0};
    return vec3Length(&span);
}

/// Counter-clockwise, and at most a full turn.
double sweepOf(const DwgArc& arc) {
    const double sweep = arc.endAngle - arc.startAngle;
    if (sweep >= 0 && sweep <= kFullTurn + kNegligible) return sweep;
    return sweep - kFullTurn * std::floor(sweep / kFullTurn);
}

Vec3 directionAt(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

/// How many arcs' directions are kept: the circles of the blocks take turns with other arcs.
constexpr std::size_t kKeptArcs = 4;

/// The directions from an arc's centre to the ends of its chords: the first at its start, the
/// last at the end of its sweep, and between them one for each whole step. A block draws the same
/// circles at every reference, so the directions of the last few arcs are kept for the next.
class ChordDirections {
public:
    const std::vector<Vec3>& of(double startAngle, double sweep, double step, int count) {
        for (const Arc& arc : m_arcs) {
            if (arc.isOf(startAngle, sweep, step, count)) return arc.directions;
        }
        Arc& arc = m_arcs[m_nextReplaced];
        m_nextReplaced = (m_nextReplaced + 1) % kKeptArcs;
        arc.startAngle = startAngle;
        arc.sweep = sweep;
        arc.step = step;
        arc.directions.resize(count + 1);
        for (int index = 0; index < count; ++index) {
            arc.directions[index] = directionAt(startAngle + index * step);
        }
        arc.directions.back() = directionAt(startAngle + sweep);
        return arc.directions;
    }

private:
    struct Arc {
        double startAngle = 0;
        double sweep = 0;
        double step = 0;
        std::vector<Vec3> directions;

        bool isOf(double otherStart, double otherSweep, double otherStep, int count) const {
            return otherStart == startAngle && otherSweep == sweep && otherStep == step &&
                   count + 1 == static_cast<int>(directions.size());
        }
    };

    std::array<Arc, kKeptArcs> m_arcs;
    std::size_t m_nextReplaced = 0;
};

thread_local ChordDirections t_chordDirections;

/// The ends of an arc's chords in the arc's own coordinates, each summed as the centre plus its
/// direction times the radius, component by component, and the chords among them that have no
/// length. Every chord lies at the height of the first one's start, as a segment does.
class ArcEnds {
public:
    /// The ends of `arc`'s chords, whose directions from the centre are `directions`.
    void make(const DwgArc& arc, const std::vector<Vec3>& directions) {
        const Vec3 centre = arc.centre;
        const double radius = arc.radius;
        m_first = centre + directions.front() * radius;
        const double height = m_first.z;
        m_points.resize(directions.size());
        m_points[0] = {m_first.x, m_first.y};
        m_chordsOfNoLength.clear();
        for (std::size_t index = 1; index < directions.size(); ++index) {
            const Vec3& direction = directions[index];
            const Vec2 end{centre.x + direction.x * radius, centre.y + direction.y * radius};
            const Vec2 start = m_points[index - 1];
            if (start.x == end.x && start.y == end.y && height == height) {
                m_chordsOfNoLength.push_back(index);
            }
            m_points[index] = end;
        }
    }

    /// The same, for an arc whose ends are made for it alone.
    const ArcEnds& made(const DwgArc& arc, const std::vector<Vec3>& directions) {
        make(arc, directions);
        return *this;
    }

    /// The start of the first chord.
    const Vec3& first() const { return m_first; }
    double height() const { return m_first.z; }
    /// The first chord's start, then each chord's end, in x and y.
    std::span<const Vec2> points() const { return m_points; }
    /// In increasing order, the index in `points` of the end of each chord of no length.
    std::span<const std::size_t> chordsOfNoLength() const { return m_chordsOfNoLength; }

private:
    Vec3 m_first{};
    std::vector<Vec2> m_points;
    std::vector<std::size_t> m_chordsOfNoLength;
};

/// What an arc's chord ends are made of, to the bit: its centre and radius, and what its
/// directions are made of (its start, its sweep, the step between two chords and their count).
class ArcKey {
public:
    ArcKey() = default;
    ArcKey(const DwgArc& arc, double sweep, double step, int count)
        : m_words{bitsOf(arc.centre.x), bitsOf(arc.centre.y),        bitsOf(arc.centre.z),
                  bitsOf(arc.radius),   bitsOf(arc.startAngle),      bitsOf(sweep),
                  bitsOf(step),         static_cast<uint64_t>(count)} {}

    bool operator==(const ArcKey&) const = default;

    /// Every bit of every word reaches the low bits: the words of numbers that differ only in
    /// their exponent or their first digits differ only in their high bits.
    std::size_t hash() const {
        uint64_t hash = 0;
        for (const uint64_t word : m_words) hash = mixed(hash ^ word);
        return static_cast<std::size_t>(hash);
    }

private:
    static constexpr std::size_t kWords = 8;
    static constexpr uint64_t kFirstFactor = 0xff51afd7ed558ccd;
    static constexpr uint64_t kSecondFactor = 0xc4ceb9fe1a85ec53;
    static constexpr int kFold = 33;

    static uint64_t mixed(uint64_t word) {
        word = (word ^ (word >> kFold)) * kFirstFactor;
        word = (word ^ (word >> kFold)) * kSecondFactor;
        return word ^ (word >> kFold);
    }

    static uint64_t bitsOf(double value) { return std::bit_cast<uint64_t>(value); }

    std::array<uint64_t, kWords> m_words{};
};

/// How many sets of kept arcs there are, and how many arcs each set keeps. An arc has fewer than
/// two turns of the most segments a circle can have, so what is kept stays within about a
/// megabyte.
constexpr std::size_t kArcEndSets = 32;
constexpr std::size_t kArcEndsInASet = 4;

/// A block draws the same circles and arcs at every reference, whatever places them, so the
/// ends of the chords of the arcs that blocks draw are kept for the next time: an arc is known
/// by all that its ends are made of, so the kept ends are those that would be made again.
class KeptArcEnds {
public:
    /// The ends of `arc`'s chords, kept where `isKept`: `count` chords `step` apart over `sweep`,
    /// whose ends lie in `directions` from the centre.
    const ArcEnds& of(const DwgArc& arc, double sweep, double step, int count,
                      const std::vector<Vec3>& directions, bool isKept) {
        if (!isKept) {
            m_unkept.make(arc, directions);
            return m_unkept;
        }
        const ArcKey key(arc, sweep, step, count);
        Set& set = m_sets[key.hash() % kArcEndSets];
        for (Kept& kept : set.arcs) {
            if (kept.isMade && kept.key == key) return kept.ends;
        }
        Kept& replaced = set.arcs[set.nextReplaced];
        set.nextReplaced = (set.nextReplaced + 1) % kArcEndsInASet;
        replaced.isMade = false;
        replaced.ends.make(arc, directions);
        replaced.key = key;
        replaced.isMade = true;
        return replaced.ends;
    }

private:
    struct Kept {
        ArcKey key;
        bool isMade = false;
        ArcEnds ends;
    };
    struct Set {
        std::array<Kept, kArcEndsInASet> arcs;
        std::size_t nextReplaced = 0;
    };

    std::array<Set, kArcEndSets> m_sets;
    ArcEnds m_unkept;
};

/// Made at a thread's first thin arc: every thread of the program has its own room for what is
/// thread-local, and most draw no arc.
thread_local std::unique_ptr<KeptArcEnds> t_arcEnds;

KeptArcEnds& keptArcEnds() {
    if (!t_arcEnds) t_arcEnds = std::make_unique<KeptArcEnds>();
    return *t_arcEnds;
}

/// While an arc's chords go to the device, which may draw arcs of its own meanwhile.
thread_local bool t_areArcEndsLent = false;

/// Whether the walk stands in a block, below the entities of its layout.
bool isInBlock(const ViewRecord& view) {
    const DwgRecord* dwg = drawingOf(view);
    return dwg && dwg->curBlock != DWG_ENTITY_SECTION;
}

static_assert(offsetof(Vec2, y) == offsetof(Vec2, x) + sizeof(double));

/// Room for the pixels of an arc's chain of chords, kept from one arc to the next.
thread_local std::vector<Vec2> t_chainPixels;

/// The pixels of world points under the view's map as it stands, each the one that `dwg13PixelOf`
/// gives: where the map does not divide by w, its x and y columns are read once and summed in the
/// same order for every point.
class WorldPixels {
public:
    explicit WorldPixels(const ViewRecord& view) : m_view(view) {
        using namespace map_entries;
        const Mat4& map = view.map->worldToPixel;
        m_dividesByW = dividesByW(map);
        for (int row = 0; row < kOrder; ++row) {
            m_x[row] = at(map, row, kXColumn);
            m_y[row] = at(map, row, kYColumn);
        }
    }

    Vec2 operator()(const Vec3& point) const {
        if (m_dividesByW) return dwg13PixelOf(m_view, point);
        return {sum(point, m_x), sum(point, m_y)};
    }

    /// The pixels of `points` at `height`, each the one that `operator()` gives, into `pixels`.
    void mapLevel(std::span<const Vec2> points, double height, Vec2* pixels) const {
        if (m_dividesByW) {
            for (const Vec2 point : points) {
                *pixels = dwg13PixelOf(m_view, {point.x, point.y, height});
                ++pixels;
            }
            return;
        }
        mapLevelSideBySide(points, height, pixels);
    }

private:
    using Column = std::array<double, map_entries::kOrder>;

    static double sum(const Vec3& point, const Column& column) {
        using namespace map_entries;
        return point.x * column[kXRow] + point.y * column[kYRow] + point.z * column[kZRow] +
               column[kTranslationRow];
    }

#if defined(__SSE2__)
    /// A pixel's x and y go side by side, each summed as `sum` sums it, term by term in its
    /// order; the height's term is the same product for every point.
    void mapLevelSideBySide(std::span<const Vec2> points, double height, Vec2* pixels) const {
        using namespace map_entries;
        const __m128d byX = _mm_set_pd(m_y[kXRow], m_x[kXRow]);
        const __m128d byY = _mm_set_pd(m_y[kYRow], m_x[kYRow]);
        const __m128d byZ = _mm_set_pd(m_y[kZRow], m_x[kZRow]);
        const __m128d heightTerm = _mm_mul_pd(_mm_set1_pd(height), byZ);
        const __m128d shift = _mm_set_pd(m_y[kTranslationRow], m_x[kTranslationRow]);
        for (const Vec2 point : points) {
            const __m128d xTerm = _mm_mul_pd(_mm_set1_pd(point.x), byX);
            const __m128d yTerm = _mm_mul_pd(_mm_set1_pd(point.y), byY);
            const __m128d pixel =
                _mm_add_pd(_mm_add_pd(_mm_add_pd(xTerm, yTerm), heightTerm), shift);
            _mm_storeu_pd(&pixels->x, pixel);
            ++pixels;
        }
    }
#else
    void mapLevelSideBySide(std::span<const Vec2> points, double height, Vec2* pixels) const {
        for (const Vec2 point : points) {
            *pixels = (*this)({point.x, point.y, height});
            ++pixels;
        }
    }
#endif

    const ViewRecord& m_view;
    bool m_dividesByW;
    Column m_x;
    Column m_y;
};

void cutCorner(Vec3& corner, const DwgLine2d& edge, const DwgLine2d& cut) {
    if (!edge.isParallelTo(cut)) corner = edge.intersect(cut);
}

}  // namespace

DwgWideSegment::DwgWideSegment(ViewRecord* view, const Vec3& start, const Vec3& end,
                               double startWidth, double endWidth, double thickness, double bulge)
    : m_view(view),
      m_start(start),
      m_end{end.x, end.y, start.z},
      m_startWidth(startWidth),
      m_endWidth(endWidth),
      m_thickness(thickness),
      m_bulge(bulge),
      m_length(levelDistance(start, end)),
      m_left{m_start, m_end},
      m_right(m_left) {
    if (!hasWidth()) return;
    const Vec3 along = m_length == 0 ? kXAxis : (m_end - m_start) * (1 / m_length);
    const Vec3 halfLeft{-along.y / 2, along.x / 2, 0};
    m_left = {m_start + halfLeft * startWidth, m_end + halfLeft * endWidth};
    m_right = {m_start - halfLeft * startWidth, m_end - halfLeft * endWidth};
}

Vec3 DwgWideSegment::pointAt(double distance) const {
    return m_start + (m_end - m_start) * (distance / m_length);
}

double DwgWideSegment::widthAt(double distance) const {
    return std::lerp(m_startWidth, m_endWidth, distance / m_length);
}

void DwgWideSegment::join(DwgWideSegment& next) {
    if (!hasWidth() || !next.hasWidth() || m_length == 0 || next.m_length == 0) return;
    if (m_bulge != 0 || next.m_bulge != 0) return;
    const DwgLine2d back = DwgLine2d::fromPoints(m_end, m_start);
    const DwgLine2d ahead = DwgLine2d::fromPoints(next.m_start, next.m_end);
    // Without a turn there is no corner, and a step in width, as of an arrow, must stay a step.
    if (back.isParallelTo(ahead)) return;
    const double opening = std::abs(std::remainder(ahead.angle() - back.angle(), kFullTurn));
    if (opening < kSharpestMitre && !m_onArc) return;

    const double reach = kMitreReach * std::max(m_endWidth, next.m_startWidth);
    mitre(m_left, next.m_left, reach);
    mitre(m_right, next.m_right, reach);
}

void DwgWideSegment::mitre(Edge& edge, Edge& nextEdge, double reach) const {
    const DwgLine2d line = edge.line();
    const DwgLine2d nextLine = nextEdge.line();
    if (line.isParallelTo(nextLine)) return;
    const Vec3 corner = line.intersect(nextLine);
    if (!(levelDistance(corner, m_end) <= reach)) return;
    edge.end = corner;
    nextEdge.start = corner;
}

void DwgWideSegment::squareStart(const Vec3& centre) {
    if (!hasWidth()) return;
    const DwgLine2d radius = DwgLine2d::fromPoints(centre, m_start);
    for (Edge* edge : {&m_left, &m_right}) cutCorner(edge->start, edge->line(), radius);
}

void DwgWideSegment::squareEnd(const Vec3& centre) {
    if (!hasWidth()) return;
    const DwgLine2d radius = DwgLine2d::fromPoints(centre, m_end);
    for (Edge* edge : {&m_left, &m_right}) cutCorner(edge->end, edge->line(), radius);
}

int DwgWideSegment::draw() const {
    if (!m_view) return DWG_FAILED;
    if (m_bulge != 0) {
        drawBulge();
    } else if (m_pattern.suits(m_length) && m_length >= m_pattern.period()) {
        m_pattern.drawCentred(m_length, *this);
    } else {
        drawPlain();
    }
    return DWG_OK;
}

void DwgWideSegment::drawPlain() const {
    if (hasWidth() && m_view->control.polylineWidths) {
        dwg13CaptureQuad(m_view, m_left.start, m_right.start, m_right.end, m_left.end, m_thickness,
                         DWG13_ALL_EDGES, m_view->control.fill);
    } else {
        dwg13CaptureLine(m_view, m_start, m_end, m_thickness, true);
    }
}

bool DwgWideSegment::isThin() const {
    return !hasWidth() && !m_pattern.isOn() && !dwg13IsThick(m_thickness);
}

void DwgWideSegment::gather(StrokeRuns& runs) const {
    gatherThin(m_view, m_start, m_end, m_thickness, m_bulge, runs);
}

void DwgWideSegment::gatherThin(ViewRecord* view, const Vec3& start, const Vec3& end,
                                double thickness, double bulge, StrokeRuns& runs) {
    const Vec3 levelEnd{end.x, end.y, start.z};
    // So flat an arc has a centre too far off to compute its ends from: it is drawn straight.
    if (bulge == 0 || std::abs(bulge) < kNegligible) {
        if (start == levelEnd) {
            runs.handOver();
            dwg13CaptureLine(view, start, levelEnd, thickness, true);
            return;
        }
        runs.segment(dwg13PixelOf(*view, start), dwg13PixelOf(*view, levelEnd));
        return;
    }
    DwgArc arc{};
    if (!bulgeArc(start, levelEnd, bulge, arc)) return;
    const Chords chords = chordsOf(*view, arc);
    if (chords.directions) gatherThinChords(view, arc, chords, runs);
}

bool DwgWideSegment::bulgeArc(const Vec3& start, const Vec3& end, double bulge, DwgArc& arc) {
    DwgEntRecord record;
    dwgEntDefault(&record, DWG_ENT_ARC);
    dwg13BulgeArc(start, end, bulge, &record);
    arc = record.arc;
    return record.arc.radius > kNegligible;
}

void DwgWideSegment::drawBulge() const {
    // So flat an arc has a centre too far off to compute its ends from.
    if (std::abs(m_bulge) < kNegligible) {
        DwgWideSegment straight = *this;
        straight.m_bulge = 0;
        straight.draw();
        return;
    }
    DwgArc arc{};
    if (!bulgeArc(m_start, m_end, m_bulge, arc)) return;
    if (m_bulge > 0) {
        drawArc(arc, m_startWidth, m_endWidth);
    } else {
        drawArc(arc, m_endWidth, m_startWidth);
    }
}

int DwgWideSegment::drawArcRecord(const DwgEntRecord& arc) const {
    if (!m_view) return DWG_FAILED;
    drawArc(arc.arc, m_startWidth, m_endWidth);
    return DWG_OK;
}

DwgWideSegment::Chords DwgWideSegment::chordsOf(const ViewRecord& view, const DwgArc& arc) {
    Chords chords;
    chords.sweep = sweepOf(arc);
    if (!(chords.sweep >= 0 && chords.sweep < 2 * kFullTurn)) return chords;
    const int resolution = view.control.circleSegments;
    chords.step = kFullTurn / (resolution == 0 ? kDefaultCircleSegments : resolution);
    chords.count = std::max(static_cast<int>(chords.sweep / chords.step + kNegligible), 1);
    chords.directions =
        &t_chordDirections.of(arc.startAngle, chords.sweep, chords.step, chords.count);
    return chords;
}

void DwgWideSegment::drawArc(const DwgArc& arc, double startWidth, double endWidth) const {
    const Chords chords = chordsOf(*m_view, arc);
    if (!chords.directions) return;
    const double sweep = chords.sweep;
    const double step = chords.step;
    const int count = chords.count;
    const std::vector<Vec3>& kept = *chords.directions;
    const bool isDashed = m_pattern.suits(sweep * arc.radius);
    if (startWidth == 0 && endWidth == 0 && !isDashed) {
        drawThinChords(arc, chords);
        return;
    }
    // A copy: a symbol of the pattern may draw arcs of its own.
    const std::vector<Vec3> directions = kept;
    const auto pointAtEnd = [&](int index) { return arc.centre + directions[index] * arc.radius; };

    // The last chord also takes what whole steps leave over.
    const auto chordFrom = [&](const Vec3& start, double width, int index) {
        const bool isLast = index + 1 == count;
        const double turned = isLast ? sweep : (index + 1) * step;
        const double widthAtEnd =
            isLast ? endWidth : std::lerp(startWidth, endWidth, turned / sweep);
        DwgWideSegment chord(m_view, start, pointAtEnd(index + 1), width, widthAtEnd, m_thickness);
        chord.m_onArc = true;
        chord.m_pattern = m_pattern;
        return chord;
    };
    DashPhase phase = isDashed ? m_pattern.startPhase() : DashPhase{};
    const auto drawChord = [&](const DwgWideSegment& chord) {
        if (isDashed && chord.m_length > 0 && m_pattern.suits(chord.m_length)) {
            m_pattern.drawContinued(chord.m_length, phase, chord);
        } else {
            chord.drawPlain();
        }
    };

    DwgWideSegment chord = chordFrom(pointAtEnd(0), startWidth, 0);
    chord.squareStart(arc.centre);
    for (int i = 1; i < count; ++i) {
        DwgWideSegment next = chordFrom(chord.m_end, chord.m_endWidth, i);
        chord.join(next);
        drawChord(chord);
        chord = next;
    }
    chord.squareEnd(arc.centre);
    drawChord(chord);
}

void DwgWideSegment::drawThinChords(const DwgArc& arc, const Chords& chords) const {
    DevRecord* dev = m_view->dev;
    const std::vector<Vec3>& directions = *chords.directions;
    if (dwg13IsThick(m_thickness)) {
        drawThickChords(arc, directions);
        return;
    }
    // While object snap captures nothing, a thin chord's move and line reach the device with the
    // others in one call: what they capture is then nothing.
    if (dev->snap.state & DEV_SNAP_CAPTURING) {
        drawCapturedChords(arc, directions);
        return;
    }
    StrokeRuns runs(dev);
    gatherThinChords(m_view, arc, chords, runs);
}

void DwgWideSegment::gatherThinChords(ViewRecord* view, const DwgArc& arc,
                                      const Chords& chordsOfArc, StrokeRuns& chords) {
    // A thin chord starts at the pixel where the one before it ended. The pixels of a chain of
    // chords, each from the one before, are listed and gathered together; a chord of no length
    // ends the chain. The list is kept for the next arc, and taken while it is used.
    // An arc drawn while these chords go to the device makes its own ends.
    const auto& [sweep, step, count, directions] = chordsOfArc;
    ArcEnds own;
    const ScopedValue lent(t_areArcEndsLent, true);
    const ArcEnds& ends =
        lent.saved() ? own.made(arc, *directions)
                     : keptArcEnds().of(arc, sweep, step, count, *directions, isInBlock(*view));
    const std::span<const Vec2> points = ends.points();
    const double height = ends.height();
    const auto levelPoint = [height](Vec2 point) { return Vec3{point.x, point.y, height}; };
    std::vector<Vec2> pixels = std::move(t_chainPixels);
    pixels.resize(points.size());
    const WorldPixels pixelOf(*view);
    pixels[0] = pixelOf(ends.first());
    std::size_t listed = 1;
    std::size_t next = 1;
    const auto listUpTo = [&](std::size_t end) {
        pixelOf.mapLevel(points.subspan(next, end - next), height, &pixels[listed]);
        listed += end - next;
        next = end;
    };
    for (const std::size_t noLength : ends.chordsOfNoLength()) {
        listUpTo(noLength);
        chords.chain(std::span(pixels).first(listed));
        chords.handOver();
        const Vec3 levelStart = levelPoint(points[noLength - 1]);
        const Vec3 end = levelPoint(points[noLength]);
        pixels[0] = dwg13CaptureThinLineFrom(view, levelStart, pixels[listed - 1], end);
        listed = 1;
        ++next;
    }
    listUpTo(points.size());
    chords.chain(std::span(pixels).first(listed));
    t_chainPixels = std::move(pixels);
}

void DwgWideSegment::drawCapturedChords(const DwgArc& arc,
                                        const std::vector<Vec3>& directions) const {
    Vec3 start = arc.centre + directions.front() * arc.radius;
    Vec2 startPixel = dwg13PixelOf(*m_view, start);
    for (std::size_t index = 1; index < directions.size(); ++index) {
        const Vec3 end = arc.centre + directions[index] * arc.radius;
        const Vec3 levelEnd{end.x, end.y, start.z};
        startPixel = dwg13CaptureThinLineFrom(m_view, start, startPixel, levelEnd);
        start = levelEnd;
    }
}

void DwgWideSegment::drawThickChords(const DwgArc& arc, const std::vector<Vec3>& directions) const {
    Vec3 start = arc.centre + directions.front() * arc.radius;
    for (std::size_t index = 1; index < directions.size(); ++index) {
        const Vec3 end = arc.centre + directions[index] * arc.radius;
        const Vec3 levelEnd{end.x, end.y, start.z};
        dwg13CaptureLine(m_view, start, levelEnd, m_thickness, true);
        start = levelEnd;
    }
}

void DwgWideSegment::drawDash(double from, double to) const {
    DwgWideSegment dash(m_view, pointAt(from), pointAt(to), widthAt(from), widthAt(to),
                        m_thickness);
    if (from == to) {
        // A dot has no direction of its own to lay its width across.
        const Vec3 half =
            Vec3{m_start.y - m_end.y, m_end.x - m_start.x, 0} * (dash.m_startWidth / m_length / 2);
        dash.m_left = {dash.m_start + half, dash.m_start + half};
        dash.m_right = {dash.m_start - half, dash.m_start - half};
    }
    // A dash that reaches an end of the segment shares its mitre there.
    if (from == 0 && to > 0) {
        dash.m_left.start = m_left.start;
        dash.m_right.start = m_right.start;
    }
    if (to == m_length && from < to) {
        dash.m_left.end = m_left.end;
        dash.m_right.end = m_right.end;
    }
    dash.drawPlain();
}

void DwgWideSegment::drawSymbol(const Ltype13Dash& element, double at) const {
    const double angle = DwgLine2d::fromPoints(m_start, m_end).angle();
    DwgEntRecord symbol = m_pattern.symbolRecord(*m_view, element, pointAt(at), angle);
    viewTextDraw(m_view, &symbol);
}
