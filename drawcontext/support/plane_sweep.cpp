// The plane sweep that cuts any face into triangles: the loops are cut into runs of equal height,
// which are visited from the lowest up; each open region of the face keeps a left and a right
// chain of vertices still open to triangles, and every arriving vertex closes what
// it can see.

#include <algorithm>
#include <cstdlib>
#include <list>
#include <vector>

#include "drawcontext/support/triangulation.h"

namespace {

struct SweepVertex {
    double u = 0;
    double v = 0;
    int32_t index = 0;
    /// Tells apart two places of a loop that name one vertex.
    int32_t place = 0;
};

using Vertex = const SweepVertex*;

// The bits say which neighbours lie above the run: 2 for the previous one, 1 for the next. The
// values also order runs of one height, so that ends close regions before starts open new ones.
enum RunClass { kEnd = 0, kRightRegular = 1, kLeftRegular = 2, kStart = 3 };

// After runsOfLoop, first never lies right of last, previous adjoins first and next adjoins last.
// The pointers lead into the projected loops, which must stay in place while the sweep runs.
struct SweepRun {
    Vertex first = nullptr;
    Vertex last = nullptr;
    std::vector<Vertex> vertices;
    Vertex previous = nullptr;
    Vertex next = nullptr;
    int runClass = 0;
    // Becomes 0 when the run was turned against the order of its loop.
    int kept = 1;
};

/// The newest vertex of a chain is its back.
using Chain = std::vector<Vertex>;

// An open area between two rising edges. In a well-formed face both chains begin at the same
// vertex and at most one goes beyond it; the back of each chain is the lower end of that side's
// current edge.
struct SweepRegion {
    Chain left;
    Chain right;
    // The upper end of the edge bounding the left side, matched by address against the ends of
    // arriving runs. Null marks an open side: two neighbours have merged into one area but keep
    // separate chains until a vertex finishes one half.
    Vertex leftEnd = nullptr;
    Vertex rightEnd = nullptr;
};

using Regions = std::list<SweepRegion>;
using RegionAt = Regions::iterator;

double cross(double au, double av, double bu, double bv) {
    return au * bv - av * bu;
}

/// cross(a - o, b - o).
double crossAbout(Vertex o, Vertex a, Vertex b) {
    return cross(a->u - o->u, a->v - o->v, b->u - o->u, b->v - o->v);
}

bool coincide(Vertex a, Vertex b) {
    return a->u == b->u && a->v == b->v;
}

// Regions stand in the list from left to right. A handler finds the region whose edge ends at the
// run, lets addRight or addLeft cut off the triangles the new vertex can see, then pushes the
// vertex and sets the next edge. Those two may erase the region they are given, so a caller must
// go on with the returned iterator, and test it with isGone before using it.
class Sweep {
public:
    Sweep(KxGixTriangleEmit emit, void* user) : m_emit(emit), m_user(user) {}

    void run(std::vector<SweepRun>& runs);

private:
    // Callers name the corners counterclockwise in (u, v). The last two change places when the
    // lowest run had to be turned, so that the triangles follow the loop's own winding.
    void emit(Vertex a, Vertex b, Vertex c) {
        if (m_isKept) {
            m_emit(m_user, a->index, b->index, c->index);
        } else {
            m_emit(m_user, a->index, c->index, b->index);
        }
    }

    /// Both answer the region that stands in the given one's place: the end of the list when a
    /// tangled face has left no region to take over, and the run then adds nothing more.
    RegionAt addRight(RegionAt region, Vertex x);
    RegionAt addLeft(RegionAt region, Vertex x);
    /// Fans the chain from y and leaves its oldest vertex.
    void fan(Chain& chain, Vertex y);
    /// The run as a chain whose newest vertex is its last.
    void fanRun(const SweepRun& run, Vertex y);

    void start(const SweepRun& run);
    void split(RegionAt region, const SweepRun& run);
    void splitMergedHalf(RegionAt region, const SweepRun& run);
    void regular(const SweepRun& run);
    bool end(const SweepRun& run);
    void finish(RegionAt region, const SweepRun& run);

    bool isGone(RegionAt region) const { return region == m_regions.end(); }

    bool liesLeftOf(const SweepRegion& region, const SweepRun& run) const;
    bool liesInside(const SweepRegion& region, const SweepRun& run) const;

    KxGixTriangleEmit m_emit;
    void* m_user;
    bool m_isKept = true;
    Regions m_regions;
};

// Chains ------------------------------------------------------------------------------------------

RegionAt Sweep::addRight(RegionAt region, Vertex x) {
    // The chain is worked off from its newest vertex down for as long as x can see the next edge.
    // x itself is not pushed; that is left to the caller.
    Chain& right = region->right;
    while (right.size() >= 2) {
        const Vertex h = right.back();
        const Vertex s = right[right.size() - 2];
        // Both vertices belong to a level piece. With s left of h the piece forms a triangle with
        // x above it; at the same place there is no triangle and h is simply dropped.
        if (s->v == h->v) {
            if (s->u > h->u) break;
            if (s->u < h->u) emit(x, s, h);
            right.pop_back();
            continue;
        }
        // Only a left turn lets x see the edge. From s (4, 0) over h (6, 2) to x (5, 4) the cross
        // product is 2 * 2 - 2 * (-1) = 6, so the triangle is cut; with h at (3, 2) it is -6 and h
        // must wait. A straight line gives 0 and also waits.
        if (!(cross(h->u - s->u, h->v - s->v, x->u - h->u, x->v - h->v) > 0)) break;
        emit(x, s, h);
        right.pop_back();
    }
    Chain& left = region->left;
    // From the right side x sees the whole left chain, so all of it is fanned, and its newest
    // vertex becomes the common start of both chains.
    if (left.size() >= 2) {
        for (size_t i = left.size() - 1; i > 0; --i) {
            if (!coincide(left[i], left[i - 1])) emit(x, left[i], left[i - 1]);
        }
        const Vertex newest = left.back();
        left.assign(1, newest);
        if (!right.empty()) right.back() = newest;
    }
    if (region->leftEnd) return region;
    // The left half of a merged pair is done: its neighbour takes its place.
    const bool hasLeft = region != m_regions.begin();
    RegionAt standIn = hasLeft ? std::prev(region) : std::next(region);
    m_regions.erase(region);
    return standIn;
}

// The mirror image of addRight. Level pieces enter this chain from right to left, so s lies right
// of h where they can be closed, and it is a right turn that lets x see the edge.
RegionAt Sweep::addLeft(RegionAt region, Vertex x) {
    Chain& left = region->left;
    while (left.size() >= 2) {
        const Vertex h = left.back();
        const Vertex s = left[left.size() - 2];
        if (s->v == h->v) {
            if (s->u < h->u) break;
            if (s->u > h->u) emit(x, h, s);
            left.pop_back();
            continue;
        }
        if (!(cross(h->u - s->u, h->v - s->v, x->u - h->u, x->v - h->v) < 0)) break;
        emit(x, h, s);
        left.pop_back();
    }
    Chain& right = region->right;
    if (right.size() >= 2) {
        for (size_t i = right.size() - 1; i > 0; --i) {
            if (!coincide(right[i], right[i - 1])) emit(x, right[i - 1], right[i]);
        }
        const Vertex newest = right.back();
        right.assign(1, newest);
        if (!left.empty()) left.back() = newest;
    }
    // With its right side open this is the left half of a merged pair. Its triangles are done, so
    // it goes and the region to its right stands in.
    if (region->rightEnd) return region;
    RegionAt standIn = std::next(region);
    m_regions.erase(region);
    return standIn;
}

void Sweep::fan(Chain& chain, Vertex y) {
    for (size_t i = chain.size(); i > 1; --i) {
        if (!coincide(chain[i - 1], chain[i - 2])) emit(y, chain[i - 1], chain[i - 2]);
    }
    if (!chain.empty()) chain.resize(1);
}

// y must lie below the run, whose vertices go from left to right; only then are the corners
// counterclockwise. For y (0, 0) and a run from (-1, 1) to (1, 1) the triangle is (0, 0), (1, 1),
// (-1, 1).
void Sweep::fanRun(const SweepRun& run, Vertex y) {
    Chain chain(run.vertices.begin(), run.vertices.end());
    fan(chain, y);
}

// Events ------------------------------------------------------------------------------------------

bool Sweep::liesLeftOf(const SweepRegion& region, const SweepRun& run) const {
    // An open left side has no edge to compare with.
    if (!region.leftEnd || region.left.empty()) return false;
    const Vertex g = region.left.back();
    const Vertex l = run.last;
    const Vertex end = region.leftEnd;
    const Vertex q = run.next;
    // At equal height the positions decide. If the run starts on the very vertex, the directions
    // do: it lies left when its right edge leans further left than the region's left edge.
    if (l->v == g->v) {
        return g->u > l->u ||
               (g->u == l->u && (end->v - g->v) * (q->u - l->u) < (q->v - l->v) * (end->u - g->u));
    }
    // Positive means left of the rising edge: for g (4, 0), end (5, 4) and l (2, 1) it is 1 * 1 -
    // 4 * (-2) = 9.
    return crossAbout(g, end, l) > 0;
}

bool Sweep::liesInside(const SweepRegion& region, const SweepRun& run) const {
    if (!region.rightEnd || region.right.empty()) return false;
    const Vertex e = region.right.back();
    const Vertex f = run.first;
    const Vertex l = run.last;
    const Vertex end = region.rightEnd;
    const Vertex q = run.next;
    // Here the run's left end is held against the region's right edge.
    const bool leftOfEdge = f->v == e->v ? e->u > f->u : crossAbout(e, end, f) > 0;
    if (leftOfEdge) return true;
    return f->u == e->u && (end->v - e->v) * (q->u - l->u) < (q->v - l->v) * (end->u - e->u);
}

// The first match from the left settles where the run belongs: left of a region's left edge it
// opens a new region before it, and left of a right edge it divides that region. A run that
// matches none opens a region at the far right.
void Sweep::start(const SweepRun& run) {
    for (RegionAt region = m_regions.begin(); region != m_regions.end(); ++region) {
        if (liesLeftOf(*region, run)) {
            SweepRegion made;
            made.left.assign(1, run.first);
            made.right.assign(run.vertices.begin(), run.vertices.end());
            made.leftEnd = run.previous;
            made.rightEnd = run.next;
            m_regions.insert(region, std::move(made));
            return;
        }
        if (liesInside(*region, run)) {
            if (region->leftEnd) {
                split(region, run);
            } else {
                splitMergedHalf(region, run);
            }
            return;
        }
    }
    SweepRegion made;
    made.left.assign(1, run.first);
    made.right.assign(run.vertices.begin(), run.vertices.end());
    made.leftEnd = run.previous;
    made.rightEnd = run.next;
    m_regions.push_back(std::move(made));
}

void Sweep::split(RegionAt region, const SweepRun& run) {
    // Both are read before any vertex is added, because adding can remove them from the chains.
    const Vertex g = region->left.back();
    const Vertex e = region->right.back();
    const bool endsDiffer = run.first->u != run.last->u;
    SweepRegion made;
    // The longer chain holds the vertices still waiting, so the run is joined to that side. The
    // end of the run facing the chain is added first, then the level piece is fanned, then the
    // other end is added.
    if (region->right.size() > 1) {
        region = addRight(region, run.last);
        if (isGone(region)) return;
        if (endsDiffer) {
            fanRun(run, region->right.back());
            region = addRight(region, run.first);
            if (isGone(region)) return;
        }
        made.left.assign(1, e);
        made.right.assign(1, e);
    } else if (region->left.size() > 1) {
        region = addLeft(region, run.first);
        if (isGone(region)) return;
        if (endsDiffer) {
            fanRun(run, region->left.back());
            region = addLeft(region, run.last);
            if (isGone(region)) return;
        }
        // The waiting vertices belong to the right-hand part here, so the new region takes over
        // the chains and the old one starts afresh from g.
        made.left = region->left;
        made.right = region->right;
        region->left.assign(1, g);
        region->right.assign(1, g);
    } else {
        if (endsDiffer) fanRun(run, g);
        made.left.assign(1, e);
        made.right.assign(1, e);
        region->right.assign(1, g);
    }
    made.left.push_back(run.last);
    region->right.push_back(run.first);
    made.leftEnd = run.next;
    // The old right edge must be handed on before the next line replaces it with the run's left
    // edge.
    made.rightEnd = region->rightEnd;
    region->rightEnd = run.previous;
    m_regions.insert(std::next(region), std::move(made));
}

// A run starting inside a merged pair parts the halves again. Its right edge fills the open left
// side of this half and its left edge the open right side of the one before, so no region is
// added.
void Sweep::splitMergedHalf(RegionAt region, const SweepRun& run) {
    if (region == m_regions.begin()) return;
    RegionAt before = std::prev(region);
    fanRun(run, region->left.back());
    region = addLeft(region, run.last);
    if (isGone(region)) return;
    region->left.push_back(run.last);
    region->leftEnd = run.next;
    before = addRight(before, run.first);
    if (isGone(before)) return;
    before->right.push_back(run.first);
    before->rightEnd = run.previous;
}

void Sweep::regular(const SweepRun& run) {
    const bool endsDiffer = run.first->u != run.last->u;
    for (RegionAt region = m_regions.begin(); region != m_regions.end(); ++region) {
        // The left edge arrives at the run's left end, so the level piece closes the area beneath
        // it. It is fanned from the newest vertex left on the chain, and only its right end stays
        // open.
        if (region->leftEnd == run.first) {
            region = addLeft(region, run.first);
            if (isGone(region)) return;
            if (endsDiffer) {
                fanRun(run, region->left.back());
                region = addLeft(region, run.last);
                if (isGone(region)) return;
            }
            region->left.push_back(run.last);
            region->leftEnd = run.next;
            return;
        }
        // The edge arrives at the right end and goes on from the left one, so the region widens
        // above the run. Nothing below is closed by the level piece; all its vertices wait on the
        // chain, pushed from right to left.
        if (region->leftEnd == run.last) {
            region = addLeft(region, run.last);
            if (isGone(region)) return;
            for (auto at = run.vertices.rbegin(); at != run.vertices.rend(); ++at) {
                region->left.push_back(*at);
            }
            region->leftEnd = run.previous;
            return;
        }
        // The right side narrows here, as the left side does in the first case; the case after
        // this one widens it.
        if (region->rightEnd == run.last) {
            region = addRight(region, run.last);
            if (isGone(region)) return;
            if (endsDiffer) {
                fanRun(run, region->right.back());
                region = addRight(region, run.first);
                if (isGone(region)) return;
            }
            region->right.push_back(run.first);
            region->rightEnd = run.previous;
            return;
        }
        if (region->rightEnd == run.first) {
            region = addRight(region, run.first);
            if (isGone(region)) return;
            region->right.insert(region->right.end(), run.vertices.begin(), run.vertices.end());
            region->rightEnd = run.next;
            return;
        }
    }
}

void Sweep::finish(RegionAt region, const SweepRun& run) {
    if (run.first->u != run.last->u) {
        // The longer chain ends in the newest vertex below the run, from which the level piece is
        // fanned. With only one vertex on the right, that is the back of the left chain.
        if (region->right.size() > 1) {
            fanRun(run, region->right.back());
            region = addRight(region, run.first);
        } else {
            fanRun(run, region->left.back());
            region = addRight(region, run.last);
        }
    } else {
        region = addRight(region, run.last);
    }
    if (isGone(region)) return;
    region = addLeft(region, run.first);
    if (!isGone(region)) m_regions.erase(region);
}

/// Answers false when the sweep must end early.
bool Sweep::end(const SweepRun& run) {
    for (RegionAt region = m_regions.begin(); region != m_regions.end(); ++region) {
        if (region->leftEnd == run.first) {
            // A region whose right side is open goes when the vertex is added; the one that
            // takes its place is tested again.
            while (region != m_regions.end() && !(region->rightEnd == run.last)) {
                const bool isOpenRight = !region->rightEnd;
                const RegionAt standIn = addLeft(region, run.first);
                if (!isOpenRight) break;
                region = standIn;
            }
            if (region == m_regions.end()) return false;
            finish(region, run);
            return true;
        }
        // The right edge of this region and the left edge of the next meet at the run, so whatever
        // parted them ends here. Both stay in the list with their facing sides open, and both
        // facing chains now end at run.first.
        if (region->rightEnd == run.first) {
            region = addRight(region, run.first);
            if (isGone(region)) return false;
            region->right.push_back(run.first);
            region->rightEnd = nullptr;
            RegionAt toRight = std::next(region);
            if (isGone(toRight)) return false;
            toRight = addLeft(toRight, run.last);
            if (isGone(toRight)) return false;
            for (auto at = run.vertices.rbegin(); at != run.vertices.rend(); ++at) {
                toRight->left.push_back(*at);
            }
            toRight->leftEnd = nullptr;
            return true;
        }
    }
    return true;
}

void Sweep::run(std::vector<SweepRun>& runs) {
    std::stable_sort(runs.begin(), runs.end(), [](const SweepRun& a, const SweepRun& b) {
        if (a.first->v != b.first->v) return a.first->v < b.first->v;
        return a.runClass < b.runClass;
    });
    if (runs.empty()) return;
    // The lowest run belongs to the outer loop when the holes lie inside it, so its direction
    // settles the order of corners for the whole face.
    m_isKept = runs.front().kept == 1;
    for (const SweepRun& run : runs) {
        if (!run.previous || !run.next) continue;
        switch (run.runClass) {
            case kStart:
                start(run);
                break;
            case kEnd:
                // The sweep stops here, but triangles already emitted stand.
                if (!end(run)) return;
                break;
            default:
                regular(run);
                break;
        }
    }
}

// Runs --------------------------------------------------------------------------------------------

/// Cuts one loop into runs of equal height, with their neighbours, classes and orientation.
void runsOfLoop(const std::vector<SweepVertex>& loop, std::vector<SweepRun>& runs) {
    const size_t count = loop.size();
    std::vector<SweepRun> own;
    for (size_t i = 0; i < count;) {
        SweepRun run;
        const double height = loop[i].v;
        while (i < count && loop[i].v == height) run.vertices.push_back(&loop[i++]);
        own.push_back(std::move(run));
    }
    // A loop may begin in the middle of a level piece. Heights 0, 1, 1, 0 first give three runs;
    // the last and the first are joined, leaving vertices 1, 2 and vertices 3, 0.
    if (own.size() > 1 && own.back().vertices.front()->v == own.front().vertices.front()->v) {
        own.back().vertices.insert(own.back().vertices.end(), own.front().vertices.begin(),
                                   own.front().vertices.end());
        own.erase(own.begin());
    }
    // A loop of one height has no neighbours of its own and gives no triangles.
    if (own.size() < 2) return;
    // Works only because the run's pointers lead straight into loop's storage.
    auto positionOf = [&](Vertex vertex) { return static_cast<size_t>(vertex - loop.data()); };
    for (SweepRun& run : own) {
        run.first = run.vertices.front();
        run.last = run.vertices.back();
        run.previous = &loop[(positionOf(run.first) + count - 1) % count];
        run.next = &loop[(positionOf(run.last) + 1) % count];
        const double v = run.first->v;
        // Taken before the ends may change places; both regular classes go to the same handler,
        // which goes by the edge that arrives.
        run.runClass = (run.previous->v > v ? 2 : 0) + (run.next->v > v ? 1 : 0);

        const Vertex f = run.first;
        const Vertex l = run.last;
        const Vertex p = run.previous;
        const Vertex q = run.next;
        bool reverse = false;
        if (f->u != l->u) {
            reverse = f->u > l->u;
        } else if (run.runClass == kEnd) {
            reverse = (q->v - l->v) * (p->u - f->u) < (p->v - f->v) * (q->u - l->u);
        } else if (run.runClass == kStart) {
            // A single vertex has no left or right end, so the directions decide, leaving previous
            // as the left edge. With p at (-1, 1) and q at (1, 1) from the vertex, -1 > 1 is false
            // and the run stays as it is.
            reverse = (q->v - l->v) * (p->u - f->u) > (p->v - f->v) * (q->u - l->u);
        } else {
            // With first and last the same vertex, regular takes its first matching case for a
            // left edge and goes on to next, so next must be the upper neighbour.
            reverse = q->v < p->v;
        }
        if (reverse) {
            std::swap(run.first, run.last);
            std::swap(run.previous, run.next);
            std::reverse(run.vertices.begin(), run.vertices.end());
            run.kept = 0;
        }
        runs.push_back(std::move(run));
    }
}

// The axes are taken in cyclic order, so a loop that is counterclockwise seen from the positive
// end of the dropped axis stays so in (u, v).
double coordinate(const KxGePoint3d& point, int kind, bool isU) {
    switch (kind) {
        case 0:
            return isU ? point.y : point.z;
        case 1:
            return isU ? point.z : point.x;
        default:
            return isU ? point.x : point.y;
    }
}

}  // namespace

void sweepTriangles(const KxGePoint3d* vertices, const KxGeVector3d& normal,
                    const std::vector<std::vector<int32_t>>& loops, KxGixTriangleEmit emit,
                    void* user) {
    const int kind = projectionKind(normal, vertices, loops.front());
    // The loops are filled completely before any run is made, since runs point into them and a
    // growing vector would move its elements.
    std::vector<std::vector<SweepVertex>> projected(loops.size());
    int32_t place = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        for (int32_t index : loops[i]) {
            const KxGePoint3d& point = vertices[index];
            projected[i].push_back(
                {coordinate(point, kind, true), coordinate(point, kind, false), index, place++});
        }
    }
    std::vector<SweepRun> runs;
    for (const std::vector<SweepVertex>& loop : projected) runsOfLoop(loop, runs);
    Sweep sweep(emit, user);
    sweep.run(runs);
}
