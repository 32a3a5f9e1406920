#include "geometry/curves/generic/sample_data.h"

#include "geometry/curves/generic/search.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/point_sets.h"

namespace {

NmVector sampleAt(KxGeImpPointOnCurve3d& walker, double param, int dimension) {
    constexpr double kStandstill = 1e-12;
    KxGeVector3d tangent = walker.deriv(1, param);
    if (tangent.length() < kStandstill) tangent = walker.deriv(2);
    if (tangent.length() < kStandstill) tangent = KxGeVector3d::kXAxis;
    const KxGePoint3d point = walker.point();
    NmVector sample(2 * dimension);
    for (int axis = 0; axis < dimension; ++axis) {
        sample[axis] = point[axis];
        sample[dimension + axis] = tangent[axis];
    }
    return sample;
}

bool samplesAreFinite(const NmPointList& samples, const KxGeSampleNode& node, int dimension) {
    double size = 0;
    samples.forEachNode(node.first, node.last, [&](int each) {
        const NmVector position = samples.position(each, dimension);
        const NmVector tangent = samples.tangent(each, dimension);
        size += position.dot(position) + tangent.dot(tangent);
    });
    return std::isfinite(size);
}

/// The longest edge of the block.
double longestEdge(const NmBoundBlock& block) {
    double longest = 0;
    for (const NmVector& edge : block.dirs())
        longest = std::max(longest, std::sqrt(edge.dot(edge)));
    return longest;
}

/// Whether the point lies in the block that the samples gave, to within the slack, a distance.
/// The edges of such a block are orthogonal. An edge as short as rounding is a mere thickness of
/// the block, so the slack is measured as a distance along each edge and off their span.
bool blockHolds(const NmBoundBlock& block, const NmVector& point, double slack) {
    NmVector offset = point - block.base();
    for (const NmVector& edge : block.dirs()) {
        const double length = std::sqrt(edge.dot(edge));
        if (length <= 0) continue;
        const double along = offset.dot(edge) / length;
        if (!(along >= -slack && along <= length + slack)) return false;
        offset -= nmScaleVector(along / length, edge);
    }
    return std::sqrt(offset.dot(offset)) <= slack;
}

/// Whether the samples follow the curve closely enough for their block to hold it, looked at
/// between each two neighbouring samples A and B, a parameter step h apart:
/// - the chord B - A must agree with h (TA + TB) / 2 from their tangents to within a share of the
///   block, as it does on any smooth stretch once the samples are dense; a stretch that turns fast,
///   or a short knot span that lies wholly between two samples, does not;
/// - the block must hold A + h TA / 3 and B - h TB / 3, the inner control points of the cubic that
///   matches the two points and tangents, which the curve follows closely there.
/// A rational curve, whose weights crowd its turns together, fails here until the samples are
/// dense enough to see each turn.
bool blockHoldsSpans(const NmPointList& samples, const KxGeSampleNode& node, int dimension,
                     double step, const NmBoundBlock& block) {
    constexpr double kChordShare = 0.125;
    constexpr double kRoundingShare = 1e-9;
    if (block.dirCount() == 0) return true;
    const double size = longestEdge(block);
    const double chordSlack = kChordShare * size;
    const double slack = kRoundingShare * (1 + size + block.base().maxAbs());
    bool holds = true;
    int previous = -1;
    samples.forEachNode(node.first, node.last, [&](int each) {
        if (!holds) return;
        if (previous >= 0) {
            const NmVector start = samples.position(previous, dimension);
            const NmVector end = samples.position(each, dimension);
            const NmVector startTangent = samples.tangent(previous, dimension);
            const NmVector endTangent = samples.tangent(each, dimension);
            const NmVector mismatch =
                end - start - nmScaleVector(step / 2, startTangent + endTangent);
            holds = std::sqrt(mismatch.dot(mismatch)) <= chordSlack &&
                    blockHolds(block, start + nmScaleVector(step / 3, startTangent), slack) &&
                    blockHolds(block, end - nmScaleVector(step / 3, endTangent), slack);
        }
        previous = each;
    });
    return holds;
}

void transformTree(KxGeSampleNode* node, const NmMatrix& linearMap, const NmVector& shift) {
    if (!node || !node->hasBlock) return;
    node->block.transformBy(linearMap);
    node->block.translateBy(shift);
    if (!node->cone.isEmpty()) node->cone.transformBy(linearMap);
    transformTree(node->left.get(), linearMap, shift);
    transformTree(node->right.get(), linearMap, shift);
}

KxGeSampleNode rootOver(const KxGeInterval& range) {
    const KxGeGrid grid(range, 1);
    return {grid.low(), grid.high()};
}

}  // namespace

bool KxGeSampleNode::canSplit() const {
    constexpr int kMaxDepth = 48;
    return depth < kMaxDepth && low() < middle() && middle() < high();
}

std::array<KxGeSampleNode*, 2> KxGeSampleNode::halves() {
    const auto newHalf = [&](double from, double to, int firstSample, int lastSample) {
        auto half = std::make_unique<KxGeSampleNode>(from, to);
        half->first = firstSample;
        half->last = lastSample;
        half->depth = depth + 1;
        return half;
    };
    if (!left) {
        left = newHalf(low(), middle(), first, mid);
        right = newHalf(middle(), high(), mid, last);
    }
    return {left.get(), right.get()};
}

void kxgeSampleCurve(KxGeImpPointOnCurve3d& walker, int dimension, NmPointList& samples,
                     KxGeSampleNode& node) {
    constexpr int kFirstPieces = 8;
    if (samples.count() == 0) {
        const KxGeGrid grid(node.range, kFirstPieces);
        for (int i = 0; i <= kFirstPieces; ++i)
            samples.append(sampleAt(walker, grid[i], dimension));
        node.first = 0;
        node.last = samples.last();
    } else {
        const int pieces = samples.countBetween(node.first, node.last) - 1;
        const KxGeGrid grid(node.range, 2 * pieces);
        samples.setCurrent(node.first);
        for (int i = 0; i < pieces; ++i) {
            samples.insertAfterCurrent(sampleAt(walker, grid[2 * i + 1], dimension));
            samples.next();
        }
    }
    node.mid = samples.middle(node.first, node.last);
}

bool kxgeBoundSamples(KxGeImpPointOnCurve3d& walker, int dimension, NmPointList& samples,
                      KxGeSampleNode& node, double margin, NmBoundBlock& block) {
    constexpr int kFewestSamples = 5;
    constexpr int kMostSamples = 1 << 17;
    while (samplesAreFinite(samples, node, dimension)) {
        const int count = samples.countBetween(node.first, node.last);
        const double step = (node.high() - node.low()) / (count - 1);
        NmBoundBlock candidate;
        if (count >= kFewestSamples &&
            nmBoundBlockOfPoints(samples, dimension, node.first, node.last, step, candidate,
                                 margin) &&
            blockHoldsSpans(samples, node, dimension, step, candidate)) {
            block = candidate;
            node.mid = samples.middle(node.first, node.last);
            return true;
        }
        if (samples.count() > kMostSamples) break;
        kxgeSampleCurve(walker, dimension, samples, node);
    }
    return false;
}

// The link goes first, so that the curve does not hear of a deletion in the middle of its change.
void KxGeImpCurveCache::eventModified(const KxGeLink&) {
    undoDelete();
    removeAllLinks();
    delete this;
}

KxGeImpCurveSampleData::KxGeImpCurveSampleData(KxGeImpPointOnCurve3d& walker,
                                               const KxGeInterval& range, int dimension,
                                               const KxGeMatrix3d& frame, double zLevel)
    : m_range(range),
      m_frame(frame),
      m_samples(2 * dimension),
      m_root(rootOver(range)),
      m_zLevel(zLevel),
      m_dimension(dimension) {
    kxgeSampleCurve(walker, dimension, m_samples, m_root);
}

void KxGeImpCurveSampleData::reframe(const KxGeMatrix3d& frame, double zLevel, int dimension) {
    const KxGeMatrix3d change = frame * m_frame.inverse();
    NmMatrix linearMap(dimension, m_dimension);
    NmMatrix sampleMap(2 * dimension, 2 * m_dimension);
    NmVector shift(dimension);
    NmVector sampleShift(2 * dimension);
    for (int row = 0; row < dimension; ++row) {
        for (int col = 0; col < m_dimension; ++col) {
            linearMap.at(row, col) = change(row, col);
            sampleMap.at(row, col) = change(row, col);
            sampleMap.at(dimension + row, m_dimension + col) = change(row, col);
        }
        shift[row] = m_zLevel * change(row, 2) + change(row, 3);
        sampleShift[row] = shift[row];
    }
    transformTree(&m_root, linearMap, shift);
    m_samples.transform(sampleMap);
    m_samples.translate(sampleShift);
    m_frame = frame;
    m_zLevel = zLevel;
    m_dimension = dimension;
}

bool KxGeImpCurveSampleData::prepare(KxGeImpPointOnCurve3d& walker, KxGeSampleNode& piece) {
    constexpr double kMargin = 1e-7;
    if (piece.hasBlock) return true;
    piece.hasBlock = kxgeBoundSamples(walker, m_dimension, m_samples, piece, kMargin, piece.block);
    piece.hasCone = piece.hasBlock &&
                    nmTangentCone(m_samples, m_dimension, piece.first, piece.last, piece.cone);
    return piece.hasBlock;
}

KxGeSampleDataPtr kxgeCurveSampleData(KxGeImpPointOnCurve3d& walker, const KxGeInterval& range,
                                      int dimension, const KxGeMatrix3d& frame, double zLevel) {
    constexpr std::string_view kName = KxGeLinkName::kSampleData;
    const KxGeImpCurve3d& curve = *walker.curve();
    KxGeTol exactly;
    exactly.setEqualVector(0);
    for (const KxGeLink* link = curve.firstLink(kName); link; link = curve.nextLink(link, kName)) {
        auto* kept = static_cast<KxGeImpCurveSampleData*>(link->member());
        if (kept->range() != range) continue;
        if (kept->dim() != dimension || !kept->frame().isEqualTo(frame, exactly))
            kept->reframe(frame, zLevel, dimension);
        return KxGeSampleDataPtr(kept);
    }
    KxGeSampleDataPtr data(new KxGeImpCurveSampleData(walker, range, dimension, frame, zLevel));
    if (KxGeUtil::exactOffset) curve.createLink(*data, kName);
    return data;
}
