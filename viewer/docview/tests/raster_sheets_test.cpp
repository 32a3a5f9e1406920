/*
 * Opens TIFF files as raster sheets, pairs rasters with drawings as hybrids, and checks pages,
 * palettes, pixels, extents and saving. Test files are written to the fixture's folder, and the
 * pairing of a hybrid follows from their names, extensions and world files. A hybrid that finds no
 * valid pair is still constructed, but its drawing is null, which is how the tests recognise a
 * failed load. The last test stands apart and checks reading and writing of registry values.
 */
#include "viewer/docview/sheets/raster_sheets.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>

#include "database/include/database.h"
#include "database/include/library.h"
#include "pxmrast/tests/test_tiffs.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/sheets/pxmrast_library.h"
#include "viewer/docview/tests/sheet_fixture.h"
#include "viewer/services/registry.h"

namespace test {
namespace {

/// The engine makes its drawings of databases on its template.
class RasterSheets : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // Has to follow the base class's SetUp, which provides the application object whose folder
        // is read here.
        dwgSetModuleFileDir(app->m_szModuleDir.c_str());
    }
};

Rect2 extentsOf(const CQvSheet& sheet) {
    Vec3 low{};
    Vec3 high{};
    // The engine gives two 3D corners; the heights are dropped, and x0, y0 is the lower left
    // corner.
    dwgGetExtents(sheet.drawing(), DWG_MODEL_SPACE, &low, &high);
    return {low.x, low.y, high.x, high.y};
}

TEST_F(RasterSheets, ARasterFileOpensAsADrawingOfItsPages) {
    const std::string path =
        writeTiff(folder.file("scan.dat"), {{40, 30}, {20, 10, TiffKind::Bitonal}, {8, 6}});
    // The name ends in ".dat", so the kind must come from the file's content.
    EXPECT_EQ(QvIdentifyFile(path), kFileHybridRaster);
    ASSERT_TRUE(document->OnOpenDocument(path));
    auto* sheet = dynamic_cast<CQvLMRaster*>(document->GetFirstSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsImage());
    EXPECT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(sheet->GetCurrentPage(), 1);
    // An unmodified sheet is done at once: no path is given and no question is expected.
    EXPECT_EQ(sheet->Save({}, kSaveAfterAsking), kSaveDone);
    const Rect2 first = extentsOf(*sheet);
    // A raster's drawing has one unit for each pixel, so a page of 40 by 30 pixels has extents of
    // 40 by 30.
    EXPECT_DOUBLE_EQ(first.x1 - first.x0, 40);
    EXPECT_DOUBLE_EQ(first.y1 - first.y0, 30);

    show(*sheet);
    auto* rasterView = dynamic_cast<CQvLMRasterVw*>(view.get());
    ASSERT_NE(rasterView, nullptr);
    EXPECT_FALSE(rasterView->IsDisplayListValid());
    EXPECT_EQ(draw(), DWG_OK);
    EXPECT_EQ(rasterView->IsBitonal(), 0);

    EXPECT_TRUE(sheet->SetPage(2));
    EXPECT_EQ(sheet->GetCurrentPage(), 2);
    // The view follows the sheet's page without another draw.
    EXPECT_EQ(rasterView->IsBitonal(), 1);
    // Returns true although there is no page 9 and page 2 stays. A caller that must know has to
    // read the current page back.
    EXPECT_TRUE(sheet->SetPage(9));
    EXPECT_EQ(sheet->GetCurrentPage(), 2);
    // The module shows no page before the first: the sheet keeps the page it shows.
    EXPECT_TRUE(sheet->SetPage(0));
    EXPECT_EQ(sheet->GetCurrentPage(), 2);
}

TEST_F(RasterSheets, ARasterViewTakesTheRastersPaletteElseTheApplications) {
    const struct {
        const char* name;
        TiffKind kind;
        bool hasOwnPalette;
    } cases[] = {{"colours.tif", TiffKind::Rgb, false}, {"indexed.tif", TiffKind::Palette, true}};
    for (const auto& [name, kind, hasOwnPalette] : cases) {
        // The view of the sheet that the next opening lets go goes first.
        view.reset();
        ASSERT_TRUE(document->OnOpenDocument(writeTiff(folder.file(name), {{8, 4, kind}})));
        show(*document->GetFirstSheet());
        auto* rasterView = dynamic_cast<CQvLMRasterVw*>(view.get());
        ASSERT_NE(rasterView, nullptr) << name;
        const CQvPalette* palette = rasterView->GetPalette();
        ASSERT_NE(palette, nullptr) << name;
        // The pointer is compared, not the colours: an RGB raster shares the application's palette
        // object, an indexed one has its own.
        EXPECT_EQ(palette == QvApp().GetPalette(), !hasOwnPalette) << name;
        // A second request must return the same object and not build another palette.
        EXPECT_EQ(rasterView->GetPalette(), palette) << name;
        if (!hasOwnPalette) continue;
        for (const uint32_t index : {0u, 200u}) {
            uint16_t red = 0;
            uint16_t green = 0;
            uint16_t blue = 0;
            paletteColour(index, red, green, blue);
            // The TIFF's colour table holds 16 bits a channel, of which the palette keeps the
            // upper eight.
            EXPECT_EQ((*palette)[int(index)], qRgb(red >> 8, green >> 8, blue >> 8)) << index;
        }
    }
}

TEST_F(RasterSheets, ARasterIsDrawnUprightWithItsFrame) {
    ASSERT_TRUE(document->OnOpenDocument(
        writeTiff(folder.file("halves.tif"), {{40, 30, TiffKind::RedOverBlue}})));
    show(*document->GetFirstSheet());
    EXPECT_EQ(draw(), DWG_OK);
    // The image fills the width of the square screen, and three quarters of its height.
    EXPECT_EQ(screen.image().at(kSide / 2, kSide / 2 - kSide / 8), kRed);
    EXPECT_EQ(screen.image().at(kSide / 2, kSide / 2 + kSide / 8), kBlue);
    EXPECT_EQ(screen.image().at(kSide / 2, 5), canvas::kBlack);
    EXPECT_GT(pixelsOf(kRed), kSide * kSide / 4);
    EXPECT_GT(pixelsOf(kBlue), kSide * kSide / 4);
}

TEST_F(RasterSheets, OneToOneShowsOneRasterPixelAScreenPixel) {
    ASSERT_TRUE(document->OnOpenDocument(writeTiff(folder.file("wide.tif"), {{400, 100}})));
    show(*document->GetFirstSheet());
    auto* rasterView = dynamic_cast<CQvLMRasterVw*>(view.get());
    ASSERT_NE(rasterView, nullptr);
    rasterView->ZoomOneToOne();
    Rect2 port{};
    Rect2 window{};
    mapGetPort(rasterView->GetEngView()->viewMap, &port);
    mapGetWindow(rasterView->GetEngView()->viewMap, &window);
    // Raster pixels are drawing units, so one to one means that the window is as many units wide
    // as the port has whole pixels.
    EXPECT_NEAR(window.x1 - window.x0, std::trunc(port.x1 - port.x0), 1e-9);
}

TEST_F(RasterSheets, ARasterWithItsWorldFileLiesOverTheOlderDrawingOfItsName) {
    const std::string raster = writeTiff(folder.file("site.tif"), {{20, 10}});
    // Pixels are 2 units wide and high, and the centre of the upper left one is at (101, 219). The
    // raster's left edge is therefore at 100 and its top at 220, the two extents checked below.
    folder.write("site.tfw", "2\n0\n0\n-2\n101\n219\n");
    const std::string drawing = folder.file("site.dwg");
    ASSERT_EQ(dwgSave(newDrawing(DWG_VERSION_12).get(), drawing.c_str()), DWG_OK);
    // Naming either file of the pair must find the other and give the same hybrid.
    for (const std::string& path : {drawing, raster}) {
        CQvLMHybrid hybrid(document.get(), path);
        ASSERT_NE(hybrid.drawing(), nullptr) << path;
        EXPECT_EQ(hybrid.rasterPath(), raster);
        EXPECT_EQ(hybrid.drawingPath(), drawing);
        const Rect2 extents = extentsOf(hybrid);
        EXPECT_NEAR(extents.x0, 100, 1e-6) << path;
        EXPECT_NEAR(extents.y1, 220, 1e-6) << path;
        messages.clear();
        EXPECT_EQ(hybrid.Save({}, kSaveUnasked), kSaveNotDone);
        EXPECT_EQ(messages, std::vector<std::string>{"This drawing cannot be saved."});
    }
    std::filesystem::remove(folder.file("site.tfw"));
    // Without the world file nothing places the raster, and the hybrid stays without a drawing.
    EXPECT_EQ(CQvLMHybrid(document.get(), drawing).drawing(), nullptr);
}

TEST_F(RasterSheets, AnOlderDrawingPairsWithTheFirstListedRasterThatIsCorrelated) {
    // The run-length name comes first in the list of extensions, but nothing places that file: a
    // picture of another format, which the TIFF's world file does not serve.
    const std::string uncorrelated = folder.file("site.rlc");
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString(uncorrelated), "BMP"));
    // Shows that the library does recognise this picture, so it is passed over for its missing
    // correlation and not as an unknown file. A library that does not load counts as 0 here, which
    // fails the assertion.
    ASSERT_NE(QvPXMRastLib().Load() ? QvPXMRastLib().PXMfileIdentify(uncorrelated.c_str()) : 0, 0);
    const std::string raster = writeTiff(folder.file("site.tif"), {{20, 10}});
    folder.write("site.tfw", "2\n0\n0\n-2\n101\n219\n");
    const std::string drawing = folder.file("site.dwg");
    ASSERT_EQ(dwgSave(newDrawing(DWG_VERSION_12).get(), drawing.c_str()), DWG_OK);
    // Set before the hybrid is made, because the search for a raster runs in its constructor.
    QvApp().m_dwgOptions.m_strHybridRasterExtensions = ".rlc .tif";
    CQvPXMRastLib& library = QvPXMRastLib();
    ASSERT_TRUE(library.Load());
    ASSERT_EQ(library.HasValidCorrelation(uncorrelated.c_str()), 0);
    const CQvLMHybrid hybrid(document.get(), drawing);
    EXPECT_NE(hybrid.drawing(), nullptr);
    EXPECT_EQ(hybrid.rasterPath(), raster);
}

TEST_F(RasterSheets, ARelease14DrawingIsNeverAHybrid) {
    writeTiff(folder.file("site.tif"), {{20, 10}});
    folder.write("site.tfw", "2\n0\n0\n-2\n101\n219\n");
    const std::string drawing = folder.file("site.dwg");
    // Needed before a KxDbDatabase is made; the hybrids that load above use drawings written by
    // dwgSave instead.
    kxdbStartUp();
    ASSERT_EQ(KxDbDatabase(true).saveAs(drawing.c_str()), Ozra::eOk);
    ASSERT_EQ(dwgFileVersion(drawing.c_str()), DWG_VERSION_14);
    // Raster and world file are the same as for the older drawing that does pair, so the release
    // alone decides, whichever of the two files is named.
    EXPECT_EQ(CQvLMHybrid(document.get(), drawing).drawing(), nullptr);
    EXPECT_EQ(CQvLMHybrid(document.get(), folder.file("site.tif")).drawing(), nullptr);
}

TEST_F(RasterSheets, AHybridThatDidNotLoadAsksAndThenFailsToWrite) {
    const std::string drawing = folder.file("site.dwg");
    kxdbStartUp();
    ASSERT_EQ(KxDbDatabase(true).saveAs(drawing.c_str()), Ozra::eOk);
    CQvLMHybrid unloaded(document.get(), drawing);
    ASSERT_EQ(unloaded.drawing(), nullptr);
    // Saving after asking puts its question only for a modified sheet.
    unloaded.SetModifiedFlag(true);
    messages.clear();
    answer = platform::Answer::No;
    EXPECT_EQ(unloaded.Save({}, kSaveAfterAsking), kSaveNotDone);
    answer = platform::Answer::Cancel;
    EXPECT_EQ(unloaded.Save({}, kSaveAfterAsking), kSaveCancelled);
    EXPECT_EQ(messages.size(), 2u) << "a question each";
    messages.clear();
    const std::string target = folder.file("out.dwg");
    // Cancelled is also the result of a write that failed, not just of a user's choice. The
    // message and the absent file tell the two apart.
    EXPECT_EQ(unloaded.Save(target, kSaveUnasked), kSaveCancelled)
        << "there is no drawing to write";
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(RasterSheets, AHybridsSaveDialogProposesTheShortNameWhereTheFolderHasNoLongNames) {
    const std::string drawing = folder.file("site.dwg");
    kxdbStartUp();
    ASSERT_EQ(KxDbDatabase(true).saveAs(drawing.c_str()), Ozra::eOk);
    CQvLMHybrid unloaded(document.get(), drawing);
    ASSERT_EQ(unloaded.drawing(), nullptr);
    unloaded.m_strTitle = "site";
    const struct {
        std::string workFolder;
        const char* proposal;
    } cases[] = {{folder.path().string(), "site.dwg"}, {folder.file("gone"), "hybrid00.dwg"}};
    for (const auto& [workFolder, proposal] : cases) {
        app->m_szWorkDir = workFolder;
        QString offered;
        QString suffix;
        QWidget* owner = nullptr;
        // The driver reads the proposal and rejects the dialog, so nothing is written and Save
        // reports a cancellation.
        desktop::setDialogDriver([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            offered = QFileInfo(files.selectedFiles().value(0)).fileName();
            suffix = files.defaultSuffix();
            owner = files.parentWidget();
            dialog.reject();
        });
        EXPECT_EQ(unloaded.Save({}, kSaveUnasked), kSaveCancelled) << proposal;
        // Removed before the next round, because it holds references to locals of this one.
        desktop::setDialogDriver({});
        EXPECT_EQ(offered.toStdString(), proposal);
        EXPECT_EQ(suffix, "dwg");
        EXPECT_EQ(owner, app->mainFrame());
    }
}

TEST(RegistryValues, AreReadBackOrGiveTheirDefault) {
    constexpr RegistryRoot kRoot = RegistryRoot::LocalMachine;
    constexpr char kKey[] = R"(SOFTWARE\Brisca tests)";
    EXPECT_EQ(QvRegReadDword(kRoot, kKey, "Values", "Missing", 7u), 7u);
    EXPECT_EQ(QvRegReadString(kRoot, kKey, "Values", "Missing", "none"), "none");
    EXPECT_EQ(QvRegWriteDword(kRoot, kKey, "Values", "Order", 0xFFFFFFFFu), 1);
    // All 32 bits survive, so the value is handled as unsigned and is not mistaken for an error or
    // a missing one.
    EXPECT_EQ(QvRegReadDword(kRoot, kKey, "Values", "Order", 0), 0xFFFFFFFFu);
    // With its closing zero this string takes 255 characters and still comes back whole; one
    // character more, below, gives the default.
    EXPECT_EQ(QvRegWriteString(kRoot, kKey, "Values", "Folder", std::string(254, 'x')), 1);
    EXPECT_EQ(QvRegReadString(kRoot, kKey, "Values", "Folder", ""), std::string(254, 'x'));
    // Longer than the buffer holds: not cut short, but not read.
    EXPECT_EQ(QvRegWriteString(kRoot, kKey, "Values", "Long", std::string(255, 'x')), 1);
    EXPECT_EQ(QvRegReadString(kRoot, kKey, "Values", "Long", "none"), "none");
    // "Folder" holds a string, so reading it as a number gives the default instead of its first
    // bytes.
    EXPECT_EQ(QvRegReadDword(kRoot, kKey, "Values", "Folder", 3u), 3u);
}

}  // namespace
}  // namespace test
