/*
 * Finds where a curve crosses a family of parallel, evenly spaced lines, whose places are whole
 * numbers on a scale of line values. Segments and elliptic arcs are solved directly, chains member
 * by member, and other curves are cut into pieces on which each line is looked for by iteration.
 * Values close to a line are first snapped onto it, so that later steps can tell ends and touches
 * by exact comparison. Results pass through a Sink, which adds the curve's index and holds the
 * band of lines wanted. A second entry estimates the lines and crossings per line without finding
 * any, and shares the cutting of general curves with the first.
 */
#include "geometry/curves/hatch/crossing_finder.h"

#include <optional>

#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/splines/spline_entity_impl.h"

namespace {

using namespace KxGe;

// Segments divide this by the spacing and arcs scale it by their radius. The general search takes
// it as it stands for line values, positions and knots alike.
constexpr double kNear = 1e-6;

// The limit keeps whole line numbers, and bands widened by one, within an int. Not-a-number fails
// both comparisons and is refused too.
bool isLineValue(double value) {
    constexpr double kLimit = 1 << 30;
    return value > -kLimit && value < kLimit - 1;
}

/// Moves a value onto a line that is within the tolerance, and tells whether there is one.
bool snap(double& value, double tolerance) {
    // For 2.9999999 the floor is too far and the ceiling gives 3. A value near neither stays as it
    // was.
    for (const double line : {std::floor(value), std::ceil(value)}) {
        if (std::abs(value - line) < tolerance) {
            value = line;
            return true;
        }
    }
    return false;
}

double zeroIfBelow(double value, double tolerance) {
    return std::abs(value) < tolerance ? 0 : value;
}

// Right is the side of the greater line values.
KxGeXConfig crossingTo(bool right) {
    return right ? kXConfigCrossLeftToRight : kXConfigCrossRightToLeft;
}

/// For an end from which the curve extends to that side.
KxGeXConfig endOn(bool right) {
    return right ? kXConfigEndOnRight : kXConfigEndOnLeft;
}

/// Calls for each line of the band from the one value to the other, both included, in that order.
template <class Visit>
void forEachLine(double from, double to, const KxGeLineBand& band, Visit visit) {
    // From 1.2 to 4.7 this visits 2, 3 and 4, and the other way 4, 3 and 2; a band that begins at
    // 3 leaves out 2. Starting at the band's edge keeps the work to the lines wanted, however far
    // the curve runs. Two equal whole values give one visit.
    if (to > from) {
        const double last = std::min(to, double(band.high));
        for (double line = std::max(std::ceil(from), double(band.low)); line <= last; ++line)
            visit(line);
    } else {
        const double last = std::max(to, double(band.low));
        for (double line = std::min(std::floor(from), double(band.high)); line >= last; --line)
            visit(line);
    }
}

struct Sink {
    // Both references belong to the caller, so a sink must not outlive the family or the list.
    const KxGeLineFamily& lines;
    KxGeList<KxGeHatchCrossing>& crossings;
    int curveIndex;
    KxGeLineBand band;

    void add(double line, double position, KxGeXConfig config) const {
        crossings.push_back({static_cast<int>(std::lround(line)), position, config, curveIndex});
    }
    // The two entries come in the curve's direction, so the second position may be the smaller
    // one.
    void addStretch(double line, const KxGePoint3d& start, const KxGePoint3d& end) const {
        add(line, lines.positionOf(start), kXConfigCommonStretchBegins);
        add(line, lines.positionOf(end), kXConfigCommonStretchEnds);
    }
};

void crossSegment(const KxGeImpLinearEnt3d& segment, const Sink& sink) {
    const KxGePoint3d start = segment.startPoint();
    const KxGePoint3d end = segment.endPoint();
    const double tolerance = kNear / sink.lines.space;
    double from = sink.lines.valueOf(start);
    double to = sink.lines.valueOf(end);
    if (!isLineValue(from) || !isLineValue(to)) return;
    const bool startSnaps = snap(from, tolerance);
    const bool endSnaps = snap(to, tolerance);
    // The segment runs along the lines: it is a stretch if it lies on one, and meets nothing if it
    // lies between two. Leaving here also keeps the later division by the difference away from
    // zero.
    if (std::abs(to - from) < tolerance) {
        if ((startSnaps || endSnaps) && sink.band.holds(from)) sink.addStretch(from, start, end);
        return;
    }
    const bool rightwards = to > from;
    const double first = sink.lines.positionOf(start);
    const double last = sink.lines.positionOf(end);
    forEachLine(from, to, sink.band, [&](double line) {
        KxGeXConfig config = crossingTo(rightwards);
        if (line == from) config = endOn(rightwards);
        if (line == to) config = endOn(!rightwards);
        sink.add(line, std::lerp(first, last, (line - from) / (to - from)), config);
    });
}

/// Each line cuts a chord of the full ellipse, of whose ends the arc has none, one or both.
class ArcCrossings {
public:
    // The tolerance is a millionth of the major radius, in line values. The direction of turning
    // is judged with the lines' offset as the first axis and their direction as the second.
    ArcCrossings(const KxGeImpEllipArc3d& arc, const Sink& sink)
        : m_sink(sink),
          m_lines(sink.lines),
          m_tolerance(arc.majorRadius() / m_lines.space * kNear),
          m_counterClockwise(
              m_lines.offsetDirection.crossProduct(m_lines.direction).dotProduct(arc.normal()) > 0),
          m_centerValue(m_lines.valueOf(arc.center())),
          m_centerPosition(m_lines.positionOf(arc.center())) {
        setChords(arc);
        setCourse(arc);
    }

    void find() const {
        double lowest = m_centerValue - m_halfWidth;
        double highest = m_centerValue + m_halfWidth;
        if (!isLineValue(lowest) || !isLineValue(highest)) return;
        snap(lowest, m_tolerance);
        snap(highest, m_tolerance);
        const double first = m_passesLowest ? lowest : m_lowEnd;
        const double last = m_passesHighest ? highest : m_highEnd;
        if (!isLineValue(first) || !isLineValue(last)) return;
        forEachLine(first, last, m_sink.band, [&](double line) {
            const bool below = m_passesLowest && line <= m_lowEnd;
            const bool above = m_passesHighest && line >= m_highEnd;
            if (!below && !above) {
                addOne(line);
            } else if (line > lowest && line < highest) {
                addTwo(line, above);
            }
        });
    }

private:
    void setChords(const KxGeImpEllipArc3d& arc) {
        const double majorAcross = m_lines.slopeOf(arc.majorVector());
        const double minorAcross = m_lines.slopeOf(arc.minorVector());
        const double majorAlong = m_lines.direction.dotProduct(arc.majorVector());
        const double minorAlong = m_lines.direction.dotProduct(arc.minorVector());
        // The half-width is the amplitude of the sum of both axes' shares across the lines. With
        // axes 3 across and 2 along, it is 3, the shear 0 and the half-chord 6 / 3 = 2. A slanted
        // ellipse has a shear, which moves the middles of the chords.
        m_halfWidth = std::hypot(majorAcross, minorAcross);
        m_shear = (majorAcross * majorAlong + minorAcross * minorAlong) / m_halfWidth;
        m_halfChord = std::abs(majorAcross * minorAlong - minorAcross * majorAlong) / m_halfWidth;
    }

    void setCourse(const KxGeImpEllipArc3d& arc) {
        const KxGeInterval range = arc.interval();
        double start = m_lines.valueOf(arc.startPoint());
        double end = m_lines.valueOf(arc.endPoint());
        snap(start, m_tolerance);
        snap(end, m_tolerance);
        // One value for both ends keeps rounding from giving a closed arc a side.
        if (arc.isClosed()) end = start;
        const auto slopeAt = [&](double param) {
            return zeroIfBelow(m_lines.slopeOf(arc.tangentAt(param)), m_tolerance);
        };
        const double first = slopeAt(range.lowerBound());
        const double last = slopeAt(range.upperBound());
        m_lowEnd = std::min(start, end);
        m_highEnd = std::max(start, end);
        // A counterclockwise arc rises on the chords' first ends and falls on their second ends; a
        // clockwise one does the opposite.
        if (start != end) m_side = (end > start) == m_counterClockwise ? -1 : 1;

        // Both slopes agree with the way from start to end, so the arc runs one way and passes
        // neither extreme.
        if ((first >= 0 && last >= 0 && end - m_tolerance > start) ||
            (first <= 0 && last <= 0 && start > end + m_tolerance))
            return;
        // An arc that falls at its start and rises at its end has passed the lowest point; the
        // reverse holds for the highest. The strict comparison leaves out two flat ends, which
        // tell nothing.
        m_passesLowest = first <= 0 && last >= 0 && last > first;
        m_passesHighest = first >= 0 && last <= 0 && first > last;
        // The slopes agree but the end does not lie ahead of the start, as on a closed arc: both
        // extremes were passed, which takes more than half a turn.
        if (m_passesLowest || m_passesHighest || range.length() <= kPi) return;
        m_passesLowest = true;
        m_passesHighest = true;
    }

    /// The side is -1 for the chord's first end, and 1 for its second.
    void add(double line, int side, KxGeXConfig config) const {
        const double across = (line - m_centerValue) / m_halfWidth;
        // Rounding or snapping can put an outer line slightly beyond the ellipse, and the maximum
        // then keeps the root from a negative number. Halfway out, with a half-chord of 2, the
        // half is about 1.73.
        const double half = m_halfChord * std::sqrt(std::max(1 - across * across, 0.0));
        m_sink.add(line, m_centerPosition + across * m_shear + side * half, config);
    }
    KxGeXConfig crossingAt(int side) const { return crossingTo((side < 0) == m_counterClockwise); }

    void addOne(double line) const {
        if (m_side == 0) return;
        // The arc extends to the right from its lower end and to the left from its higher one.
        const bool atEnd = line == m_lowEnd || line == m_highEnd;
        add(line, m_side, atEnd ? endOn(line == m_lowEnd) : crossingAt(m_side));
    }
    void addTwo(double line, bool above) const {
        // On the line of an end, the chord end off the arc's side is that end, and the other one
        // is a true crossing. If an arc passes just one extreme and its ends share a value, the
        // side is 0 and both are ends. If it passes both, it closes on itself and has no ends at
        // all.
        const bool isClosed = m_passesLowest && m_passesHighest && m_side == 0;
        const bool atEnd = !isClosed && line == (above ? m_highEnd : m_lowEnd);
        for (const int side : {-1, 1})
            add(line, side, atEnd && side != m_side ? endOn(above) : crossingAt(side));
    }

    const Sink& m_sink;
    const KxGeLineFamily& m_lines;
    double m_tolerance;
    bool m_counterClockwise;
    double m_centerValue;
    double m_centerPosition;
    /// In line values.
    double m_halfWidth = 0;
    /// How far along the lines the outermost point lies from the centre.
    double m_shear = 0;
    /// Of the chord through the centre.
    double m_halfChord = 0;
    /// The values of the arc's two ends.
    double m_lowEnd = 0;
    double m_highEnd = 0;
    /// On which the arc meets the lines between its ends; 0 when both have one value.
    int m_side = 0;
    bool m_passesLowest = false;
    bool m_passesHighest = false;
};

/// The lines between two line values, widened by one on each side for what snaps onto a line.
std::optional<KxGeLineBand> linesBetween(double from, double to) {
    const double low = std::floor(std::min(from, to)) - 1;
    const double high = std::ceil(std::max(from, to)) + 1;
    if (!isLineValue(low) || !isLineValue(high)) return {};
    return KxGeLineBand{int(low), int(high)};
}

/// Any other curve is cut into pieces that run one way, or stay between two lines.
class CurveCrossings {
public:
    /// Which of the crossings are ends and duplicates depends on their neighbours along the whole
    /// curve: the pieces are all found, but only the lines of the sink's band are visited, and
    /// a mark stands where lines outside it were passed over, so that no crossing becomes the
    /// neighbour of one that it does not follow.
    CurveCrossings(const KxGeImpCurve3d& curve, const Sink& sink)
        : m_curve(curve),
          m_sink{sink.lines, m_found, sink.curveIndex, sink.band},
          m_walker(curve) {}

    /// The crossings on the band's lines, in the order of the whole curve's.
    KxGeList<KxGeHatchCrossing> find() {
        // The order is fixed: the ends are marked while the first and last entries are still those
        // of the curve, duplicates are joined next, and the passed-over marks go last, since they
        // keep strangers apart until then. One value out of range voids the whole curve.
        splitAll();
        if (!m_inRange || m_found.empty()) return {};
        markEnds();
        KxGeList<KxGeHatchCrossing> kept = withoutDuplicates();
        std::erase_if(kept, isPassedOver);
        return kept;
    }

    /// The lines on which the curve may cross, and how many crossings it has there, from its
    /// pieces alone: no crossing is found.
    std::optional<KxGeLineSpan> span() {
        m_isCounting = true;
        splitAll();
        if (!m_inRange || !(m_counted > 0)) return {};
        const auto lines = linesBetween(m_least, m_most);
        if (!lines) return {};
        // An average over the widened band: 14 counted on 7 lines give 2 for each. The totals are
        // never reset, so an object serves for one call of span or find.
        const double lineCount = double(lines->high) - lines->low + 1;
        return KxGeLineSpan{*lines, m_counted / lineCount};
    }

private:
    /// Where lines outside the band were passed over.
    static constexpr int kPassedOver = std::numeric_limits<int>::min();
    // No real line has this number, as isLineValue keeps lines within 2^30 of zero.
    static bool isPassedOver(const KxGeHatchCrossing& crossing) {
        return crossing.line == kPassedOver;
    }

    void splitAll() {
        const KxGeDoubleArray breaks = firstBreaks();
        for (int i = 0; i + 1 < breaks.length(); ++i) {
            // Each stretch between breaks has its own allowance, so one difficult stretch cannot
            // use up that of the next.
            m_splitsLeft = kSplitLimit;
            split(breaks[i], breaks[i + 1]);
        }
    }

    void passOver() {
        // Marks in a row say no more than one. The position is not a number, so it never counts as
        // near another.
        if (!m_found.empty() && isPassedOver(m_found.back())) return;
        m_found.push_back({kPassedOver, std::numeric_limits<double>::quiet_NaN(),
                           kXConfigCrossLeftToRight, m_sink.curveIndex});
    }

    /// The lines that a piece from one value to the other visits: how many, and whether the
    /// band leaves some out before or after the ones it holds.
    void countPiece(double from, double to) {
        // These two grow over all the pieces and later give span its band.
        m_least = std::min({m_least, from, to});
        m_most = std::max({m_most, from, to});
        const double first = to > from ? std::ceil(from) : std::floor(from);
        const double last = to > from ? std::floor(to) : std::ceil(to);
        m_counted += std::max(std::abs(last - first) + 1, 0.0);
    }
    void markSkippedLines(double from, double to, bool before) {
        const KxGeLineBand& band = m_sink.band;
        const bool rising = to > from;
        const double first = rising ? std::ceil(from) : std::floor(from);
        const double last = rising ? std::floor(to) : std::ceil(to);
        if (rising ? first > last : first < last) return;
        const double edge = before ? first : last;
        const bool outsideLow = edge < band.low;
        const bool outsideHigh = edge > band.high;
        if (outsideLow || outsideHigh) passOver();
    }

    static constexpr int kSplitLimit = 4096;
    static constexpr int kQuarters = 4;

    double valueAt(double param) { return m_sink.lines.valueOf(m_walker.point(param)); }
    double slopeAt(double param) { return m_sink.lines.slopeOf(m_walker.deriv(1, param)); }
    /// At an end of a piece, on the piece's side: at a corner of the curve, such as a polyline's
    /// vertex, the derivative at the corner itself belongs to the next piece.
    double slopeInside(double end, double other) {
        constexpr double kInside = 1e-9;
        return slopeAt(std::lerp(end, other, kInside));
    }
    void add(double line, double param, bool rightwards) {
        m_sink.add(line, m_sink.lines.positionOf(m_walker.point(param)), crossingTo(rightwards));
    }

    /// A few samples of the whole would miss the bends of a long spline.
    KxGeDoubleArray firstBreaks() const {
        const KxGeInterval range = m_curve.interval();
        KxGeDoubleArray breaks{range.lowerBound()};
        if (m_curve.isKindOf(kSplineEnt3d, kOwnView)) {
            for (const double knot :
                 static_cast<const KxGeImpSplineEnt3d&>(m_curve).knots().values()) {
                // Repeated knots, and knots next to the ends, would give pieces of no length.
                if (knot > breaks.last() + kNear && knot < range.upperBound() - kNear)
                    breaks.append(knot);
            }
        }
        breaks.append(range.upperBound());
        return breaks;
    }

    // True means that the piece needs no more cutting: it is out of range, practically level, runs
    // one way, or lies between two neighbouring lines. The quarter points are sampled so that a
    // bend inside shows itself even where both ends slope alike.
    bool staysWhole(const std::array<double, kQuarters + 1>& params) {
        std::array<double, kQuarters + 1> values;
        std::ranges::transform(params, values.begin(), [&](double t) { return valueAt(t); });
        m_inRange = m_inRange && std::ranges::all_of(values, isLineValue);
        const auto [least, most] = std::ranges::minmax(values);
        if (!m_inRange || most - least < kNear) return true;
        const double slope = slopeInside(params.front(), params.back());
        // The piece turns around or stands still at an end, so it may stay whole only if no line
        // can be hit twice, as with values from 2.2 to 2.8.
        if (!(slope * slopeInside(params.back(), params.front()) > 0))
            return std::floor(least) == std::floor(most);
        for (int i = 1; i < kQuarters; ++i) {
            if ((values[i] - values[i - 1]) * slope < 0) return false;
        }
        return (values[kQuarters] - values[kQuarters - 1]) * slope > 0;
    }

    void split(double from, double to) {
        std::array<double, kQuarters + 1> params;
        for (int i = 0; i <= kQuarters; ++i) params[i] = std::lerp(from, to, 1.0 * i / kQuarters);
        // The second test ends the cutting where doubles cannot tell the quarters apart, and the
        // third when the allowance is spent. The piece is then taken as it is, so the curve is
        // covered without gaps.
        if (staysWhole(params) || !(params[1] > from) || --m_splitsLeft < 0) {
            if (m_inRange) crossPiece({from, to});
            return;
        }
        // Going from first to last keeps m_found in the curve's order, on which markEnds and
        // withoutDuplicates rely.
        for (int i = 0; i < kQuarters; ++i) split(params[i], params[i + 1]);
    }

    void crossPiece(const KxGeInterval& piece) {
        const double low = piece.lowerBound();
        const double high = piece.upperBound();
        double from = valueAt(low);
        double to = valueAt(high);
        const bool startSnaps = snap(from, kNear);
        const bool endSnaps = snap(to, kNear);
        if (std::abs(to - from) < kNear) {
            const KxGePoint3d start = m_walker.point(low);
            const KxGePoint3d end = m_walker.point(high);
            // A level piece between two lines meets nothing, and one without length is a point and
            // no stretch.
            if (!(startSnaps || endSnaps) || !(start.distanceTo(end) > kNear)) return;
            constexpr double kStretchEnds = 2;
            if (m_isCounting) {
                countPiece(from, from);
                m_counted += kStretchEnds - 1;
            } else if (m_sink.band.holds(from)) {
                m_sink.addStretch(from, start, end);
            } else {
                passOver();
            }
            return;
        }
        if (m_isCounting) {
            countPiece(from, to);
            return;
        }
        // The parameter's share of one line value, taken as even: a piece from 0 to 1 over four
        // values has a step of 0.25.
        const double step = (high - low) / std::abs(to - from);
        markSkippedLines(from, to, true);
        forEachLine(from, to, m_sink.band, [&](double line) {
            const double guess = std::lerp(low, high, (line - from) / (to - from));
            add(line, refined(line, guess, step, piece), to > from);
        });
        markSkippedLines(from, to, false);
    }

    // Newton's method starts from the guess and is held within the piece; a step that is not a
    // number ends it. If it fails, bisection takes over, first within one step of the guess, and
    // over the whole piece if the line is not bracketed there.
    double refined(double line, double guess, double step, const KxGeInterval& piece) {
        constexpr int kNewtonSteps = 21;
        const double low = piece.lowerBound();
        const double high = piece.upperBound();
        double param = guess;
        for (int i = 0; i < kNewtonSteps && !std::isnan(param); ++i) {
            const double miss = line - valueAt(param);
            if (std::abs(miss) < kNear) return param;
            param = std::min(std::max(param + miss / slopeAt(param), low), high);
        }
        const double from = std::max(guess - step, low);
        const double to = std::min(guess + step, high);
        const bool brackets = (valueAt(from) - line) * (valueAt(to) - line) <= 0;
        return brackets ? bisected(line, from, to) : bisected(line, low, high);
    }

    // The lower end keeps the sign of the first miss, so the line stays between the two. Both ends
    // are tried first, because a line may pass exactly through one.
    double bisected(double line, double from, double to) {
        const double firstMiss = valueAt(from) - line;
        if (std::abs(firstMiss) < kNear) return from;
        if (std::abs(valueAt(to) - line) < kNear) return to;
        for (int i = 0; i < kIterationLimit; ++i) {
            const double middle = (from + to) / 2;
            const double miss = valueAt(middle) - line;
            if (std::abs(miss) < kNear) return middle;
            (miss * firstMiss > 0 ? from : to) = middle;
        }
        return from;
    }

    void markEnds() {
        const KxGePoint3d start = m_walker.point(m_curve.interval().lowerBound());
        const KxGePoint3d end = m_walker.point(m_curve.interval().upperBound());
        const auto mark = [&](const KxGePoint3d& point, KxGeXConfig& config, bool isStart) {
            double value = m_sink.lines.valueOf(point);
            if (!snap(value, kNear)) return false;
            // A curve that starts from left to right extends to the right of its end, and one that
            // arrives that way lies to the left. The ends of stretches keep their configuration.
            if (config == crossingTo(true) || config == crossingTo(false))
                config = endOn(config == crossingTo(isStart));
            return true;
        };
        // An end that lies on a line outside the band leaves a mark first or last.
        if (isPassedOver(m_found.front()) || isPassedOver(m_found.back())) {
            if (!isPassedOver(m_found.front())) mark(start, m_found.front().config, true);
            if (!isPassedOver(m_found.back())) mark(end, m_found.back().config, false);
            return;
        }
        // When a closed curve leaves and returns on the same side of a line, its seam only touches
        // the line and both entries go. With different sides they stay as two ends. The size test
        // makes sure that two separate entries are removed.
        const bool startSnaps = mark(start, m_found.front().config, true);
        const bool endSnaps = mark(end, m_found.back().config, false);
        if (startSnaps && endSnaps && m_found.size() > 1 && start.distanceTo(end) < kNear &&
            m_found.front().config == m_found.back().config) {
            m_found.pop_back();
            m_found.erase(m_found.begin());
        }
    }

    /// Two pieces that meet on a line both report it: as one crossing, or as a touch that is none.
    KxGeList<KxGeHatchCrossing> withoutDuplicates() const {
        constexpr int kCrossings = kXConfigCrossLeftToRight | kXConfigCrossRightToLeft;
        KxGeList<KxGeHatchCrossing> kept;
        for (KxGeHatchCrossing crossing : m_found) {
            // Only neighbours on one line and at one position can be the same meeting.
            if (kept.empty() || kept.back().line != crossing.line ||
                !(std::abs(kept.back().position - crossing.position) < kNear)) {
                kept.push_back(crossing);
                continue;
            }
            KxGeXConfig& earlier = kept.back().config;
            // The curve passes through, and both pieces saw the same crossing.
            if (earlier == crossing.config) continue;
            // Beside a stretch along the line, a piece ends there rather than crosses.
            if ((earlier & kCrossings) && crossing.config == kXConfigCommonStretchBegins) {
                // A crossing from right to left that runs into a stretch came from the right, so
                // its end extends there.
                earlier = endOn(earlier == crossingTo(false));
                kept.push_back(crossing);
            } else if (earlier == kXConfigCommonStretchEnds && (crossing.config & kCrossings)) {
                crossing.config = endOn(crossing.config == crossingTo(true));
                kept.push_back(crossing);
            } else if (((earlier | crossing.config) & (endOn(true) | endOn(false))) != 0) {
                kept.push_back(crossing);
            } else {
                kept.pop_back();
            }
        }
        return kept;
    }

    const KxGeImpCurve3d& m_curve;
    KxGeList<KxGeHatchCrossing> m_found;
    // This sink writes into m_found and not into the caller's list, as entries are still changed
    // and removed before they are handed over.
    Sink m_sink;
    KxGeImpPointOnCurve3d m_walker;
    int m_splitsLeft = 0;
    // Once false it stays so, and further pieces are no longer crossed.
    bool m_inRange = true;
    // Counting the lines of the pieces, in place of finding their crossings.
    bool m_isCounting = false;
    double m_counted = 0;
    double m_least = HUGE_VAL;
    double m_most = -HUGE_VAL;
};

}  // namespace

// Appends to the list and never clears it, so several curves can share one. Members of a chain
// carry the chain's index but are handled separately, so two segments that join on a line each
// report an end there.
void kxgeFindHatchCrossings(const KxGeLineFamily& lines, const KxGeImpCurve3d& curve,
                            int curveIndex, KxGeList<KxGeHatchCrossing>& crossings,
                            const KxGeLineBand& band) {
    if (!std::isfinite(lines.space) || lines.space <= 0 || !curve.interval().isBounded()) return;
    const Sink sink{lines, crossings, curveIndex, band};
    const KxGeImpEllipArc3d* arc = KxGeImpEllipArc3d::cast(curve);
    if (const auto* chain = KxGeImpCompositeCurve3d::cast(curve)) {
        for (int i = 0; i < chain->numCurves(); ++i)
            kxgeFindHatchCrossings(lines, chain->curveAt(i), curveIndex, crossings, band);
    } else if (const auto* segment = KxGeImpLinearEnt3d::cast(curve)) {
        crossSegment(*segment, sink);
    } else if (arc && arc->majorRadius() > 0 && arc->minorRadius() > 0) {
        ArcCrossings(*arc, sink).find();
    } else {
        const KxGeList<KxGeHatchCrossing> found = CurveCrossings(curve, sink).find();
        for (const KxGeHatchCrossing& crossing : found) {
            if (band.holds(crossing.line)) crossings.push_back(crossing);
        }
    }
}

namespace {

// A chain adds one span for each member that has one. A segment meets a line at most once and an
// ellipse at most twice; an arc is measured as its full ellipse, so its span may be too wide.
void addSpans(const KxGeLineFamily& lines, const KxGeImpCurve3d& curve,
              KxGeList<KxGeLineSpan>& spans) {
    constexpr double kSegmentCrossings = 1;
    constexpr double kChordCrossings = 2;
    const KxGeImpEllipArc3d* arc = KxGeImpEllipArc3d::cast(curve);
    if (const auto* chain = KxGeImpCompositeCurve3d::cast(curve)) {
        for (int i = 0; i < chain->numCurves(); ++i) addSpans(lines, chain->curveAt(i), spans);
    } else if (const auto* segment = KxGeImpLinearEnt3d::cast(curve)) {
        const auto band =
            linesBetween(lines.valueOf(segment->startPoint()), lines.valueOf(segment->endPoint()));
        if (band) spans.push_back({*band, kSegmentCrossings});
    } else if (arc && arc->majorRadius() > 0 && arc->minorRadius() > 0) {
        const double halfWidth =
            std::hypot(lines.slopeOf(arc->majorVector()), lines.slopeOf(arc->minorVector()));
        const double center = lines.valueOf(arc->center());
        const auto band = linesBetween(center - halfWidth, center + halfWidth);
        if (band) spans.push_back({*band, kChordCrossings});
    } else {
        KxGeList<KxGeHatchCrossing> none;
        // Counting visits no lines, so the list stays empty and the band is not used.
        const Sink counter{lines, none, 0, {}};
        if (const std::optional<KxGeLineSpan> span = CurveCrossings(curve, counter).span())
            spans.push_back(*span);
    }
}

}  // namespace

KxGeList<KxGeLineSpan> kxgeHatchLineSpans(const KxGeLineFamily& lines,
                                          const KxGeImpCurve3d& curve) {
    KxGeList<KxGeLineSpan> spans;
    // The same conditions as in the search itself, so a curve that is skipped there has no spans
    // here.
    if (!std::isfinite(lines.space) || lines.space <= 0 || !curve.interval().isBounded())
        return spans;
    addSpans(lines, curve, spans);
    return spans;
}
