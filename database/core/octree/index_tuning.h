#pragma once

/// The numbers that steer the indexes of blocks, their filters and the octree beneath them.
struct KxDbIndexTuning {
    /// Entities above which a block is worth an index.
    int blockIndexThreshold = 1500;
    /// Entries for which a new list near the root, or a packed list, makes room.
    int rootEntryBlock = 50;
    /// Entries that a leaf holds before it splits, less twice its level.
    int leafCapacityBase = 100;
    /// Levels above this one always pass a box down to a child.
    int descentLevel = 4;
    /// Leaves at this level or deeper never split.
    int splitLevel = 6;
    int unused = 0;
    /// Per axis with extent, the share of a block that a query may cover before a full walk wins.
    double fullWalkFactor = 0.5;
    /// Estimates above these count as a walk of everything.
    double layerEstimateCap = 0.25;
    double spatialEstimateCap = 0.25;
    int highestOctantCode = 63;
    /// Entities without a place in the tree that a spatial index keeps at most.
    int mostUnindexed = 5000;
};

/// The one record of the library.
inline const KxDbIndexTuning& kxdbIndexTuning() {
    static const KxDbIndexTuning tuning;
    return tuning;
}
