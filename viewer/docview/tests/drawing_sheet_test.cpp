/*
 * Tests drawing sheets from load to pixels: display lists, start views, layers, blocks, external
 * references and error reports. Most tests build a drawing in memory, hand it to a sheet with
 * load, show that sheet and count pixels of a colour, so a colour stands for one entity of the
 * fixture. Dialogs are worked by a driver passed to work, which redraws afterwards. Tests that
 * need a real reader write a file and open it through a sheet of that format instead, after
 * setting the engine's module folder.
 */
#include "viewer/docview/sheets/drawing_sheet.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <tuple>

#include "platform/desktop/pending_input.h"
#include "viewer/docview/dialogs/list_dialogs.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/tests/sheet_fixture.h"
#include "viewer/shell/tests/dxf_text.h"

namespace test {
namespace {

// Marks a block as an external reference that is in use.
constexpr int kUsedXref = int{DWG_BLOCK_XREF} | DWG_SYMBOL_USED;

// Gives each test a drawing that can still be changed until load hands it over. Red hangs on the
// layer WALL, green on the block DOOR and blue on a frozen layer, so each can be hidden without
// the others.
class DrawingSheet : public SheetTest {
protected:
    /// A red line on WALL, a green one in the block DOOR, and a blue one on the frozen ICE.
    void SetUp() override {
        SheetTest::SetUp();
        app->m_dwgOptions.m_nFontSearch = VIEW_TEXT_NONE;
        dwg = newDrawing();
        addLine("WALL", 1, 0, {0, 0, 0}, {100, 50, 0});
        addLine("ICE", 5, DWG_LAYER_FROZEN, {0, 20, 0}, {100, 20, 0});
        DwgEntRecord leaf = line({0, 40, 0}, {20, 40, 0});
        leaf.header.colour = 3;
        add(dwg, insertOf(addBlock(dwg, "DOOR", {leaf})));
        // Measured last, so that the extents take in all the entities added above.
        dwgDrawingExtents(dwg.get());
    }

    void TearDown() override {
        // The probe is global. Left in place, a simulated Escape would stop the draws of later
        // tests too.
        desktop::setInputProbe({});
        SheetTest::TearDown();
    }

    // Puts a line on a new layer and lets it take its colour from there. The index that the engine
    // gives the layer links the two.
    void addLine(const char* layerName, int color, int flags, Vec3 start, Vec3 end) {
        DwgLayer layer{};
        dwgLayerReset(&layer);
        dwgLayerSetup(&layer, layerName, color, 0, flags);
        int index = 0;
        dwgLayerAdd(dwg.get(), &layer, &index);
        DwgEntRecord record = line(start, end);
        record.header.layer = index;
        record.header.colour = DWG_COLOUR_BYLAYER;
        add(dwg, record);
    }

    // The sheet takes over the drawing, so dwg is empty afterwards: changes must come before the
    // call, and a second load needs a new drawing. The path names the folder in which references
    // are looked for; no such file has to exist. When the load is stopped, the returned sheet has
    // no drawing.
    CQvOzra& load() {
        auto sheet = std::make_unique<CQvOzra>(document.get());
        sheet->m_drawing.Attach(dwg.release());
        sheet->Load(folder.file("plan.dwg"));
        document->AddSheet(std::move(sheet));
        return static_cast<CQvOzra&>(*document->GetSheet(document->GetSheetCount() - 1));
    }

    // Runs a dialog with the given user and draws the result. It returns whether the dialog was
    // left with OK.
    template <class Dialog>
    bool work(const desktop::DialogDriver& user) {
        desktop::setDialogDriver(user);
        const bool isOk = Dialog(*view, app->m_dwgOptions).DoModal();
        // The list still holds the picture from before the dialog. Declared invalid, it is not
        // replayed, so the pixels counted next show the new settings.
        VelithDLSetValid(view->GetEngView()->view, 0);
        draw();
        return isOk;
    }

    Drawing dwg;
};

// The empty string is contained in every text, so this search returns the whole list.
QStringList namesIn(const QDialog& dialog) {
    QStringList names;
    for (auto* item : dialog.findChild<QListWidget*>()->findItems("", Qt::MatchContains)) {
        names.append(item->text());
    }
    return names;
}

// The position among the names is also the row, since namesIn leaves nothing out. The space bar
// then flips the check mark of that row.
void toggle(const QDialog& dialog, const QString& name) {
    auto* list = dialog.findChild<QListWidget*>();
    list->setCurrentRow(namesIn(dialog).indexOf(name));
    QTest::keyClick(list, Qt::Key_Space);
}

// In fractional units, 4 and 5, the stored value is an exponent of two: 3 gives 2^3 = 8. Values
// outside the range, such as 9 or -1, give 1. Other units keep the stored number, so 4 stays 4.
TEST_F(DrawingSheet, FractionsBecomeDenominators) {
    const struct {
        std::int16_t units, stored;
        int precision;
    } cases[] = {{5, 3, 8}, {4, 9, 1}, {5, -1, 1}, {2, 4, 4}};
    for (const auto& [units, stored, precision] : cases) {
        dwg = newDrawing();
        dwgSetHeaderVar(dwg.get(), "LUNITS", &units);
        dwgSetHeaderVar(dwg.get(), "LUPREC", &stored);
        EXPECT_EQ(load().m_nUnitsPrecision, precision) << units << ' ' << stored;
    }
}

TEST_F(DrawingSheet, ASecondDrawReplaysTheList) {
    show(load());
    EXPECT_EQ(view->m_nPaperSpace, kNoPaperSpace);
    ASSERT_EQ(draw(), 0);
    const int drawn = pixelsOf(kRed);
    EXPECT_GT(drawn, 150);
    EXPECT_EQ(pixelsOf(kBlue), 0);
    ASSERT_TRUE(view->IsDisplayListValid());

    // The red line, added first, is taken out of the drawing. If it still shows after the second
    // draw, it came from the list and not from the entities.
    DwgRecord* drawing = document->GetFirstSheet()->drawing();
    dwgEntDelete(drawing, DWG_ENTITY_SECTION, dwgEntFirst(drawing, DWG_ENTITY_SECTION));
    EXPECT_EQ(draw(), 0);
    EXPECT_NEAR(pixelsOf(kRed), drawn, 3);
}

// The many short lines make the draw long enough for the waiting Escape to be noticed. An
// incomplete list must not count as valid, or the next draw would replay a part of the picture.
TEST_F(DrawingSheet, EscapeStopsADrawAndLeavesNoList) {
    for (int i = 0; i < 2000; ++i) add(dwg, line({0, 0, 0}, {1, 1, 0}));
    show(load());
    desktop::setInputProbe([] { return desktop::PendingInput{.escape = true}; });
    EXPECT_EQ(draw(), kDrawStopped);
    EXPECT_FALSE(view->IsDisplayListValid());
}

/// A red line and nothing else, well away from the origin.
const std::string kEntitiesOnly = dxfOfEntities(dxfLine(kDxfRed, 5000, 3000, 9000, 5000));

/// The same line, seen through a viewport of its own that shows none of it.
constexpr char kOwnView[] =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n"
    "10\n0\n20\n0\n11\n1\n21\n1\n12\n7000\n22\n3000\n13\n0\n23\n0\n14\n1\n24\n1\n"
    "15\n0\n25\n0\n16\n0\n26\n0\n36\n1\n17\n0\n27\n0\n37\n0\n40\n10\n41\n1\n42\n50\n"
    "43\n0\n44\n0\n50\n0\n51\n0\n71\n0\n72\n100\n73\n1\n74\n3\n75\n0\n76\n0\n77\n0\n"
    "78\n0\n0\nENDTAB\n0\nENDSEC\n";

// Without a view of its own the file is shown at its extents and the line crosses the picture. The
// stored view is 10 units high about (7000, 3000), but at x = 7000 the line runs at y = 4000, far
// outside.
TEST_F(DrawingSheet, AFileStartsAtItsOwnViewOrElseAtItsExtents) {
    dwgSetModuleFileDir(app->m_szModuleDir.c_str());
    const struct {
        std::string content;
        bool isLineShown;
    } cases[] = {{kEntitiesOnly, true}, {kOwnView + kEntitiesOnly, false}};
    for (const auto& [content, isLineShown] : cases) {
        // The view was made from a sheet of the old document, so it goes before that document
        // does.
        view.reset();
        document = std::make_unique<CQvDoc>();
        const std::string path = folder.write("lines.dxf", content);
        document->AddSheet(std::make_unique<CQvDxf>(document.get(), path));
        CQvSheet& sheet = *document->GetFirstSheet();
        ASSERT_TRUE(sheet.drawing());
        view = sheet.CreateSheetVw(listDevice);
        view->ApplyDisplaySettings();
        view->GetEngView()->StartView();
        ASSERT_EQ(draw(), 0);
        EXPECT_EQ(pixelsOf(kRed) > kSide / 2, isLineShown) << isLineShown;
    }
}

/// Header extents whose minimum lies above their maximum, both within the line's box.
constexpr char kWrongExtents[] =
    "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n6000\n20\n3500\n30\n0\n"
    "9\n$EXTMAX\n10\n5000\n20\n3000\n30\n0\n0\nENDSEC\n";

// The header puts the minimum (6000, 3500) above the maximum (5000, 3000). Such extents are
// dropped and measured from the line itself, which gives (5000, 3000) to (9000, 5000).
TEST_F(DrawingSheet, AFileWithWrongExtentsIsMeasuredAndShownWhole) {
    dwgSetModuleFileDir(app->m_szModuleDir.c_str());
    const std::string path = folder.write("lines.dxf", kWrongExtents + kEntitiesOnly);
    document->AddSheet(std::make_unique<CQvDxf>(document.get(), path));
    CQvSheet& sheet = *document->GetFirstSheet();
    ASSERT_TRUE(sheet.drawing());
    Vec3 low{};
    Vec3 high{};
    dwgGetExtents(sheet.drawing(), DWG_MODEL_SPACE, &low, &high);
    EXPECT_EQ(std::tuple(low.x, low.y, high.x, high.y), std::tuple(5000, 3000, 9000, 5000));

    view = sheet.CreateSheetVw(listDevice);
    view->ApplyDisplaySettings();
    view->GetEngView()->StartView();
    ASSERT_EQ(draw(), 0);
    // A line shown whole runs across the picture and colours more pixels than half its side.
    EXPECT_GT(pixelsOf(kRed), kSide / 2);
}

/// A file of the engine's own kind is read as it is drawn, so it is missed when it goes.
TEST_F(DrawingSheet, AFileGoneFromDiskIsReportedOnceAfterThePaint) {
    dwgSetModuleFileDir(app->m_szModuleDir.c_str());
    const std::string path = folder.file("Gone.eng");
    dwgSave(dwg.get(), path.c_str());
    document->AddSheet(std::make_unique<CQvDwg>(document.get(), path));
    CQvSheet& sheet = *document->GetFirstSheet();
    ASSERT_TRUE(sheet.drawing());
    show(sheet);
    // Removed after the sheet has been loaded and shown, so it is the draw that meets the missing
    // file.
    std::filesystem::remove(path);
    // Both draws return the error, but the message waits for the event loop, so no box opens in
    // the middle of a paint. Two failures still lead to one message.
    EXPECT_EQ(draw(), DWG_ERR_OPEN);
    EXPECT_EQ(draw(), DWG_ERR_OPEN);
    EXPECT_TRUE(messages.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("Gone.eng"), std::string::npos);
}

// ICE is not listed because frozen layers are left out at first. The filter needs its asterisk:
// "wa" brings the one message, while "wa*" finds WALL whatever the case and is kept in capitals.
// Switching WALL off removes the red line and leaves the green one.
TEST_F(DrawingSheet, LayerDialogFiltersAndSwitchesOff) {
    show(load());
    EXPECT_TRUE(work<CLayerDlg>([](QDialog& dialog) {
        EXPECT_EQ(namesIn(dialog), QStringList({"0", "WALL"}));
        auto& filter = control<QLineEdit>(dialog, "Filter:");
        filter.setText("wa");
        QTest::keyClick(&filter, Qt::Key_Return);
        QTest::keyClicks(&filter, "*");
        QTest::keyClick(&filter, Qt::Key_Return);
        EXPECT_EQ(namesIn(dialog), QStringList{"WALL"});
        toggle(dialog, "WALL");
        click(dialog, "OK");
    }));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(app->m_dwgOptions.m_strLayerFilter, "WA*");
    EXPECT_EQ(pixelsOf(kRed), 0);
    EXPECT_GT(pixelsOf(kGreen), 0);
}

TEST_F(DrawingSheet, LayerDialogShowsEachLayersColour) {
    show(load());
    work<CLayerDlg>([](QDialog& dialog) {
        const auto* list = dialog.findChild<QListWidget*>();
        ASSERT_TRUE(list);
        const QList<QListWidgetItem*> wall = list->findItems("WALL", Qt::MatchExactly);
        ASSERT_EQ(wall.size(), 1);
        // The middle of the 16 by 16 icon is tested, away from any border. Red is colour 1, which
        // the fixture gave to WALL.
        const QImage swatch = wall.front()->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(swatch.isNull());
        EXPECT_EQ(swatch.pixelColor(8, 8), QColor(Qt::red));
        click(dialog, "Cancel");
    });
}

// The click takes effect in the list at once, so ICE appears while the dialog is open. Cancel has
// to undo it, or the blue line would be drawn.
TEST_F(DrawingSheet, CancelTakesFrozenLayersAwayAgain) {
    show(load());
    work<CLayerDlg>([](QDialog& dialog) {
        click(dialog, "Leave out frozen layers");
        EXPECT_TRUE(namesIn(dialog).contains("ICE"));
        click(dialog, "Cancel");
    });
    EXPECT_EQ(pixelsOf(kBlue), 0);
}

// The second dialog starts from what the first one left: DOOR is hidden, and Invert turns that
// round, so the block shows and everything else goes.
TEST_F(DrawingSheet, BlockDialogHidesBlocksOrAllElse) {
    show(load());
    work<CBlockDlg>([](QDialog& dialog) {
        click(dialog, "Hide All");
        click(dialog, "OK");
    });
    EXPECT_GT(pixelsOf(kRed), 0);
    EXPECT_EQ(pixelsOf(kGreen), 0);
    work<CBlockDlg>([](QDialog& dialog) {
        click(dialog, "Invert");
        click(dialog, "OK");
    });
    EXPECT_EQ(pixelsOf(kRed), 0);
    EXPECT_GT(pixelsOf(kGreen), 0);
}

// Two references cannot be found. Skip answers for one of them, so the question comes twice; Skip
// All answers for both; Stop Loading ends at the first and leaves the sheet without a drawing.
TEST_F(DrawingSheet, MissingReferencesAreSkippedOrStopTheLoad) {
    const struct {
        const char* button;
        int questions;
        bool isLoaded;
    } cases[] = {{"Skip", 2, true}, {"Skip All", 1, true}, {"Stop Loading", 1, false}};
    for (const auto& expected : cases) {
        dwg = newDrawing();
        addBlock(dwg, "A", {}, kUsedXref, "first");
        addBlock(dwg, "B", {}, kUsedXref, "second");
        int questions = 0;
        desktop::setDialogDriver([&](QDialog& dialog) {
            ++questions;
            click(dialog, expected.button);
        });
        EXPECT_EQ(load().drawing() != nullptr, expected.isLoaded) << expected.button;
        EXPECT_EQ(questions, expected.questions) << expected.button;
    }
}

TEST_F(DrawingSheet, AFreshProfileFindsAReferenceBesideTheDrawing) {
    dwgSave(dwg.get(), folder.file("Site.dwg").c_str());
    dwg = newDrawing();
    addBlock(dwg, "SITE", {}, kUsedXref, "C:\\OLD\\SITE.DWG");
    desktop::setDialogDriver([](QDialog&) { ADD_FAILURE() << "the user was asked"; });
    EXPECT_EQ(dwgXrefCount(load().drawing()), 1);
}

// The fixture's drawing is saved as the reference, so its red line reaches the new drawing through
// the insert alone. The dialog lists the file name in capitals. Toggling it twice must bring the
// line back, which shows that switching off does not lose the reference.
TEST_F(DrawingSheet, XrefDialogSwitchesAReferenceOff) {
    dwgSave(dwg.get(), folder.file("Site.dwg").c_str());
    dwg = newDrawing();
    add(dwg, insertOf(addBlock(dwg, "SITE", {}, kUsedXref, "site.dwg")));
    dwgDrawingExtents(dwg.get());
    show(load());
    draw();
    ASSERT_GT(pixelsOf(kRed), 0);
    work<CXrefDlg>([](QDialog& dialog) {
        EXPECT_EQ(namesIn(dialog), QStringList{"SITE.DWG"});
        toggle(dialog, "SITE.DWG");
        click(dialog, "OK");
    });
    EXPECT_EQ(pixelsOf(kRed), 0);
    work<CXrefDlg>([](QDialog& dialog) {
        toggle(dialog, "SITE.DWG");
        click(dialog, "OK");
    });
    EXPECT_GT(pixelsOf(kRed), 0);
}

TEST_F(DrawingSheet, DescribesBlockReferencesOnly) {
    // With handles switched off, the expected text need not contain one.
    const std::int16_t handling = 0;
    dwgSetHeaderVar(dwg.get(), "HANDLING", &handling);
    show(load());
    const auto textAt = [this](Vec3 point) {
        Vec2 pixel{};
        map3DToPix(view->GetEngView()->viewMap, &point, &pixel);
        pixel.y = kSide - 1 - pixel.y;  // the display-list device counts upwards
        // The old content shows whether the text is emptied when there is nothing to describe.
        std::string text = "old";
        static_cast<CQvOzraVw&>(*view).InfoAtPoint(pixel, 8, text, {});
        return text;
    };
    // The first point lies on the line inside DOOR and gives the insert, not the line. The second
    // lies on the red line, which runs from (0, 0) to (100, 50), and gives an empty text.
    EXPECT_EQ(textAt({10, 40, 0}), ":ENTITY:INSERT:BLOCKNAME:DOOR:");
    EXPECT_EQ(textAt({50, 25, 0}), "");
}

TEST_F(DrawingSheet, WritesExtendedDataAndStopsWhereItIsCut) {
    platform::Bytes data{1, 0, 0, 0, 2, 'h', 'i', 2, 0, 3, 1, 0, 70, 0xFF, 0xFF, 10};
    for (const double value : {1.0, 2.5, 1 / 3.0}) platform::appendLittle(data, value);
    // These bytes end before their value is complete. The text must stop after the last whole
    // value and keep what came before.
    data.insert(data.end(), {0, 200, 'x'});
    DwgEntRecord record{};
    // The record just points into data, so this comes after the last insertion, which could move
    // the bytes, and data must outlive the call below.
    record.header.eed = data.data();
    record.header.eedSize = data.size();
    std::string text;
    QvEedText(dwg.get(), record, text);
    EXPECT_EQ(text,
              ":XDATA:[1001|OZRA][1000|hi][1002|{][1003|WALL][1070|-1]"
              "[1010|1][1020|2.5][1030|0.33333333]");
}

// The order of the cases matters: the second file follows one that left a reason behind.
TEST_F(DrawingSheet, AFileThatCannotBeReadIsReportedWithTheReaderReason) {
    dwgSetModuleFileDir(app->m_szModuleDir.c_str());
    const std::string cut = folder.write("cut.dxf", framedPlan().substr(0, 60));
    const std::string text = folder.write("note.dxf", "a note, not a drawing\n");
    const struct {
        std::string path;
        const char* reason;  ///< The second line of the box; none where empty.
    } cases[] = {
        {cut, "Line 15: an entity cannot be read."},
        // No reader tried the text, so the reason of the last file is not its own.
        {text, ""},
    };
    for (const auto& [path, reason] : cases) {
        messages.clear();
        EXPECT_FALSE(CQvDxf(document.get(), path).drawing()) << path;
        ASSERT_EQ(messages.size(), 1u) << path;
        const std::string said = messages.front();
        const size_t lineEnd = said.find('\n');
        EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
        // The second line is compared whole, and a message of one line counts as an empty reason.
        EXPECT_EQ(lineEnd == std::string::npos ? "" : said.substr(lineEnd + 1), reason) << said;
    }
}

}  // namespace
}  // namespace test
