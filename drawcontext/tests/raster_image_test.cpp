// Images drawn by the raster image entity through the drawing context, to a receiver that asks the
// entity for their pixels as the record describes them.

#include <gtest/gtest.h>

#include <memory>

#include "database/include/opened.h"
#include "drawcontext/include/context.h"
#include "drawcontext/tests/drawing_fixture.h"
#include "rasterentity/tests/scan_line_fixture.h"

namespace {

/// Notes every call, and reads the pixels of each image as the receiver of a display would.
class PixelTaker : public test::RecordingTaker {
public:
    // Opens the entity named in the record and copies two corner pixels out of it. The early
    // returns leave freed at 0, so a test that expects 1 also shows that the whole path ran.
    void rasterImage(int32_t viewportId, const KxGixRasterImageRecord& record) override {
        RecordingTaker::rasterImage(viewportId, record);
        images.push_back(record);
        const KxDbOpened<KxDbRasterImage> image(record.entity, KxDb::kForRead);
        if (!image) return;
        KxGiRequestScanLines request;
        // The bounds are inclusive: a picture 8 pixels wide and 4 high is asked for with 7 and 3.
        request.x1 = record.width - 1;
        request.y1 = record.height - 1;
        request.lowerLeft = KxGePoint2d(record.origin.x, record.origin.y);
        // Adding u.x and v.y alone gives the opposite corner just when u runs along x and v along
        // y, as in these tests: origin (0, 0) with u (8, 0, 0) and v (0, 4, 0) gives (8, 4).
        request.upperRight =
            KxGePoint2d(record.origin.x + record.u.x, record.origin.y + record.v.y);
        request.organization = kGiImageRGBA;
        request.pixelToView = record.pixelToView;
        KxGiSentScanLines* sent = image->getScanLines(request);
        if (!sent) return;
        if (sent->buffer) {
            const auto pixel = [&](int x, int y) {
                // The step from row to row comes from rowLength, not from the width. The first
                // three bytes are packed high to low, so 0, 255, 0 becomes 0x00FF00; the fourth is
                // dropped.
                const uint8_t* at = sent->buffer + y * sent->rowLength + x * 4;
                return (uint32_t{at[0]} << 16) | (uint32_t{at[1]} << 8) | at[2];
            };
            topRight = pixel(record.width - 1, 0);
            bottomLeft = pixel(0, record.height - 1);
        }
        // Handed back to the entity that gave them, once both pixels are copied out: the buffer
        // must not be read after this.
        freed = image->freeScanLines(sent);
    }

    std::vector<KxGixRasterImageRecord> images;
    uint32_t topRight = 0;
    uint32_t bottomLeft = 0;
    int freed = 0;
};

class ImagesThroughTheContext : public ScanLineDrawing {
protected:
    ImagesThroughTheContext() {
        // addViewport writes the new id into viewportId, so the set that names it has to be built
        // after this call.
        context->viewportManager()->addViewport(&viewport, &taker, viewportId);
        set = KxGixViewportSet(context->viewportManager(), {viewportId});
    }

    void drawModelSpace() {
        const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(), KxDb::kForRead);
        context->drawBlockTableRecord(space.get(), &set, nullptr, nullptr);
    }

    std::unique_ptr<KxGixContext> context{newKxGixContext()};
    test::TestViewport viewport;
    PixelTaker taker;
    int16_t viewportId = -1;
    KxGixViewportSet set;
};

TEST_F(ImagesThroughTheContext, ReachTheReceiverWhichReadsTheirPixels) {
    placePicture(fourColourPicture(8, 4));
    drawModelSpace();
    ASSERT_EQ(taker.images.size(), 1u);
    const KxGixRasterImageRecord& image = taker.images[0];
    EXPECT_EQ(image.origin, KxGePoint3d(0, 0, 0));
    EXPECT_EQ(image.u, KxGeVector3d(8, 0, 0));
    EXPECT_EQ(image.v, KxGeVector3d(0, 4, 0));
    EXPECT_TRUE(image.entity == m_imageId);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.colour, 7);
    EXPECT_EQ(taker.topRight, 0x00FF00u);
    EXPECT_EQ(taker.bottomLeft, 0x0000FFu);
    EXPECT_EQ(taker.freed, 1);
    // The frame goes as lines.
    EXPECT_FALSE(taker.of("polyline").empty());
}

TEST_F(ImagesThroughTheContext, AreLeftOutOfHiddenRenderedAndSavedDrawings) {
    placePicture(fourColourPicture(8, 4));
    for (const KxGiRegenType kind : {kRegenHideOrShade, kRegenRender, kRegenForExplode}) {
        // Without this, calls noted for the previous kind could be taken for calls of this one.
        taker.calls.clear();
        context->setRegenType(kind);
        drawModelSpace();
        EXPECT_TRUE(taker.of("rasterImage").empty()) << kind;
    }
}

}  // namespace
