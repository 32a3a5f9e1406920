/*
 * Translates between fixed-size little-endian records and the correlation record that plug-in and
 * caller share. Reading takes two steps: a parse function checks the byte count and picks the
 * fields apart, then an apply function turns them into insertion point, scale, density and
 * rotation. Writing runs the other way, with storePlacementBlock filling a placement that
 * storePlacement lays out as bytes. Clip boundaries are parsed and folded into entries in one
 * call, and no function keeps state between calls.
 */
#include "correlation/record/correlation_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/system/bytes.h"

namespace palcorr {

namespace {

constexpr double kQuarterTurn = 90;
// Twenty stored values make ten pairs of x and y.
constexpr int32_t kPolygonVerticesInRecord = 10;
// A record flagged 0 or 4 starts a boundary of its own; 6 marks further vertices of the polygon
// before it.
constexpr uint8_t kFlagPlain = 0;
constexpr uint8_t kFlagInverted = 4;
constexpr uint8_t kFlagContinuation = 6;

// Stored numbers, which differ from BoundaryKind: 0 and 1 both become polygon entries, while 2, 3
// and 4 become kinds 1, 2 and 3.
enum BoundaryShape : uint8_t {
    kShapeRectangle = 0,
    kShapePolygon = 1,
    kShapeCentreOne = 2,
    kShapeCentreTwo = 3,
    kShapeCentreFour = 4,
};

/// Reads consecutive little-endian fields.
class FieldReader {
public:
    // Reads are not checked against the end, so the parse functions compare sizes before the first
    // one.
    explicit FieldReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    template <typename T>
    T next() {
        const T value = platform::loadLittle<T>(m_bytes.data() + m_position);
        m_position += sizeof(T);
        return value;
    }
    void skip(std::size_t count) { m_position += count; }

private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_position = 0;
};

/// The insertion point of a stored placement names the corner that lies lower-left after the
/// quarter turn; move it to the image's own lower-left corner.
void correctForQuarterTurns(CorrelationRecord& record) {
    // For example, width 200 and height 100 at density 50 and scale 2 measure 8 by 4 units, so a
    // rotation of 90 moves the insertion point 4 along x. The comparisons are exact: any angle but
    // 90, 180 and 270 leaves the point alone.
    const double width = record.width / record.densityX * record.scaleX;
    const double height = record.height / record.densityY * record.scaleY;
    if (record.rotation == kQuarterTurn) {
        record.insertionX += height;
    } else if (record.rotation == 2 * kQuarterTurn) {
        record.insertionX += width;
        record.insertionY += height;
    } else if (record.rotation == 3 * kQuarterTurn) {
        record.insertionY += width;
    }
}

// Stored records hold one scale and one density, which serve both axes here, and no unit.
void setStoredPlacement(double x, double y, double scale, double density, double rotation,
                        CorrelationRecord& record) {
    record.densityX = density;
    record.densityY = density;
    record.scaleX = scale;
    record.scaleY = scale;
    record.units = kUnitsNone;
    record.insertionX = x;
    record.insertionY = y;
    record.rotation = rotation;
}

BoundaryEntry centreEntry(const BoundaryRecord& stored, int32_t kind,
                          std::initializer_list<int32_t> valueIndexes) {
    BoundaryEntry entry;
    entry.kind = kind;
    entry.payload[0] = stored.values[0];
    entry.payload[1] = stored.values[1];
    // Slot 2 stays 0 as the centre's z, so the values start at 3; the four-value shape fills slots
    // 3 to 6, the end of the payload.
    std::size_t slot = 3;
    for (const int32_t index : valueIndexes) entry.payload[slot++] = stored.values[index];
    return entry;
}

BoundaryEntry rectangleEntry(const BoundaryRecord& stored) {
    const auto& d = stored.values;
    BoundaryEntry entry;
    // The record holds two opposite corners: 0, 0, 4, 3 gives the polygon (0,3), (4,3), (4,0),
    // (0,0).
    entry.vertices = {{d[0], d[3], 0}, {d[2], d[3], 0}, {d[2], d[1], 0}, {d[0], d[1], 0}};
    return entry;
}

void appendPolygonVertices(const BoundaryRecord& stored, int32_t count, BoundaryEntry& entry) {
    for (int32_t k = 0; k < count; ++k) {
        entry.vertices.push_back({stored.values[2 * k], stored.values[2 * k + 1], 0});
    }
}

/// A polygon from the record at `index` and its continuations; advances `index` to the last
/// record used. False when the count is negative or the continuations are missing.
bool polygonEntry(const std::vector<BoundaryRecord>& records, std::size_t& index,
                  BoundaryEntry& entry) {
    // A count of 23 takes 10 vertices here, then needs a continuation that says 13 and another
    // that says 3. A count of 0 gives an empty polygon and uses no further record.
    int32_t remaining = records[index].count;
    if (remaining < 0) return false;
    for (;;) {
        const int32_t inThisRecord = std::min(remaining, kPolygonVerticesInRecord);
        appendPolygonVertices(records[index], inThisRecord, entry);
        remaining -= inThisRecord;
        if (remaining == 0) return true;
        ++index;
        if (index >= records.size()) return false;
        const BoundaryRecord& next = records[index];
        if (next.flag != kFlagContinuation || next.count != remaining) return false;
    }
}

}  // namespace

// A field without a NUL is taken whole.
std::string nameOfField(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

std::optional<ImagePlacement> parsePlacement(std::span<const uint8_t> bytes) {
    if (bytes.size() < ImagePlacement::kSize) return std::nullopt;
    FieldReader reader(bytes);
    ImagePlacement placement;
    placement.x = reader.next<double>();
    placement.y = reader.next<double>();
    placement.scale = reader.next<double>();
    placement.density = reader.next<double>();
    placement.angle = reader.next<double>();
    for (auto& value : placement.shorts) value = reader.next<int16_t>();
    placement.longValue = reader.next<int32_t>();
    // The fields above take 40, 12 and 4 bytes and so end at 56, where the name begins.
    placement.name =
        nameOfField(bytes.subspan(ImagePlacement::kNameOffset, ImagePlacement::kNameSize));
    return placement;
}

std::optional<ImageView> parseView(std::span<const uint8_t> bytes) {
    if (bytes.size() < ImageView::kSize) return std::nullopt;
    FieldReader reader(bytes);
    ImageView view;
    view.x = reader.next<double>();
    view.y = reader.next<double>();
    view.scale = reader.next<double>();
    view.density = reader.next<double>();
    view.angle = reader.next<double>();
    view.contrastFactor = reader.next<double>();
    for (auto& value : view.shorts) value = reader.next<int16_t>();
    // The fields above end at byte 62; the name is found by its own offset, and the bytes between
    // are not read.
    view.name = nameOfField(bytes.subspan(ImageView::kNameOffset, ImageView::kNameSize));
    return view;
}

std::optional<BoundaryRecord> parseBoundary(std::span<const uint8_t> bytes) {
    if (bytes.size() < BoundaryRecord::kSize) return std::nullopt;
    FieldReader reader(bytes);
    BoundaryRecord record;
    record.shape = reader.next<uint8_t>();
    record.flag = reader.next<uint8_t>();
    record.count = reader.next<int16_t>();
    // Four unread bytes put the values at offset 8, and 8 plus 20 times 8 makes the record's 168.
    reader.skip(4);
    for (auto& value : record.values) value = reader.next<double>();
    return record;
}

std::array<uint8_t, ImagePlacement::kSize> storePlacement(const ImagePlacement& placement) {
    std::array<uint8_t, ImagePlacement::kSize> bytes{};
    uint8_t* at = bytes.data();
    for (const double value :
         {placement.x, placement.y, placement.scale, placement.density, placement.angle}) {
        platform::storeLittle(at, value);
        at += sizeof(double);
    }
    for (const int16_t value : placement.shorts) {
        platform::storeLittle(at, value);
        at += sizeof(int16_t);
    }
    platform::storeLittle(at, placement.longValue);
    // One byte is held back so that the zeroed array leaves a closing NUL: a name of 150 bytes is
    // cut to 143.
    const std::size_t nameLength = std::min(placement.name.size(), ImagePlacement::kNameSize - 1);
    std::memcpy(bytes.data() + ImagePlacement::kNameOffset, placement.name.data(), nameLength);
    return bytes;
}

// The turn is taken from `angle` alone, not from the record's rotation, and the quarter-turn word
// is written as 0. Scale and density come from the X values, since a placement has room for one of
// each.
std::array<uint8_t, kPlacementBlockBytes> storePlacementBlock(const CorrelationRecord& record,
                                                              uint16_t byteOrderWord, double angle,
                                                              std::string_view name) {
    constexpr std::size_t kBlockHeader = 8;
    std::array<uint8_t, kPlacementBlockBytes> block{};
    platform::storeLittle(block.data(), byteOrderWord);
    // Bytes 2 and 3 stay 0. Sizes above 65535 wrap: 70000 is stored as 4464.
    platform::storeLittle(block.data() + 4, static_cast<uint16_t>(record.height));
    platform::storeLittle(block.data() + 6, static_cast<uint16_t>(record.width));
    ImagePlacement placement;
    placement.x = record.insertionX;
    placement.y = record.insertionY;
    placement.scale = record.scaleX;
    placement.density = record.densityX;
    placement.angle = angle;
    placement.shorts = {-1, 0, 0, 1, record.storedWord, 0};
    placement.name = std::string(name);
    const auto stored = storePlacement(placement);
    std::copy(stored.begin(), stored.end(), block.begin() + kBlockHeader);
    return block;
}

void applyPlacement(const ImagePlacement& placement, CorrelationRecord& record) {
    constexpr int32_t kQuarterTurns = 2;
    constexpr int32_t kStoredWord = 4;
    setStoredPlacement(placement.x, placement.y, placement.scale, placement.density,
                       placement.shorts[kQuarterTurns] * kQuarterTurn + placement.angle, record);
    // A density of 0 would make the corner correction divide by zero, so this must come before it.
    if (record.densityX == 0.0) record.densityX = 1.0;
    if (record.densityY == 0.0) record.densityY = 1.0;
    correctForQuarterTurns(record);
    record.storedWord = placement.shorts[kStoredWord];
    record.hasDisplay = 0;
}

void applyView(const ImageView& view, CorrelationRecord& record) {
    constexpr int32_t kQuarterTurns = 2;
    setStoredPlacement(view.x, view.y, view.scale, view.density,
                       view.shorts[kQuarterTurns] * kQuarterTurn + view.angle, record);
    correctForQuarterTurns(record);
    record.hasDisplay = 0;
}

int32_t convertBoundaries(std::span<const uint8_t> bytes, int32_t recordCount,
                          std::vector<BoundaryEntry>& entries) {
    entries.clear();
    // Dividing the size rather than multiplying the count keeps the check free of overflow. With
    // 400 bytes two records fit, so a count of 3 is refused.
    if (recordCount <= 0 || bytes.size() / BoundaryRecord::kSize < std::size_t(recordCount)) {
        return 0;
    }
    std::vector<BoundaryRecord> records;
    for (int32_t index = 0; index < recordCount; ++index) {
        records.push_back(*parseBoundary(bytes.subspan(index * BoundaryRecord::kSize)));
    }
    // Continuations, unknown flags and unknown shapes keep their default empty polygon, so entry
    // numbers match record numbers.
    std::vector<BoundaryEntry> converted(records.size());
    for (std::size_t index = 0; index < records.size(); ++index) {
        const BoundaryRecord& stored = records[index];
        if (stored.flag != kFlagPlain && stored.flag != kFlagInverted) continue;
        BoundaryEntry entry;
        // polygonEntry moves the index to the last continuation, but the entry belongs where its
        // polygon began.
        const std::size_t first = index;
        switch (stored.shape) {
            case kShapeRectangle:
                entry = rectangleEntry(stored);
                break;
            case kShapePolygon:
                if (!polygonEntry(records, index, entry)) return 0;
                break;
            case kShapeCentreOne:
                entry = centreEntry(stored, kBoundaryCentreOneValue, {2});
                break;
            case kShapeCentreTwo:
                entry = centreEntry(stored, kBoundaryCentreTwoValues, {3, 2});
                break;
            case kShapeCentreFour:
                entry = centreEntry(stored, kBoundaryCentreFourValues, {3, 2, 4, 5});
                break;
            default:
                continue;
        }
        entry.inverted = stored.flag == kFlagInverted ? 1 : 0;
        converted[first] = std::move(entry);
    }
    // Handed over at the end, so a failed polygon leaves the caller an empty list rather than half
    // of one.
    entries = std::move(converted);
    return recordCount;
}

}  // namespace palcorr
