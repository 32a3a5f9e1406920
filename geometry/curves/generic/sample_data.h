#pragma once

#include <memory>

#include "geometry/foundation/bound_block_impl.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/kernel/bound_block.h"
#include "geometry/foundation/kernel/cone.h"
#include "geometry/foundation/kernel/conversions.h"

class KxGeImpPointOnCurve3d;

/// A piece of a sampled curve: a parameter range, and the run of evenly spaced samples over it.
struct KxGeSampleNode : KxGeAllocated {
    KxGeSampleNode(double low, double high) : range(low, high) {}

    double low() const { return range.lowerBound(); }
    double high() const { return range.upperBound(); }
    double middle() const { return (low() + high()) / 2; }
    bool canSplit() const;
    /// The two halves, made on first use from `first`, `mid` and `last`.
    std::array<KxGeSampleNode*, 2> halves();

    KxGeInterval range;
    NmBoundBlock block;
    NmCone cone;
    bool hasBlock = false;
    /// Whether all tangents point one way along the cone's axis.
    bool hasCone = false;
    int first = NmPointList::kNoNode;
    int last = NmPointList::kNoNode;
    int mid = NmPointList::kNoNode;
    int depth = 0;
    std::unique_ptr<KxGeSampleNode> left;
    std::unique_ptr<KxGeSampleNode> right;
};

/// Fills an empty list with nine samples over the node's range, or else doubles the node's samples.
/// A sample is the point and the tangent, of `dimension` coordinates each.
void kxgeSampleCurve(KxGeImpPointOnCurve3d& walker, int dimension, NmPointList& samples,
                     KxGeSampleNode& node);
/// Refines the node's samples until they give a block. False for a curve that is not finite, or too
/// wild for any number of samples.
bool kxgeBoundSamples(KxGeImpPointOnCurve3d& walker, int dimension, NmPointList& samples,
                      KxGeSampleNode& node, double margin, NmBoundBlock& block);

/// Base of what is kept with a curve until the curve changes.
class KxGeImpCurveCache : public KxGeImpObject {
public:
    void eventModified(const KxGeLink& link) override;
};

/// A curve as the subdivision sees it: samples in a working frame, under a tree of pieces.
class KxGeImpCurveSampleData : public KxGeImpCurveCache {
public:
    /// The walker evaluates in the frame. In two dimensions, the samples lie at `zLevel` in it.
    KxGeImpCurveSampleData(KxGeImpPointOnCurve3d& walker, const KxGeInterval& range, int dimension,
                           const KxGeMatrix3d& frame, double zLevel);

    KxGe::EntityId type(bool = KxGe::kPublicView) const override { return KxGe::kSampleData; }
    /// Sample data are not copied.
    KxGeImpObject* copy() const override { return nullptr; }

    NmPointList& samples() { return m_samples; }
    KxGeSampleNode& root() { return m_root; }
    const KxGeInterval& range() const { return m_range; }
    const KxGeMatrix3d& frame() const { return m_frame; }
    double zLevel() const { return m_zLevel; }
    int dim() const { return m_dimension; }

    /// Expresses the samples, blocks and cones in another frame.
    void reframe(const KxGeMatrix3d& frame, double zLevel, int dimension);
    /// Gives the piece its block, cone and middle sample. False when it can have none.
    bool prepare(KxGeImpPointOnCurve3d& walker, KxGeSampleNode& piece);

private:
    KxGeInterval m_range;
    KxGeMatrix3d m_frame;
    NmPointList m_samples;
    KxGeSampleNode m_root;
    double m_zLevel;
    int m_dimension;
};

using KxGeSampleDataPtr = std::unique_ptr<KxGeImpCurveSampleData, KxGeRelease>;

/// The sample data of the walker's curve. They stay with the curve while KxGeUtil::exactOffset is
/// set.
KxGeSampleDataPtr kxgeCurveSampleData(KxGeImpPointOnCurve3d& walker, const KxGeInterval& range,
                                      int dimension, const KxGeMatrix3d& frame, double zLevel);

/// The bounding block of a stretch of a curve. It follows the curve's transformations.
class KxGeImpIntervalBoundBlock : public KxGeImpCurveCache {
public:
    KxGeImpIntervalBoundBlock(const KxGeImpBoundBlock3d& block, const KxGeInterval& range)
        : m_block(block), m_range(range) {}

    KxGe::EntityId type(bool = KxGe::kPublicView) const override {
        return KxGe::kIntervalBoundBlock;
    }
    KxGeImpObject* copy() const override { return new KxGeImpIntervalBoundBlock(*this); }
    void eventTransformed(const KxGeLink&, const KxGeMatrix3d& matrix) override {
        m_block.transformBy(matrix);
    }

    const KxGeImpBoundBlock3d& block() const { return m_block; }
    const KxGeInterval& range() const { return m_range; }

private:
    KxGeImpBoundBlock3d m_block;
    KxGeInterval m_range;
};
