/*
 * Builds small images, slides, plots and preview files in memory, shows them in sheet views and
 * checks the pixels that reach the screen. Some tests open a file through the fixture's document,
 * which chooses the sheet; the page test and the preview tests construct sheets or pictures
 * directly. A draw fills the fixture's screen image, and the checks after it read single pixels or
 * count those of one colour. The fixture's view outlives a test's local sheet, so a test that
 * shows such a sheet has to reset the view first.
 */
#include <QCoreApplication>
#include <QImage>
#include <filesystem>

#include "viewengine/include/display_list.h"

#include "platform/system/paths.h"
#include "viewer/docview/sheets/image_functions.h"
#include "viewer/docview/sheets/image_sheet.h"
#include "viewer/docview/sheets/thumbnail_picture.h"
#include "viewer/docview/sheets/thumbnail_sheet.h"
#include "viewer/docview/tests/sheet_fixture.h"

namespace test {
namespace {

using platform::Bytes;
using namespace std::string_literals;

template <class Field>
void append(Bytes& bytes, std::initializer_list<int> values) {
    for (const int value : values) platform::appendLittle(bytes, Field(value));
}

/// Pages of one grey pixel each.
std::string tiffOf(const std::vector<int>& greys) {
    // A page takes 80 bytes: the grey as two bytes, a two-byte entry count, six entries of twelve
    // bytes and the four-byte offset of the next directory.
    constexpr int kPageSize = 2 + 2 + 6 * 12 + 4;
    Bytes file{'I', 'I', 42, 0, 10, 0, 0, 0};
    for (const int& grey : greys) {
        // The first page starts at 8, right after the header, and its directory at 10, the offset
        // in the header. The second page starts at 88, its directory at 90.
        const int start = file.size();
        append<std::int16_t>(file, {grey, 6});
        // Tag 273, the strip's offset, points back at the page's own grey, and 279 gives the strip
        // one byte. The values are 16-bit, so the page starts must fit in them.
        const std::pair<int, int> tags[] = {{256, 1}, {257, 1},     {258, 8},
                                            {262, 1}, {273, start}, {279, 1}};
        for (const auto& [tag, value] : tags) append<std::int16_t>(file, {tag, 3, 1, 0, value, 0});
        // The last page is known by its address, not its value, so a repeated grey does not end
        // the chain early. This needs the loop variable to be a reference.
        append<std::int32_t>(file, {&grey == &greys.back() ? 0 : start + kPageSize + 2});
    }
    return std::string(platform::asText(file));
}

class PictureSheet : public SheetTest {
protected:
    /// In a format that only the imaging library reads: the raster library's formats open as
    /// raster sheets.
    void open(const QImage& image, const char* format = "ppm") {
        // The extension names no picture format, so the file has to be recognised by its content.
        const std::string path = folder.file("picture.dat");
        // A failed assertion here returns from this helper only; the calling test runs on.
        ASSERT_TRUE(image.save(QString::fromStdString(path), format));
        ASSERT_TRUE(document->OnOpenDocument(path));
        show(*document->GetFirstSheet());
    }

    canvas::Color drawnAt(int x, int y) {
        draw();
        return screen.image().at(x, y);
    }
};

/// 640 by 480 pixels, with a red frame around them.
std::string frameSlide() {
    // The s suffix keeps the zero bytes inside the literal. As a plain C string it would end at
    // the first of them.
    std::string slide =
        "Tessary Slide\r\n\x1A\0\x56\x02\x7F\x02\xDF\x01\x50\x66\xCB\0\x02\0\x34\x12"s;
    slide += "\x01\xFF"s;
    Bytes lines;
    // Four lines of two points each, every one starting where the one before ended: along y 0,
    // down x 639, back along y 479 and up x 0.
    append<std::int16_t>(lines, {0, 0, 639, 0, 639, 0, 639, 479, 639, 479, 0, 479, 0, 479, 0, 0});
    slide += platform::asText(lines);
    return slide + "\0\xFC"s;
}

TEST_F(PictureSheet, ASlideThatGoesIsReportedOnceAndDrawnWhenItIsBack) {
    const std::string path = folder.write("frame.sld", frameSlide());
    ASSERT_TRUE(document->OnOpenDocument(path));
    show(*document->GetFirstSheet());
    EXPECT_EQ(draw(), 0);
    EXPECT_GT(pixelsOf(kRed), kSide);

    std::filesystem::rename(path, path + ".away");
    // The display list is marked invalid so that the next draw needs the file again; a valid list
    // could be replayed without it.
    VelithDLSetValid(view->GetEngView()->view, 0);
    EXPECT_EQ(draw(), DWG_FAILED);
    EXPECT_EQ(draw(), DWG_FAILED);
    EXPECT_TRUE(messages.empty());
    // The report waits for the event loop: after two failed draws there is still no message, and
    // one pass of events then delivers a single one.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("frame.sld"), std::string::npos);

    std::filesystem::rename(path + ".away", path);
    EXPECT_EQ(draw(), 0);
    EXPECT_GT(pixelsOf(kRed), kSide);
}

TEST_F(PictureSheet, AnImageIsUprightAndTurnsClockwise) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(kBlue);
    for (int x = 0; x < 40; ++x) image.setPixel(x, 0, kRed);
    open(image);
    // Enlarged five times to a width of 200, the image is 100 high and centred on rows 50 to 150.
    // Its red top row then covers rows 50 to 55, where 52 lies. After the clockwise turn that row
    // is the right edge, columns 145 to 150, where 147 lies.
    EXPECT_EQ(drawnAt(100, 52), kRed);
    // A colour image refuses to be inverted with -1; the bitonal scan below answers 0.
    EXPECT_EQ(QvImgInvert(view->GetEngView()->view), -1);

    QvImgRotate(view->GetEngView()->view, 90);
    view->GetEngView()->Extents();
    EXPECT_EQ(drawnAt(147, 100), kRed);

    view->GetEngView()->StartView();
    draw();
    // At one screen pixel for each image pixel, the red row counts 40 and the other 19 rows count
    // 19 * 40 = 760.
    EXPECT_EQ(pixelsOf(kRed), 40);
    EXPECT_EQ(pixelsOf(kBlue), 760);
}

TEST_F(PictureSheet, ALargeBitonalScanStaysBitonalAndInverts) {
    QImage scan(3001, 2001, QImage::Format_Mono);
    scan.setColorTable({canvas::kBlack, canvas::kWhite});
    scan.fill(1);
    // Zero bits are black by the colour table, so the upper half becomes black and the lower stays
    // white. The half turn below swaps them and the inversion swaps them back, which is why the
    // same two points are probed again.
    for (int y = 0; y < 1000; ++y) std::fill_n(scan.scanLine(y), scan.bytesPerLine(), 0);
    open(scan, "pbm");
    EXPECT_EQ(drawnAt(100, 130), canvas::kWhite);
    QvImgRotate(view->GetEngView()->view, 180);
    EXPECT_EQ(drawnAt(100, 70), canvas::kWhite);
    EXPECT_EQ(QvImgInvert(view->GetEngView()->view), 0);
    EXPECT_EQ(drawnAt(100, 70), canvas::kBlack);
    EXPECT_EQ(drawnAt(100, 130), canvas::kWhite);
}

TEST_F(PictureSheet, APageThatCannotBeLoadedLeavesTheOldOne) {
    const std::string path = folder.write("pages.tif", tiffOf({10, 20, 30}));
    // The sheet is made here without the document's identification, which binds the library.
    ASSERT_TRUE(QvImgBind(platform::programFolder()));
    // Constructed directly because a TIFF opened through the document becomes a raster sheet.
    CQvImgAcc sheet(path);
    ASSERT_TRUE(sheet.m_bLoaded);
    show(sheet);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_TRUE(sheet.SetPage(2));
    EXPECT_FALSE(sheet.SetPage(4));
    std::filesystem::remove(path);
    // Page 3 exists but its file is gone, while page 4 above was out of range. Both return false,
    // and the grey of 20 read below shows that page 2 is still held.
    EXPECT_FALSE(sheet.SetPage(3));
    EXPECT_EQ(sheet.GetCurrentPage(), 2);
    EXPECT_EQ(drawnAt(100, 100), canvas::rgb(20, 20, 20));
    // The sheet view goes before the sheet that it shows.
    view.reset();
}

TEST_F(PictureSheet, APlotAndItsSizes) {
    const std::string path = folder.write("a.plt", "IN;SP2;PU500,500;PD8000,6000;PU;");
    ASSERT_TRUE(document->OnOpenDocument(path));
    EXPECT_EQ(document->m_drawingWidth, 10.5);
    EXPECT_EQ(document->m_redOptions.m_dTextSize, 300);
    show(*document->GetFirstSheet());
    draw();
    // Whatever is not the black background counts as drawn. The second draw starts from a valid
    // display list and may differ by three pixels at most.
    const int drawn = kSide * kSide - pixelsOf(canvas::kBlack);
    EXPECT_GT(drawn, 10);
    EXPECT_TRUE(view->IsDisplayListValid());
    draw();
    EXPECT_NEAR(kSide * kSide - pixelsOf(canvas::kBlack), drawn, 3);
}

constexpr std::uint8_t kHeaderType = 1;
constexpr std::uint8_t kBitmapType = 2;
constexpr std::uint8_t kMetafileType = 3;

/// A bitmap of two pixels, red on the left and blue on the right.
Bytes redAndBlueBitmap() {
    Bytes bitmap;
    // A 40-byte header for 2 by 1 pixels of 8 bits with two colours. Colour words are 0xRRGGBB,
    // and 0x0100 stores the indexes 0 and 1 followed by two bytes that pad the row to four.
    append<std::int32_t>(bitmap, {40, 2, 1, 1 | 8 << 16, 0, 0, 0, 0, 2, 0});
    append<std::int32_t>(bitmap, {0xFF0000, 0x0000FF, 0x0100});
    return bitmap;
}

TEST_F(PictureSheet, PreviewsAreCheckedAgainstTheirSize) {
    Bytes bitmap = redAndBlueBitmap();
    CQvThumbDib(bitmap).Draw(screen, {0, 0, 20, 10});
    EXPECT_EQ(screen.image().at(2, 2), kRed);
    EXPECT_EQ(pixelsOf(kBlue), 100);
    // With one byte missing, the pixel row no longer fits in the data, and the picture is refused.
    bitmap.pop_back();
    EXPECT_FALSE(CQvThumbDib(bitmap).IsValid());

    // A table that announces 300 colours is read as 256, and the bits follow them.
    Bytes manyColors;
    append<std::int32_t>(manyColors, {40, 2, 1, 1 | 8 << 16, 0, 0, 0, 0, 300, 0});
    for (int entry = 0; entry < 256; ++entry)
        append<std::int32_t>(manyColors, {entry == 7 ? 0xFF : 0});
    // Both pixels have index 7, the one blue entry. Skipping 300 entries instead of 256 would look
    // for them beyond the end of the data.
    append<std::int32_t>(manyColors, {0x0707});
    const CQvThumbDib many(manyColors);
    ASSERT_TRUE(many.IsValid());
    many.Draw(screen, {0, 0, 20, 10});
    EXPECT_EQ(screen.image().at(2, 2), kBlue);

    Bytes metafile;
    append<std::int16_t>(metafile, {0, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0});
    // Sizes are counted in 16-bit words: 9 for this header, then 8, 4 and 8 for the records that
    // follow.
    append<std::int16_t>(metafile, {1, 9, 0x300, 9 + 8 + 4 + 8, 0, 1, 0, 0, 0});
    append<std::int16_t>(metafile, {8, 0, 0x2FA, 0, 0, 0, 0, 0x200});  // a black pen
    append<std::int16_t>(metafile, {4, 0, 0x12D, 0});
    // A line from (0, 50) to (50, 50), half the width of the 100-unit bounds. The black pen is
    // expected to show as white on the black screen, 100 pixels long.
    append<std::int16_t>(metafile, {8, 0, 0x325, 2, 0, 50, 50, 50});
    CQvThumbMetafile(metafile).Draw(screen, screen.bounds());
    EXPECT_EQ(pixelsOf(canvas::kWhite), 100);
    metafile.pop_back();
    EXPECT_FALSE(CQvThumbMetafile(metafile).IsValid());
}

/// A file whose preview table names these objects, of these types, in order at its end.
Bytes fileWithPreviews(const std::vector<std::pair<std::uint8_t, Bytes>>& objects) {
    constexpr int kSection = 32;
    constexpr int kEntrySize = 9;
    Bytes file(kSection + 20, 0);
    file[13] = kSection;
    file.push_back(static_cast<std::uint8_t>(objects.size()));
    // Object positions count from the start of the file. With two objects the first lies at 32 +
    // 21 + 18 = 71; if that is the 52-byte bitmap, the second lies at 123.
    int objectStart = kSection + 21 + kEntrySize * static_cast<int>(objects.size());
    for (const auto& [type, object] : objects) {
        file.push_back(type);
        append<std::int32_t>(file, {objectStart, int(object.size())});
        objectStart += int(object.size());
    }
    for (const auto& [type, object] : objects)
        file.insert(file.end(), object.begin(), object.end());
    return file;
}

Bytes fileWithPreview(std::uint8_t type, const Bytes& object) {
    return fileWithPreviews({{type, object}});
}

TEST_F(PictureSheet, AThumbnailViewIsMadeOnlyForAFileWithAPicture) {
    const Bytes bitmap = redAndBlueBitmap();

    CQvD13 sheet(
        folder.write("preview.dwg", platform::asText(fileWithPreview(kBitmapType, bitmap))));
    std::unique_ptr<CQvD13Vw> thumbnail = sheet.CreateThumbView(listDevice);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->m_pSheet, &sheet);
    EXPECT_EQ(thumbnail->m_nPaperSpace, kNoPaperSpace);
    thumbnail.reset();

    view = sheet.CreateSheetVw(listDevice);
    ASSERT_TRUE(view);
    draw();
    EXPECT_GT(pixelsOf(kRed), 0);
    EXPECT_GT(pixelsOf(kBlue), 0);
    view.reset();

    CQvD13 withoutPicture(
        folder.write("header.dwg", platform::asText(fileWithPreview(kHeaderType, bitmap))));
    // The object's bytes are the same good bitmap; its type alone keeps it from counting as a
    // picture, and both calls return null.
    EXPECT_FALSE(withoutPicture.CreateThumbView(listDevice));
    EXPECT_FALSE(withoutPicture.CreateSheetVw(listDevice));
}

TEST_F(PictureSheet, AFileWithABitmapAndAMetafileShowsTheMetafile) {
    const Bytes bitmap = redAndBlueBitmap();
    Bytes metafile;
    append<std::int16_t>(metafile, {0, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0});
    append<std::int16_t>(metafile, {1, 9, 0x300, 9 + 3, 0, 0, 0, 0, 0});
    append<std::int16_t>(metafile, {3, 0, 0});
    const std::pair<std::uint8_t, Bytes> pictures[] = {{kBitmapType, bitmap},
                                                       {kMetafileType, metafile}};
    // Both orders are tried so that the choice is seen to depend on the kind of picture and not on
    // its place in the table.
    for (const auto& order :
         {std::vector{pictures[0], pictures[1]}, std::vector{pictures[1], pictures[0]}}) {
        const std::string path =
            folder.write("both.dwg", platform::asText(fileWithPreviews(order)));
        const std::unique_ptr<CQvThumbPicture> shown = QvLoadThumbnail(path);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Kind(), CQvThumbPicture::kMetafile);
    }
}

TEST_F(PictureSheet, ABitmapOfMoreThanEightBitsWithoutAColourCountHasNoColourTable) {
    Bytes bitmap;
    // At 32 bits a colour count of zero means no table, so the pixels follow the header at once.
    // At 8 bits or fewer it would mean a full table.
    append<std::int32_t>(bitmap, {40, 2, 1, 1 | 32 << 16, 0, 0, 0, 0, 0, 0});
    append<std::int32_t>(bitmap, {0xFF0000, 0x0000FF});  // red and blue, a word each
    const CQvThumbDib picture(bitmap);
    ASSERT_TRUE(picture.IsValid());
    picture.Draw(screen, {0, 0, 20, 10});
    EXPECT_EQ(screen.image().at(2, 2), kRed);
    EXPECT_EQ(pixelsOf(kBlue), 100);
}

TEST_F(PictureSheet, APreviewPlaysPiesAndSavedStates) {
    Bytes metafile;
    append<std::int16_t>(metafile, {0, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0});
    append<std::int16_t>(metafile, {1, 9, 0x300, 9 + 7 + 4 + 3 + 5 + 4 + 11 + 3, 0, 1, 0, 0, 0});
    append<std::int16_t>(metafile, {7, 0, 0x2FC, 0, 0, 0xFF, 0});  // a blue brush
    append<std::int16_t>(metafile, {4, 0, 0x12D, 0});
    append<std::int16_t>(metafile, {3, 0, 0x1E});               // save
    // Moves the window's origin inside the saved state. Without the restore that follows, the pie
    // would fall outside the screen.
    append<std::int16_t>(metafile, {5, 0, 0x20B, 1000, 1000});  // far away
    append<std::int16_t>(metafile, {4, 0, 0x127, -1});          // and back
    // Parameters are stored last to first: two equal radial points at (100, 50), then the box from
    // (0, 0) to (100, 100). Equal radials make a whole ellipse, about 0.79 of the square, hence
    // the check for more than half.
    append<std::int16_t>(metafile, {11, 0, 0x81A, 50, 100, 50, 100, 100, 100, 0, 0});
    append<std::int16_t>(metafile, {3, 0, 0});
    const CQvThumbMetafile picture(metafile);
    ASSERT_TRUE(picture.IsValid());
    picture.Draw(screen, screen.bounds());
    const canvas::Rect bounds = screen.bounds();
    const int side = std::min(bounds.width(), bounds.height());
    // Left of the centre: the pie's edge runs from the centre to the right.
    EXPECT_EQ(screen.image().at(bounds.left + side / 4, bounds.top + side / 2), kBlue);
    EXPECT_GT(pixelsOf(kBlue), side * side / 2);
}

}  // namespace
}  // namespace test
