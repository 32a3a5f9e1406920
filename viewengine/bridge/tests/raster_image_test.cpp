/*
 * Checks how raster image entities of a drawing reach the screen: which pixels the bridge asks an
 * image for, where they land, and what happens when files or pixels cannot be read. The fixture
 * loads an empty drawing, puts quarter-coloured images into model space, and draws them through a
 * window device or a display list onto one in-memory surface. Tests then read colours back at
 * points given in drawing units and look at the requests that each image recorded. The drawing
 * owns its images, so a test may use the pointer to one only while that drawing lives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "database/include/dictionary.h"
#include "database/include/dynamic_linker.h"
#include "database/include/opened.h"
#include "database/include/scan_lines.h"
#include "database/include/solid.h"
#include "database/include/sortents_table.h"
#include "platform/canvas/image_surface.h"
#include "pxmrast/tests/test_tiffs.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/converters/raster_image_converter.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/include/display_list.h"
#include "viewengine/include/xrefs.h"

namespace {

constexpr int kPixelsPerUnit = 8;
constexpr int kUnits = 100;
// Index of the last pixel, 800, not a count: the surface is kLast + 1 pixels wide and high, so
// that unit 0 and unit 100 both have a pixel of their own.
constexpr int kLast = kUnits * kPixelsPerUnit;

/// Colours of the image's quarters, as a surface shows them.
constexpr canvas::Color kTopLeft = canvas::rgb(255, 0, 0);
constexpr canvas::Color kTopRight = canvas::rgb(0, 255, 0);
constexpr canvas::Color kBottomLeft = canvas::rgb(0, 0, 255);
constexpr canvas::Color kBottomRight = canvas::rgb(255, 255, 0);

/// Image pixels to buffer pixels, as the image entity reads a request: the view rectangle's edges
/// are the buffer's outer pixel edges, its top left corner the buffer's first pixel.
KxGeMatrix2d pixelToBufferOf(const KxGiRequestScanLines& request) {
    // The request's pixel ranges include both ends, hence the + 1: x0 = 0 and x1 = 800 make a
    // buffer 801 wide.
    const int32_t width = request.x1 - request.x0 + 1;
    const int32_t height = request.y1 - request.y0 + 1;
    const KxGePoint2d& low = request.lowerLeft;
    const KxGePoint2d& high = request.upperRight;
    // The product works from right to left: image pixel to view, then view to buffer. Whole
    // numbers are pixel centres, so outer edges lie half a pixel further out. With a view from (0,
    // 0) to (100, 50) and a buffer of 200 x 100, view point (0, 50) goes to (-0.5, -0.5) and (100,
    // 0) to (199.5, 99.5). The Y axis turns over because buffer rows run downwards.
    return KxGeMatrix2d::alignCoordSys({low.x, high.y}, {high.x - low.x, 0}, {0, low.y - high.y},
                                       {-0.5, -0.5}, {double(width), 0}, {0, double(height)}) *
           request.pixelToView;
}

/// An image that answers its scan lines by sampling four coloured quarters at the pixel that each
/// buffer pixel's centre falls on, as the module does with a real image, and keeps the requests.
/// With its left half or its top left quarter masked, that part has alpha 0, as the module gives
/// what a clip cuts off.
class QuarteredImage : public KxDbRasterImage {
public:
    KxGiSentScanLines* getScanLines(const KxGiRequestScanLines& request) const override {
        // Recorded before anything can fail, so the list also holds the requests that were
        // refused, and its size below already counts this one.
        requests.push_back(request);
        auto* sent = new KxGiSentScanLines;
        const int32_t width = request.x1 - request.x0 + 1;
        const int32_t height = request.y1 - request.y0 + 1;
        // The index counts from 0 over the image's whole life, not per draw. With
        // firstUnreadRequest = 1 the first request sees size 1, which is not above 1, and is
        // served; the second sees 2 and fails.
        const bool isLate = firstUnreadRequest >= 0 && int(requests.size()) > firstUnreadRequest;
        // One buffer pixel on the unread half fails the whole request, so only a request that
        // keeps to the left half gets pixels.
        if (isLate || (isRightHalfUnread && meetsRightHalf(request, width, height))) {
            sent->failed = 1;
            return sent;
        }
        // Four bytes a pixel and no padding between rows: 801 pixels give 3204 bytes.
        sent->rowLength = width * 4;
        sent->buffer = new uint8_t[static_cast<size_t>(sent->rowLength) * height];
        // Sampling goes backwards, from each buffer pixel to the image pixel under it, so every
        // buffer pixel gets a colour at any scale or turn.
        const KxGeMatrix2d toImage = pixelToBufferOf(request).inverse();
        const KxGeVector2d size = imageSize();
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                KxGePoint2d pixel(x, y);
                pixel.transformBy(toImage);
                // Pixel centres are whole numbers, so the halves meet at a half: for 40 pixels the
                // limit is 19.5, with columns 0 to 19 on the left and 20 to 39 on the right. Row 0
                // is the top one.
                const bool isLeft = pixel.x < size.x / 2 - 0.5;
                const bool isTop = pixel.y < size.y / 2 - 0.5;
                const canvas::Color colour =
                    isTop ? (isLeft ? kTopLeft : kTopRight) : (isLeft ? kBottomLeft : kBottomRight);
                uint8_t* at = sent->buffer + y * sent->rowLength + x * 4;
                // The bytes of a pixel run blue, green, red, alpha.
                at[0] = canvas::blueOf(colour);
                at[1] = canvas::greenOf(colour);
                at[2] = canvas::redOf(colour);
                // The colour is written even where alpha is 0, so a drawing path that ignores
                // alpha shows the quarter's colour and fails the masking tests.
                const bool isMasked = isLeft && (isLeftHalfMasked || (isTop && isTopLeftMasked));
                at[3] = isMasked ? 0 : 255;
            }
        }
        return sent;
    }
    // Counts every answer handed back, failed ones included; tests compare the count with the
    // number of requests to find an answer that was kept or freed twice.
    int freeScanLines(KxGiSentScanLines* sent) const override {
        delete[] sent->buffer;
        delete sent;
        ++freed;
        return 1;
    }

    /// Whether a buffer pixel's centre falls on the right half of the image.
    bool meetsRightHalf(const KxGiRequestScanLines& request, int32_t width, int32_t height) const {
        // Testing the four corner pixels is enough: the mapping is affine, so the largest image x
        // over the buffer is found at one of its corners.
        const KxGeMatrix2d toImage = pixelToBufferOf(request).inverse();
        const double middle = imageSize().x / 2 - 0.5;
        for (const KxGePoint2d& corner :
             {KxGePoint2d(0, 0), KxGePoint2d(width - 1, 0), KxGePoint2d(0, height - 1),
              KxGePoint2d(width - 1, height - 1)}) {
            if ((toImage * corner).x >= middle) return true;
        }
        return false;
    }

    // Mutable because the scan line calls are const, yet have to leave a record. Both go on
    // growing when the same image is drawn again.
    mutable std::vector<KxGiRequestScanLines> requests;
    mutable int freed = 0;
    /// The right half's pixels cannot be read, as the lost strips of a file turned a quarter.
    bool isRightHalfUnread = false;
    bool isLeftHalfMasked = false;
    bool isTopLeftMasked = false;
    /// From this request on, the pixels cannot be read, as from a file cut short; -1: never.
    int firstUnreadRequest = -1;
};

/// Shows the square from the origin to (kUnits, kUnits) on a surface of kPixelsPerUnit pixels a
/// unit.
class RasterImages : public test::BridgeTest {
protected:
    /// Through the database's dynamic linker, as a drawing with images starts it.
    RasterImages() { kxrxLoadModule("pxml20.dll", false); }

    // The drawing is read from a DXF text with a header and an empty entities section, so model
    // space holds only what a test adds.
    test::Drawing load() const {
        const std::string groups =
            "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 0=ENDSEC 0=SECTION 2=ENTITIES 0=ENDSEC 0=EOF";
        return test::Drawing(dxfLoad(folder.write("all.dxf", dxfText(groups)).c_str(), nullptr, 0));
    }

    /// An image of 40 x 20 pixels with its corner at `origin`, drawn `u` along and `v` up.
    QuarteredImage* addImage(const test::Drawing& dwg, const KxGePoint3d& origin,
                             const KxGeVector3d& u, const KxGeVector3d& v,
                             const char* source = nullptr) {
        // `u` and `v` are the full edges of the image, not the size of one pixel: `u` of length 40
        // makes a pixel one unit wide, `u` of length 400 makes it ten. The size in pixels stays 40
        // x 20 whatever `source` names.
        KxDbDatabase& database = *dwg->database;
        KxDbObjectId dictionaryId = KxDbRasterImageDef::imageDictionary(&database);
        // Only the first image in a drawing finds no image dictionary; later ones share the one
        // made here.
        if (!dictionaryId) KxDbRasterImageDef::createImageDictionary(&database, dictionaryId);
        KxDbOpened definition(new KxDbRasterImageDef);
        definition->implementation()->m_size = {40, 20};
        if (source) definition->implementation()->m_sourceFileName = source;
        KxDbObjectId definitionId;
        // The running number gives each definition its own key, so a second image does not replace
        // the first one's definition. setAt also fills in the id by which the image is tied to its
        // definition below.
        KxDbOpened<KxDbDictionary>(dictionaryId, KxDb::kForWrite)
            ->setAt(("IMAGE" + std::to_string(m_images++)).c_str(), definition.get(), definitionId);
        definition.close();

        // Once appended, the image belongs to the drawing's database. `opened` closes it on
        // return, which lets the tests and the draw open it again; the plain pointer is handed
        // back for setting flags and reading requests.
        auto* image = new QuarteredImage;
        KxDbOpened<KxDbRasterImage> opened(image);
        opened->setDatabaseDefaults(&database);
        opened->setImageDefId(definitionId);
        KxGeVector2d size(40, 20);
        opened->setClipBoundaryToWholeImage(size);
        EXPECT_TRUE(opened->setOrientation(origin, u, v));
        const auto space = tarvos::openBlock(*dwg, tarvos::kModelSpaceName, KxDb::kForWrite);
        EXPECT_EQ(space->appendKxDbEntity(opened.get()), Ozra::eOk);
        return image;
    }

    /// A solid band from (20, 15) to (70, 25), across the left of an image placed at (10, 10).
    void addSolid(const test::Drawing& dwg) const {
        // The corners go in zigzag order, as a solid takes them: the third lies above the first
        // and the fourth above the second. Going round the outline instead would give a bow tie.
        const KxDbOpened<KxDbSolid> solid(
            new KxDbSolid({20, 15, 0}, {70, 15, 0}, {20, 25, 0}, {70, 25, 0}));
        solid->setDatabaseDefaults(dwg->database);
        const auto space = tarvos::openBlock(*dwg, tarvos::kModelSpaceName, KxDb::kForWrite);
        EXPECT_EQ(space->appendKxDbEntity(solid.get()), Ozra::eOk);
    }

    /// Seen from `direction`, straight down by default.
    void draw(DwgRecord* dwg, const Vec3& direction = {0, 0, 1}, int expected = DWG_OK) {
        // The device spans pixels 0 to 800 and the window 0 to 100 units, which gives the 8 pixels
        // a unit that at() counts on.
        const devWINLocal local{&surface, {0, 0, kLast, kLast}};
        DevRecord* dev = devWINNew(&local);
        MapView3D camera{};
        camera.width = kUnits;
        camera.height = kUnits;
        camera.direction = direction;
        MapRecord* map = mapNew3D(&camera, devGetMap(dev));
        const Rect2 window{0, 0, kUnits, kUnits};
        mapSetWindow(map, &window);
        ViewRecord* view = viewDwgNew(dwg, dev, map);
        view->control.images = 1;
        view->control.fill = 1;
        EXPECT_EQ(viewDwgDraw(view), expected);
        // Freed in the reverse order of making, since the view was made from the map and the
        // device, and the map from the device.
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
    }

    /// Through a display list that is filled, then drawn from.
    void drawThroughDisplayList(DwgRecord* dwg) {
        // All three surface pointers name the same surface, so wherever the device puts its
        // pixels, at() sees them.
        const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kLast, kLast},
                                   0,        0,        nullptr};
        DevRecord* dev = devVelithNew(&local);
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 window{0, 0, kUnits, kUnits};
        mapSetWindow(map, &window);
        ViewRecord* view = viewDwgNew(dwg, dev, map);
        view->control.images = 1;
        view->control.fill = 1;
        // The order matters: populate is switched on before the draw that fills the list, the list
        // is marked valid once filled, and populate is switched off before drawing from it.
        VelithDLSetPopulate(view, 1);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        VelithDLSetValid(view, 1);
        VelithDLSetPopulate(view, 0);
        VelithDLDraw(view);
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
    }

    // Takes drawing units as seen through the window from (0, 0) to (100, 100). Rows count
    // downwards while Y goes up, so (12, 28) is column 96, row 800 - 224 = 576.
    canvas::Color at(double x, double y) const {
        return surface.image().at(int(std::lround(x * kPixelsPerUnit)),
                                  kLast - int(std::lround(y * kPixelsPerUnit)));
    }

    canvas::ImageSurface surface{canvas::Image(kLast + 1, kLast + 1)};
    int m_images = 0;
};

/// The outer corners of the image in buffer coordinates must cover the buffer to within 1.5
/// pixels, or the module refuses the request.
void expectCoversBuffer(const KxGiRequestScanLines& request, const KxGeVector2d& size) {
    // Starting from the infinities lets the first corner set all four limits.
    double minX = INFINITY;
    double minY = INFINITY;
    double maxX = -INFINITY;
    double maxY = -INFINITY;
    for (const KxGePoint2d corner :
         {KxGePoint2d(-0.5, -0.5), KxGePoint2d(size.x - 0.5, -0.5), KxGePoint2d(-0.5, size.y - 0.5),
          KxGePoint2d(size.x - 0.5, size.y - 0.5)}) {
        // All four corners are mapped, not just two opposite ones, because a turned or mirrored
        // image can have its extremes at any of them.
        KxGePoint2d mapped = corner;
        mapped.transformBy(pixelToBufferOf(request));
        minX = std::min(minX, mapped.x);
        minY = std::min(minY, mapped.y);
        maxX = std::max(maxX, mapped.x);
        maxY = std::max(maxY, mapped.y);
    }
    EXPECT_LE(minX, 1.5);
    EXPECT_LE(minY, 1.5);
    // The last buffer pixel has index x1 - x0, so this is how far the image falls short of it on
    // the right. An image that reaches beyond the buffer gives a negative number and passes.
    EXPECT_LE((request.x1 - request.x0) - maxX, 1.5);
    EXPECT_LE((request.y1 - request.y0) - maxY, 1.5);
}

TEST_F(RasterImages, DrawsTheImageUprightWhereTheDrawingPutsIt) {
    const test::Drawing dwg = load();
    QuarteredImage* image = addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0});
    draw(dwg.get());
    // The image covers (10, 10) to (50, 30) and its quarters meet at (30, 20). The last two
    // samples lie half a unit to either side of that point, so a shift of one image pixel would
    // show.
    const struct {
        double x, y;
        canvas::Color colour;
    } samples[] = {{12, 28, kTopLeft},     {48, 28, kTopRight},     {12, 12, kBottomLeft},
                   {48, 12, kBottomRight}, {30.5, 20.5, kTopRight}, {29.5, 19.5, kBottomLeft}};
    for (const auto& [x, y, colour] : samples) EXPECT_EQ(at(x, y), colour) << x << ", " << y;
    EXPECT_EQ(at(8, 20), canvas::kBlack);
    EXPECT_EQ(at(52, 20), canvas::kBlack);
    ASSERT_FALSE(image->requests.empty());
    EXPECT_EQ(image->freed, int(image->requests.size()));
}

TEST_F(RasterImages, AskForStripsThatStayOnTheImageAndTheDevice) {
    const test::Drawing dwg = load();
    // Half the image lies off the device, to the left and below.
    QuarteredImage* image = addImage(dwg, {-20, -10, 0}, {400, 0, 0}, {0, 200, 0});
    draw(dwg.get());
    // More than one request shows that the image is fetched in strips; with a single one, the sum
    // of rows below would prove little.
    ASSERT_GT(image->requests.size(), 1u);
    int rows = 0;
    for (const KxGiRequestScanLines& request : image->requests) {
        expectCoversBuffer(request, {40, 20});
        EXPECT_EQ(request.x1 - request.x0 + 1, kLast + 1);
        rows += request.y1 - request.y0 + 1;
    }
    // Each strip is as wide as the device, and together they have as many rows as it has. A row
    // left out, or one asked for twice, would change the sum.
    EXPECT_EQ(rows, kLast + 1);
    // Image pixels are ten units wide here: (50, 50) is 70 units from the left edge and 140 from
    // the top, so column 7 and row 14, in the bottom left quarter.
    EXPECT_EQ(at(50, 50), kBottomLeft);
}

TEST_F(RasterImages, DrawNoPixelsWhenHiddenEdgeOnOrTurnedWithoutLeave) {
    const test::Drawing dwg = load();
    QuarteredImage* hidden = addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0});
    KxDbOpened<KxDbRasterImage>(hidden->objectId(), KxDb::kForWrite)
        ->setDisplayOpt(KxDbRasterImage::kImageShow, false);
    // Its `v` runs along Z, so from straight above the image shrinks to a line with no area to
    // fill.
    QuarteredImage* edgeOn = addImage(dwg, {10, 50, 0}, {40, 0, 0}, {0, 0, 20});
    QuarteredImage* turned = addImage(dwg, {60, 60, 0}, {20, 20, 0}, {-10, 10, 0});
    KxDbOpened<KxDbRasterImage>(turned->objectId(), KxDb::kForWrite)
        ->setDisplayOpt(KxDbRasterImage::kImageShowRotated, false);
    // Placed like `turned`, at 45 degrees, but with its display options left alone: it shows that
    // the option and not the turn keeps `turned` from being drawn.
    QuarteredImage* turnedShown = addImage(dwg, {60, 10, 0}, {20, 20, 0}, {-10, 10, 0});
    draw(dwg.get());
    EXPECT_TRUE(hidden->requests.empty());
    EXPECT_TRUE(edgeOn->requests.empty());
    EXPECT_TRUE(turned->requests.empty());
    EXPECT_FALSE(turnedShown->requests.empty());
}

TEST_F(RasterImages, CountAsAlignedOnlyFaceOnWithASideAlongX) {
    // The slanted image counts as aligned, since its bottom edge still runs along X. Seen from the
    // front and above, the bottom edge runs along X too, but the view is not face on, so the image
    // is drawn only when the option allows it.
    const struct {
        const char* what;
        Vec3 direction;
        KxGeVector3d v;
        bool showsUnaligned;
        bool isDrawn;
    } cases[] = {
        {"upright, from above", {0, 0, 1}, {0, 20, 0}, false, true},
        {"slanted, with its bottom along X", {0, 0, 1}, {10, 20, 0}, false, true},
        {"upright, seen from the front and above", {0, -1, 1}, {0, 20, 0}, false, false},
        {"the same, shown unaligned", {0, -1, 1}, {0, 20, 0}, true, true},
    };
    for (const auto& [what, direction, v, showsUnaligned, isDrawn] : cases) {
        const test::Drawing dwg = load();
        QuarteredImage* image = addImage(dwg, {10, 10, 0}, {40, 0, 0}, v);
        KxDbOpened<KxDbRasterImage>(image->objectId(), KxDb::kForWrite)
            ->setDisplayOpt(KxDbRasterImage::kImageShowRotated, showsUnaligned);
        draw(dwg.get(), direction);
        EXPECT_EQ(!image->requests.empty(), isDrawn) << what;
    }
}

TEST_F(RasterImages, AConverterLivesWhileItIsCountedAndClosesItsEntity) {
    const test::Drawing dwg = load();
    QuarteredImage* image = addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0});
    const KxDbObjectId id = image->objectId();
    const devWINLocal local{&surface, {0, 0, kLast, kLast}};
    DevRecord* dev = devWINNew(&local);
    ViewRecord* view = viewDwgNew(dwg.get(), dev, nullptr);
    {
        KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        // release() passes the open entity on to the converter, so from here it is the converter
        // and not `entity` that has to close it.
        auto* converter =
            dynamic_cast<DwgRasterImageConverter*>(dwg13EntConverterNew(view, entity.release()));
        ASSERT_NE(converter, nullptr);
        converter->addRef();
        converter->addRef();
        converter->release();
        // A new converter starts uncounted: two addRef calls and one release leave 1. The release
        // below takes it to 0, which ends the converter and closes the entity, so that a writer
        // gets in afterwards.
        EXPECT_EQ(converter->refCount(), 1);
        // Still open for read: no writer gets in.
        EXPECT_NE(KxDbOpened<KxDbEntity>(id, KxDb::kForWrite).status(), Ozra::eOk);
        converter->release();
    }
    EXPECT_EQ(KxDbOpened<KxDbEntity>(id, KxDb::kForWrite).status(), Ozra::eOk);
    viewDwgFree(view);
    devFree(dev);
}

TEST_F(RasterImages, ADisplayListKeepsAnImageThatLiesOutsideItsFirstWindow) {
    const test::Drawing dwg = load();
    // Beyond the first window, within the drawing's range.
    QuarteredImage* image = addImage(dwg, {150, 10, 0}, {40, 0, 0}, {0, 20, 0});
    const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kLast, kLast}, 0, 0, nullptr};
    DevRecord* dev = devVelithNew(&local);
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    const Rect2 first{0, 0, kUnits, kUnits};
    mapSetWindow(map, &first);
    ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
    view->control.images = 1;
    VelithDLSetPopulate(view, 1);
    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    VelithDLSetValid(view, 1);
    VelithDLSetPopulate(view, 0);
    // Filling the list asks for no pixels of an image outside the window. The image must still be
    // kept in the list, or the zoom below would have nothing to show.
    EXPECT_TRUE(image->requests.empty());

    // The window moves 120 units to the right while at() still counts from its left edge: at(40,
    // 25) is drawing point (160, 25), left of and above the image's middle at (170, 20).
    const Rect2 second{120, 0, 120 + kUnits, kUnits};
    EXPECT_EQ(VelithDLZoomWindow(view, &second), 0);
    VelithDLDraw(view);
    EXPECT_FALSE(image->requests.empty());
    EXPECT_EQ(at(40, 25), kTopLeft);
    EXPECT_EQ(at(60, 15), kBottomRight);
    viewDwgFree(view);
    mapFree(map);
    devFree(dev);
}

TEST_F(RasterImages, ADisplayListThatOutlivesItsDrawingDrawsNoImageOfIt) {
    test::Drawing dwg = load();
    QuarteredImage* image = addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0});
    const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kLast, kLast}, 0, 0, nullptr};
    DevRecord* dev = devVelithNew(&local);
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    const Rect2 window{0, 0, kUnits, kUnits};
    mapSetWindow(map, &window);
    ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
    view->control.images = 1;
    VelithDLSetPopulate(view, 1);
    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    VelithDLSetValid(view, 1);
    VelithDLSetPopulate(view, 0);
    // Has to come before the drawing is reset, as `image` dangles from then on. It also shows that
    // filling the list does fetch pixels when the image lies inside the window.
    ASSERT_FALSE(image->requests.empty());
    viewDwgFree(view);
    // The image and its entity go with the drawing; the display list still holds its converter.
    dwg.reset();
    mapFree(map);
    devFree(dev);
}

/// Model space's sort table, made when it has none.
KxDbObjectId sortTableOf(KxDbBlockTableRecord& space) {
    // The table lives in the block's extension dictionary, which a fresh drawing may lack. `space`
    // must be open for write, as making the dictionary changes it.
    if (!space.extensionDictionary()) space.createExtensionDictionary();
    const KxDbOpened<KxDbDictionary> dictionary(space.extensionDictionary(), KxDb::kForWrite);
    KxDbObjectId id;
    if (dictionary->getAt("OZRA_SORTENTS", id) == Ozra::eOk) return id;
    const KxDbOpened table(new KxDbSortentsTable);
    table->setBlockId(space.objectId());
    dictionary->setAt("OZRA_SORTENTS", table.get(), id);
    return id;
}

TEST_F(RasterImages, TakeTheirPlaceInTheDrawingOrder) {
    for (const bool isBelow : {false, true}) {
        const test::Drawing dwg = load();
        addSolid(dwg);
        QuarteredImage* image = addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0});
        if (isBelow) {
            // The opened block is a temporary that goes at the end of this statement, so model
            // space is closed again before the table is changed.
            const KxDbObjectId tableId =
                sortTableOf(*tarvos::openBlock(*dwg, tarvos::kModelSpaceName, KxDb::kForWrite));
            const KxDbOpened<KxDbSortentsTable> table(tableId, KxDb::kForWrite);
            KxDbObjectIdArray ids;
            ids.append(image->objectId());
            EXPECT_EQ(table->moveToBottom(ids), Ozra::eOk);
        }
        draw(dwg.get());
        // (60, 20) is on the solid but right of the image, which ends at x = 50, so it gives the
        // solid's own colour. (25, 22) lies on both and shows which one is on top; (15, 27) lies
        // on the image alone.
        const canvas::Color solidAlone = at(60, 20);
        EXPECT_NE(solidAlone, canvas::kBlack);
        EXPECT_EQ(at(25, 22), isBelow ? solidAlone : kTopLeft) << isBelow;
        EXPECT_EQ(at(15, 27), kTopLeft) << isBelow;
    }
}

TEST_F(RasterImages, LeaveWhatLiesUnderTheirMaskedPixelsOnEveryDevice) {
    for (const bool isDisplayList : {false, true}) {
        // A blank surface for each device, so that pixels left by the first pass cannot satisfy
        // the checks of the second.
        surface.setImage(canvas::Image(kLast + 1, kLast + 1));
        const test::Drawing dwg = load();
        addSolid(dwg);
        // Drawn after the solid, and so over it.
        QuarteredImage* image = addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0});
        image->isLeftHalfMasked = true;
        if (isDisplayList) {
            drawThroughDisplayList(dwg.get());
        } else {
            draw(dwg.get());
        }
        ASSERT_FALSE(image->requests.empty()) << isDisplayList;
        const canvas::Color solidAlone = at(60, 20);
        EXPECT_NE(solidAlone, canvas::kBlack) << isDisplayList;
        // Three cases under the mask and beside it: the solid shows through where it lies beneath,
        // the background stays black where nothing does, and the unmasked right half covers both.
        EXPECT_EQ(at(25, 22), solidAlone) << isDisplayList;
        EXPECT_EQ(at(15, 27), canvas::kBlack) << isDisplayList;
        EXPECT_EQ(at(15, 12), canvas::kBlack) << isDisplayList;
        EXPECT_EQ(at(40, 22), kTopRight) << isDisplayList;
        EXPECT_EQ(at(40, 12), kBottomRight) << isDisplayList;
    }
}

TEST_F(RasterImages, LeaveWhatLiesUnderAMaskedCornerAndDrawTheRowsBelowItWhole) {
    // The strip's top rows have masked pixels and go down in runs; the rows below it have none
    // and go down together: each must land on its own rows.
    for (const bool isDisplayList : {false, true}) {
        surface.setImage(canvas::Image(kLast + 1, kLast + 1));
        const test::Drawing dwg = load();
        addSolid(dwg);
        QuarteredImage* image = addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0});
        image->isTopLeftMasked = true;
        if (isDisplayList) {
            drawThroughDisplayList(dwg.get());
        } else {
            draw(dwg.get());
        }
        ASSERT_FALSE(image->requests.empty()) << isDisplayList;
        const canvas::Color solidAlone = at(60, 20);
        EXPECT_NE(solidAlone, canvas::kBlack) << isDisplayList;
        EXPECT_EQ(at(25, 22), solidAlone) << isDisplayList;
        EXPECT_EQ(at(15, 27), canvas::kBlack) << isDisplayList;
        // (25, 17) is on the solid as well, but in the bottom left quarter, which is not masked
        // here, so the image has to cover it. Five units higher, at (25, 22), the solid shows.
        EXPECT_EQ(at(25, 17), kBottomLeft) << isDisplayList;
        EXPECT_EQ(at(15, 12), kBottomLeft) << isDisplayList;
        EXPECT_EQ(at(40, 27), kTopRight) << isDisplayList;
        EXPECT_EQ(at(40, 17), kBottomRight) << isDisplayList;
    }
}

// Kept outside the fixture because the handler is a plain function and has no object to count in;
// the test sets it to 0 before drawing.
int askedForMissingFiles = 0;

int noteMissingFile(char*, char**) {
    ++askedForMissingFiles;
    return FILE_MISSING_SKIP;
}

TEST_F(RasterImages, FindTheirFilesBesideTheDrawingAndListThemOnce) {
    test::writeTiff(folder.file("site.tif"), {{40, 20}});
    const test::Drawing dwg = load();
    // The paths name another folder and spell the file in capitals. Only the file name can lead to
    // site.tif beside the drawing, and the match must not depend on case.
    addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0}, R"(C:\Scans\SITE.tif)");
    addImage(dwg, {10, 50, 0}, {40, 0, 0}, {0, 20, 0}, R"(C:\Scans\gone.tif)");
    // A second definition of the same file, as a paste from another drawing makes.
    QuarteredImage* again = addImage(dwg, {60, 10, 0}, {20, 0, 0}, {0, 10, 0}, R"(D:\SITE.tif)");
    tarvos::bridgeState().missingHandler = noteMissingFile;
    askedForMissingFiles = 0;
    draw(dwg.get());
    draw(dwg.get());
    // Two draws and one missing file make one question: the answer to skip is remembered for the
    // second draw.
    EXPECT_EQ(askedForMissingFiles, 1);
    // Three definitions but two entries, because both paths that end in SITE.tif come down to one
    // file. The entry keeps the drawing's spelling, while its path is that of the file found.
    ASSERT_EQ(dwgXrefCount(dwg.get()), 2);
    const struct {
        const char* name;
        int state;
        std::string found;
    } listed[] = {{"SITE.tif", 1, folder.file("site.tif")}, {"gone.tif", 0, ""}};
    for (const auto& [name, state, found] : listed) {
        int index = -1;
        ASSERT_EQ(dwgXrefFind(dwg.get(), name, &index), DWG_OK) << name;
        char path[DWG_MAX_PATH] = {};
        int listedState = -1;
        EXPECT_EQ(dwgXrefGet(dwg.get(), index, path, &listedState, nullptr), DWG_OK);
        EXPECT_EQ(listedState, state) << name;
        EXPECT_EQ(std::string(path), found) << name;
    }
    // The second definition of the shared file must be loaded as well, although it has no entry of
    // its own.
    const KxDbOpened<KxDbRasterImageDef> definition(again->imageDefId(), KxDb::kForRead);
    EXPECT_TRUE(definition->isLoaded());
    // The bridge state outlives this test, so the handler is taken out again to keep later tests
    // from calling it.
    tarvos::bridgeState().missingHandler = nullptr;
}

TEST_F(RasterImages, AnImageWhosePixelsCouldNotAllBeReadFailsTheDrawAndNamesItsFile) {
    test::writeTiff(folder.file("site.tif"), {{40, 20}});
    const test::Drawing dwg = load();
    QuarteredImage* image =
        addImage(dwg, {-20, -10, 0}, {400, 0, 0}, {0, 200, 0}, R"(C:\Scans\SITE.tif)");
    // The first strip is read and all later ones fail, so the draw has both good and bad strips to
    // deal with.
    image->firstUnreadRequest = 1;
    draw(dwg.get(), {0, 0, 1}, DWG_ERR_READ);
    EXPECT_GT(image->requests.size(), 1u) << "every strip is asked for";
    EXPECT_EQ(std::string(viewDwg13UnreadImage()), folder.file("site.tif"));

    // Needed before drawing again: the requests of the first draw still count, so with the limit
    // at 1 every new one would fail. The good draw must also clear the file name that the failed
    // one left.
    image->firstUnreadRequest = -1;
    draw(dwg.get());
    EXPECT_STREQ(viewDwg13UnreadImage(), "");
    EXPECT_EQ(at(50, 50), kBottomLeft);
}

TEST_F(RasterImages, AnImageWhoseRightHalfCouldNotBeReadShowsItsLeftHalf) {
    test::writeTiff(folder.file("site.tif"), {{40, 20}});
    const test::Drawing dwg = load();
    QuarteredImage* image =
        addImage(dwg, {10, 10, 0}, {40, 0, 0}, {0, 20, 0}, R"(C:\Scans\SITE.tif)");
    // A strip across the whole image always touches the unread half and fails, so the left half
    // can appear only if narrower pieces are asked for after that. The samples at x = 24 lie 6
    // units short of the middle at 30.
    image->isRightHalfUnread = true;
    draw(dwg.get(), {0, 0, 1}, DWG_ERR_READ);
    EXPECT_EQ(std::string(viewDwg13UnreadImage()), folder.file("site.tif"));
    // Every strip runs across both halves; what was read is shown all the same.
    const struct {
        double x, y;
        canvas::Color colour;
    } samples[] = {{12, 28, kTopLeft},      {12, 12, kBottomLeft},    {24, 20.5, kTopLeft},
                   {24, 19.5, kBottomLeft}, {48, 28, canvas::kBlack}, {48, 12, canvas::kBlack}};
    for (const auto& [x, y, colour] : samples) EXPECT_EQ(at(x, y), colour) << x << ", " << y;
    // Failed answers have to be handed back too, not just those that brought pixels.
    EXPECT_EQ(image->freed, int(image->requests.size()));
}

TEST(RasterImageConverter, RoundsPixelsToTheNearestWithHalvesDown) {
    const struct {
        double value;
        int32_t rounded;
    } cases[] = {{2.5, 2}, {2.51, 3}, {2.49, 2}, {-2.7, -2}, {-0.5, 0}, {7, 7}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(DwgRasterImageConverter::roundPixel(value), rounded) << value;
    }
}

}  // namespace
