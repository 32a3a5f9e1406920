/*
 * Asks raster images for scan lines and compares the returned buffers byte by byte with pixels
 * worked out by hand. A test places a picture, adjusts a request made by wholeImage() and passes
 * it to ask(), which opens the image, takes the record and ties its release to a shared pointer.
 * orientedPlace() and pixelBytes() say where a pixel must land and which bytes it must have, and
 * isInside() decides what a clip polygon keeps. BiLevelScanLines replaces the coloured picture
 * with a one-bit image to check foreground and background colours.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "rasterentity/tests/scan_line_fixture.h"

namespace {

class ScanLines : public ScanLineDrawing {
protected:
    /// The image's answer to the request, freed with the test.
    std::shared_ptr<KxGiSentScanLines> ask(const KxGiRequestScanLines& request) {
        // Opened for reading only while the request runs, so that a test can open the image for
        // writing afterwards.
        const KxDbOpened<KxDbRasterImage> image(m_imageId, KxDb::kForRead);
        KxGiSentScanLines* sent = image->getScanLines(request);
        const KxDbRasterImage* owner = image.get();
        EXPECT_NE(sent, nullptr);
        // The record goes back through the image that made it, also when it reports a failure. The
        // deleter holds a bare pointer and runs after the image was closed, so the record must not
        // outlive the image object.
        return std::shared_ptr<KxGiSentScanLines>(sent, [owner](KxGiSentScanLines* record) {
            EXPECT_EQ(owner->freeScanLines(record), 1);
        });
    }

    bool hasQuarterCopy() const {
        const KxDbOpened<KxDbRasterImageDef> definition(m_definitionId, KxDb::kForRead);
        // Looks into the implementation, because the buffer alone does not show which copy was
        // read. The cast needs a definition implemented by RasterImageDefStdImp.
        return static_cast<RasterImageDefStdImp*>(definition->implementation())->m_reducedImage !=
               nullptr;
    }
};

/// Where the buffer of an orientation puts the picture's pixel (x, y), a and c the picture's
/// largest x and y.
std::array<int, 2> orientedPlace(int orientation, int x, int y, int a, int c) {
    // The number works as three bits: 4 swaps the axes first, then 2 mirrors the buffer's columns
    // and 1 its rows. For a picture of 8 by 4, a is 7 and orientation 5 puts pixel (1, 0) at
    // column 0, row 7 - 1 = 6.
    switch (orientation) {
        case 1:
            return {x, c - y};
        case 2:
            return {a - x, y};
        case 3:
            return {a - x, c - y};
        case 4:
            return {y, x};
        case 5:
            return {y, a - x};
        case 6:
            return {c - y, x};
        case 7:
            return {c - y, a - x};
        default:
            return {x, y};
    }
}

/// The bytes of one opaque pixel in the organisation.
std::vector<uint8_t> pixelBytes(int32_t organization, uint32_t rgb) {
    // The colour is packed as 0xRRGGBB, and the result lists the bytes in memory order. Red,
    // 0xFF0000, becomes {0, 0, 255, 255} in BGRA and {0, 0, 255} in BGR.
    const uint8_t r = static_cast<uint8_t>(rgb >> 16);
    const uint8_t g = static_cast<uint8_t>(rgb >> 8);
    const uint8_t b = static_cast<uint8_t>(rgb);
    const uint8_t a = 255;
    switch (organization) {
        case kGiImageRGBA:
            return {r, g, b, a};
        case kGiImageBGRA:
            return {b, g, r, a};
        case kGiImageARGB:
            return {a, r, g, b};
        case kGiImageABGR:
            return {a, b, g, r};
        case kGiImageBGR:
            return {b, g, r};
        default:
            return {r, g, b};
    }
}

}  // namespace

TEST_F(ScanLines, EveryOrganisationAndOrientationPlacesThePixelsByHand) {
    const RgbPicture picture = fourColourPicture(8, 4);
    placePicture(picture);
    const int a = picture.width - 1;
    const int c = picture.height - 1;
    // The loop and the size test below rely on the order of the enumerators: from kGiImageRGBA to
    // kGiImageRGB without gaps, with the two three-byte kinds last.
    for (int32_t organization = kGiImageRGBA; organization <= kGiImageRGB; ++organization) {
        const size_t bytesPerPixel = organization >= kGiImageBGR ? 3 : 4;
        for (int32_t orientation = 0; orientation <= 7; ++orientation) {
            const auto sent = ask(wholeImage(1, organization, orientation));
            ASSERT_NE(sent->buffer, nullptr) << organization << " " << orientation;
            const bool turned = orientation >= 4;
            // From orientation 4 on the axes are swapped, so a buffer row is as long as the
            // picture is high.
            const int bufferWidth = turned ? picture.height : picture.width;
            // Rows are padded to a multiple of four bytes. The rows of three-byte pixels here are
            // 24 or 12 bytes long and need no padding, while five such pixels would take 16 bytes
            // instead of 15.
            const size_t rowLength = (bufferWidth * bytesPerPixel + 3) / 4 * 4;
            ASSERT_EQ(sent->rowLength, static_cast<int32_t>(rowLength));
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    const auto [bx, by] = orientedPlace(orientation, x, y, a, c);
                    const uint8_t* at = sent->buffer + by * rowLength + bx * bytesPerPixel;
                    const std::vector<uint8_t> got(at, at + bytesPerPixel);
                    EXPECT_EQ(got, pixelBytes(organization, picture.get(x, y)))
                        << "organisation " << organization << " orientation " << orientation
                        << " pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ScanLines, AtAFifthTheColourEdgesStayWhereTheyAreAndTheQuarterCopyIsRead) {
    const RgbPicture picture = fourColourPicture(100, 50);
    placePicture(picture);
    const auto sent = ask(wholeImage(0.2, kGiImageRGBA, 0));
    ASSERT_NE(sent->buffer, nullptr);
    // A scale of 0.2 is below a quarter, so the reduced copy still has more pixels than the buffer
    // needs.
    EXPECT_TRUE(hasQuarterCopy());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (x == 0 && y == 0) continue;
            const uint8_t* at = sent->buffer + y * sent->rowLength + x * 4;
            const std::vector<uint8_t> got(at, at + 4);
            // Each buffer pixel stands for a block of 5 by 5, and its colour is compared with the
            // middle of that block: x = 10 covers columns 50 to 54 and is checked against column
            // 52. Had reading the smaller copy shifted the picture, pixels beside a colour edge
            // would differ.
            EXPECT_EQ(got, pixelBytes(kGiImageRGBA, picture.get(x * 5 + 2, y * 5 + 2)))
                << x << "," << y;
        }
    }
}

TEST_F(ScanLines, AtAThirdTheFullImageIsRead) {
    placePicture(fourColourPicture(90, 45));
    const auto sent = ask(wholeImage(1.0 / 3, kGiImageRGBA, 0));
    ASSERT_NE(sent->buffer, nullptr);
    // A third is more than a quarter, so the reduced copy would have too few pixels, and none is
    // made.
    EXPECT_FALSE(hasQuarterCopy());
}

TEST_F(ScanLines, RequestsThatCannotBeMetAnswerTheFailureRecord) {
    placePicture(fourColourPicture(8, 4));
    KxGiRequestScanLines gray = wholeImage(1, kGiImageGray, 0);
    KxGiRequestScanLines flat = wholeImage(1, kGiImageRGBA, 0);
    // Both corners coincide, which leaves a view rectangle without area.
    flat.upperRight = flat.lowerLeft;
    KxGiRequestScanLines beyond = wholeImage(1, kGiImageRGBA, 0);
    // Sixteen columns over 16 units reach twice as far as the picture, which is 8 wide.
    beyond.x1 = 15;
    beyond.upperRight.x = 16;
    KxGiRequestScanLines badDepth = wholeImage(1, kGiImageRGBA, 0);
    // RGBA takes four bytes a pixel, and a depth of 16 does not fit that.
    badDepth.colorDepth = 16;
    for (const KxGiRequestScanLines& request : {gray, flat, beyond, badDepth}) {
        const auto sent = ask(request);
        EXPECT_EQ(sent->buffer, nullptr);
        // A failure is still a record that has to be freed. It carries no buffer, names the image
        // and is kept apart from a break by the user.
        EXPECT_EQ(sent->failed, 1);
        EXPECT_EQ(sent->userBreak, 0);
        EXPECT_EQ(sent->entityId, m_imageId);
    }
}

TEST_F(ScanLines, ReductionAndOrientationSizeTheBuffer) {
    placePicture(fourColourPicture(100, 50));
    KxGiRequestScanLines reduced = wholeImage(1, kGiImageRGBA, 0);
    reduced.reductionFactor = 2;
    const auto half = ask(reduced);
    ASSERT_NE(half->buffer, nullptr);
    // Both rows are 200 bytes long for different reasons: here the 100 columns are halved, while
    // below the swapped axes make the height of 50 the row length.
    EXPECT_EQ(half->rowLength, 50 * 4);
    const auto turned = ask(wholeImage(1, kGiImageRGBA, 4));
    ASSERT_NE(turned->buffer, nullptr);
    EXPECT_EQ(turned->rowLength, 50 * 4);
}

TEST_F(ScanLines, ImageWithoutItsFileAnswersTheFailureRecord) {
    // placePicture() is not called, so the id and the size are set by hand. The definition gets a
    // name and a size but no pixels.
    m_imageId = addImage(addDefinition("plan", {100, 50}));
    m_size = KxGeVector2d(100, 50);
    const auto sent = ask(wholeImage(1, kGiImageRGBA, 0));
    EXPECT_EQ(sent->buffer, nullptr);
    EXPECT_EQ(sent->failed, 1);
    EXPECT_EQ(sent->entityId, m_imageId);
}

TEST_F(ScanLines, PaletteOfOneBitGivesBytesOfNoughtAndOne) {
    placePicture(fourColourPicture(8, 4));
    KxGiRequestScanLines request = wholeImage(1, kGiImagePalette, 0);
    request.colorDepth = 1;
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    // The depth limits the values and does not pack them: eight pixels take eight bytes, each
    // holding 0 or 1.
    EXPECT_EQ(sent->rowLength, 8);
    for (int i = 0; i < 8 * 4; ++i) EXPECT_LE(sent->buffer[i], 1) << i;
}

TEST_F(ScanLines, PaletteRequestMapsEachColourToItsEntry) {
    const RgbPicture picture = fourColourPicture(8, 4);
    placePicture(picture);
    // The palette is a run of red, green and blue triples. Two bits of depth give 2 * 2 = 4
    // entries, which are red, green, blue and white.
    const uint8_t palette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    KxGiRequestScanLines request = wholeImage(1, kGiImagePalette, 0);
    request.colorDepth = 2;
    request.paletteData = palette;
    request.paletteId = 7;
    // The transparent index is never chosen for a colour: it lies outside the four here.
    request.transparentColor.bytes[0] = 255;
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    const std::map<uint32_t, uint8_t> entryOf = {
        {0xFF0000, 0}, {0x00FF00, 1}, {0x0000FF, 2}, {0xFFFFFF, 3}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The first pixel is left out. The others must have one of the four colours, since
            // at() throws for a colour that is not in the map.
            if (x == 0 && y == 0) continue;
            EXPECT_EQ(sent->buffer[y * sent->rowLength + x], entryOf.at(picture.get(x, y)))
                << x << "," << y;
        }
    }
}

TEST_F(ScanLines, ClipPolygonOutsideTheBufferLeavesOnlyTheTransparentColour) {
    placePicture(fourColourPicture(8, 4));
    {
        const KxDbOpened<KxDbRasterImage> image(m_imageId, KxDb::kForWrite);
        KxGePoint2dArray leftHalf;
        for (const KxGePoint2d& p : {KxGePoint2d(0, 0), KxGePoint2d(2, 0), KxGePoint2d(2, 3),
                                     KxGePoint2d(0, 3), KxGePoint2d(0, 0)})
            leftHalf.append(p);
        ASSERT_EQ(image->setClipBoundary(kClipPolygon, leftHalf), Ozra::eOk);
    }
    KxGiRequestScanLines rightHalf = wholeImage(1, kGiImageRGBA, 0);
    // Takes only the four columns from x = 4 on, while the clip polygon ends at x = 2, so no pixel
    // of the buffer shows the image.
    rightHalf.x1 = 3;
    rightHalf.lowerLeft = KxGePoint2d(4, 0);
    rightHalf.transparentColor.bytes[1] = 200;
    const auto sent = ask(rightHalf);
    ASSERT_NE(sent->buffer, nullptr);
    for (int i = 0; i < 4 * 4; ++i) {
        const uint8_t* pixel = sent->buffer + 4 * i;
        // The transparent colour is written with alpha 0, which sets it apart from an opaque pixel
        // of the same colour. Four pixels of four bytes fill a row of 16, so the loop can run
        // through the buffer without a row step.
        EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), std::vector<uint8_t>({0, 200, 0, 0}));
    }
    KxGiRequestScanLines palette = rightHalf;
    const uint8_t colours[] = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0};
    palette.organization = kGiImagePalette;
    palette.colorDepth = 2;
    palette.paletteData = colours;
    // In a palette request the first byte of the transparent colour is an index and not an amount
    // of red, so the cleared pixels read 3.
    palette.transparentColor.bytes[0] = 3;
    const auto indices = ask(palette);
    ASSERT_NE(indices->buffer, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(indices->buffer[i], 3);
}

TEST_F(ScanLines, ThreeByteImagePixelsNeverPassForTheTransparentColour) {
    placePicture(fourColourPicture(8, 4));
    KxDbOpened<KxDbRasterImage>(m_imageId, KxDb::kForWrite)
        ->setDisplayOpt(KxDbRasterImage::kImageTransparent, true);
    KxGiRequestScanLines request = wholeImage(1, kGiImageRGB, 0);
    // Makes the transparent colour pure red, the same as one of the picture's own colours.
    request.transparentColor.bytes[0] = 255;
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    const uint8_t* red = sent->buffer + 1 * 3;
    // Three bytes leave no room for alpha, so a red image pixel would look transparent. It is
    // moved by one step in blue to (255, 0, 1), while green differs from the transparent colour
    // anyway and stays exact.
    EXPECT_EQ(std::vector<uint8_t>(red, red + 3), std::vector<uint8_t>({255, 0, 1}));
    const uint8_t* green = sent->buffer + 4 * 3;
    EXPECT_EQ(std::vector<uint8_t>(green, green + 3), std::vector<uint8_t>({0, 255, 0}));
}

TEST_F(ScanLines, FadeMovesThePixelsTowardsTheBackground) {
    placePicture(fourColourPicture(8, 4));
    ASSERT_EQ(KxDbOpened<KxDbRasterImage>(m_imageId, KxDb::kForWrite)->setFade(100), Ozra::eOk);
    KxGiRequestScanLines request = wholeImage(1, kGiImageRGBA, 0);
    // A white background makes the fade visible in the channels that are 0 in red: at full fade
    // green and blue must rise past the middle. The exact shade is left open.
    for (uint8_t& byte : request.backgroundColor.bytes) byte = 255;
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    const uint8_t* red = sent->buffer + 4;
    EXPECT_GT(red[1], 128);
    EXPECT_GT(red[2], 128);
}

namespace {

/// A bi-level image of 8 by 4 pixels whose right half is set.
class BiLevelScanLines : public ScanLines {
protected:
    void SetUp() override {
        m_size = KxGeVector2d(8, 4);
        m_definitionId = addDefinition("SCAN", m_size);
        LmImg image(lmImgRepConstructor2(LmSize(8, 4), LmPixTyp::Bitonal, csBitonal, lmSizeAny));
        ASSERT_TRUE(image.isValid());
        image->fill(0, LmSize(8, 4), lmOffsetOrigin);
        // The second size is the offset: four columns by four rows starting at column 4. It has to
        // follow the fill with 0, which covers the whole image and would wipe it out.
        image->fill(1, LmSize(4, 4), LmSize(4, 0));
        ASSERT_EQ(KxDbOpened<KxDbRasterImageDef>(m_definitionId, KxDb::kForWrite)
                      ->setImage(&image, nullptr),
                  Ozra::eOk);
        // One drawing unit per pixel, so a request at scale 1 reads the pixels as they are.
        m_imageId = addImage(m_definitionId, {8, 0, 0}, {0, 4, 0});
    }
};

}  // namespace

TEST_F(BiLevelScanLines, BitonalRequestPacksTheSetPixels) {
    KxGiRequestScanLines request = wholeImage(1, kGiImageBitonal, 0);
    request.colorDepth = 1;
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    // Eight pixels fit in one byte, which is padded to a row of four.
    EXPECT_EQ(sent->rowLength, 4);
    // The leftmost pixel is the highest bit. Columns 0 to 3 are clear and 4 to 7 set, which reads
    // 00001111, or 0x0F.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(sent->buffer[row * 4], 0x0F) << row;
}

TEST_F(BiLevelScanLines, TrueColourShowsSetPixelsInTheForeground) {
    KxGiRequestScanLines request = wholeImage(1, kGiImageRGBA, 0);
    // The fourth byte of both colours is 0, yet the pixels are expected with alpha 255: the image
    // is opaque, and its alpha is not taken from these colours.
    request.foregroundColor = {{0, 0, 255, 0}};
    request.backgroundColor = {{255, 255, 0, 0}};
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    for (int x = 0; x < 8; ++x) {
        const uint8_t* pixel = sent->buffer + 4 * x;
        const std::vector<uint8_t> expected =
            x >= 4 ? std::vector<uint8_t>{0, 0, 255, 255} : std::vector<uint8_t>{255, 255, 0, 255};
        EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), expected) << x;
    }
}

TEST_F(BiLevelScanLines, PaletteShowsSetPixelsWithTheForegroundIndex) {
    const uint8_t palette[] = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255};
    KxGiRequestScanLines request = wholeImage(1, kGiImagePalette, 0);
    request.colorDepth = 2;
    request.paletteData = palette;
    // For a palette the first bytes are indices: clear pixels get entry 1, white, and set pixels
    // entry 3, blue.
    request.backgroundColor.bytes[0] = 1;
    request.foregroundColor.bytes[0] = 3;
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(sent->buffer[x], x >= 4 ? 3 : 1) << x;
}

TEST_F(BiLevelScanLines, InterpolatedReductionKeepsClearPixelsInTheBackground) {
    // Averaged at half size, the image is no longer bi-level: its grays run from the foreground
    // where it is set to the background, or the transparent colour, where it is clear.
    const struct {
        bool transparent;
        std::vector<uint8_t> clear;
    } cases[] = {{false, {255, 255, 0, 255}}, {true, {9, 8, 7, 0}}};
    for (const auto& [transparent, clear] : cases) {
        {
            // The option is written in both rounds, since the image is shared and would otherwise
            // keep the value of the round before.
            const KxDbOpened<KxDbRasterImage> image(m_imageId, KxDb::kForWrite);
            image->setDisplayOpt(KxDbRasterImage::kImageTransparent, transparent);
        }
        KxGiRequestScanLines request = wholeImage(0.5, kGiImageRGBA, 0);
        request.foregroundColor = {{0, 0, 255, 0}};
        request.backgroundColor = {{255, 255, 0, 0}};
        request.transparentColor = {{9, 8, 7, 0}};
        const auto sent = ask(request);
        ASSERT_NE(sent->buffer, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(sent->buffer, sent->buffer + 4), clear) << transparent;
        // The reduced row has four pixels, so byte 12 starts the last one. It averages columns 6
        // and 7, both set, as the first averages columns 0 and 1, both clear. Neither mixes the
        // two halves, so the end colours must come out exactly, and the foreground stays opaque in
        // both rounds.
        const uint8_t* set = sent->buffer + 12;
        EXPECT_EQ(std::vector<uint8_t>(set, set + 4), std::vector<uint8_t>({0, 0, 255, 255}))
            << transparent;
    }
}

TEST_F(BiLevelScanLines, PaletteOfAnInterpolatedReductionRunsBetweenTheIndicesColours) {
    // Averaged at half size, the image is no longer bi-level: its grays run from the colour of
    // the background entry to the colour of the foreground entry, and come back to those entries.
    const uint8_t palette[] = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255};
    KxGiRequestScanLines request = wholeImage(0.5, kGiImagePalette, 0);
    request.colorDepth = 2;
    request.paletteData = palette;
    request.backgroundColor.bytes[0] = 1;
    request.foregroundColor.bytes[0] = 3;
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    // Clear pixels average to white and set ones to blue, and matching these colours against the
    // palette must lead back to indices 1 and 3.
    EXPECT_EQ(sent->buffer[0], 1);
    EXPECT_EQ(sent->buffer[3], 3);
}

TEST_F(ScanLines, TurnedImageLeavesTheBufferOutsideItTransparent) {
    const RgbPicture picture = fourColourPicture(20, 10);
    const double angle = M_PI / 6;
    const KxGeVector3d u(20 * std::cos(angle), 20 * std::sin(angle), 0);
    const KxGeVector3d v(-10 * std::sin(angle), 10 * std::cos(angle), 0);
    placePicture(picture, u, v);
    // The corners are about (0, 0), (17.32, 10), (12.32, 18.66) and (-5, 8.66), so the box around
    // them starts at (-5, 0).
    const KxGePoint2d corners[] = {{0, 0}, {u.x, u.y}, {u.x + v.x, u.y + v.y}, {v.x, v.y}};
    KxGePoint2d low = corners[0];
    KxGePoint2d high = corners[0];
    for (const KxGePoint2d& corner : corners) {
        low.set(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high.set(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    KxGiRequestScanLines request;
    // The box of about 22.32 by 18.66 is rounded up to 23 by 19 pixels. The upper right corner is
    // then taken from these whole numbers, not from the box, so that one pixel stays exactly one
    // unit.
    const int width = static_cast<int>(std::ceil(high.x - low.x));
    const int height = static_cast<int>(std::ceil(high.y - low.y));
    request.x1 = width - 1;
    request.y1 = height - 1;
    request.lowerLeft = low;
    request.upperRight = KxGePoint2d(low.x + width, low.y + height);
    // Maps the picture's outer corner at (-0.5, -0.5) to the end of v, the image's top left. Pixel
    // columns run along u and pixel rows along -v, because rows count downwards.
    request.pixelToView = KxGeMatrix2d::alignCoordSys(
        KxGePoint2d(-0.5, -0.5), KxGeVector2d(20, 0), KxGeVector2d(0, 10), KxGePoint2d(v.x, v.y),
        KxGeVector2d(u.x, u.y), KxGeVector2d(-v.x, -v.y));
    request.transparentColor = {{1, 2, 3, 0}};
    const auto sent = ask(request);
    ASSERT_NE(sent->buffer, nullptr);
    ASSERT_EQ(sent->failed, 0);
    const auto pixelAt = [&](double x, double y) {
        const int bx = static_cast<int>(x - low.x);
        // Buffer rows count down from the upper edge of the request, so y is measured from there.
        const int by = static_cast<int>(request.upperRight.y - y);
        const uint8_t* pixel = sent->buffer + by * sent->rowLength + 4 * bx;
        return std::vector<uint8_t>(pixel, pixel + 4);
    };
    // The lowest left pixel of the box lies outside the turned image and must keep the transparent
    // colour.
    EXPECT_EQ(pixelAt(low.x + 0.5, low.y + 0.5), std::vector<uint8_t>({1, 2, 3, 0}));
    // This point is 0.275 * 20 = 5.5 pixels along the picture and 0.25 * 10 = 2.5 below its top,
    // well inside the red part.
    const KxGeVector3d inRed = 0.275 * u + 0.75 * v;
    EXPECT_EQ(pixelAt(inRed.x, inRed.y), std::vector<uint8_t>({255, 0, 0, 255}));
}

namespace {

/// Even-odd: whether a point lies inside a closed polygon whose last point repeats its first.
bool isInside(const std::vector<KxGePoint2d>& polygon, double x, double y) {
    bool inside = false;
    // Comparing i + 1 keeps the loop from running for an empty polygon, where size() - 1 would
    // wrap around.
    for (size_t i = 0; i + 1 < polygon.size(); ++i) {
        const KxGePoint2d& a = polygon[i];
        const KxGePoint2d& b = polygon[i + 1];
        // An edge counts only if its ends lie on different sides of the height y. That skips level
        // edges, which would divide by zero below, and counts a corner shared by two edges once
        // when the outline passes through it.
        if ((a.y > y) == (b.y > y)) continue;
        // Each edge crossed to the right of the point flips the answer. In the triangle below, the
        // slanted edge is at x = 4.5 for y = 1, so (4, 1) is inside and (5, 1) is not.
        if (x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

}  // namespace

TEST_F(ScanLines, ClipPolygonKeepsTheImageInsideAndLeavesEveryOtherPixelTransparent) {
    // Pixel centres of the 8 x 4 picture lie at whole numbers, so that none lies on an edge.
    const struct {
        const char* name;
        std::vector<KxGePoint2d> polygon;
    } shapes[] = {
        {"left half", {{-0.5, -0.5}, {3.5, -0.5}, {3.5, 3.5}, {-0.5, 3.5}, {-0.5, -0.5}}},
        {"triangle", {{-0.5, -0.5}, {7.5, -0.5}, {-0.5, 3.5}, {-0.5, -0.5}}},
        {"notched",
         {{-0.5, -0.5},
          {7.5, -0.5},
          {7.5, 3.5},
          {5.25, 3.5},
          {5.25, 1.25},
          {2.25, 1.25},
          {2.25, 3.5},
          {-0.5, 3.5},
          {-0.5, -0.5}}},
    };
    const RgbPicture picture = fourColourPicture(8, 4);
    placePicture(picture);
    const int a = picture.width - 1;
    const int c = picture.height - 1;
    // The request gives the transparent colour as red 9, green 8, blue 7, and the BGRA buffer
    // holds it in its own order, with alpha 0.
    const std::vector<uint8_t> transparent = {7, 8, 9, 0};
    for (const auto& [name, polygon] : shapes) {
        {
            const KxDbOpened<KxDbRasterImage> image(m_imageId, KxDb::kForWrite);
            KxGePoint2dArray points;
            for (const KxGePoint2d& point : polygon) points.append(point);
            // The new boundary takes the place of the one from the shape before. The notched shape
            // is the hard case: in rows 2 and 3 it keeps columns 0 to 2 and 6 to 7, so one row has
            // two separate runs.
            ASSERT_EQ(image->setClipBoundary(kClipPolygon, points), Ozra::eOk) << name;
            image->setDisplayOpt(KxDbRasterImage::kImageClip, true);
        }
        for (int32_t orientation = 0; orientation <= 7; ++orientation) {
            KxGiRequestScanLines request = wholeImage(1, kGiImageBGRA, orientation);
            request.transparentColor = {{9, 8, 7}};
            const auto sent = ask(request);
            ASSERT_NE(sent->buffer, nullptr) << name << " " << orientation;
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    const auto [bx, by] = orientedPlace(orientation, x, y, a, c);
                    const uint8_t* at = sent->buffer + by * sent->rowLength + bx * 4;
                    // The test uses picture coordinates, the same as the polygon's, whatever the
                    // orientation. Only the place in the buffer changes, so the clip has to turn
                    // together with the picture.
                    const bool inside = isInside(polygon, x, y);
                    EXPECT_EQ(std::vector<uint8_t>(at, at + 4),
                              inside ? pixelBytes(kGiImageBGRA, picture.get(x, y)) : transparent)
                        << name << " orientation " << orientation << " pixel " << x << "," << y;
                }
            }
        }
    }
}
