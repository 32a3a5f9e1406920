/*
 * Checks raster image entities by placing an image, changing it through its setters and reading
 * the result back as frame vertices, extents, filed data or subentities. Most tests start from
 * placedImage(), whose scale of 0.1 drawing units a pixel underlies the expected coordinates, and
 * verticesOf() turns the entity's frame into a vector that can be compared. Pixel coordinates
 * start at the top left with y downwards and put pixel centres on whole numbers, so the image's
 * edges lie at -0.5 and size - 0.5. Model coordinates start at the lower-left corner with y
 * upwards.
 */
#include "rasterentity/include/raster_image.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/include/line.h"
#include "database/include/subent_path.h"
#include "rasterentity/tests/started_module.h"

namespace {

class RasterImage : public EntityTest {
protected:
    // A new fixture is built for each test, so this runs before the test body makes an image; the
    // static inside startRasterModule() turns repeated calls into no-ops.
    RasterImage() { startRasterModule(); }

    /// An image of 100 x 50 pixels, 10 by 5 drawing units, with its lower-left corner at 0.
    static KxDbRasterImage* placedImage() {
        // The caller owns the returned image. The boundary call comes first because it also gives
        // the image its size, and setOrientation() refuses an image without one.
        auto* image = new KxDbRasterImage;
        KxGeVector2d size(100, 50);
        image->setClipBoundaryToWholeImage(size);
        EXPECT_TRUE(image->setOrientation({0, 0, 0}, {10, 0, 0}, {0, 5, 0}));
        return image;
    }
};

// The list is closed: an unclipped image gives five points, the last equal to the first.
std::vector<KxGePoint3d> verticesOf(const KxDbRasterImage& image) {
    KxGePoint3dArray vertices;
    EXPECT_EQ(image.getVertices(vertices), Ozra::eOk);
    return {vertices.begin(), vertices.end()};
}

}  // namespace

TEST_F(RasterImage, NewImageHasTheDefaultSettings) {
    const KxDbRasterImage image;
    EXPECT_TRUE(image.isSetDisplayOpt(KxDbRasterImage::kImageShow));
    EXPECT_TRUE(image.isSetDisplayOpt(KxDbRasterImage::kImageShowRotated));
    // The clip option is on from the start although no boundary is set: whether clipping is shown
    // and whether the image is clipped are separate states.
    EXPECT_TRUE(image.isSetDisplayOpt(KxDbRasterImage::kImageClip));
    EXPECT_FALSE(image.isSetDisplayOpt(KxDbRasterImage::kImageTransparent));
    EXPECT_EQ(image.brightness(), 50);
    EXPECT_EQ(image.contrast(), 50);
    EXPECT_EQ(image.fade(), 0);
    EXPECT_FALSE(image.isClipped());
    EXPECT_EQ(image.clipBoundaryType(), kClipNone);
    EXPECT_EQ(KxDbRasterImage::desc()->myParent(), KxDbImage::desc());
    EXPECT_STREQ(KxDbRasterImage::desc()->dxfName(), "IMAGE");
    EXPECT_STREQ(KxDbRasterImage::desc()->appName(), "PXM");
}

TEST_F(RasterImage, AdjustmentsOutside0To100AreRefused) {
    KxDbRasterImage image;
    for (const int8_t value : {int8_t{101}, int8_t{-1}}) {
        // The cast to int makes a failure print a number; an int8_t would stream as a character.
        EXPECT_EQ(image.setFade(value), Ozra::eInvalidInput) << int(value);
        EXPECT_EQ(image.setBrightness(value), Ozra::eInvalidInput) << int(value);
        EXPECT_EQ(image.setContrast(value), Ozra::eInvalidInput) << int(value);
    }
    // A refused value leaves the old one in place. The upper limit, 100, is itself accepted.
    EXPECT_EQ(image.fade(), 0);
    EXPECT_EQ(image.setFade(100), Ozra::eOk);
    EXPECT_EQ(image.fade(), 100);
}

TEST_F(RasterImage, DisplayOptionTestAsksForAnyOfItsBits) {
    KxDbRasterImage image;
    image.setDisplayOpt(KxDbRasterImage::kImageShow, false);
    image.setDisplayOpt(KxDbRasterImage::kImageShowRotated, false);
    // The value joins the clip and transparent bits. A new image has only clip set of the two,
    // which is enough for true; once clip is cleared, neither bit is left and the answer is false.
    const auto clipOrTransparent = static_cast<KxDbRasterImage::ImageDisplayOpt>(12);
    EXPECT_TRUE(image.isSetDisplayOpt(clipOrTransparent));
    image.setDisplayOpt(KxDbRasterImage::kImageClip, false);
    EXPECT_FALSE(image.isSetDisplayOpt(clipOrTransparent));
}

TEST_F(RasterImage, PixelsMapOntoTheModelFromTheTopLeftCorner) {
    const std::unique_ptr<KxDbRasterImage> image(placedImage());
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    image->getOrientation(origin, u, v);
    EXPECT_SAME_PLACE(u, KxGeVector3d(10, 0, 0));
    EXPECT_SAME_PLACE(v, KxGeVector3d(0, 5, 0));

    KxGeMatrix3d toModel;
    ASSERT_EQ(image->getPixelToModelTransform(toModel), Ozra::eOk);
    // With 0.1 units a pixel, x = (column + 0.5) * 0.1 and y = 5 - (row + 0.5) * 0.1. The middle,
    // (49.5, 24.5), gives x = 50 * 0.1 = 5 and y = 5 - 25 * 0.1 = 2.5.
    const struct {
        KxGePoint3d pixel;
        KxGePoint3d model;
    } cases[] = {{{-0.5, -0.5, 0}, {0, 5, 0}},
                 {{99.5, 49.5, 0}, {10, 0, 0}},
                 {{49.5, 24.5, 0}, {5, 2.5, 0}}};
    for (const auto& [pixel, model] : cases) {
        // The transform is applied to a copy, as the cases are const.
        KxGePoint3d mapped = pixel;
        EXPECT_SAME_PLACE(mapped.transformBy(toModel), model);
    }
    const std::vector<KxGePoint3d> frame = {
        {0, 0, 0}, {0, 5, 0}, {10, 5, 0}, {10, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(verticesOf(*image), frame);
}

TEST_F(RasterImage, FrameFollowsTheClipBoundaryOnlyWhileClippingIsShown) {
    const std::unique_ptr<KxDbRasterImage> image(placedImage());
    // The boundary is in pixels and repeats its first point to close. Corner (9.5, 19.5) lands at
    // x = 10 * 0.1 = 1 and y = 5 - 20 * 0.1 = 3.
    EXPECT_EQ(image->setClipBoundary(
                  kClipRectangle, {{9.5, 9.5}, {9.5, 19.5}, {19.5, 19.5}, {19.5, 9.5}, {9.5, 9.5}}),
              Ozra::eOk);
    EXPECT_TRUE(image->isClipped());
    const std::vector<KxGePoint3d> clipped = {
        {1, 4, 0}, {1, 3, 0}, {2, 3, 0}, {2, 4, 0}, {1, 4, 0}};
    const std::vector<KxGePoint3d> shown = verticesOf(*image);
    // Stops the test on a length mismatch, before the loop indexes both lists.
    ASSERT_EQ(shown.size(), clipped.size());
    for (size_t index = 0; index < shown.size(); ++index)
        EXPECT_SAME_PLACE(shown[index], clipped[index]);

    image->setDisplayOpt(KxDbRasterImage::kImageClip, false);
    EXPECT_EQ(verticesOf(*image).size(), 5u);
    // The clipped frame has five vertices too, so the count alone can't tell the two apart; the
    // corner at (10, 5) shows that the whole image is framed again.
    EXPECT_EQ(verticesOf(*image)[2], KxGePoint3d(10, 5, 0));
    // Hiding the clip keeps the boundary, so the image still counts as clipped.
    EXPECT_TRUE(image->isClipped());
}

TEST_F(RasterImage, ClipRectangleNeedsRightAngles) {
    const std::unique_ptr<KxDbRasterImage> image(placedImage());
    // A rectangle may be turned: edges (5, 5) and (-5, 5) have a dot product of 0. The next shape
    // is a parallelogram with edges (2, 5) and (10, 0), whose dot product of 20 gets it refused.
    EXPECT_EQ(image->setClipBoundary(kClipRectangle, {{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}}),
              Ozra::eOk);
    EXPECT_EQ(image->setClipBoundary(kClipRectangle, {{0, 0}, {2, 5}, {12, 5}, {10, 0}, {0, 0}}),
              Ozra::eInvalidInput);
    KxGeVector2d whole(640, 480);
    // Replaces the earlier clip with the outline of a 640 x 480 image, which runs from -0.5 to
    // 639.5 and 479.5 and doesn't count as clipping.
    image->setClipBoundaryToWholeImage(whole);
    EXPECT_EQ(image->clipBoundary()[0], KxGePoint2d(-0.5, -0.5));
    EXPECT_EQ(image->clipBoundary()[2], KxGePoint2d(639.5, 479.5));
    EXPECT_FALSE(image->isClipped());
}

TEST_F(RasterImage, OrientationRefusesDegenerateVectors) {
    const std::unique_ptr<KxDbRasterImage> image(placedImage());
    // A zero vector and, next, two parallel vectors span no area. Both calls also pass the origin
    // (1, 1, 0), so the vertex check below shows that a refusal changes nothing.
    EXPECT_FALSE(image->setOrientation({1, 1, 0}, {0, 0, 0}, {0, 5, 0}));
    EXPECT_FALSE(image->setOrientation({1, 1, 0}, {10, 0, 0}, {20, 0, 0}));
    EXPECT_EQ(verticesOf(*image)[0], KxGePoint3d(0, 0, 0));
    // These vectors are perpendicular and non-zero; the refusal comes from the missing size.
    const KxDbRasterImage sizeless;
    EXPECT_FALSE(const_cast<KxDbRasterImage&>(sizeless).setOrientation({}, {1, 0, 0}, {0, 1, 0}));
}

TEST_F(RasterImage, TransformMovesThePlacementAndRefusesASingularMatrix) {
    const std::unique_ptr<KxDbRasterImage> image(placedImage());
    // Scaling by 0 would flatten the image to a point, so the matrix is refused and the
    // translation below starts from the untouched placement.
    EXPECT_EQ(image->transformBy(KxGeMatrix3d::scaling(0)), Ozra::eInvalidInput);
    ASSERT_EQ(image->transformBy(KxGeMatrix3d::translation({1, 2, 0})), Ozra::eOk);
    EXPECT_EQ(verticesOf(*image)[0], KxGePoint3d(1, 2, 0));
    KxDbExtents extents;
    ASSERT_EQ(image->getGeomExtents(extents), Ozra::eOk);
    // The far corner (10, 5) moved by (1, 2).
    EXPECT_EQ(extents.maxPoint(), KxGePoint3d(11, 7, 0));
}

TEST_F(RasterImage, FilingKeepsEveryFieldWithAPolygonClip) {
    KxDbRasterImage* image = placedImage();
    // The values differ from the defaults of 50, 50 and 0, so a field dropped in filing would show
    // up.
    image->setBrightness(70);
    image->setContrast(20);
    image->setFade(35);
    image->setDisplayOpt(KxDbRasterImage::kImageTransparent, true);
    ASSERT_EQ(image->setClipBoundary(kClipPolygon, {{0, 0}, {80, 10}, {40, 45}, {0, 0}}),
              Ozra::eOk);
    roundTrip<KxDbRasterImage>(image, [](const KxDbRasterImage& read) {
        EXPECT_EQ(read.brightness(), 70);
        EXPECT_EQ(read.contrast(), 20);
        EXPECT_EQ(read.fade(), 35);
        EXPECT_TRUE(read.isSetDisplayOpt(KxDbRasterImage::kImageTransparent));
        EXPECT_TRUE(read.isClipped());
        EXPECT_EQ(read.clipBoundaryType(), kClipPolygon);
        // Three corners and the closing point.
        EXPECT_EQ(read.clipBoundary().length(), 4);
        EXPECT_EQ(read.imageSize(true), KxGeVector2d(100, 50));
        // Pixel (80, 10) maps to x = 80.5 * 0.1 = 8.05 and y = 5 - 10.5 * 0.1 = 3.95.
        EXPECT_SAME_PLACE(verticesOf(read)[1], KxGePoint3d(8.05, 3.95, 0));
    });
}

TEST_F(RasterImage, NewerClassVersionIsKeptAsAProxy) {
    const auto image = addOpen<KxDbRasterImage>();
    // Group 90 carries the class version: 1 is refused, while the 0 in the next test is read.
    EXPECT_EQ(readEntity(*image, {{100, "KxDbRasterImage"}, {90, 1}}), Ozra::eUnreadableObject);
}

TEST_F(RasterImage, DxfWithoutPixelVectorsReadsTheUnitAxes) {
    const auto image = addOpen<KxDbRasterImage>();
    // No groups give the pixel vectors, so a pixel measures one unit along x and y, and the size
    // of 20 x 10 pixels becomes u = (20, 0, 0) and v = (0, 10, 0).
    ASSERT_EQ(readEntity(*image, {{100, "KxDbRasterImage"},
                                  {90, 0},
                                  {10, KxGePoint3d(3, 4, 0)},
                                  {13, KxGePoint3d(20, 10, 0)}}),
              Ozra::eOk);
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    image->getOrientation(origin, u, v);
    EXPECT_EQ(origin, KxGePoint3d(3, 4, 0));
    EXPECT_EQ(u, KxGeVector3d(20, 0, 0));
    EXPECT_EQ(v, KxGeVector3d(0, 10, 0));
}

TEST_F(RasterImage, FrameEdgesAreTheSubentitiesOfItsMarkers) {
    const KxDbObjectId id = append(placedImage());
    const KxDbOpened<KxDbRasterImage> image(id, KxDb::kForRead);
    KxDbVoidPtrArray lines;
    ASSERT_EQ(image->explode(lines), Ozra::eOk);
    ASSERT_EQ(lines.length(), 4);
    // The exploded lines belong to the caller. The array holds void pointers, so the cast is
    // needed for the right destructor to run.
    for (void* line : lines) delete static_cast<KxDbEntity*>(line);

    // Markers number the four frame edges from 1 while subentity indices start at 0, so edge 3 has
    // marker 4. A vertex answers a single marker: vertex 3 gives 3, the edge that ends there, and
    // not 4 as well. A face has none.
    const struct {
        KxDb::SubentType type;
        int index;
        std::vector<int> markers;
    } cases[] = {{KxDb::kVertexSubentType, 0, {1}},
                 {KxDb::kVertexSubentType, 3, {3}},
                 {KxDb::kEdgeSubentType, 3, {4}},
                 {KxDb::kFaceSubentType, 0, {}}};
    for (const auto& [type, index, markers] : cases) {
        KxDbIntArray found;
        ASSERT_EQ(image->getGsMarkersAtSubentPath({id, type, index}, found), Ozra::eOk);
        EXPECT_EQ(std::vector<int>(found.begin(), found.end()), markers) << type << " " << index;
    }

    int count = -1;
    KxDbFullSubentPath* paths = nullptr;
    // Marker 0 names no edge, as markers start at 1.
    EXPECT_EQ(image->getSubentPathsAtGsMarker(KxDb::kEdgeSubentType, 0, {}, {}, count, paths),
              Ozra::eInvalidInput);
    ASSERT_EQ(image->getSubentPathsAtGsMarker(KxDb::kVertexSubentType, 2, {}, {}, count, paths),
              Ozra::eOk);
    // Marker 2 is the edge from vertex 1 to vertex 2, so asking for vertices gives both ends. The
    // array of paths is the caller's to delete.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(paths[0].subentId().index(), 1);
    EXPECT_EQ(paths[1].subentId().index(), 2);
    delete[] paths;

    const std::unique_ptr<KxDbEntity> edge(image->subentPtr({id, KxDb::kEdgeSubentType, 1}));
    ASSERT_TRUE(KxDbLine::cast(edge.get()));
    // Edge 1 runs along the top, from (0, 5) to (10, 5).
    EXPECT_EQ(KxDbLine::cast(edge.get())->endPoint(), KxGePoint3d(10, 5, 0));
    // An index beyond the four edges gives null.
    EXPECT_EQ(image->subentPtr({id, KxDb::kEdgeSubentType, 9}), nullptr);
    EXPECT_EQ(image->getStretchPoints(*std::make_unique<KxGePoint3dArray>()), Ozra::eNotSupported);
}
