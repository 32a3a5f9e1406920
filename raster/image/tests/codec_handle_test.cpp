/*
 * Checks that a codec driven strip by strip through a handle gives the same bytes as the bare
 * codec, and that row conversion and the codec registry keep their rules. The encoding tests
 * compare two paths: encodeStrip steps a handle, emptying its buffer at a turn-over and moving to
 * new rows when asked, while directEncode feeds a second codec of the same kind into one large
 * buffer. A handle is prepared, then started on a strip, then stepped until it is done or has
 * failed. The remaining tests convert short literal rows in place and fill a registry to its
 * limit.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/image/ccitt_codec.h"
#include "raster/image/codec_handle.h"
#include "raster/image/codec_registry.h"
#include "raster/image/color_space.h"
#include "raster/image/colour_widening.h"
#include "raster/image/noop_codec.h"
#include "raster/image/packbits_codec.h"
#include "raster/image/row_converter.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// Encodes `rows` rows of `rowBytes` each through a handle, in passes of `rowsPerPass` rows, into
/// a buffer of `bufferSize`, collecting what each turn-over hands out.
Bytes encodeStrip(LmCodecHandle& handle, Bytes rows, int32_t width, int32_t rowCount,
                  int32_t rowBytes, int32_t rowsPerPass, int32_t bufferSize) {
    Bytes buffer(bufferSize);
    Bytes collected;
    handle.startStrip(width, rowCount, rowsPerPass, bufferSize);
    int32_t pass = 0;
    LmPassRows passRows{rows.data(), rowBytes};
    // The bound keeps a handle that neither finishes nor fails from hanging the test.
    for (int turns = 0; turns < 100000; ++turns) {
        const int32_t state = handle.step(passRows, buffer.data());
        // The final state hands out bytes too, and its buffer may be only part full, so
        // bytesUsed() and not the buffer's size says how much to keep. After a turn-over the row
        // pointer stays as it is, and the next step goes on with the same pass.
        if (state == LmCodecHandle::kStripTurnOver || state == LmCodecHandle::kStripDone) {
            collected.insert(collected.end(), buffer.begin(), buffer.begin() + handle.bytesUsed());
        }
        if (state == LmCodecHandle::kStripDone || state == LmCodecHandle::kStripFailed) break;
        if (state == LmCodecHandle::kStripRowsWanted) {
            ++pass;
            // Passes lie rowsPerPass rows apart. With 60 rows in passes of 7, pass 8 starts at row
            // 56 and has only 4 rows behind it; the row count given to startStrip marks that end.
            passRows.first = rows.data() + static_cast<size_t>(pass) * rowsPerPass * rowBytes;
        }
    }
    return collected;
}

// Gives the reference bytes for the handle tests. setup comes first because it returns the row
// size that the buffer is measured by, and finish comes before remaining() is read so that the
// closing bytes count as used.
Bytes directEncode(LmCodec& codec, Bytes rows, int32_t width, int32_t bits, int32_t rowCount) {
    const int32_t rowBytes = codec.setup(width, bits);
    // Eight times the raw size plus 64 bytes, so that one buffer takes the whole strip: 60 rows of
    // 216 bytes get 103,744 bytes.
    Bytes out(static_cast<size_t>(rowBytes) * rowCount * 8 + 64);
    codec.setBuffer(out.data(), static_cast<int32_t>(out.size()));
    for (int32_t row = 0; row < rowCount; ++row) codec.processRow(rows.data() + row * rowBytes);
    codec.finish();
    out.resize(out.size() - codec.remaining());
    return out;
}

TEST(CodecHandle, TurnsTheBufferOverWithoutLosingOrRepeatingBytes) {
    csInit();
    constexpr int32_t kWidth = 1728;
    constexpr int32_t kRows = 60;
    constexpr int32_t kRowBytes = kWidth / 8;
    std::mt19937 random(3);
    Bytes rows(kRowBytes * kRows);
    // About one byte in five is random and the others are 0, which mixes long runs with short
    // ones. The fixed seed gives the same rows on every run.
    for (uint8_t& byte : rows) byte = random() % 5 == 0 ? static_cast<uint8_t>(random()) : 0;
    // Seven bytes are far fewer than a raw row of 216, so one row's codes can spread over several
    // turn-overs; 100000 exceeds the 12,960 raw bytes of the whole strip.
    for (const int32_t bufferSize : {7, 100, 4096, 100000}) {
        for (const int32_t rowsPerPass : {1, 7, 60}) {
            LmCodecHandle handle(newCcittCodec(kLmEncoder, 4));
            handle.prepare(csBitonal, LmPixTyp::Bitonal, nullptr);
            const Bytes coded =
                encodeStrip(handle, rows, kWidth, kRows, kRowBytes, rowsPerPass, bufferSize);
            EXPECT_EQ(coded, directEncode(*newCcittCodec(kLmEncoder, 4), rows, kWidth, 1, kRows))
                << bufferSize << " " << rowsPerPass;
        }
    }
}

TEST(CodecHandle, PackBitsWaitsForRoomForAWorstCaseRow) {
    csInit();
    constexpr int32_t kWidth = 100;
    constexpr int32_t kRows = 20;
    Bytes rows(kWidth * kRows);
    // Neighbouring bytes differ throughout, so a row holds no runs and packs into a count byte and
    // 100 literals, 101 bytes. A buffer of 126 then has 25 bytes left, fewer than the 125 asked
    // for a row, and has to be turned over before the next one.
    for (size_t index = 0; index < rows.size(); ++index) rows[index] = index % 7;
    LmCodecHandle handle(newPackBitsCodec(kLmEncoder));
    handle.prepare(csGray, LmPixTyp::Byte, nullptr);
    const int32_t bufferSize = handle.bufferSize(kWidth, 1);
    EXPECT_EQ(bufferSize, 125);
    const Bytes coded = encodeStrip(handle, rows, kWidth, kRows, kWidth, 5, bufferSize + 1);
    EXPECT_EQ(coded, directEncode(*newPackBitsCodec(kLmEncoder), rows, kWidth, 8, kRows));
}

TEST(CodecHandle, DecodedRowsAreConvertedAndABadRowFailsTheStrip) {
    csInit();
    // Two 4-bit gray rows of the levels 0 to 15, stored white-is-zero.
    Bytes stored = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    LmCodecHandle decoder(newNoOpCodec(kLmDecoder));
    const LmRowConverter converter = lmMakeRowConverter(4, true, kCsGray, true);
    decoder.prepare(csGray, LmPixTyp::Byte, &converter);
    // Sixteen pixels of 4 bits take 8 bytes, which is all the input the strip is given. The first
    // step uses it up, and the second row finds nothing to read and fails.
    decoder.startStrip(16, 2, 1, 8);
    Bytes row(16);
    EXPECT_EQ(decoder.step({row.data(), 16}, stored.data()), LmCodecHandle::kStripRowsWanted);
    // A 4-bit level widens by 17 so that 15 reaches 255, and white-is-zero turns it round: level 3
    // gives 255 - 51 = 204.
    for (int32_t level = 0; level < 16; ++level) EXPECT_EQ(row[level], 255 - 17 * level);
    EXPECT_EQ(decoder.step({row.data(), 16}, stored.data()), LmCodecHandle::kStripFailed);
}

TEST(RowConverter, TurnsStoredPixelsIntoLibraryPixels) {
    // The packed pixels fill the front of the array and the zeros are room for the wider result,
    // since convert works in place: four 4-bit pixels take 2 bytes before and 4 after.
    Bytes gray = {0x01, 0x23, 0, 0};
    lmMakeRowConverter(4, false, kCsGray, false).convert(gray.data(), 4);
    EXPECT_EQ(gray, (Bytes{0, 17, 34, 51}));
    // Palette indexes are unpacked but not scaled, because index 15 must stay 15 to find its
    // colour.
    Bytes indexes = {0x0F, 0x30, 0, 0};
    lmMakeRowConverter(4, false, kCsPalette, false).convert(indexes.data(), 4);
    EXPECT_EQ(indexes, (Bytes{0, 15, 3, 0}));
    Bytes colour = {1, 2, 3, 4, 5, 6, 0, 0};
    lmMakeRowConverter(24, false, kCsRgb, false).convert(colour.data(), 2);
    EXPECT_EQ(colour, (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
    // Whole bytes are inverted, including the four padding bits after the twelfth pixel: 0x0F
    // becomes 0xF0.
    Bytes blackIsZero = {0xF0, 0x0F};
    lmMakeRowConverter(1, false, kCsBitonal, false).convert(blackIsZero.data(), 12);
    EXPECT_EQ(blackIsZero, (Bytes{0x0F, 0xF0}));
    for (const int32_t bits : {2, 3, 16, 48}) EXPECT_FALSE(lmRowConverterHandles(bits)) << bits;
}

TEST(ColourWidening, BothWaysWidenRowsOfEveryLengthAndAlignmentInPlace) {
    // Every length up to past three four-pixel blocks, so that every tail of one to three pixels
    // follows whole blocks, and a long row; each row starts at every byte of a word, and the
    // bytes just before and after its room keep their values.
    constexpr size_t kGuardBytes = 16;
    constexpr uint8_t kGuard = 0xA5;
    std::vector<int32_t> widths;
    for (int32_t width = 1; width <= 13; ++width) widths.push_back(width);
    // 1001 pixels are 250 blocks of four and a tail of one.
    widths.push_back(1001);
    for (const LmWidening way : {LmWidening::kWordShifts, LmWidening::kFastest}) {
        for (const int32_t width : widths) {
            const size_t room = static_cast<size_t>(width) * 4;
            for (size_t alignment = 0; alignment < 4; ++alignment) {
                Bytes buffer(kGuardBytes + alignment + room + kGuardBytes, kGuard);
                uint8_t* row = buffer.data() + kGuardBytes + alignment;
                Bytes expected(buffer.begin(), buffer.end());
                uint8_t* wide = expected.data() + kGuardBytes + alignment;
                for (int32_t pixel = 0; pixel < width; ++pixel) {
                    for (int32_t band = 0; band < 3; ++band) {
                        // Steps of 7 modulo 256 make any 256 neighbouring bytes differ, so a byte
                        // moved to the wrong place shows up.
                        const auto value = static_cast<uint8_t>((pixel * 3 + band) * 7 + 1);
                        row[pixel * 3 + band] = value;
                        wide[pixel * 4 + band] = value;
                    }
                    wide[pixel * 4 + 3] = 255;
                }
                lmWidenColourRow(row, width, way);
                // The whole buffers are compared, so a write into the guard bytes fails the test
                // as a wrong pixel does.
                EXPECT_EQ(buffer, expected) << "width " << width << " alignment " << alignment
                                            << (way == LmWidening::kFastest ? " fastest" : "");
            }
        }
    }
}

TEST(CodecRegistry, HoldsTheBuiltinCodecsInTheirOrderAndAtMost31) {
    LmCodecRegistry registry;
    lmRegisterBuiltinCodecs(registry);
    const char* const names[] = {
        "MACPAINT PACKBITS",
        "CCITT G3 1D BYTE-ALIGN",
        "CCITT G3 1D BYTE-ALIGN LSB-TO-MSB",
        "CCITT G3 1D EOL LEAD-EOL",
        "CCITT G3 1D EOL LEAD-EOL LSB-TO-MSB",
        "CCITT G4 2D",
        "CCITT G4 2D LSB-TO-MSB",
        "NoOpCodec",
    };
    ASSERT_EQ(registry.count(), 8);
    // Ids start at 1, which leaves 0 to mean an unknown name in find and a refused entry in add.
    for (int32_t id = 1; id <= 8; ++id) {
        EXPECT_STREQ(registry.name(static_cast<LmCodecId>(id)), names[id - 1]);
        EXPECT_EQ(registry.find(names[id - 1]), id);
        EXPECT_NE(registry.encoder(static_cast<LmCodecId>(id)), nullptr);
        EXPECT_NE(registry.decoder(static_cast<LmCodecId>(id)), nullptr);
    }
    EXPECT_EQ(registry.find("LZW"), 0);

    // A known id gains only what it lacks.
    const LmCodecId onlyEncoder = registry.add(
        "HALF", std::make_unique<LmCodecHandle>(newNoOpCodec(kLmEncoder)), nullptr, 0, 0);
    EXPECT_EQ(onlyEncoder, 9);
    // The same name returns the same id, 9, and the decoder missing from the first call is now
    // filled in.
    EXPECT_EQ(registry.add("HALF", std::make_unique<LmCodecHandle>(newNoOpCodec(kLmEncoder)),
                           std::make_unique<LmCodecHandle>(newNoOpCodec(kLmDecoder)), 0, 9),
              9);
    EXPECT_NE(registry.decoder(9), nullptr);

    // Entries with neither encoder nor decoder still take an id; these 22 bring the registry to
    // 31.
    for (int32_t more = 10; more <= 31; ++more) {
        EXPECT_EQ(registry.add(std::to_string(more).c_str(), nullptr, nullptr, 0, 0), more);
    }
    EXPECT_EQ(registry.add("32nd", nullptr, nullptr, 0, 0), 0);
    EXPECT_FALSE(lmRegisterCodecPair(registry, lmNoOpCodecFactory, 0));
}

}  // namespace
