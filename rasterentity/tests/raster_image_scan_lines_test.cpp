#include "database/include/scan_lines.h"
#include "rasterentity/tests/image_drawing.h"

namespace {

class ScanLines : public ImageDrawing {};

}  // namespace

TEST_F(ScanLines, ImageWithoutItsFileAnswersTheFailureRecord) {
    const KxDbObjectId imageId = addImage(addDefinition("plan", {100, 50}));
    const KxDbOpened<KxDbRasterImage> image(imageId, KxDb::kForRead);
    KxGiRequestScanLines request;
    request.x1 = 99;
    request.y1 = 49;
    request.upperRight = {10, 5};
    KxGiSentScanLines* sent = image->getScanLines(request);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->buffer, nullptr);
    EXPECT_EQ(sent->failed, 1);
    EXPECT_EQ(sent->userBreak, 0);
    EXPECT_EQ(sent->entityId, imageId);
    EXPECT_EQ(image->freeScanLines(sent), 1);
}
