/*
 * Drives the module the way its clients do, through entry points looked up in the shared library
 * at run time, on small TIFF files written into a scratch folder. One binding is made on first use
 * and shared by the tests, and a test stops in SetUp when the library did not load. Returned
 * databases and palettes go into owning pointers at once. imageOf reads the placed image back out
 * of model space, so that a test can compare what a database holds with what was written to the
 * file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/opened.h"
#include "platform/system/module.h"
#include "pxmrast/include/pxmrast.h"
#include "pxmrast/tests/test_tiffs.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_variables.h"
#include "tests/support/scratch_folder.h"

namespace {

using test::TiffKind;
using test::TiffPage;

/// The module as the viewer binds it: loaded by name, its entry points looked up.
struct BoundModule {
    // Has to stay the first member: members are initialised in the order of their declaration, and
    // the pointers below are looked up in this module.
    std::optional<platform::Module> module = platform::Module::load("libpxmrast.so");

    // Without a loaded library every lookup gives null instead of reaching into the empty
    // optional, so the binding can still be built and SetUp reports the failure.
    template <class Function>
    Function* entry(const char* name) const {
        return module ? module->function<Function>(name) : nullptr;
    }

    // decltype takes only the types from the header's declarations and evaluates nothing, so the
    // test needs no link to the module, and a signature changed in the header changes the pointer
    // here with it.
    decltype(&::PXMfileIdentify) identify = entry<decltype(::PXMfileIdentify)>("PXMfileIdentify");
    decltype(&::LoadPXMRaster) load = entry<decltype(::LoadPXMRaster)>("LoadPXMRaster");
    decltype(&::SetPXMRasterPage) setPage = entry<decltype(::SetPXMRasterPage)>("SetPXMRasterPage");
    decltype(&::HasValidCorrelation) hasCorrelation =
        entry<decltype(::HasValidCorrelation)>("HasValidCorrelation");
    decltype(&::LoadStrenlyHybrid) loadHybrid =
        entry<decltype(::LoadStrenlyHybrid)>("LoadStrenlyHybrid");
    decltype(&::PXMGetWorldWidthfor1to1) worldWidth =
        entry<decltype(::PXMGetWorldWidthfor1to1)>("PXMGetWorldWidthfor1to1");
    decltype(&::PXMGetPalette) palette = entry<decltype(::PXMGetPalette)>("PXMGetPalette");
    decltype(&::PXMGetBitDepth) bitDepth = entry<decltype(::PXMGetBitDepth)>("PXMGetBitDepth");
    decltype(&::PXMGetRasterVariables) rasterVariables =
        entry<decltype(::PXMGetRasterVariables)>("PXMGetRasterVariables");
};

const BoundModule& bound() {
    // Made on the first call and kept for the process, so the tests share one load and its
    // lookups.
    static const BoundModule module;
    return module;
}

struct Placement {
    KxGeVector2d size;
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    std::string path;
};

/// The one image of a database of the module.
std::optional<Placement> imageOf(KxDbDatabase& database) {
    KxDbObjectId spaceId;
    const KxDbOpened<KxDbBlockTable> blocks(database.blockTableId(), KxDb::kForRead);
    blocks->getAt("*MODEL_SPACE", spaceId);
    const KxDbOpened<KxDbBlockTableRecord> space(spaceId, KxDb::kForRead);
    KxDbBlockTableRecordIterator* walk = nullptr;
    space->newIterator(walk);
    // The caller of newIterator owns the iterator. Declared after the opened record, it is deleted
    // before the record closes.
    const std::unique_ptr<KxDbBlockTableRecordIterator> iterator(walk);
    for (; !iterator->done(); iterator->step()) {
        KxDbObjectId id;
        iterator->getEntityId(id);
        const KxDbOpened<KxDbRasterImage> image(id, KxDb::kForRead);
        // An entity that does not open as a raster image is passed over, and continue still runs
        // the step. The first image ends the walk, so a second one would go unnoticed.
        if (!image) continue;
        Placement placement;
        placement.size = image->imageSize();
        image->getOrientation(placement.origin, placement.u, placement.v);
        const KxDbOpened<KxDbRasterImageDef> definition(image->imageDefId(), KxDb::kForRead);
        placement.path = definition ? definition->activeFileName() : "";
        return placement;
    }
    return std::nullopt;
}

class HybridRaster : public testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, which calls the looked-up
    // pointers without testing them.
    void SetUp() override { ASSERT_TRUE(bound().module.has_value()); }

    // Takes over the database that the module hands to its caller, so that it is deleted even when
    // an assertion leaves the test early. A null answer gives an empty pointer.
    std::unique_ptr<KxDbDatabase> load(const std::string& path, int32_t* pages = nullptr) {
        return std::unique_ptr<KxDbDatabase>(bound().load(path.c_str(), pages));
    }

    test::ScratchFolder m_folder;
};

TEST_F(HybridRaster, BindsEveryEntryPoint) {
    const BoundModule& module = bound();
    EXPECT_TRUE(module.identify && module.load && module.setPage && module.hasCorrelation &&
                module.loadHybrid && module.worldWidth && module.palette && module.bitDepth &&
                module.rasterVariables);
}

TEST_F(HybridRaster, IdentifiesOnlyRegularFilesThatAReaderReads) {
    const std::string image = test::writeTiff(m_folder.file("plan.tif"), {{16, 8}});
    const std::string text = m_folder.write("plan.txt", "not an image\n");
    const std::string truncated = m_folder.write("cut.tif", "II*\0\x08\0\0\0");
    // The refusals differ in kind: a text, a TIFF start with no page behind it, a folder, a name
    // without a file, and a device that would deliver bytes without end if it were read.
    const struct {
        std::string path;
        int answer;
    } cases[] = {{image, 1},
                 {text, 0},
                 {truncated, 0},
                 {m_folder.path().string(), 0},
                 {m_folder.file("missing.tif"), 0},
                 {"/dev/zero", 0}};
    for (const auto& [path, answer] : cases)
        EXPECT_EQ(bound().identify(path.c_str()), answer) << path;
    EXPECT_EQ(bound().identify(nullptr), 0);
}

TEST_F(HybridRaster, LoadsAnImageOfOneUnitAPixelAtTheOrigin) {
    const std::string path = test::writeTiff(m_folder.file("plan.tif"), {{40, 30}});
    int32_t pages = 0;
    const std::unique_ptr<KxDbDatabase> database = load(path, &pages);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(pages, 1);
    const std::optional<Placement> image = imageOf(*database);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size, KxGeVector2d(40, 30));
    EXPECT_EQ(image->origin, KxGePoint3d(0, 0, 0));
    // The vectors span the whole image, not one pixel: 40 by 30 pixels at one unit a pixel.
    EXPECT_EQ(image->u, KxGeVector3d(40, 0, 0));
    EXPECT_EQ(image->v, KxGeVector3d(0, 30, 0));
    EXPECT_EQ(image->path, path);

    double width = 0;
    bound().worldWidth(database.get(), 800, &width);
    EXPECT_DOUBLE_EQ(width, 800);

    EXPECT_EQ(load(m_folder.write("notes.txt", "text")), nullptr);
    EXPECT_EQ(bound().load(nullptr, &pages), nullptr);
}

TEST_F(HybridRaster, StepsThroughThePagesOfAFile) {
    const std::string path = test::writeTiff(
        m_folder.file("pages.tif"),
        {{40, 30, TiffKind::Rgb}, {20, 10, TiffKind::Bitonal}, {8, 6, TiffKind::Palette}});
    int32_t pages = 1;
    const std::unique_ptr<KxDbDatabase> database = load(path, &pages);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(pages, 3);
    // The steps build on one another in one database. Pages count from 1, so 4 and 0 do not exist
    // and leave page 3 in place, with its 8 by 6 pixels and 8 bits. The return to page 1 shows
    // that a refused page does not block a later one.
    const struct {
        int32_t page;
        KxGeVector2d size;
        int32_t bitDepth;
    } steps[] = {
        {2, {20, 10}, 1}, {3, {8, 6}, 8}, {4, {8, 6}, 8}, {0, {8, 6}, 8}, {1, {40, 30}, 24}};
    for (const auto& [page, size, bitDepth] : steps) {
        bound().setPage(database.get(), page);
        const std::optional<Placement> image = imageOf(*database);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size, size) << page;
        EXPECT_EQ(image->u, KxGeVector3d(size.x, 0, 0)) << page;
        EXPECT_EQ(bound().bitDepth(database.get()), bitDepth) << page;
    }
    bound().setPage(nullptr, 2);
}

TEST_F(HybridRaster, KeepsThePageShownForAPageThatCannotBeRead) {
    const std::string path = test::writeTiff(m_folder.file("pages.tif"),
                                             {{40, 30, TiffKind::Rgb}, {20, 10, TiffKind::Gray16}});
    int32_t pages = 0;
    const std::unique_ptr<KxDbDatabase> database = load(path, &pages);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(pages, 2);
    // The 16-bit page counts as a page of the file, but the library does not read it, so the call
    // has to leave the first page's size and its 24 bits as they were.
    bound().setPage(database.get(), 2);
    const std::optional<Placement> image = imageOf(*database);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size, KxGeVector2d(40, 30));
    EXPECT_EQ(bound().bitDepth(database.get()), 24);
}

TEST_F(HybridRaster, AnswersThePaletteOfPaletteImagesOnly) {
    const std::string coloured =
        test::writeTiff(m_folder.file("pal.tif"), {{8, 4, TiffKind::Palette}});
    const std::unique_ptr<KxDbDatabase> database = load(coloured);
    ASSERT_NE(database, nullptr);
    const std::unique_ptr<uint8_t[]> palette(bound().palette(database.get()));
    ASSERT_NE(palette, nullptr);
    // The file holds 16-bit components whose high byte is the expected value: entry 128 has red
    // 128 * 257 = 32896, and 32896 >> 8 = 128. Its green is 64 and its blue 127.
    for (const uint32_t index : {0u, 1u, 128u, 255u}) {
        uint16_t red = 0;
        uint16_t green = 0;
        uint16_t blue = 0;
        test::paletteColour(index, red, green, blue);
        EXPECT_EQ(palette[3 * index], red >> 8) << index;
        EXPECT_EQ(palette[3 * index + 1], green >> 8) << index;
        EXPECT_EQ(palette[3 * index + 2], blue >> 8) << index;
    }
    // The three kinds reuse one file name. Each database is deleted at the end of its pass, before
    // the next file is written over it.
    for (const TiffKind kind : {TiffKind::Rgb, TiffKind::Gray, TiffKind::Bitonal}) {
        const std::unique_ptr<KxDbDatabase> plain =
            load(test::writeTiff(m_folder.file("plain.tif"), {{8, 4, kind}}));
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(std::unique_ptr<uint8_t[]>(bound().palette(plain.get())), nullptr);
    }
    EXPECT_EQ(bound().palette(nullptr), nullptr);
    EXPECT_EQ(bound().bitDepth(nullptr), 0);
}

TEST_F(HybridRaster, GivesTheRasterVariablesOfADatabase) {
    const std::unique_ptr<KxDbDatabase> database =
        load(test::writeTiff(m_folder.file("plan.tif"), {{8, 4}}));
    ASSERT_NE(database, nullptr);
    KxDbRasterVariables* variables = bound().rasterVariables(database.get());
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(variables->imageFrame(), KxDbRasterVariables::kFrameAbove);
    // The variables come back open for read; they are closed, not deleted, and before the database
    // goes away.
    variables->close();
    EXPECT_EQ(bound().rasterVariables(nullptr), nullptr);
}

/// A world file of an image whose pixels are `pixel` units, its top left pixel's centre at
/// (left, top).
void writeWorldFile(const test::ScratchFolder& folder, const char* name, double pixel, double left,
                    double top) {
    // Six lines: the pixel's width, two zeros for no rotation, the pixel's height, negative
    // because rows run downwards, and the centre of the top left pixel.
    folder.write(name, std::to_string(pixel) + "\n0\n0\n" + std::to_string(-pixel) + "\n" +
                           std::to_string(left) + "\n" + std::to_string(top) + "\n");
}

TEST_F(HybridRaster, PlacesACorrelatedRasterInADrawing) {
    const std::string raster = test::writeTiff(m_folder.file("site.tif"), {{20, 10}});
    // The same raster answers 0 before the world file exists and 1 after it, so the world file
    // alone makes the difference.
    EXPECT_EQ(bound().hasCorrelation(raster.c_str()), 0);
    writeWorldFile(m_folder, "site.tfw", 2.0, 101, 219);
    EXPECT_EQ(bound().hasCorrelation(raster.c_str()), 1);
    EXPECT_EQ(bound().hasCorrelation(nullptr), 0);

    const std::string drawing = m_folder.file("site.dwg");
    {
        // The inner block destroys this database before the module reads the saved drawing.
        KxDbDatabase empty(true);
        ASSERT_EQ(empty.saveAs(drawing.c_str()), Ozra::eOk);
    }
    const std::unique_ptr<KxDbDatabase> hybrid(
        bound().loadHybrid(drawing.c_str(), raster.c_str(), ""));
    ASSERT_NE(hybrid, nullptr);
    const std::optional<Placement> image = imageOf(*hybrid);
    ASSERT_TRUE(image);
    // The world file names a pixel's centre, the image its corner. Half of a 2 unit pixel takes
    // 101 to a left edge of 100 and 219 to a top edge of 220; ten rows of 2 units lower lies the
    // origin's y of 200.
    EXPECT_NEAR(image->origin.x, 100, 1e-9);
    EXPECT_NEAR(image->origin.y, 200, 1e-9);
    EXPECT_NEAR(image->u.x, 40, 1e-9);
    EXPECT_NEAR(image->v.y, 20, 1e-9);
    double width = 0;
    bound().worldWidth(hybrid.get(), 100, &width);
    EXPECT_NEAR(width, 200, 1e-9);

    // site.tfw lies in the same folder but belongs to another file name, so it must not place this
    // image.
    const std::string alone = test::writeTiff(m_folder.file("alone.tif"), {{20, 10}});
    EXPECT_EQ(bound().loadHybrid(drawing.c_str(), alone.c_str(), ""), nullptr);
    EXPECT_EQ(bound().loadHybrid(m_folder.file("none.dwg").c_str(), raster.c_str(), ""), nullptr);
}

}  // namespace
