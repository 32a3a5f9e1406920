#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "database/annotation/hatch/hatch_impl.h"
#include "database/annotation/hatch/hatch_outlines.h"
#include "database/include/current_drawing.h"
#include "database/include/database.h"
#include "database/include/extents.h"
#include "database/include/line.h"
#include "database/include/spline.h"
#include "database/include/subent_path.h"
#include "database/include/world_draw.h"
#include "database/runtime/host_hooks.h"

namespace {

/// The corners of the faces that a small shell is cut into triangles from.
constexpr int kTriangle = 3;
constexpr int kQuadrilateral = 4;
/// The sample points of an arc's range that bound it in the plane.
constexpr double kExtentFractions[] = {0, 0.25, 0.5, 0.75, 1};

/// A hatch is filled as its own drawing says. One that is in no drawing, such as a piece of an
/// explode, is filled as the drawing that it is drawn for says, and without one as the current
/// drawing says.
bool isFillModeOn(const KxDbDatabase* ownDrawing, KxGiWorldDraw* draw) {
    const KxDbDatabase* drawing = ownDrawing;
    if (!drawing && draw->context()) drawing = draw->context()->database();
    if (!drawing) drawing = kxdbCurDwg();
    return !drawing || drawing->fillmode() != 0;
}

/// The angles of an arc measured from the plane's x axis, for the sampler: a clockwise arc is
/// sampled mirrored.
void planeAngles(const KxGeCircArc2d& arc, double& start, double& end) {
    const double reference = arc.refVec().angle();
    const double shift = arc.isClockWise() ? -reference : reference;
    start = arc.startAng() + shift;
    end = arc.endAng() + shift;
}

/// The box of points in the hatch's plane, taken one by one from the first.
struct PlaneBox {
    void add(const KxGePoint2d& point) {
        if (!hasPoints) {
            min = max = point;
            hasPoints = true;
        }
        min.set(std::min(min.x, point.x), std::min(min.y, point.y));
        max.set(std::max(max.x, point.x), std::max(max.y, point.y));
    }

    KxGePoint2d min;
    KxGePoint2d max;
    bool hasPoints = false;
};

/// Whether no side of the first `segments` of the loop is an arc.
bool isStraight(const KxDbHatchPolyLoop& polyline, int segments) {
    for (int i = 0; i < segments; ++i) {
        if (std::abs(polyline.bulgeAt(i)) >= kHatchStraightBulge) return false;
    }
    return true;
}

/// Adds the vertices at the elevation in the world's plan, as adding each would, in one pass.
void addPlanVertices(const KxGePoint2dArray& vertices, double elevation, KxDbExtents& extents) {
    // In plain numbers, which stay in registers through the loop.
    double lowX = extents.minPoint().x;
    double lowY = extents.minPoint().y;
    double highX = extents.maxPoint().x;
    double highY = extents.maxPoint().y;
    for (const KxGePoint2d& vertex : vertices) {
        lowX = std::min(lowX, vertex.x);
        lowY = std::min(lowY, vertex.y);
        highX = std::max(highX, vertex.x);
        highY = std::max(highY, vertex.y);
    }
    double lowZ = extents.minPoint().z;
    double highZ = extents.maxPoint().z;
    if (!vertices.isEmpty()) {
        lowZ = std::min(lowZ, elevation);
        highZ = std::max(highZ, elevation);
    }
    // A box that is no box, from points that are not numbers, is grown as before, point by point.
    if (extents.set({lowX, lowY, lowZ}, {highX, highY, highZ}) == Ozra::eOk) return;
    for (const KxGePoint2d& vertex : vertices) {
        extents.addPoint({vertex.x, vertex.y, elevation});
    }
}

/// Whether a box found from an empty start, added to any extents, gives what adding each of its
/// points one by one would: a minimum or maximum is then the extreme of the points themselves, not
/// the far corner of the empty start. Points that are not numbers are passed over either way.
bool standsForItsPoints(const KxDbExtents& box) {
    const KxGePoint3d& low = box.minPoint();
    const KxGePoint3d& high = box.maxPoint();
    constexpr double kFar = KxDbExtents::kFar;
    const bool lowIsOwn = low.x < kFar && low.y < kFar && low.z < kFar;
    const bool highIsOwn = high.x > -kFar && high.y > -kFar && high.z > -kFar;
    return lowIsOwn && highIsOwn;
}

/// Whether the corners of a quadrilateral turn, each, to the left.
int cornerTurns(const KxGePoint2d* corners, bool turns[4]) {
    int left = 0;
    for (int k = 0; k < 4; ++k) {
        const KxGeVector2d in = corners[k] - corners[(k + 3) % 4];
        const KxGeVector2d out = corners[(k + 1) % 4] - corners[k];
        turns[k] = in.x * out.y - in.y * out.x > 0;
        left += turns[k] ? 1 : 0;
    }
    return left;
}

/// The world box of an arc C + cos t A + sin t B for t in [start, end]: its ends, and the
/// extremes of each coordinate that lie within the range.
void addArcExtents(const KxGePoint3d& center, const KxGeVector3d& a, const KxGeVector3d& b,
                   double start, double end, KxDbExtents& extents) {
    const auto at = [&](double t) { return center + a * std::cos(t) + b * std::sin(t); };
    extents.addPoint(at(start));
    extents.addPoint(at(end));
    for (int axis = 0; axis < 3; ++axis) {
        const double peak = std::atan2(b[axis], a[axis]);
        for (const double candidate : {peak, peak + KxGe::kPi}) {
            // A remainder, since a file may give angles that no step of a turn would reach.
            double turn = std::fmod(candidate - start, KxGe::kTwoPi);
            if (turn < 0) turn += KxGe::kTwoPi;
            const double t = start + turn;
            if (t <= end) extents.addPoint(at(t));
        }
    }
}

/// The extents of a spline entity of the edge's definition, its control points in the world: the
/// curve's own box, which may be far inside that of its control points.
template <class ToWorld>
void addSplineExtents(const KxGeNurbCurve2d& edge, const ToWorld& toWorld, KxDbExtents& extents) {
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KxGeKnotVector knots;
    KxGePoint2dArray controlPoints;
    KxGeDoubleArray weights;
    edge.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    KxGePoint3dArray worldPoints;
    for (const KxGePoint2d& point : controlPoints) worldPoints.append(toWorld(point));

    const KxDbSpline spline(degree, rational, edge.isClosed(), periodic, worldPoints,
                            knots.values(), weights);
    KxDbExtents own;
    if (spline.getGeomExtents(own) == Ozra::eOk) extents.addExt(own);
}

/// Draws hatch lines in the hatch's colour: each line goes to the geometry as a polyline of two
/// points with the next marker, until the geometry says that it has seen enough of the entity.
class LineDrawer {
public:
    LineDrawer(const KxDbImpHatch& hatch, KxGiWorldDraw* draw) : m_hatch(hatch), m_draw(draw) {
        draw->subEntityTraits().setColor(int16_t(hatch.colorIndex()));
        hatch.getEcs(m_ecs);
    }
    LineDrawer(const LineDrawer&) = delete;
    LineDrawer& operator=(const LineDrawer&) = delete;

    KxDbHatchLineSink sink() {
        return [this](const KxGePoint2d& start, const KxGePoint2d& end) { draw(start, end); };
    }
    /// Whether the drawing stops here: the geometry has seen enough, or the user or the
    /// geometry broke it off.
    std::function<bool()> stopTest() const {
        return [this] { return m_isEnough || kxdbUserBreak() || m_draw->regenAbort(); };
    }
    bool isEnough() const { return m_isEnough; }

private:
    void draw(const KxGePoint2d& start, const KxGePoint2d& end) {
        if (m_isEnough) return;
        const KxGePoint3d points[2] = {m_hatch.toWorld(start, m_ecs), m_hatch.toWorld(end, m_ecs)};
        m_draw->subEntityTraits().setMarker(++m_marker);
        m_isEnough = m_draw->geometry().polyline(2, points);
    }

    const KxDbImpHatch& m_hatch;
    KxGiWorldDraw* m_draw;
    KxGeMatrix3d m_ecs;
    int m_marker = 0;
    bool m_isEnough = false;
};

}  // namespace

// Drawing ---------------------------------------------------------------------------------------

bool KxDbImpHatch::worldDraw(KxGiWorldDraw* draw) {
    const bool forExplode = draw->regenType() == kRegenForExplode;
    if (!isFillModeOn(database(), draw) && !(solidFill && forExplode)) return true;
    if (solidFill) {
        drawSolid(draw);
        return true;
    }
    if (forExplode) return true;
    return drawLines(draw);
}

Ozra::ErrorStatus KxDbImpHatch::drawSolid(KxGiWorldDraw* draw) {
    KxGePoint2d min;
    KxGePoint2d max;
    if (boundaryExtents2d(min, max) != Ozra::eOk) return Ozra::eInvalidInput;
    const KxGePoint3d center = toWorld(KxGePoint2d((min.x + max.x) / 2, (min.y + max.y) / 2));
    const double deviation = draw->deviation(kDeviationOfCurve, center);
    // The shell, in the plane and in the world, stays as it was built until the hatch or the
    // deviation changes.
    if (m_fillDeviation != deviation) {
        const Ozra::ErrorStatus status = buildSolidFill(
            hatchStyle == KxDbHatch::kStyleNormal ? allLoops() : selectLoopsByStyle(), deviation);
        if (status != Ozra::eOk) return status;
        placeFillVertices();
        if (mayKeepShape()) m_fillDeviation = deviation;
    }
    if (m_fillFaces.isEmpty()) return Ozra::eOk;

    KxGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setColor(int16_t(colorIndex()));
    traits.setFillType(kFillSolid);
    draw->geometry().shell(uint32_t(m_fillWorldVertices.length()), m_fillWorldVertices.asArrayPtr(),
                           uint32_t(m_fillFaces.length()), m_fillFaces.asArrayPtr());
    return Ozra::eOk;
}

void KxDbImpHatch::placeFillVertices() {
    const KxDbHatchPlacement placed = placement();
    m_fillWorldVertices.setLogicalLength(0);
    m_fillWorldVertices.setPhysicalLength(m_fillVertices.length());
    for (const KxGePoint2d& vertex : m_fillVertices) {
        m_fillWorldVertices.append(placed.toWorld(vertex));
    }
}

bool KxDbImpHatch::drawLines(KxGiWorldDraw* draw) {
    LineDrawer drawer(*this, draw);
    const KxDbHatchLineSink drawLine = drawer.sink();
    const std::function<bool()> isStopped = drawer.stopTest();

    // Lines that wait for their first use are drawn as they are made, and kept or counted.
    if (m_linesPending) {
        m_linesPending = false;
        const Ozra::ErrorStatus status = evaluateLoops(evaluatedLoops(), drawLine, isStopped);
        // What a cancelled draw did not finish is made again at the next use.
        if (status == Ozra::eUserBreak) m_linesPending = true;
        return status != Ozra::eUserBreak || drawer.isEnough();
    }
    return forEachHatchLine(drawLine, isStopped) != Ozra::eUserBreak || drawer.isEnough();
}

Ozra::ErrorStatus KxDbImpHatch::drawPatternLines(KxGiWorldDraw* draw,
                                                 const KxGeIntArray& families) const {
    if (solidFill) return Ozra::eNotApplicable;
    if (!areFamilies(families)) return Ozra::eInvalidInput;
    if (!isFillModeOn(database(), draw)) return Ozra::eOk;
    LineDrawer drawer(*this, draw);
    const KxDbHatchLineSink drawLine = drawer.sink();
    const std::function<bool()> isStopped = drawer.stopTest();
    const auto isWanted = [&](int index) { return families.contains(index); };
    const Ozra::ErrorStatus status =
        generateLines(evaluatedLoops(), drawLine, isStopped, {}, isWanted);
    // Too dense a pattern draws nothing, and the geometry may have seen enough.
    if (status == Ozra::eAmbiguousOutput || (status == Ozra::eUserBreak && drawer.isEnough()))
        return Ozra::eOk;
    return status;
}

// The solid fill --------------------------------------------------------------------------------

void KxDbImpHatch::sampleLoop(const KxDbHatchLoop& loop, double deviation, KxGePoint2dArray& points,
                              KxGePoint2dArray& separateCircle, bool& cancelled) const {
    if (const KxDbHatchPolyLoop* polyline = loop.polyline()) {
        const KxGePoint2dArray& vertices = polyline->vertices;
        const int segments = polyline->isClosed() ? vertices.length() : vertices.length() - 1;
        for (int i = 0; i < vertices.length(); ++i) {
            const double bulge = i < segments ? polyline->bulgeAt(i) : 0.0;
            if (std::abs(bulge) < kHatchStraightBulge) {
                points.append(vertices[i]);
            } else {
                const KxDbHatchBulgeArc arc =
                    kxdbHatchBulgeToArc(vertices[i], vertices[(i + 1) % vertices.length()], bulge);
                if (kxdbHatchTessellateArc(arc.center, arc.radius, arc.startAngle, arc.endAngle,
                                           arc.isClockWise, points) != Ozra::eOk)
                    points.append(vertices[i]);
            }
            if (kxdbUserBreak()) {
                cancelled = true;
                return;
            }
        }
        return;
    }
    const KxDbHatchEdgeLoop* edges = loop.edges();
    if (!edges) return;
    int closedIndex = -1;
    if (!kxdbHatchLastClosedEdge(edges, closedIndex)) closedIndex = -1;
    for (int i = 0; i < edges->numEdges(); ++i) {
        const KxGeCurve2d* edge = edges->edgeAt(i);
        if (!edge) continue;
        KxGePoint2dArray& target = i == closedIndex ? separateCircle : points;
        const int32_t type = edges->edgeTypeAt(i);
        if (type == KxDbHatch::kLineEdge) {
            target.append(static_cast<const KxGeLineSeg2d*>(edge)->startPoint());
        } else if (type == KxDbHatch::kArcEdge) {
            const auto* arc = static_cast<const KxGeCircArc2d*>(edge);
            double start = 0;
            double end = 0;
            planeAngles(*arc, start, end);
            kxdbHatchTessellateArc(arc->center(), arc->radius(), start, end, arc->isClockWise(),
                                   target);
        } else {
            KxGeInterval range;
            edge->getInterval(range);
            double from = range.lowerBound();
            double to = range.upperBound();
            if (type == KxDbHatch::kEllipseEdge && edge->isClosed()) {
                from = 0;
                to = KxGe::kTwoPi;
            }
            KxGePoint2dArray samples;
            KxGeDoubleArray params;
            edge->getSamplePoints(from, to, deviation, samples, params);
            for (int k = 0; k + 1 < samples.length(); ++k) target.append(samples[k]);
        }
        if (kxdbUserBreak()) {
            cancelled = true;
            return;
        }
    }
}

Ozra::ErrorStatus KxDbImpHatch::buildSolidFill(const std::vector<const KxDbHatchLoop*>& selected,
                                               double deviation) {
    if (selected.empty()) return Ozra::eInvalidInput;
    std::vector<KxGePoint2dArray> outlines;
    outlines.reserve(selected.size());
    for (const KxDbHatchLoop* loop : selected) {
        const bool isFilledText =
            loop->hasBits(KxDbHatch::kLoopTextBox) && loop->hasBits(KxDbHatch::kLoopFilledOver);
        const bool isUnfillable = loop->hasBits(KxDbHatch::kLoopUnfillable) &&
                                  !loop->hasBits(KxDbHatch::kLoopDerived) &&
                                  !loop->hasBits(KxDbHatch::kLoopTextBox);
        if (isFilledText || isUnfillable) continue;

        KxGePoint2dArray points;
        KxGePoint2dArray separateCircle;
        bool cancelled = false;
        sampleLoop(*loop, deviation, points, separateCircle, cancelled);
        if (cancelled) break;
        // An empty face would end the face list for whoever walks it.
        if (!points.isEmpty()) outlines.push_back(std::move(points));
        if (!separateCircle.isEmpty()) outlines.push_back(std::move(separateCircle));
    }
    appendFillFaces(outlines);
    centerSmallShell();
    return m_fillFaces.isEmpty() ? Ozra::eAmbiguousOutput : Ozra::eOk;
}

void KxDbImpHatch::appendFillFace(const KxGePoint2dArray& outline, bool isHole) {
    const int first = m_fillVertices.length();
    m_fillVertices.append(outline);
    m_fillFaces.append(isHole ? -outline.length() : outline.length());
    for (int k = 0; k < outline.length(); ++k) m_fillFaces.append(first + k);
}

void KxDbImpHatch::makeFillRoom(const std::vector<KxGePoint2dArray>& outlines) {
    int64_t vertexCount = 0;
    for (const KxGePoint2dArray& outline : outlines) vertexCount += outline.length();
    int64_t vertexRoom = vertexCount;
    int64_t faceRoom = vertexCount + int64_t(outlines.size());
    // A small shell of one face is cut into triangles around a centre of its own, each a count
    // and three corners.
    constexpr int64_t kTriangleEntries = 4;
    const bool isSmall = vertexCount == kTriangle || vertexCount == kQuadrilateral;
    if (outlines.size() == 1 && isSmall) {
        vertexRoom += 1;
        faceRoom = std::max(faceRoom, kTriangleEntries * vertexCount);
    }
    // The fill is kept for as long as the hatch stays as it is, so it takes no more room, and it
    // is made in that room without growing. Beyond what an array holds, it grows, and fails, as
    // it is made.
    constexpr int64_t kMostRoom = INT32_MAX;
    m_fillVertices.setLogicalLength(0);
    m_fillVertices.setPhysicalLength(int(std::min(vertexRoom, kMostRoom)));
    m_fillFaces.setLogicalLength(0);
    m_fillFaces.setPhysicalLength(int(std::min(faceRoom, kMostRoom)));
}

void KxDbImpHatch::appendFillFaces(const std::vector<KxGePoint2dArray>& outlines) {
    makeFillRoom(outlines);
    // An outline alone is its own outermost one.
    if (outlines.size() == 1) {
        appendFillFace(outlines.front(), false);
        return;
    }
    // Whatever their order and bits, an outline that lies within another is a hole of the
    // outermost one around it, and the filler alternates between nested holes.
    const std::vector<int> roots = kxdbHatchOutermostOutlines(outlines);
    for (size_t face = 0; face < outlines.size(); ++face) {
        if (roots[face] != int(face)) continue;
        appendFillFace(outlines[face], false);
        for (size_t hole = 0; hole < outlines.size(); ++hole) {
            if (hole != face && roots[hole] == int(face)) appendFillFace(outlines[hole], true);
        }
    }
}

void KxDbImpHatch::centerSmallShell() {
    const int count = m_fillVertices.length();
    const bool isOneFace = m_fillFaces.length() == count + 1 && m_fillFaces[0] == count;
    if (!isOneFace || (count != kTriangle && count != kQuadrilateral)) return;

    KxGePoint2d center;
    if (count == kTriangle) {
        const KxGePoint2d* p = m_fillVertices.asArrayPtr();
        center.set((p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3);
    } else {
        const KxGePoint2d* corners = m_fillVertices.asArrayPtr();
        bool turns[4];
        const int left = cornerTurns(corners, turns);
        if (left == 0 || left == 4) {
            center.set((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        } else if (left == 1 || left == 3) {
            const bool odd = left == 1;
            int k = 0;
            while (turns[k] != odd) ++k;
            const KxGePoint2d& a = corners[k];
            const KxGePoint2d& b = corners[(k + 2) % 4];
            center.set((a.x + b.x) / 2, (a.y + b.y) / 2);
        } else {
            return;
        }
    }
    m_fillVertices.append(center);
    m_fillFaces.setLogicalLength(0);
    for (int k = 0; k < count; ++k) {
        m_fillFaces.append(kTriangle);
        m_fillFaces.append(count);
        m_fillFaces.append(k);
        m_fillFaces.append((k + 1) % count);
    }
}

// Extents ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpHatch::boundaryExtents2d(KxGePoint2d& min, KxGePoint2d& max) const {
    if (loops.empty()) return Ozra::eInvalidInput;
    if (m_keptPlaneBox) {
        min = m_keptPlaneBox->first;
        max = m_keptPlaneBox->second;
        return Ozra::eOk;
    }
    PlaneBox box;
    for (const KxDbHatchLoop& loop : loops) {
        if (const KxDbHatchPolyLoop* polyline = loop.polyline()) {
            for (const KxGePoint2d& vertex : polyline->vertices) box.add(vertex);
            continue;
        }
        const KxDbHatchEdgeLoop* edges = loop.edges();
        for (int i = 0; edges && i < edges->numEdges(); ++i) {
            const KxGeCurve2d* edge = edges->edgeAt(i);
            if (!edge) continue;
            const int32_t type = edges->edgeTypeAt(i);
            if (type == KxDbHatch::kLineEdge) {
                const auto* line = static_cast<const KxGeLineSeg2d*>(edge);
                box.add(line->startPoint());
                box.add(line->endPoint());
            } else if (type == KxDbHatch::kSplineEdge) {
                const auto* spline = static_cast<const KxGeNurbCurve2d*>(edge);
                for (int k = 0; k < spline->numControlPoints(); ++k)
                    box.add(spline->controlPointAt(k));
            } else {
                KxGeInterval range;
                edge->getInterval(range);
                double from = range.lowerBound();
                double to = range.upperBound();
                if (edge->isClosed()) {
                    from = 0;
                    to = KxGe::kTwoPi;
                }
                for (const double fraction : kExtentFractions)
                    box.add(edge->evalPoint(from + fraction * (to - from)));
            }
        }
    }
    if (!box.hasPoints) return Ozra::eInvalidInput;
    min = box.min;
    max = box.max;
    if (mayKeepShape()) m_keptPlaneBox.emplace(min, max);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::getGeomExtents(KxDbExtents& extents) const {
    if (loops.empty()) return Ozra::eInvalidInput;
    if (m_keptExtents) {
        extents.addExt(*m_keptExtents);
        return Ozra::eOk;
    }
    if (!mayKeepShape()) {
        addLoopExtents(extents);
        return Ozra::eOk;
    }
    KxDbExtents own;
    addLoopExtents(own);
    if (standsForItsPoints(own)) {
        m_keptExtents = own;
        extents.addExt(own);
    } else {
        addLoopExtents(extents);
    }
    return Ozra::eOk;
}

void KxDbImpHatch::addLoopExtents(KxDbExtents& extents) const {
    const KxDbHatchPlacement placed = placement();
    const KxGeMatrix3d& ecs = placed.ecs;
    const auto world = [&](const KxGeVector2d& v) { return ecs * KxGeVector3d(v.x, v.y, 0); };
    const auto addArc = [&](const KxGeCircArc2d& arc) {
        const KxGeVector2d x = arc.refVec().normal() * arc.radius();
        const KxGeVector2d y = arc.isClockWise() ? -x.perpVector() : x.perpVector();
        addArcExtents(toWorld(arc.center(), ecs), world(x), world(y), arc.startAng(), arc.endAng(),
                      extents);
    };
    for (const KxDbHatchLoop& loop : loops) {
        if (const KxDbHatchPolyLoop* polyline = loop.polyline()) {
            const KxGePoint2dArray& vertices = polyline->vertices;
            const int segments = polyline->isClosed() ? vertices.length() : vertices.length() - 1;
            if (placed.isPlan && isStraight(*polyline, segments)) {
                addPlanVertices(vertices, placed.elevation, extents);
                continue;
            }
            for (int i = 0; i < vertices.length(); ++i) {
                extents.addPoint(placed.toWorld(vertices[i]));
                const double bulge = i < segments ? polyline->bulgeAt(i) : 0.0;
                if (std::abs(bulge) >= kHatchStraightBulge) {
                    addArc(kxdbHatchBulgeToArc(vertices[i], vertices[(i + 1) % vertices.length()],
                                               bulge)
                               .curve());
                }
            }
            continue;
        }
        const KxDbHatchEdgeLoop* edges = loop.edges();
        for (int i = 0; edges && i < edges->numEdges(); ++i) {
            const KxGeCurve2d* edge = edges->edgeAt(i);
            if (!edge) continue;
            const int32_t type = edges->edgeTypeAt(i);
            if (type == KxDbHatch::kLineEdge) {
                const auto* line = static_cast<const KxGeLineSeg2d*>(edge);
                extents.addPoint(toWorld(line->startPoint(), ecs));
                extents.addPoint(toWorld(line->endPoint(), ecs));
            } else if (type == KxDbHatch::kArcEdge) {
                addArc(*static_cast<const KxGeCircArc2d*>(edge));
            } else if (type == KxDbHatch::kEllipseEdge) {
                const auto* arc = static_cast<const KxGeEllipArc2d*>(edge);
                const bool closed = arc->isClosed();
                addArcExtents(
                    toWorld(arc->center(), ecs), world(arc->majorAxis() * arc->majorRadius()),
                    world(arc->minorAxis() * arc->minorRadius()), closed ? 0 : arc->startAng(),
                    closed ? KxGe::kTwoPi : arc->endAng(), extents);
            } else if (type == KxDbHatch::kSplineEdge) {
                addSplineExtents(
                    *static_cast<const KxGeNurbCurve2d*>(edge),
                    [&](const KxGePoint2d& point) { return toWorld(point, ecs); }, extents);
            }
        }
    }
}

// Lines as entities -----------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpHatch::hatchLineWorld(int index, KxGePoint3d& start,
                                               KxGePoint3d& end) const {
    KxGePoint2d inPlaneStart;
    KxGePoint2d inPlaneEnd;
    if (!hatchLineAt(index, inPlaneStart, inPlaneEnd)) return Ozra::eInvalidIndex;
    start = toWorld(inPlaneStart);
    end = toWorld(inPlaneEnd);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::explode(EntitySet& entities) const {
    if (solidFill) return Ozra::eNotApplicable;
    const auto* self = KxDbEntity::cast(object());
    KxGeMatrix3d ecs;
    getEcs(ecs);
    forEachHatchLine(
        [&](const KxGePoint2d& start, const KxGePoint2d& end) {
            auto line = std::make_unique<KxDbLine>(toWorld(start, ecs), toWorld(end, ecs));
            if (self) line->setPropertiesFrom(self);
            line->setNormal(normal);
            entities.push_back(std::move(line));
        },
        {});
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::getSubentPathsAtGsMarker(KxDb::SubentType /*type*/, int marker,
                                                         const KxGePoint3d& /*pickPoint*/,
                                                         const KxGeMatrix3d& /*viewXform*/,
                                                         int& numPaths, KxDbFullSubentPath*& paths,
                                                         int /*numInserts*/,
                                                         KxDbObjectId* /*insertStack*/) const {
    if (marker < 1 || marker > numHatchLines()) return Ozra::eInvalidInput;
    paths = new KxDbFullSubentPath[1];
    paths[0] = KxDbFullSubentPath(objectId(), KxDb::kEdgeSubentType, marker);
    numPaths = 1;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::getGsMarkersAtSubentPath(const KxDbFullSubentPath& /*path*/,
                                                         KxDbIntArray& /*markers*/) const {
    return Ozra::eNotImplemented;
}

KxDbEntity* KxDbImpHatch::subentPtr(const KxDbFullSubentPath& path) const {
    if (path.subentId().type() != KxDb::kEdgeSubentType) return nullptr;
    KxGePoint3d start;
    KxGePoint3d end;
    if (hatchLineWorld(path.subentId().index() - 1, start, end) != Ozra::eOk) return nullptr;
    return new KxDbLine(start, end);
}
