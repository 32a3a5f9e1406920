#include "geometry/curves/hatch_lines.h"

#include "geometry/curves/hatch/crossing_finder.h"

#include <algorithm>
#include <optional>
#include <vector>

using KxGe::to2d;
using KxGe::to3d;

namespace {

/// The crossings of one band are sorted and handed out before those of the next are found: about
/// this many at a time, 6 MB of them, however many the whole family has.
constexpr double kBandCrossings = 1 << 18;

/// The lines of the boundary are counted out in at most this many groups of neighbouring lines
/// when they are cut into bands.
constexpr int kLineGroups = 4096;

/// How many crossings the spans put on each group of `width` lines from `lowest` on.
std::vector<double> crossingsByGroup(const KxGeList<KxGeLineSpan>& spans, int64_t lowest,
                                     int64_t width, int64_t groupCount) {
    // Each span adds its density to the groups that it covers whole, through the differences
    // from group to group, and the part that it covers of the two at its ends.
    std::vector<double> wholeDifferences(size_t(groupCount) + 1, 0);
    std::vector<double> crossings(size_t(groupCount), 0);
    for (const KxGeLineSpan& span : spans) {
        const int64_t low = span.lines.low - lowest;
        const int64_t high = span.lines.high - lowest;
        const int64_t firstGroup = low / width;
        const int64_t lastGroup = high / width;
        const double density = span.crossingsPerLine;
        if (firstGroup == lastGroup) {
            crossings[size_t(firstGroup)] += density * double(high - low + 1);
            continue;
        }
        crossings[size_t(firstGroup)] += density * double((firstGroup + 1) * width - low);
        crossings[size_t(lastGroup)] += density * double(high - lastGroup * width + 1);
        wholeDifferences[size_t(firstGroup + 1)] += density * double(width);
        wholeDifferences[size_t(lastGroup)] -= density * double(width);
    }
    double whole = 0;
    for (int64_t group = 0; group < groupCount; ++group) {
        whole += wholeDifferences[size_t(group)];
        crossings[size_t(group)] += whole;
    }
    return crossings;
}

bool isBeforeAlong(const KxGeHatchCrossing& first, const KxGeHatchCrossing& second) {
    return first.position < second.position;
}

/// Sorts by line, then by position along it, keeping the order of crossings that are equal in
/// both. A band's lines are few beside its crossings: they are counted out line by line, and each
/// line's few crossings are then sorted along it.
void sortByLineAndPosition(KxGeList<KxGeHatchCrossing>& crossings, const KxGeLineBand& lines) {
    constexpr size_t kLinesPerCrossing = 4;
    const auto lineCount = size_t(int64_t(lines.high) - lines.low + 1);
    const bool allInBand = std::ranges::all_of(
        crossings, [&](const KxGeHatchCrossing& crossing) { return lines.holds(crossing.line); });
    if (!allInBand || lineCount > kLinesPerCrossing * crossings.size() + 1) {
        std::ranges::stable_sort(crossings, {}, [](const KxGeHatchCrossing& crossing) {
            return std::pair(crossing.line, crossing.position);
        });
        return;
    }
    std::vector<size_t> starts(lineCount + 1, 0);
    for (const KxGeHatchCrossing& crossing : crossings)
        ++starts[size_t(crossing.line - lines.low) + 1];
    for (size_t line = 1; line <= lineCount; ++line) starts[line] += starts[line - 1];
    KxGeList<KxGeHatchCrossing> sorted(crossings.size());
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    for (const KxGeHatchCrossing& crossing : crossings)
        sorted[next[size_t(crossing.line - lines.low)]++] = crossing;
    for (size_t line = 0; line < lineCount; ++line) {
        const auto first = sorted.begin() + std::ptrdiff_t(starts[line]);
        const auto last = sorted.begin() + std::ptrdiff_t(starts[line + 1]);
        std::stable_sort(first, last, isBeforeAlong);
    }
    crossings.swap(sorted);
}

}  // namespace

class KxGeImpHatch : public KxGeImpEntity3d {
public:
    KxGeImpHatch() : KxGeImpEntity3d(KxGe::kHatch) {}

    KxGeImpHatch* copy() const override { return new KxGeImpHatch(*this); }
    bool isEqualTo(const KxGeImpEntity3d&, const KxGeTol&) const override { return false; }
    bool isOn(const KxGePoint3d&, const KxGeTol&) const override { return false; }
    /// A hatch stays where it is.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override {
        notifyTransformed(matrix);
        return *this;
    }

    const KxGeLineFamily& lines() const { return m_lines; }
    const KxGeList<const KxGeImpCurve3d*>& curves() const { return m_curves; }
    KxGeCurve2d* envelopeOf(int curveIndex) const {
        return static_cast<KxGeCurve2d*>(m_curves[curveIndex]->entity2d(true));
    }
    KxGePoint2d pointOf(const KxGeHatchCrossing& crossing) const {
        return to2d(m_lines.origin + m_lines.direction * crossing.position +
                    m_lines.offsetDirection * (crossing.line * m_lines.space));
    }

    /// Cuts the lines that the curves may cross into bands; their crossings wait until asked for.
    void set(const KxGeLineFamily& lines, KxGeList<const KxGeImpCurve3d*> curves) {
        m_lines = lines;
        m_curves = std::move(curves);
        m_bandStarts.clear();
        m_range.reset();
        unloadBand();
        setBands();
        notifyModified();
    }

    /// The first and the last line that have a crossing, if any has.
    const std::optional<KxGeLineBand>& indexRange() const {
        if (m_range) return *m_range;
        if (m_bandStarts.empty()) {
            m_range = std::optional<KxGeLineBand>();
        } else {
            findRange();
        }
        return *m_range;
    }

    /// Null after the last, and the line is then the one past it.
    const KxGeHatchCrossing* nextCrossing(int& line) {
        const std::optional<KxGeLineBand>& range = indexRange();
        if (!range) {
            ++line;
            return nullptr;
        }
        if (line < range->low || m_band == kNoBand) loadBand(bandOfLine(range->low));
        if (line > range->high) {
            line = range->high + 1;
            return nullptr;
        }
        while (m_cursor == m_crossings.size()) {
            if (m_band + 1 >= int(m_bandStarts.size()) || bandStart(m_band + 1) > range->high) {
                line = range->high + 1;
                return nullptr;
            }
            loadBand(m_band + 1);
        }
        line = m_crossings[m_cursor].line;
        return &m_crossings[m_cursor++];
    }
    /// A line lies in one band: what follows the cursor holds all that remains of it.
    bool hasMoreOn(int line) const {
        return m_cursor < m_crossings.size() && m_crossings[m_cursor].line == line;
    }

private:
    static constexpr int kNoBand = -1;

    void setBands() {
        KxGeList<KxGeLineSpan> spans;
        for (const KxGeImpCurve3d* curve : m_curves) {
            const KxGeList<KxGeLineSpan> ofCurve = kxgeHatchLineSpans(m_lines, *curve);
            spans.insert(spans.end(), ofCurve.begin(), ofCurve.end());
        }
        if (spans.empty()) {
            m_range = std::optional<KxGeLineBand>();
            return;
        }
        int64_t lowest = spans.front().lines.low;
        int64_t highest = spans.front().lines.high;
        for (const KxGeLineSpan& span : spans) {
            lowest = std::min<int64_t>(lowest, span.lines.low);
            highest = std::max<int64_t>(highest, span.lines.high);
        }
        const int64_t lineCount = highest - lowest + 1;
        const int64_t width = (lineCount + kLineGroups - 1) / kLineGroups;
        const int64_t groupCount = (lineCount + width - 1) / width;
        const std::vector<double> crossings = crossingsByGroup(spans, lowest, width, groupCount);

        m_lastLine = int(highest);
        double inBand = 0;
        for (int64_t group = 0; group < groupCount; ++group) {
            const double inGroup = crossings[size_t(group)];
            if (m_bandStarts.empty() || inBand + inGroup > kBandCrossings) {
                m_bandStarts.push_back(int(lowest + group * width));
                inBand = 0;
            }
            inBand += inGroup;
        }
    }

    int bandStart(int band) const { return m_bandStarts[size_t(band)]; }
    KxGeLineBand linesOf(int band) const {
        const bool isLast = band + 1 == int(m_bandStarts.size());
        return {bandStart(band), isLast ? m_lastLine : bandStart(band + 1) - 1};
    }
    int bandOfLine(int line) const {
        const auto after = std::ranges::upper_bound(m_bandStarts, line);
        return std::max(int(after - m_bandStarts.begin()) - 1, 0);
    }

    void unloadBand() const {
        m_crossings = {};
        m_band = kNoBand;
        m_cursor = 0;
    }

    void loadBand(int band) const {
        m_cursor = 0;
        if (band == m_band) return;
        unloadBand();
        const KxGeLineBand lines = linesOf(band);
        for (std::size_t i = 0; i < m_curves.size(); ++i)
            kxgeFindHatchCrossings(m_lines, *m_curves[i], static_cast<int>(i), m_crossings, lines);
        std::erase_if(m_crossings, [](const auto& each) { return !std::isfinite(each.position); });
        sortByLineAndPosition(m_crossings, lines);
        m_band = band;
    }

    /// The first band with a crossing gives the first line, and the last such band the last.
    void findRange() const {
        const int bandCount = int(m_bandStarts.size());
        int first = 0;
        for (; first < bandCount; ++first) {
            loadBand(first);
            if (!m_crossings.empty()) break;
        }
        if (first == bandCount) {
            m_range = std::optional<KxGeLineBand>();
            unloadBand();
            return;
        }
        const int firstLine = m_crossings.front().line;
        int last = bandCount - 1;
        for (; last > first; --last) {
            loadBand(last);
            if (!m_crossings.empty()) break;
        }
        loadBand(last);
        m_range = KxGeLineBand{firstLine, m_crossings.back().line};
        unloadBand();
    }

    KxGeLineFamily m_lines;
    KxGeList<const KxGeImpCurve3d*> m_curves;
    /// The first line of each band, in ascending order; the last band ends at the last line.
    std::vector<int> m_bandStarts;
    int m_lastLine = 0;
    // What is found when first asked for: finding it changes no answer.

    /// Unset until asked for; then the range, or an empty one when no line has a crossing.
    mutable std::optional<std::optional<KxGeLineBand>> m_range;
    /// The crossings of the band that is loaded, by line, then by position.
    mutable KxGeList<KxGeHatchCrossing> m_crossings;
    mutable int m_band = kNoBand;
    /// The crossing of the loaded band that is handed out next.
    mutable std::size_t m_cursor = 0;
};

KxGeHatch::KxGeHatch(const KxGePoint2d& point, const KxGeVector2d& direction, double space)
    : KxGeEntity2d(KxGeBinding::owning(new Imp)) {
    set(point, direction, space);
}

KxGeHatch::KxGeHatch(const KxGePoint2d& point, const KxGeVector2d& direction, double space,
                     const KxGeVoidPointerArray& curves)
    : KxGeHatch(point, direction, space) {
    setCurves(curves);
}

KxGePoint2d KxGeHatch::point() const {
    return to2d(impOf(*this).lines().origin);
}

KxGeVector2d KxGeHatch::direction() const {
    return to2d(impOf(*this).lines().direction);
}

double KxGeHatch::space() const {
    return impOf(*this).lines().space;
}

void KxGeHatch::getCurves(KxGeVoidPointerArray& curves) const {
    curves.setLogicalLength(0);
    for (const KxGeImpCurve3d* curve : impOf(*this).curves()) curves.append(curve->entity2d(true));
}

KxGeHatch& KxGeHatch::setPoint(const KxGePoint2d& point) {
    return set(point, direction(), space());
}

KxGeHatch& KxGeHatch::setDirection(const KxGeVector2d& direction) {
    return set(point(), direction, space());
}

KxGeHatch& KxGeHatch::setSpace(double space) {
    return set(point(), direction(), space);
}

KxGeHatch& KxGeHatch::set(const KxGePoint2d& point, const KxGeVector2d& direction, double space) {
    const KxGeVector3d along = to3d(direction).normal();
    impOf(*this).set({to3d(point), along, {along.y, -along.x, 0}, space}, {});
    return *this;
}

KxGeHatch& KxGeHatch::set(const KxGePoint2d& point, const KxGeVector2d& direction, double space,
                          const KxGeVoidPointerArray& curves) {
    return set(point, direction, space).setCurves(curves);
}

KxGeHatch& KxGeHatch::setCurves(const KxGeVoidPointerArray& curves) {
    KxGeList<const KxGeImpCurve3d*> boundary;
    for (void* curve : curves) boundary.push_back(&impOf(*static_cast<KxGeCurve2d*>(curve)));
    impOf(*this).set(impOf(*this).lines(), std::move(boundary));
    return *this;
}

bool KxGeHatch::getIndexRange(int& first, int& last) const {
    const std::optional<KxGeLineBand>& range = impOf(*this).indexRange();
    if (!range) return false;
    first = range->low;
    last = range->high;
    return true;
}

void KxGeHatch::getNextPoint(int& line, KxGePoint2d& point, KxGe::KxGeXConfig& config,
                             KxGeCurve2d*& curve) {
    int index = -1;
    getNextPoint(line, point, config, index);
    if (index >= 0) curve = impOf(*this).envelopeOf(index);
}

void KxGeHatch::getNextPoint(int& line, KxGePoint2d& point, KxGe::KxGeXConfig& config,
                             int& curveIndex) {
    const KxGeHatchCrossing* crossing = impOf(*this).nextCrossing(line);
    if (!crossing) return;
    point = impOf(*this).pointOf(*crossing);
    config = crossing->config;
    curveIndex = crossing->curveIndex;
}

void KxGeHatch::getNextLine(int& line, KxGePoint2dArray& points, KxGeIntArray& configs,
                            KxGeVoidPointerArray& curves) {
    KxGeIntArray indices;
    getNextLine(line, points, configs, indices);
    curves.setLogicalLength(0);
    for (const int index : indices) curves.append(impOf(*this).envelopeOf(index));
}

void KxGeHatch::getNextLine(int& line, KxGePoint2dArray& points, KxGeIntArray& configs,
                            KxGeIntArray& curveIndices) {
    points.setLogicalLength(0);
    configs.setLogicalLength(0);
    curveIndices.setLogicalLength(0);
    Imp& hatch = impOf(*this);
    while (const KxGeHatchCrossing* crossing = hatch.nextCrossing(line)) {
        points.append(hatch.pointOf(*crossing));
        configs.append(crossing->config);
        curveIndices.append(crossing->curveIndex);
        if (!hatch.hasMoreOn(line)) break;
    }
}
