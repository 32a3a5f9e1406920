/*
 * Exercises what filters share: reading rows to the end and beyond, rewinding and deleting chains,
 * handing inputs back, and the bit, buffer and polygon helpers. The filter tests drive a
 * RowsFilter of known bytes and watch its living count and its rewinds counter, so ownership and
 * restarts show up as numbers. A chain is torn down by deleting its last filter, so the inner ones
 * must not be deleted as well. The bit and polygon tests need no filter and compare with values
 * worked out by hand or by a plain loop.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/bit_run.h"
#include "raster/filters/lookup_table.h"
#include "raster/filters/polygon.h"

namespace {

class Framework : public ColorSpaces {};

// Row i holds the single byte i, so the first byte of a delivered row tells which row it was. The
// cast keeps this unambiguous up to 256 rows.
Rows numberedRows(int32_t count) {
    Rows rows;
    for (int32_t i = 0; i < count; ++i) rows.push_back({static_cast<uint8_t>(i)});
    return rows;
}

TEST_F(Framework, ReadingPastTheEndStartsAgainAtTheFirstRow) {
    RowsFilter filter(numberedRows(3), 1, LmPixTyp(LmPixTyp::Byte), csGray);
    std::vector<int32_t> remaining;
    std::vector<int32_t> firstBytes;
    // The count is sampled before each read: 3, 2, 1, 0. The fourth read finds nothing left,
    // starts over and takes row 0, which leaves 2 of the 3 rows for the last sample.
    for (int32_t i = 0; i < 4; ++i) {
        remaining.push_back(filter.rowsRemaining());
        firstBytes.push_back(*static_cast<uint8_t const*>(filter.getNextRow()));
    }
    remaining.push_back(filter.rowsRemaining());
    EXPECT_EQ(firstBytes, (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(remaining, (std::vector<int32_t>{3, 2, 1, 0, 2}));
}

TEST_F(Framework, RestoreInAChainRewindsEveryInput) {
    auto* source = new RowsFilter(numberedRows(4), 1, LmPixTyp(LmPixTyp::Byte), csGray);
    // Listing 0 to 3 is enough: the source bytes are 0 to 3 and the table is passed as 4 entries,
    // so row numbers survive both lookups unchanged.
    static const unsigned char identity[256] = {0, 1, 2, 3};
    Lmf* middle = newLmfLut8(source, identity, 4);
    Lmf* last = newLmfLut8(middle, identity, 4);
    ASSERT_NE(last, nullptr);
    last->getNextRow();
    last->getNextRow();
    last->restore();
    EXPECT_EQ(*static_cast<uint8_t const*>(last->getNextRow()), 0);
    // One restore on the last filter has to reach the source through the middle one, and just
    // once. The counter must be read before the delete, which takes the source with it.
    EXPECT_EQ(source->rewinds, 1);
    delete last;
}

TEST_F(Framework, DeletingTheLastFilterDeletesTheChainOnce) {
    static const unsigned char table[256] = {};
    auto* source = new RowsFilter(numberedRows(2), 1, LmPixTyp(LmPixTyp::Byte), csGray);
    Lmf* chain = newLmfLut8(newLmfLut8(source, table, 1), table, 1);
    EXPECT_EQ(RowsFilter::living, 1);
    delete chain;
    EXPECT_EQ(RowsFilter::living, 0);
    // An LmFilter deleted through its implementation object goes too.
    auto* alone = new RowsFilter(numberedRows(1), 1, LmPixTyp(LmPixTyp::Byte), csGray);
    delete alone->castToReadContext();
    EXPECT_EQ(RowsFilter::living, 0);
}

/// A filter that reads its one input in the pixel type and space it is given.
class ReadingAs : public LmFilter {
public:
    ReadingAs(Lmf* input, LmPixTyp type, CsSpace const& space) : LmFilter(1) {
        init(input->size(), type, space);
        // Output and input share one type and space, so produceRow can pass the input's row on as
        // it is; any conversion is arranged by this connection.
        connectInput(0, input, type, space);
    }

protected:
    LmBuffer const* produceRow() override { return getNextInputRow(0); }
};

TEST_F(Framework, AFilterHandsItsGivenInputsBackOrDeletesThem) {
    const CsRgb8 colours[3] = {CsRgb8(0, 0, 0, 255), CsRgb8(9, 9, 9, 255), CsRgb8(5, 0, 0, 255)};
    const CsSpace palette(csSpaceRepConstructor1(csRgb, 3, 0, colours, nullptr));
    // Read through a conversion, and refused (gray into a palette).
    const struct {
        LmPixTyp type;
        CsSpace space;
        bool connected;
    } cases[] = {{LmPixTyp(LmPixTyp::Rgba), csRgb, true},
                 {LmPixTyp(LmPixTyp::Byte), palette, false}};
    for (auto const& [type, space, connected] : cases) {
        auto* given = new RowsFilter(numberedRows(2), 1, LmPixTyp(LmPixTyp::Byte), csGray);
        auto* reader = new ReadingAs(given, type, space);
        EXPECT_EQ(reader->castToReadContext()->inputContext(0) != nullptr, connected);
        // After the release the reader no longer owns the input, even where the connection was
        // refused, so living stays 1 past the delete. That check is an ASSERT because the next
        // read goes through given, which would dangle otherwise.
        reader->releaseGivenInputs();
        delete reader;
        ASSERT_EQ(RowsFilter::living, 1) << connected;
        EXPECT_EQ(*static_cast<uint8_t const*>(given->getNextRow()), 0);
        // Not handed back, the input goes with the filter.
        delete new ReadingAs(given, type, space);
        EXPECT_EQ(RowsFilter::living, 0) << connected;
    }
}

TEST_F(Framework, BuffersAreWholeWordsWithFourSpareBytes) {
    LmBuffer* owned = newLmBuffer(5, nullptr);
    ASSERT_NE(owned, nullptr);
    // A buffer that allocates for itself rounds 5 bytes up to two 4-byte words, 8. Memory passed
    // in keeps the stated 5 and stays the caller's, here an array on the stack.
    EXPECT_EQ(owned->bytesPerRow(), 8);
    EXPECT_TRUE(owned->ownsData());
    delete owned;
    uint8_t memory[5] = {};
    LmBuffer* borrowed = newLmBuffer(5, memory);
    EXPECT_EQ(borrowed->bytesPerRow(), 5);
    EXPECT_FALSE(borrowed->ownsData());
    EXPECT_EQ(borrowed->rowForReading(), memory);
    delete borrowed;
    EXPECT_EQ(newLmBuffer(-1, nullptr), nullptr);
}

TEST_F(Framework, RowBytesAreWholeWords) {
    // 33 one-bit pixels need 5 bytes, hence 8; 3 byte pixels become 4; types 3 and 4 take 4 bytes
    // a pixel, so 20 and 28; 32 bits fill one word exactly.
    const struct {
        int32_t type;
        int32_t width;
        int32_t bytes;
    } cases[] = {{1, 33, 8}, {2, 3, 4}, {3, 5, 20}, {4, 7, 28}, {1, 32, 4}};
    for (auto const& [type, width, bytes] : cases) {
        RowsFilter filter({Bytes(64)}, width, LmPixTyp(type),
                          type == 1   ? csBitonal
                          : type == 2 ? csGray
                                      : csRgb);
        EXPECT_EQ(filter.bytesPerRow(), bytes) << type << " " << width;
    }
}

TEST(BitRuns, CopyLeavesEveryBitOutsideTheRunUnchanged) {
    const struct {
        int32_t from;
        int32_t to;
        int32_t count;
    } cases[] = {{0, 0, 1}, {5, 3, 8}, {3, 6, 20}, {0, 0, 24}, {7, 1, 9}};
    for (auto const& [from, to, count] : cases) {
        uint8_t source[6] = {0xA5, 0x3C, 0xF0, 0x0F, 0x96, 0x69};
        uint8_t destination[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
        uint8_t expected[6];
        std::memcpy(expected, destination, 6);
        // Builds the reference one bit at a time, bit 0 being the top bit of byte 0. From 5 to 3
        // with count 8, the source bits 10100111 land on bits 3 to 10, turning 0x12 0x34 into 0x14
        // 0xF4.
        for (int32_t i = 0; i < count; ++i) {
            const bool bit = (source[(from + i) / 8] >> (7 - (from + i) % 8)) & 1;
            const int32_t at = to + i;
            expected[at / 8] = static_cast<uint8_t>((expected[at / 8] & ~(0x80 >> (at % 8))) |
                                                    (bit ? 0x80 >> (at % 8) : 0));
        }
        lmCopyBits(LmBitPtr(source, from), LmBitPtr(destination, to), count);
        EXPECT_EQ(Bytes(destination, destination + 6), Bytes(expected, expected + 6))
            << from << " " << to << " " << count;
    }
}

TEST(BitRuns, SetClearAndReadKeepTheBitsAround) {
    uint8_t buffer[3] = {0, 0, 0};
    lmSetBits(buffer, 3, 10);
    EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{0x1F, 0xF8, 0x00}));
    // Bits 3 to 12 are set at this point. Clearing bits 5 to 8 crosses the byte boundary: 0x1F
    // loses its low three bits and 0xF8 its top one.
    lmClearBits(buffer, 5, 4);
    EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{0x18, 0x78, 0x00}));
    EXPECT_EQ(lmReadBits(LmBitPtr(buffer, 3), 3), 0b110u);
    // Bits 9 to 16 span two bytes: 1111000 from the second and 0 from the third, read as 0xF0 with
    // the first bit highest.
    EXPECT_EQ(lmReadBits(LmBitPtr(buffer, 9), 8), 0xF0u);
    const LmBitPtr carried(buffer, 11);
    EXPECT_EQ(carried.byte, buffer + 1);
    EXPECT_EQ(carried.bit, 3);
}

TEST(Polygons, AClosedListKeepsItsPointsAndAnOpenOneIsClosed) {
    const LmPolygonPointReal open[] = {{0, 0}, {4, 0}, {4, 3}};
    const LmPolygonPointReal closed[] = {{0, 0}, {4, 0}, {4, 3}, {0, 0}};
    // The open triangle gains a copy of its first point, 3 + 1 = 4, while the list that already
    // ends where it began stays at 4. Rings in a set are closed the same way.
    EXPECT_EQ(LmPolygon(open, 3).pointCount(), 4);
    EXPECT_EQ(LmPolygon(closed, 4).pointCount(), 4);
    EXPECT_EQ(LmPolygon(open, 3).maxY(), 3);
    LmPolygonSet rings;
    const LmPolygonPoint ring[] = {{1, 2}, {5, 2}, {5, 9}};
    rings.addRing(ring, 3);
    EXPECT_EQ(rings.ringSize(0), 4);
    EXPECT_EQ(rings.minX(), 1);
    EXPECT_EQ(rings.maxY(), 9);
}

}  // namespace
