#pragma once

// A block drawn again under the placement that it was drawn under before paints the same pixels
// again. While the outermost block reference of a walk is drawn, the copies of blocks inside it
// are remembered, so that a copy that cannot change the picture is passed over: the work stays
// bounded by what the device can show, and the picture stays the one that drawing every copy
// gives.
//
// A copy changes nothing when the same block was drawn under the same placement, with the same
// traits, and when nothing of another colour was painted since that copy began: painting the same
// pixels in the colour that they already have leaves them as they are. Whatever could break that
// (a change of colour, of drawing mode or of the palette, an image, an inverted or erased
// rectangle) is watched for on the device while the outermost reference is drawn.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "database/include/object_id.h"
#include "viewengine/include/tarvos.h"

namespace tarvos {

inline constexpr int kPlacementTraitCount = 17;

/// What decides the pixels that a block paints: the block, the matrices of the view's map, and
/// what the block's entities inherit from the view and the device.
struct BlockPlacement {
    KxDbObjectId block;
    Mat4 worldToPixel;
    Mat4 entityToPixel;
    Mat4 viewMatrix;
    Mat4 entityViewMatrix;
    Mat4 entityToWorld;
    Mat2 windowToPixel;
    Rect2 clip;
    Vec3 blockExtrusion;
    std::array<int64_t, kPlacementTraitCount> traits;
};

/// Whether two matrices map every point to within a negligible fraction of a device unit.
bool coincide(const Mat4& first, const Mat4& second);

class RepeatedBlocks {
public:
    /// Begins to remember copies for the view's walk, unless an outer reference did already.
    explicit RepeatedBlocks(ViewRecord& view);
    ~RepeatedBlocks();
    RepeatedBlocks(const RepeatedBlocks&) = delete;
    RepeatedBlocks& operator=(const RepeatedBlocks&) = delete;

    /// The copies of the outermost reference that the view is drawing, or null.
    static RepeatedBlocks* of(const ViewRecord& view);

    /// Draws the block through `drawBlock` unless a copy drawn before paints the same pixels.
    template <class Draw>
    int draw(KxDbObjectId block, Draw drawBlock) {
        const BlockPlacement placement = placementOf(block);
        if (isDrawnAlready(placement)) return DWG_OK;
        const PaintCounts before = m_counts;
        const int status = drawBlock();
        if (status == DWG_OK) remember(placement, before);
        return status;
    }

    /// Whether nothing has happened since `before` that could make painting anew differ from
    /// having painted once: true while the device saw no inverted rectangle and no drawing mode
    /// other than copying.
    bool isRepeatable(uint64_t unrepeatableBefore) const;
    uint64_t unrepeatableCount() const { return m_counts.unrepeatable; }

private:
    /// What the device has seen since the outermost reference began.
    struct PaintCounts {
        uint64_t changes = 0;       ///< of colour, mode, palette, or paint of many colours
        uint64_t unrepeatable = 0;  ///< of paint that a second pass would undo
    };

    struct Remembered {
        BlockPlacement placement;
        uint64_t changes;
    };

    BlockPlacement placementOf(KxDbObjectId block) const;
    bool isDrawnAlready(const BlockPlacement& placement) const;
    void remember(const BlockPlacement& placement, const PaintCounts& before);
    static size_t bucketOf(const BlockPlacement& placement);

    void watchDevice();
    void unwatchDevice();

    ViewRecord& m_view;
    bool m_isOutermost;
    DevOps m_savedOps{};
    PaintCounts m_counts;
    size_t m_rememberedCount = 0;
    uint64_t m_rememberedChanges = 0;  ///< the count of changes that the remembered copies saw
    std::unordered_map<size_t, std::vector<Remembered>> m_remembered;

    friend struct DeviceWatch;
};

}  // namespace tarvos
