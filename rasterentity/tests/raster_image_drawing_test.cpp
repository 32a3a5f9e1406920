/*
 * Draws raster images into a recording viewport and compares what arrived there with what was
 * expected. ImageViewportDraw gives the entity a viewport and an ImageGeometry, which keeps the
 * arguments of a raster request and passes the call on, so that the request also appears in the
 * ordered list of primitive kinds. ImageDraw sets up definitions, images and the frame setting in
 * the fixture's database, and its drawn() runs one fresh pass and returns kinds, primitives and
 * requests together. Tests change the stored objects between passes, so an object opened for
 * writing has to be released before the next draw.
 */
#include <cmath>

#include "database/vectorize/tests/recording_draw.h"
#include "geometry/foundation/matrix3d.h"
#include "raster/image/image.h"
#include "rasterentity/entity/raster_image_imp.h"
#include "rasterentity/include/raster_variables.h"
#include "rasterentity/tests/image_drawing.h"

namespace {

/// What the image asked of its viewport.
struct ImageRequest {
    KxGePoint3d corner;
    KxGeVector3d u;
    KxGeVector3d v;
    KxGeMatrix2d pixelToView;
    int32_t organization = -1;
    int32_t width = 0;
    int32_t height = 0;
    int16_t depth = 0;
    bool transparent = false;
};

// Keeps the arguments, then forwards to the base class, whose record of the call is what makes
// "rasterImage" turn up in kinds(). The object id is replaced by an empty one on the way and is
// not kept, so tests cannot check it.
class ImageGeometry : public test::RecordingViewportGeometry {
public:
    bool rasterImage(const KxGePoint3d& corner, const KxGeVector3d& u, const KxGeVector3d& v,
                     const KxGeMatrix2d& pixelToView, KxDbObjectId, int32_t organization,
                     int32_t width, int32_t height, int16_t depth, bool transparent) override {
        requests.push_back(
            {corner, u, v, pixelToView, organization, width, height, depth, transparent});
        return test::RecordingViewportGeometry::rasterImage(
            corner, u, v, pixelToView, {}, organization, width, height, depth, transparent);
    }

    std::vector<ImageRequest> requests;
};

class ImageViewportDraw : public test::RecordingPass<KxGiViewportDraw, ImageGeometry> {
public:
    KxGiViewport& viewport() override { return view; }
    int32_t sequenceNumber() const override { return 0; }
    bool isValidId(int32_t) const override { return true; }
    KxDbObjectId viewportObjectId() const override { return {}; }
    // Goes straight to the viewport form; worldDraw is not asked first.
    void drawEntity(KxDbEntity* entity) override { entity->viewportDraw(this); }

    test::RecordingViewport view;
};

/// What one viewport draw of an image gave.
struct Drawn {
    std::string kinds;
    std::vector<test::Primitive> primitives;
    std::vector<ImageRequest> requests;
};

class ImageDraw : public ImageDrawing {
protected:
    /// A definition that shows an image in memory of that size and pixel type.
    KxDbObjectId loadedDefinition(const char* name, LmSize size, LmPixTyp type = LmPixTyp::Rgb) {
        const KxDbObjectId id = addDefinition(name, {double(size.width), double(size.height)});
        // Pixel type and colour space are chosen together: Bitonal goes with csBitonal, and
        // whatever else is passed gets csRgb. A type that needs another colour space would have to
        // be added to this choice.
        const LmImg image(lmImgRepConstructor2(
            size, type, type == LmPixTyp::Bitonal ? csBitonal : csRgb, lmSizeAny));
        // The opener is a temporary that ends with this statement, so the definition is no longer
        // held for writing when its id is returned.
        EXPECT_EQ(KxDbOpened<KxDbRasterImageDef>(id, KxDb::kForWrite)->setImage(&image, nullptr),
                  Ozra::eOk);
        return id;
    }

    static Drawn drawn(KxDbObjectId imageId, bool quick = false) {
        // A new pass for each call keeps the primitives of an earlier draw out of the result.
        ImageViewportDraw draw;
        draw.quickDraw = quick;
        KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead)->viewportDraw(&draw);
        return {draw.kinds(), draw.primitives, draw.sink.requests};
    }

    void setFrame(KxDbRasterVariables::FrameSettings frame) {
        // The variables come as a bare pointer, so they are closed by hand below. A failed ASSERT
        // leaves only this helper, and the calling test runs on.
        KxDbRasterVariables* variables =
            KxDbRasterVariables::openRasterVariables(KxDb::kForWrite, &db);
        ASSERT_NE(variables, nullptr);
        EXPECT_EQ(variables->setImageFrame(frame), Ozra::eOk);
        variables->close();
    }

    void setOption(KxDbObjectId imageId, KxDbRasterImage::ImageDisplayOpt option, bool on) {
        KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForWrite)->setDisplayOpt(option, on);
    }
};

}  // namespace

// The first draw comes before any setting is stored and shows the default, which gives the same
// order as kFrameAbove. The kinds are listed in drawing order, so a frame named after the image
// lies over it.
TEST_F(ImageDraw, FrameSettingPutsTheFrameUnderOverOrNowhere) {
    const KxDbObjectId imageId = addImage(loadedDefinition("PLAN", {100, 50}));
    const std::string frame = "polyline polyline polyline polyline";
    EXPECT_EQ(drawn(imageId).kinds, "rasterImage " + frame);
    const struct {
        KxDbRasterVariables::FrameSettings setting;
        std::string kinds;
    } cases[] = {
        {KxDbRasterVariables::kFrameOff, "rasterImage"},
        {KxDbRasterVariables::kFrameAbove, "rasterImage " + frame},
        {KxDbRasterVariables::kFrameBelow, frame + " rasterImage"},
    };
    for (const auto& [setting, kinds] : cases) {
        setFrame(setting);
        EXPECT_EQ(drawn(imageId).kinds, kinds) << setting;
    }
}

// The image is primitive 0 with marker 0, and the edges follow with markers 1 to 4. Edge 1 starts
// at the image's origin and runs along v, from (0, 0) to (0, 5).
TEST_F(ImageDraw, FrameEdgesCarryTheirMarkers) {
    const KxDbObjectId imageId = addImage(loadedDefinition("PLAN", {100, 50}));
    const Drawn draw = drawn(imageId);
    ASSERT_EQ(draw.primitives.size(), 5u);
    EXPECT_EQ(draw.primitives[0].traits.marker, 0);
    for (int edge = 1; edge <= 4; ++edge) EXPECT_EQ(draw.primitives[edge].traits.marker, edge);
    EXPECT_EQ(draw.primitives[1].points[0], KxGePoint3d(0, 0, 0));
    EXPECT_EQ(draw.primitives[1].points[1], KxGePoint3d(0, 5, 0));
}

TEST_F(ImageDraw, TriangleClipDrawsItsThreeEdgesOverATransparentImage) {
    const KxDbObjectId imageId = addImage(loadedDefinition("PLAN", {100, 50}));
    {
        const KxDbOpened<KxDbRasterImage> image(imageId, KxDb::kForWrite);
        KxGePoint2dArray triangle;
        // The boundary is given in image pixels and closed by repeating its first point, so four
        // points make three edges. The triangle covers only part of the 100 by 50 pixels, which is
        // why the request must be transparent.
        for (const KxGePoint2d& p :
             {KxGePoint2d(0, 0), KxGePoint2d(50, 0), KxGePoint2d(0, 40), KxGePoint2d(0, 0)})
            triangle.append(p);
        ASSERT_EQ(image->setClipBoundary(kClipPolygon, triangle), Ozra::eOk);
        image->implementation()->setDisplayOpt(KxDbRasterImage::kImageClip, true);
    }
    const Drawn draw = drawn(imageId);
    EXPECT_EQ(draw.kinds, "rasterImage polyline polyline polyline");
    ASSERT_EQ(draw.requests.size(), 1u);
    EXPECT_TRUE(draw.requests[0].transparent);
}

// The image is 10 by 5 units for 100 by 50 pixels, so one pixel is 0.1 units wide and high.
TEST_F(ImageDraw, ImageAtOneToOneAsksForItsOwnPixels) {
    const KxDbObjectId imageId = addImage(loadedDefinition("PLAN", {100, 50}));
    const Drawn draw = drawn(imageId);
    ASSERT_EQ(draw.requests.size(), 1u);
    const ImageRequest& request = draw.requests[0];
    EXPECT_EQ(request.corner, KxGePoint3d(0, 0, 0));
    EXPECT_EQ(request.u, KxGeVector3d(10, 0, 0));
    EXPECT_EQ(request.v, KxGeVector3d(0, 5, 0));
    EXPECT_EQ(request.width, 100);
    EXPECT_EQ(request.height, 50);
    EXPECT_EQ(request.organization, 8);
    EXPECT_EQ(request.depth, 24);
    EXPECT_FALSE(request.transparent);
    // Pixel centres lie at whole numbers, so the picture's outer corners are at -0.5 and at size -
    // 0.5. Pixel rows run down while v runs up: row -0.5 lands at y = 5, and row 49.5 at 5 - 50 *
    // 0.1 = 0.
    KxGePoint2d topLeft(-0.5, -0.5);
    topLeft.transformBy(request.pixelToView);
    EXPECT_EQ(topLeft, KxGePoint2d(0, 5));
    KxGePoint2d bottomRight(99.5, 49.5);
    bottomRight.transformBy(request.pixelToView);
    EXPECT_EQ(bottomRight, KxGePoint2d(10, 0));
}

TEST_F(ImageDraw, TurnedImagesAreAlignedByQuarterTurnsOnly) {
    const KxDbObjectId definition = loadedDefinition("PLAN", {100, 50});
    const double angle = M_PI / 6;
    // Turned by 30 degrees, u is about (8.66, 5) and v about (-2.5, 4.33). They stay perpendicular
    // with lengths 10 and 5, so only the direction differs from an unturned image.
    const KxGeVector3d u(10 * std::cos(angle), 10 * std::sin(angle), 0);
    const KxGeVector3d v(-5 * std::sin(angle), 5 * std::cos(angle), 0);
    const KxDbObjectId turned = addImage(definition, u, v);
    // A quarter turn still fills an upright rectangle and can be asked for as opaque. The box
    // around the 30 degree image has corners that the image does not cover, so that request is
    // transparent.
    const KxDbObjectId quarter = addImage(definition, {0, 10, 0}, {-5, 0, 0});
    Drawn draw = drawn(quarter);
    ASSERT_EQ(draw.requests.size(), 1u);
    EXPECT_FALSE(draw.requests[0].transparent);
    draw = drawn(turned);
    ASSERT_EQ(draw.requests.size(), 1u);
    EXPECT_TRUE(draw.requests[0].transparent);
    // With this option off, the turned image keeps its frame but sends no raster request.
    setOption(turned, KxDbRasterImage::kImageShowRotated, false);
    EXPECT_TRUE(drawn(turned).requests.empty());
    EXPECT_EQ(drawn(turned).kinds, "polyline polyline polyline polyline");
}

TEST_F(ImageDraw, ShownClippedImageNeedsABoundary) {
    const KxDbObjectId imageId = addImage(loadedDefinition("PLAN", {100, 50}));
    {
        const KxDbOpened<KxDbRasterImage> image(imageId, KxDb::kForWrite);
        // Empties the boundary directly in the implementation, without going through
        // setClipBoundary. The cast holds only while the image's implementation is a
        // DefaultRasterImageImp.
        static_cast<DefaultRasterImageImp*>(image->implementation())->m_clipBoundary.clear();
    }
    EXPECT_TRUE(drawn(imageId).requests.empty());
    // Without clipping the empty boundary no longer matters, and the image is asked for again.
    setOption(imageId, KxDbRasterImage::kImageClip, false);
    EXPECT_EQ(drawn(imageId).requests.size(), 1u);
}

TEST_F(ImageDraw, EdgeOnQuickDrawnOrUnloadedImagesDrawTheirFrameOnly) {
    const KxDbObjectId loaded = loadedDefinition("PLAN", {100, 50});
    // With v along z the image stands upright on the xy plane, and seen from above it shrinks to a
    // line with no area to fill.
    const KxDbObjectId edgeOn = addImage(loaded, {10, 0, 0}, {0, 0, 5});
    EXPECT_EQ(drawn(edgeOn).kinds, "polyline polyline polyline polyline");
    const KxDbObjectId flat = addImage(loaded);
    EXPECT_EQ(drawn(flat, true).kinds, "polyline polyline polyline polyline");
    // This definition never had setImage called on it, so its size is known but there are no
    // pixels to show.
    const KxDbObjectId unloaded = addImage(addDefinition("MISSING", {100, 50}));
    EXPECT_EQ(drawn(unloaded).kinds, "polyline polyline polyline polyline");
}

TEST_F(ImageDraw, TransparentBitonalImageIsAskedForAsAPalette) {
    const KxDbObjectId imageId = addImage(loadedDefinition("SCAN", {100, 50}, LmPixTyp::Bitonal));
    Drawn draw = drawn(imageId);
    ASSERT_EQ(draw.requests.size(), 1u);
    EXPECT_EQ(draw.requests[0].organization, 0);
    EXPECT_EQ(draw.requests[0].depth, 1);
    {
        const KxDbOpened<KxDbRasterImage> image(imageId, KxDb::kForWrite);
        KxGePoint2dArray polygon;
        for (const KxGePoint2d& p : {KxGePoint2d(0, 0), KxGePoint2d(50, 0), KxGePoint2d(50, 40),
                                     KxGePoint2d(0, 40), KxGePoint2d(0, 0)})
            polygon.append(p);
        ASSERT_EQ(image->setClipBoundary(kClipPolygon, polygon), Ozra::eOk);
    }
    draw = drawn(imageId);
    ASSERT_EQ(draw.requests.size(), 1u);
    // One bit can tell only two values apart. The clip leaves part of the image uncovered, which
    // needs a third value for transparent, so the depth goes from 1 to 2.
    EXPECT_EQ(draw.requests[0].organization, 1);
    EXPECT_EQ(draw.requests[0].depth, 2);
    EXPECT_TRUE(draw.requests[0].transparent);
}

TEST_F(ImageDraw, WorldDrawAsksForAViewportDrawWhenThereIsADefinition) {
    test::RecordingDraw world;
    // An image without a definition reports itself done by returning true; false asks the caller
    // for a viewport draw.
    KxDbRasterImage lone;
    EXPECT_TRUE(lone.worldDraw(&world));
    const KxDbObjectId imageId = addImage(loadedDefinition("PLAN", {100, 50}));
    EXPECT_FALSE(KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead)->worldDraw(&world));
    KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead)->saveAs(&world, KxDb::SaveType{});
    // The recorder saw both worldDraw calls as well, so the single polyline shows that neither of
    // them drew anything. It comes from saveAs and has five points: four corners and the first one
    // again.
    EXPECT_EQ(world.kinds(), "polyline");
    EXPECT_EQ(world.primitives[0].points.size(), 5u);
}
