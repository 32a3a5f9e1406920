// The span copiers against a pixel-by-pixel reference, and the spans of valid-data outlines
// against the even-odd rule worked out for each pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "raster/filters/polygon.h"
#include "raster/image/polygon_spans.h"
#include "raster/image/span_copier.h"

namespace {

// Positions count from the most significant bit of byte 0, the order in which 1-bit pixels are
// packed here. Position 9 is in byte 1 and is shifted right by 6, so it tests mask 0x40.
bool bitAt(const std::vector<uint8_t>& bytes, int64_t position) {
    return (bytes[static_cast<size_t>(position / 8)] >> (7 - position % 8)) & 1;
}

// A fixed seed gives the same bytes in each run, so a failing alignment can be reproduced.
std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

TEST(SpanCopier, OneBitRowsCopyAtEveryAlignmentBothWays) {
    // Sixteen bytes hold the longest span in both directions. Forward, the last bit read is 7 + 39
    // = 46; reversed, the lowest start is 48 and the last bit read is 48 - 39 = 9.
    const std::vector<uint8_t> source = randomBytes(16, 3);
    for (const bool reversed : {false, true}) {
        for (const int32_t count : {1, 5, 8, 13, 40}) {
            for (int32_t sourceBit = 0; sourceBit < 8; ++sourceBit) {
                for (int32_t destinationBit = 0; destinationBit < 8; ++destinationBit) {
                    auto copier = LmSpanCopier::straight(count, 1, reversed);
                    // A reversed span starts from its last bit and reads towards the first.
                    const int64_t start = reversed ? 8 * 6 + sourceBit : sourceBit;
                    // Only 47 of the 64 bits can be covered (offset 7 plus 40 pixels), so
                    // untouched bits remain behind the span. 0x5A mixes ones and zeros, so both a
                    // stray set and a stray clear can show.
                    std::vector<uint8_t> destination(8, 0x5A);
                    const std::vector<uint8_t> before = destination;
                    // The start is split into a byte address and a bit within that byte. Reversed
                    // with sourceBit 3, start is 51, passed as byte 6, bit 3, and pixel 12 must
                    // then come from bit 39.
                    copier->copy(source.data() + start / 8, static_cast<int32_t>(start % 8),
                                 destination.data(), destinationBit);
                    // All 64 bits are compared, so a copier that rounds its ends out to whole
                    // bytes fails on the neighbours of the span.
                    for (int64_t bit = 0; bit < 64; ++bit) {
                        const int64_t pixel = bit - destinationBit;
                        const bool inSpan = pixel >= 0 && pixel < count;
                        const bool expected =
                            inSpan ? bitAt(source, reversed ? start - pixel : start + pixel)
                                   : bitAt(before, bit);
                        ASSERT_EQ(bitAt(destination, bit), expected)
                            << count << " " << sourceBit << " " << destinationBit << " " << reversed
                            << " bit " << bit;
                    }
                }
            }
        }
    }
}

TEST(SpanCopier, ColumnsGatherOnePixelOfEachTileRow) {
    constexpr int32_t kStride = 12;
    // Twenty-one rows are two groups of eight and five more, so a 1-bit column ends inside a byte
    // of the line.
    constexpr int32_t kRows = 21;
    const std::vector<uint8_t> tile = randomBytes(kStride * kRows, 5);
    for (const bool reversed : {false, true}) {
        // A reversed column starts at the bottom row and steps up, so the caller passes the
        // address of the last row, not the first.
        const int32_t firstRow = reversed ? kRows - 1 : 0;
        const int32_t step = reversed ? -1 : 1;
        const uint8_t* firstRowBytes = tile.data() + firstRow * kStride;

        // 1-bit columns, gathered bit by bit (no band count) and through the cache of eight.
        for (const int32_t bandCount : {0, 2}) {
            auto copier = LmSpanCopier::strided(kRows, 1, reversed, kStride, bandCount);
            // One copier serves all 96 columns in turn. Eight neighbouring columns share a byte
            // address and differ only in the bit passed, which is the case the cache of eight
            // serves.
            for (int32_t column = 0; column < kStride * 8; ++column) {
                std::vector<uint8_t> line(4, 0);
                copier->copy(firstRowBytes + column / 8, column % 8, line.data(), 0);
                for (int32_t row = 0; row < kRows; ++row) {
                    // Reversed, line bit 0 belongs to tile row 20; for column 10 that is bit 20 *
                    // 96 + 10 = 1930 of the tile.
                    const int32_t tileRow = firstRow + step * row;
                    ASSERT_EQ(bitAt(line, row),
                              bitAt(tile, int64_t{tileRow} * kStride * 8 + column))
                        << "column " << column << " row " << row << " cache " << bandCount;
                }
            }
        }

        // 8-bit columns, 32-bit columns, and one band of 32-bit columns.
        auto bytes = LmSpanCopier::strided(kRows, 8, reversed, kStride, 0);
        auto pixels = LmSpanCopier::strided(kRows, 32, reversed, kStride, 0);
        // The band number is a byte offset within each 32-bit pixel. The copy below starts at byte
        // 4 of the row, so band 2 reads byte 6.
        auto band = LmSpanCopier::stridedBand(kRows, 2, reversed, kStride);
        std::vector<uint8_t> byteLine(kRows);
        std::vector<uint8_t> pixelLine(kRows * 4);
        std::vector<uint8_t> bandLine(kRows);
        bytes->copy(firstRowBytes + 5, 0, byteLine.data(), 0);
        pixels->copy(firstRowBytes + 4, 0, pixelLine.data(), 0);
        band->copy(firstRowBytes + 4, 0, bandLine.data(), 0);
        for (int32_t row = 0; row < kRows; ++row) {
            const uint8_t* tileRow = tile.data() + (firstRow + step * row) * kStride;
            EXPECT_EQ(byteLine[row], tileRow[5]);
            EXPECT_EQ(
                std::vector<uint8_t>(pixelLine.begin() + row * 4, pixelLine.begin() + row * 4 + 4),
                std::vector<uint8_t>(tileRow + 4, tileRow + 8));
            EXPECT_EQ(bandLine[row], tileRow[6]);
        }
    }
}

TEST(SpanCopier, AForgottenColumnCacheReadsTheNewPixelsAtTheSamePlace) {
    // Eight rows of four bytes: one 1-bit column fills exactly one byte of the line, so a stale
    // cache would show as 0x00 at the end.
    std::vector<uint8_t> tile(4 * 8, 0x00);
    auto copier = LmSpanCopier::strided(8, 1, false, 4, 1);
    std::vector<uint8_t> line(1, 0);
    copier->copy(tile.data(), 0, line.data(), 0);
    EXPECT_EQ(line[0], 0x00);
    // The same memory holds another tile's pixels once the band is left.
    std::fill(tile.begin(), tile.end(), 0xFF);
    // Both copies pass the same address and bit, so nothing in the arguments tells the copier that
    // the pixels changed. A caller that reuses tile memory has to call this first.
    copier->forget();
    copier->copy(tile.data(), 0, line.data(), 0);
    EXPECT_EQ(line[0], 0xFF);
}

TEST(SpanCopier, KeyedBandAndReversedCopiesWriteWhatTheirModeSays) {
    const std::vector<uint8_t> row{7, 0, 9, 0, 4};
    std::vector<uint8_t> target{1, 1, 1, 1, 1};
    // Source pixels equal to the key, here 0, leave the target alone, so the ones at positions 1
    // and 3 survive.
    LmSpanCopier::keyed(5, 0)->copy(row.data(), 0, target.data(), 0);
    EXPECT_EQ(target, (std::vector<uint8_t>{7, 1, 9, 1, 4}));

    std::vector<uint8_t> pixels(5 * 4, 0xEE);
    // Widening from 8 to 32 bits writes only byte 1 of each pixel. Byte 0 must keep its 0xEE, or
    // copying one band would spoil another.
    LmSpanCopier::band(5, 8, 32, 1, false)->copy(row.data(), 0, pixels.data(), 0);
    for (int32_t pixel = 0; pixel < 5; ++pixel) {
        EXPECT_EQ(pixels[pixel * 4 + 1], row[pixel]);
        EXPECT_EQ(pixels[pixel * 4], 0xEE);
    }
    std::vector<uint8_t> back(5);
    // Read backwards from the last pixel.
    LmSpanCopier::band(5, 32, 8, 1, true)->copy(pixels.data() + 16, 0, back.data(), 0);
    // The caller passes the start of the last pixel, 4 * 4 = 16, and the copier adds the band
    // itself: bytes 17, 13, 9, 5 and 1 are read.
    EXPECT_EQ(back, (std::vector<uint8_t>{4, 0, 9, 0, 7}));
    // Combinations without a copier give null instead of a fallback, so the result must be checked
    // before use.
    EXPECT_EQ(LmSpanCopier::band(5, 8, 8, 0, false), nullptr);
    EXPECT_EQ(LmSpanCopier::straight(5, 4, false), nullptr);

    std::vector<uint8_t> reversedRow(5);
    LmSpanCopier::straight(5, 8, true)->copy(row.data() + 4, 0, reversedRow.data(), 0);
    EXPECT_EQ(reversedRow, (std::vector<uint8_t>{4, 0, 9, 0, 7}));
}

/// Even-odd inside of pixel (x, y): the edges crossing row y (upper row <= y < lower row) at
/// x0 + trunc((y - y0) * run / rise) that lie at or left of x.
bool insideByRule(const std::vector<LmPolygonPoint>& ring, int32_t x, int32_t y) {
    int32_t passed = 0;
    for (size_t index = 0; index < ring.size(); ++index) {
        LmPolygonPoint upper = ring[index];
        // The modulo joins the last point to the first; rings are given without repeating their
        // first point.
        LmPolygonPoint lower = ring[(index + 1) % ring.size()];
        // A horizontal edge crosses no row, and its zero rise would divide by zero below.
        if (upper.y == lower.y) continue;
        // With the upper point first the rise is positive, whichever way the ring runs. The edge
        // (3, -7) to (47, 41) crosses row 0 at 3 + 7 * 44 / 48 = 9.
        if (upper.y > lower.y) std::swap(upper, lower);
        // Leaving out the lower row makes a corner between a descending pair of edges count once,
        // not twice, which would flip the parity.
        if (y < upper.y || y >= lower.y) continue;
        const int64_t crossing =
            upper.x + int64_t{y - upper.y} * (lower.x - upper.x) / (lower.y - upper.y);
        if (crossing <= x) ++passed;
    }
    return passed % 2 == 1;
}

TEST(PolygonSpans, RowsAlternateAtTheEdgesByTheEvenOddRule) {
    // A bow tie and a steep sliver, crossing each other, with edges above and below the
    // rectangle and slopes that leave remainders.
    const std::vector<std::vector<LmPolygonPoint>> rings{
        {{3, -7}, {47, 41}, {47, -2}, {2, 50}},
        {{20, 3}, {23, 60}, {25, 3}},
    };
    LmPolygonSet outlines;
    for (const auto& ring : rings) outlines.addRing(ring.data(), static_cast<int32_t>(ring.size()));
    // Both corners are inclusive: 50 columns by 45 rows.
    const LmRect rectangle{0, 0, 49, 44};
    LmPolygonSpans spans(outlines, rectangle);
    auto inside = [&](int32_t x, int32_t y) {
        bool any = false;
        // The exclusive or applies the even-odd rule across rings, so a pixel inside both of them
        // is outside.
        for (const auto& ring : rings) any ^= insideByRule(ring, x, y);
        return any;
    };
    // Every row, then a few again from above: walking the table a second time.
    std::vector<int32_t> order;
    for (int32_t y = rectangle.y0; y <= rectangle.y1; ++y) order.push_back(y);
    for (const int32_t y : {10, 2, 30}) order.push_back(y);
    for (const int32_t y : order) {
        spans.moveTo(y, rectangle.x0);
        int32_t x = rectangle.x0;
        while (x <= rectangle.x1) {
            const int32_t skip = spans.nextSkip();
            const int32_t copy = spans.nextCopy();
            // A position is either in a gap or in a span, so at least one length is zero. If both
            // were zero the walk would never move, which the check on run below catches.
            ASSERT_TRUE(skip == 0 || copy == 0) << y;
            const bool in = skip == 0;
            // A negative length means that no further edge follows on the row, so the run goes to
            // the right side: from x = 30 it is 49 + 1 - 30 = 20 pixels.
            const int32_t run = (in ? copy : skip) < 0 ? rectangle.x1 + 1 - x : (in ? copy : skip);
            ASSERT_GT(run, 0) << y;
            // A run may reach past the rectangle, so the comparison stops at its last column.
            for (int32_t pixel = x; pixel < x + run && pixel <= rectangle.x1; ++pixel) {
                ASSERT_EQ(inside(pixel, y), in) << pixel << "," << y;
            }
            spans.advance(run);
            x += run;
        }
    }
    // A row outside the rectangle has nothing inside.
    spans.moveTo(rectangle.y1 + 1, 0);
    EXPECT_EQ(spans.nextSkip(), -1);
}

}  // namespace
