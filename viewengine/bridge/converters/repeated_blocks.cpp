#include "viewengine/bridge/converters/repeated_blocks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "viewengine/model/drawing_record.h"
#include "viewengine/render/views/drawing_view.h"

namespace tarvos {

namespace {

/// Two placements coincide when no entry of their matrices differs by more than this share of
/// the largest entry: far less than a device unit for any picture that fits in memory.
constexpr double kCoincidence = 1e-12;

/// Buckets of the remembered copies are a sixty-fourth of a device unit wide.
constexpr double kBucketsPerDeviceUnit = 64;

/// Beyond this many remembered copies all are forgotten, and remembering begins anew: memory
/// stays bounded too.
constexpr size_t kMostRemembered = 1 << 16;

RepeatedBlocks* g_outermost = nullptr;

double largestEntryOf(const Mat4& matrix) {
    double largest = 0;
    for (const double entry : matrix.m) largest = std::max(largest, std::abs(entry));
    return largest;
}

bool coincidePlanar(const Mat2& first, const Mat2& second) {
    const double first6[] = {first.a, first.b, first.c, first.d, first.e, first.f};
    const double second6[] = {second.a, second.b, second.c, second.d, second.e, second.f};
    double largest = 0;
    for (const double entry : first6) largest = std::max(largest, std::abs(entry));
    for (int i = 0; i < 6; ++i) {
        if (std::abs(first6[i] - second6[i]) > kCoincidence * largest) return false;
    }
    return true;
}

bool sameRect(const Rect2& first, const Rect2& second) {
    return first.x0 == second.x0 && first.y0 == second.y0 && first.x1 == second.x1 &&
           first.y1 == second.y1;
}

bool sameVector(const Vec3& first, const Vec3& second) {
    return first.x == second.x && first.y == second.y && first.z == second.z;
}

bool samePlacement(const BlockPlacement& first, const BlockPlacement& second) {
    return first.block == second.block && first.traits == second.traits &&
           sameRect(first.clip, second.clip) &&
           sameVector(first.blockExtrusion, second.blockExtrusion) &&
           coincide(first.worldToPixel, second.worldToPixel) &&
           coincide(first.entityToPixel, second.entityToPixel) &&
           coincide(first.viewMatrix, second.viewMatrix) &&
           coincide(first.entityViewMatrix, second.entityViewMatrix) &&
           coincide(first.entityToWorld, second.entityToWorld) &&
           coincidePlanar(first.windowToPixel, second.windowToPixel);
}

int64_t bitsOf(double value) {
    return std::bit_cast<int64_t>(value);
}

}  // namespace

bool coincide(const Mat4& first, const Mat4& second) {
    const double tolerance = kCoincidence * std::max(largestEntryOf(first), largestEntryOf(second));
    for (size_t i = 0; i < std::size(first.m); ++i) {
        if (std::abs(first.m[i] - second.m[i]) > tolerance) return false;
    }
    return true;
}

/// The device operations that are watched while the outermost reference is drawn. Each notes
/// what it sees, then does what the device's own operation does.
struct DeviceWatch {
    static DevOps& saved() { return g_outermost->m_savedOps; }
    static void noteChange() { ++g_outermost->m_counts.changes; }
    static void noteUnrepeatable() {
        noteChange();
        ++g_outermost->m_counts.unrepeatable;
    }

    static void setColor(DevRecord* dev, int colour) {
        if (colour != dev->attributes.colour) noteChange();
        saved().setColor(dev, colour);
    }
    static void setTextColor(DevRecord* dev, int colour) {
        noteChange();
        saved().setTextColor(dev, colour);
    }
    static void setBackground(DevRecord* dev, int colour) {
        noteChange();
        saved().setBackground(dev, colour);
    }
    static void setPaletteEntry(DevRecord* dev, int index, uint32_t value) {
        noteChange();
        saved().setPaletteEntry(dev, index, value);
    }
    static void resetAttributes(DevRecord* dev) {
        noteChange();
        saved().resetAttributes(dev);
    }
    static void setAttributes(DevRecord* dev, const DevAttributes* attributes) {
        noteChange();
        if (attributes && attributes->drawMode != DEV_MODE_COPY) noteUnrepeatable();
        saved().setAttributes(dev, attributes);
    }
    static void setDrawMode(DevRecord* dev, int mode) {
        noteChange();
        if (mode != DEV_MODE_COPY) noteUnrepeatable();
        saved().setDrawMode(dev, mode);
    }
    static void invertRect(DevRecord* dev, const Rect2* rect) {
        noteUnrepeatable();
        saved().invertRect(dev, rect);
    }
    static void eraseRect(DevRecord* dev, const Rect2* rect) {
        noteChange();
        saved().eraseRect(dev, rect);
    }
    static void drawImage(DevRecord* dev, const DevImage* image) {
        noteChange();
        saved().drawImage(dev, image);
    }
};

RepeatedBlocks::RepeatedBlocks(ViewRecord& view) : m_view(view), m_isOutermost(!g_outermost) {
    if (!m_isOutermost) return;
    g_outermost = this;
    watchDevice();
}

RepeatedBlocks::~RepeatedBlocks() {
    if (!m_isOutermost) return;
    unwatchDevice();
    g_outermost = nullptr;
}

RepeatedBlocks* RepeatedBlocks::of(const ViewRecord& view) {
    const bool isThisView = g_outermost && &g_outermost->m_view == &view;
    return isThisView ? g_outermost : nullptr;
}

bool RepeatedBlocks::isRepeatable(uint64_t unrepeatableBefore) const {
    return m_counts.unrepeatable == unrepeatableBefore;
}

void RepeatedBlocks::watchDevice() {
    DevOps& ops = m_view.dev->ops;
    m_savedOps = ops;
    ops.setColor = DeviceWatch::setColor;
    ops.setTextColor = DeviceWatch::setTextColor;
    ops.setBackground = DeviceWatch::setBackground;
    ops.setPaletteEntry = DeviceWatch::setPaletteEntry;
    ops.resetAttributes = DeviceWatch::resetAttributes;
    ops.setAttributes = DeviceWatch::setAttributes;
    ops.setDrawMode = DeviceWatch::setDrawMode;
    ops.invertRect = DeviceWatch::invertRect;
    ops.eraseRect = DeviceWatch::eraseRect;
    ops.drawImage = DeviceWatch::drawImage;
}

void RepeatedBlocks::unwatchDevice() {
    DevOps& ops = m_view.dev->ops;
    ops.setColor = m_savedOps.setColor;
    ops.setTextColor = m_savedOps.setTextColor;
    ops.setBackground = m_savedOps.setBackground;
    ops.setPaletteEntry = m_savedOps.setPaletteEntry;
    ops.resetAttributes = m_savedOps.resetAttributes;
    ops.setAttributes = m_savedOps.setAttributes;
    ops.setDrawMode = m_savedOps.setDrawMode;
    ops.invertRect = m_savedOps.invertRect;
    ops.eraseRect = m_savedOps.eraseRect;
    ops.drawImage = m_savedOps.drawImage;
}

BlockPlacement RepeatedBlocks::placementOf(KxDbObjectId block) const {
    const MapRecord& map = *m_view.map;
    const ViewRenderState& state = m_view.state;
    const DwgRecord& dwg = *drawingOf(m_view);
    const DevRecord& dev = *m_view.dev;
    const DevAttributes& pen = dev.attributes;
    return {block,
            map.worldToPixel,
            map.entityToPixel,
            map.viewMatrix,
            map.entityViewMatrix,
            map.entityToWorld,
            map.windowToPixel,
            dev.clip,
            state.blockExtrusion,
            {state.colour, state.byBlockColour, state.devicePattern, state.byBlockLinetype,
             state.layerIndex, state.sequence, state.viewportIndex, dwg.inheritLayer, dwg.curBlock,
             pen.colour, pen.drawMode, pen.lineStyle, pen.patternActive, pen.dashIndex,
             bitsOf(pen.lineWidth), bitsOf(pen.secondLineWidth), int64_t{dev.userHandle}}};
}

size_t RepeatedBlocks::bucketOf(const BlockPlacement& placement) {
    const Mat4& matrix = placement.worldToPixel;
    constexpr int kTranslationX = 12;
    constexpr int kTranslationY = 13;
    const auto cell = [&](int entry) {
        return std::hash<double>{}(std::round(matrix.m[entry] * kBucketsPerDeviceUnit));
    };
    const size_t block = std::hash<KxDbObjectId>{}(placement.block);
    constexpr size_t kMix = 0x9e3779b97f4a7c15u;
    return ((block * kMix) ^ cell(kTranslationX)) * kMix ^ cell(kTranslationY);
}

bool RepeatedBlocks::isDrawnAlready(const BlockPlacement& placement) const {
    const auto bucket = m_remembered.find(bucketOf(placement));
    if (bucket == m_remembered.end()) return false;
    return std::any_of(bucket->second.begin(), bucket->second.end(), [&](const Remembered& copy) {
        return copy.changes == m_counts.changes && samePlacement(copy.placement, placement);
    });
}

void RepeatedBlocks::remember(const BlockPlacement& placement, const PaintCounts& before) {
    // A block that painted in more than one colour, or left the view or the device otherwise
    // than it found them, would not leave the picture as a skipped copy does.
    if (m_counts.changes != before.changes) return;
    if (placementOf(placement.block).traits != placement.traits) return;
    // Copies remembered before a change of colour can never be matched again.
    const bool isStale = m_rememberedCount > 0 && m_rememberedChanges != before.changes;
    if (isStale || m_rememberedCount == kMostRemembered) {
        m_remembered.clear();
        m_rememberedCount = 0;
    }
    m_remembered[bucketOf(placement)].push_back({placement, before.changes});
    m_rememberedChanges = before.changes;
    ++m_rememberedCount;
}

}  // namespace tarvos
