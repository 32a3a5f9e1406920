// Images whose drawings, files or requests are damaged draw their frame or nothing, and answer
// their failure, without crashing, hanging or allocating without bound.

#include <cmath>

#include "database/vectorize/tests/recording_draw.h"
#include "rasterentity/include/raster_variables.h"
#include "rasterentity/tests/scan_line_fixture.h"

namespace {

// Both helpers open the image for read by themselves, so a test must have closed it after writing
// before it calls them.
class DamagedImage : public ScanLineDrawing {
protected:
    std::string drawnKinds(KxDbObjectId imageId) {
        test::RecordingViewportDraw draw;
        // The opened image is a temporary that closes at the end of this statement; what was drawn
        // stays in the recorder.
        KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead)->viewportDraw(&draw);
        return draw.kinds();
    }

    KxGiSentScanLines askAndFree(const KxGiRequestScanLines& request) {
        const KxDbOpened<KxDbRasterImage> image(m_imageId, KxDb::kForRead);
        KxGiSentScanLines* sent = image->getScanLines(request);
        EXPECT_NE(sent, nullptr);
        // The answer is copied before it is given back, so its flags can still be checked. Its
        // buffer may only be compared with null by the caller, not read.
        const KxGiSentScanLines answer = *sent;
        image->freeScanLines(sent);
        return answer;
    }
};

constexpr const char* kFrame = "polyline polyline polyline polyline";

}  // namespace

TEST_F(DamagedImage, DefinitionsOfNoSizeOrBillionsOfPixelsDrawTheFrameOnly) {
    // A width of 3e9 is already beyond a signed 32-bit integer, and the second size comes to 6e18
    // pixels, so neither a side nor the area can be held in 32 bits.
    for (const KxGeVector2d& size : {KxGeVector2d(0, 0), KxGeVector2d(3e9, 2e9)}) {
        const KxDbObjectId definition = addDefinition(size.x == 0 ? "NONE" : "HUGE", size);
        auto* image = new KxDbRasterImage;
        ASSERT_EQ(image->setImageDefId(definition), Ozra::eOk);
        image->setOrientation({0, 0, 0}, {10, 0, 0}, {0, 5, 0});
        const KxDbObjectId imageId = append(image);
        const std::string kinds = drawnKinds(imageId);
        EXPECT_EQ(kinds.find("rasterImage"), std::string::npos) << size.x;
        // The image was placed by hand here, not through the fixture, so the id is handed over for
        // askAndFree to open.
        m_imageId = imageId;
        m_size = size;
        KxGiRequestScanLines request;
        // x1 and y1 are the last pixels wanted, not counts: 99 and 49 end a range of 100 by 50
        // when it starts at 0, ten pixels to a drawing unit.
        request.x1 = 99;
        request.y1 = 49;
        request.upperRight = KxGePoint2d(10, 5);
        request.pixelToView = pixelToView();
        const KxGiSentScanLines sent = askAndFree(request);
        EXPECT_EQ(sent.buffer, nullptr);
        EXPECT_EQ(sent.failed, 1);
    }
}

TEST_F(DamagedImage, BufferOfBillionsOfPixelsIsRefusedWithoutBeingAllocated) {
    placePicture(fourColourPicture(8, 4));
    KxGiRequestScanLines request = wholeImage(1, kGiImageRGBA, 0);
    // From INT32_MIN to INT32_MAX there are 4294967296 columns, so even the width overflows 32
    // bits before it is multiplied by the rows.
    request.x0 = INT32_MIN;
    request.x1 = INT32_MAX;
    request.y1 = INT32_MAX;
    const KxGiSentScanLines sent = askAndFree(request);
    EXPECT_EQ(sent.buffer, nullptr);
    EXPECT_EQ(sent.failed, 1);
    KxGiRequestScanLines reduced = wholeImage(1, kGiImageRGBA, 0);
    // A reduction of zero or below is not a failure: lines must still come back, so the factor
    // cannot be used as a divisor as it stands.
    reduced.reductionFactor = 0;
    EXPECT_NE(askAndFree(reduced).buffer, nullptr);
    reduced.reductionFactor = -3;
    EXPECT_NE(askAndFree(reduced).buffer, nullptr);
}

TEST_F(DamagedImage, ClipBoundariesOfTooFewOrMillionsOfPointsAreSafe) {
    placePicture(fourColourPicture(64, 32));
    {
        // The enclosing braces close the image, open for write here, before drawnKinds opens it
        // for read.
        const KxDbOpened<KxDbRasterImage> image(m_imageId, KxDb::kForWrite);
        KxGePoint2dArray two;
        two.append(KxGePoint2d(0, 0));
        two.append(KxGePoint2d(10, 10));
        // With its closing point this makes three points, which is accepted, but the ring runs out
        // and back along one line and encloses nothing, so no picture is drawn.
        two.append(KxGePoint2d(0, 0));
        ASSERT_EQ(image->setClipBoundary(kClipPolygon, two), Ozra::eOk);
        ASSERT_EQ(image->clipBoundary().length(), 3);
    }
    EXPECT_EQ(drawnKinds(m_imageId).find("rasterImage"), std::string::npos);

    constexpr int kPoints = 1000000;
    KxGePoint2dArray many;
    for (int i = 0; i < kPoints; ++i) {
        const double angle = 2 * M_PI * i / kPoints;
        // An ellipse about the middle of the 64 by 32 picture: x runs from 2 to 62 and y from 1 to
        // 31, so it stays inside.
        many.append(KxGePoint2d(32 + 30 * std::cos(angle), 16 + 15 * std::sin(angle)));
    }
    // The first point is copied, not computed for a full turn, because rounding in the sine would
    // leave the two ends slightly apart.
    many.append(many[0]);
    ASSERT_EQ(KxDbOpened<KxDbRasterImage>(m_imageId, KxDb::kForWrite)
                  ->setClipBoundary(kClipPolygon, many),
              Ozra::eOk);
    // A frame of a million edges is a million lines: the test leaves it out to stay quick.
    KxDbRasterVariables* variables = KxDbRasterVariables::openRasterVariables(KxDb::kForWrite, &db);
    ASSERT_NE(variables, nullptr);
    variables->setImageFrame(KxDbRasterVariables::kFrameOff);
    // This is a plain pointer that nothing closes on leaving the scope, so it is closed by hand
    // before the image is drawn.
    variables->close();
    EXPECT_EQ(drawnKinds(m_imageId), "rasterImage");
    const KxGiSentScanLines sent = askAndFree(wholeImage(1, kGiImageRGBA, 0));
    EXPECT_EQ(sent.failed, 0);
}

TEST_F(DamagedImage, VectorsOfNoLengthOrOneDirectionAreRefused) {
    KxDbRasterImage image;
    // In order: U without length, V without length, V along U, V against U, and a U that is not a
    // number. The last needs care because every ordered comparison with NaN is false, so a check
    // for "too short" alone would let it pass.
    const struct {
        KxGeVector3d u;
        KxGeVector3d v;
    } cases[] = {
        {{0, 0, 0}, {0, 5, 0}},   {{10, 0, 0}, {0, 0, 0}},  {{10, 0, 0}, {20, 0, 0}},
        {{10, 0, 0}, {-1, 0, 0}}, {{NAN, 0, 0}, {0, 5, 0}},
    };
    for (const auto& [u, v] : cases) EXPECT_FALSE(image.setOrientation({0, 0, 0}, u, v)) << u.x;
}

TEST_F(DamagedImage, ClipBoundaryWithPointsThatAreNoNumbersIsSafe) {
    placePicture(fourColourPicture(16, 8));
    KxGePoint2dArray damaged;
    for (const KxGePoint2d& p : {KxGePoint2d(0, 0), KxGePoint2d(NAN, 3), KxGePoint2d(12, INFINITY),
                                 KxGePoint2d(2, 7), KxGePoint2d(0, 0)})
        damaged.append(p);
    // The status is left unchecked on purpose of the test's scope: whether the points are taken or
    // refused, the request below must come back without a user break.
    KxDbOpened<KxDbRasterImage>(m_imageId, KxDb::kForWrite)->setClipBoundary(kClipPolygon, damaged);
    const KxGiSentScanLines sent = askAndFree(wholeImage(1, kGiImageRGBA, 0));
    EXPECT_EQ(sent.userBreak, 0);
}
TEST_F(DamagedImage, ClipBoundaryOfAMillionEdgesAcrossEveryRowIsFilled) {
    // Every edge of the zigzag crosses every row: each row costs its crossings, not their order.
    placePicture(fourColourPicture(64, 32));
    constexpr int kPoints = 1000000;
    KxGePoint2dArray zigzag;
    // Even points lie at -0.5 and odd ones at 31.5, just outside the 32 rows. The million edges,
    // the closing one included, thus give about 32 million crossings in all.
    for (int i = 0; i < kPoints; ++i)
        zigzag.append(KxGePoint2d(63.0 * i / kPoints, i % 2 == 0 ? -0.5 : 31.5));
    zigzag.append(zigzag[0]);
    ASSERT_EQ(KxDbOpened<KxDbRasterImage>(m_imageId, KxDb::kForWrite)
                  ->setClipBoundary(kClipPolygon, zigzag),
              Ozra::eOk);
    const KxGiSentScanLines sent = askAndFree(wholeImage(1, kGiImageRGBA, 0));
    EXPECT_EQ(sent.failed, 0);
}

TEST_F(DamagedImage, LinesFromAPartOfTheFileThatCouldNotBeReadAreAFailure) {
    // Four strips of sixteen rows; the last one lies beyond the end of the file.
    constexpr int kSide = 64;
    const std::string path = m_folder.file("cut.tif");
    ASSERT_TRUE(writeTiff(path, fourColourPicture(kSide, kSide)));
    ASSERT_TRUE(cutStripsShort(path, 3));
    m_size = KxGeVector2d(kSide, kSide);
    m_definitionId = addDefinition("CUT", m_size);
    {
        // The definition is closed again at the end of this block, before addImage opens it for
        // write to attach the reactor.
        const KxDbOpened<KxDbRasterImageDef> definition(m_definitionId, KxDb::kForWrite);
        ASSERT_EQ(definition->setActiveFileName(path.c_str()), Ozra::eOk);
        // Loading succeeds although a strip is missing; the loss shows only once lines are asked
        // for.
        ASSERT_EQ(definition->load(), Ozra::eOk);
    }
    m_imageId = addImage(m_definitionId, {kSide, 0, 0}, {0, kSide, 0});

    // The upper half reads whole, and a request for it is answered as before.
    KxGiRequestScanLines upperHalf = wholeImage(1, kGiImageRGBA, 0);
    // Rows 0 to 31 need only the first two strips. One pixel covers one drawing unit, so this half
    // starts at y = 32 in the drawing.
    upperHalf.y1 = kSide / 2 - 1;
    upperHalf.lowerLeft = KxGePoint2d(0, kSide / 2);
    const KxGiSentScanLines sound = askAndFree(upperHalf);
    EXPECT_NE(sound.buffer, nullptr);
    EXPECT_EQ(sound.failed, 0);

    const KxGiSentScanLines whole = askAndFree(wholeImage(1, kGiImageRGBA, 0));
    EXPECT_EQ(whole.buffer, nullptr);
    EXPECT_EQ(whole.failed, 1);
    EXPECT_EQ(whole.userBreak, 0);
    // Asked again, the lines still come from the tile that could not be read.
    EXPECT_EQ(askAndFree(wholeImage(1, kGiImageRGBA, 0)).failed, 1);
    // The failed requests in between must not spoil the part that was read well.
    EXPECT_EQ(askAndFree(upperHalf).failed, 0);
}

TEST_F(DamagedImage, LinesFromTheLostPartOfATurnedFileFailWhereTheImageShowsThatPart) {
    // Thirty-two strips of sixteen stored rows, the last eight lost; the file turns them so that
    // the lost rows show along the top of the image, or down its left side. The image is large
    // enough that its tiles do not hold both halves.
    constexpr int kSide = 512;
    // Strip 24 starts at stored row 24 * 16 = 384, so rows 384 to 511 are lost. That is only a
    // part of the half called lost below, and it is enough to fail the whole request for that
    // half.
    constexpr uint32_t kFirstLostStrip = 24;
    constexpr double kHalf = kSide / 2.0;
    struct Half {
        KxGePoint2d lowerLeft;
        KxGePoint2d upperRight;
    };
    const Half top{{0, kHalf}, {kSide, kSide}};
    const Half bottom{{0, 0}, {kSide, kHalf}};
    const Half left{{0, 0}, {kHalf, kSide}};
    const Half right{{kHalf, 0}, {kSide, kSide}};
    // With BOTRIGHT, stored row r shows at row 511 - r, so rows 384 to 511 land on rows 127 to 0,
    // at the top. With RIGHTTOP it shows at column 511 - r, so they land on columns 127 to 0, at
    // the left.
    const struct {
        int orientation;
        Half lost;
        Half sound;
    } cases[] = {{ORIENTATION_BOTRIGHT, top, bottom}, {ORIENTATION_RIGHTTOP, left, right}};
    // At full size, and far enough out that the lines come from the quarter-size copy.
    constexpr double kScales[] = {1, 0.125};
    for (const auto& [orientation, lost, sound] : cases) {
        const std::string path = m_folder.file("cut" + std::to_string(orientation) + ".tif");
        const RgbPicture shown = fourColourPicture(kSide, kSide);
        ASSERT_TRUE(
            writeTiff(path, storedForTiffOrientation(shown, orientation), oriented(orientation)));
        ASSERT_TRUE(cutStripsShort(path, kFirstLostStrip));
        m_size = KxGeVector2d(kSide, kSide);
        m_definitionId = addDefinition(("CUT" + std::to_string(orientation)).c_str(), m_size);
        {
            const KxDbOpened<KxDbRasterImageDef> definition(m_definitionId, KxDb::kForWrite);
            ASSERT_EQ(definition->setActiveFileName(path.c_str()), Ozra::eOk);
            ASSERT_EQ(definition->load(), Ozra::eOk);
        }
        m_imageId = addImage(m_definitionId, {kSide, 0, 0}, {0, kSide, 0});
        for (const double scale : kScales) {
            const auto ask = [&](const Half& half) {
                KxGiRequestScanLines request = wholeImage(scale, kGiImageRGBA, 0);
                const KxGeVector2d extent = half.upperRight - half.lowerLeft;
                // For the top half, 512 by 256 units, the last pixel is (511, 255) at full size
                // and (63, 31) at a scale of 0.125.
                request.x1 = static_cast<int32_t>(extent.x * scale) - 1;
                request.y1 = static_cast<int32_t>(extent.y * scale) - 1;
                request.lowerLeft = half.lowerLeft;
                request.upperRight = half.upperRight;
                return askAndFree(request);
            };
            const KxGiSentScanLines whole = ask(sound);
            EXPECT_NE(whole.buffer, nullptr) << orientation << " at " << scale;
            EXPECT_EQ(whole.failed, 0) << orientation << " at " << scale;
            const KxGiSentScanLines cut = ask(lost);
            EXPECT_EQ(cut.buffer, nullptr) << orientation << " at " << scale;
            EXPECT_EQ(cut.failed, 1) << orientation << " at " << scale;
        }
    }
}
