/*
 * Checks the fax, PackBits and no-op codecs on rows in memory, both by round trip and against
 * exact bytes. The helpers encode and decode share one order of calls: setup for the width and
 * depth, setBuffer, then processRow for one row after another, with finish closing an encoder. The
 * number of bytes written is read back as the buffer's size less remaining(). faxRows supplies
 * repeatable test rows, and bitsOf spells the coded bytes out so that codes can be compared bit by
 * bit. Damaged or short input is expected to fail a row or end it early.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "raster/image/bit_reversal.h"
#include "raster/image/ccitt_codec.h"
#include "raster/image/noop_codec.h"
#include "raster/image/packbits_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Rows = std::vector<Bytes>;

// Rounds up to whole bytes: 2001 pixels need 251.
int32_t rowBytesOf(int32_t width) {
    return (width + 7) / 8;
}

/// Encodes the rows into one buffer large enough for any of them.
Bytes encode(LmCodec& encoder, const Rows& rows, int32_t width, int32_t bits) {
    const int32_t rowBytes = encoder.setup(width, bits);
    // The two extra rows and the 64 bytes leave room for end codes and for strips of very few,
    // very narrow rows.
    Bytes output(static_cast<size_t>(rowBytes) * 8 * (rows.size() + 2) + 64);
    encoder.setBuffer(output.data(), static_cast<int32_t>(output.size()));
    // The loop copies each row because processRow takes a pointer to writable bytes and the
    // caller's rows are const.
    for (Bytes row : rows) EXPECT_TRUE(encoder.processRow(row.data()));
    // finish must run before remaining() is read: it can still write, as the fax encoders show
    // with their end-of-line codes and padding.
    encoder.finish();
    output.resize(output.size() - encoder.remaining());
    return output;
}

/// Decodes up to `count` rows; stops at the first row that fails.
Rows decode(LmCodec& decoder, Bytes data, int32_t width, int32_t bits, size_t count) {
    const int32_t rowBytes = decoder.setup(width, bits);
    decoder.setBuffer(data.data(), static_cast<int32_t>(data.size()));
    Rows rows;
    for (size_t index = 0; index < count; ++index) {
        Bytes row(rowBytes);
        // A failed row is dropped, so the size of the result tells the caller how many rows were
        // decoded.
        if (!decoder.processRow(row.data())) break;
        rows.push_back(row);
    }
    return rows;
}

/// 1-bit rows of short and long runs, the padding bits of each row clear.
Rows faxRows(int32_t width, int32_t count, uint32_t seed) {
    std::mt19937 random(seed);
    Rows rows;
    for (int32_t y = 0; y < count; ++y) {
        Bytes row(rowBytesOf(width), 0);
        bool black = random() % 2;
        for (int32_t x = 0; x < width;) {
            // One run in four may be up to 3000 pixels long, which brings in the make-up codes of
            // long runs; the others are 1 to 12 pixels.
            const int32_t run = random() % 4 == 0 ? 1 + random() % 3000 : 1 + random() % 12;
            for (int32_t end = std::min(width, x + run); x < end; ++x) {
                // Pixel 0 is the most significant bit, so pixel 10 sets bit 0x20 of byte 1.
                if (black) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
            black = !black;
        }
        // Some rows repeat the one above, as most rows of a drawing do.
        if (y > 0 && random() % 3 == 0) row = rows.back();
        rows.push_back(row);
    }
    // An all-white and an all-black row close the set, so the result has count + 2 rows.
    rows.push_back(Bytes(rowBytesOf(width), 0));
    rows.push_back(Bytes(rowBytesOf(width), 0xFF));
    // The decoder's rows are compared byte for byte, so the black row's padding must be clear as
    // well: at width 2001 one pixel is left over and the mask becomes 0x80.
    if (width % 8) rows.back().back() &= static_cast<uint8_t>(0xFF << (8 - width % 8));
    return rows;
}

TEST(CcittCodec, EveryVariantDecodesWhatItEncodes) {
    for (int32_t variant = 0; variant < kCcittVariantCount; ++variant) {
        // The widths cover a single pixel, both sides of a byte boundary, and rows longer than the
        // 2560 of the largest make-up code.
        for (const int32_t width : {1, 7, 8, 1728, 2001, 5000}) {
            const auto encoder = newCcittCodec(kLmEncoder, variant);
            const auto decoder = newCcittCodec(kLmDecoder, variant);
            const Rows rows = faxRows(width, 40, static_cast<uint32_t>(width + variant));
            const Bytes data = encode(*encoder, rows, width, 1);
            EXPECT_EQ(decode(*decoder, data, width, 1, rows.size()), rows)
                << encoder->name() << " width " << width;
        }
    }
}

TEST(CcittCodec, NamesFollowTheRegistryOrder) {
    const char* const names[] = {
        "CCITT G3 1D BYTE-ALIGN",
        "CCITT G3 1D BYTE-ALIGN LSB-TO-MSB",
        "CCITT G3 1D EOL LEAD-EOL",
        "CCITT G3 1D EOL LEAD-EOL LSB-TO-MSB",
        "CCITT G4 2D",
        "CCITT G4 2D LSB-TO-MSB",
    };
    for (int32_t index = 0; index < kCcittVariantCount; ++index) {
        EXPECT_STREQ(newCcittCodec(kLmEncoder, index)->name(), names[index]);
        EXPECT_EQ(newCcittCodec(kLmDecoder, index)->isDecoder(), 1);
    }
    // An index one past the last variant gives null and no codec.
    EXPECT_EQ(newCcittCodec(kLmEncoder, kCcittVariantCount), nullptr);
}

TEST(CcittCodec, LeastSignificantBitFirstReversesEveryByte) {
    const Rows rows = faxRows(1728, 20, 7);
    // The variants come in pairs: an even number writes the most significant bit first, and the
    // number after it writes the same codes with the bits of every byte turned round.
    for (const int32_t variant : {0, 2, 4}) {
        Bytes plain = encode(*newCcittCodec(kLmEncoder, variant), rows, 1728, 1);
        const Bytes reversed = encode(*newCcittCodec(kLmEncoder, variant + 1), rows, 1728, 1);
        for (uint8_t& byte : plain) byte = kBitReversal[byte];
        EXPECT_EQ(plain, reversed) << variant;
    }
}

// Writes each byte from its most significant bit, so 0x80 becomes "10000000" and the text reads in
// code order.
std::string bitsOf(const Bytes& data) {
    std::string bits;
    for (const uint8_t byte : data) {
        for (int bit = 7; bit >= 0; --bit) bits += (byte >> bit & 1) ? '1' : '0';
    }
    return bits;
}

TEST(CcittCodec, EndOfLineCodesStandWhereTheVariantSays) {
    const Rows whiteRow = {Bytes(rowBytesOf(3000), 0)};
    // 2560 and 384 make-up codes, then the terminating code of 56: a white run of 3000.
    const std::string run3000 =
        "000000011111"
        "00110111"
        "01011001";
    const std::string endOfLine = "000000000001";
    const std::string aligned = bitsOf(encode(*newCcittCodec(kLmEncoder, 0), whiteRow, 3000, 1));
    // The three codes take 12 + 8 + 8 = 28 bits, and four zeros fill the fourth byte.
    EXPECT_EQ(aligned, run3000 + "0000");
    const std::string withEol = bitsOf(encode(*newCcittCodec(kLmEncoder, 2), whiteRow, 3000, 1));
    // An end-of-line code leads the row and another follows it: 12 + 28 + 12 = 52 bits, padded to
    // 56.
    EXPECT_EQ(withEol, endOfLine + run3000 + endOfLine + "0000");

    // T.6 codes a white row below the imaginary white row as V0, and ends with two EOLs.
    const std::string g4 = bitsOf(encode(*newCcittCodec(kLmEncoder, 4), whiteRow, 3000, 1));
    // One bit for V0 and 24 for the two end codes leave 7 bits of padding in the fourth byte.
    EXPECT_EQ(g4, "1" + endOfLine + endOfLine + "0000000");

    // Each byte-aligned row starts on a byte boundary.
    const Rows twoRows = {Bytes{0x80}, Bytes{0x00}};
    // A row starts with a white run even when its first pixel is black, so 0x80 at width 3 codes
    // as white 0, black 1, white 2 and a padding bit. The second row is white 3 and four padding
    // bits.
    EXPECT_EQ(bitsOf(encode(*newCcittCodec(kLmEncoder, 0), twoRows, 3, 1)),
              "00110101"
              "010"
              "0111"
              "0"
              "1000"
              "0000");
}

TEST(CcittCodec, TruncatedDataFailsTheRowAndBadCodesFollowTheRecommendation) {
    const Rows rows = faxRows(1728, 10, 3);
    for (const int32_t variant : {0, 2, 4}) {
        Bytes data = encode(*newCcittCodec(kLmEncoder, variant), rows, 1728, 1);
        data.resize(data.size() / 2);
        const Rows decoded = decode(*newCcittCodec(kLmDecoder, variant), data, 1728, 1, 10);
        EXPECT_LT(decoded.size(), 10u) << variant;
    }
    // In one dimension a bit pattern that is no code ends the row in the current run.
    Bytes noCode = {0b00110101, 0b00000000, 0b00010000};
    const Rows endedRow = decode(*newCcittCodec(kLmDecoder, 0), noCode, 16, 1, 1);
    ASSERT_EQ(endedRow.size(), 1u);
    EXPECT_EQ(endedRow[0], (Bytes{0xFF, 0xFF}));
    // In two dimensions it fails the row.
    Bytes badMode = {0x00, 0x00};
    EXPECT_TRUE(decode(*newCcittCodec(kLmDecoder, 4), badMode, 16, 1, 1).empty());
}

TEST(CcittCodec, AChainOfMakeUpCodesLongerThanAnyRunEndsTheRow) {
    // A million 2560 make-up codes (12 bits each, two to three bytes) and a terminating white 0:
    // far more than a 32-bit run holds. The run covers the row, and the row is decoded.
    constexpr int32_t kCodePairs = 500'000;
    // Two 12-bit codes fill exactly three bytes, so the pattern can be repeated without shifting.
    const Bytes twoMakeUpCodes = {0b00000001, 0b11110000, 0b00011111};
    Bytes data;
    for (int32_t pair = 0; pair < kCodePairs; ++pair) {
        data.insert(data.end(), twoMakeUpCodes.begin(), twoMakeUpCodes.end());
    }
    // A million times 2560 is 2,560,000,000, above the 2,147,483,647 a signed 32-bit count can
    // hold. This terminating code closes the run.
    data.push_back(0b00110101);
    const Rows decoded = decode(*newCcittCodec(kLmDecoder, 0), data, 16, 1, 1);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], (Bytes{0x00, 0x00}));
}

TEST(CcittCodec, ARowLongerThanTheBufferWaitsInTheOverflowStore) {
    const Rows rows = faxRows(1728, 4, 11);
    const auto encoder = newCcittCodec(kLmEncoder, 4);
    encoder->setup(1728, 1);
    Bytes tiny(3);
    Bytes collected;
    encoder->setBuffer(tiny.data(), 3);
    for (Bytes row : rows) {
        EXPECT_TRUE(encoder->processRow(row.data()));
        // A full buffer is emptied and offered again until one comes back with room, since
        // setBuffer may fill it at once from the stored bytes. A part-full buffer stays in place
        // for the next row.
        while (encoder->remaining() == 0) {
            collected.insert(collected.end(), tiny.begin(), tiny.end());
            encoder->setBuffer(tiny.data(), 3);
        }
    }
    encoder->finish();
    while (true) {
        const int32_t used = 3 - encoder->remaining();
        collected.insert(collected.end(), tiny.begin(), tiny.begin() + used);
        // A buffer that is not full shows that the store is empty. If the data ends on a multiple
        // of three, one more round adds no bytes and stops the loop.
        if (used < 3) break;
        encoder->setBuffer(tiny.data(), 3);
    }
    EXPECT_EQ(collected, encode(*newCcittCodec(kLmEncoder, 4), rows, 1728, 1));
}

TEST(PackBitsCodec, PacketsFollowTheRoutine) {
    // A count byte n from 0 to 127 precedes n + 1 literal bytes, and a negative n repeats the next
    // byte 1 - n times: 0xFC is -4, five copies. A pair between literals stays among them, as in 1
    // 2 2 3, but a pair that ends the row gets its own packet.
    const struct {
        Bytes row;
        Bytes packed;
    } cases[] = {
        {{5, 5, 5, 5, 5}, {0xFC, 5}}, {{1, 2, 2, 3}, {3, 1, 2, 2, 3}},
        {{1, 2, 3}, {2, 1, 2, 3}},    {{7, 7}, {0xFF, 7}},
        {{1, 2, 2}, {0, 1, 0xFF, 2}}, {{1, 2, 2, 3, 3}, {0, 1, 0xFF, 2, 0xFF, 3}},
    };
    for (const auto& [row, packed] : cases) {
        const auto encoder = newPackBitsCodec(kLmEncoder);
        EXPECT_EQ(encode(*encoder, {row}, static_cast<int32_t>(row.size()), 8), packed);
        const auto decoder = newPackBitsCodec(kLmDecoder);
        EXPECT_EQ(decode(*decoder, packed, static_cast<int32_t>(row.size()), 8, 1), Rows{row});
    }
}

TEST(PackBitsCodec, LongRowsRoundTripAndStayWithinTheHint) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 50; ++trial) {
        Bytes row(1 + random() % 1000);
        for (size_t index = 0; index < row.size(); ++index) {
            // A third of the bytes repeat the one before and the rest take one of four values, so
            // runs and literals alternate often.
            row[index] = random() % 3 == 0 && index > 0 ? row[index - 1] : random() % 4;
        }
        const auto encoder = newPackBitsCodec(kLmEncoder);
        const int32_t width = static_cast<int32_t>(row.size());
        const Bytes packed = encode(*encoder, {row}, width, 8);
        EXPECT_LE(static_cast<int32_t>(packed.size()), encoder->rowSizeHint(width));
        EXPECT_EQ(decode(*newPackBitsCodec(kLmDecoder), packed, width, 8, 1), Rows{row});
    }
}

TEST(PackBitsCodec, ShortInputOrRoomFailsTheRow) {
    // The count 3 promises four literals where two follow, and 0xFD announces a run of four
    // without its value.
    EXPECT_TRUE(decode(*newPackBitsCodec(kLmDecoder), {3, 1, 2}, 4, 8, 1).empty());
    EXPECT_TRUE(decode(*newPackBitsCodec(kLmDecoder), {0xFD}, 4, 8, 1).empty());
    // A run that would pass the row's end stops at the end.
    EXPECT_EQ(decode(*newPackBitsCodec(kLmDecoder), {0xF0, 9}, 4, 8, 1), (Rows{{9, 9, 9, 9}}));

    const auto encoder = newPackBitsCodec(kLmEncoder);
    encoder->setup(4, 8);
    Bytes room(3);
    encoder->setBuffer(room.data(), 3);
    Bytes row = {1, 2, 3, 4};
    // Four different bytes need five, a count and the literals, and the room is three.
    EXPECT_EQ(encoder->processRow(row.data()), 0);
}

TEST(NoOpCodec, CopiesWholeRowsAndRefusesAShortOne) {
    const auto decoder = newNoOpCodec(kLmDecoder);
    EXPECT_EQ(decoder->setup(3, 24), 9);
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Eleven bytes hold one row of 9; the 2 left over are too few for another.
    EXPECT_EQ(decode(*decoder, data, 3, 24, 2), (Rows{{1, 2, 3, 4, 5, 6, 7, 8, 9}}));
    EXPECT_STREQ(decoder->name(), "NoOpCodec");
    EXPECT_EQ(decoder->rowSizeHint(9), 0);
}

}  // namespace
