#include "geometry/curves/hatch_lines.h"

#include "geometry/curves/hatch/crossing_finder.h"

using KxGe::to2d;
using KxGe::to3d;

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
    const KxGeList<KxGeHatchCrossing>& crossings() const { return m_crossings; }
    KxGeCurve2d* envelopeOf(int curveIndex) const {
        return static_cast<KxGeCurve2d*>(m_curves[curveIndex]->entity2d(true));
    }
    KxGePoint2d pointOf(const KxGeHatchCrossing& crossing) const {
        return to2d(m_lines.origin + m_lines.direction * crossing.position +
                    m_lines.offsetDirection * (crossing.line * m_lines.space));
    }

    void set(const KxGeLineFamily& lines, KxGeList<const KxGeImpCurve3d*> curves) {
        m_lines = lines;
        m_curves = std::move(curves);
        m_crossings.clear();
        m_cursor = 0;
        for (std::size_t i = 0; i < m_curves.size(); ++i)
            kxgeFindHatchCrossings(m_lines, *m_curves[i], static_cast<int>(i), m_crossings);
        std::erase_if(m_crossings, [](const auto& each) { return !std::isfinite(each.position); });
        std::ranges::stable_sort(m_crossings, {}, [](const KxGeHatchCrossing& crossing) {
            return std::pair(crossing.line, crossing.position);
        });
        notifyModified();
    }

    /// Null after the last, and the line is then the one past it.
    const KxGeHatchCrossing* nextCrossing(int& line) {
        if (m_crossings.empty()) {
            ++line;
            return nullptr;
        }
        if (line < m_crossings.front().line) m_cursor = 0;
        if (m_cursor == m_crossings.size() || line > m_crossings.back().line) {
            line = m_crossings.back().line + 1;
            return nullptr;
        }
        line = m_crossings[m_cursor].line;
        return &m_crossings[m_cursor++];
    }
    bool hasMoreOn(int line) const {
        return m_cursor < m_crossings.size() && m_crossings[m_cursor].line == line;
    }

private:
    KxGeLineFamily m_lines;
    KxGeList<const KxGeImpCurve3d*> m_curves;
    /// By line, then by position.
    KxGeList<KxGeHatchCrossing> m_crossings;
    /// The crossing that is handed out next.
    std::size_t m_cursor = 0;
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
    const KxGeList<KxGeHatchCrossing>& crossings = impOf(*this).crossings();
    if (crossings.empty()) return false;
    first = crossings.front().line;
    last = crossings.back().line;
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
