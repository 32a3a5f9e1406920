#include "database/runtime/preview_bitmap.h"

#include <algorithm>

#include "database/runtime/preview_file.h"

namespace {

using Bitmap = KxPreviewBitmap;

constexpr int kByteBits = 8;
constexpr int kNibbleBits = 4;
constexpr int kTrueColorBits = 24;
constexpr int kPaletteSize = 256;
constexpr int kFullLevel = 255;

/// The fixed palette is a cube of these many levels, and white from there on.
constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 8;
constexpr int kBlueLevels = 5;

/// A few bytes of runs can stand for any number of pixels; no preview has more bytes than this.
constexpr int64_t kMaxExpandedBytes = int64_t{64} << 20;

/// What follows a run of length 0, unless it is the number of literal pixels.
enum Escape { kEndOfRow = 0, kEndOfBitmap = 1, kMove = 2 };

struct Dither {
    int red;
    int green;
    int blue;
};
constexpr Dither kDitherByColumn[] = {{25, -18, -32}, {-8, 6, 11}};

uint8_t intensityOf(int level, int levels) {
    return static_cast<uint8_t>((level * kFullLevel + (levels - 1) / 2) / (levels - 1));
}

int levelOf(int intensity, int levels) {
    return (std::clamp(intensity, 0, kFullLevel) * (levels - 1) + kPaletteSize / 2) / kPaletteSize;
}

std::vector<Bitmap::Color> fixedPalette() {
    std::vector<Bitmap::Color> colors(kPaletteSize, {kFullLevel, kFullLevel, kFullLevel});
    for (int index = 0; index < kRedLevels * kGreenLevels * kBlueLevels; ++index) {
        colors[index] = {intensityOf(index % kBlueLevels, kBlueLevels),
                         intensityOf(index / kBlueLevels % kGreenLevels, kGreenLevels),
                         intensityOf(index / kBlueLevels / kGreenLevels, kRedLevels)};
    }
    return colors;
}

uint8_t ditheredIndex(const uint8_t* blueGreenRed, int64_t row, int64_t column) {
    Dither offset = kDitherByColumn[column % 2];
    if (row % 2 == 1) offset = {~offset.red, ~offset.green, ~offset.blue};
    const int red = levelOf(blueGreenRed[2] + offset.red, kRedLevels);
    const int green = levelOf(blueGreenRed[1] + offset.green, kGreenLevels);
    const int blue = levelOf(blueGreenRed[0] + offset.blue, kBlueLevels);
    return static_cast<uint8_t>((red * kGreenLevels + green) * kBlueLevels + blue);
}

/// How far a pixel of 1, 4 or 8 bits lies from the low end of its byte.
int shiftOf(int64_t column, int bits) {
    return kByteBits - bits - static_cast<int>(column * bits % kByteBits);
}

uint8_t pixelOf(const uint8_t* row, int64_t column, int bits) {
    return (row[column * bits / kByteBits] >> shiftOf(column, bits)) & ((1 << bits) - 1);
}

uint8_t reducedPixel(const Bitmap& source, int64_t row, int64_t column) {
    const uint8_t* bytes = source.rows.data() + row * source.rowBytes();
    if (source.bitCount == kTrueColorBits) {
        return ditheredIndex(bytes + column * kTrueColorBits / kByteBits, row, column);
    }
    const uint8_t index = pixelOf(bytes, column, source.bitCount);
    return source.bitCount == 1 ? index * kFullLevel : index;
}

/// An uncoded bitmap like the source, with all pixels 0; nothing if it would be absurdly large.
std::optional<Bitmap> blankLike(const Bitmap& source, int64_t width, int bitCount) {
    if (width <= 0 || width > kMaxExpandedBytes) return std::nullopt;
    Bitmap blank = source;
    blank.width = static_cast<int32_t>(width);
    blank.bitCount = static_cast<uint16_t>(bitCount);
    blank.compression = Bitmap::kUncoded;
    blank.imageSize = 0;
    if (blank.rowCount() > kMaxExpandedBytes / blank.rowBytes()) return std::nullopt;
    blank.rows.assign(blank.rowCount() * blank.rowBytes(), 0);
    return blank;
}

/// Draws runs into a blank bitmap. Pixels beyond its edges are dropped.
class RunDecoder {
public:
    RunDecoder(const Bitmap& source, Bitmap& target)
        : m_runs(source.rows), m_sourceBits(source.bitCount), m_target(target) {}

    /// False when the runs end early, or move out of the bitmap.
    bool decode() {
        while (m_row < m_target.rowCount() && !m_runs.failed()) {
            const auto count = m_runs.read<uint8_t>();
            const auto value = m_runs.read<uint8_t>();
            if (count > 0) {
                putRun(count, value);
            } else if (m_runs.failed()) {
                return m_row + 1 == m_target.rowCount() && m_column >= m_target.width;
            } else if (value == kEndOfBitmap) {
                return true;
            } else if (value == kEndOfRow) {
                m_column = 0;
                ++m_row;
            } else if (value == kMove) {
                m_column += m_runs.read<uint8_t>();
                m_row += m_runs.read<uint8_t>();
                if (m_column > m_target.width || m_row > m_target.rowCount()) return false;
            } else {
                putLiterals(value);
            }
        }
        return !m_runs.failed();
    }

private:
    void put(uint8_t index) {
        const int64_t column = m_column++;
        if (column >= m_target.width) return;
        const int bits = m_target.bitCount;
        m_target.rows[m_row * m_target.rowBytes() + column * bits / kByteBits] |=
            index << shiftOf(column, bits);
    }

    void putRun(int count, uint8_t value) {
        const int pixelsPerByte = kByteBits / m_sourceBits;
        for (int i = 0; i < count; ++i) put(pixelOf(&value, i % pixelsPerByte, m_sourceBits));
    }

    void putLiterals(int count) {
        constexpr int kPaddingBits = 16;
        const int words = (count * m_sourceBits + kPaddingBits - 1) / kPaddingBits;
        const platform::ByteView bytes = m_runs.take(words * sizeof(uint16_t));
        for (int i = 0; i < count && !bytes.empty(); ++i)
            put(pixelOf(bytes.data(), i, m_sourceBits));
    }

    platform::ByteReader m_runs;
    int m_sourceBits;
    Bitmap& m_target;
    int64_t m_row = 0;
    int64_t m_column = 0;
};

}  // namespace

platform::Bytes KxPreviewBitmap::packed() const {
    platform::Bytes block;
    const auto append = [&](auto... fields) { (platform::appendLittle(block, fields), ...); };
    append(kHeaderSize, width, height, planes, bitCount, compression, imageSize);
    append(resolution[0], resolution[1], colorsUsed, colorsImportant);
    for (const Color& color : colors) append(color.blue, color.green, color.red, uint8_t{0});
    block.insert(block.end(), rows.begin(), rows.end());
    return block;
}

std::optional<KxPreviewBitmap> KxPreviewFile::expandRle(const KxPreviewBitmap& bitmap) const {
    const bool isCoded = (bitmap.compression == Bitmap::kRuns8 && bitmap.bitCount == kByteBits) ||
                         (bitmap.compression == Bitmap::kRuns4 && bitmap.bitCount == kNibbleBits);
    if (!isCoded) return std::nullopt;
    const int bitCount = m_options & kReduceToEightBits ? kByteBits : bitmap.bitCount;
    std::optional<Bitmap> expanded = blankLike(bitmap, bitmap.width, bitCount);
    if (!expanded || !RunDecoder(bitmap, *expanded).decode()) return std::nullopt;
    if (bitCount != bitmap.bitCount)
        expanded->colorsUsed = static_cast<uint32_t>(bitmap.colors.size());
    return expanded;
}

std::optional<KxPreviewBitmap> KxPreviewFile::toEightBit(const KxPreviewBitmap& bitmap) {
    const int bits = bitmap.bitCount;
    if (bitmap.compression != Bitmap::kUncoded) return std::nullopt;
    if (bits != 1 && bits != kNibbleBits && bits != kTrueColorBits) return std::nullopt;

    int64_t width = bitmap.width;
    if (bits == 1) width = (width + kByteBits - 1) / kByteBits * kByteBits;
    std::optional<Bitmap> reduced = blankLike(bitmap, width, kByteBits);
    if (!reduced || bitmap.rowCount() * bitmap.rowBytes() > std::ssize(bitmap.rows))
        return std::nullopt;

    if (bits != kNibbleBits) reduced->colors = fixedPalette();
    reduced->colors.resize(kPaletteSize);
    reduced->colorsUsed = kPaletteSize;
    for (int64_t row = 0; row < bitmap.rowCount(); ++row) {
        uint8_t* const pixels = reduced->rows.data() + row * reduced->rowBytes();
        for (int64_t column = 0; column < width; ++column)
            pixels[column] = reducedPixel(bitmap, row, column);
    }
    return reduced;
}
