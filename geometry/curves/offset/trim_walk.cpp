// The second half of trimming: the retained pieces are walked into curves.

#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/offset/offset_trimmer.h"
#include "geometry/curves/offset_curve_impl.h"

namespace {

// A piece has a flag at each of its ends; clearing both keeps a later walk from taking it from the
// other side.
void usePiece(KxGeOffsetTrimVertex& vertex, bool forward) {
    vertex.keeps(forward) = false;
    vertex.neighbor(forward).keeps(!forward) = false;
}

/// A part of the raw offset that is passed without a jump.
struct Run {
    double from;
    double to;
};

void appendPieces(const KxGeImpCurve3d& raw, const Run& run, KxGeList<KxGeCurvePtr>& pieces) {
    KxGeCurvePtr stretch(KxGeImpOffsetCurve3d::newStretch(
        raw, {std::min(run.from, run.to), std::max(run.from, run.to)}));
    if (run.to < run.from) stretch->reverseParam();
    KxGeVoidPointerArray parts;
    KxGeIntArray isNew;
    if (!stretch->explode(parts, isNew, nullptr)) {
        pieces.push_back(std::move(stretch));
        return;
    }
    for (int i = 0; i < parts.length(); ++i) {
        auto* part = static_cast<KxGeImpCurve3d*>(parts[i]);
        // Parts that explode did not make belong to another curve and are copied, so that the list
        // owns what it holds.
        pieces.emplace_back(isNew[i] ? part : part->copy());
    }
}

}  // namespace

KxGeList<KxGeCurvePtr> KxGeOffsetTrimmer::collectCurves() {
    // Each walk uses up at least one piece, which ends the loop and leaves the flags spent: a
    // second call finds nothing.
    KxGeList<KxGeCurvePtr> results;
    while (Vertex* start = findStart()) walkFrom(*start, results);
    return results;
}

KxGeOffsetTrimVertex* KxGeOffsetTrimmer::findStart() const {
    Vertex* endBefore = nullptr;
    Vertex* after = nullptr;
    Vertex* before = nullptr;
    for (const auto& vertex : m_vertices) {
        // Open ends go first, since a chain entered in the middle would come out in two parts.
        if (vertex->isEnd && vertex->keepAfter) return vertex.get();
        if (vertex->isEnd && vertex->keepBefore) endBefore = vertex.get();
        if (vertex->keepAfter) after = vertex.get();
        if (vertex->keepBefore) before = vertex.get();
    }
    if (endBefore) return endBefore;
    return after ? after : before;
}

bool KxGeOffsetTrimmer::isOnExactOffset(const Vertex& vertex, bool forward) const {
    const KxGeImpCompositeCurve3d* chain = KxGeImpCompositeCurve3d::cast(m_curve);
    if (!chain) return false;
    int index = 0;
    double ratio = 0;
    chain->globalToLocalParam((vertex.param + vertex.neighbor(forward).param) / 2, index, ratio);
    return chain->curveAt(index).numMembers(KxGeLinkName::kExactOffset) > 0;
}

KxGeOffsetTrimVertex* KxGeOffsetTrimmer::nextBranch(Vertex& vertex, bool forward) const {
    Vertex* taken = &vertex;
    // The branch just arrived on is tried first, so the walk goes straight on where that piece is
    // retained.
    while (!taken->keeps(forward)) {
        taken = taken->same;
        if (taken == &vertex) return nullptr;
    }
    Vertex* partner = taken->overlapPartner;
    if (!partner || !partner->keeps(forward) || !partner->overlaps(forward) || !taken->onOther)
        return taken;
    // Of two overlapping branches the first is preferred; if both vertices were made on a second
    // branch, the partner is taken when it lies on an exact offset.
    return !partner->onOther || isOnExactOffset(*partner, forward) ? partner : taken;
}

void KxGeOffsetTrimmer::walkFrom(Vertex& start, KxGeList<KxGeCurvePtr>& results) {
    const bool forward = start.keepAfter;
    KxGeList<Step> steps;
    Vertex* arrival = &start;
    while (Vertex* taken = nextBranch(*arrival, forward)) {
        arrival = &taken->neighbor(forward);
        usePiece(*taken, forward);
        // The shared piece counts as used on both branches, or it would be walked twice.
        if (taken->overlapPartner && taken->overlaps(forward))
            usePiece(*taken->overlapPartner, forward);
        steps.push_back({taken, arrival});

        const auto loop = std::ranges::find_if(
            steps, [&](const Step& step) { return arrival->isSamePointAs(*step.from); });
        if (loop == steps.end()) continue;
        // With steps A-B, B-C, C-D and D-B, the last three form a loop; A-B stays, and the walk
        // goes on from B.
        results.push_back(buildCurve(steps, loop - steps.begin()));
        steps.erase(loop, steps.end());
        if (steps.empty()) return;
    }
    // Steps that did not close make an open chain where there is a range, and are discarded
    // otherwise.
    if (m_range && !steps.empty()) results.push_back(buildCurve(steps, 0));
}

KxGeCurvePtr KxGeOffsetTrimmer::buildCurve(const KxGeList<Step>& steps, std::size_t first) const {
    constexpr double kSameParam = 1e-6;
    KxGeList<Run> runs;
    for (std::size_t i = first; i < steps.size(); ++i) {
        // Vertices are compared, not points: steps 2-4, 4-6 and 9-10 give the runs 2-6 and 9-10,
        // the jump being a change of branch.
        if (i == first || steps[i].from != steps[i - 1].to)
            runs.push_back({steps[i].from->param, 0});
        runs.back().to = steps[i].to->param;
    }
    // A loop entered in mid-run has that run in two parts: 5-8 first and 1-5 last become 1-8. A
    // single run that returns to its start must stay.
    if (runs.size() > 1 && std::abs(runs.front().from - runs.back().to) <= kSameParam) {
        runs.front().from = runs.back().from;
        runs.pop_back();
    }
    KxGeList<KxGeCurvePtr> pieces;
    for (const Run& run : runs) appendPieces(m_curve, run, pieces);
    if (pieces.size() == 1) return std::move(pieces.front());
    return KxGeCurvePtr(KxGeImpCompositeCurve3d::newChain(pieces, m_curve));
}
