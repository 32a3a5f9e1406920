/*
 * Builds small bitmaps, metafiles and drawings byte by byte, writes them to a scratch folder and
 * reads them back through the preview reader. One helper makes a bitmap, a second passes it
 * through a BMP file, and a third wraps it in the preview section of a drawing. The tests then
 * compare the pixels with rows worked out by hand, or expect sizes that do not add up to be
 * refused.
 */
#include "database/runtime/preview_file.h"

#include <gtest/gtest.h>

#include "database/include/drawing_preview.h"
#include "tests/support/scratch_folder.h"

namespace {

using Bitmap = KxPreviewBitmap;
using platform::Bytes;

Bitmap bitmapOf(int width, int height, int bits, Bitmap::Compression compression, Bytes rows) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitCount = static_cast<uint16_t>(bits);
    bitmap.compression = compression;
    // Up to 8 bits there is one palette entry for each possible pixel value, so 4 bits give 16;
    // deeper bitmaps get none.
    bitmap.colors.resize(bits <= 8 ? 1 << bits : 0);
    bitmap.rows = std::move(rows);
    return bitmap;
}

std::optional<Bitmap> readAsFile(const Bitmap& bitmap) {
    const test::ScratchFolder folder;
    // The 14 bytes of a BMP file header, with sizes and pixel offset left zero, so the reader has
    // to find the rows from the bitmap's own header.
    const std::string fileHeader = "BM" + std::string(12, '\0');
    const std::string content = fileHeader + std::string(platform::asText(bitmap.packed()));
    return KxPreviewFile().readDib(folder.write("image.BMP", content).c_str());
}

std::string drawingWith(const Bitmap& bitmap) {
    const Bytes sentinel = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                            0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
    const Bytes packed = bitmap.packed();
    // The last four bytes are the position of the sentinel, little-endian: 17, just behind these
    // 17 bytes.
    Bytes file = {'K', 'X', '1', '0', '1', '4', 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0};
    file.insert(file.end(), sentinel.begin(), sentinel.end());
    // Counts what follows up to the closing sentinel: two bytes, two numbers of four bytes each,
    // and the bitmap.
    platform::appendLittle<uint32_t>(file, 10 + packed.size());
    file.insert(file.end(), {1, 2});
    // The bitmap starts behind this number and the next: at 39 bytes so far it begins at 47.
    platform::appendLittle<uint32_t>(file, file.size() + 8);
    platform::appendLittle<uint32_t>(file, packed.size());
    file.insert(file.end(), packed.begin(), packed.end());
    // The closing sentinel is the opening one with every bit flipped, so 0x1F becomes 0xE0.
    for (const uint8_t byte : sentinel) file.push_back(~byte);
    return std::string(platform::asText(file));
}

TEST(PreviewFile, GivesOneByteForEachPixel) {
    // In the first case 2,7 writes two sevens, 0,0 ends the row, 0,2,1,0 skips one pixel, and 0,3
    // copies 4,5,6 with a padding byte; skipped pixels are 0. The one-bit case widens all eight
    // bits of 0x81, also those beyond its width of two. The two equal 24-bit pixels get different
    // entries, 136 and 97.
    const std::pair<Bitmap, Bytes> cases[] = {
        {bitmapOf(4, 2, 8, Bitmap::kRuns8, {2, 7, 0, 0, 0, 2, 1, 0, 0, 3, 4, 5, 6, 0, 0, 1}),
         {7, 7, 0, 0, 0, 4, 5, 6}},
        {bitmapOf(4, 1, 4, Bitmap::kRuns4, {3, 0x12, 0, 1}), {1, 2, 1, 0}},
        {bitmapOf(3, 1, 4, Bitmap::kUncoded, {0x9A, 0xB0, 0, 0}), {9, 10, 11, 0}},
        {bitmapOf(2, 1, 1, Bitmap::kUncoded, {0x81, 0, 0, 0}), {255, 0, 0, 0, 0, 0, 0, 255}},
        {bitmapOf(2, 1, 24, Bitmap::kUncoded, {120, 120, 120, 120, 120, 120, 0, 0}),
         {136, 97, 0, 0}},
    };
    for (const auto& [source, pixels] : cases) {
        const std::optional<Bitmap> bitmap = readAsFile(source);
        ASSERT_TRUE(bitmap) << source.bitCount;
        EXPECT_EQ(bitmap->bitCount, 8);
        EXPECT_EQ(bitmap->rows, pixels);
    }
    // The 24-bit source has no palette, so this color comes from the reader's own.
    EXPECT_EQ(readAsFile(cases[4].first)->colors[136], (Bitmap::Color{64, 109, 153}));
}

TEST(PreviewFile, RefusesSizesThatTheFileDoesNotBearOut) {
    // The first needs two rows of 12 bytes and has 23. The run cases move far outside the bitmap,
    // or announce nine bytes and hold one.
    const Bitmap cases[] = {
        bitmapOf(4, 2, 24, Bitmap::kUncoded, Bytes(23)),
        bitmapOf(INT32_MAX, INT32_MIN, 24, Bitmap::kUncoded, Bytes(8)),
        bitmapOf(60000, 60000, 8, Bitmap::kRuns8, {0, 1}),
        bitmapOf(4, 2, 8, Bitmap::kRuns8, {0, 2, 200, 200, 1, 1, 0, 1}),
        bitmapOf(4, 2, 8, Bitmap::kRuns8, {0, 9, 1}),
        bitmapOf(1, 1, 32, Bitmap::kBitFields, Bytes(16)),
    };
    for (const Bitmap& bitmap : cases) EXPECT_FALSE(readAsFile(bitmap)) << &bitmap - cases;
}

TEST(PreviewFile, WidensAnOldHeaderAndOpensAMetafileWithoutABitmap) {
    const test::ScratchFolder folder;
    Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A header of 12 bytes has 16-bit fields: width, height, planes and bits. Its palette entries
    // take three bytes, not four.
    platform::appendLittle<uint32_t>(file, 12);
    constexpr uint16_t kHeight = 8;
    for (const uint16_t field : {uint16_t{2}, kHeight, uint16_t{1}, uint16_t{1}})
        platform::appendLittle(file, field);
    file.insert(file.end(), {1, 2, 3, 4, 5, 6, 0x40});
    // The 0x40 above is already the first of the 32 row bytes, hence the one less. Its only set
    // bit is the second pixel.
    file.resize(file.size() + kHeight * 4 - 1);
    const std::optional<Bitmap> bitmap =
        KxPreviewFile().readDib(folder.write("old.bmp", platform::asText(file)).c_str());
    ASSERT_TRUE(bitmap);
    Bytes pixels(kHeight * 8);
    pixels[1] = 255;
    EXPECT_EQ(bitmap->rows, pixels);
    EXPECT_EQ(bitmap->packed().size(), Bitmap::kHeaderSize + 256 * 4 + pixels.size());

    Bytes metafile;
    platform::appendLittle<uint32_t>(metafile, 0x9AC6CDD7);
    metafile.resize(64);
    KxPreviewFile preview;
    EXPECT_TRUE(preview.open(folder.write("plan.wmf", platform::asText(metafile)).c_str()));
    EXPECT_TRUE(preview.hasMetafile());
    EXPECT_FALSE(preview.readOpenDib());
}

TEST(PreviewFile, FindsTheBitmapOfADrawing) {
    const test::ScratchFolder folder;
    const std::string drawing = drawingWith(bitmapOf(4, 1, 8, Bitmap::kUncoded, {1, 2, 3, 4}));
    folder.write("whole.dwg", drawing);
    // Only the last byte of the closing sentinel is gone; the bitmap itself is whole, and still
    // the drawing is refused.
    folder.write("cut.dwg", drawing.substr(0, drawing.size() - 1));

    Bitmap bitmap;
    std::vector<Bitmap::Color> palette;
    // The name is given without its extension, which the call has to add.
    ASSERT_TRUE(kxdbGetPreviewBitmapFromDwg(folder.file("whole").c_str(), &bitmap, &palette));
    EXPECT_EQ(bitmap.rows, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(palette.size(), 256u);
    EXPECT_FALSE(kxdbGetPreviewBitmapFromDwg(folder.file("cut").c_str(), &bitmap, &palette));
    // The same bytes are refused under another extension.
    EXPECT_FALSE(KxPreviewFile().open(folder.write("whole.txt", drawing).c_str()));
}

}  // namespace
