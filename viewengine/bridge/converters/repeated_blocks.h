#pragma once

// A block drawn again where it paints the same pixels and files the same figures changes
// nothing. While the outermost block reference of a walk is drawn, the copies of blocks inside it
// are remembered, so that a copy that cannot change the picture is passed over: the work stays
// bounded by what the device can show, and the picture stays the one that drawing every copy
// gives.
//
// A copy changes nothing when the same block was drawn with the same traits and the same turn
// and scale, by a move in device space that leaves every coordinate it gave the device within
// the cell that the device rounds it to (a `ShiftWindow` of the device's `DeviceGrid`), and when
// nothing of another colour was painted since that copy began: painting the same pixels in the
// colour that they already have leaves them as they are. A copy whose output cannot be shown to
// move so (text, images, dashes, what lies beyond a surface's guard or the list's pen's reach, a
// dot outside a surface's clip, a device of another kind) is passed over only where it is drawn
// again in its own place. Whatever could break that (a change of colour, of drawing mode or of the
// palette, an image, an inverted or erased rectangle) is watched for on the device from the first
// copy that the outermost reference draws or holds until its end: the outermost reference's own
// copy is met by no other, since the walk ends with it, so a reference whose block holds no other
// copies gives the device no watch at all.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "database/include/object_id.h"
#include "viewengine/bridge/converters/device_grid.h"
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

/// Where a block that was drawn, or passed over, lies: the move in device space that the window
/// of its output allows is measured from `translation`.
struct CopyPlace {
    ShiftWindow window;
    Vec2 translation;
};

class RepeatedBlocks {
public:
    /// Begins to remember copies for the view's walk, unless an outer reference did already.
    explicit RepeatedBlocks(ViewRecord& view);
    ~RepeatedBlocks();
    RepeatedBlocks(const RepeatedBlocks&) = delete;
    RepeatedBlocks& operator=(const RepeatedBlocks&) = delete;

    /// The copies of the outermost reference that the view is drawing, or null.
    static RepeatedBlocks* of(const ViewRecord& view);

    /// Whether this one began the walk: the copy of its own reference, when it is a single one,
    /// can be drawn without `draw`, as nothing that follows it in the walk can meet it.
    bool beginsTheWalk() const { return m_isOutermost; }
    /// Watches the device from now on until the walk ends, unless it does already. Every copy
    /// that may be met by another is drawn while the device is watched.
    void watch();

    /// Whether drawing a copy of the block can change nothing that the device answers: a pick
    /// that has found the container that holds it, or a snap that holds every part of the block
    /// already. What draws the copy may pass it over then.
    bool addsNothing(KxDbObjectId block);

    /// Draws the block through `drawBlock` unless a copy drawn before paints the same pixels, or
    /// the device would learn nothing from it.
    template <class Draw>
    int draw(KxDbObjectId block, Draw drawBlock) {
        if (addsNothing(block)) return DWG_OK;
        watch();
        const BlockPlacement placement = placementOf(block);
        if (passOverCopyOf(placement)) return DWG_OK;
        const PaintCounts before = m_counts;
        beginFrame();
        const int status = drawBlock();
        const Frame frame = endFrame();
        m_lastCopy.reset();
        if (status == DWG_OK) remember(placement, before, frame);
        return status;
    }

    /// The place of the copy that the last `draw` drew or passed over, while copies moved from
    /// it by a shift that its window holds may be passed over: it painted in one colour, and
    /// nothing changed since. None otherwise.
    std::optional<CopyPlace> lastCopy() const;
    /// Passes over copies of the last one, moved from its place by offsets from `nearest` to
    /// `farthest` that its window holds.
    void passOverMoved(const CopyPlace& place, Vec2 nearest, Vec2 farthest);

    /// Passes over the copies after the one at `first` of a row of `count`, each at
    /// `translationAt(index)`, for as long as each paints what the copy at `place` painted.
    /// Answers the index of the last copy passed over, or `first`.
    template <class TranslationAt>
    int passOverRow(const CopyPlace& place, int first, int count, TranslationAt translationAt) {
        const auto isPassed = [&](int index) {
            return place.window.holds(offsetFrom(place, translationAt(index)));
        };
        // The offsets grow in step with the index, so the copies that the window holds are one
        // run from `first` on.
        int passed = first;
        int step = 1;
        while (passed + step < count && isPassed(passed + step)) {
            passed += step;
            step *= 2;
        }
        for (; step > 0; step /= 2) {
            if (passed + step < count && isPassed(passed + step)) passed += step;
        }
        if (passed > first) {
            passOverMoved(place, offsetFrom(place, translationAt(first + 1)),
                          offsetFrom(place, translationAt(passed)));
        }
        return passed;
    }

    /// What is drawn between these two is one group, such as a column of an array. The group
    /// answers its place, measured from `translation`, when what it painted can be passed over
    /// as the last copy's can.
    void beginGroup();
    std::optional<CopyPlace> endGroup(Vec2 translation);

    /// Whether nothing has happened since `before` that could make painting anew differ from
    /// having painted once: true while the device saw no inverted rectangle and no drawing mode
    /// other than copying.
    bool isRepeatable(uint64_t unrepeatableBefore) const;
    uint64_t unrepeatableCount() const { return m_counts.unrepeatable; }
    /// Whether the device cuts every filled area into lines of its own.
    bool hatchesFills() const { return m_grid && m_grid->hatchesFills(); }

    /// The device translation of the block drawn under the view's map.
    static Vec2 translationOf(const Mat4& worldToPixel);
    static Vec2 offsetFrom(const CopyPlace& place, Vec2 translation) {
        return {translation.x - place.translation.x, translation.y - place.translation.y};
    }

private:
    /// What the device has seen since the outermost reference began.
    struct PaintCounts {
        uint64_t changes = 0;       ///< of colour, mode, palette, or paint of many colours
        uint64_t unrepeatable = 0;  ///< of paint that a second pass would undo
    };

    /// What a copy, or a group of copies, gave the device while it was drawn.
    struct Frame {
        ShiftWindow window = ShiftWindow::unbounded();
        bool isMovable = true;  ///< each coordinate given was kept in the window
        bool gaveAny = false;
        bool hasPosition = false;  ///< the pen was moved within it, so lines start in it
        uint64_t changesAtStart = 0;
    };

    struct Remembered {
        BlockPlacement placement;
        uint64_t changes;
        bool isMovable;
        CopyPlace place;
    };

    BlockPlacement placementOf(KxDbObjectId block) const;
    /// The entities that the copies of a block draw, nested blocks' among them; none where the
    /// block holds anything whose hits a snap could take otherwise than one for each entity.
    const std::optional<std::vector<DwgEntId>>& partsOf(KxDbObjectId block);
    std::optional<std::vector<DwgEntId>> findPartsOf(KxDbObjectId block);
    /// Passes over the copy when a remembered one paints the same pixels, and counts it in the
    /// frame of the copy that holds it.
    bool passOverCopyOf(const BlockPlacement& placement);
    const Remembered* coincidentCopyOf(const BlockPlacement& placement) const;
    const Remembered* movedCopyOf(const BlockPlacement& placement) const;
    void remember(const BlockPlacement& placement, const PaintCounts& before, const Frame& frame);
    void forgetAll();
    static size_t bucketOf(const BlockPlacement& placement);
    static size_t kindOf(const BlockPlacement& placement);

    void beginFrame();
    Frame endFrame();
    /// What the frame of the copy being drawn learns of the device's output.
    /// A point of a figure, which the device may clip as whole pixels, or a dot, which it draws
    /// only inside its clip.
    enum class PointKind { ofFigure, dot };
    void notePoint(Vec2 point, PointKind kind = PointKind::ofFigure);
    void noteMove(Vec2 point, bool isDashed, PointKind kind = PointKind::ofFigure);
    void noteLine(Vec2 point, bool isDashed);
    void noteCircle(const Rect2& bounds);
    void noteUnmovable();
    void noteWindow(const ShiftWindow& window, Vec2 nearest, Vec2 farthest);

    void watchDevice();
    void unwatchDevice();
    /// A device that changes its own operations, as for a new linetype, gets the watch again.
    void rewatchDevice();

    ViewRecord& m_view;
    bool m_isOutermost;
    bool m_isWatching = false;
    /// The device's own operations, from the moment it is first watched.
    std::optional<DevOps> m_savedOps;
    PaintCounts m_counts;
    std::vector<Frame> m_frames;
    std::optional<DeviceGrid> m_grid;
    std::optional<CopyPlace> m_lastCopy;
    uint64_t m_lastCopyChanges = 0;

    std::vector<Remembered> m_rememberedCopies;
    uint64_t m_rememberedChanges = 0;  ///< the count of changes that the remembered copies saw
    /// Remembered copies by block and placement, to within a share of a device unit.
    std::unordered_map<size_t, std::vector<size_t>> m_byPlace;
    /// Remembered copies that can be moved, by block, turn and traits, the latest last.
    std::unordered_map<size_t, std::vector<size_t>> m_byKind;
    /// The parts of the blocks that a snap has asked about.
    std::unordered_map<KxDbObjectId, std::optional<std::vector<DwgEntId>>> m_partsOfBlock;

    friend struct DeviceWatch;
};

}  // namespace tarvos
