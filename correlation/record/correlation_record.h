#pragma once

// The record in which the plug-in and its caller exchange a correlation, the stored records from
// which the sources fill it, and the clip boundaries that come with it.
//
// A correlation places an image in drawing space: its lower-left corner at the insertion point,
// width ÷ density X × scale X wide and height ÷ density Y × scale Y high, turned by the rotation
// (degrees) about that corner.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palcorr {

/// Unit codes of the drawing units.
enum CorrelationUnits : int32_t {
    kUnitsNone = 0,
    kUnitsMeters = 3,
    kUnitsInches = 5,
    kUnitsFeet = 6
};

/// The kinds of a clip boundary entry.
enum BoundaryKind : int32_t {
    kBoundaryPolygon = 0,
    kBoundaryCentreOneValue = 1,
    kBoundaryCentreTwoValues = 2,
    kBoundaryCentreFourValues = 3,
};

struct BoundaryVertex {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// One clip boundary. A polygon owns its vertices; the other kinds hold their centre (x, y, 0)
/// followed by one, two or four values in `payload`. An entry that no record filled is an empty
/// polygon.
struct BoundaryEntry {
    int32_t kind = kBoundaryPolygon;
    int32_t inverted = 0;
    std::vector<BoundaryVertex> vertices;
    std::array<double, 7> payload{};
};

struct CorrelationRecord {
    std::string sourceName;
    /// Empty or the image path: the primary correlation; any other text: the entry of that name.
    std::string entryName;
    double insertionX = 0;
    double insertionY = 0;
    double scaleX = 1;
    double scaleY = 1;
    double densityX = 1;
    double densityY = 1;
    int32_t units = kUnitsNone;
    double rotation = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    /// 1 selects the short form of resource files.
    int32_t kind = 0;
    int16_t storedWord = 0;
    int32_t hasDisplay = 0;
    /// Red, green, blue and alpha (0 or 255).
    std::array<uint8_t, 4> displayColour{};
    int32_t boundaryCount = 0;
    /// Brightness and contrast in 0..100, 50 neutral.
    int32_t brightness = 50;
    int32_t contrast = 50;
    /// Owned by the context that read them; valid until its next boundary read.
    const BoundaryEntry* boundaries = nullptr;
};

/// The stored placement of an image: 200 bytes.
struct ImagePlacement {
    static constexpr std::size_t kSize = 200;
    static constexpr std::size_t kNameOffset = 56;
    static constexpr std::size_t kNameSize = 144;
    double x = 0;
    double y = 0;
    double scale = 0;
    double density = 0;
    double angle = 0;
    std::array<int16_t, 6> shorts{};  ///< s2 quarter turns, s4 the stored word
    int32_t longValue = 0;
    std::string name;
};

/// The stored view of an image: 256 bytes.
struct ImageView {
    static constexpr std::size_t kSize = 256;
    static constexpr std::size_t kNameOffset = 112;
    static constexpr std::size_t kNameSize = 144;
    double x = 0;
    double y = 0;
    double scale = 0;
    double density = 0;
    double angle = 0;
    double contrastFactor = 1;
    std::array<int16_t, 7> shorts{};  ///< s0 display level, s2 quarter turns, s3 flags, s5 colour
    std::string name;
};

/// The stored clip boundary: 168 bytes.
struct BoundaryRecord {
    static constexpr std::size_t kSize = 168;
    static constexpr int32_t kValueCount = 20;
    uint8_t shape = 0;
    uint8_t flag = 0;
    int16_t count = 0;
    std::array<double, kValueCount> values{};
};

/// Little-endian records from bytes; none when the bytes are too few.
std::optional<ImagePlacement> parsePlacement(std::span<const uint8_t> bytes);
std::optional<ImageView> parseView(std::span<const uint8_t> bytes);
std::optional<BoundaryRecord> parseBoundary(std::span<const uint8_t> bytes);
/// The 200 bytes of a placement, its name cut to 143 bytes and the rest zero: the field always
/// ends in a NUL, for readers that take it as text without a bound.
std::array<uint8_t, ImagePlacement::kSize> storePlacement(const ImagePlacement& placement);

/// The 208 bytes of a stored placement block: the words byte order, 0, height and width (cut to 16
/// bits), then the record's placement at `angle` with the name.
inline constexpr std::size_t kPlacementBlockBytes = 208;
std::array<uint8_t, kPlacementBlockBytes> storePlacementBlock(const CorrelationRecord& record,
                                                              uint16_t byteOrderWord, double angle,
                                                              std::string_view name);

/// The NUL-terminated text of a fixed-size name field.
std::string nameOfField(std::span<const uint8_t> field);

/// Fills the record's placement from a stored placement or view; width and height are its input.
void applyPlacement(const ImagePlacement& placement, CorrelationRecord& record);
void applyView(const ImageView& view, CorrelationRecord& record);

/// Turns `recordCount` boundary records in `bytes` into entries, one entry per record. Answers the
/// record count, or 0 (with `entries` emptied) when the records do not fit the bytes, a polygon's
/// count is out of range or its continuation records are missing.
int32_t convertBoundaries(std::span<const uint8_t> bytes, int32_t recordCount,
                          std::vector<BoundaryEntry>& entries);

}  // namespace palcorr
