// Loops from several boundary objects: their curves become the edges of a graph whose nodes are
// the points where curves meet; dangling edges are pruned and the closed walks through the rest
// are the loops. What takes part in no loop comes out as one loop of its own.

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "database/annotation/hatch/hatch_boundary.h"
#include "database/core/entity_impl.h"
#include "database/core/legacy_math.h"
#include "database/include/arc.h"
#include "database/include/body.h"
#include "database/include/circle.h"
#include "database/include/ellipse.h"
#include "database/include/hatch.h"
#include "database/include/leader.h"
#include "database/include/line.h"
#include "database/include/object_iterator.h"
#include "database/include/opened.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/solid_3d.h"
#include "database/include/spline.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"

namespace {

// Ends of pieces no further apart than this share one node, so it decides which curves count as
// touching.
constexpr double kBoundaryTolerance = 1e-6;
// In radians where directions are compared; the same number also serves as slack when second
// derivatives are compared.
constexpr double kAngleTolerance = 1e-6;
// Held against the span between a curve's start and end parameters, not against its length in
// drawing units.
constexpr double kShortestPiece = 1e-6;

struct KxDbHatchBoundaryNode;

/// One direction along one curve piece. A piece has two edges, each the other's twin.
struct KxDbHatchTraceEdge {
    // Shared by both twins, so comparing this pointer tells whether two edges run along the same
    // curve.
    std::shared_ptr<KxDbCurve> piece;
    KxDbObjectId source;
    KxDbHatchBoundaryNode* start = nullptr;
    KxDbHatchBoundaryNode* end = nullptr;
    KxGePoint3d startPoint;
    KxGePoint3d endPoint;
    KxGeVector3d startDeriv;
    KxGeVector3d endDeriv;
    KxGeVector3d startSecond;
    KxGeVector3d endSecond;
    KxDbHatchTraceEdge* twin = nullptr;
    // Number of the kept loop this edge was walked in, or -1 while it belongs to none.
    int loopGroup = -1;
    bool collected = false;
    // Set while the edge is on the current walk and also once it is cut out of the graph. A walk
    // clears it again on the edges it gives back, so whatever still has it set is moved out by
    // commitRemoved().
    bool used = false;
    // The curve itself is not turned round; this flag is handed on with it when the hatch edges
    // are made.
    bool reversed = false;

    // Changes this edge alone: the curve, the twin and the nodes' edge lists stay as they are. It
    // therefore has to run before buildNodes() files the edge under its start and end.
    void reverse() {
        std::swap(start, end);
        std::swap(startPoint, endPoint);
        std::swap(startDeriv, endDeriv);
        std::swap(startSecond, endSecond);
        // Run backwards, a curve's first derivatives change sign; its second ones do not.
        startDeriv = -startDeriv;
        endDeriv = -endDeriv;
        reversed = !reversed;
    }
};

struct KxDbHatchBoundaryNode {
    std::vector<KxDbHatchTraceEdge*> incoming;
    std::vector<KxDbHatchTraceEdge*> outgoing;
    KxGePoint3d point;
    // True only during a walk; walkLoop() clears it on all nodes it touched, whichever way it
    // returns.
    bool visited = false;

    bool isEmpty() const { return incoming.empty() && outgoing.empty(); }
    /// One edge in all, or one in and one out along the same piece.
    bool isDeadEnd() const {
        // A single edge is left at a node when its twin has already gone with an earlier loop. A
        // node with no edges is not a dead end, which is what stops the pruning at the far end of
        // a lone piece.
        if (incoming.size() + outgoing.size() == 1) return true;
        return incoming.size() == 1 && outgoing.size() == 1 &&
               incoming.front()->piece == outgoing.front()->piece;
    }
};

/// Loop groups tell a loop from the same loop walked the other way.
int gNextLoopGroup = 0;

// Does nothing when the edge is not in the list, so an edge detached during pruning can pass
// through commitRemoved() a second time.
void removeFrom(std::vector<KxDbHatchTraceEdge*>& edges, const KxDbHatchTraceEdge* edge) {
    std::erase(edges, edge);
}

/// The edge that leaves the node turning furthest to the left of the incoming one.
KxDbHatchTraceEdge* kxdbHatchTraceNextEdge(const KxDbHatchTraceEdge& current) {
    // Turns are measured about the world Z axis, whatever normal the hatch has.
    const KxGeVector3d z = KxGeVector3d::kZAxis;
    const KxGeVector3d& tangent = current.endDeriv;
    const KxGeVector3d left = z.crossProduct(tangent);
    struct Candidate {
        KxDbHatchTraceEdge* edge;
        double angle;
    };
    std::vector<Candidate> candidates;
    double best = -kAngleTolerance;
    for (KxDbHatchTraceEdge* edge : current.end->outgoing) {
        // Skipping the current piece keeps the walk from going straight back along the twin. If
        // nothing else leaves the node, the result is null.
        if (edge->used || edge->piece == current.piece) continue;
        double angle =
            kxdbAtan2(left.dotProduct(edge->startDeriv), tangent.dotProduct(edge->startDeriv));
        // Angles now run counter-clockwise from the direction of travel, from 0 up to a full turn,
        // and the largest wins. Travelling along (1,0,0), an edge leaving along (0,1,0) gets a
        // quarter turn and one along (0,-1,0) three quarters, so the second is taken.
        if (angle < 0) angle += KxGe::kTwoPi;
        // An edge that goes straight on could come out as 0 or as a full turn through rounding
        // alone, which would make it either the last or the first choice. The second derivatives
        // settle it instead. With both of them zero the test reads -1e-6 < 0, so the edge gets 0
        // and yields to any edge that really turns.
        if (angle < kAngleTolerance || std::abs(angle - KxGe::kTwoPi) < kAngleTolerance) {
            const bool bendsRight = edge->endSecond.dotProduct(left) - kAngleTolerance <
                                    edge->startSecond.dotProduct(left);
            angle = bendsRight ? 0 : KxGe::kTwoPi;
        }
        candidates.push_back({edge, angle});
        best = std::max(best, angle);
    }
    KxDbHatchTraceEdge* winner = nullptr;
    KxGeVector3d firstStart;
    double bestScore = -HUGE_VAL;
    for (const Candidate& candidate : candidates) {
        // Several edges may leave in the same direction within the tolerance. Among those, the one
        // whose second derivative reaches furthest to the left of the first tied edge wins, and an
        // equal score keeps the earlier edge.
        if (std::abs(candidate.angle - best) > kAngleTolerance) continue;
        if (!winner) firstStart = candidate.edge->startDeriv;
        const double score = candidate.edge->startSecond.dotProduct(z.crossProduct(firstStart));
        if (!winner || score > bestScore) {
            winner = candidate.edge;
            bestScore = score;
        }
    }
    return winner;
}

// Owns nodes and edges; all other pointers to them are plain ones. Call makeEdges() for the
// sources, then buildNodes() once, and then repeat pruning, walking and committing. Nodes cannot
// be sought after the first commit, because that empties the lookup tables.
class BoundaryGraph {
public:
    ~BoundaryGraph() = default;

    /// Two edges for each piece that is a line, arc, ellipse or spline of some length.
    void makeEdges(std::vector<std::unique_ptr<KxDbEntity>>& pieces, KxDbObjectId source) {
        for (auto& entity : pieces) {
            KxDbCurve* curve = KxDbCurve::cast(entity.get());
            // Circles are passed over here, so an object that yields nothing else gets no edges
            // and is left to the caller's final pass.
            const bool usable = curve && (KxDbLine::cast(curve) || KxDbArc::cast(curve) ||
                                          KxDbEllipse::cast(curve) || KxDbSpline::cast(curve));
            if (!usable) continue;
            double startParam = 0;
            double endParam = 0;
            if (curve->getStartParam(startParam) != Ozra::eOk ||
                curve->getEndParam(endParam) != Ozra::eOk ||
                std::abs(endParam - startParam) < kShortestPiece)
                continue;
            // Ownership passes from the caller's list to the two edges, and the slot in that list
            // is left null. Pieces that were skipped stay with the caller.
            std::shared_ptr<KxDbCurve> piece(static_cast<KxDbCurve*>(entity.release()));
            auto& forward = m_edges.emplace_back(std::make_unique<KxDbHatchTraceEdge>());
            forward->piece = piece;
            forward->source = source;
            piece->getStartPoint(forward->startPoint);
            piece->getEndPoint(forward->endPoint);
            piece->getFirstDeriv(startParam, forward->startDeriv);
            piece->getFirstDeriv(endParam, forward->endDeriv);
            piece->getSecondDeriv(startParam, forward->startSecond);
            piece->getSecondDeriv(endParam, forward->endSecond);
            // Copied before the twins are linked and while both node pointers are still null, so
            // reverse() has only the geometry to swap.
            auto backward = std::make_unique<KxDbHatchTraceEdge>(*forward);
            backward->reverse();
            forward->twin = backward.get();
            backward->twin = forward.get();
            // This may move the vector's storage and leave the reference named forward dangling,
            // so it has to come after the last use of it.
            m_edges.push_back(std::move(backward));
        }
    }

    bool hasEdges() const { return !m_edges.empty(); }

    /// eInvalidInput for a closed piece, which no walk could pass through.
    Ozra::ErrorStatus buildNodes() {
        // Every piece is filed in both directions, so a node where two pieces meet starts with two
        // incoming and two outgoing edges. Both twins reach the same nodes, because a repeated
        // lookup of a point finds the earliest match again.
        for (const auto& edge : m_edges) {
            edge->start = findOrAddNode(edge->startPoint);
            edge->end = findOrAddNode(edge->endPoint);
            // One closed piece ends the build halfway. The caller then traces nothing at all, and
            // the objects are handled one by one.
            if (edge->start == edge->end) return Ozra::eInvalidInput;
            edge->start->outgoing.push_back(edge.get());
            edge->end->incoming.push_back(edge.get());
        }
        return Ozra::eOk;
    }

    std::vector<KxDbHatchTraceEdge*> allEdges() const {
        std::vector<KxDbHatchTraceEdge*> all;
        for (const auto& edge : m_edges) all.push_back(edge.get());
        return all;
    }

    // Cuts away chains that lead nowhere. Starting from a candidate with a dead end, it removes
    // the piece there and moves on to the far node, as long as that has become a dead end in turn.
    // With A-B-C hanging from a loop at C, B-A goes first, then C-B, and C stays because the loop
    // still passes through it.
    void pruneDeadEnds(const std::vector<KxDbHatchTraceEdge*>& candidates) {
        for (KxDbHatchTraceEdge* edge : candidates) {
            // An earlier chain in this same call may already have taken this edge.
            if (edge->used) continue;
            KxDbHatchBoundaryNode* dead = nullptr;
            KxDbHatchBoundaryNode* far = nullptr;
            KxDbHatchTraceEdge* partner = nullptr;
            if (edge->start->isDeadEnd()) {
                dead = edge->start;
                far = edge->end;
                // At a dead end the first edge of the opposite list is the twin, if it is still
                // there; both directions have to go together.
                partner = dead->incoming.empty() ? nullptr : dead->incoming.front();
            } else if (edge->end->isDeadEnd()) {
                dead = edge->end;
                far = edge->start;
                partner = dead->outgoing.empty() ? nullptr : dead->outgoing.front();
            }
            KxDbHatchTraceEdge* current = edge;
            while (dead) {
                // The lists must shrink before the far node is tested, since its state depends on
                // this piece being gone.
                detach(current);
                if (partner) detach(partner);
                if (!far->isDeadEnd()) break;
                dead = far;
                current = !dead->incoming.empty()
                              ? dead->incoming.front()
                              : (!dead->outgoing.empty() ? dead->outgoing.front() : nullptr);
                if (!current) break;
                partner = !dead->incoming.empty() && !dead->outgoing.empty()
                              ? dead->outgoing.front()
                              : nullptr;
                if (partner == current) partner = nullptr;
                far = current->start == dead ? current->end : current->start;
            }
        }
        commitRemoved();
    }

    /// The first edge still in the graph, or null.
    KxDbHatchTraceEdge* firstEdge() const {
        for (const auto& edge : m_edges) {
            if (!edge->used) return edge.get();
        }
        return nullptr;
    }

    /// A closed walk from the edge: the cycle, in order. Empty when the walk ends nowhere.
    std::vector<KxDbHatchTraceEdge*> walkLoop(KxDbHatchTraceEdge* first, bool& isDuplicate) {
        std::vector<KxDbHatchTraceEdge*> walked{first};
        std::vector<KxDbHatchBoundaryNode*> nodes{first->start};
        first->start->visited = true;
        first->used = true;
        KxDbHatchBoundaryNode* current = first->end;
        while (!current->visited) {
            KxDbHatchTraceEdge* next = kxdbHatchTraceNextEdge(*walked.back());
            if (!next) {
                // Everything is put back as it was, so a failed walk leaves the graph unchanged.
                for (KxDbHatchTraceEdge* edge : walked) edge->used = false;
                for (KxDbHatchBoundaryNode* node : nodes) node->visited = false;
                return {};
            }
            next->used = true;
            walked.push_back(next);
            current->visited = true;
            nodes.push_back(current);
            current = next->end;
        }
        // nodes[i] is the start of walked[i], so one index cuts both lists. If the walk passed N0,
        // N1, N2, N3 and came back to N1, k is 1: the edge from N0 is given back to the graph, and
        // the cycle is the three edges from N1 on.
        const size_t k = size_t(std::find(nodes.begin(), nodes.end(), current) - nodes.begin());
        for (size_t i = 0; i < k; ++i) {
            walked[i]->used = false;
            nodes[i]->visited = false;
        }
        walked.erase(walked.begin(), walked.begin() + long(k));
        nodes.erase(nodes.begin(), nodes.begin() + long(k));
        m_branches.clear();
        for (KxDbHatchBoundaryNode* node : nodes) {
            node->visited = false;
            // Commit takes one incoming and one outgoing edge from each node of the cycle. A node
            // listed here had more than one of either, so it keeps an edge and outlives the
            // commit, and these pointers stay valid for edgesAtBranches().
            if (node->incoming.size() > 1 || node->outgoing.size() > 1) m_branches.push_back(node);
        }
        // A square of four pieces has eight edges. The first walk takes four and gives them group
        // 0; the second takes their twins, finds group 0 behind all of them and is a duplicate. If
        // the twins belong to different groups, or one to none, the walk counts as a loop of its
        // own.
        const int group = walked.front()->twin->loopGroup;
        isDuplicate =
            group >= 0 && std::ranges::all_of(walked, [&](const KxDbHatchTraceEdge* edge) {
                return edge->twin->loopGroup == group;
            });
        if (!isDuplicate) {
            for (KxDbHatchTraceEdge* edge : walked) edge->loopGroup = gNextLoopGroup;
            ++gNextLoopGroup;
        }
        return walked;
    }

    /// The edges at the branch nodes of the last walk, each once.
    std::vector<KxDbHatchTraceEdge*> edgesAtBranches() const {
        std::vector<KxDbHatchTraceEdge*> listed;
        for (KxDbHatchBoundaryNode* node : m_branches) {
            for (auto* list : {&node->incoming, &node->outgoing}) {
                for (KxDbHatchTraceEdge* edge : *list) {
                    // An edge between two branch nodes is in the lists of both; the mark lets it
                    // in once and is cleared before returning.
                    if (edge->collected) continue;
                    edge->collected = true;
                    listed.push_back(edge);
                }
            }
        }
        for (KxDbHatchTraceEdge* edge : listed) edge->collected = false;
        return listed;
    }

    /// Moves the used edges out of the graph, and drops the nodes left without edges.
    void commitRemoved() {
        // Nodes are only sought while the graph is built; from now on some of them go.
        m_grid.clear();
        m_made.clear();
        for (auto& edge : m_edges) {
            if (!edge || !edge->used) continue;
            removeFrom(edge->start->outgoing, edge.get());
            removeFrom(edge->end->incoming, edge.get());
            // Retired edges are kept alive because twins still in the graph read their loop group,
            // and lists of candidates may still hold them.
            m_retired.push_back(std::move(edge));
        }
        // The emptied slots are dropped after the loop, as erasing inside it would upset the
        // iteration.
        std::erase(m_edges, nullptr);
        std::erase_if(m_nodes, [](const std::unique_ptr<KxDbHatchBoundaryNode>& node) {
            return node->isEmpty();
        });
    }

private:
    /// The first node made within the tolerance of the point, else a new one. The nodes are
    /// filed in cells of a grid, so that only those of the neighbouring cells are compared.
    KxDbHatchBoundaryNode* findOrAddNode(const KxGePoint3d& point) {
        KxGeTol tolerance;
        tolerance.setEqualPoint(kBoundaryTolerance);
        const Cell cell = cellOf(point);
        KxDbHatchBoundaryNode* found = nullptr;
        size_t foundOrder = SIZE_MAX;
        // Cells are four tolerances wide, so a match lies in the point's own cell or in one
        // touching it. For example, x = 7.9e-6 falls in cell 1 and x = 8.1e-6 in cell 2, though
        // they are well within 1e-6 of each other.
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto near = m_grid.find({cell[0] + dx, cell[1] + dy, cell[2] + dz});
                    if (near == m_grid.end()) continue;
                    for (const size_t order : near->second) {
                        KxDbHatchBoundaryNode* node = m_made[order];
                        // Cells are not visited in the order the nodes were made; keeping the
                        // lowest number gives the same node as a search through all of them from
                        // the start.
                        if (order < foundOrder && node->point.isEqualTo(point, tolerance)) {
                            found = node;
                            foundOrder = order;
                        }
                    }
                }
            }
        }
        if (found) return found;
        auto& added = m_nodes.emplace_back(std::make_unique<KxDbHatchBoundaryNode>());
        added->point = point;
        m_grid[cell].push_back(m_made.size());
        m_made.push_back(added.get());
        return added.get();
    }

    using Cell = std::array<int64_t, 3>;
    // Multiplying between the coordinates makes their order count; the unsigned arithmetic may
    // wrap round without harm.
    struct CellHash {
        size_t operator()(const Cell& cell) const {
            size_t hash = 0;
            for (const int64_t value : cell) hash = hash * 1000003u ^ std::hash<int64_t>()(value);
            return hash;
        }
    };
    static Cell cellOf(const KxGePoint3d& point) {
        constexpr double kCellSize = 4 * kBoundaryTolerance;
        const auto index = [](double value) {
            const double cell = std::floor(value / kCellSize);
            // Far out, or not a number: one cell for all, where they are compared one by one.
            return std::isfinite(cell) && std::abs(cell) < 1e18 ? int64_t(cell) : int64_t(0);
        };
        return {index(point.x), index(point.y), index(point.z)};
    }

    // Takes the edge out of the nodes' lists at once, while the graph goes on owning it until
    // commitRemoved().
    void detach(KxDbHatchTraceEdge* edge) {
        removeFrom(edge->start->outgoing, edge);
        removeFrom(edge->end->incoming, edge);
        edge->used = true;
    }

    std::vector<std::unique_ptr<KxDbHatchBoundaryNode>> m_nodes;
    std::vector<std::unique_ptr<KxDbHatchTraceEdge>> m_edges;
    std::vector<std::unique_ptr<KxDbHatchTraceEdge>> m_retired;
    std::vector<KxDbHatchBoundaryNode*> m_branches;
    std::unordered_map<Cell, std::vector<size_t>, CellHash> m_grid;
    std::vector<KxDbHatchBoundaryNode*> m_made;
};

std::unique_ptr<KxDbEntity> kxdbHatchLineEntity(const KxGeVector3d& normal, const KxGePoint3d& from,
                                                const KxGePoint3d& to) {
    // Null stands for a side without length; callers leave it out.
    if (from == to) return nullptr;
    auto line = std::make_unique<KxDbLine>(from, to);
    line->setNormal(normal);
    return line;
}

/// A 2D polyline cut along its vertices, when it cannot explode.
void polylinePieces(const KxDb2dPolyline& polyline, std::vector<std::unique_ptr<KxDbEntity>>& out) {
    KxGePoint3dArray points;
    KxGeDoubleArray bulges;
    kxdbHatchGetVertices2d(polyline, points, bulges);
    const KxGeMatrix3d toWorld = KxGeMatrix3d::planeToWorld(polyline.normal());
    // A closed polyline also has the side from its last vertex back to its first, which cutting
    // along the vertices alone would lose.
    const int sides =
        polyline.isClosed() && points.length() > 1 ? points.length() : points.length() - 1;
    for (int i = 0; i < sides; ++i) {
        // The remainder matters for the closing side alone: with four vertices, i = 3 leads back
        // to vertex 0.
        const KxGePoint3d& next = points[(i + 1) % points.length()];
        const KxGePoint3d from(points[i].x, points[i].y, polyline.elevation());
        const KxGePoint3d to(next.x, next.y, polyline.elevation());
        // A bulge belongs to the side that starts at its vertex. The arc is worked out in the
        // polyline's own plane, and just its centre is taken to world coordinates.
        if (std::abs(bulges[i]) >= kHatchStraightBulge) {
            KxGePoint2d f(from.x, from.y);
            KxGePoint2d t(to.x, to.y);
            if (f == t) continue;
            const KxDbHatchBulgeArc arc = kxdbHatchBulgeToArc(f, t, bulges[i]);
            double start = arc.startAngle;
            double end = arc.endAngle;
            if (arc.isClockWise) {
                // Clockwise angles are mirrored and swapped, so that the arc runs
                // counter-clockwise: 0.5 to 2.0 becomes about 4.283 to 5.783.
                start = KxGe::kTwoPi - arc.endAngle;
                end = KxGe::kTwoPi - arc.startAngle;
            }
            const KxGePoint3d center =
                toWorld * KxGePoint3d(arc.center.x, arc.center.y, polyline.elevation());
            out.push_back(
                std::make_unique<KxDbArc>(center, polyline.normal(), arc.radius, start, end));
        } else if (auto line =
                       kxdbHatchLineEntity(polyline.normal(), toWorld * from, toWorld * to)) {
            out.push_back(std::move(line));
        }
    }
}

/// Pieces of lines, arcs, circles, ellipses and splines.
Ozra::ErrorStatus kxdbHatchCurvesFromEntity(const KxDbEntity* entity,
                                            std::vector<std::unique_ptr<KxDbEntity>>& out,
                                            int depth = 0) {
    if (!entity) return Ozra::eInvalidInput;
    constexpr int kMaxDepth = 100;
    // Bounds the recursion for entities that keep exploding into further compound ones.
    if (depth > kMaxDepth) return Ozra::eExplodeForbidden;
    KxDbImpEntity::EntitySet pieces;
    if (entity->imp<KxDbImpEntity>()->explode(pieces) != Ozra::eOk) {
        // A failed explode may have left some pieces behind; they would double those cut from the
        // vertices.
        pieces.clear();
        if (const auto* polyline2d = KxDb2dPolyline::cast(entity)) {
            polylinePieces(*polyline2d, pieces);
        } else if (const auto* polyline3d = KxDb3dPolyline::cast(entity)) {
            KxGePoint3dArray points;
            kxdbHatchGetVertices3d(*polyline3d, points);
            for (int i = 0; i + 1 < points.length(); ++i) {
                if (auto line = kxdbHatchLineEntity(KxGeVector3d::kZAxis, points[i], points[i + 1]))
                    pieces.push_back(std::move(line));
            }
        }
    }
    for (auto& piece : pieces) {
        const bool isCurve = KxDbLine::cast(piece.get()) || KxDbArc::cast(piece.get()) ||
                             KxDbCircle::cast(piece.get()) || KxDbEllipse::cast(piece.get()) ||
                             KxDbSpline::cast(piece.get());
        if (isCurve) {
            out.push_back(std::move(piece));
        } else {
            // The status is dropped on purpose of the loop's flow: a part that yields nothing does
            // not cost the parts already found.
            kxdbHatchCurvesFromEntity(piece.get(), out, depth + 1);
        }
    }
    return Ozra::eOk;
}

// Objects of these kinds are struck from the list at the start, so they reach neither the graph
// nor the final pass.
bool isIgnored(const KxDbEntity* entity) {
    return KxDb3dSolid::cast(entity) || KxDbBody::cast(entity) || KxDbLeader::cast(entity) ||
           KxDbHatch::cast(entity);
}

}  // namespace

// Appends to loops and leaves what is already there. An empty id list gives eInvalidInput;
// otherwise the result is eOk, even if no loop was found.
Ozra::ErrorStatus kxdbHatchLoopsFromEntities(const KxDbObjectIdArray& ids, bool associative,
                                             const KxGeVector3d& normal,
                                             std::vector<KxDbHatchLoop>& loops) {
    if (ids.isEmpty()) return Ozra::eInvalidInput;
    // Ids not yet accounted for. An object leaves the list when it is ignored or when one of its
    // curves lands in a kept loop; the rest go to the final pass.
    std::vector<KxDbObjectId> remaining(ids.begin(), ids.end());
    const auto strike = [&](KxDbObjectId id) { std::erase(remaining, id); };

    BoundaryGraph graph;
    for (const KxDbObjectId id : ids) {
        const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        if (!entity) continue;
        if (isIgnored(entity.get())) {
            strike(id);
            continue;
        }
        std::vector<std::unique_ptr<KxDbEntity>> pieces;
        const bool isSimple = KxDbLine::cast(entity.get()) || KxDbArc::cast(entity.get()) ||
                              KxDbEllipse::cast(entity.get()) || KxDbSpline::cast(entity.get());
        if (isSimple) {
            // The graph takes ownership of its pieces and outlives this opened object, so it needs
            // a copy.
            pieces.emplace_back(static_cast<KxDbEntity*>(entity->clone()));
        } else if (kxdbHatchCurvesFromEntity(entity.get(), pieces) != Ozra::eOk) {
            pieces.clear();
        }
        graph.makeEdges(pieces, id);
    }

    KxDbObjectIdArray sourceIds;
    if (graph.hasEdges() && graph.buildNodes() == Ozra::eOk) {
        std::vector<KxDbHatchTraceEdge*> candidates = graph.allEdges();
        while (true) {
            // Runs before each walk, as taking out a loop can leave new loose ends. The first
            // round looks at all edges, later ones just at those around the last loop.
            graph.pruneDeadEnds(candidates);
            KxDbHatchTraceEdge* first = graph.firstEdge();
            if (!first) break;
            bool isDuplicate = false;
            const std::vector<KxDbHatchTraceEdge*> cycle = graph.walkLoop(first, isDuplicate);
            if (cycle.empty()) break;
            bool lastFailed = false;
            // A duplicate is not output but is still committed below, which clears its edges from
            // the graph. Its objects were struck with the earlier loop, since that one holds the
            // twins of all its edges.
            if (!isDuplicate) {
                sourceIds.setLogicalLength(0);
                auto loop = std::make_unique<KxDbHatchEdgeLoop>();
                for (size_t i = 0; i < cycle.size(); ++i) {
                    const KxDbHatchTraceEdge* edge = cycle[i];
                    int place = 0;
                    // An object that was split into several pieces can supply more than one edge,
                    // but its id is listed once.
                    if (!sourceIds.find(edge->source, place)) sourceIds.append(edge->source);
                    strike(edge->source);
                    const Ozra::ErrorStatus status = kxdbHatchEdgesFromCurve(
                        edge->piece.get(), normal, edge->reversed, loop->edges);
                    lastFailed = i + 1 == cycle.size() && status != Ozra::eOk;
                }
                if (associative) loop->sourceIds = sourceIds;
                loops.emplace_back(0, std::move(loop));
            }
            graph.commitRemoved();
            if (lastFailed) break;
            candidates = graph.edgesAtBranches();
        }
    }

    KxDbHatchExtraction rest;
    // Also reached with every usable id when tracing was skipped, for instance because of a closed
    // piece. Objects that cannot be opened or converted are passed over.
    for (const KxDbObjectId id : remaining) {
        const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        if (entity && kxdbHatchEdgesFromEntity(entity.get(), normal, rest) == Ozra::eOk)
            sourceIds.append(id);
    }
    if (!rest.edges.isEmpty()) {
        auto loop = std::make_unique<KxDbHatchEdgeLoop>(
            std::move(rest.edges), associative ? sourceIds : KxDbObjectIdArray());
        loops.emplace_back(0, std::move(loop));
    }
    return Ozra::eOk;
}
