#include "viewengine/bridge/converters/repeated_blocks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "database/include/block_reference.h"
#include "database/include/object_iterator.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/picking/pick_device.h"
#include "viewengine/render/picking/snap_candidates.h"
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

/// How many of the latest remembered copies of a kind, or of a place, a new copy is held against.
/// A copy that matches none of them is drawn.
constexpr size_t kCopiesSought = 64;

/// The classes of entity that a snap takes as one candidate each, from the first of their copies
/// that is hit, and the classes of block reference whose parts are those of their blocks.
constexpr std::string_view kPartClasses[] = {
    "KxDbLine", "KxDbPolyline", "KxDbArc",   "KxDbCircle",  "KxDbPoint",
    "KxDbFace", "KxDbSolid",    "KxDbTrace", "KxDbEllipse", "KxDbText"};
constexpr std::string_view kReferenceClasses[] = {"KxDbBlockReference", "KxDbMInsertBlock"};
/// A block of more parts than this is not looked into: each copy would take longer to check.
constexpr size_t kMostParts = 64;

constexpr int kTranslationX = 12;
constexpr int kTranslationY = 13;
constexpr int kTranslationZ = 14;

RepeatedBlocks* g_outermost = nullptr;

bool isTranslationEntry(size_t entry) {
    return entry == kTranslationX || entry == kTranslationY || entry == kTranslationZ;
}

/// The largest entry of the matrix that moves (`isMove`), or the largest of the others.
double largestEntryOf(const Mat4& matrix, bool isMove) {
    double largest = 0;
    for (size_t entry = 0; entry < std::size(matrix.m); ++entry) {
        if (isTranslationEntry(entry) == isMove) {
            largest = std::max(largest, std::abs(matrix.m[entry]));
        }
    }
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

/// Whether the two matrices turn and scale alike, to the bit.
bool sameTurn(const Mat4& first, const Mat4& second) {
    for (size_t entry = 0; entry < std::size(first.m); ++entry) {
        if (isTranslationEntry(entry)) continue;
        if (bitsOf(first.m[entry]) != bitsOf(second.m[entry])) return false;
    }
    return true;
}

bool isAffine(const Mat4& matrix) {
    constexpr int kPerspectiveEntries[] = {3, 7, 11};
    constexpr int kLastEntry = 15;
    for (const int entry : kPerspectiveEntries) {
        if (matrix.m[entry] != 0) return false;
    }
    return matrix.m[kLastEntry] == 1;
}

Vec2 entityOffsetOf(const BlockPlacement& placement) {
    const Mat4& entity = placement.entityToPixel;
    const Mat4& world = placement.worldToPixel;
    return {entity.m[kTranslationX] - world.m[kTranslationX],
            entity.m[kTranslationY] - world.m[kTranslationY]};
}

/// Whether a copy under `second` is one under `first` moved in device space only: the same
/// block with the same traits, turn and scale in every matrix, and the same view.
bool sameKind(const BlockPlacement& first, const BlockPlacement& second) {
    const Vec2 firstOffset = entityOffsetOf(first);
    const Vec2 secondOffset = entityOffsetOf(second);
    return first.block == second.block && first.traits == second.traits &&
           sameRect(first.clip, second.clip) &&
           sameVector(first.blockExtrusion, second.blockExtrusion) &&
           isAffine(first.worldToPixel) && isAffine(first.entityToPixel) &&
           sameTurn(first.worldToPixel, second.worldToPixel) &&
           sameTurn(first.entityToPixel, second.entityToPixel) &&
           sameTurn(first.viewMatrix, second.viewMatrix) &&
           sameTurn(first.entityViewMatrix, second.entityViewMatrix) &&
           sameTurn(first.entityToWorld, second.entityToWorld) &&
           bitsOf(firstOffset.x) == bitsOf(secondOffset.x) &&
           bitsOf(firstOffset.y) == bitsOf(secondOffset.y) &&
           std::memcmp(&first.windowToPixel, &second.windowToPixel, sizeof(Mat2)) == 0;
}

template <size_t Count>
bool isOneOf(std::string_view name, const std::string_view (&names)[Count]) {
    return std::ranges::find(names, name) != std::end(names);
}

bool hasAttributes(const KxDbBlockReference& reference) {
    const std::unique_ptr<KxDbObjectIterator> walk(reference.attributeIterator());
    return walk && !walk->done();
}

void addOnce(std::vector<DwgEntId>& parts, DwgEntId part) {
    if (std::ranges::find(parts, part) == parts.end()) parts.push_back(part);
}

Vec2 difference(Vec2 first, Vec2 second) {
    return {first.x - second.x, first.y - second.y};
}

}  // namespace

bool coincide(const Mat4& first, const Mat4& second) {
    // The sums that place a copy round its move by a share of the move itself, and its turn and
    // scale by a share of those: a tolerance taken from the scale would let copies of a drawing
    // in small units, or seen close, lie a share of a pixel apart, and light other pixels.
    const auto toleranceOf = [&](bool isMove) {
        const double largest =
            std::max(largestEntryOf(first, isMove), largestEntryOf(second, isMove));
        return kCoincidence * (isMove ? std::max(largest, 1.0) : largest);
    };
    const double moveTolerance = toleranceOf(true);
    const double turnTolerance = toleranceOf(false);
    for (size_t i = 0; i < std::size(first.m); ++i) {
        const double tolerance = isTranslationEntry(i) ? moveTolerance : turnTolerance;
        if (std::abs(first.m[i] - second.m[i]) > tolerance) return false;
    }
    return true;
}

/// The device operations that are watched while the outermost reference is drawn. Each notes
/// what it sees, then does what the device's own operation does.
struct DeviceWatch {
    static RepeatedBlocks& copies() { return *g_outermost; }
    static DevOps& saved() { return *g_outermost->m_savedOps; }
    static void noteChange() { ++g_outermost->m_counts.changes; }
    static void noteUnrepeatable() {
        noteChange();
        ++g_outermost->m_counts.unrepeatable;
    }
    static bool isDashed(const DevRecord* dev) {
        return dev->attributes.patternActive || dev->pattern.count > 1;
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
    static void setLinetype(DevRecord* dev, const LtypePattern* pattern) {
        saved().setLinetype(dev, pattern);
        copies().rewatchDevice();
    }
    static void invertRect(DevRecord* dev, const Rect2* rect) {
        noteUnrepeatable();
        copies().noteUnmovable();
        saved().invertRect(dev, rect);
    }
    static void eraseRect(DevRecord* dev, const Rect2* rect) {
        noteChange();
        copies().noteUnmovable();
        saved().eraseRect(dev, rect);
    }
    static void drawImage(DevRecord* dev, const DevImage* image) {
        noteChange();
        copies().noteUnmovable();
        saved().drawImage(dev, image);
    }

    // The figures whose coordinates the device rounds as they are given.
    static void moveTo(DevRecord* dev, Vec2 point) {
        copies().noteMove(point, isDashed(dev));
        saved().moveTo(dev, point);
    }
    static void lineTo(DevRecord* dev, Vec2 point) {
        copies().noteLine(point, isDashed(dev));
        saved().lineTo(dev, point);
    }
    static void rawMoveTo(DevRecord* dev, Vec2 point) {
        copies().noteMove(point, false);
        saved().rawMoveTo(dev, point);
    }
    static void rawLineTo(DevRecord* dev, Vec2 point) {
        copies().noteLine(point, false);
        saved().rawLineTo(dev, point);
    }
    // The runs go through the watched moves and lines, which note each point.
    static void strokes(DevRecord* dev, int runCount, const int* counts, const Vec2* points) {
        devStrokesAsMoves(dev, runCount, counts, points);
    }
    // So does a whole line.
    static void line(DevRecord* dev, Vec2 start, Vec2 end) { devLineAsMoves(dev, start, end); }
    static void point(DevRecord* dev, Vec2 point) {
        copies().noteMove(point, false, RepeatedBlocks::PointKind::dot);
        saved().point(dev, point);
    }
    static void polyline(DevRecord* dev, int count, const Vec2* points) {
        if (isDashed(dev)) copies().noteUnmovable();
        for (int i = 0; i < count; ++i) copies().notePoint(points[i]);
        saved().polyline(dev, count, points);
    }
    static int polygon(DevRecord* dev, int count, const Vec2* points, int fill) {
        // A hatched fill is drawn as lines of the device's own, as any fill is on some devices.
        const bool isHatched = fill >= DEV_FILL_HATCHED;
        if (isHatched || (fill != DEV_FILL_NONE && copies().hatchesFills())) {
            copies().noteUnmovable();
        }
        for (int i = 0; i < count; ++i) copies().notePoint(points[i]);
        return saved().polygon(dev, count, points, fill);
    }
    static void beginEntity(DevRecord* dev, DwgRecord* dwg, const DwgEntRecord* record) {
        // A snap takes every hit of an MLINE, not its first only.
        if (record && record->header.type == DWG_ENT_MLINE) copies().noteUnmovable();
        saved().beginEntity(dev, dwg, record);
    }
    static void circle(DevRecord* dev, const Rect2* bounds) {
        copies().noteCircle(*bounds);
        saved().circle(dev, bounds);
    }

    // The figures that the device turns into coordinates of its own, or draws from the place of
    // its pen.
    static void arc(DevRecord* dev, const Rect2* bounds, double start, double end) {
        copies().noteUnmovable();
        saved().arc(dev, bounds, start, end);
    }
    static void quadOutline(DevRecord* dev, const Vec2* corners) {
        copies().noteUnmovable();
        saved().quadOutline(dev, corners);
    }
    static void quadFill(DevRecord* dev, const Vec2* corners) {
        copies().noteUnmovable();
        saved().quadFill(dev, corners);
    }
    static void ray(DevRecord* dev, Vec2 base, Vec2 through) {
        copies().noteUnmovable();
        saved().ray(dev, base, through);
    }
    static void xline(DevRecord* dev, Vec2 first, Vec2 second) {
        copies().noteUnmovable();
        saved().xline(dev, first, second);
    }
    static void hatchFill(DevRecord* dev, int count, const Vec2* points) {
        copies().noteUnmovable();
        saved().hatchFill(dev, count, points);
    }
    static void frameRect(DevRecord* dev, const Rect2* rect) {
        copies().noteUnmovable();
        saved().frameRect(dev, rect);
    }
    static void fillRect(DevRecord* dev, const Rect2* rect) {
        copies().noteUnmovable();
        saved().fillRect(dev, rect);
    }
    static void deviceText(DevRecord* dev, const char* text) {
        copies().noteUnmovable();
        saved().deviceText(dev, text);
    }
    static void deviceText2(DevRecord* dev, const char* text) {
        copies().noteUnmovable();
        saved().deviceText2(dev, text);
    }
    static int filledContours(DevRecord* dev, int contourCount, const int* counts,
                              const Vec2* points) {
        copies().noteUnmovable();
        return saved().filledContours(dev, contourCount, counts, points);
    }
};

RepeatedBlocks::RepeatedBlocks(ViewRecord& view) : m_view(view), m_isOutermost(!g_outermost) {
    if (!m_isOutermost) return;
    g_outermost = this;
    m_grid = DeviceGrid::of(*m_view.dev);
}

RepeatedBlocks::~RepeatedBlocks() {
    if (!m_isOutermost) return;
    if (m_isWatching) unwatchDevice();
    g_outermost = nullptr;
}

void RepeatedBlocks::watch() {
    if (m_isWatching) return;
    m_isWatching = true;
    watchDevice();
}

RepeatedBlocks* RepeatedBlocks::of(const ViewRecord& view) {
    const bool isThisView = g_outermost && &g_outermost->m_view == &view;
    return isThisView ? g_outermost : nullptr;
}

bool RepeatedBlocks::isRepeatable(uint64_t unrepeatableBefore) const {
    return m_counts.unrepeatable == unrepeatableBefore;
}

Vec2 RepeatedBlocks::translationOf(const Mat4& worldToPixel) {
    return {worldToPixel.m[kTranslationX], worldToPixel.m[kTranslationY]};
}

/// Each watched operation with the one that it stands for, where the device has it.
template <class Visit>
void forEachWatched(DevOps& ops, DevOps& saved, Visit visit) {
    visit(ops.setColor, saved.setColor, DeviceWatch::setColor);
    visit(ops.setTextColor, saved.setTextColor, DeviceWatch::setTextColor);
    visit(ops.setBackground, saved.setBackground, DeviceWatch::setBackground);
    visit(ops.setPaletteEntry, saved.setPaletteEntry, DeviceWatch::setPaletteEntry);
    visit(ops.resetAttributes, saved.resetAttributes, DeviceWatch::resetAttributes);
    visit(ops.setAttributes, saved.setAttributes, DeviceWatch::setAttributes);
    visit(ops.setDrawMode, saved.setDrawMode, DeviceWatch::setDrawMode);
    visit(ops.setLinetype, saved.setLinetype, DeviceWatch::setLinetype);
    visit(ops.invertRect, saved.invertRect, DeviceWatch::invertRect);
    visit(ops.eraseRect, saved.eraseRect, DeviceWatch::eraseRect);
    visit(ops.drawImage, saved.drawImage, DeviceWatch::drawImage);
    visit(ops.moveTo, saved.moveTo, DeviceWatch::moveTo);
    visit(ops.lineTo, saved.lineTo, DeviceWatch::lineTo);
    visit(ops.rawMoveTo, saved.rawMoveTo, DeviceWatch::rawMoveTo);
    visit(ops.rawLineTo, saved.rawLineTo, DeviceWatch::rawLineTo);
    visit(ops.strokes, saved.strokes, DeviceWatch::strokes);
    visit(ops.line, saved.line, DeviceWatch::line);
    visit(ops.point, saved.point, DeviceWatch::point);
    visit(ops.polyline, saved.polyline, DeviceWatch::polyline);
    visit(ops.polygon, saved.polygon, DeviceWatch::polygon);
    visit(ops.circle, saved.circle, DeviceWatch::circle);
    visit(ops.arc, saved.arc, DeviceWatch::arc);
    visit(ops.quadOutline, saved.quadOutline, DeviceWatch::quadOutline);
    visit(ops.quadFill, saved.quadFill, DeviceWatch::quadFill);
    visit(ops.ray, saved.ray, DeviceWatch::ray);
    visit(ops.xline, saved.xline, DeviceWatch::xline);
    visit(ops.hatchFill, saved.hatchFill, DeviceWatch::hatchFill);
    visit(ops.frameRect, saved.frameRect, DeviceWatch::frameRect);
    visit(ops.fillRect, saved.fillRect, DeviceWatch::fillRect);
    visit(ops.deviceText, saved.deviceText, DeviceWatch::deviceText);
    visit(ops.deviceText2, saved.deviceText2, DeviceWatch::deviceText2);
    visit(ops.filledContours, saved.filledContours, DeviceWatch::filledContours);
    visit(ops.beginEntity, saved.beginEntity, DeviceWatch::beginEntity);
}

void RepeatedBlocks::watchDevice() {
    DevOps& ops = m_view.dev->ops;
    m_savedOps = ops;
    forEachWatched(ops, *m_savedOps, [](auto& op, auto&, auto watch) {
        // A device without an operation keeps its absence, which means something.
        if (op) op = watch;
    });
}

void RepeatedBlocks::rewatchDevice() {
    DevOps& ops = m_view.dev->ops;
    forEachWatched(ops, *m_savedOps, [](auto& op, auto& saved, auto watch) {
        if (op == watch) return;
        saved = op;
        if (op) op = watch;
    });
}

void RepeatedBlocks::unwatchDevice() {
    DevOps& ops = m_view.dev->ops;
    forEachWatched(ops, *m_savedOps, [](auto& op, auto& saved, auto watch) {
        if (op == watch) op = saved;
    });
}

void RepeatedBlocks::beginFrame() {
    Frame frame;
    frame.changesAtStart = m_counts.changes;
    m_frames.push_back(frame);
}

RepeatedBlocks::Frame RepeatedBlocks::endFrame() {
    const Frame frame = m_frames.back();
    m_frames.pop_back();
    if (m_frames.empty()) return frame;
    // What the copy gave moves with the copy that holds it.
    Frame& holder = m_frames.back();
    holder.window.keepWithin(frame.window, {0, 0});
    holder.isMovable = holder.isMovable && frame.isMovable;
    holder.gaveAny = holder.gaveAny || frame.gaveAny;
    holder.hasPosition = holder.hasPosition || frame.hasPosition;
    return frame;
}

void RepeatedBlocks::notePoint(Vec2 point, PointKind kind) {
    if (m_frames.empty()) return;
    Frame& frame = m_frames.back();
    frame.gaveAny = true;
    if (!frame.isMovable) return;
    const auto keep = kind == PointKind::dot ? &DeviceGrid::keepDot : &DeviceGrid::keepPoint;
    if (!m_grid || !((*m_grid).*keep)(point, frame.window)) frame.isMovable = false;
}

void RepeatedBlocks::noteMove(Vec2 point, bool isDashed, PointKind kind) {
    if (m_frames.empty()) return;
    Frame& frame = m_frames.back();
    // A run that goes on from the place where the copy began is drawn as one with what came
    // before it.
    const Vec2 position = m_view.dev->attributes.position;
    const bool goesOn = point.x == position.x && point.y == position.y;
    if (isDashed || (!frame.hasPosition && goesOn)) frame.isMovable = false;
    frame.hasPosition = true;
    notePoint(point, kind);
}

void RepeatedBlocks::noteLine(Vec2 point, bool isDashed) {
    if (m_frames.empty()) return;
    Frame& frame = m_frames.back();
    // A line from where the pen was before the copy began does not move with the copy.
    if (isDashed || !frame.hasPosition) frame.isMovable = false;
    if (m_grid && !m_grid->takesBySides(m_view.dev->attributes.position, point)) {
        frame.isMovable = false;
    }
    notePoint(point);
}

void RepeatedBlocks::noteCircle(const Rect2& bounds) {
    if (m_frames.empty()) return;
    Frame& frame = m_frames.back();
    frame.gaveAny = true;
    if (!frame.isMovable) return;
    if (!m_grid || !m_grid->keepCircle(bounds, frame.window)) frame.isMovable = false;
}

void RepeatedBlocks::noteUnmovable() {
    if (m_frames.empty()) return;
    m_frames.back().gaveAny = true;
    m_frames.back().isMovable = false;
}

void RepeatedBlocks::noteWindow(const ShiftWindow& window, Vec2 nearest, Vec2 farthest) {
    // The filed shifts are an interval on each axis: holding both ends, they hold every offset
    // between.
    const bool isFiledAlike = window.holdsFiled(nearest) && window.holdsFiled(farthest);
    if (m_grid && !isFiledAlike) m_grid->noteFiledAsShown();
    if (m_frames.empty()) return;
    Frame& frame = m_frames.back();
    frame.gaveAny = true;
    frame.window.keepWithinAll(window, nearest, farthest);
}

bool RepeatedBlocks::addsNothing(KxDbObjectId block) {
    if (m_view.dev->driverId != DEV_DRIVER_PICK) return false;
    if (pickIsDecided(m_view)) return true;
    // The engine numbers the entities of an external reference's drawing on their own.
    if (!drawingOf(m_view)->xrefs.empty()) return false;
    const std::optional<std::vector<DwgEntId>>& parts = partsOf(block);
    return parts && snapHoldsEvery(*m_view.dev, *parts);
}

const std::optional<std::vector<DwgEntId>>& RepeatedBlocks::partsOf(KxDbObjectId block) {
    const auto known = m_partsOfBlock.find(block);
    if (known != m_partsOfBlock.end()) return known->second;
    // A block that holds itself is found here again while it is looked into: it has none.
    m_partsOfBlock[block] = std::nullopt;
    std::optional<std::vector<DwgEntId>> parts = findPartsOf(block);
    return m_partsOfBlock[block] = std::move(parts);
}

std::optional<std::vector<DwgEntId>> RepeatedBlocks::findPartsOf(KxDbObjectId blockId) {
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block || block->isFromExternalReference()) return std::nullopt;
    DwgRecord& dwg = *drawingOf(m_view);
    std::vector<DwgEntId> parts;
    const auto addPartsOf = [&](KxDbObjectId id) {
        const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        if (!entity) return DWG_FAILED;
        const std::string_view kind = orEmpty(entity->isA()->name());
        if (isOneOf(kind, kPartClasses)) {
            addOnce(parts, entityIdOf(dwg, id));
        } else if (isOneOf(kind, kReferenceClasses)) {
            const auto& reference = static_cast<const KxDbBlockReference&>(*entity);
            // Each attribute is an entity of its own, drawn by the reference that holds it.
            if (hasAttributes(reference)) return DWG_FAILED;
            const std::optional<std::vector<DwgEntId>>& inner =
                partsOf(reference.blockTableRecord());
            if (!inner) return DWG_FAILED;
            for (const DwgEntId part : *inner) addOnce(parts, part);
        } else {
            return DWG_FAILED;
        }
        return parts.size() > kMostParts ? DWG_FAILED : DWG_OK;
    };
    if (forEachEntityId(*block, addPartsOf) != DWG_OK) return std::nullopt;
    return parts;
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
    const auto cell = [&](int entry) {
        return std::hash<double>{}(std::round(matrix.m[entry] * kBucketsPerDeviceUnit));
    };
    const size_t block = std::hash<KxDbObjectId>{}(placement.block);
    constexpr size_t kMix = 0x9e3779b97f4a7c15u;
    return ((block * kMix) ^ cell(kTranslationX)) * kMix ^ cell(kTranslationY);
}

size_t RepeatedBlocks::kindOf(const BlockPlacement& placement) {
    constexpr size_t kMix = 0x9e3779b97f4a7c15u;
    size_t kind = std::hash<KxDbObjectId>{}(placement.block);
    for (const int64_t trait : placement.traits) kind = (kind * kMix) ^ std::hash<int64_t>{}(trait);
    for (size_t entry = 0; entry < std::size(placement.worldToPixel.m); ++entry) {
        if (isTranslationEntry(entry)) continue;
        kind = (kind * kMix) ^ std::hash<double>{}(placement.worldToPixel.m[entry]);
    }
    return kind;
}

const RepeatedBlocks::Remembered* RepeatedBlocks::movedCopyOf(
    const BlockPlacement& placement) const {
    if (!m_grid) return nullptr;
    const auto kind = m_byKind.find(kindOf(placement));
    if (kind == m_byKind.end()) return nullptr;
    const Vec2 translation = translationOf(placement.worldToPixel);
    const std::vector<size_t>& indexes = kind->second;
    const size_t sought = std::min(indexes.size(), kCopiesSought);
    for (size_t i = 0; i < sought; ++i) {
        const Remembered& copy = m_rememberedCopies[indexes[indexes.size() - 1 - i]];
        if (copy.changes != m_counts.changes) continue;
        const Vec2 offset = difference(translation, copy.place.translation);
        if (copy.place.window.holds(offset) && sameKind(copy.placement, placement)) return &copy;
    }
    return nullptr;
}

const RepeatedBlocks::Remembered* RepeatedBlocks::coincidentCopyOf(
    const BlockPlacement& placement) const {
    const auto bucket = m_byPlace.find(bucketOf(placement));
    if (bucket == m_byPlace.end()) return nullptr;
    // Copies that lie apart by less than a bucket's width fill one bucket: only the latest are
    // held against, so that the work for each copy stays bounded.
    const std::vector<size_t>& indexes = bucket->second;
    const size_t sought = std::min(indexes.size(), kCopiesSought);
    for (size_t i = 0; i < sought; ++i) {
        const Remembered& copy = m_rememberedCopies[indexes[indexes.size() - 1 - i]];
        if (copy.changes == m_counts.changes && samePlacement(copy.placement, placement)) {
            return &copy;
        }
    }
    return nullptr;
}

bool RepeatedBlocks::passOverCopyOf(const BlockPlacement& placement) {
    m_lastCopy.reset();
    if (const Remembered* copy = movedCopyOf(placement)) {
        const Vec2 offset =
            difference(translationOf(placement.worldToPixel), copy->place.translation);
        noteWindow(copy->place.window, offset, offset);
        m_lastCopy = copy->place;
        m_lastCopyChanges = m_counts.changes;
        return true;
    }
    if (coincidentCopyOf(placement)) {
        // Its place is the same to within the last bits, which cannot be shown to round alike.
        noteUnmovable();
        return true;
    }
    return false;
}

std::optional<CopyPlace> RepeatedBlocks::lastCopy() const {
    if (!m_lastCopy || m_lastCopyChanges != m_counts.changes) return std::nullopt;
    return m_lastCopy;
}

void RepeatedBlocks::passOverMoved(const CopyPlace& place, Vec2 nearest, Vec2 farthest) {
    noteWindow(place.window, nearest, farthest);
}

void RepeatedBlocks::beginGroup() {
    beginFrame();
}

std::optional<CopyPlace> RepeatedBlocks::endGroup(Vec2 translation) {
    const Frame frame = endFrame();
    const bool isOneColour = frame.changesAtStart == m_counts.changes;
    if (!m_grid || !frame.isMovable || !frame.gaveAny || !isOneColour) return std::nullopt;
    return CopyPlace{frame.window, translation};
}

void RepeatedBlocks::forgetAll() {
    m_rememberedCopies.clear();
    m_byPlace.clear();
    m_byKind.clear();
}

void RepeatedBlocks::remember(const BlockPlacement& placement, const PaintCounts& before,
                              const Frame& frame) {
    // A block that painted in more than one colour, or left the view or the device otherwise
    // than it found them, would not leave the picture as a skipped copy does.
    if (m_counts.changes != before.changes) return;
    if (placementOf(placement.block).traits != placement.traits) return;
    // Copies remembered before a change of colour can never be matched again.
    const bool isStale = !m_rememberedCopies.empty() && m_rememberedChanges != before.changes;
    if (isStale || m_rememberedCopies.size() == kMostRemembered) forgetAll();

    // What drew nothing may lie outside the view: moved, it could draw.
    const bool isMovable = m_grid && frame.isMovable && frame.gaveAny &&
                           isAffine(placement.worldToPixel) && isAffine(placement.entityToPixel);
    const CopyPlace place{frame.window, translationOf(placement.worldToPixel)};
    const size_t index = m_rememberedCopies.size();
    m_rememberedCopies.push_back({placement, before.changes, isMovable, place});
    m_byPlace[bucketOf(placement)].push_back(index);
    m_rememberedChanges = before.changes;
    if (!isMovable) return;
    m_byKind[kindOf(placement)].push_back(index);
    m_lastCopy = place;
    m_lastCopyChanges = m_counts.changes;
}

}  // namespace tarvos
